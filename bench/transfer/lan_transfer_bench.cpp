// The local-network path end to end on loopback, next to curl fetching the
// same files from `python3 -m http.server` in the same run:
//   one stream   a 1 GiB file from the drop server through the download into
//                a part file; timed from the start to the last byte written
//                (the download is cancelled there, so the SHA-256 that follows
//                a real transfer is not part of it: it has a bench of its own)
//   eight        eight GETs of a 128 MiB file at once, the same way
//   memory       the process's resident set while the 1 GiB stream runs, over
//                what it was before
// Files live on /dev/shm when there is one, so that the disk does not set the pace.
// One run; best of three for each speed, the worst of three for the memory; figures are for the build type it is
// compiled in.

#include "features/transfer/data/lan_download.h"
#include "features/transfer/data/lan_drop_server.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <optional>

using namespace orvane;
using namespace orvane::transfer;
using Steady = std::chrono::steady_clock;

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 bigSize = 1024 * MiB;
constexpr qint64 smallSize = 128 * MiB;
constexpr int parallel = 8;
constexpr int runs = 3;

const QString token = QStringLiteral("00112233445566778899aabbccddeeff");

double seconds(Steady::duration d)
{
    return std::chrono::duration<double>(d).count();
}

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

void writeFileOf(const QString &path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    QByteArray block(4 * MiB, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 131 + i / 4093) & 0xff);
    for (qint64 written = 0; written < size; written += block.size())
        f.write(block.constData(), std::min<qint64>(block.size(), size - written));
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

struct Fetch {
    bool cancel = false;
    bool done = false;
    qint64 bytes = 0;
    Steady::time_point lastByte;
};

QCoro::Task<> fetchOne(QStringList urls, QString name, qint64 size, Fetch *fetch, qint64 *peakResident)
{
    LanDownloadRequest request;
    request.expectedSha256 = QStringLiteral("-");
    request.fileName = std::move(name);
    request.expectedSize = size;
    request.urls = std::move(urls);
    request.cancelled = [fetch] { return fetch->cancel; };
    request.progress = [fetch, size, peakResident](qint64 bytes) {
        if (peakResident && bytes / (32 * MiB) != fetch->bytes / (32 * MiB))
            *peakResident = std::max(*peakResident, residentBytes());
        fetch->bytes = bytes;
        if (bytes == size) {
            fetch->lastByte = Steady::now();
            fetch->cancel = true; // ends the attempt before the hash
        }
    };
    try {
        co_await downloadViaLocalHttp(std::move(request));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "download failed: %s\n", e.what());
    }
    fetch->done = true;
}

// Seconds from the start to the last byte of the slowest of `count` downloads.
double ours(const QStringList &urls, qint64 size, int count, qint64 *peakResident)
{
    std::vector<Fetch> fetches(static_cast<size_t>(count));
    std::vector<QCoro::Task<>> tasks;
    const auto t0 = Steady::now();
    for (int i = 0; i < count; ++i)
        tasks.push_back(fetchOne(urls, QStringLiteral("bench-%1.bin").arg(i), size, &fetches[size_t(i)], peakResident));
    const auto allDone = [&] {
        return std::all_of(fetches.begin(), fetches.end(), [](const Fetch &f) { return f.done; });
    };
    while (!allDone())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Steady::time_point last = t0;
    for (const Fetch &f : fetches) {
        if (f.bytes != size) {
            std::fprintf(stderr, "a download ended at %lld of %lld bytes\n", (long long)f.bytes, (long long)size);
            return 1e9;
        }
        last = std::max(last, f.lastByte);
    }
    return seconds(last - t0);
}

// Seconds for `count` curls at once, each writing the file beside ours.
double peer(const QString &url, const QString &folder, int count)
{
    std::vector<std::unique_ptr<QProcess>> curls;
    const auto t0 = Steady::now();
    for (int i = 0; i < count; ++i) {
        auto curl = std::make_unique<QProcess>();
        curl->start(QStringLiteral("curl"),
                    {QStringLiteral("-sf"), QStringLiteral("-o"), folder + QStringLiteral("/curl-%1.bin").arg(i), url});
        curls.push_back(std::move(curl));
    }
    bool ok = true;
    for (auto &curl : curls) {
        curl->waitForFinished(600'000);
        ok = ok && curl->exitStatus() == QProcess::NormalExit && curl->exitCode() == 0;
    }
    const double s = seconds(Steady::now() - t0);
    for (int i = 0; i < count; ++i)
        QFile::remove(folder + QStringLiteral("/curl-%1.bin").arg(i));
    if (!ok)
        std::fprintf(stderr, "a curl failed\n");
    return ok ? s : 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir root(base + QStringLiteral("/orvane-lan-bench-XXXXXX"));
    const QString home = root.path() + QStringLiteral("/home");
    const QString served = root.path() + QStringLiteral("/served");
    QDir().mkpath(home);
    QDir().mkpath(served);
    qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_DOWNLOAD_DIR");
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    QCoreApplication app(argc, argv);
    bench::Figures figures("lan_transfer_bench");

    writeFileOf(served + QStringLiteral("/big.bin"), bigSize);
    writeFileOf(served + QStringLiteral("/small.bin"), smallSize);

    LocalHttpTransferServer server([] { return QStringList{QStringLiteral("127.0.0.1")}; });
    const QStringList bigUrls = server.hostFile(served + QStringLiteral("/big.bin"), bigSize, {}, {}, token,
                                                QStringLiteral("0123456789abcdef01234567"));
    const QStringList smallUrls = server.hostFile(served + QStringLiteral("/small.bin"), smallSize, {}, {}, token,
                                                  QStringLiteral("76543210fedcba9876543210"));

    const quint16 port = freePort();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
                  QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), served});
    const QString peerBase = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    for (int i = 0; i < 100; ++i) {
        QProcess check;
        check.start(QStringLiteral("curl"), {QStringLiteral("-sfI"), peerBase + QStringLiteral("small.bin")});
        check.waitForFinished();
        if (check.exitCode() == 0)
            break;
        QThread::msleep(50);
    }

    const QString saveFolder = home + QStringLiteral("/Downloads/OrvaneDirectDrop");
    double oneOurs = 1e9, onePeer = 1e9, eightOurs = 1e9, eightPeer = 1e9;
    qint64 growth = 0;
    for (int run = 0; run < runs; ++run) {
        const qint64 before = residentBytes();
        qint64 peak = before;
        oneOurs = std::min(oneOurs, ours(bigUrls, bigSize, 1, &peak));
        growth = std::max(growth, peak - before); // the worst run: the first allocates
        onePeer = std::min(onePeer, peer(peerBase + QStringLiteral("big.bin"), saveFolder, 1));
        eightOurs = std::min(eightOurs, ours(smallUrls, smallSize, parallel, nullptr));
        eightPeer = std::min(eightPeer, peer(peerBase + QStringLiteral("small.bin"), saveFolder, parallel));
    }
    python.terminate();
    python.waitForFinished(5000);

    const double mb = 1e6;
    figures.higher("one stream 1 GiB MB_per_s", double(bigSize) / mb / oneOurs, "MB/s", 400);
    figures.higher("one stream curl from http.server MB_per_s", double(bigSize) / mb / onePeer, "MB/s");
    figures.higher("one stream vs curl ratio", onePeer / oneOurs, "x");
    figures.higher("eight GETs of 128 MiB MB_per_s", double(parallel * smallSize) / mb / eightOurs, "MB/s", 400);
    figures.higher("eight curls from http.server MB_per_s", double(parallel * smallSize) / mb / eightPeer, "MB/s");
    figures.higher("eight GETs vs curl ratio", eightPeer / eightOurs, "x");
    figures.lower("one stream RSS growth MiB", double(growth) / double(MiB), "MiB", 16);
    figures.print();
    std::printf("\none stream: ours %.0f MB/s, curl %.0f MB/s; eight at once: ours %.0f MB/s, curl %.0f MB/s\n",
                double(bigSize) / mb / oneOurs, double(bigSize) / mb / onePeer,
                double(parallel * smallSize) / mb / eightOurs, double(parallel * smallSize) / mb / eightPeer);

    FILE *load = std::fopen("/proc/loadavg", "r");
    char line[128] = {};
    if (load && std::fgets(line, sizeof line, load))
        std::printf("\nload average: %s", line);
    if (load)
        std::fclose(load);
    return 0;
}
