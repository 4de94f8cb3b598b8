// Cost of one log call on the calling thread, and how fast the background
// writer drains the queue. The developer log's console output is discarded so
// that the terminal is not the thing measured.
#include "core/logging/app_logger.h"
#include "support/bench_main.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace orvane;

namespace {

void discard(QtMsgType, const QMessageLogContext &, const QString &) {}

struct LogFixture {
    LogFixture()
    {
        qInstallMessageHandler(discard);
        AppLogger::bootstrap(dir.filePath("logs/client.log")).flush();
    }
    QTemporaryDir dir;
};

LogFixture &fixture()
{
    static LogFixture f;
    return f;
}

const QString kMessage = QStringLiteral("任务列表已刷新：orvane o-42，共 25 条");
const QString kUrlMessage =
    QStringLiteral("GET https://api.orvane.cn/api/v1/orvanes/o-42/tasks?cursor=c-99&limit=25 完成（200，38 ms）");
const std::optional<QString> kRequestId = QStringLiteral("req-7f3a9c");

// Per call on the calling thread; each iteration is one call, 100,000 in all.
void BM_InfoCall(benchmark::State &state)
{
    AppLogger &log = AppLogger::bootstrap(fixture().dir.filePath("logs/client.log"));
    log.flush();
    const QString &message = state.range(0) ? kUrlMessage : kMessage;
    for (auto _ : state)
        log.info(message, kRequestId);
    log.flush(); // after the timed loop: not counted
}
BENCHMARK(BM_InfoCall)->Arg(0)->Arg(1)->Iterations(100'000)->Unit(benchmark::kNanosecond);

// A warning with an error and a stack trace.
void BM_WarnCall(benchmark::State &state)
{
    AppLogger &log = AppLogger::instance();
    const std::optional<QString> error = QStringLiteral("ApiException(NETWORK_TIMEOUT): 请求超时");
    const std::optional<QString> stack = QStringLiteral("#0 ApiClient::get\n#1 TaskRepository::list\n#2 main");
    for (auto _ : state)
        log.warn(kMessage, error, stack, kRequestId);
    log.flush(); // after the timed loop: not counted
}
BENCHMARK(BM_WarnCall)->Iterations(100'000)->Unit(benchmark::kNanosecond);

// 100,000 calls and the wait until all are redacted, formatted and on disk.
void BM_WriterThroughput(benchmark::State &state)
{
    AppLogger &log = AppLogger::instance();
    const QString &message = state.range(0) ? kUrlMessage : kMessage;
    for (auto _ : state) {
        for (int i = 0; i < 100'000; ++i)
            log.info(message, kRequestId);
        log.flush();
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_WriterThroughput)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    fixture();
    return orvane::bench::runBenchmarks(argc, argv, "logging_bench");
}
