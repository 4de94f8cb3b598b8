#pragma once

#include <QString>
#include <exception>

#include <qcoro/qcorotask.h>

namespace orvane {

// The older form of spawnDetached (core/actions/action_state.h) with neither
// a guard nor a name; code moves to that one as it is touched.
void spawnDetached(QCoro::Task<> task);

// Logs an error that escaped to the top of a detached task.
void reportUncaughtAsyncError(std::exception_ptr error);

// Logs std::terminate (an exception escaping somewhere else) before the process ends.
void installTerminateLogging();

} // namespace orvane
