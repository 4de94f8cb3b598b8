// How much of one 120 Hz frame (8.3 ms) forty aura rings cost when they all
// turn at once: every ring repaints its own texture on each clock step.
// Reference in the same run: the same forty rings as one plain stroke each.
#include "shared/widgets/aura_ring/pro_aura_clock.h"
#include "shared/widgets/aura_ring/pro_aura_ring_painter.h"
#include "shared/widgets/aura_ring/pro_ring_preset.h"
#include "support/bench_main.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

using namespace orvane;

constexpr double kFrameBudgetSeconds = 1.0 / 120.0;

struct Ring {
    ProAuraRingPainter painter;
    qreal size;
    QImage texture;
};

// A screen's worth of decorated avatars: chat rows, member lists, a profile header.
std::vector<Ring> fortyRings(qreal dpr)
{
    const qreal sizes[] = {28, 36, 40, 56, 96};
    std::vector<Ring> rings;
    for (int i = 0; i < 40; ++i) {
        const qreal size = sizes[i % 5];
        Ring r;
        r.size = size;
        r.painter.preset = &ProRingPresetSpec::all()[size_t(i % 6)];
        r.painter.metrics = ProAuraMetrics::forSize(size);
        r.painter.sparkles = size >= 34;
        r.texture =
            QImage(QSize(int(std::ceil(size * dpr)), int(std::ceil(size * dpr))), QImage::Format_ARGB32_Premultiplied);
        r.texture.setDevicePixelRatio(dpr);
        rings.push_back(std::move(r));
    }
    return rings;
}

void setCounters(benchmark::State &state)
{
    // Share of the frame budget one frame of forty rings takes.
    state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kFrameBudgetSeconds,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FortyAuraRingsOneFrame(benchmark::State &state)
{
    const qreal dpr = qreal(state.range(0));
    auto rings = fortyRings(dpr);
    qint64 elapsedMs = 0;
    for (auto _ : state) {
        elapsedMs += 8;
        const qreal phase = ProAuraClock::phaseAt(elapsedMs);
        for (Ring &r : rings) {
            r.painter.phase = phase;
            r.texture.fill(Qt::transparent);
            QPainter p(&r.texture);
            r.painter.paint(p, {r.size, r.size});
        }
        benchmark::DoNotOptimize(rings.front().texture.constBits());
    }
    setCounters(state);
}
BENCHMARK(BM_FortyAuraRingsOneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FortyPlainRingsOneFrame(benchmark::State &state)
{
    const qreal dpr = qreal(state.range(0));
    auto rings = fortyRings(dpr);
    for (auto _ : state) {
        for (Ring &r : rings) {
            r.texture.fill(Qt::transparent);
            QPainter p(&r.texture);
            p.setRenderHint(QPainter::Antialiasing);
            const qreal R = ProAuraRingPainter::ringRadius({r.size, r.size}, r.painter.metrics);
            p.setPen(QPen(QColor::fromRgba(r.painter.preset->colors[0]), r.painter.metrics.ringWidth));
            p.drawEllipse(QPointF(r.size / 2, r.size / 2), R, R);
        }
        benchmark::DoNotOptimize(rings.front().texture.constBits());
    }
    setCounters(state);
}
BENCHMARK(BM_FortyPlainRingsOneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(
        argc, argv, "widgets_bench",
        {.targets = {{"BM_FortyAuraRingsOneFrame", "budget_share", 1, orvane::bench::Better::lower}}});
}
