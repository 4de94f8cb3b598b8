#pragma once

#include <QString>

namespace orvane {

// True when the file is a finished MP4/M4A: its top-level boxes cover the
// file exactly and one of them is the index ("moov") that a muxer writes
// last. A recorder reports itself stopped a moment before that index lands.
bool isCompleteMp4(const QString &path);

} // namespace orvane
