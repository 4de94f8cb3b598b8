#include "shared/design/canvas/path_measure.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace orvane::canvas {
namespace {

TEST(PathMeasure, CircleLengthIsRightToWellUnderATenthOfAPercent)
{
    QPainterPath circle;
    circle.addEllipse(QPointF(60, 60), 46, 46);
    const PathMeasure m(circle);
    ASSERT_EQ(m.contourCount(), 1);
    EXPECT_TRUE(m.isClosed(0));
    const double exact = 2 * std::numbers::pi * 46;
    // Four cubic arcs make a circle some 1.3 parts in 10⁴ too long; the
    // flattening (whose chords only shorten it) adds little to that.
    EXPECT_NEAR(m.length(0) / exact, 1.0, 2e-4);
    for (double d = 0; d < m.length(0); d += 7.3)
        EXPECT_NEAR(QLineF(QPointF(60, 60), m.pointAt(0, d)).length(), 46, 0.02) << d;
}

TEST(PathMeasure, PointsAnglesAndSegmentsAlongContours)
{
    QPainterPath path;
    path.moveTo(10, 10);
    path.lineTo(40, 10); // 30 right
    path.lineTo(40, 50); // 40 down
    path.moveTo(0, 0);
    path.lineTo(0, -10);
    const PathMeasure m(path);
    ASSERT_EQ(m.contourCount(), 2);
    EXPECT_DOUBLE_EQ(m.length(0), 70);
    EXPECT_DOUBLE_EQ(m.length(1), 10);
    EXPECT_FALSE(m.isClosed(0));
    struct Case {
        double d;
        QPointF point;
        double angle;
    };
    for (const Case c : {Case{-5, {10, 10}, 0}, Case{15, {25, 10}, 0}, Case{30, {40, 10}, std::numbers::pi / 2},
                         Case{50, {40, 30}, std::numbers::pi / 2}, Case{99, {40, 50}, std::numbers::pi / 2}}) {
        EXPECT_NEAR(QLineF(m.pointAt(0, c.d), c.point).length(), 0, 1e-9) << c.d;
        EXPECT_NEAR(m.angleAt(0, c.d), c.angle, 1e-9) << c.d;
    }
    EXPECT_NEAR(m.angleAt(1, 5), -std::numbers::pi / 2, 1e-9);

    const QPainterPath seg = m.segment(0, 20, 40);
    ASSERT_EQ(seg.elementCount(), 3);
    EXPECT_EQ(QPointF(seg.elementAt(0)), QPointF(30, 10));
    EXPECT_TRUE(seg.elementAt(0).isMoveTo());
    EXPECT_EQ(QPointF(seg.elementAt(1)), QPointF(40, 10));
    EXPECT_EQ(QPointF(seg.elementAt(2)), QPointF(40, 20));
    EXPECT_TRUE(m.segment(0, 40, 20).isEmpty());
    EXPECT_EQ(m.length(5), 0);
}

// The dashes' own lengths and where each begins.
struct Dash {
    QPointF start;
    double length;
};

std::vector<Dash> dashesOf(const QPainterPath &dashed)
{
    std::vector<Dash> out;
    const PathMeasure m(dashed);
    for (int i = 0; i < m.contourCount(); ++i)
        out.push_back({m.pointAt(i, 0), m.length(i)});
    return out;
}

TEST(PathMeasure, DashesStartAtEachContoursOwnStart)
{
    QPainterPath pill;
    pill.addRoundedRect(QRectF(0, 0, 86, 30), 15, 15);
    const double pattern[] = {4, 4};
    const PathMeasure whole(pill);
    const std::vector<Dash> dashes = dashesOf(dashPath(pill, pattern));
    ASSERT_FALSE(dashes.empty());
    EXPECT_NEAR(QLineF(dashes.front().start, whole.pointAt(0, 0)).length(), 0, 1e-6);
    EXPECT_NEAR(dashes.front().length, 4, 1e-3);
    EXPECT_EQ(int(dashes.size()), int(std::ceil(whole.length(0) / 8)));
    double on = 0;
    for (const Dash &d : dashes)
        on += d.length;
    EXPECT_NEAR(on, whole.length(0) / 2, 4.01);

    // Two contours: each begins with a dash of its own, not the rest of the
    // pattern where the first left off.
    QPainterPath two;
    two.moveTo(0, 0);
    two.lineTo(13, 0);
    two.moveTo(0, 20);
    two.lineTo(13, 20);
    const std::vector<Dash> both = dashesOf(dashPath(two, pattern));
    ASSERT_EQ(both.size(), 4u);
    EXPECT_EQ(both[0].start, QPointF(0, 0));
    EXPECT_EQ(both[2].start, QPointF(0, 20));
    EXPECT_NEAR(both[1].length, 4, 1e-9); // 8..12
    EXPECT_NEAR(both[3].length, 4, 1e-9);

    // A phase shifts the pattern into each contour alike.
    const std::vector<Dash> shifted = dashesOf(dashPath(two, pattern, 6));
    ASSERT_EQ(shifted.size(), 4u);
    EXPECT_EQ(shifted[0].start, QPointF(2, 0));
    EXPECT_EQ(shifted[2].start, QPointF(2, 20));

    // Intervals that make no pattern leave the path as it is.
    const double odd[] = {4, 4, 4};
    EXPECT_EQ(dashPath(two, odd), two);
}

} // namespace
} // namespace orvane::canvas
