/*
 * Writes errors that nothing else caught to the log, under one heading for both the async report
 * and the terminate handler.
 */
#include "core/diagnostics/uncaught.h"

#include "core/actions/action_state.h"
#include "core/logging/app_logger.h"
#include "core/providers/async_value.h"

#include <cstdlib>

namespace orvane {

void reportUncaughtAsyncError(std::exception_ptr error)
{
    AppLogger::instance().error(QStringLiteral("未捕获的异步错误"), describeException(error));
}

void spawnDetached(QCoro::Task<> task)
{
    spawnDetached(nullptr, std::move(task), "detached task");
}

void installTerminateLogging()
{
    std::set_terminate([] {
        if (auto e = std::current_exception())
            AppLogger::instance().error(QStringLiteral("未捕获的异步错误"), describeException(e));
        // abort() runs no destructors or exit handlers, so pending log output has to be flushed
        // first.
        AppLogger::instance().flush();
        std::abort();
    });
}

} // namespace orvane
