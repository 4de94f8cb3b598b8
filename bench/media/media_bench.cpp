// The media worker's file digest: throughput against `openssl dgst -sha256`
// on the same file in the same run, and the longest stall of the event loop
// while the digest runs (a 1 ms precise timer measures the gaps between its
// ticks; the target is at most 16 ms, one frame).
#include "core/media/file_digest.h"

#include "support/bench_main.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <qcoro/qcorotask.h>

using namespace orvane;

namespace {

// 256 shifted left by 20 is 268,435,456 bytes, or 256 MiB. Keep it a whole number of MiB:
// benchFile writes kSize >> 20 blocks of 1 MiB, and both throughput figures count kSize bytes per
// iteration.
constexpr qint64 kSize = qint64(256) << 20;

// The first call writes the file and later calls return the same path, so both digests read
// identical data. dir is static and declared before path because the lambda needs it, and it keeps
// the file on disk until the process exits.
QString &benchFile()
{
    static QTemporaryDir dir;
    static QString path = [] {
        const QString p = dir.filePath(QStringLiteral("digest.bin"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 i = 0; i < (kSize >> 20); ++i) {
            // Writes eight bytes at a time; 1,048,576 is a multiple of 8, so the last write, at k
            // = 1,048,568, ends exactly at the end of the block. This overwrites all the
            // uninitialized bytes, and mixing in i makes the blocks differ.
            for (qsizetype k = 0; k < block.size(); k += 8)
                *reinterpret_cast<quint64 *>(block.data() + k) = quint64(i) * 0x9E3779B97F4A7C15ull ^ quint64(k);
            f.write(block);
        }
        f.close();
        return p;
    }();
    return path;
}

// The library may call a benchmark function several times while it settles the iteration count, so
// the maximum over all calls is kept here for printSummary.
double g_worstStallMs = 0;
double g_idleGapMs = 0;

// path is taken by value so that the coroutine frame owns it while suspended. loop is only
// borrowed and must outlive the co_await.
QCoro::Task<> digestInto(QString path, std::shared_ptr<bool> done, QEventLoop *loop)
{
    auto hashing = digestFileOnWorker(path);
    const FileDigest digest = co_await hashing;
    benchmark::DoNotOptimize(digest.sha256);
    *done = true;
    loop->quit();
}

void BM_WorkerDigest(benchmark::State &state)
{
    const QString path = benchFile();
    double worst = 0;
    for (auto _ : state) {
        QEventLoop loop;
        auto done = std::make_shared<bool>(false);
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QElapsedTimer sinceTick;
        sinceTick.start();
        // Each tick records the time since the previous one, so a loop blocked for 5 ms shows up
        // as a gap of at least 5 ms instead of about 1 ms.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            worst = std::max(worst, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start(1);
        auto task = digestInto(path, done, &loop);
        // If the digest ended without suspending, quit() has already been called and had no
        // effect; exec() would then wait for good.
        if (!*done)
            loop.exec();
        ticker.stop();
    }
    g_worstStallMs = std::max(g_worstStallMs, worst);
    state.counters["max_loop_gap_ms"] = worst;
    state.SetBytesProcessed(state.iterations() * kSize);
}

// The same ticker on an idle loop for as long as one digest takes: how much of
// the gap above the machine's own scheduling causes.
void BM_IdleLoopGap(benchmark::State &state)
{
    double worst = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QElapsedTimer sinceTick;
        sinceTick.start();
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            worst = std::max(worst, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start(1);
        QTimer::singleShot(400, &loop, &QEventLoop::quit);
        loop.exec();
    }
    g_idleGapMs = std::max(g_idleGapMs, worst);
    state.counters["max_loop_gap_ms"] = worst;
}

void BM_OpensslDgst(benchmark::State &state)
{
    const QString path = benchFile();
    for (auto _ : state) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), path});
        // waitForFinished also returns false when the program cannot be started. The measured time
        // includes starting the process.
        if (!openssl.waitForFinished(120000) || openssl.exitCode() != 0) {
            state.SkipWithError("openssl dgst failed");
            return;
        }
        benchmark::DoNotOptimize(openssl.readAllStandardOutput());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

// Wall time is needed because the hashing happens outside the calling thread, whose CPU time would
// leave it out.
BENCHMARK(BM_OpensslDgst)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_WorkerDigest)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_IdleLoopGap)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void printSummary(const orvane::bench::FigureReporter &reporter, orvane::bench::Figures &figures)
{
    const double ours = reporter.rateOf("BM_WorkerDigest");
    const double reference = reporter.rateOf("BM_OpensslDgst");
    // Both rates must be positive, which also guards the division when one benchmark was filtered
    // out or failed.
    if (ours > 0 && reference > 0) {
        std::printf("worker digest %7.0f MiB/s  %.2fx openssl dgst (%.0f MiB/s)\n", ours / (1 << 20), ours / reference,
                    reference / (1 << 20));
    }
    std::printf("longest event-loop gap while hashing: %.2f ms (target <= 16 ms); idle loop, same run: %.2f ms\n",
                g_worstStallMs, g_idleGapMs);
    if (ours > 0 && reference > 0)
        figures.higher("worker digest vs openssl dgst", ours / reference, "x");
    figures.lower("longest event-loop gap while hashing", g_worstStallMs, "ms", 16);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Writes the file up front so that its cost falls in no benchmark.
    benchFile();
    return orvane::bench::runBenchmarks(argc, argv, "media_bench", {.summary = printSummary});
}
