/*
 * Checks the curves behind the top fade and the gradient built from them. smoothstep and
 * topFadeAlpha rise from 0 to 1 and hold flat outside their range; topFadeFactorAtT runs the other
 * way, from 1 down to 0 as t grows. buildTopFadeGradient samples topFadeAlpha into 17 stops and
 * scales each by a maximum alpha. Light and dark have curves of their own, so the tables cover
 * both.
 */
#include "shared/design/canvas/top_fade.h"

#include <cmath>
#include <gtest/gtest.h>

namespace orvane::canvas {
namespace {

TEST(TopFade, SmoothstepClampsAndEases)
{
    for (const double x : {-5.0, -0.5, 0.0})
        EXPECT_EQ(smoothstep(0, 1, x), 0.0) << x;
    for (const double x : {1.0, 1.5, 7.0})
        EXPECT_EQ(smoothstep(0, 1, x), 1.0) << x;
    EXPECT_DOUBLE_EQ(smoothstep(0, 1, 0.5), 0.5);
    // With edges 2 and 4, 2.5 is a quarter of the way: 3 · 0.25² − 2 · 0.25³ = 0.15625.
    EXPECT_DOUBLE_EQ(smoothstep(2, 4, 2.5), 0.15625);
}

TEST(TopFade, FadeCurveEndsAndMiddle)
{
    // Positions out of range clamp to the ends. The light values fit the quintic 6x⁵ − 15x⁴ +
    // 10x³, which gives 0.103515625 at a quarter, where smoothstep gives 0.15625.
    struct Case {
        bool dark;
        double x, expected;
    };
    for (const Case c :
         {Case{false, 0, 0}, Case{false, 1, 1}, Case{true, 0, 0}, Case{true, 1, 1}, Case{false, 0.5, 0.5},
          Case{true, 0.5, std::pow(0.5, 1.45)}, Case{false, -1, 0}, Case{true, 2, 1}, Case{false, 0.25, 0.103515625}}) {
        EXPECT_NEAR(topFadeAlpha(c.dark, c.x), c.expected, 1e-12) << c.dark << " " << c.x;
    }
    EXPECT_NEAR(topFadeAlpha(true, 0.5), 0.366, 0.001);
}

TEST(TopFade, FactorIsExactlyOneBelowTheStartAndZeroFromTheEnd)
{
    struct Case {
        bool dark;
        double t, expected;
    };
    for (const Case c : {Case{false, 0.85, 1}, Case{false, 0.2, 1}, Case{false, 0.992, 0}, Case{false, 1.0, 0},
                         Case{true, 0.8, 1}, Case{true, 0.5, 1}, Case{true, 0.99, 0}, Case{true, 1.2, 0}}) {
        EXPECT_EQ(topFadeFactorAtT(c.dark, c.t), c.expected) << c.dark << " " << c.t;
    }
    // Halfway through the light fade the quintic gives one half; the curve
    // falls monotonically between its ends.
    EXPECT_NEAR(topFadeFactorAtT(false, (0.85 + 0.992) / 2), 0.5, 1e-12);
    double previous = 1;
    for (double t = 0.8; t <= 0.99; t += 0.005) {
        const double f = topFadeFactorAtT(true, t);
        EXPECT_LE(f, previous) << t;
        previous = f;
    }
}

TEST(TopFade, GradientRunsFromClearAtTheTopToMaxAlphaBelow)
{
    for (const bool dark : {false, true}) {
        const QColor color = QColor::fromRgba(0x40FF8020); // its own alpha plays no part
        const QLinearGradient g = buildTopFadeGradient(color, dark, 300, 20, 0.14);
        EXPECT_EQ(g.start(), QPointF(0, 20));
        EXPECT_EQ(g.finalStop(), QPointF(0, 300));
        EXPECT_EQ(g.spread(), QGradient::PadSpread);
        const QGradientStops stops = g.stops();
        ASSERT_EQ(stops.size(), 17);
        for (int i = 0; i <= 16; ++i) {
            EXPECT_DOUBLE_EQ(stops[i].first, i / 16.0);
            EXPECT_EQ(stops[i].second.rgb(), color.rgb());
            // QColor holds alpha in 16 bits, so one step is 1/65535, about 1.5e-5, just under the
            // tolerance.
            EXPECT_NEAR(stops[i].second.alphaF(), topFadeAlpha(dark, i / 16.0) * 0.14, 2e-5) << i;
        }
        EXPECT_EQ(stops.front().second.alphaF(), 0.0f);
        EXPECT_NEAR(stops.back().second.alphaF(), 0.14, 2e-5);
    }
    // maxAlpha above one clamps every stop.
    const QGradientStops strong = buildTopFadeGradient(Qt::black, false, 1, 0, 3).stops();
    EXPECT_EQ(strong.back().second.alphaF(), 1.0f);
    // Halfway the light curve gives 0.5, and 0.5 · 3 = 1.5 is cut to 1.
    EXPECT_EQ(strong[8].second.alphaF(), 1.0f);
}

} // namespace
} // namespace orvane::canvas
