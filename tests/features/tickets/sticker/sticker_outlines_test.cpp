// The outlines and engravings in their 100-unit box, and the caches that
// keep each one once built.

#include "features/tickets/presentation/outlines/sticker_outlines.h"

#include <QLineF>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane::tickets {
namespace {

// The vertices of a polygon outline, without the closing return to the start.
QList<QPointF> vertices(const QPainterPath &path)
{
    QList<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i)
        out << QPointF(path.elementAt(i));
    if (out.size() > 1 && QLineF(out.first(), out.last()).length() < 1e-9)
        out.removeLast();
    return out;
}

// The sub-paths of an engraving, as their points.
QList<QList<QPointF>> subpaths(const QPainterPath &path)
{
    QList<QList<QPointF>> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            out.append(QList<QPointF>());
        out.last() << QPointF(e);
    }
    return out;
}

double radius(QPointF p)
{
    return QLineF(QPointF(50, 50), p).length();
}

::testing::AssertionResult near(QPointF a, QPointF b, double tolerance)
{
    if (std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ") is not (" << b.x() << ", " << b.y()
                                         << ")";
}

TEST(StickerOutlinesTest, SampledShapesStartStraightUpAndRunClockwise)
{
    const QList<QPointF> star = vertices(buildStickerOutline(2));
    ASSERT_EQ(star.size(), 8);
    EXPECT_TRUE(near(star.at(0), QPointF(50, 2), 1e-9));
    EXPECT_NEAR(radius(star.at(1)), 30, 1e-9);
    EXPECT_GT(star.at(1).x(), 50) << "the second point lies clockwise, to the right";

    const QList<QPointF> diamond = vertices(buildStickerOutline(5));
    ASSERT_EQ(diamond.size(), 4);
    const QList<QPointF> expected{{50, 4}, {96, 50}, {50, 96}, {4, 50}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(diamond.at(i), expected.at(i), 1e-9));

    const QList<QPointF> hexagon = vertices(buildStickerOutline(8));
    ASSERT_EQ(hexagon.size(), 6);
    EXPECT_TRUE(near(hexagon.at(0), QPointF(50, 4), 1e-9));

    const QList<QPointF> gear = vertices(buildStickerOutline(11));
    ASSERT_EQ(gear.size(), 48);
    for (int i = 0; i < 48; ++i)
        EXPECT_NEAR(radius(gear.at(i)), (i % 4 < 2) ? 47 : 39, 1e-9) << "point " << i;

    const QList<QPointF> petals = vertices(buildStickerOutline(9));
    ASSERT_EQ(petals.size(), 192);
    EXPECT_NEAR(radius(petals.at(0)), 36, 1e-9) << "41 + 5 cos(6a) at a = −π/2: between two petals";
    EXPECT_NEAR(radius(petals.at(16)), 46, 1e-9) << "a petal's tip";
}

TEST(StickerOutlinesTest, ValuesOutsideTheTablesFallBack)
{
    const QList<QPointF> circle = vertices(buildStickerOutline(12));
    ASSERT_EQ(circle.size(), 48);
    for (QPointF p : circle)
        EXPECT_NEAR(radius(p), 46, 1e-9);
    EXPECT_EQ(buildStickerOutline(-3), buildStickerOutline(12));

    // Border 9 is the four rules alone: the same as the first four sub-paths
    // of any pattern.
    const auto rules = subpaths(buildStickerEngraving(1, 9));
    ASSERT_EQ(rules.size(), 4);
    const auto waves = subpaths(buildStickerEngraving(1, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rules.at(i).size(), 385);
        EXPECT_EQ(rules.at(i), waves.at(i));
    }
}

TEST(StickerOutlinesTest, EngravingsHoldTheirPolylines)
{
    struct Case {
        int border;
        int subpaths;
        int points; // of each sub-path
    };
    const Case cases[] = {{0, 14, 385}, {1, 68, 385}, {2, 14, 385},  {3, 84, 0},
                          {4, 132, 2},  {5, 8, 0},    {6, 148, 385}, {7, 68, 385}};
    for (const Case &c : cases) {
        const auto paths = subpaths(buildStickerEngraving(3, c.border));
        EXPECT_EQ(paths.size(), c.subpaths) << "border " << c.border;
        for (qsizetype i = 4; c.points && i < paths.size(); ++i)
            ASSERT_EQ(paths.at(i).size(), c.points) << "border " << c.border << " sub-path " << i;
    }
    // Border 5's four rings of 129 points step inwards by 0.014 of the way.
    const auto rings = subpaths(buildStickerEngraving(3, 5));
    EXPECT_EQ(rings.at(4).size(), 129);
    EXPECT_NEAR(radius(rings.at(4).at(0)), 46 * (1 - 0.09), 1e-6);
    EXPECT_NEAR(radius(rings.at(7).at(0)), 46 * (1 - 0.09 - 3 * 0.014), 1e-6);
    EXPECT_NEAR(radius(rings.at(4).at(2)), 46 * (1 - 0.25), 0.03) << "bit 1 of k set: the tooth";
}

TEST(StickerOutlinesTest, PatternsRunAlongTheContourFromItsStart)
{
    // The rounded square begins at the middle of its top edge.
    const auto square = subpaths(buildStickerEngraving(0, 9));
    EXPECT_TRUE(near(square.at(0).at(0), QPointF(50, 6 + 0.04 * 44), 1e-6));
    EXPECT_TRUE(near(square.at(2).at(0), QPointF(50, 6 + 0.29 * 44), 1e-6));
    EXPECT_TRUE(near(square.at(0).at(0), square.at(0).at(384), 1e-6)) << "a rule closes on itself";

    // The twisted cord: its amplitude is zero at t = 1/24, so all ten waves meet.
    const auto cord = subpaths(buildStickerEngraving(3, 2));
    const QPointF meet = cord.at(4).at(16);
    EXPECT_NEAR(radius(meet), 46 * (1 - 0.18), 1e-3);
    for (int c = 5; c < 14; ++c)
        EXPECT_TRUE(near(cord.at(c).at(16), meet, 1e-6));
    const auto waves = subpaths(buildStickerEngraving(3, 0));
    EXPECT_GT(QLineF(waves.at(4).at(16), waves.at(6).at(16)).length(), 1) << "the plain band does not meet";

    // Border 6's arches bulge inwards in the middle of each of the 24 segments.
    const auto arches = subpaths(buildStickerEngraving(3, 6));
    EXPECT_NEAR(radius(arches.at(4).at(0)), 46 * (1 - 0.08), 1e-3);
    EXPECT_NEAR(radius(arches.at(4).at(192)), 46 * (1 - 0.18), 1e-3);
}

TEST(StickerOutlinesTest, LatticeStrokesWrapPastTheStart)
{
    // On the circle (from the top, clockwise) j = 0 and 1 with s = −1 end at
    // t = −2/64 and −1/64: just before the top, on the left.
    const auto lattice = subpaths(buildStickerEngraving(3, 4));
    const auto endAt = [](double t) {
        const double a = 2 * std::numbers::pi * t - std::numbers::pi / 2;
        const double r = 46 * (1 - 0.29);
        return QPointF(50 + r * std::cos(a), 50 + r * std::sin(a));
    };
    EXPECT_TRUE(near(lattice.at(4).at(1), endAt(62.0 / 64), 0.05));
    EXPECT_TRUE(near(lattice.at(6).at(1), endAt(63.0 / 64), 0.05));
    EXPECT_LT(lattice.at(4).at(1).x(), 50);
    EXPECT_TRUE(near(lattice.at(5).at(1), endAt(2.0 / 64), 0.05)) << "s = +1 runs forwards";
}

TEST(StickerOutlinesTest, CachesHandOutOneObjectPerKey)
{
    const QPainterPath *outline = &stickerOutline(9);
    const QPainterPath *engraving = &stickerEngraving(9, 6);
    // Filling the caches further moves nothing already handed out.
    for (int shape = -2; shape < 40; ++shape)
        for (int border = 0; border < 10; ++border)
            stickerEngraving(shape, border);
    EXPECT_EQ(&stickerOutline(9), outline);
    EXPECT_EQ(&stickerEngraving(9, 6), engraving);
    EXPECT_NE(&stickerEngraving(9, 5), engraving);
    EXPECT_EQ(stickerOutline(9), buildStickerOutline(9));
    EXPECT_EQ(stickerEngraving(9, 6), buildStickerEngraving(9, 6));
}

} // namespace
} // namespace orvane::tickets
