#include "core/diagnostics/uncaught.h"

#include "core/logging/app_logger.h"
#include "core/providers/async_value.h"

#include <cstdlib>

namespace orvane {
namespace {

QCoro::Task<> guard(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (...) {
        reportUncaughtAsyncError(std::current_exception());
    }
}

} // namespace

void reportUncaughtAsyncError(std::exception_ptr error)
{
    AppLogger::instance().error(QStringLiteral("未捕获的异步错误"), describeException(error));
}

void spawnDetached(QCoro::Task<> task)
{
    // The guard task is eager and owns `task`; dropping its handle detaches it.
    guard(std::move(task));
}

void installTerminateLogging()
{
    std::set_terminate([] {
        if (auto e = std::current_exception())
            AppLogger::instance().error(QStringLiteral("未捕获的异步错误"), describeException(e));
        AppLogger::instance().flush();
        std::abort();
    });
}

} // namespace orvane
