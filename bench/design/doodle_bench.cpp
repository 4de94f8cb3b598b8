// What the chat wallpaper's doodle pattern costs at a desktop size, 1440 × 900
// at DPR 2: its layout alone, and the layout with every stroke on one painter
// and as the wallpaper's bitmap is made (in bands on up to eight threads),
// against the naive layout that tests each candidate against every drawing
// placed so far instead of the buckets within reach (the same drawings,
// checked once here), stroked on one painter.
#include "shared/design/canvas/deterministic.h"
#include "shared/design/doodle_pattern/doodle_icons.h"
#include "shared/design/doodle_pattern/doodle_pattern.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

using namespace orvane::doodle;

const QSizeF kSize(1440, 900);
constexpr qreal kDpr = 2;

// The layout with the all-pairs collision test: the same draws in the same
// order, so the same drawings.
std::vector<Placed> naiveLayout(QSizeF size, double s)
{
    orvane::canvas::Lcg31 rand(20261024);
    std::vector<Placed> placed;
    int lastIcon = -1;
    const double w = size.width(), h = size.height();
    const auto scatter = [&](std::int64_t attempts, double minScale, double maxScale, bool filler, double gap) {
        const double f = filler ? 0.5 : 0.6;
        const int n = filler ? fillerCount : iconCount;
        for (std::int64_t a = 0; a < attempts; ++a) {
            const double x = rand.next() * (w + 24) - 12;
            const double y = rand.next() * (h + 24) - 12;
            const double sz = (s * 30) * (minScale + (maxScale - minScale) * rand.next());
            const double r = sz * f + gap * s;
            bool fits = true;
            for (const Placed &p : placed) {
                const double dx = p.x - x, dy = p.y - y, d = p.radius + r;
                if (d * d > dx * dx + dy * dy) {
                    fits = false;
                    break;
                }
            }
            if (!fits)
                continue;
            int index = std::min(int(std::floor(rand.next() * n)), n - 1);
            if (!filler) {
                if (index == lastIcon)
                    index = (index + 7) % iconCount;
                lastIcon = index;
            }
            const double angle = (rand.next() * 70 - 35) * std::numbers::pi / 180;
            placed.push_back({x, y, sz, r, angle, index, filler});
        }
    };
    const double area = (w + 24) * (h + 24), q = s * s;
    scatter(std::int64_t(std::ceil(area / (q * 22500))) * 3, 1.15, 1.45, false, 12);
    scatter(std::int64_t(std::ceil(area / (q * 3600))) * 3, 0.72, 1.0, false, 9);
    scatter(std::int64_t(std::ceil(area / (q * 676))) * 2, 0.22, 0.36, true, 6);
    return placed;
}

// The strokes of a placed list, as the painter draws them.
void strokeNaive(QPainter &painter, const std::vector<Placed> &placed, QColor ink)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    for (const Placed &p : placed) {
        QPainterPath path;
        (p.filler ? fillers()[std::size_t(p.index)] : icons()[std::size_t(p.index)])(path);
        const double k = p.size / 24;
        pen.setWidthF(1.6 / k);
        painter.setPen(pen);
        painter.save();
        painter.translate(p.x, p.y);
        painter.rotate(p.angle * 180 / std::numbers::pi);
        painter.scale(k, k);
        painter.translate(-12, -12);
        painter.drawPath(path);
        painter.restore();
    }
}

QImage target()
{
    QImage image(int(kSize.width() * kDpr), int(kSize.height() * kDpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kDpr);
    image.fill(Qt::transparent);
    return image;
}

void BM_DoodleLayout(benchmark::State &state)
{
    const OrvaneDoodlePainter doodle(QColor(0xFF3A4A66), 1);
    std::size_t count = 0;
    for (auto _ : state) {
        const DoodleLayout laid = doodle.layout(kSize);
        count = laid.placed.size();
        benchmark::DoNotOptimize(laid.placed.data());
    }
    state.counters["drawings"] = double(count);
}
BENCHMARK(BM_DoodleLayout)->Unit(benchmark::kMillisecond);

void BM_DoodleLayoutNaive(benchmark::State &state)
{
    for (auto _ : state) {
        const std::vector<Placed> placed = naiveLayout(kSize, 1);
        benchmark::DoNotOptimize(placed.data());
    }
}
BENCHMARK(BM_DoodleLayoutNaive)->Unit(benchmark::kMillisecond);

// Layout and stroke, as a wallpaper raster does them: `draw` fills the
// canvas, which is cleared between runs outside the timing.
template <typename Draw> void strokeRuns(benchmark::State &state, Draw draw)
{
    QImage image = target();
    for (auto _ : state) {
        state.PauseTiming();
        image.fill(Qt::transparent);
        state.ResumeTiming();
        draw(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_DoodlePaint(benchmark::State &state)
{
    const OrvaneDoodlePainter doodle(QColor(0xFF3A4A66), 1);
    strokeRuns(state, [&](QImage &image) {
        QPainter painter(&image);
        doodle.paint(painter, kSize);
    });
}
BENCHMARK(BM_DoodlePaint)->Unit(benchmark::kMillisecond);

void BM_DoodleRaster(benchmark::State &state)
{
    const OrvaneDoodlePainter doodle(QColor(0xFF3A4A66), 1);
    const int threads = int(state.range(0));
    strokeRuns(state, [&](QImage &image) { doodle.rasterize(image, kSize, threads); });
}
// On 2, 4 and 8 threads, and (0) one per core as the wallpaper does, at most 16.
BENCHMARK(BM_DoodleRaster)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DoodlePaintNaive(benchmark::State &state)
{
    strokeRuns(state, [&](QImage &image) {
        QPainter painter(&image);
        strokeNaive(painter, naiveLayout(kSize, 1), QColor(0xFF3A4A66));
    });
}
BENCHMARK(BM_DoodlePaintNaive)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The naive form must give the very same drawings, or its times mean nothing.
    if (naiveLayout(kSize, 1) != OrvaneDoodlePainter(Qt::black, 1).layout(kSize).placed) {
        std::fprintf(stderr, "the naive layout differs from the painter's\n");
        return 1;
    }
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "doodle_bench",
        {.targets = {{"BM_DoodleRaster/0", "", 5, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             const auto ratio = [&](const char *naive, const char *grid) {
                 const double g = runs.timeOf(grid);
                 return g > 0 ? runs.timeOf(naive) / g : 0.0;
             };
             figures.higher("layout_naive_over_grid", ratio("BM_DoodleLayoutNaive", "BM_DoodleLayout"), "x");
             figures.higher("paint_naive_over_grid", ratio("BM_DoodlePaintNaive", "BM_DoodlePaint"), "x");
             figures.higher("raster_naive_over_banded", ratio("BM_DoodlePaintNaive", "BM_DoodleRaster/0"), "x");
             figures.lower("layout_and_stroke_one_painter_ms", runs.timeOf("BM_DoodlePaint"), "ms");
             figures.lower("layout_and_stroke_banded_ms", runs.timeOf("BM_DoodleRaster/0"), "ms", 5);
         }});
}
