#pragma once

#include <qcoro/qcorotask.h>

namespace orvane {

// Started after a settings controller has queued a preference write: waits
// for the disk and, when the write could not be made, shows the error toast
// "设置没有保存，请稍后重试" once for each failed attempt (changes queued
// together share one toast). The change itself stays kept for the next write.
QCoro::Task<> reportUnsavedPrefs();

} // namespace orvane
