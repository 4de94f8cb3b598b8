// The SHA-256 of a received 1 GiB file, computed on a worker while the event
// loop keeps ticking, against QCryptographicHash reading the same file on the
// loop's thread in the same run. Reports each path's rate, the longest gap
// between the loop's 1 ms ticks while it runs, and the ratio of the rates.
#include "core/crypto/sha256.h"
#include "features/transfer/data/received_files.h"

#include "support/bench_main.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

#include <qcoro/qcorotask.h>

namespace {

// Both benchmarks hash one 1 GiB file from a static fixture and compare the result with the digest
// taken while it was written. Each iteration makes its own event loop and StallProbe, then either
// awaits the hash in a coroutine or runs it inside a zero-delay timer callback, and both ways end
// by quitting the loop. The probe has to exist before the work starts and is closed once the loop
// has returned. summarise then turns the two byte rates into figures.
constexpr qint64 kFileSize = qint64(1) << 30;
// Has to divide kFileSize, since the fixture writes whole chunks: 2^30 / 2^20 gives exactly 1024
// of them.
constexpr qint64 kChunk = qint64(1) << 20;

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QString digest;
};

Fixture &fixture()
{
    static Fixture f = [] {
        Fixture out;
        out.path = out.dir.filePath(QStringLiteral("received.bin"));
        QFile file(out.path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        QByteArray chunk(kChunk, Qt::Uninitialized);
        std::mt19937_64 rng(3);
        orvane::Sha256 reference;
        for (qint64 written = 0; written < kFileSize; written += kChunk) {
            auto *words = reinterpret_cast<std::uint64_t *>(chunk.data());
            for (qint64 i = 0; i < kChunk / 8; i += 64) // a fresh word every 512 bytes
                words[i] = rng();
            // Hashed from memory in the same pass as the write, so the expected digest does not
            // depend on reading the file back.
            reference.add(chunk);
            file.write(chunk);
        }
        file.close();
        out.digest = reference.closeHex();
        return out;
    }();
    return f;
}

// Ticks every millisecond while work runs on the loop; the longest gap
// between two ticks (or the start and the first, the last and the end).
class StallProbe {
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        // The clock and m_last start at zero before the timer does, so a late first tick counts as
        // a gap too.
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The extra tick closes the gap still open when the loop ended. If a hash blocks the loop for
    // 700 ms and then quits it, the timer may get no further turn, and this call is what records
    // the 700 ms.
    double finishMs()
    {
        m_timer.stop();
        tick();
        return double(m_worstNs) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_worstNs = std::max(m_worstNs, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worstNs = 0;
};

// The task runs from the call up to its co_await. The quit has to come after the caller has
// entered exec(), which would forget an earlier one. out and loop point into the caller's frame
// and must outlive the task.
QCoro::Task<> hashOnWorker(QString path, QString *out, QEventLoop *loop)
{
    *out = co_await orvane::transfer::computeFileSha256(path);
    loop->quit();
}

QString hashOnLoopThread(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    // Ends on 0 at the end of the file and on -1 for an error, so a failed read shows up as a
    // digest the caller rejects.
    for (qint64 n; (n = file.read(buffer.data(), buffer.size())) > 0;)
        hash.addData(QByteArrayView(buffer.constData(), n));
    return QString::fromLatin1(hash.result().toHex());
}

void BM_FileSha256_Worker(benchmark::State &state)
{
    Fixture &f = fixture();
    double worstStall = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QString digest;
        StallProbe probe;
        auto task = hashOnWorker(f.path, &digest, &loop);
        loop.exec();
        worstStall = std::max(worstStall, probe.finishMs());
        if (digest != f.digest)
            state.SkipWithError("wrong digest");
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
    state.counters["loop_stall_ms"] = worstStall;
}

void BM_FileSha256_QCryptographicHashOnLoop(benchmark::State &state)
{
    Fixture &f = fixture();
    double worstStall = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QString digest;
        StallProbe probe;
        // Queued rather than called directly, so that the hash blocks a loop that is already
        // running and the quit after it takes effect.
        QTimer::singleShot(0, &loop, [&] {
            digest = hashOnLoopThread(f.path);
            loop.quit();
        });
        loop.exec();
        worstStall = std::max(worstStall, probe.finishMs());
        if (digest != f.digest)
            state.SkipWithError("wrong digest");
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
    state.counters["loop_stall_ms"] = worstStall;
}

// Wall time, because the worker's hashing costs the measuring thread almost no CPU time and a rate
// based on that would be far too high.
BENCHMARK(BM_FileSha256_Worker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FileSha256_QCryptographicHashOnLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void summarise(const orvane::bench::FigureReporter &reporter, orvane::bench::Figures &figures)
{
    const double ours = reporter.rateOf("BM_FileSha256_Worker");
    const double naive = reporter.rateOf("BM_FileSha256_QCryptographicHashOnLoop");
    // Without both rates, as when a filter ran just one benchmark, there is no ratio to report and
    // no division by zero.
    if (ours <= 0 || naive <= 0)
        return;
    const bool hardware = orvane::Sha256::hardwareAvailable();
    figures.higher("file SHA-256 on the worker", ours / 1e6, "MB/s", hardware ? 1500.0 : 500.0);
    figures.higher("file SHA-256 QCryptographicHash", naive / 1e6, "MB/s");
    figures.higher("file SHA-256 worker vs QCryptographicHash", ours / naive, "x");
    std::printf("SHA instructions: %s; worker %.0f MB/s, QCryptographicHash %.0f MB/s (%.2fx)\n",
                hardware ? "yes" : "no", ours / 1e6, naive / 1e6, ours / naive);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    fixture();
    return orvane::bench::runBenchmarks(
        argc, argv, "received_file_hash_bench",
        {.targets = {{"BM_FileSha256_Worker", "loop_stall_ms", 10, orvane::bench::Better::lower}},
         .summary = summarise});
}
