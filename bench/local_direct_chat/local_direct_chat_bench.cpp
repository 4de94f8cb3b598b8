// The private chat's thread in a real window (run it under xvfb-run with
// QT_QPA_PLATFORM=xcb) while a reply grows to 100 KB of markdown in
// 20-character pieces, four pieces every 2 ms, drawn by the chat's own tiles
// over its row model. The reply's tile is shown again on a steady beat, once
// a frame, as the chat page does; the naive peer shows it again at every
// piece. A requested frame starts at once (see startRequestedFramesAtOnce).
// Reported: each frame's time, from the tile's change it shows to its swap,
// p50 and p99 (target: p99 within one 60 Hz frame, 16.7 ms); the intervals
// between swapped frames (once a frame, these follow the beat of 16 ms and
// not the frames' work); the render times; the time each update of the tile
// takes (the row change through the tile's bindings and its text's layout),
// p50 and p99; and the items of the thread once the reply is whole, all of
// them and the text blocks among them.
#include "features/local_direct_pages/application/local_direct_chat_controller.h"
#include "shared/design/scene_graph_backend.h"
#include "support/bench_main.h"
#include "support/frame_timing.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace orvane;
using namespace orvane::localdirect;

namespace {

constexpr qsizetype kReplyChars = 100 * 1024;

constexpr auto kThread = R"(
import QtQuick
import Orvane.LocalDirectPages
ListView {
    id: list
    width: 760; height: 900
    property var rows: null
    model: list.rows
    spacing: 12
    delegate: Item {
        id: slot
        required property localChatRow row
        width: list.width
        height: tile.implicitHeight
        LocalMessageTile { id: tile; width: slot.width - 32; x: 16; row: slot.row }
    }
}
)";

int itemsUnder(QQuickItem *item, int &blocks)
{
    int count = 1;
    // A block's slot, not the block's view inside it.
    if (item->property("block").isValid() && !(item->parentItem() && item->parentItem()->property("block").isValid()))
        ++blocks;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        count += itemsUnder(child, blocks);
    return count;
}

// A markdown reply's pieces: paragraphs, a list, bold words and code.
QString piece(int i)
{
    static const QString pieces[] = {
        QStringLiteral("这一段讲清楚了**核心想法**，"), QStringLiteral("并给出 `代码` 示例。\n\n"),
        QStringLiteral("- 列表的一项，带一点说明文字\n"), QStringLiteral("普通的叙述文字继续往下写下去，")};
    return pieces[i % 4];
}

struct Thread {
    QQmlEngine engine;
    QQuickWindow window;
    KeyedListModel<LocalChatRow> rows{[](const LocalChatRow &r) { return r.messageId; },
                                      {{"row", [](const LocalChatRow &r) { return QVariant::fromValue(r); }}}};
    std::unique_ptr<QQuickItem> list;
    QList<LocalDirectMessage> messages;
    std::vector<double> updateMs;
    bench::FrameRecorder *frames = nullptr;

    bool open(benchmark::State &state)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        for (int i = 0; i < 6; ++i) {
            LocalDirectMessage m;
            m.id = QStringLiteral("m%1").arg(i);
            m.role = i % 2 ? QStringLiteral("assistant") : QStringLiteral("user");
            m.content = i % 2 ? QStringLiteral("好的，**这样改**：先列要点，再补细节。") : QStringLiteral("帮我改一下");
            messages << m;
        }
        LocalDirectMessage placeholder;
        placeholder.id = QStringLiteral("reply");
        placeholder.role = QStringLiteral("assistant");
        messages << placeholder;
        publishAll(true);
        list = bench::createItem(engine, kThread, QStringLiteral("qrc:/local-direct-chat-bench/Thread.qml"), state);
        if (!list)
            return false;
        list->setProperty("rows", QVariant::fromValue<QObject *>(&rows));
        window.resize(760, 900);
        list->setParentItem(window.contentItem());
        window.show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return true;
    }
    void publishAll(bool streaming)
    {
        std::vector<LocalChatRow> out;
        const int count = static_cast<int>(messages.size());
        for (int i = 0; i < count; ++i)
            out.push_back(localChatRowOf(messages[i], i, count, streaming, false));
        rows.apply(std::move(out));
    }
    void showReply(const QString &received)
    {
        if (frames)
            frames->markChange();
        QElapsedTimer took;
        took.start();
        LocalDirectMessage &reply = messages.last();
        reply.content = received;
        const int count = static_cast<int>(messages.size());
        rows.replace(localChatRowOf(reply, count - 1, count, true, false));
        QMetaObject::invokeMethod(list.get(), "positionViewAtEnd");
        updateMs.push_back(double(took.nsecsElapsed()) / 1e6);
    }
    // Grows the reply to 100 KB; returns the pieces shown.
    int grow(bool everyPiece)
    {
        QString received;
        int shown = 0, i = 0;
        // The page's beat: shown once a frame while pieces come, stopped at
        // a frame with nothing new.
        QTimer frame;
        frame.setTimerType(Qt::PreciseTimer);
        frame.setInterval(LocalDirectChatController::frameIntervalMs);
        qsizetype lastShown = -1;
        QObject::connect(&frame, &QTimer::timeout, [&] {
            if (received.size() == lastShown) {
                frame.stop();
                return;
            }
            lastShown = received.size();
            showReply(received);
            ++shown;
        });
        QElapsedTimer tick;
        tick.start();
        while (received.size() < kReplyChars) {
            if (tick.nsecsElapsed() >= 2'000'000) {
                tick.restart();
                for (int k = 0; k < 4; ++k) {
                    received += piece(i++);
                    if (everyPiece) {
                        showReply(received);
                        ++shown;
                    } else if (!frame.isActive()) {
                        frame.start();
                    }
                }
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        showReply(received);
        return shown + 1;
    }
};

void BM_ReplyGrows(benchmark::State &state)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("needs a window system: run under xvfb-run with QT_QPA_PLATFORM=xcb");
        return;
    }
    const bool everyPiece = state.range(0) == 1;
    Thread thread;
    if (!thread.open(state))
        return;
    bench::FrameRecorder frames(thread.window);
    thread.frames = &frames;
    frames.start();
    int shown = 0;
    for (auto _ : state)
        shown = thread.grow(everyPiece);
    int blocks = 0;
    const int items = itemsUnder(thread.list.get(), blocks);
    const std::string backend = sceneGraphBackendName(thread.window).toStdString();
    thread.window.hide();
    frames.report(state, 10);
    state.counters["items"] = items;
    state.counters["block_items"] = blocks;
    state.counters["tile_updates"] = shown;
    state.counters["update_p50_ms"] = bench::percentile(thread.updateMs, 0.5);
    state.counters["update_p99_ms"] = bench::percentile(thread.updateMs, 0.99);
    state.SetLabel((everyPiece ? "naive: every piece, " : "once a frame, ") + backend);
}
BENCHMARK(BM_ReplyGrows)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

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
        argc, argv, "local_direct_chat_bench",
        {.targets = {{"BM_ReplyGrows/0", "frame_p99_ms", 16.7, orvane::bench::Better::lower}}});
}
