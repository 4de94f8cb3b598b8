#include "shared/design/ascii_ocean/ocean_blit.h"
#include "shared/design/ascii_ocean/ocean_hub.h"

#include <QPainter>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::ocean {
namespace {

// A hub on a seeded world and a clock the test moves by hand.
struct SeededHub {
    explicit SeededHub(std::uint64_t seed = 66) : hub(seededDraw(seed), [this] { return now; }) {}
    qint64 now = 5'000'000;
    OceanHub hub;
};

int stepsOf(const OceanHub &hub, double before)
{
    return int(std::lround((hub.world.time - before) / OceanHub::stepSeconds));
}

TEST(OceanHubPacing, FirstTickOneStepThenFortyMillisecondRuleAndAccumulator)
{
    SeededHub s;
    OceanHub &hub = s.hub;
    hub.configure({1200, 800}, true, 1);
    QSignalSpy changed(&hub, &OceanHub::changed);

    hub.advance(s.now);
    EXPECT_EQ(hub.lastSteps(), 1);
    EXPECT_NEAR(hub.world.time, OceanHub::stepSeconds, 1e-12);
    EXPECT_TRUE(hub.rendered);
    EXPECT_GT(hub.sprites.count, 0);
    EXPECT_EQ(changed.count(), 1);

    // Too early: skipped entirely, no step, no render, no notification.
    const double t = hub.world.time;
    for (const qint64 early : {qint64(30'000), qint64(39'999)}) {
        hub.advance(s.now + early);
        EXPECT_EQ(hub.lastSteps(), 0) << early;
        EXPECT_EQ(hub.world.time, t) << early;
        EXPECT_EQ(changed.count(), 1) << early;
    }
    // A coarse 41 ms timer that fired a little early still counts.
    s.now += 40'000;
    hub.advance(s.now);
    EXPECT_EQ(hub.lastSteps(), 2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_NEAR(hub.acc, 0.040 - 2 * OceanHub::stepSeconds, 1e-9); // the remainder carries

    // 41 ms ticks step two or three times, 2.46 on average.
    const double before = hub.world.time;
    int total = 0;
    const int ticks = 200;
    for (int i = 0; i < ticks; ++i) {
        s.now += 41'000;
        hub.advance(s.now);
        EXPECT_TRUE(hub.lastSteps() == 2 || hub.lastSteps() == 3) << i;
        total += hub.lastSteps();
        EXPECT_LT(hub.acc, OceanHub::stepSeconds);
    }
    EXPECT_EQ(stepsOf(hub, before), total);
    EXPECT_NEAR(double(total) / ticks, 2.46, 0.01);
}

TEST(OceanHubPacing, StallRunsFourStepsAndDropsTheBacklog)
{
    SeededHub s;
    OceanHub &hub = s.hub;
    hub.configure({800, 600}, false, 2);
    hub.advance(s.now);
    for (const qint64 stall : {qint64(5'000'000), qint64(100'000), qint64(70'000)}) {
        s.now += stall;
        const double before = hub.world.time;
        hub.advance(s.now);
        EXPECT_EQ(hub.lastSteps(), 4) << stall;
        EXPECT_EQ(stepsOf(hub, before), 4) << stall;
        EXPECT_EQ(hub.acc, 0) << stall; // dropped, not carried to the next tick
    }
    // 66 ms is only 3.96 steps' worth: three steps and the rest carried.
    s.now += 66'000;
    hub.advance(s.now);
    EXPECT_EQ(hub.lastSteps(), 3);
    EXPECT_NEAR(hub.acc, 0.066 - 3 * OceanHub::stepSeconds, 1e-9);
}

TEST(OceanHubStill, PrewarmsOnceThenOnlyRendersAgain)
{
    SeededHub s;
    OceanHub &hub = s.hub;
    hub.configure({1200, 800}, true, 1);
    QSignalSpy changed(&hub, &OceanHub::changed);
    hub.still();
    EXPECT_NEAR(hub.world.time, 240 * OceanHub::stepSeconds, 1e-9);
    EXPECT_TRUE(hub.rendered);
    EXPECT_GT(hub.sprites.count, 0);
    EXPECT_EQ(changed.count(), 1);

    const std::vector<Fish> fish = hub.world.fish;
    hub.still();
    hub.still();
    EXPECT_NEAR(hub.world.time, 240 * OceanHub::stepSeconds, 1e-9); // the world does not move
    EXPECT_EQ(changed.count(), 3);                                  // but each still frame repaints
    ASSERT_EQ(hub.world.fish.size(), fish.size());
    for (std::size_t i = 0; i < fish.size(); ++i) {
        EXPECT_EQ(hub.world.fish[i].x, fish[i].x) << i;
        EXPECT_EQ(hub.world.fish[i].y, fish[i].y) << i;
    }

    // A world that already ran for a while is not pre-warmed again.
    SeededHub older;
    older.hub.configure({1200, 800}, true, 1);
    for (int i = 0; i < 100; ++i) {
        older.hub.advance(older.now);
        older.now += 100'000;
    }
    const double time = older.hub.world.time;
    ASSERT_GE(time, 4.0);
    older.hub.still();
    EXPECT_EQ(older.hub.world.time, time);
}

TEST(OceanHubStates, UnconfiguredHubDoesNothingAndDrawsNothing)
{
    SeededHub s;
    OceanHub &hub = s.hub;
    QSignalSpy changed(&hub, &OceanHub::changed);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const QSizeF bad :
         {QSizeF(0, 0), QSizeF(400, 0), QSizeF(-5, 300), QSizeF(inf, 300), QSizeF(400, inf), QSizeF(nan, 200)})
        hub.configure(bad, true, 2);
    EXPECT_EQ(hub.size, QSizeF(0, 0));
    EXPECT_FALSE(hub.atlas);
    EXPECT_FALSE(hub.picture);
    EXPECT_EQ(hub.renderer.cols, 0);

    hub.advance(s.now);
    hub.advance(s.now + 1'000'000);
    hub.still();
    EXPECT_EQ(hub.world.time, 0);
    EXPECT_FALSE(hub.last); // not even the first tick is taken
    EXPECT_FALSE(hub.rendered);
    EXPECT_EQ(changed.count(), 0);

    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    hub.paint(p);
    p.end();
    EXPECT_EQ(image, [] {
        QImage empty(64, 64, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }());
}

TEST(OceanHubConfigure, GrowsPerAxisNeverShrinksAndRebuildsTheAtlasForANewRatio)
{
    SeededHub s;
    OceanHub &hub = s.hub;
    hub.configure({800, 600}, true, 1);
    EXPECT_EQ(hub.size, QSizeF(800, 600));
    ASSERT_TRUE(hub.atlas);
    EXPECT_EQ(hub.renderer.cellW, 8); // 800 / 124 rounds to 6, clamped to 8
    const std::size_t fish = hub.world.fish.size();
    EXPECT_GT(fish, 0u);

    // A second backdrop, taller but narrower: the larger extent on each axis.
    hub.configure({600, 900}, true, 1);
    EXPECT_EQ(hub.size, QSizeF(800, 900));
    EXPECT_EQ(hub.world.width, 800);
    EXPECT_EQ(hub.world.height, 900);
    EXPECT_EQ(hub.world.fish.size(), fish); // growth keeps the fish

    hub.still();
    ASSERT_TRUE(hub.rendered);
    const quint64 atlasGeneration = hub.atlasGeneration();
    const quint64 gridGeneration = hub.gridGeneration();
    const int count = hub.sprites.count;

    // Shrinking, or the same size again, changes nothing.
    hub.configure({400, 300}, true, 1);
    hub.configure({800, 900}, true, 1);
    EXPECT_EQ(hub.size, QSizeF(800, 900));
    EXPECT_EQ(hub.atlasGeneration(), atlasGeneration);
    EXPECT_EQ(hub.gridGeneration(), gridGeneration);
    EXPECT_TRUE(hub.rendered);
    EXPECT_EQ(hub.sprites.count, count);

    // Another display: a new atlas for the new ratio, an empty batch until
    // the next render.
    const QSize atlas1 = hub.atlas->image.size();
    hub.configure({800, 900}, true, 2);
    EXPECT_EQ(hub.dpr, 2);
    EXPECT_EQ(hub.atlasGeneration(), atlasGeneration + 1);
    EXPECT_EQ(hub.atlas->image.size(), atlas1 * 2);
    EXPECT_EQ(hub.sprites.scale, 0.5f);
    EXPECT_EQ(hub.sprites.count, 0);
    EXPECT_FALSE(hub.rendered);
    EXPECT_EQ(hub.gridImage().size(), QSize(1600, 1800));
    hub.still();
    EXPECT_GT(hub.sprites.count, 0);

    // A runaway layout sizes the ocean no further than any screen.
    hub.configure({1e9, 1e7}, true, 1);
    EXPECT_EQ(hub.size, QSizeF(OceanHub::maxExtent, OceanHub::maxExtent));
    EXPECT_EQ(hub.world.width, OceanHub::maxExtent);
}

TEST(OceanHubConfigure, ThemeSwitchClearsRenderedAndTheStillFrameTakesTheNewPalette)
{
    SeededHub s;
    OceanHub &hub = s.hub;
    hub.configure({900, 600}, true, 1);
    hub.still();
    ASSERT_TRUE(hub.rendered);
    const QImage darkGrid = hub.gridImage();
    const double time = hub.world.time;

    QSignalSpy changed(&hub, &OceanHub::changed);
    hub.configure({900, 600}, false, 1);
    EXPECT_FALSE(hub.palette.dark);
    EXPECT_EQ(hub.palette.alpha, 0.55);
    EXPECT_FALSE(hub.rendered); // the batch still holds the dark colours
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(hub.gridImage(), darkGrid);

    hub.still();
    EXPECT_EQ(hub.world.time, time);
    // The dashes of the fish take the light palette's colours, none the dark one's.
    int lightDashes = 0;
    for (const double a : {0.28, 0.42, 0.58, 0.74, 0.9}) {
        const std::uint32_t lightDash = Palette(false, 0.55).color(40, 48, 70, a);
        const std::uint32_t darkDash = Palette(true, 0.7).color(230, 238, 255, a);
        for (int i = 0; i < hub.sprites.count; ++i) {
            EXPECT_NE(hub.sprites.colors[std::size_t(i)], darkDash) << i;
            lightDashes += hub.sprites.colors[std::size_t(i)] == lightDash;
        }
    }
    EXPECT_GT(lightDashes, 0);
}

// The reference drawing (QPainter, one colourised slot per sprite) and the
// CPU blitter give the same frame.
TEST(OceanHubPaint, ReferencePaintMatchesTheBlitter)
{
    for (const bool dark : {true, false}) {
        SeededHub s;
        OceanHub &hub = s.hub;
        hub.configure({480, 320}, dark, 2);
        hub.still();
        ASSERT_GT(hub.sprites.count, 50);

        QImage painted(960, 640, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter p(&painted);
        p.scale(2, 2);
        hub.paint(p);
        p.end();

        QImage blitted(960, 640, QImage::Format_ARGB32_Premultiplied);
        blitFrame(blitted, hub.gridImage(), hub.atlas->image, hub.sprites, 2);

        int differing = 0;
        int worst = 0;
        for (int y = 0; y < 640; ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(painted.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(blitted.constScanLine(y));
            for (int x = 0; x < 960; ++x) {
                const int d = std::max({std::abs(qAlpha(a[x]) - qAlpha(b[x])), std::abs(qRed(a[x]) - qRed(b[x])),
                                        std::abs(qGreen(a[x]) - qGreen(b[x])), std::abs(qBlue(a[x]) - qBlue(b[x]))});
                worst = std::max(worst, d);
                differing += d > 3;
            }
        }
        EXPECT_LE(differing, 960 * 640 / 1000) << "dark " << dark << ", worst channel difference " << worst;
    }
}

} // namespace
} // namespace orvane::ocean
