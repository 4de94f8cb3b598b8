// One item card dragged on a page of 20 item cards, in a real window (run it
// under xvfb-run with QT_QPA_PLATFORM=xcb). The drag moves the ring back and
// forth below the commit point for four seconds, one step per turn of the
// event loop. Reported: the property-change notifications that reached a
// binding per drag step (every notify signal of every object on the page and
// of the cards' controllers, times the bindings that listen to it), the time
// a step takes on the GUI thread (the drag update with the bindings it
// re-runs), and the intervals between swapped frames and the render times,
// as p50 and p99.
#include "features/tasks/application/task_item_card_controller.h"
#include "support/bench_main.h"
#include "support/frame_timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace orvane;

namespace {

constexpr int kCards = 20;

// QObject::receivers counts the bindings listening to a signal too.
struct ReceiverCount : QObject {
    using QObject::receivers;
};

// Counts every emission of every notify signal of the objects it watches,
// weighted by how many others (bindings, connections) listen to that signal.
class NotifyCounter : public QObject {
    Q_OBJECT
public:
    void watch(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        const int slot = metaObject()->indexOfSlot("hit()");
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (!p.hasNotifySignal())
                continue;
            const QMetaMethod signal = p.notifySignal();
            const auto key = std::make_pair(object, signal.methodIndex());
            if (m_seen.contains(key))
                continue;
            m_seen.insert(key);
            QMetaObject::connect(object, signal.methodIndex(), this, slot);
        }
    }
    void reset() { m_reached = 0; }
    qint64 reached() const { return m_reached; }

public slots:
    void hit()
    {
        QObject *from = sender();
        const QMetaMethod signal = from->metaObject()->method(senderSignalIndex());
        const QByteArray name = QByteArray::number(QSIGNAL_CODE) + signal.methodSignature();
        int (QObject::*receivers)(const char *) const = &ReceiverCount::receivers;
        m_reached += std::max(0, (from->*receivers)(name.constData()) - 1);
    }

private:
    QSet<std::pair<QObject *, int>> m_seen;
    qint64 m_reached = 0;
};

// Every object of the page: the items of its visual tree (delegates are not
// QObject children of their view) and the objects each holds.
void collect(QQuickItem *item, QList<QObject *> &out)
{
    out.append(item);
    for (QObject *child : item->children())
        if (!qobject_cast<QQuickItem *>(child))
            out.append(child);
    for (QQuickItem *child : item->childItems())
        collect(child, out);
}

TaskItemView itemView(int i)
{
    TaskItemView item;
    item.id = QStringLiteral("item-%1").arg(i);
    item.kind = i == kCards - 1 ? ItemKind::finalConfirmation : ItemKind::action;
    item.currentVersion = 1;
    item.content.title = QStringLiteral("核对第 %1 批物料").arg(i + 1);
    item.content.text = QStringLiteral("清点数量并在系统中登记，缺件时拍照说明。");
    item.edited = i % 4 == 1;
    item.canConfirm = true;
    return item;
}

constexpr auto kPage = R"(
import QtQuick
import Orvane.Tasks
Flickable {
    id: page
    width: 420; height: 900
    property var items: []
    contentHeight: cards.implicitHeight
    Column {
        id: cards
        width: page.width
        spacing: 12
        Repeater {
            model: page.items
            delegate: TaskItemCard {
                required property TaskItemCardController modelData
                width: cards.width
                controller: modelData
            }
        }
    }
}
)";

void BM_ItemCardDrag(benchmark::State &state)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("needs a window system: run under xvfb-run with QT_QPA_PLATFORM=xcb");
        return;
    }
    // The cards' controllers, as the detail controller keeps them (they outlive the page).
    std::vector<std::unique_ptr<TaskItemCardController>> owned;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    const std::unique_ptr<QQuickItem> root =
        bench::createItem(engine, kPage, QStringLiteral("qrc:/item-card-drag-bench/Page.qml"), state);
    if (!root)
        return;
    QVariantList items;
    for (int i = 0; i < kCards; ++i) {
        auto card = std::make_unique<TaskItemCardController>();
        card->setMyUserId(QStringLiteral("user-1"));
        card->setMyDisplayName(QStringLiteral("成员 1"));
        card->setItemView(itemView(i));
        card->setIsFinal(i == kCards - 1);
        card->start();
        items.append(QVariant::fromValue<QObject *>(card.get()));
        owned.push_back(std::move(card));
    }
    root->setProperty("items", items);
    QQuickWindow window;
    window.resize(420, 900);
    root->setParentItem(window.contentItem());
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    QList<QObject *> objects;
    collect(root.get(), objects);
    NotifyCounter counter;
    for (QObject *o : objects)
        counter.watch(o);
    for (const auto &card : owned)
        counter.watch(card.get());
    TaskItemCardController *dragged = owned.at(2).get();
    const double width = dragged->cardWidth();

    bench::FrameRecorder frames(window);
    frames.start();
    std::vector<double> stepUs;
    qint64 steps = 0;
    for (auto _ : state) {
        const double startX = 10 + width - 38;
        dragged->dragStart(startX);
        counter.reset();
        QElapsedTimer run;
        run.start();
        while (run.elapsed() < 4000) {
            const double t = double(run.elapsed()) / 1000.0;
            // Up to 60 % of the travel and back, below the commit point.
            const double dx = -0.6 * (width - 76) * 0.5 * (1 - std::cos(t * 2 * M_PI / 1.5));
            QElapsedTimer step;
            step.start();
            dragged->dragUpdate(startX + dx);
            stepUs.push_back(double(step.nsecsElapsed()) / 1e3);
            ++steps;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 4);
        }
        dragged->dragCancel();
    }
    window.hide();
    frames.report(state, 20);
    state.counters["notifies_per_step"] = double(counter.reached()) / double(std::max<qint64>(1, steps));
    state.counters["step_p50_us"] = bench::percentile(stepUs, 0.5);
    state.counters["step_p99_us"] = bench::percentile(stepUs, 0.99);
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_ItemCardDrag)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(
        argc, argv, "item_card_drag_bench",
        {.targets = {{"BM_ItemCardDrag", "interval_p99_ms", 16.7, orvane::bench::Better::lower}}});
}

#include "item_card_drag_bench.moc"
