// The storage chart's leg textures, a six-leg chart of 360 × 284.4:
//   worker    LegAtlasCache::ensure bakes the atlas on a worker; measured are
//             the time until it lands and the GUI thread's own CPU time for it
//             (inside ensure() and the landing);
//   naive     the same bake synchronously on the GUI thread (all of it is the
//             GUI thread's);
//   resize    the chart grows by 1 px every 16 ms for 60 steps through
//             ensure(): bakes started, against a holder that bakes on every
//             key change (60).
// One Release run; compare the ratios, not the times.
#include "features/settings/presentation/stocking_chart/leg_bake_atlas.h"
#include "support/bench_main.h"
#include "support/bench_stats.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace orvane::settings;

const QSizeF kChart(360, 284.4);
constexpr int kLegs = 6;
constexpr int kResizeSteps = 60;

// The medians for one device pixel ratio. BM_WorkerBake fills the first two and BM_SyncBake the
// third, so a filtered run can leave some at 0.
struct BakeFigures {
    double workerMs = 0;
    double guiShareMs = 0;
    double naiveMs = 0;
};
BakeFigures g_dpr2, g_dpr3;
int g_resizeBakes = 0;
int g_naiveResizeBakes = 0;
double g_naiveResizeMs = 0;
double g_oneThreadMs = 0;

// This clock advances only while the calling thread runs on a CPU. Time spent blocked in an event
// loop waiting for the worker therefore does not count towards the GUI thread's share.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are joined as milliseconds: 2 s and 500,000,000 ns give 2500.
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Runs the event loop until the cache's atlas lands.
void waitForLanding(LegAtlasCache &cache)
{
    QEventLoop loop;
    // The connection is made here, so only a landing announced after this point ends the loop.
    QObject::connect(&cache, &LegAtlasCache::atlasChanged, &loop, &QEventLoop::quit);
    // The timer bounds the wait at ten seconds if no landing is announced. With the loop as its
    // context, a timer still pending when the loop is destroyed does not fire into a later one.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

LegAtlasCache::Look lookOf(int i)
{
    LegAtlasCache::Look look;
    // A new look each time, so that every ensure() bakes.
    look.style = i % 2 ? StockingChartStyle::porcelain : StockingChartStyle::sunlit;
    // Dividing by 2 keeps a preset for two calls while the style alternates: 0 is sunlit and 1
    // porcelain with the first preset, and 2 is sunlit with the second. The remainder wraps round
    // after the last preset.
    look.preset = allStockingColorPresets[std::size_t(i / 2) % allStockingColorPresets.size()];
    return look;
}

void BM_WorkerBake(benchmark::State &state)
{
    const double ratio = double(state.range(0));
    const ChartMetrics metrics = ChartMetrics::compute(kLegs, kChart, 0.2);
    std::vector<double> wall, gui;
    int i = 0;
    for (auto _ : state) {
        // The cache belongs to one iteration and is constructed before the timer starts, so its
        // construction is not in the sample.
        LegAtlasCache cache;
        QElapsedTimer t;
        t.start();
        // The CPU reading is taken just before ensure() and again right after the landing, so the
        // difference covers both and whatever else this thread ran in the event loop between them.
        const double cpu0 = threadCpuMs();
        cache.ensure(metrics, lookOf(i++), ratio);
        waitForLanding(cache);
        const double cpu1 = threadCpuMs();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        gui.push_back(cpu1 - cpu0);
        // A wait that ran into its time limit leaves no finished atlas, and the run aborts here
        // instead of reporting about 10,000 ms as a bake.
        if (!cache.current() || !cache.current()->legs[0].valid())
            std::abort();
    }
    // The benchmark is registered for ratios 2 and 3 only, so one comparison picks the right
    // record. Another ratio would overwrite one of these two.
    BakeFigures &f = ratio > 2 ? g_dpr3 : g_dpr2;
    f.workerMs = orvane::bench::p50(wall);
    f.guiShareMs = orvane::bench::p50(gui);
    state.counters["gui_share_ms"] = f.guiShareMs;
}

void BM_SyncBake(benchmark::State &state)
{
    const double ratio = double(state.range(0));
    const ChartMetrics metrics = ChartMetrics::compute(kLegs, kChart, 0.2);
    std::vector<double> wall;
    int i = 0;
    for (auto _ : state) {
        const LegAtlasCache::Look look = lookOf(i++);
        // The key and the bake below take their values from the same look and have to agree. The
        // key is made before the timer starts, so the sample holds the bake alone.
        const BakeCacheKey key =
            BakeCacheKey::make(kChart, ratio, look.dark, look.style, look.preset, look.plumpness, kLegs);
        QElapsedTimer t;
        t.start();
        LegBakeAtlas atlas =
            LegBakeAtlas::bake(look.preset, key, metrics, look.dark, look.style, ratio, look.plumpness);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(atlas.legs.data());
        // Disposal comes after the sample is taken and does not count towards the bake.
        atlas.dispose();
    }
    (ratio > 2 ? g_dpr3 : g_dpr2).naiveMs = orvane::bench::p50(wall);
}

// The six legs one after another on one thread: the cost of the pictures
// themselves, without the pool.
void BM_OneThreadLegs(benchmark::State &state)
{
    const ChartMetrics metrics = ChartMetrics::compute(kLegs, kChart, 0.2);
    // One baker serves all iterations and is built outside the timing, so the samples cover the
    // drawing of the legs and not its setup.
    const LegTextureBaker baker(false, StockingChartStyle::sunlit, StockingColorPreset::black);
    std::vector<double> wall;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kLegs; ++i) {
            // Odd legs pass true as the first argument only when the metrics are paired. The ratio
            // is fixed at 2, to be read beside the ratio 2 figures of the other bakes.
            const BakedLeg leg = baker.bakeLeg(metrics.paired && i % 2 == 1, poseFor(i, metrics.paired, 0.2), 2,
                                               metrics.legLength, metrics.legWidth);
            benchmark::DoNotOptimize(leg.skinImage.constBits());
        }
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    g_oneThreadMs = orvane::bench::p50(wall);
}

// Waiting in an event loop lets timers and landings be handled meanwhile. A plain sleep would
// block this thread and hold them back until the end.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_ResizeThroughCache(benchmark::State &state)
{
    for (auto _ : state) {
        LegAtlasCache cache;
        // The first atlas is baked at the starting width and awaited before the count is taken, so
        // it is not charged to the resize.
        cache.ensure(ChartMetrics::compute(kLegs, kChart, 0.2), {}, 2);
        waitForLanding(cache);
        const int before = cache.bakesStarted();
        for (int step = 1; step <= kResizeSteps; ++step) {
            // The widths run from 361 to 420 while the height, look and ratio stay the same, so
            // width is the one thing that changes.
            cache.ensure(ChartMetrics::compute(kLegs, {kChart.width() + step, kChart.height()}, 0.2), {}, 2);
            cache.frameDrawn();
            // Sixty waits of 16 ms spread the resize over roughly a second, during which the
            // cache's events keep being handled.
            spin(16);
        }
        waitForLanding(cache);
        cache.frameDrawn();
        // Subtracting the earlier count leaves the bakes started since the resize began, including
        // one started during the final wait.
        g_resizeBakes = cache.bakesStarted() - before;
        // The key stores the width in half pixels, so the last step must give 2 × (360 + 60) =
        // 840. A low number of bakes means nothing if the atlas for the final size did not arrive.
        if (cache.current()->key.widthHalves != int(2 * (kChart.width() + kResizeSteps)))
            std::abort();
    }
    state.counters["bakes"] = g_resizeBakes;
}

// What a holder without the settling wait does: a synchronous bake on every
// key change, on the GUI thread.
void BM_ResizeBakingEveryKey(benchmark::State &state)
{
    for (auto _ : state) {
        // An empty optional equals no key, so the first step bakes without a special case.
        std::optional<BakeCacheKey> current;
        int bakes = 0;
        QElapsedTimer t;
        t.start();
        for (int step = 1; step <= kResizeSteps; ++step) {
            const QSizeF size(kChart.width() + step, kChart.height());
            const ChartMetrics metrics = ChartMetrics::compute(kLegs, size, 0.2);
            const BakeCacheKey key =
                BakeCacheKey::make(size, 2, false, StockingChartStyle::sunlit, StockingColorPreset::black, 0.2, kLegs);
            // Each step widens the chart by a whole pixel, which is two units in the key's half
            // pixels, so no step is skipped and the count reaches 60.
            if (current == key)
                continue;
            LegBakeAtlas atlas =
                LegBakeAtlas::bake(StockingColorPreset::black, key, metrics, false, StockingChartStyle::sunlit, 2, 0.2);
            // Unlike in BM_SyncBake, disposal falls inside the timed span here, since the total
            // stands for everything this holder does on the GUI thread.
            atlas.dispose();
            current = key;
            ++bakes;
        }
        g_naiveResizeMs = double(t.nsecsElapsed()) / 1e6;
        g_naiveResizeBakes = bakes;
    }
    state.counters["bakes"] = g_naiveResizeBakes;
}

// Arg supplies the ratio that the benchmark reads through state.range(0). Twelve iterations use
// looks 0 to 11, which is six preset steps in both styles.
BENCHMARK(BM_WorkerBake)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();
BENCHMARK(BM_SyncBake)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();
BENCHMARK(BM_OneThreadLegs)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();
// One iteration is a complete resize, and the globals keep the figures of the last iteration, so
// more iterations would not be averaged.
BENCHMARK(BM_ResizeThroughCache)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ResizeBakingEveryKey)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void printSummary(const orvane::bench::FigureReporter &, orvane::bench::Figures &figures)
{
    // Each label is paired with a copy of its record, so both ratios go through the same line of
    // output. The division is guarded in case the worker benchmark did not run.
    for (const auto &[name, f] : {std::pair{"2", g_dpr2}, std::pair{"3", g_dpr3}}) {
        std::printf("six-leg atlas at ratio %s: %.1f ms on the worker until it lands (target <= 30 ms at 2), GUI "
                    "thread %.3f ms (target < 1 ms); the synchronous bake %.1f ms, all of it on the GUI thread "
                    "(%.0fx the worker bake's GUI share)\n",
                    name, f.workerMs, f.guiShareMs, f.naiveMs, f.guiShareMs > 0 ? f.naiveMs / f.guiShareMs : 0.0);
    }
    std::printf("the six legs one after another on one thread at ratio 2: %.1f ms\n", g_oneThreadMs);
    std::printf("60-step resize: %d bakes through the cache (target <= 2), %d when baking on every key change "
                "(%.0f ms of GUI thread)\n",
                g_resizeBakes, g_naiveResizeBakes, g_naiveResizeMs);
    figures.lower("stocking atlas bake at ratio 2 on a worker, median", g_dpr2.workerMs, "ms", 30);
    figures.lower("stocking atlas bake at ratio 3 on a worker, median", g_dpr3.workerMs, "ms");
    figures.lower("stocking atlas bake GUI share at ratio 2, median", g_dpr2.guiShareMs, "ms", 1);
    figures.lower("stocking atlas bake GUI share at ratio 3, median", g_dpr3.guiShareMs, "ms", 1);
    figures.higher("synchronous bake / worker GUI share at ratio 2",
                   g_dpr2.guiShareMs > 0 ? g_dpr2.naiveMs / g_dpr2.guiShareMs : 0.0, "x");
    figures.lower("stocking bakes in a 60-step resize", g_resizeBakes, "bakes", 2);
    // With 60 bakes on one side and 2 on the other this gives 30x. The cast avoids integer
    // division, and 0 stands for no bakes counted.
    figures.higher("bakes on every key change / through the cache in a 60-step resize",
                   g_resizeBakes > 0 ? double(g_naiveResizeBakes) / g_resizeBakes : 0.0, "x");
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so the variable has to be
    // set before that. A value already in the environment is kept, and offscreen lets the run work
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(argc, argv, "stocking_bake_bench", {.summary = printSummary});
}
