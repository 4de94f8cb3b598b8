// What one sticker costs on a receipt: a 60 px seal at DPR 2 under a tilt,
// painted warm from its kept masks, against building the outline and the
// engraving and stroking them as paths on every paint; and what building the
// densest engraving (border 6, 148 polylines) costs once, against finding it
// in the cache.
#include "features/tickets/presentation/outlines/sticker_outlines.h"
#include "features/tickets/presentation/sticker/ticket_sticker.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include "support/bench_main.h"

namespace {

using namespace orvane::tickets;

constexpr double kSide = 60;
constexpr double kDpr = 2;
const QPointF kTilt(0.45, -0.3);

const StickerStyle &style()
{
    static const StickerStyle s = StickerStyle::read(
        {{"shape", 9}, {"border", 6}, {"angle", 35}, {"hue", 200}, {"background", 1}, {"glyph", "岚"}}, {});
    return s;
}

const StickerTexts &texts()
{
    static const StickerTexts t = StickerTexts::forPerson(style());
    return t;
}

template <typename Paint> void paintLoop(benchmark::State &state, Paint paint)
{
    QImage image(int(kSide * kDpr), int(kSide * kDpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kDpr);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_StickerWarm(benchmark::State &state)
{
    const auto paint = [](QPainter &p) { paintStickerSeal(p, style(), texts(), kSide, kTilt); };
    paintLoop(state, paint);
}
BENCHMARK(BM_StickerWarm)->Unit(benchmark::kMillisecond);

// Untilted, as on a receipt lying flat: the picture lands on the pixels as painted.
void BM_StickerWarmFlat(benchmark::State &state)
{
    paintLoop(state, [](QPainter &p) { paintStickerSeal(p, style(), texts(), kSide, {}); });
}
BENCHMARK(BM_StickerWarmFlat)->Unit(benchmark::kMillisecond);

void BM_StickerAsPaths(benchmark::State &state)
{
    paintLoop(state, [](QPainter &p) { paintStickerSealUncached(p, style(), texts(), kSide, kTilt); });
}
BENCHMARK(BM_StickerAsPaths)->Unit(benchmark::kMillisecond);

void BM_EngravingBuild(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildStickerEngraving(9, 6));
}
BENCHMARK(BM_EngravingBuild)->Unit(benchmark::kMillisecond);

void BM_EngravingCached(benchmark::State &state)
{
    stickerEngraving(9, 6);
    for (auto _ : state)
        benchmark::DoNotOptimize(&stickerEngraving(9, 6));
}
BENCHMARK(BM_EngravingCached)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "ticket_sticker_bench",
        {.targets = {{"BM_StickerWarm", "", 0.3, Better::lower}, {"BM_StickerWarmFlat", "", 0.3, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             const auto ratio = [&](const char *naive, const char *fast) {
                 const double f = runs.timeOf(fast);
                 return f > 0 ? runs.timeOf(naive) / f : 0.0;
             };
             figures.lower("sticker_warm_ms", runs.timeOf("BM_StickerWarm"), "ms", 0.3);
             figures.higher("sticker_paths_over_masks", ratio("BM_StickerAsPaths", "BM_StickerWarm"), "x", 100);
             figures.lower("engraving_border6_build_ms", runs.timeOf("BM_EngravingBuild"), "ms", 20);
             figures.higher("engraving_build_over_cached", ratio("BM_EngravingBuild", "BM_EngravingCached"), "x", 1000);
         }});
}
