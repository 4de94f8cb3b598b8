// Twenty transfers at once over loopback, the receiving side's sessions shown
// in a window's list (run it under xvfb-run with QT_QPA_PLATFORM=xcb).
//
//   throttled   two controllers through an in-process relay: the receiver's
//               sessions list follows its controller, whose progress reaches
//               the list at most once per 150 ms per transfer;
//   every chunk the same twenty files hosted and fetched by the same server
//               and download, a row published at every chunk received.
// The sending side (a controller, or the bare server) runs on a thread of
// its own, as the other machine; the window's thread receives.
//
// Reported: the most row updates a second of any one transfer while it moves
// (target: at most 7; also with each transfer's last update, which always
// passes), the frames' times from the first change they show to
// their swap, p50 and p99 (target: p99 under 16 ms), the intervals between
// frames and the render times, the window thread's time spent publishing
// rows (the list's patch and the delegates' bindings), the row updates in all
// and the bytes a second of all twenty.
#include "core/actions/action_state.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/application/transfer_harness.h"
#include "features/transfer/application/transfer_session_list.h"
#include "features/transfer/data/lan_download.h"
#include "features/transfer/data/lan_drop_server.h"
#include "features/transfer/data/received_files.h"
#include "shared/design/scene_graph_backend.h"
#include "support/bench_main.h"
#include "support/frame_timing.h"
#include "support/run_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace orvane;
using namespace orvane::transfer;

namespace {

// Both benchmarks move the same twenty files from a sender on its own thread to the window's
// thread, where a ListView shows one row per transfer. They differ in how a received chunk becomes
// a row change: through a controller's sessionUpdated signal, or straight from the download's
// progress callback into the model. RowCounter listens to the model's dataChanged, tells the frame
// recorder of each change and keeps the times; PublishTimer brackets the row update and StallWatch
// watches the loop. The probes are attached after the window has settled and before the downloads
// start, so set-up is left out. main divides the counters of the two runs.
constexpr int kTransfers = 20;
// 67,108,864 bytes, so all twenty transfers together move about 1342 MB.
constexpr qint64 kFileSize = 64 << 20;

// Twenty rows of 40 with 19 gaps of 4 take 876 of the 900 height, so every transfer has a live
// delegate and each row change costs its bindings. The required property is filled from the model
// role of the same name, so a model shown here needs a role called "row".
constexpr auto kList = R"(
import QtQuick
import Orvane.Transfer
ListView {
    id: list
    width: 520; height: 900
    property var rows: null
    model: list.rows
    spacing: 4
    delegate: Item {
        id: slot
        required property transferSessionRow row
        width: list.width
        height: 40
        Text { x: 8; text: slot.row.fileName; font.pixelSize: 13 }
        Text { x: 300; text: slot.row.transferredBytes + " / " + slot.row.fileSize; font.pixelSize: 11 }
        Rectangle { x: 8; y: 30; height: 4; radius: 2; color: "#3478f6"; width: (slot.width - 16) * slot.row.progress }
    }
}
)";

// Twenty names for one file's bytes (hard links: one copy on disk).
QStringList sourceFiles(const QString &folder)
{
    QDir().mkpath(folder);
    const QString first = folder + QStringLiteral("/file-0.bin");
    QFile f(first);
    f.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, Qt::Uninitialized);
    // The shift by i >> 11 keeps the 256-byte cycle from repeating through the whole block: byte 0
    // is 0, while byte 2048 is 63488 + 1, which is 1 in the low eight bits.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 31 + (i >> 11));
    // Whole blocks only: 64 writes of 1 MiB give exactly kFileSize, the size the transfers are
    // later told to expect.
    for (qint64 written = 0; written < kFileSize; written += block.size())
        f.write(block);
    f.close();
    QStringList paths{first};
    for (int i = 1; i < kTransfers; ++i) {
        const QString path = folder + QStringLiteral("/file-%1.bin").arg(i);
        ::link(first.toLocal8Bit().constData(), path.toLocal8Bit().constData());
        paths << path;
    }
    return paths;
}

// Deletes the plain files, hidden ones too, that lie directly in the save folder, and leaves
// subfolders alone. Both benchmarks receive files of the same names, so each clears the folder
// before it starts and again at its end. They call setup() first, so HOME has already changed when
// the folder is resolved.
void clearSaveFolder()
{
    QDir folder(resolveTransferSaveDirectory());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
}

// Members are destroyed in reverse order, so the list goes first, while its window and the engine
// that made it still exist. The model is not owned here; callers declare it before the Window so
// that it outlives the list.
struct Window {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> list;

    // Returns false when the list could not be created, and the caller must then leave the
    // benchmark.
    bool open(benchmark::State &state, ListModelBase *rows)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        list = bench::createItem(engine, kList, QStringLiteral("qrc:/transfer-bench/List.qml"), state);
        if (!list)
            return false;
        list->setProperty("rows", QVariant::fromValue<QObject *>(rows));
        window.resize(520, 900);
        list->setParentItem(window.contentItem());
        window.show();
        // Time for the window to appear and paint its first rows before the caller starts
        // recording frames.
        orvane::test::runFor(300);
        return true;
    }
};

// The sending side on a thread of its own, with its own event loop, as the
// other machine would be: the window's thread does the receiving side only.
struct OtherMachine {
    QThread thread;
    QObject *context = nullptr;
    OtherMachine()
    {
        thread.start();
        // Made on the calling thread and then handed over, since a QObject can be pushed to
        // another thread only from the one it lives in. Calls queued before the new thread's loop
        // runs wait until it does.
        context = new QObject;
        context->moveToThread(&thread);
    }
    // The context is deleted on its own thread, which needs the loop still running, so quit()
    // comes after it. wait() is needed because destroying a QThread that still runs aborts the
    // process.
    ~OtherMachine()
    {
        run([this] { delete context; });
        thread.quit();
        thread.wait();
    }
    // Blocks until fn has returned on the other thread, so callers may capture locals by reference
    // and read what fn wrote without a lock. Calling it from the other thread itself would
    // deadlock. A coroutine started in fn goes on after run() has returned.
    void run(const std::function<void()> &fn) { QMetaObject::invokeMethod(context, fn, Qt::BlockingQueuedConnection); }
};

// The event loop's longest gaps: a 1 ms timer's late ticks.
struct StallWatch {
    QTimer timer;
    QElapsedTimer clock;
    double last = 0;
    std::vector<std::pair<double, double>> stalls; // (at s, gap ms)
    // The callback keeps this, so the object must stay where it is once started.
    void start()
    {
        clock.start();
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            // Only gaps above 8 ms are kept, stamped with the tick that ended them: ticks at 1190
            // ms and 1202 ms store (1.202, 12).
            if (now - last > 8)
                stalls.emplace_back(now / 1000, now - last);
            last = now;
        });
        timer.start();
    }
    // 0 means that no gap went over the 8 ms threshold, not that every tick was on time.
    double worst() const
    {
        double w = 0;
        for (const auto &s : stalls)
            w = std::max(w, s.second);
        return w;
    }
};

// The window thread's time spent publishing rows: the list's patch and the
// delegates' bindings that follow it.
struct PublishTimer {
    // There is one start time, so begin() and end() must alternate on the same thread and cannot
    // nest. Each pair adds one sample in microseconds.
    QElapsedTimer clock;
    qint64 startedAt = 0;
    std::vector<double> us;
    PublishTimer() { clock.start(); }
    void begin() { startedAt = clock.nsecsElapsed(); }
    void end() { us.push_back(double(clock.nsecsElapsed() - startedAt) / 1e3); }
    void report(benchmark::State &state) const
    {
        double total = 0;
        for (double u : us)
            total += u;
        // Microseconds to milliseconds: 4000 updates of 50 us each give 200.
        state.counters["publish_ms_total"] = total / 1e3;
        state.counters["publish_p99_us"] = bench::percentile(us, 0.99);
    }
};

// Row changes of each transfer while it moves, and when they came.
struct RowCounter {
    QHash<QString, std::vector<double>> changesAt;
    QElapsedTimer clock;
    bench::FrameRecorder *frames = nullptr;

    // Set frames before the first change arrives, or those changes are missing from the frame
    // times. The clock starts here, but only differences between its readings are used.
    void attach(KeyedListModel<TransferSessionRow> &model)
    {
        clock.start();
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this, &model](const QModelIndex &top, const QModelIndex &bottom) {
                             // Marked once per signal and before the status is looked at, because
                             // a change of any row leads to a frame.
                             if (frames)
                                 frames->markChange();
                             // dataChanged gives an inclusive range, so one signal can count for
                             // several transfers.
                             for (int r = top.row(); r <= bottom.row(); ++r) {
                                 const TransferSessionRow &row = model.rows()[std::size_t(r)];
                                 // Changes before and after the moving phase, such as connecting
                                 // or completing, would distort the rate and are not counted.
                                 if (row.status == TransferStatus::Transferring)
                                     changesAt[row.sessionId].push_back(double(clock.nsecsElapsed()) / 1e9);
                             }
                         });
    }
    // The steady rate leaves out each transfer's last update: the sample
    // that reaches the file's size always passes (100 % is always shown),
    // however soon after the one before it comes.
    void report(benchmark::State &state) const
    {
        // Updates at 0, 0.15, 0.30, 0.45, 0.60 and 0.62 s show the two rates: five intervals over
        // 0.62 s give 8.1 a second with the last update, four over 0.60 s give 6.7 without it. The
        // second is the one held against the target of 7, which a 150 ms throttle just meets.
        double steady = 0;
        double all = 0;
        double total = 0;
        for (const auto &times : changesAt) {
            total += double(times.size());
            // Without its last update, a transfer needs at least two more to have an interval. It
            // still counts in the total.
            if (times.size() < 3)
                continue;
            const double span = times.back() - times.front();
            const double steadySpan = times[times.size() - 2] - times.front();
            // Over a short span a couple of close updates would look like a very high rate, so
            // transfers that moved for half a second or less give none. If that holds for all of
            // them the counter stays 0.
            if (span > 0.5)
                all = std::max(all, double(times.size() - 1) / span);
            if (steadySpan > 0.5)
                steady = std::max(steady, double(times.size() - 2) / steadySpan);
        }
        state.counters["row_updates_per_s_worst"] = steady;
        state.counters["row_updates_per_s_worst_with_last"] = all;
        state.counters["row_updates"] = total;
    }
};

// HOME in memory (/dev/shm when there is one), so that the disk's write-back
// throttling does not stand in for the work of the list.
QString benchRoot()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/transfer-bench-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/transfer-bench-XXXXXX");
}

struct Setup {
    QTemporaryDir home{benchRoot()};
    QStringList files;
    Setup()
    {
        // HOME is changed for the whole process, so it holds for both benchmarks and for
        // everything that resolves a folder after this.
        qputenv("HOME", home.path().toUtf8());
        files = sourceFiles(home.path() + QStringLiteral("/out"));
    }
};

Setup &setup()
{
    // Built on first use and shared, so the 64 MiB file is written once, outside the timed loops,
    // and not at all when both benchmarks are skipped for want of a window system.
    static Setup s;
    return s;
}

// True means the state is already marked as skipped and the caller must return at once. As main
// falls back to the offscreen platform, a plain run ends here for both benchmarks.
bool needsWindowSystem(benchmark::State &state)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("needs a window system: run under xvfb-run with QT_QPA_PLATFORM=xcb");
        return true;
    }
    return false;
}

void BM_TwentyTransfers_Throttled(benchmark::State &state)
{
    if (needsWindowSystem(state))
        return;
    const QStringList files = setup().files;
    clearSaveFolder();
    harness::Relay relay;
    auto senderPort = relay.port(QStringLiteral("u-a"));
    auto receiverPort = relay.port(QStringLiteral("u-b"));
    OtherMachine other;
    TransferController *sender = nullptr;
    // Created inside run() because a QObject belongs to the thread that constructs it, and the
    // sender's work has to stay off the window's thread.
    other.run([&] {
        sender = new TransferController(harness::loopbackDeps(senderPort));
        senderPort->context = sender;
    });
    auto receiver = std::make_shared<TransferController>(harness::loopbackDeps(receiverPort));
    TransferSessionListModel model;
    PublishTimer publish;
    // The order of these three steps matters: Qt calls direct slots in the order they were
    // connected, so begin() comes first, then what setController connected to the signal, then
    // end().
    QObject::connect(receiver.get(), &TransferController::sessionUpdated, [&publish] { publish.begin(); });
    model.setController(receiver);
    QObject::connect(receiver.get(), &TransferController::sessionUpdated, [&publish] { publish.end(); });
    Window window;
    if (!window.open(state, &model))
        return;
    // run() returns once the twenty offers have been started; they proceed on the other thread's
    // loop.
    other.run([&] {
        for (const QString &path : files)
            spawnDetached(sender, sender->sendFile(path, QStringLiteral("B"), QStringLiteral("u-b")), "bench offer");
    });
    // All twenty offers must have arrived before the timed part, which accepts just the sessions
    // it finds.
    orvane::test::waitUntil([&] { return receiver->sessions().size() == kTransfers; }, 120'000);
    orvane::test::runFor(200);
    bench::FrameRecorder frames(window.window);
    RowCounter counter;
    counter.frames = &frames;
    counter.attach(model);
    QElapsedTimer took;
    StallWatch stalls;
    stalls.start();
    frames.start();
    for (auto _ : state) {
        took.start();
        for (const TransferSession &s : receiver->sessions())
            spawnDetached(receiver.get(), receiver->acceptIncoming(s.id), "bench accept");
        // Terminal covers failed sessions as well as completed ones, so the wait also ends when a
        // transfer breaks off.
        orvane::test::waitUntil(
            [&] {
                for (const TransferSession &s : receiver->sessions())
                    if (!s.terminal())
                        return false;
                return true;
            },
            600'000);
    }
    // The clock runs on after the loop, so it is read before any of the reporting.
    const double seconds = double(took.nsecsElapsed()) / 1e9;
    int completed = 0;
    for (const TransferSession &s : receiver->sessions())
        completed += s.status == TransferStatus::Completed;
    // Hidden first, so that no further frames are drawn while the results are collected.
    window.window.hide();
    frames.report(state, 3);
    counter.report(state);
    publish.report(state);
    state.counters["loop_stall_worst_ms"] = stalls.worst();
    if (qEnvironmentVariableIsSet("TRANSFER_BENCH_STALLS"))
        for (const auto &[at, gap] : stalls.stalls)
            std::printf("stall at %.3f s: %.1f ms\n", at, gap);
    state.counters["completed"] = completed;
    // Counts the bytes of all twenty files, so it is to be read together with the completed
    // counter: with 20 completed in 2 s it is 671.
    state.counters["MB_per_s"] = double(kTransfers) * double(kFileSize) / 1e6 / seconds;
    state.SetLabel("controller, progress at most every 150 ms, " + sceneGraphBackendName(window.window).toStdString());
    clearSaveFolder();
}

void BM_TwentyTransfers_EveryChunk(benchmark::State &state)
{
    if (needsWindowSystem(state))
        return;
    const QStringList files = setup().files;
    clearSaveFolder();
    OtherMachine other;
    LocalHttpTransferServer *server = nullptr;
    KeyedListModel<TransferSessionRow> model(
        [](const TransferSessionRow &r) { return r.sessionId; },
        {{"row", [](const TransferSessionRow &r) { return QVariant::fromValue(r); }}});
    // The twenty names share one content, so one digest serves every request. It is computed
    // before the probes start.
    const QString sha256 = orvane::test::runUntil(computeFileSha256(files.first()), 60'000);
    PublishTimer publish;
    std::vector<QStringList> urls;
    std::vector<TransferSessionRow> rows;
    other.run([&] {
        server = new LocalHttpTransferServer([] { return QStringList{QStringLiteral("127.0.0.1")}; });
        for (int i = 0; i < kTransfers; ++i) {
            // The number padded with zeros to 24 characters. The rows below build the same string
            // from the same i, so the URLs, the row and its progress callback stay matched.
            const QString id = QStringLiteral("%1").arg(i, 24, 10, QLatin1Char('0'));
            urls.push_back(server->hostFile(
                files[i], kFileSize, [] {}, [](qint64) {}, QString(32, u'a'), id));
        }
    });
    for (int i = 0; i < kTransfers; ++i) {
        TransferSessionRow row;
        row.sessionId = QStringLiteral("%1").arg(i, 24, 10, QLatin1Char('0'));
        row.fileName = QStringLiteral("file-%1.bin").arg(i);
        row.fileSize = kFileSize;
        row.status = TransferStatus::Connecting;
        rows.push_back(row);
    }
    // The rows are inserted before the window opens, so recording sees changes to existing rows
    // only. The vector is kept, as the requests take their names and ids from it.
    model.apply(rows);
    Window window;
    if (!window.open(state, &model))
        return;
    bench::FrameRecorder frames(window.window);
    RowCounter counter;
    counter.frames = &frames;
    counter.attach(model);

    QElapsedTimer took;
    int completed = 0;
    StallWatch stalls;
    stalls.start();
    frames.start();
    for (auto _ : state) {
        took.start();
        int finished = 0;
        // The downloads hold pointers to finished and completed, so these and guard have to stay
        // in scope while they run; the wait at the end of the iteration sees to that.
        QObject guard;
        for (int i = 0; i < kTransfers; ++i) {
            LanDownloadRequest request;
            request.expectedSha256 = sha256;
            request.fileName = rows[std::size_t(i)].fileName;
            request.expectedSize = kFileSize;
            request.urls = urls[std::size_t(i)];
            request.cancelled = [] { return false; };
            const QString id = rows[std::size_t(i)].sessionId;
            // Runs for each chunk with nothing to hold it back. It copies the row, changes it and
            // puts it back under the same key, which must already be in the model, since find() is
            // dereferenced unchecked; rows are never removed here. After 16 of 64 MiB the progress
            // is 0.25.
            request.progress = [&model, &publish, id](qint64 bytes) {
                publish.begin();
                TransferSessionRow row = *model.find(id);
                row.status = TransferStatus::Transferring;
                row.transferredBytes = bytes;
                row.progress = double(bytes) / double(kFileSize);
                model.replace(row);
                publish.end();
            };
            // The lambda captures nothing and takes all it needs as parameters. Its closure is
            // gone after this statement, while parameters are kept in the coroutine's frame across
            // the co_await.
            spawnDetached(
                &guard,
                [](LanDownloadRequest r, int *done, int *ok) -> QCoro::Task<> {
                    const auto path = co_await downloadViaLocalHttp(std::move(r));
                    ++*done;
                    *ok += path.has_value();
                }(std::move(request), &finished, &completed),
                "bench download");
        }
        // finished counts each download that returned, with or without a path, while completed
        // counts those that gave one.
        orvane::test::waitUntil([&] { return finished == kTransfers; }, 600'000);
    }
    const double seconds = double(took.nsecsElapsed()) / 1e9;
    window.window.hide();
    frames.report(state, 3);
    counter.report(state);
    publish.report(state);
    state.counters["loop_stall_worst_ms"] = stalls.worst();
    state.counters["completed"] = completed;
    state.counters["MB_per_s"] = double(kTransfers) * double(kFileSize) / 1e6 / seconds;
    state.SetLabel("naive: a row at every chunk, " + sceneGraphBackendName(window.window).toStdString());
    // The server was created on the other thread and is deleted there, while that thread's loop
    // still runs.
    other.run([&] { delete server; });
    clearSaveFolder();
}

// One iteration, because the sessions can be accepted only once: a second pass would find them all
// terminal, and its restarted clock would replace the real time.
BENCHMARK(BM_TwentyTransfers_Throttled)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwentyTransfers_EveryChunk)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Set before the QGuiApplication is built, which reads it then. A platform chosen by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::bench::startRequestedFramesAtOnce();
    QGuiApplication app(argc, argv);
    orvane::chooseSceneGraphBackend();
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "transfer_rows_bench",
        {.targets = {{"BM_TwentyTransfers_Throttled", "row_updates_per_s_worst", 7, Better::lower},
                     {"BM_TwentyTransfers_Throttled", "frame_p99_ms", 16, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             // Each ratio is the every-chunk run over the throttled one, so 20000 row updates
             // against 400 would read 50x. A ratio is left out unless both counters are positive,
             // as after a skipped or filtered run.
             const double naive = runs.counter("BM_TwentyTransfers_EveryChunk", "row_updates");
             const double ours = runs.counter("BM_TwentyTransfers_Throttled", "row_updates");
             if (naive > 0 && ours > 0)
                 figures.higher("row updates, every chunk / throttled", naive / ours, "x");
             const double naivePublish = runs.counter("BM_TwentyTransfers_EveryChunk", "publish_ms_total");
             const double ourPublish = runs.counter("BM_TwentyTransfers_Throttled", "publish_ms_total");
             if (naivePublish > 0 && ourPublish > 0)
                 figures.higher("time publishing rows, every chunk / throttled", naivePublish / ourPublish, "x");
             const double naiveRender = runs.counter("BM_TwentyTransfers_EveryChunk", "render_p99_ms");
             const double ourRender = runs.counter("BM_TwentyTransfers_Throttled", "render_p99_ms");
             if (naiveRender > 0 && ourRender > 0)
                 figures.higher("render p99, every chunk / throttled", naiveRender / ourRender, "x");
         }});
}
