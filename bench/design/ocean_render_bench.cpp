// What one frame of the ASCII ocean's renderer costs at 2560 × 1440 (13 × 19
// cells, 197 × 76 of them) over a seeded world of 340 fish and four sharks,
// stepped as the hub does between frames (outside the timing). Against the
// naive form of the same frame: every grid a renderer keeps between frames
// made afresh and copied (the diffusion's back buffer allocated and the wake
// copied out instead of swapped, the fish marks cleared instead of stamped
// with an epoch, the fish buckets and the sprite batch built from empty).
#include "shared/design/ascii_ocean/ocean_renderer.h"
#include "shared/design/ascii_ocean/ocean_world.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include <memory>

namespace {

using namespace orvane::ocean;

constexpr double kWidth = 2560, kHeight = 1440;
constexpr double kFrame = 0.041; // the hub's timer period
constexpr int kStepsPerFrame = 2;

struct Scene {
    World world{seededDraw(2026)};
    OceanRenderer renderer;
    Sprites sprites;
    Palette palette = Palette::forDark(true);

    Scene()
    {
        renderer.resize(kWidth, kHeight);
        world.resize(kWidth, kHeight, renderer.cellW, renderer.cellH);
        const Atlas atlas = Atlas::build(renderer, 2);
        sprites.atlasRects = atlas.rects;
        sprites.scale = float(atlas.scale);
        // Ten seconds in, so that wakes, sparks and hunting sharks are there.
        for (int i = 0; i < 600; ++i) {
            world.step();
            if (i % 2 == 1)
                renderer.render(world, sprites, palette, kFrame);
        }
    }

    void advance()
    {
        for (int i = 0; i < kStepsPerFrame; ++i)
            world.step();
    }
};

void BM_OceanRender(benchmark::State &state)
{
    auto scene = std::make_unique<Scene>();
    for (auto _ : state) {
        state.PauseTiming();
        scene->advance();
        state.ResumeTiming();
        scene->renderer.render(scene->world, scene->sprites, scene->palette, kFrame);
        benchmark::DoNotOptimize(scene->sprites.colors.data());
    }
    state.counters["sprites"] = scene->sprites.count;
    state.counters["fish"] = double(scene->world.fish.size());
}
BENCHMARK(BM_OceanRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OceanRenderNaive(benchmark::State &state)
{
    auto scene = std::make_unique<Scene>();
    OceanRenderer &r = scene->renderer;
    const std::size_t cells = std::size_t(r.cols) * std::size_t(r.rows);
    for (auto _ : state) {
        state.PauseTiming();
        scene->advance();
        state.ResumeTiming();
        r.wakeBack = std::vector<float>(cells);
        r.fishMark.assign(cells, 0);
        r.epoch = 0;
        r.buckets = {};
        Sprites sprites;
        sprites.atlasRects = scene->sprites.atlasRects;
        sprites.scale = scene->sprites.scale;
        r.render(scene->world, sprites, scene->palette, kFrame);
        const std::vector<float> wakeCopy = r.wake;
        r.wakeBack = wakeCopy;
        benchmark::DoNotOptimize(sprites.colors.data());
        benchmark::DoNotOptimize(r.wakeBack.data());
    }
}
BENCHMARK(BM_OceanRenderNaive)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The shark rasteriser alone, the largest part of a frame.
void BM_OceanRasterizeSharks(benchmark::State &state)
{
    auto scene = std::make_unique<Scene>();
    for (auto _ : state) {
        scene->renderer.rasterizeSharks(scene->world.sharks, scene->world.time);
        benchmark::DoNotOptimize(scene->renderer.part.data());
    }
}
BENCHMARK(BM_OceanRasterizeSharks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(
        argc, argv, "ocean_render_bench",
        {.summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
            const double frame = runs.timeOf("BM_OceanRender");
            figures.lower("render_2560x1440_ms", frame, "ms", 1.5);
            figures.higher("render_naive_ratio", frame > 0 ? runs.timeOf("BM_OceanRenderNaive") / frame : 0.0, "x",
                           1.0);
        }});
}
