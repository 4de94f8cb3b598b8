// Start-up load of a full offline cache: 300 entries of about 20 KB each.
//
// BM_StartupLoad times OfflineCache::ensureLoaded() from a cold table (files
// in the page cache) while a 1 ms timer ticks on the event loop, and reports
// the longest gap between two ticks as max_stall_ms: how long the first
// window could have been kept waiting. BM_BlockingLoadReference does the same
// reading and header checks synchronously on the event loop, as a loader that
// blocked start-up would; its stall is the whole load. stall_ratio is the
// reference's stall over ours, measured in the same run. BM_IdleLoopBaseline
// shows the gaps the probe sees on this machine with nothing loading.

#include "core/offline/offline_cache.h"
#include "support/bench_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>

using namespace orvane;

namespace {

constexpr int kEntries = 300;
constexpr int kBodyBytes = 20 * 1024;

double g_referenceStallMs = 0;

// Records the longest gap between ticks of a 1 ms timer.
class StallProbe {
public:
    StallProbe()
    {
        m_clock.start();
        m_last = 0;
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_maxGapNs = std::max(m_maxGapNs, now - m_last);
            m_last = now;
        });
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.start(1);
    }
    // Includes the time since the last tick.
    double maxStallMs() const { return double(std::max(m_maxGapNs, m_clock.nsecsElapsed() - m_last)) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_maxGapNs = 0;
};

QString cacheDir()
{
    return qEnvironmentVariable("HOME") +
           QStringLiteral("/Library/Application Support/orvane_client/offline_cache.json.d");
}

// Fills the folder through the cache itself and waits for its flush.
void prepareFolder()
{
    OfflineCache::resetForTesting();
    for (int i = 0; i < kEntries; ++i) {
        std::string body = "{\"id\":\"t" + std::to_string(i) + "\",\"items\":[";
        while (int(body.size()) < kBodyBytes)
            body += "{\"title\":\"前置条件 check the evidence\",\"done\":false,\"order\":12345},";
        body.back() = ']';
        body += '}';
        OfflineCache::write(QStringLiteral("u1|/tasks/%1?view=all").arg(i), JsonBody::parse(std::string_view(body)));
    }
    QElapsedTimer t;
    t.start();
    while ((QDir(cacheDir()).entryList({QStringLiteral("*.c")}, QDir::Files).size() < kEntries ||
            OfflineCache::isFlushingForTesting() || OfflineCache::flushCountForTesting() == 0) &&
           t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    OfflineCache::resetForTesting();
}

void BM_StartupLoad(benchmark::State &state)
{
    double worstStall = 0;
    double totalStall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OfflineCache::resetForTesting();
        state.ResumeTiming();

        StallProbe probe;
        OfflineCache::ensureLoaded();
        while (!OfflineCache::isLoadedForTesting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double stall = probe.maxStallMs();
        worstStall = std::max(worstStall, stall);
        totalStall += stall;

        state.PauseTiming();
        if (!OfflineCache::peek(QStringLiteral("u1|/tasks/7?view=all")))
            state.SkipWithError("entry missing after load");
        state.ResumeTiming();
    }
    state.counters["max_stall_ms"] = worstStall;
    state.counters["mean_stall_ms"] = totalStall / double(state.iterations());
    if (g_referenceStallMs > 0)
        state.counters["stall_ratio"] = g_referenceStallMs / (totalStall / double(state.iterations()));
}

// The same reading and checks, done on the event loop.
int loadBlocking()
{
    int kept = 0;
    const QDir dir(cacheDir());
    for (const QString &name : dir.entryList({QStringLiteral("*.c")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        const qsizetype n1 = bytes.indexOf('\n');
        const qsizetype n2 = bytes.indexOf('\n', n1 + 1);
        const qsizetype n3 = bytes.indexOf('\n', n2 + 1);
        if (n3 < 0 || bytes.left(n1) != "orvane-cache v3")
            continue;
        boost::system::error_code ec;
        const auto key = boost::json::parse(std::string_view(bytes.constData() + n1 + 1, size_t(n2 - n1 - 1)), ec);
        if (!ec && key.is_string())
            ++kept;
    }
    return kept;
}

void BM_BlockingLoadReference(benchmark::State &state)
{
    double totalStall = 0;
    for (auto _ : state) {
        StallProbe probe;
        int kept = 0;
        QTimer::singleShot(0, [&] { kept = loadBlocking(); });
        while (kept == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        totalStall += probe.maxStallMs();
        if (kept != kEntries)
            state.SkipWithError("unexpected entry count");
    }
    g_referenceStallMs = totalStall / double(state.iterations());
    state.counters["mean_stall_ms"] = g_referenceStallMs;
}

// The probe alone for 10 ms: the gaps this machine shows with nothing to do.
void BM_IdleLoopBaseline(benchmark::State &state)
{
    double worstStall = 0;
    double totalStall = 0;
    for (auto _ : state) {
        StallProbe probe;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        worstStall = std::max(worstStall, probe.maxStallMs());
        totalStall += probe.maxStallMs();
    }
    state.counters["max_stall_ms"] = worstStall;
    state.counters["mean_stall_ms"] = totalStall / double(state.iterations());
}

} // namespace

BENCHMARK(BM_IdleLoopBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_BlockingLoadReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    prepareFolder();
    const int status = orvane::bench::runBenchmarks(
        argc, argv, "offline_bench",
        {.targets = {{"BM_StartupLoad", "stall_ratio", 1, orvane::bench::Better::higher}}});
    OfflineCache::resetForTesting();
    return status;
}
