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
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace orvane;

constexpr double kFrameBudgetSeconds = 1.0 / 120.0;
constexpr double kSize = 64;

void setBudgetShare(benchmark::State &state)
{
    state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * kFrameBudgetSeconds,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

QImage target(qreal dpr)
{
    QImage image(QSize(int(std::ceil(kSize * dpr)), int(std::ceil(1.12 * kSize * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    return image;
}

// Ten different mascots part-way through their actions, as a list of stickers would show them.
std::vector<SpriteFrameInput> tenActing()
{
    const SpriteMood moods[] = {SpriteMood::happy, SpriteMood::laugh,  SpriteMood::thinking, SpriteMood::angry,
                                SpriteMood::sad,   SpriteMood::sleepy, SpriteMood::shy,      SpriteMood::surprised,
                                SpriteMood::smirk, SpriteMood::sorry};
    const SpriteAccessory accessories[] = {
        SpriteAccessory::partyHat,   SpriteAccessory::none, SpriteAccessory::none,   SpriteAccessory::anger,
        SpriteAccessory::tears,      SpriteAccessory::none, SpriteAccessory::hearts, SpriteAccessory::sparkles,
        SpriteAccessory::sunglasses, SpriteAccessory::sweat};
    std::vector<SpriteFrameInput> out;
    for (int i = 0; i < 10; ++i) {
        SpriteFrameInput in;
        in.mood = moods[i];
        in.accessory = accessories[i];
        in.action = 0.05 + 0.09 * i;
        if (in.mood == SpriteMood::thinking)
            in.loop = 0.4;
        out.push_back(in);
    }
    return out;
}

void BM_OneMascotFrame(benchmark::State &state)
{
    const qreal dpr = qreal(state.range(0));
    const SpriteColors colors = SpriteColors::fromPalette(AppV2Palette::light());
    QImage image = target(dpr);
    SpriteFrameInput in;
    in.mood = SpriteMood::happy;
    in.accessory = SpriteAccessory::partyHat; // one of the busiest frames
    double x = 0;
    for (auto _ : state) {
        x = std::fmod(x + 0.005, 1.0);
        in.action = x;
        image.fill(Qt::transparent);
        QPainter p(&image);
        SpritePainter::paint(p, kSize, in, colors);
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
    auto frames = tenActing();
    std::vector<QImage> images(frames.size(), target(dpr));
    for (auto _ : state) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            frames[i].action = std::fmod(frames[i].action + 0.005, 1.0);
            images[i].fill(Qt::transparent);
            QPainter p(&images[i]);
            SpritePainter::paint(p, kSize, frames[i], colors);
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
    auto frames = tenActing();
    for (auto _ : state) {
        for (auto &f : frames) {
            f.action = std::fmod(f.action + 0.005, 1.0);
            auto shapes = SpritePainter::compose(kSize, f, colors);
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
    std::vector<QImage> images(10, target(dpr));
    const auto body = AppV2Palette::light().spriteColors();
    for (auto _ : state) {
        for (auto &image : images) {
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient g(0, 0, kSize, kSize);
            g.setColorAt(0, body[0]);
            g.setColorAt(0.55, body[1]);
            g.setColorAt(1, body[2]);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(QPointF(kSize / 2, 0.52 * kSize), 0.43 * kSize, 0.43 * kSize);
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
