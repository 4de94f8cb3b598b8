/*
 * Checks the spring curves against sources that don't depend on them: worked numbers, the
 * differential equation itself and a numerical integration. A SpringCurve plays a SpringSimulation
 * over a fixed number of seconds, maps that time to 0..1 and adds a cubic term so that it ends
 * exactly at 1. The same presets are then read back as QML easing curves and must give equal
 * values. The cubic Bézier, bounce and interval helpers are checked at the end in the same way,
 * from their formulas and edge points.
 */
#include "shared/design/motion/curves.h"
#include "shared/design/motion/spring_curve.h"
#include "shared/design/motion/spring_easing.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

// Expected values for one preset. endPosition is the spring's own position when its time is up,
// before the correction, so it may lie on either side of 1; atHalf and peak are read from the
// corrected curve.
struct PresetCase {
    const char *name;
    const SpringCurve *curve;
    double ratio, endPosition, atHalf, peak;
};

class SpringPresetTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(SpringPresetTest, MatchesTheWorkedValues)
{
    const auto &c = GetParam();
    // The ratio is c / (2·√(k·m)). For pop that is 27 / (2·√460) ≈ 0.629, below 1, so the spring
    // overshoots.
    EXPECT_NEAR(c.curve->spring().dampingRatio(), c.ratio, 0.0005);
    EXPECT_NEAR(c.curve->endPosition(), c.endPosition, 0.000005);
    EXPECT_NEAR(c.curve->transform(0.5), c.atHalf, 0.0005);

    double peak = 0;
    // The scan includes both ends, so a preset that hardly overshoots, such as cascade, still
    // reports a peak of 1.
    for (int i = 0; i <= 10000; ++i)
        peak = std::max(peak, c.curve->transform(i / 10000.0));
    EXPECT_NEAR(peak, c.peak, 0.0005);
}

TEST_P(SpringPresetTest, EndsExactlyAtZeroAndOne)
{
    const auto &c = GetParam();
    // Exact comparison is meant here: an animation has to start and land on its values without a
    // rounding error. Input outside 0..1 is held at the nearer end.
    EXPECT_EQ(c.curve->transform(0.0), 0.0);
    EXPECT_EQ(c.curve->transform(1.0), 1.0);
    EXPECT_EQ(c.curve->transform(-0.5), 0.0);
    EXPECT_EQ(c.curve->transform(1.5), 1.0);
    // Continuous into the ends: the cubic correction closes the gap at 1.
    EXPECT_NEAR(c.curve->transform(1e-6), 0.0, 1e-6);
    EXPECT_NEAR(c.curve->transform(1 - 1e-6), 1.0, 1e-4);
}

// The parameters hold only the addresses of the presets, so building this list doesn't need them
// to be initialised yet. The names become part of the test names and must stay plain letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Presets, SpringPresetTest,
                         ::testing::Values(PresetCase{"entrance", &SpringCurve::entrance, 0.843, 1.00522, 0.929,
                                                      1.0041},
                                           PresetCase{"pop", &SpringCurve::pop, 0.629, 0.99431, 1.078, 1.0793},
                                           PresetCase{"cascade", &SpringCurve::cascade, 0.899, 1.00140, 0.898, 1.0000},
                                           PresetCase{"snap", &SpringCurve::snap, 0.789, 1.01045, 0.934, 1.0125}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SpringCurveTest, SimulatesEachParameterSetOnce)
{
    // Using every preset once fills the cache, so the size taken next can only grow if equal
    // parameters fail to share an entry.
    for (const auto *c : {&SpringCurve::entrance, &SpringCurve::pop, &SpringCurve::cascade, &SpringCurve::snap})
        c->transform(0.3);
    const int size = SpringCurve::cacheSize();
    const SpringCurve same{{1.0, 460.0, 27.0}, 0.36}; // equal numbers share the pop entry
    same.transform(0.7);
    SpringCurve::pop.transform(0.9);
    EXPECT_EQ(SpringCurve::cacheSize(), size);
    EXPECT_EQ(same.transform(0.42), SpringCurve::pop.transform(0.42));
}

// Whatever the damping, the closed form must solve m·x'' + c·x' + k·(x − 1) = 0
// from rest at 0 and settle at 1.
TEST(SpringSimulationTest, SolvesTheSpringEquationInEveryDampingRegime)
{
    const SpringDescription springs[] = {
        {1, 460, 27}, // under-damped
        {1, 100, 20}, // critically damped: c² = 4mk
        {1, 100, 50}, // over-damped
        {2, 300, 10}, // heavier mass
    };
    for (const auto &s : springs) {
        SCOPED_TRACE(testing::Message() << "k=" << s.stiffness << " c=" << s.damping << " m=" << s.mass);
        const SpringSimulation sim(s);
        EXPECT_NEAR(sim.position(0), 0.0, 1e-12);
        // The mean speed over the first microsecond. From rest the position grows as k·t²/(2m), so
        // for k = 460 this is about 2.3e-4; any real starting speed would stand out.
        EXPECT_NEAR(sim.position(1e-6) / 1e-6, 0.0, 1e-3); // starts at rest
        const double h = 1e-4;
        for (double t : {0.01, 0.05, 0.2, 0.5}) {
            const double x = sim.position(t);
            // Central differences give speed and acceleration from positions alone. The step h has
            // to stay below the smallest t, or sim.position would be asked for a negative time.
            const double v = (sim.position(t + h) - sim.position(t - h)) / (2 * h);
            const double a = (sim.position(t + h) - 2 * x + sim.position(t - h)) / (h * h);
            EXPECT_NEAR(s.mass * a + s.damping * v + s.stiffness * (x - 1), 0.0, 0.05) << "t=" << t;
        }
        // Even the slowest of these springs, the over-damped one, decays at about 2.1 per second,
        // so after 30 seconds nothing measurable is left.
        EXPECT_NEAR(sim.position(30), 1.0, 1e-6);
    }
}

// A reference the closed form must agree with: classic fourth-order
// Runge-Kutta on m·x'' + c·x' + k·(x − 1) = 0 from rest at 0, in small steps.
double integratedPosition(const SpringDescription &s, double seconds)
{
    // At least one step, because zero seconds would otherwise divide zero by zero below. Rounding
    // the count up and then dividing makes the last step land exactly on the requested time.
    const int steps = std::max(1, int(std::ceil(seconds / 1e-5)));
    const double h = seconds / steps;
    double x = 0, v = 0;
    const auto accel = [&](double px, double pv) { return -(s.damping * pv + s.stiffness * (px - 1)) / s.mass; };
    for (int i = 0; i < steps; ++i) {
        // All four slopes are taken from the state at the start of the step, so x and v may change
        // only after the last of them is known.
        const double k1x = v, k1v = accel(x, v);
        const double k2x = v + h / 2 * k1v, k2v = accel(x + h / 2 * k1x, v + h / 2 * k1v);
        const double k3x = v + h / 2 * k2v, k3v = accel(x + h / 2 * k2x, v + h / 2 * k2v);
        const double k4x = v + h * k3v, k4v = accel(x + h * k3x, v + h * k3v);
        x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return x;
}

TEST(SpringCurveTest, AgreesWithANumericalIntegrationOfTheSpring)
{
    for (const auto *c : {&SpringCurve::entrance, &SpringCurve::pop, &SpringCurve::cascade, &SpringCurve::snap}) {
        SCOPED_TRACE(testing::Message() << "k=" << c->spring().stiffness);
        // The raw end position also comes from the integration, so the reference below uses no
        // result of the code it checks.
        const double end = integratedPosition(c->spring(), c->seconds());
        EXPECT_NEAR(c->endPosition(), end, 1e-9);
        for (double t : {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95}) {
            // The correction rebuilt by hand: the gap left at the end, scaled by t³. For pop the
            // gap is about 0.0057, so halfway it adds only 0.0007.
            const double reference = integratedPosition(c->spring(), t * c->seconds()) + (1 - end) * t * t * t;
            EXPECT_NEAR(c->transform(t), reference, 1e-9) << "t=" << t;
        }
    }
    // The other damping regimes, against the same integration.
    for (const SpringDescription &s :
         {SpringDescription{1, 100, 20}, SpringDescription{1, 100, 50}, SpringDescription{2, 300, 10}}) {
        const SpringSimulation sim(s);
        for (double tau : {0.02, 0.1, 0.25, 0.6})
            EXPECT_NEAR(sim.position(tau), integratedPosition(s, tau), 1e-9) << "c=" << s.damping << " t=" << tau;
    }
}

// QML animations take the presets as easing curves; each must be the very
// curve the C++ wrappers use, ends included.
TEST(SpringEasingTest, QmlAnimationsEaseAlongThePresets)
{
    struct Case {
        const char *name;
        const SpringCurve *curve;
        QEasingCurve easing;
    };
    const Case cases[] = {{"entrance", &SpringCurve::entrance, SpringEasing::entrance()},
                          {"pop", &SpringCurve::pop, SpringEasing::pop()},
                          {"cascade", &SpringCurve::cascade, SpringEasing::cascade()},
                          {"snap", &SpringCurve::snap, SpringEasing::snap()}};

    QQmlEngine engine;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport Orvane.Design\n"
                                     "NumberAnimation { from: 0; to: 1; duration: 260; easing: SpringEasing.") +
                              c.name + "\n}",
                          QUrl("qrc:/spring_easing.qml"));
        std::unique_ptr<QObject> animation(component.create());
        ASSERT_TRUE(animation) << component.errorString().toStdString();
        // The curve is read back from the finished animation, so this covers the whole way through
        // the QML property and not just the C++ getter.
        const QEasingCurve bound = animation->property("easing").value<QEasingCurve>();
        EXPECT_EQ(bound.type(), QEasingCurve::Custom);
        // Repeated adding of 0.05 does not hit 1 exactly, so the limit sits slightly above it to
        // keep the last of the 21 samples.
        for (double t = 0; t <= 1.0001; t += 0.05) {
            EXPECT_DOUBLE_EQ(c.easing.valueForProgress(t), c.curve->transform(t)) << "t=" << t;
            EXPECT_DOUBLE_EQ(bound.valueForProgress(t), c.curve->transform(t)) << "t=" << t;
        }
        EXPECT_EQ(bound.valueForProgress(1.0), 1.0);
    }
    // An overshooting preset really passes its target on the way.
    EXPECT_GT(SpringEasing::pop().valueForProgress(0.5), 1.07);
}

TEST(CubicCurveTest, FollowsItsBezierParametrisation)
{
    // Points of the curve computed from its parameter must be reproduced.
    struct Case {
        const CubicCurve *curve;
        double x1, y1, x2, y2;
    };
    for (const Case &k : {Case{&curves::easeOut, 0, 0, 0.58, 1}, Case{&curves::easeOutCubic, 0.215, 0.61, 0.355, 1}}) {
        for (double m = 0.05; m < 1; m += 0.05) {
            // m is the curve's own parameter, not its input: the test computes a point (x, y) from
            // it and expects transform(x) to find y again. For easeOut, m = 0.5 gives x = 0.3425
            // and y = 0.5.
            const double u = 1 - m;
            const double x = 3 * k.x1 * u * u * m + 3 * k.x2 * u * m * m + m * m * m;
            const double y = 3 * k.y1 * u * u * m + 3 * k.y2 * u * m * m + m * m * m;
            EXPECT_NEAR(k.curve->transform(x), y, 1e-9);
        }
        EXPECT_EQ(k.curve->transform(0), 0.0);
        EXPECT_EQ(k.curve->transform(1), 1.0);
    }
}

TEST(CurvesTest, BounceOutIsContinuousAndEndsAtOne)
{
    EXPECT_EQ(curves::bounceOut(0), 0.0);
    EXPECT_DOUBLE_EQ(curves::bounceOut(1), 1.0);
    // The bounce is made of pieces that meet at these points; a jump would show between two inputs
    // only 2e-9 apart.
    for (double edge : {1 / 2.75, 2 / 2.75, 2.5 / 2.75})
        EXPECT_NEAR(curves::bounceOut(edge - 1e-9), curves::bounceOut(edge + 1e-9), 1e-6);
    EXPECT_NEAR(curves::bounceOut(1.5 / 2.75), 0.75, 1e-12); // bottom of the first bounce
}

TEST(CurvesTest, IntervalHoldsOutsideItsRange)
{
    EXPECT_EQ(curves::interval(0.1, 0.2, 0.6, curves::easeOut), 0.0);
    EXPECT_EQ(curves::interval(0.7, 0.2, 0.6, curves::easeOut), 1.0);
    // 0.4 is the middle of 0.2..0.6, so the inner curve is asked for its value at 0.5.
    EXPECT_DOUBLE_EQ(curves::interval(0.4, 0.2, 0.6, curves::easeOut), curves::easeOut.transform(0.5));
}

} // namespace
} // namespace orvane
