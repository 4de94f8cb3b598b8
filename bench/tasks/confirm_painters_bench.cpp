// What one frame of the drag-to-confirm card costs: the wave fill, the ring
// and the seal burst painted on a 600 × 140 card at device pixel ratio 2,
// against the same card filled with one plain gradient in the same run, and
// against the earlier painters that filled every layer over the whole card
// (Arg 0: earlier, 1: current). The card paints under corners of radius 22:
// Arg 2 is the current painters under that rounded clip path, as the card
// painted them before, Arg 3 the current painters with the corners cut
// afterwards, as the card paints them now. Target: under 1 ms of CPU per frame.
// The CPU time is the whole process's: the raster engine hands large
// translucent fills to its image thread pool, whose threads count too.
#include "reference_confirm_painters.h"
#include "shared/design/painters/task_confirm_painters.h"
#include "support/bench_main.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace orvane;

constexpr QSizeF kCard(600, 140);
constexpr qreal kDpr = 2;
constexpr double kFrameBudgetSeconds = 1.0 / 120.0;

QImage target(QSizeF size)
{
    QImage image((size * kDpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kDpr);
    return image;
}

void setBudgetShare(benchmark::State &state)
{
    state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kFrameBudgetSeconds,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The reference: the card's box filled with one two-stop gradient.
void BM_PlainGradientCard(benchmark::State &state)
{
    QImage image = target(kCard);
    const AppV2Palette palette = AppV2Palette::light();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        QLinearGradient g(kCard.width(), 0, 0, 0);
        g.setColorAt(0, palette.accent);
        g.setColorAt(1, palette.success);
        p.fillRect(QRectF(QPointF(0, 0), kCard), g);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    setBudgetShare(state);
}
BENCHMARK(BM_PlainGradientCard)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

struct Painters {
    TaskWaveFillParts (*wave)(QPainter &, QSizeF, const TaskWaveFillInput &);
    TaskRadiantRingParts (*ring)(QPainter &, QSizeF, const TaskRadiantRingInput &);
    TaskSealBurstParts (*burst)(QPainter &, QSizeF, const TaskSealBurstInput &);
    const char *label;
    enum Corners { square, clipPath, cut } corners = square;

    // Around one card's painting: its rounded corners, as the variant gives them.
    template <typename Draw> void onCard(QPainter &p, Draw &&draw) const
    {
        constexpr double radius = 22;
        if (corners == clipPath) {
            QPainterPath clip;
            clip.addRoundedRect(QRectF(QPointF(0, 0), kCard), radius, radius);
            p.setClipPath(clip);
        }
        draw();
        if (corners == cut)
            roundTaskCardCorners(p, kCard, radius);
    }
};

Painters painters(benchmark::State &state)
{
    switch (state.range(0)) {
    case 0:
        return {reference::paintTaskWaveFill, reference::paintTaskRadiantRing, reference::paintTaskSealBurst,
                "earlier painters"};
    case 2:
        return {paintTaskWaveFill, paintTaskRadiantRing, paintTaskSealBurst, "current painters, rounded clip path",
                Painters::clipPath};
    case 3:
        return {paintTaskWaveFill, paintTaskRadiantRing, paintTaskSealBurst, "current painters, corners cut",
                Painters::cut};
    default:
        return {paintTaskWaveFill, paintTaskRadiantRing, paintTaskSealBurst, "current painters"};
    }
}

// A drag in progress: fill, waves, bubbles and edge glow, then the ring.
void BM_DragFrame(benchmark::State &state)
{
    const Painters with = painters(state);
    QImage image = target(kCard);
    QImage ring = target(QSizeF(48, 48));
    TaskWaveFillInput wave;
    wave.palette = AppV2Palette::light();
    TaskRadiantRingInput ringIn;
    ringIn.color = wave.palette.accent;
    ringIn.active = true;
    double clock = 0;
    for (auto _ : state) {
        clock = std::fmod(clock + 0.003, 1.0);
        wave.progress = 0.5 + 0.2 * std::sin(clock * 6.28);
        wave.wavePhase = clock * 6.283;
        ringIn.progress = wave.progress;
        ringIn.clock = clock;
        image.fill(Qt::transparent);
        ring.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        with.onCard(p, [&] { with.wave(p, kCard, wave); });
        p.end();
        QPainter r(&ring);
        with.ring(r, QSizeF(48, 48), ringIn);
        r.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    setBudgetShare(state);
    state.SetLabel(with.label);
}
BENCHMARK(BM_DragFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The busiest frame of a confirmation: the burst over a full, sealed fill.
void BM_SealFrame(benchmark::State &state)
{
    const Painters with = painters(state);
    QImage image = target(kCard);
    TaskWaveFillInput wave;
    wave.palette = AppV2Palette::light();
    wave.progress = 1;
    TaskSealBurstInput burst;
    burst.palette = wave.palette;
    burst.originX = kCard.width() - 38;
    double a = 0;
    for (auto _ : state) {
        a = std::fmod(a + 0.01, 0.69) + 0.005;
        wave.sealProgress = a;
        burst.progress = a;
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        with.onCard(p, [&] {
            with.wave(p, kCard, wave);
            with.burst(p, kCard, burst);
        });
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    setBudgetShare(state);
    state.SetLabel(with.label);
}
BENCHMARK(BM_SealFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(
        argc, argv, "confirm_painters_bench",
        {.targets = {{"BM_DragFrame/3", "cpu_time", 1000, orvane::bench::Better::lower},
                     {"BM_SealFrame/3", "cpu_time", 1000, orvane::bench::Better::lower}}});
}
