// The room's jump to a message far back, in a real window (run it under
// xvfb-run with QT_QPA_PLATFORM=xcb): the room's list of 2,500 message rows
// of mixed heights, where only the rows around the newest end have been
// measured, jumps to the row 2,000 back. The room's jump (estimate from the
// measured heights, at most six passes, then the row's reveal) is timed from
// its start until it has landed, against the list's own
// positionViewAtIndex followed by the same reveal, in the same run.
// Reported: the median and the worst of the runs, in ms (target: the room's
// jump lands within 350 ms), how many jumps ended with their row built
// (landed) and with its lower edge on the reading line, 40% of the view
// above its bottom, within 2 px (on_line).
#include "features/chat/application/room/actions/jump_estimate.h"
#include "features/chat/application/room/actions/room_actions_controller.h"
#include "features/chat/application/room/room_row_model.h"
#include "features/chat/presentation/room/actions/room_list_viewport.h"
#include "room_row_support.h"
#include "support/bench_main.h"
#include "support/frame_timing.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::chat;

namespace {

constexpr int kMessages = 2500;
constexpr int kBack = 2000;
constexpr int kRuns = 8;

QList<ChatMessage> hallMessages(int count)
{
    static const char *texts[] = {"早上好，今天的站会改到十点 😀", "收到 👍",
                                  "好的，我下午把清单发到群里，大家看一下有没有遗漏的地方，周五之前定下来", "😂",
                                  "这版设计稿我看了，整体没问题，细节周三再对一下 ✨ 另外图标的线宽和"
                                  "圆角再统一一下，列表页的空状态也补上，还有深色模式下的分隔线颜色偏亮"};
    QList<ChatMessage> out;
    const auto start = std::chrono::system_clock::now() - std::chrono::hours(24 * 30);
    for (int i = 0; i < count; ++i) {
        boost::json::object body{{"text", texts[i % 5]}};
        out.append(test::message(QStringLiteral("m%1").arg(i), i + 1, i % 3 == 0 ? "me" : (i % 3 == 1 ? "lin" : "zhou"),
                                 test::at(start + std::chrono::minutes(i)), ChatMessageKind::text, body));
    }
    return out;
}

constexpr auto kRoomList = R"(
import QtQuick
import Orvane.Chat
ListView {
    id: list
    width: 420; height: 900
    property ChatRoomRowModel rows: null
    property ChatRoomActionsController actions: null
    verticalLayoutDirection: ListView.BottomToTop
    model: list.rows
    cacheBuffer: Math.min(list.height, 600)
    reuseItems: true
    spacing: 4
    delegate: ChatMessageRow { width: list.width; windowWidth: list.width; myUserId: "me" }
    function placeAt(index: int) { list.positionViewAtIndex(index, ListView.Center) }
    RoomListViewport { view: list; rows: list.rows; actions: list.actions; freeSpace: 8 }
}
)";

struct Room {
    QQmlEngine engine;
    QQuickWindow window;
    ChatRoomRowModel rows;
    ChatRoomActionsController actions{nullptr, nullptr, QStringLiteral("me")};
    std::unique_ptr<QQuickItem> list;
    QList<RowSlot> rowSlots;
    RoomListViewport *viewport = nullptr;

    bool open(benchmark::State &state)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        rows.setMyUserId(QStringLiteral("me"));
        rows.syncMessages(test::hall(), hallMessages(kMessages), false, kMessages);
        list = bench::createItem(engine, kRoomList, QStringLiteral("qrc:/chat-jump-bench/List.qml"), state);
        if (!list)
            return false;
        list->setProperty("rows", QVariant::fromValue<QObject *>(&rows));
        list->setProperty("actions", QVariant::fromValue<QObject *>(&actions));
        for (int i = 0; i < rows.count(); ++i)
            rowSlots.append({rows.keyAt(i), rows.rowAt(i).messageId, false});
        window.resize(420, 900);
        list->setParentItem(window.contentItem());
        window.show();
        run(500);
        viewport = list->findChild<RoomListViewport *>();
        return viewport != nullptr;
    }
    void run(qint64 ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Back at the newest end with only the rows built there measured.
    void reset()
    {
        list->setProperty("contentY", list->property("originY").toDouble() +
                                          list->property("contentHeight").toDouble() - list->height());
        run(300);
        actions.heights().setRows({});
        actions.heights().setRows(rowSlots);
        viewport->measureBuiltRows();
        run(100);
    }
    bool built(int index) const { return viewport->isRowBuilt(rowSlots[index].key); }
    bool onReadingLine(int index) const
    {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list.get(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        if (!item)
            return false;
        const double above = list->property("contentY").toDouble() + list->height() - (item->y() + item->height());
        return std::abs(above - kJumpViewportShare * list->height()) <= 2;
    }
};

bool needsWindowSystem(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return false;
    state.SkipWithError("needs a window system: run under xvfb-run with QT_QPA_PLATFORM=xcb");
    return true;
}

void report(benchmark::State &state, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters["settle_p50_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["settle_max_ms"] = ms.empty() ? 0 : ms.back();
}

// The room's jump: estimate, passes, reveal.
void BM_JumpSettle(benchmark::State &state)
{
    if (needsWindowSystem(state))
        return;
    Room room;
    if (!room.open(state))
        return;
    std::vector<double> ms;
    int landed = 0;
    int onLine = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRuns; ++r) {
            room.reset();
            QElapsedTimer t;
            t.start();
            QCoro::Task<> jump = room.actions.scrollToRowIndex(kBack, room.rowSlots[kBack].key);
            while (!jump.isReady())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            landed += room.built(kBack) ? 1 : 0;
            onLine += room.onReadingLine(kBack) ? 1 : 0;
        }
    }
    report(state, ms);
    state.counters["landed"] = landed;
    state.counters["on_line"] = onLine;
    state.SetLabel("room's jump");
}
BENCHMARK(BM_JumpSettle)->Iterations(1)->Unit(benchmark::kMillisecond);

// The list's own positioning to the row, then the same reveal.
void BM_JumpSettlePositionView(benchmark::State &state)
{
    if (needsWindowSystem(state))
        return;
    Room room;
    if (!room.open(state))
        return;
    std::vector<double> ms;
    for (auto _ : state) {
        for (int r = 0; r < kRuns; ++r) {
            room.reset();
            QElapsedTimer t;
            t.start();
            QMetaObject::invokeMethod(room.list.get(), "placeAt", Q_ARG(int, kBack));
            while (!room.built(kBack))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            // The same reveal the room's jump ends with.
            QCoro::Task<> jump = room.actions.scrollToRowIndex(kBack, room.rowSlots[kBack].key);
            while (!jump.isReady())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    report(state, ms);
    state.SetLabel("positionViewAtIndex + reveal");
}
BENCHMARK(BM_JumpSettlePositionView)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(
        argc, argv, "chat_jump_bench",
        {.targets = {{"BM_JumpSettle", "settle_max_ms", 350, orvane::bench::Better::lower}}});
}
