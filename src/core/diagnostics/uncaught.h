#pragma once

#include <QString>
#include <exception>

#include <qcoro/qcorotask.h>

namespace orvane {

// Runs a task that nobody awaits (started from a slot, timer or signal).
// Whatever it throws is logged as an uncaught asynchronous error instead of
// being dropped or reaching the event loop.
void spawnDetached(QCoro::Task<> task);

// Logs an error that escaped to the top of a detached task.
void reportUncaughtAsyncError(std::exception_ptr error);

// Logs std::terminate (an exception escaping somewhere else) before the process ends.
void installTerminateLogging();

} // namespace orvane
