// The room list in a real window (run it under xvfb-run with
// QT_QPA_PLATFORM=xcb), as the conversation page draws it: a reversed list of
// the room's message rows over the row model, with text and emoji bubbles,
// about 60 rows on screen (a tall window), against plain rectangles of a
// row's height in the same run, both lists set up as the page's (clipped, a
// cache of at most 600 px, rows reused, the rows' list under the page's
// ScrollRepaintRegion). Each list is scrolled at a fling's
// pace up and down for six seconds; a requested frame starts at once (see
// startRequestedFramesAtOnce), so the scroll's frames follow each other and
// an interval is one frame's time. Reported are the intervals between
// swapped frames and the render times, p50 and p99 (target: the rows' p99
// interval within one 120 Hz frame, 8.3 ms).
//
// A second run feeds a hall of 10,000 messages, scrolls the whole list from
// the newest to the oldest row and back, and reports the process's resident
// memory afterwards (target: at most 250 MB) and as the room has just
// opened, with the items that each row of the list holds and how many of
// them are repeaters (each with a delegate model of its own).
//
// The window draws with the scene graph the client would choose on this
// machine (its software renderer when there is no GPU render node); the
// label names it. QSG_RHI_BACKEND=opengl (or QT_QUICK_BACKEND) forces
// another one, as it does for the client.
#include "features/chat/application/room/room_row_model.h"
#include "room_row_support.h"
#include "shared/design/scene_graph_backend.h"
#include "support/bench_main.h"
#include "support/frame_timing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

using namespace orvane;
using namespace orvane::chat;

namespace {

constexpr int kWindowHeight = 2600; // about 60 rows of one or two lines

QList<ChatMessage> hallMessages(int count)
{
    static const char *texts[] = {
        "早上好，今天的站会改到十点 😀", "🎉🎉", "收到 👍",
        "好的，我下午把清单发到群里",   "😂",  "这版设计稿我看了，整体没问题，细节周三再对一下 ✨"};
    QList<ChatMessage> out;
    const auto start = std::chrono::system_clock::now() - std::chrono::hours(24 * 30);
    for (int i = 0; i < count; ++i) {
        boost::json::object body{{"text", texts[i % 6]}};
        out.append(test::message(QStringLiteral("m%1").arg(i), i + 1, i % 3 == 0 ? "me" : (i % 3 == 1 ? "lin" : "zhou"),
                                 test::at(start + std::chrono::minutes(i)), ChatMessageKind::text, body));
    }
    return out;
}

constexpr auto kRoomList = R"(
import QtQuick
import Orvane.Chat
import Orvane.Widgets
ListView {
    id: list
    width: 420; height: 2600
    property ChatRoomRowModel rows: null
    verticalLayoutDirection: ListView.BottomToTop
    model: list.rows
    clip: true
    cacheBuffer: Math.min(list.height, 600)
    reuseItems: true
    spacing: 4
    delegate: ChatMessageRow { width: list.width; windowWidth: list.width; myUserId: "me" }
    ScrollRepaintRegion { parent: list; anchors.fill: parent; z: 1; view: list }
}
)";
constexpr auto kPlainList = R"(
import QtQuick
import Orvane.Chat
ListView {
    id: list
    width: 420; height: 2600
    property ChatRoomRowModel rows: null
    verticalLayoutDirection: ListView.BottomToTop
    model: list.rows ? list.rows.count : 0
    clip: true
    cacheBuffer: Math.min(list.height, 600)
    reuseItems: true
    spacing: 4
    delegate: Item {
        width: list.width; height: 44
        Rectangle { x: 16; width: parent.width * 0.6; height: parent.height - 4; radius: 18; color: "#f4f1ec" }
    }
}
)";

struct Room {
    QQmlEngine engine;
    QQuickWindow window;
    ChatRoomRowModel rows;
    std::unique_ptr<QQuickItem> list;

    bool open(bool plain, int messages, benchmark::State &state)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        rows.setMyUserId(QStringLiteral("me"));
        rows.syncMessages(test::hall(), hallMessages(messages), false, messages);
        list = bench::createItem(engine, plain ? kPlainList : kRoomList,
                                 QStringLiteral("qrc:/chat-page-bench/List.qml"), state);
        if (!list)
            return false;
        list->setProperty("rows", QVariant::fromValue<QObject *>(&rows));
        window.resize(420, kWindowHeight);
        list->setParentItem(window.contentItem());
        window.show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        backend = sceneGraphBackendName(window).toStdString();
        return true;
    }
    std::string backend;

    // The message rows now in the list, with all the items under them.
    struct RowCensus {
        int rows = 0;
        int items = 0;
        int repeaters = 0;
    };
    static void countUnder(const QQuickItem *item, RowCensus &census)
    {
        ++census.items;
        if (item->inherits("QQuickRepeater"))
            ++census.repeaters;
        for (const QQuickItem *child : item->childItems())
            countUnder(child, census);
    }
    RowCensus census() const
    {
        RowCensus out;
        const auto *content = list->property("contentItem").value<QQuickItem *>();
        if (!content)
            return out;
        for (const QQuickItem *row : content->childItems()) {
            if (!row->objectName().startsWith(QLatin1String("chat-row-")))
                continue;
            ++out.rows;
            countUnder(row, out);
        }
        return out;
    }
    // From the newest end towards older rows and back, at speed px per ms, for ms (or one round trip over limit px).
    void scroll(double speed, qint64 ms, double limit)
    {
        QElapsedTimer run;
        run.start();
        const double newest = list->property("contentY").toDouble();
        double offset = 0, direction = 1, lastMs = 0;
        bool turned = false;
        while (run.elapsed() < ms) {
            const double now = double(run.nsecsElapsed()) / 1e6;
            const double extent = list->property("contentHeight").toDouble() - list->height();
            offset += direction * speed * (now - lastMs);
            lastMs = now;
            if (offset > std::min(extent, limit)) {
                offset = std::min(extent, limit);
                direction = -1;
                turned = true;
            } else if (offset < 0) {
                offset = 0;
                direction = 1;
                if (turned && limit > 1e8)
                    break;
            }
            list->setProperty("contentY", newest - offset);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 4);
            // Rows scrolled out go with deferred deletes, which a nested loop never runs.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

bool needsWindowSystem(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return false;
    state.SkipWithError("needs a window system: run under xvfb-run with QT_QPA_PLATFORM=xcb");
    return true;
}

// Arg 0: the room's rows, 1: plain rectangles.
void BM_RoomScroll(benchmark::State &state)
{
    if (needsWindowSystem(state))
        return;
    const bool plain = state.range(0) == 1;
    Room room;
    if (!room.open(plain, 600, state))
        return;
    bench::FrameRecorder frames(room.window);
    frames.start();
    for (auto _ : state)
        room.scroll(3.0, 6000, 12000);
    room.window.hide();
    frames.report(state, 20);
    state.SetLabel((plain ? "plain rectangles, " : "room rows, ") + room.backend);
}
BENCHMARK(BM_RoomScroll)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void BM_TenThousandEndToEnd(benchmark::State &state)
{
    if (needsWindowSystem(state))
        return;
    Room room;
    if (!room.open(false, 10000, state))
        return;
    const double opened = residentMiB();
    const Room::RowCensus census = room.census();
    for (auto _ : state)
        room.scroll(40.0, 120000, 1e9); // end to end and back
    state.counters["rows"] = double(room.rows.count());
    state.counters["resident_MiB"] = residentMiB();
    state.counters["opened_MiB"] = opened;
    if (census.rows > 0) {
        state.counters["items_per_row"] = double(census.items) / census.rows;
        state.counters["repeaters_per_row"] = double(census.repeaters) / census.rows;
    }
    state.SetLabel(room.backend);
}
BENCHMARK(BM_TenThousandEndToEnd)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::bench::startRequestedFramesAtOnce();
    QGuiApplication app(argc, argv);
    // As the client does at start-up, before its first window.
    orvane::chooseSceneGraphBackend();
    return orvane::bench::runBenchmarks(
        argc, argv, "chat_page_bench",
        {.targets = {{"BM_RoomScroll/0", "interval_p99_ms", 8.3, orvane::bench::Better::lower},
                     {"BM_TenThousandEndToEnd", "resident_MiB", 250, orvane::bench::Better::lower}}});
}
