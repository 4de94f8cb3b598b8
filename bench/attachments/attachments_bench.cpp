// Attachment transfers and the cache listing.
//
// - Streaming PUT and GET of a 2 GiB file through the media bridge to a real
//   nginx on loopback (WebDAV PUT): throughput, against curl moving the same
//   file in the same run, and the growth of resident memory while it runs
//   (sampled every 10 ms; targets: at least 500 MB/s, under 32 MiB growth).
//   The GET is measured as the repository runs it, with the digest check
//   before the rename, and without it.
// - The PUT as the network manager streams it (the file as the request's
//   body device), the path the bridge took before it wrote plain-http PUTs
//   to the socket itself; the summary gives the bridge's PUT as a ratio of it.
// - For contrast, a whole-file PUT (the file read into memory and sent from
//   a buffer) of 256 MiB: its growth is the file's size.
// - The listing of a cache folder of 10,000 files, half of them unindexed
//   (sniffed), against a bare walk that only stats every file (target: under
//   150 ms).
#include "../../tests/features/attachments/loopback_nginx.h"

#include "core/media/file_digest.h"
#include "core/media/media_bridge.h"
#include "core/media/media_network.h"
#include "features/attachments/data/attachment_cache.h"
#include "support/bench_main.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

using namespace orvane;

namespace {

// The operand is widened before the shift because 2 << 30 does not fit a 32-bit int: the result is
// 2,147,483,648 bytes.
constexpr qint64 kBig = qint64(2) << 30;
constexpr qint64 kWhole = qint64(256) << 20;
constexpr int kListed = 10000;

QTemporaryDir &workDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/attachments-bench-XXXXXX"));
    return dir;
}

// The server is started once, on the first call, through the initializer of the second static.
// That flag is true even when the start failed; the failure is only printed here, and main()
// decides by the port whether to go on.
test::LoopbackNginx &nginx()
{
    static test::LoopbackNginx server(1 << 20);
    static const bool started = [] {
        if (!server.start())
            std::fprintf(stderr, "nginx: %s\n", qPrintable(server.error()));
        return true;
    }();
    (void)started;
    return server;
}

// Returns the path of a file of that size, writing it only if it isn't there yet, so the
// benchmarks that share big.bin pay for it once and outside their timed loops. The size must be a
// whole number of MiB: the file is written in 1 MiB blocks, and a remainder would be dropped and
// the size check never match.
QString makeFile(const QString &name, qint64 size)
{
    const QString path = workDir().filePath(name);
    if (QFileInfo(path).size() == size)
        return path;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Left uninitialized because the loop below overwrites all of it: 1 MiB is a multiple of the 8
    // bytes written per step.
    QByteArray block(1 << 20, Qt::Uninitialized);
    // Each 8-byte word mixes the block number with its offset, so blocks differ from one another.
    // Block 0 holds the plain offsets 0, 8, 16 and so on.
    for (qint64 i = 0; i < (size >> 20); ++i) {
        for (qsizetype k = 0; k < block.size(); k += 8)
            *reinterpret_cast<quint64 *>(block.data() + k) = quint64(i) * 0x9E3779B97F4A7C15ull ^ quint64(k);
        f.write(block);
    }
    return path;
}

// Resident memory of this process in bytes, from the VmRSS line, which the kernel gives in kB:
// "VmRSS: 51200 kB" becomes 52,428,800. Where /proc is absent it returns 0, and every growth
// computed from it is 0 too.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// Runs the task on a fresh event loop, sampling resident memory every 10 ms;
// returns the largest growth over the start.
struct Watched {
    // In bytes, and never negative: it starts at 0 and is only ever raised.
    qint64 growth = 0;
    // The error text has a meaning only when this is set.
    bool failed = false;
    std::string error;
};

// Awaits the task and turns an exception into a result, so that the loop is ended on failure as on
// success. The task and both shared pointers are parameters by value and so live in the
// coroutine's frame; the loop is a bare pointer and must outlive the wait.
QCoro::Task<> runInto(QCoro::Task<> task, std::shared_ptr<Watched> out, std::shared_ptr<bool> done, QEventLoop *loop)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        out->failed = true;
        out->error = e.what();
    }
    *done = true;
    // Quitting a loop that isn't running yet has no effect, which is why the flag is set as well:
    // watch() reads it before entering the loop.
    loop->quit();
}

// The transfer starts inside: a task runs up to its first suspension when it
// is made, so it is made only after the baseline is read.
Watched watch(const std::function<QCoro::Task<>()> &start)
{
    auto out = std::make_shared<Watched>();
    auto done = std::make_shared<bool>(false);
    const qint64 base = residentBytes();
    QCoro::Task<> task = start();
    QEventLoop loop;
    QTimer sampler;
    // Runs on this thread, so it samples only while the event loop turns; a peak between two ticks
    // goes unseen.
    QObject::connect(&sampler, &QTimer::timeout, [&] { out->growth = std::max(out->growth, residentBytes() - base); });
    sampler.start(10);
    auto driver = runInto(std::move(task), out, done, &loop);
    // A task that finished without suspending has already called quit(); entering the loop then
    // would wait forever.
    if (!*done)
        loop.exec();
    sampler.stop();
    // One last reading, for a transfer that ended before the first 10 ms tick or grew after the
    // last one.
    out->growth = std::max(out->growth, residentBytes() - base);
    return *out;
}

// Written by the benchmarks and read by printSummary() after the runs; a value stays 0 if its
// benchmark was filtered out or failed.
double g_managerGrowthMiB = 0, g_putGrowthMiB = 0, g_getGrowthMiB = 0, g_checkedGrowthMiB = 0, g_wholeGrowthMiB = 0;
double g_listMs = 0, g_walkMs = 0;

// Publishes one benchmark's result. A failed transfer leaves before the growth and the byte count
// are set, so it adds no figure to the summary. The global keeps the largest growth over repeated
// runs, while the counter shows this run's.
void report(benchmark::State &state, const Watched &w, qint64 bytes, double *growthMiB)
{
    if (w.failed) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    *growthMiB = std::max(*growthMiB, double(w.growth) / (1 << 20));
    state.counters["rss_growth_MiB"] = double(w.growth) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Built on first use, which comes after main() has made the application object, and shared by
// uploads and downloads.
MediaBridge &bridge()
{
    static MediaBridge b;
    return b;
}

// Also supplies the file that the GET benchmarks fetch: it has to run before them, since they read
// /b/big.bin and don't upload it themselves. The other PUTs write to paths of their own (/c, /m,
// /w) and leave it alone.
void BM_StreamedPut(benchmark::State &state)
{
    const QString source = makeFile(QStringLiteral("big.bin"), kBig);
    const QUrl url(nginx().baseUrl() + QStringLiteral("/b/big.bin"));
    Watched w;
    for (auto _ : state)
        w = watch([&] { return bridge().upload(url, source); });
    report(state, w, kBig, &g_putGrowthMiB);
}

void BM_StreamedGet(benchmark::State &state)
{
    const QUrl url(nginx().baseUrl() + QStringLiteral("/b/big.bin"));
    const QString target = workDir().filePath(QStringLiteral("got.bin"));
    Watched w;
    for (auto _ : state) {
        w = watch([&] { return bridge().download(url, target); });
        // Deleting 2 GiB is kept out of the measured time, and each iteration starts without a
        // target file.
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
    report(state, w, kBig, &g_getGrowthMiB);
}

void BM_StreamedGetChecked(benchmark::State &state)
{
    const QString source = makeFile(QStringLiteral("big.bin"), kBig);
    // Computed once and before the timed loop, so the measured time holds only the bridge's own
    // check. The local source serves for it because it is the file that was uploaded.
    static const QString digest = digestFile(source).sha256;
    const QUrl url(nginx().baseUrl() + QStringLiteral("/b/big.bin"));
    const QString target = workDir().filePath(QStringLiteral("got.bin"));
    Watched w;
    for (auto _ : state) {
        w = watch([&] { return bridge().download(url, target, digest); });
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
    report(state, w, kBig, &g_checkedGrowthMiB);
}

// Times whole curl processes, start-up included. --fail turns an HTTP error status into a non-zero
// exit code, so an error page can't pass for a transfer, and --noproxy * keeps proxy settings in
// the environment from diverting the loopback traffic. A run may take up to ten minutes.
void curl(benchmark::State &state, const QStringList &args)
{
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("curl"), QStringList{QStringLiteral("-sS"), QStringLiteral("--fail"),
                                                    QStringLiteral("--noproxy"), QStringLiteral("*")} +
                                            args);
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kBig);
}

void BM_CurlPut(benchmark::State &state)
{
    const QString source = makeFile(QStringLiteral("big.bin"), kBig);
    curl(state, {QStringLiteral("-T"), source, nginx().baseUrl() + QStringLiteral("/c/big.bin")});
}

void BM_CurlGet(benchmark::State &state)
{
    curl(state, {QStringLiteral("-o"), workDir().filePath(QStringLiteral("curl.bin")),
                 nginx().baseUrl() + QStringLiteral("/b/big.bin")});
    QFile::remove(workDir().filePath(QStringLiteral("curl.bin")));
}

// The buffer is a local of the coroutine, so all 256 MiB stay resident until the reply has
// finished; that is the growth this contrast shows.
QCoro::Task<> wholeFilePut(QUrl url, QString path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    std::unique_ptr<QNetworkReply> reply(mediaNetworkAccessManager()->put(request, all));
    auto finished = qCoro(reply.get(), &QNetworkReply::finished);
    co_await finished;
}

QCoro::Task<> managerPut(QUrl url, QString path)
{
    // Declared before the reply so that it is destroyed after it: the network manager reads from
    // this device for as long as the transfer runs.
    auto file = std::make_unique<QFile>(path);
    file->open(QIODevice::ReadOnly);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
    std::unique_ptr<QNetworkReply> reply(mediaNetworkAccessManager()->put(request, file.get()));
    auto finished = qCoro(reply.get(), &QNetworkReply::finished);
    co_await finished;
    // The exception passes through the awaiting runInto(), which records it, and report() then
    // marks the benchmark as failed.
    if (reply->error() != QNetworkReply::NoError)
        throw std::runtime_error(reply->errorString().toStdString());
}

void BM_ManagerPut(benchmark::State &state)
{
    const QString source = makeFile(QStringLiteral("big.bin"), kBig);
    const QUrl url(nginx().baseUrl() + QStringLiteral("/m/big.bin"));
    Watched w;
    for (auto _ : state)
        w = watch([&] { return managerPut(url, source); });
    report(state, w, kBig, &g_managerGrowthMiB);
}

void BM_WholeFilePut(benchmark::State &state)
{
    const QString source = makeFile(QStringLiteral("whole.bin"), kWhole);
    const QUrl url(nginx().baseUrl() + QStringLiteral("/w/whole.bin"));
    Watched w;
    for (auto _ : state)
        w = watch([&] { return wholeFilePut(url, source); });
    report(state, w, kWhole, &g_wholeGrowthMiB);
}

// Builds the folder once for both listing benchmarks: 10,000 files of 24 bytes, 5,000 of them in
// the index.
QString &listingFolder()
{
    static QString dir = [] {
        const QString d = workDir().filePath(QStringLiteral("cache"));
        QDir().mkpath(d);
        CacheIndex index;
        // The 8-byte PNG signature and 16 filler bytes: enough to be recognized by content, though
        // not a picture that decodes.
        const QByteArray png("\x89PNG\r\n\x1a\n0000000000000000", 24);
        for (int i = 0; i < kListed; ++i) {
            // The number in hexadecimal, padded with zeros to 64 digits, the length of a SHA-256
            // in hex: 255 gives 62 zeros and "ff". The names are therefore unique, but they are
            // not the digests of the contents.
            const QString name = QStringLiteral("%1").arg(i, 64, 16, QLatin1Char('0'));
            QFile f(d + QLatin1Char('/') + name);
            f.open(QIODevice::WriteOnly);
            f.write(png);
            // Even numbers get an index entry; odd ones are left out, so the listing has to find
            // out their type from the file.
            if (i % 2 == 0) {
                index[name.toStdString()] = boost::json::object{{"sha256", name.toStdString()},
                                                                {"fileName", "现场照片.png"},
                                                                {"mimeType", "image/png"},
                                                                {"mediaKind", "IMAGE"},
                                                                {"scope", "orv-1"},
                                                                {"byteSize", png.size()},
                                                                {"savedAt", "2026-03-07T08:00:00.000Z"}};
            }
        }
        writeCacheIndexFile(d, index);
        return d;
    }();
    return dir;
}

// Keeps its own clock because the target applies to the slowest of the ten listings, while the
// framework reports an average. The count check makes sure that a short listing can't pass as a
// fast one.
void BM_CacheListing(benchmark::State &state)
{
    const QString dir = listingFolder();
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const QList<CachedAttachment> items = readCachedAttachments(dir);
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(items.size());
        if (items.size() != kListed)
            state.SkipWithError("wrong listing size");
    }
    g_listMs = worst;
    state.counters["worst_ms"] = worst;
}

void BM_BareWalk(benchmark::State &state)
{
    const QString dir = listingFolder();
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        qint64 total = 0;
        QDirIterator it(dir, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // Size and modification time are summed only to force the stat of each file; the total
            // itself means nothing.
            total += it.fileInfo().size() + it.fileInfo().lastModified().toMSecsSinceEpoch();
        }
        benchmark::DoNotOptimize(total);
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
    }
    g_walkMs = worst;
    state.counters["worst_ms"] = worst;
}

// Iteration counts are fixed so that the framework doesn't repeat 2 GiB transfers to fill its
// minimum time. Wall-clock time is used because much of the work happens outside this thread, in
// nginx and curl, and CPU time would overstate the rate. The upload stands first because the GETs
// need its file.
BENCHMARK(BM_StreamedPut)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_CurlPut)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ManagerPut)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_StreamedGet)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_StreamedGetChecked)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_CurlGet)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_WholeFilePut)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CacheListing)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void printSummary(const orvane::bench::FigureReporter &r, orvane::bench::Figures &figures)
{
    // Decimal megabytes, unlike the MiB of the memory figures: 2 GiB in 4 s is about 537 MB/s.
    const auto mb = [](double rate) { return rate / 1e6; };
    const double put = r.rateOf("BM_StreamedPut"), curlPut = r.rateOf("BM_CurlPut"),
                 managerPut = r.rateOf("BM_ManagerPut");
    // The slash ends the name, which goes on with "/iterations:2", so that BM_StreamedGetChecked,
    // beginning with the same letters, isn't meant as well.
    const double get = r.rateOf("BM_StreamedGet/"), checked = r.rateOf("BM_StreamedGetChecked"),
                 curlGet = r.rateOf("BM_CurlGet");
    std::printf("streamed PUT  2 GiB: %6.0f MB/s (%.2fx curl -T, %.0f MB/s), resident growth %.1f MiB\n", mb(put),
                curlPut > 0 ? put / curlPut : 0.0, mb(curlPut), g_putGrowthMiB);
    std::printf("  %.2fx the network manager's streamed PUT (%.0f MB/s, resident growth %.1f MiB)\n",
                managerPut > 0 ? put / managerPut : 0.0, mb(managerPut), g_managerGrowthMiB);
    std::printf("streamed GET  2 GiB: %6.0f MB/s (%.2fx curl -o, %.0f MB/s), resident growth %.1f MiB\n", mb(get),
                curlGet > 0 ? get / curlGet : 0.0, mb(curlGet), g_getGrowthMiB);
    std::printf("checked GET   2 GiB: %6.0f MB/s (%.2fx curl -o), resident growth %.1f MiB\n", mb(checked),
                curlGet > 0 ? checked / curlGet : 0.0, g_checkedGrowthMiB);
    std::printf("whole-file PUT 256 MiB, for contrast: resident growth %.1f MiB\n", g_wholeGrowthMiB);
    std::printf("targets: >= 500 MB/s, < 32 MiB growth\n");
    std::printf("cache listing, %d files, half unindexed: %.1f ms worst (target < 150 ms); bare stat walk %.1f ms "
                "(%.2fx)\n",
                kListed, g_listMs, g_walkMs, g_walkMs > 0 ? g_listMs / g_walkMs : 0.0);
    // The last argument is the target. The curl ratios, the whole-file growth and the bare walk
    // are printed above but not recorded as figures.
    figures.higher("streamed PUT", mb(put), "MB/s", 500);
    figures.higher("streamed GET", mb(get), "MB/s", 500);
    figures.higher("checked GET", mb(checked), "MB/s", 500);
    figures.higher("streamed PUT vs network manager", managerPut > 0 ? put / managerPut : 0.0, "x", 1);
    figures.lower("streamed PUT resident growth", g_putGrowthMiB, "MiB", 32);
    figures.lower("streamed GET resident growth", g_getGrowthMiB, "MiB", 32);
    figures.lower("checked GET resident growth", g_checkedGrowthMiB, "MiB", 32);
    figures.lower("cache listing 10000 files, worst", g_listMs, "ms", 150);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first call starts the server; port 0 means it isn't running, and the program ends before
    // any benchmark.
    if (!nginx().port())
        return 1;
    return orvane::bench::runBenchmarks(argc, argv, "attachments_bench", {.summary = printSummary});
}
