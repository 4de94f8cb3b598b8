// What one step of the appearance page's "背景明暗" slider costs the chat
// preview: the 200-high preview shown in a window takes the step's brightness
// and the window renders the next frame, against rebuilding the preview for
// every step (a new preview item made from its component with the new value,
// which finds the wallpaper's bitmap in the process cache, and the same
// frame). Software scene graph, offscreen, 420 wide.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include "support/frame_timing.h"
#include <memory>

namespace {

const char *kPreview = R"(
import QtQuick
import Orvane.Chat

ChatAppearancePreview {
    width: 420
    height: 200
    presetId: "doodle_sky"
    bubbleRadius: 20
    fontSize: 15.5
}
)";

struct Stage {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQmlComponent> component;

    Stage()
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        component = std::make_unique<QQmlComponent>(&engine);
        component->setData(kPreview, QUrl(QStringLiteral("qrc:/appearance-preview-bench/Preview.qml")));
        window.resize(420, 200);
        window.show();
    }
    std::unique_ptr<QQuickItem> make(double brightness)
    {
        std::unique_ptr<QObject> object(component->createWithInitialProperties({{"brightness", brightness}}));
        auto *item = qobject_cast<QQuickItem *>(object.get());
        if (!item)
            return nullptr;
        object.release();
        item->setParentItem(window.contentItem());
        return std::unique_ptr<QQuickItem>(item);
    }
    // Until the wallpaper's bitmap is made (once, on a worker, then cached).
    bool settle(QQuickItem *preview)
    {
        auto *wallpaper = preview->findChild<QObject *>(QStringLiteral("chat-wallpaper"));
        QElapsedTimer t;
        t.start();
        while (wallpaper && !wallpaper->property("patternReady").toBool() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return wallpaper && wallpaper->property("patternReady").toBool();
    }
};

// One slider sweep: −20 … 20 % in 40 steps and back.
double stepValue(qint64 i)
{
    const qint64 k = i % 80;
    return (k < 40 ? -20 + k : 60 - k) / 100.0;
}

void BM_PreviewStepKept(benchmark::State &state)
{
    Stage stage;
    std::unique_ptr<QQuickItem> preview = stage.make(0);
    if (!preview || !stage.settle(preview.get())) {
        state.SkipWithError("the preview did not load");
        return;
    }
    stage.window.grabWindow();
    qint64 i = 0;
    for (auto _ : state) {
        preview->setProperty("brightness", stepValue(i++));
        const QImage frame = stage.window.grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PreviewStepKept)->Unit(benchmark::kMillisecond);

void BM_PreviewStepRebuilt(benchmark::State &state)
{
    Stage stage;
    std::unique_ptr<QQuickItem> preview = stage.make(0);
    if (!preview || !stage.settle(preview.get())) {
        state.SkipWithError("the preview did not load");
        return;
    }
    stage.window.grabWindow();
    qint64 i = 0;
    for (auto _ : state) {
        preview.reset();
        preview = stage.make(stepValue(i++));
        const QImage frame = stage.window.grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PreviewStepRebuilt)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "settings_appearance_preview_bench",
        {.targets = {{"BM_PreviewStepKept", "", 3, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             const double kept = runs.timeOf("BM_PreviewStepKept");
             figures.lower("preview_slider_step_ms", kept, "ms", 3);
             figures.higher("preview_rebuilt_over_kept", kept > 0 ? runs.timeOf("BM_PreviewStepRebuilt") / kept : 0,
                            "x");
         }});
}
