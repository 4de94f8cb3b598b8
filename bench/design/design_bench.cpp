// What the mascot costs against one 120 Hz frame (8.3 ms): one mascot at
// 64 px, ten acting at once (the most that play together without a tap), and
// gated mascots, which must cost nothing at all while they rest.
// Reference in the same run: the same boxes filled with one gradient disc.
#include "shared/design/app_v2_palette.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/frame_ticker.h"
#include "shared/design/sprite/orvane_sprite.h"
#include "shared/design/sprite/sprite_painter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include "support/frame_fixtures.h"
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace orvane;

using bench::kFrameBudgetSeconds;
using bench::setBudgetShare;

void BM_OneMascotFrame(benchmark::State &state)
{
    const qreal dpr = qreal(state.range(0));
    const SpriteColors colors = SpriteColors::fromPalette(AppV2Palette::light());
    QImage image = bench::mascotTarget(dpr);
    SpriteFrameInput in;
    in.mood = SpriteMood::happy;
    in.accessory = SpriteAccessory::partyHat; // one of the busiest frames
    double x = 0;
    for (auto _ : state) {
        x = std::fmod(x + 0.005, 1.0);
        in.action = x;
        image.fill(Qt::transparent);
        QPainter p(&image);
        SpritePainter::paint(p, bench::kMascotSize, in, colors);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    setBudgetShare(state);
}
BENCHMARK(BM_OneMascotFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TenMascotsActingOneFrame(benchmark::State &state)
{
    const qreal dpr = qreal(state.range(0));
    const SpriteColors colors = SpriteColors::fromPalette(AppV2Palette::light());
    auto frames = bench::tenActingMascots();
    std::vector<QImage> images(frames.size(), bench::mascotTarget(dpr));
    for (auto _ : state) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            frames[i].action = std::fmod(frames[i].action + 0.005, 1.0);
            images[i].fill(Qt::transparent);
            QPainter p(&images[i]);
            SpritePainter::paint(p, bench::kMascotSize, frames[i], colors);
        }
        benchmark::DoNotOptimize(images.front().constBits());
    }
    setBudgetShare(state);
}
BENCHMARK(BM_TenMascotsActingOneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The geometry alone (no rasterising), to see where a frame's time goes.
void BM_TenMascotsComposeOnly(benchmark::State &state)
{
    const SpriteColors colors = SpriteColors::fromPalette(AppV2Palette::light());
    auto frames = bench::tenActingMascots();
    for (auto _ : state) {
        for (auto &f : frames) {
            f.action = std::fmod(f.action + 0.005, 1.0);
            auto shapes = SpritePainter::compose(bench::kMascotSize, f, colors);
            benchmark::DoNotOptimize(shapes.data());
        }
    }
    setBudgetShare(state);
}
BENCHMARK(BM_TenMascotsComposeOnly)->Unit(benchmark::kMicrosecond);

// Reference: the same ten boxes, each with one gradient-filled disc.
void BM_TenGradientDiscsReference(benchmark::State &state)
{
    const qreal dpr = qreal(state.range(0));
    std::vector<QImage> images(10, bench::mascotTarget(dpr));
    const auto body = AppV2Palette::light().spriteColors();
    for (auto _ : state) {
        for (auto &image : images) {
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient g(0, 0, bench::kMascotSize, bench::kMascotSize);
            g.setColorAt(0, body[0]);
            g.setColorAt(0.55, body[1]);
            g.setColorAt(1, body[2]);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(QPointF(bench::kMascotSize / 2, 0.52 * bench::kMascotSize), 0.43 * bench::kMascotSize,
                          0.43 * bench::kMascotSize);
        }
        benchmark::DoNotOptimize(images.front().constBits());
    }
    setBudgetShare(state);
}
BENCHMARK(BM_TenGradientDiscsReference)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A hundred mascots in a window while motion is not allowed: they must hold
// no timer and no ticker, so an idle turn of the event loop costs what it
// costs without them.
void BM_HundredGatedMascotsIdleTurn(benchmark::State &state)
{
    const bool withMascots = state.range(0) != 0;
    AmbientMotion::setPlatformDisablesAnimations(true);
    QQuickWindow window;
    window.resize(800, 600);
    window.show();
    std::vector<std::unique_ptr<OrvaneSprite>> sprites;
    if (withMascots) {
        for (int i = 0; i < 100; ++i) {
            auto s = std::make_unique<OrvaneSprite>();
            s->setMood(SpriteMood(i % spriteMoodCount));
            s->setAccessory(SpriteAccessory(i % spriteAccessoryCount));
            s->setParentItem(window.contentItem());
            sprites.push_back(std::move(s));
        }
    }
    QCoreApplication::processEvents();
    for (auto _ : state)
        QCoreApplication::processEvents();
    int ticking = 0;
    for (const auto &s : sprites)
        ticking += s->isTicking();
    state.counters["ticking_mascots"] = ticking;
    state.counters["ticker_running"] = FrameTicker::instance().isRunning();
    sprites.clear();
    AmbientMotion::setPlatformDisablesAnimations(false);
}
BENCHMARK(BM_HundredGatedMascotsIdleTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(
        argc, argv, "design_bench",
        {.targets = {{"BM_TenMascotsActingOneFrame", "", 8333, orvane::bench::Better::lower},
                     {"BM_HundredGatedMascotsIdleTurn/1", "ticking_mascots", 0, orvane::bench::Better::lower},
                     {"BM_HundredGatedMascotsIdleTurn/1", "ticker_running", 0, orvane::bench::Better::lower}}});
}
