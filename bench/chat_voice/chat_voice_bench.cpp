// Voice messages and image sending, measured against a reference in the same run:
//   prepare   a 12-megapixel JPEG made ready for upload on a worker: its time,
//             and the longest the event loop went unserved meanwhile, against
//             preparing it on the event loop; and the time of sending it at
//             full size (its own bytes and a thumbnail);
//   hash      SHA-256 of a 500 MB file on a worker against `sha256sum`;
//   ticker    the event loop's thread time per second while recording (the
//             100 ms clock and level smoothing);
//   bubble    the same while playing: ten progress events a second, each read
//             by three bubbles as their waveform, clock and playhead.
// One run; figures are for the build type it is compiled in; on a loaded
// machine compare the ratios, not the times.

#include "core/media/file_digest.h"
#include "core/media/media_bridge.h"
#include "core/media/native/image_preparer.h"
#include "core/media/voice/voice_bridge.h"
#include "core/platform/platform_channels.h"
#include "features/chat/application/room/images/chat_image_prepare.h"
#include "features/chat/application/room/voice/voice_bubble_model.h"
#include "features/chat/application/room/voice/voice_playback_controller.h"
#include "features/chat/application/room/voice/voice_recording_controller.h"
#include "support/bench_figures.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include <qcoro/qcorotask.h>

using namespace orvane;
using namespace orvane::chat;

namespace {

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// Runs the loop until `done`, with a 1 ms timer that notes the longest gap
// between its turns (the event loop's worst stall).
double runNotingStall(const std::function<bool()> &done)
{
    QElapsedTimer since;
    since.start();
    double worst = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        worst = std::max(worst, double(since.nsecsElapsed()) / 1e6);
        since.restart();
    });
    tick.start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return worst;
}

template <typename T> struct Outcome {
    std::optional<T> value;
    bool done = false;
};

template <typename T> QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out)
{
    T v = co_await task;
    out->value = std::move(v);
    out->done = true;
}

QString makePhoto(const QString &dir)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 4000, 3000);
    g.setColorAt(0, QColor(0x2f7fbf));
    g.setColorAt(1, QColor(0xe8607a));
    p.fillRect(image.rect(), g);
    auto *rng = QRandomGenerator::global();
    for (int i = 0; i < 4000; ++i) {
        p.setPen(QColor::fromRgb(rng->generate()));
        p.drawEllipse(QPointF(rng->bounded(4000), rng->bounded(3000)), rng->bounded(80), rng->bounded(80));
    }
    p.end();
    const QString path = dir + QStringLiteral("/photo.jpg");
    image.save(path, "JPEG", 90);
    return path;
}

QCoro::Task<QVariant> standIn(QString method, QVariantMap)
{
    if (method == QLatin1String("voiceLevel"))
        co_return 0.5;
    co_return QVariant();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString photo = makePhoto(dir.path());
    const QString work = dir.path() + QStringLiteral("/work");

    // Prepare: on a worker (ours) against on the event loop; after one
    // warm-up (the image plugins load on first use), the median of three.
    double workerMs = 0, workerStall = 0, loopMs = 0, originalMs = 0;
    {
        ImagePrepareRequest request;
        request.path = photo;
        request.outDir = work;
        prepareImageFile(request);
        std::vector<double> worker, stall, loop, original;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            auto out = std::make_shared<Outcome<PreparedUpload>>();
            auto driving = drive(
                prepareChatImage({photo, QStringLiteral("photo.jpg"), QStringLiteral("image/jpeg")}, false, work), out);
            stall.push_back(runNotingStall([&] { return out->done; }));
            worker.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            prepareImageFile(request);
            loop.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            auto kept = std::make_shared<Outcome<PreparedUpload>>();
            auto keeping = drive(
                prepareChatImage({photo, QStringLiteral("photo.jpg"), QStringLiteral("image/jpeg")}, true, work), kept);
            runNotingStall([&] { return kept->done; });
            original.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        const auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        workerMs = median(worker);
        workerStall = median(stall);
        loopMs = median(loop);
        originalMs = median(original);
    }

    // Hash: 500 MB on a worker against sha256sum.
    double oursMbS = 0, peerMbS = 0;
    {
        const QString big = dir.path() + QStringLiteral("/big.bin");
        QFile f(big);
        f.open(QIODevice::WriteOnly);
        QByteArray chunk(1 << 20, '\0');
        for (int i = 0; i < chunk.size(); ++i)
            chunk[i] = char(i * 131);
        for (int i = 0; i < 500; ++i)
            f.write(chunk);
        f.close();
        const double mb = 500.0 * 1.048576;
        QElapsedTimer t;
        t.start();
        auto out = std::make_shared<Outcome<FileDigest>>();
        auto driving = drive(digestFileOnWorker(big), out);
        runNotingStall([&] { return out->done; });
        oursMbS = mb / (double(t.nsecsElapsed()) / 1e9);
        t.restart();
        QProcess peer;
        peer.start(QStringLiteral("sha256sum"), {big});
        peer.waitForFinished(-1);
        peerMbS = mb / (double(t.nsecsElapsed()) / 1e9);
        QFile::remove(big);
    }

    // Ticker and bubble: the event loop's own thread time per second.
    ChannelRegistry::instance().setMethodHandler(QStringLiteral("orvane/bench_voice"),
                                                 [](QString m, QVariantMap a) { return standIn(m, a); });
    MediaBridgeOptions options;
    options.channel = QStringLiteral("orvane/bench_voice");
    options.voiceEventsChannel = QStringLiteral("orvane/bench_voice/events");
    MediaBridge media(options);
    auto voice = std::make_shared<VoiceBridge>(media);
    double tickerMsPerS = 0, idleMsPerS = 0, bubbleMsPerS = 0;
    const auto spend = [](int ms) {
        QElapsedTimer t;
        t.start();
        const double cpu = threadCpuMs();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return (threadCpuMs() - cpu) / (ms / 1000.0);
    };
    idleMsPerS = spend(1000);
    {
        VoiceRecordingController recorder(voice);
        auto pressing = recorder.press({0, 0});
        tickerMsPerS = spend(3000) - idleMsPerS;
        recorder.leave();
    }
    {
        VoicePlaybackController player(voice);
        VoiceClip clip;
        clip.id = QStringLiteral("m1");
        clip.localFile = QStringLiteral("/bench/m1.m4a");
        clip.durationMs = 60000;
        auto starting = player.start(clip, 0);
        std::vector<std::unique_ptr<VoiceBubbleModel>> bubbles;
        for (const char *id : {"m1", "m2", "m3"}) {
            auto b = std::make_unique<VoiceBubbleModel>();
            b->setPlayback(&player);
            b->setMessageId(QString::fromLatin1(id));
            b->setMessageDurationMs(60000);
            b->setWaveWidth(180);
            QObject::connect(b.get(), &VoiceBubbleModel::playbackChanged, b.get(), [raw = b.get()] {
                volatile int sink = raw->playedBars() + int(raw->playheadX()) + raw->clockText().size();
                (void)sink;
            });
            bubbles.push_back(std::move(b));
        }
        qint64 position = 0;
        QTimer progress;
        progress.setInterval(100);
        QObject::connect(&progress, &QTimer::timeout, [&] {
            position += 100;
            player.onVoiceEvent({{QStringLiteral("state"), QStringLiteral("progress")},
                                 {QStringLiteral("path"), QStringLiteral("/bench/m1.m4a")},
                                 {QStringLiteral("positionMs"), position},
                                 {QStringLiteral("durationMs"), 60000}});
        });
        progress.start();
        bubbleMsPerS = spend(3000) - idleMsPerS;
    }

    std::printf("One run; the machine may be loaded (times move with load, ratios much less).\n");
    std::printf("%-44s %12s %12s %8s\n", "case", "ours", "reference", "ratio");
    std::printf("%-44s %9.1f ms %9.1f ms %7.1fx\n", "prepare 12 MP JPEG (worker vs event loop)", workerMs, loopMs,
                loopMs / std::max(workerStall, 0.001));
    std::printf("%-44s %9.1f ms %12s\n", "  longest event-loop stall while preparing", workerStall, "-");
    std::printf("%-44s %9.1f ms %12s\n", "prepare 12 MP JPEG at full size (worker)", originalMs, "-");
    std::printf("%-44s %7.0f MB/s %7.0f MB/s %7.2fx\n", "SHA-256 of 500 MB (worker vs sha256sum)", oursMbS, peerMbS,
                oursMbS / peerMbS);
    std::printf("%-44s %9.2f ms/s\n", "event-loop time while recording", tickerMsPerS);
    std::printf("%-44s %9.2f ms/s\n", "event-loop time while playing (3 bubbles)", bubbleMsPerS);

    bench::Figures figures("chat_voice_bench");
    figures.lower("prepare 12 MP JPEG on a worker", workerMs, "ms", 250);
    figures.lower("event-loop stall while preparing", workerStall, "ms", 16);
    figures.lower("prepare 12 MP JPEG at full size on a worker", originalMs, "ms");
    figures.higher("prepare: event-loop time saved vs preparing on it", loopMs / std::max(workerStall, 0.001), "x", 1);
    figures.higher("SHA-256 of 500 MB on a worker", oursMbS, "MB/s", 400);
    figures.higher("SHA-256 vs sha256sum", oursMbS / peerMbS, "x");
    figures.lower("event-loop time per second while recording", tickerMsPerS, "ms");
    figures.lower("event-loop time per second while playing", bubbleMsPerS, "ms");
    figures.print();
    return 0;
}
