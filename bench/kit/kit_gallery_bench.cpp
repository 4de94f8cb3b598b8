// The frame cost of the kit gallery while a bottom sheet is dragged and an
// anchored menu flies in, against a 120 Hz frame (8.3 ms). Each iteration
// moves the sheet by the drag and the menu along its entrance, then renders
// one frame of the window (software scene graph, offscreen). Reference in the
// same run: the same window rendering a frame in which nothing moved.
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "shared/widgets/sheets/elastic_sheet.h"
#include "support/bench_main.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace orvane;

// About 8.33 ms, in seconds because the counter below divides it by a time in seconds.
constexpr double kFrameBudgetSeconds = 1.0 / 120.0;

// An open gallery with both demos up. If loading fails, the pointers stay null, so a caller that
// drives the sheet or the menu has to check them first.
struct Gallery {
    QQmlEngine engine;
    QQuickWindow window;
    OrvaneNavigator *nav = nullptr;
    ElasticSheetController *zone = nullptr;
    OrvaneRoute *menu = nullptr;

    Gallery()
    {
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(Brightness::light)));
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(1280, 900);
        QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/Orvane/Widgets/qml/KitGallery.qml")));
        nav = qobject_cast<OrvaneNavigator *>(c.create());
        if (!nav)
            return;
        nav->setParentItem(window.contentItem());
        nav->setSize({1280, 900});
        window.show();
        QMetaObject::invokeMethod(nav, "openDemo", Q_ARG(QVariant, QStringLiteral("sheet")));
        settle();
        // Looked up while the sheet is still the current route; once the menu opens,
        // currentRoute() returns the menu's route instead.
        zone = nav->currentRoute()->findChild<ElasticSheetController *>(QStringLiteral("vurire-sheet-drag-zone"));
        QMetaObject::invokeMethod(nav, "openDemo", Q_ARG(QVariant, QStringLiteral("menu")));
        settle();
        menu = nav->currentRoute();
        // Started once and never ended, so every dragUpdate of the run belongs to the same drag.
        if (zone)
            zone->dragStart();
    }
    ~Gallery()
    {
        // This body runs before the members are destroyed, so the item tree goes while its window
        // and engine still exist.
        delete nav;
        AppTheme::appliedTokens().set(std::nullopt);
    }
    static void settle()
    {
        // Repeated passes also run the events that earlier passes posted. This counts passes and
        // does not wait for time to elapse.
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
    }
};

void setCounters(benchmark::State &state)
{
    // Rate and invert together give time / (iterations * budget), the mean share of a frame used.
    // For example, 120 iterations in 0.5 s give 1 / 0.5 = 2, inverted to 0.5: half a frame each.
    state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kFrameBudgetSeconds,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GalleryFrameSheetDragAndMenuEntrance(benchmark::State &state)
{
    Gallery g;
    if (!g.zone || !g.menu) {
        state.SkipWithError("gallery demos did not open");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // Steps alternate 3, -3, 3, so the sum stays at 3 or 0 and the sheet moves each frame
        // without drifting away.
        g.zone->dragUpdate(step % 2 ? -3 : 3);
        // Runs from 0/29 = 0.0 at step 0 to 29/29 = 1.0 at step 29, then starts over at step 30.
        g.menu->setPosition((step % 30) / 29.0);
        ++step;
        benchmark::DoNotOptimize(g.window.grabWindow());
    }
    setCounters(state);
}
BENCHMARK(BM_GalleryFrameSheetDragAndMenuEntrance)->Unit(benchmark::kMillisecond);

void BM_GalleryFrameStill(benchmark::State &state)
{
    // Same setup with both demos open, so the difference between the two benchmarks is the cost of
    // the motion.
    Gallery g;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.window.grabWindow());
    setCounters(state);
}
BENCHMARK(BM_GalleryFrameStill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the first window is created, since the scene graph's API cannot change
    // afterwards.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(
        argc, argv, "kit_gallery_bench",
        {.targets = {{"BM_GalleryFrameSheetDragAndMenuEntrance", "budget_share", 1, orvane::bench::Better::lower}}});
}
