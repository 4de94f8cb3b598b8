// The plaza's 5,000 rows scrolled in a real window (run it under xvfb-run
// with QT_QPA_PLATFORM=xcb): the plaza's own cards (TaskPlazaCard fed by the
// controller's row data, sorted and sectioned as the plaza does) against a
// list of plain rectangles of the same length and about a card's height, in the same
// run. Each list is scrolled at a fast fling's pace (3,000 px/s) down and up
// for six seconds; the report gives the intervals between swapped frames and
// the time each frame takes to render, as p50 and p99 (target: p99 interval
// under 16.7 ms).
#include "features/tasks/application/plaza/plaza_rules.h"
#include "features/tasks/application/plaza/task_plaza_controller.h"
#include "support/bench_main.h"
#include "support/frame_timing.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::tasks;

namespace {

constexpr int kRows = 5000;

QVariantList plazaCards()
{
    QList<TaskListItem> rows;
    for (int i = 0; i < kRows * 6 / 5; ++i) {
        TaskListItem r;
        r.id = QStringLiteral("task-%1").arg(i);
        r.orvaneId = QStringLiteral("orv-1");
        r.orvaneName = QStringLiteral("晨星");
        r.title = QStringLiteral("季度复盘材料准备 %1").arg(i);
        r.description = i % 3 ? QStringLiteral("整理本季度的数据与结论，周五前完成。") : QString();
        r.executionStatus = i % 3 == 0 ? ExecutionStatus::notStarted : ExecutionStatus::inProgress;
        r.priority = i % 11 == 0 ? TaskPriority::urgent : TaskPriority::normal;
        r.updatedAt = Instant(std::chrono::minutes(29'000'000 + (i * 7919) % 100000));
        r.counts = {1, i % 2, 3, i % 4, false};
        r.assignees = {{QStringLiteral("user-1"), QStringLiteral("成员 1"), QStringLiteral("fox")},
                       {QStringLiteral("user-2"), QStringLiteral("成员 2"), std::nullopt}};
        rows.append(r);
    }
    QVariantList cards;
    for (const PlazaSection &s :
         plazaSections(plazaVisibleItems(rows, PlazaStatusFilter::all, PlazaSort::recent), PlazaStatusFilter::all))
        for (const TaskListItem &r : s.rows)
            if (cards.size() < kRows)
                cards.append(QVariant::fromValue(plazaCard(r, false)));
    return cards;
}

constexpr auto kPlazaList = R"(
import QtQuick
import Orvane.Tasks
ListView {
    id: list
    width: 420; height: 800
    property var cards: []
    model: list.cards
    cacheBuffer: 320
    reuseItems: true
    delegate: Item {
        required property plazaCard modelData
        width: list.width; height: card.height + 12
        TaskPlazaCard { id: card; x: 16; width: parent.width - 32; row: parent.modelData }
    }
}
)";

constexpr auto kPlainList = R"(
import QtQuick
ListView {
    id: list
    width: 420; height: 800
    property var cards: []
    property real rowHeight: 140
    model: list.cards.length
    cacheBuffer: 320
    reuseItems: true
    delegate: Item {
        width: list.width; height: list.rowHeight
        Rectangle { x: 16; width: parent.width - 32; height: parent.height - 12; radius: 22; color: "#f4f1ec" }
    }
}
)";

// Arg 0: the plaza's cards, 1: plain rectangles.
void BM_PlazaScroll5000(benchmark::State &state)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("needs a window system: run under xvfb-run with QT_QPA_PLATFORM=xcb");
        return;
    }
    const bool plain = state.range(0) == 1;
    static const QVariantList cards = plazaCards();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    const std::unique_ptr<QQuickItem> root = bench::createItem(
        engine, plain ? kPlainList : kPlazaList, QStringLiteral("qrc:/plaza-scroll-bench/List.qml"), state);
    if (!root)
        return;
    QQuickItem *list = root.get();
    list->setProperty("cards", cards);
    QQuickWindow window;
    window.resize(420, 800);
    list->setParentItem(window.contentItem());
    window.show();
    // Let the first rows load.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int count = list->property("count").toInt();

    bench::FrameRecorder frames(window);
    frames.start();
    constexpr double speed = 3.0; // px per ms
    for (auto _ : state) {
        QElapsedTimer run;
        run.start();
        double lastMs = 0;
        double y = 0;
        double direction = 1;
        while (run.elapsed() < 6000) {
            const double now = double(run.nsecsElapsed()) / 1e6;
            const double maxY = list->property("contentHeight").toDouble() - list->height();
            y += direction * speed * (now - lastMs);
            lastMs = now;
            if (y > maxY || y > 9000) {
                y = std::min(maxY, 9000.0);
                direction = -1;
            } else if (y < 0) {
                y = 0;
                direction = 1;
            }
            list->setProperty("contentY", y);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 4);
        }
    }
    window.hide();
    frames.report(state, 20);
    state.counters["rows"] = double(count);
    state.SetLabel(plain ? "plain rectangles" : "plaza cards");
}
BENCHMARK(BM_PlazaScroll5000)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(
        argc, argv, "plaza_scroll_bench",
        {.targets = {{"BM_PlazaScroll5000/0", "interval_p99_ms", 16.7, orvane::bench::Better::lower}}});
}
