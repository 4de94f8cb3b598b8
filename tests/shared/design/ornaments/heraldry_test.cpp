/*
 * Checks the heraldic ornaments by their geometry, without comparing images. The path functions
 * are measured directly, while the drawing functions paint into a PaintRecorder, whose list of
 * operations shows what was filled or stroked, in which order and at which final coordinates. Each
 * painter lives in an inner block so that painting has ended before the list is read. The first
 * tests cover the colour that a text hashes to.
 */
#include "shared/design/ornaments/heraldry.h"
#include "shared/design/ornaments/paint_recorder.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane {
namespace {

using test::PaintRecorder;

// The expected value is the packed colour, alpha first, as it stands in the table.
struct TinctureCase {
    QString text;
    quint32 expected;
};

TEST(GuildTincture, PicksTheTableEntryOfTheHash)
{
    const TinctureCase cases[] = {
        {QString(), 0xFF5B3CF5},                   // empty: first entry
        {QStringLiteral("A"), 0xFF2F6BFF},         // 65 mod 8 = 1
        {QStringLiteral("H"), 0xFF5B3CF5},         // 72 mod 8 = 0
        {QStringLiteral("G"), 0xFFE02E92},         // 71 mod 8 = 7
        {QStringLiteral("AB"), 0xFF2F6BFF},        // 31*65+66 = 2081
        {QStringLiteral("hall-0042"), 0xFF00A57C}, // wraps past 2^31
        {QStringLiteral("orv_8f3a2c1d-77aa-4e21-9a0b-3c5d9e1f2a44"), 0xFF2F6BFF},
        {QStringLiteral("岚驿大厅"), 0xFFF27A00},
        // Code units, not code points: the surrogate pair counts twice.
        {QString::fromUtf8("\xF0\x9F\x98\x80"), 0xFFF27A00},
    };
    for (const auto &c : cases)
        EXPECT_EQ(guildTincture(c.text), c.expected) << c.text.toStdString();
}

TEST(GuildTincture, IsStableAndReachesQml)
{
    const QString id = QStringLiteral("space-7");
    EXPECT_EQ(guildTincture(id), guildTincture(QString(id)));
    Heraldry h;
    // The QML method returns a colour object, which must pack back into the same number, alpha
    // included.
    EXPECT_EQ(h.guildTincture(id).rgba(), guildTincture(id));
}

TEST(Fleur, UnitPathSpansTheLilyAndIsSymmetric)
{
    const QRectF r = Heraldry::fleurPath().boundingRect();
    // The unit lily reaches 50 above its centre, so drawing it at a given size means scaling by
    // size / 50.
    EXPECT_NEAR(r.top(), -50, 1e-9);
    EXPECT_GT(r.bottom(), 38);
    EXPECT_LE(r.bottom(), 42);
    EXPECT_NEAR(r.left(), -r.right(), 1e-9);
    // The centre petal and both side petals are filled where they meet.
    EXPECT_TRUE(Heraldry::fleurPath().contains(QPointF(0, -40)));
    EXPECT_TRUE(Heraldry::fleurPath().contains(QPointF(40, -6)));
    EXPECT_TRUE(Heraldry::fleurPath().contains(QPointF(-40, -6)));
    EXPECT_TRUE(Heraldry::fleurPath().contains(QPointF(0, 28)));
    // The band is not part of the path.
    EXPECT_FALSE(Heraldry::fleurPath().contains(QPointF(15, 15)));
}

TEST(Fleur, DrawsTheLilyThenTheBandScaledAboutTheCentre)
{
    PaintRecorder rec;
    {
        QPainter p(&rec);
        Heraldry::fleur(p, QPointF(100, 100), QBrush(Qt::red), 25);
    }
    ASSERT_EQ(rec.ops().size(), 2u);
    EXPECT_TRUE(rec.ops()[0].isFill());
    // The tip of the centre petal lies `size` above the centre.
    EXPECT_NEAR(rec.ops()[0].path.boundingRect().top(), 75, 1e-9);
    // At size 25 the scale is 0.5, so the band covers -18..18 by 12..19 in lily units. The point
    // (15, 15), found empty in the path above, lies inside it, which is why the band needs its own
    // fill.
    const QRectF band = rec.ops()[1].path.boundingRect();
    EXPECT_NEAR(band.left(), 100 - 9, 1e-9);
    EXPECT_NEAR(band.right(), 100 + 9, 1e-9);
    EXPECT_NEAR(band.top(), 106, 1e-9);
    EXPECT_NEAR(band.bottom(), 109.5, 1e-9);
    EXPECT_EQ(rec.ops()[1].brush.color(), QColor(Qt::red));
}

TEST(Leaf, ReachesItsLengthAlongTheAngle)
{
    const QRectF r = Heraldry::leafPath(20, 6).boundingRect();
    // The unrotated leaf starts at the origin and lies along x, so turning it about its base is
    // enough to place it.
    EXPECT_NEAR(r.left(), 0, 1e-9);
    EXPECT_NEAR(r.right(), 20, 1e-9);
    EXPECT_NEAR(r.top(), -r.bottom(), 1e-9);
    EXPECT_LT(r.bottom(), 6);

    PaintRecorder rec;
    {
        QPainter p(&rec);
        Heraldry::leaf(p, QPointF(50, 50), QBrush(Qt::black), std::numbers::pi / 2, 20, 6);
    }
    ASSERT_EQ(rec.ops().size(), 1u);
    const QRectF drawn = rec.ops()[0].path.boundingRect();
    // Pointing down the screen from the base.
    EXPECT_NEAR(drawn.top(), 50, 1e-6);
    // The screen's y axis points down, so an angle of π/2 carries the tip from y = 50 to y = 70.
    EXPECT_NEAR(drawn.bottom(), 70, 1e-6);
    EXPECT_NEAR(drawn.center().x(), 50, 1e-6);
}

TEST(Laurel, SevenPairsAlongTheCurveThenTheTip)
{
    // A straight branch along x: every pair opens 0.75 rad either side.
    const auto leaves = Heraldry::laurelLeaves({0, 0}, {50, 0}, {100, 0}, 10);
    for (int i = 0; i < 7; ++i) {
        // Seven positions from 0.08 to 0.94, clear of both ends of the stem. With its control
        // point in the middle the curve is simply x = 100·t, hence bases from 8 to 94.
        const double t = 0.08 + i * 0.86 / 6;
        for (int side = 0; side < 2; ++side) {
            // Pairs are stored side by side, the -0.75 leaf first, and index 14 is left for the
            // tip.
            const auto &l = leaves[size_t(2 * i + side)];
            EXPECT_NEAR(l.base.x(), 100 * t, 1e-9);
            EXPECT_NEAR(l.base.y(), 0, 1e-9);
            EXPECT_NEAR(l.angle, side == 0 ? -0.75 : 0.75, 1e-9);
            // Leaves shrink towards the tip: 9.72 long at the first pair and 6.71 at the last.
            EXPECT_NEAR(l.length, 10 * (1 - 0.35 * t), 1e-9);
            EXPECT_NEAR(l.width, 0.32 * l.length, 1e-9);
        }
    }
    EXPECT_NEAR(leaves[0].base.x(), 8, 1e-9);
    EXPECT_NEAR(leaves[12].base.x(), 94, 1e-9);
    const auto &tip = leaves[14];
    EXPECT_EQ(tip.base, QPointF(100, 0));
    EXPECT_NEAR(tip.length, 7, 1e-9);
    EXPECT_NEAR(tip.width, 2.5, 1e-9);

    // On a bent branch the tangent follows B'(t) and the tip follows P2 - P1.
    const auto bent = Heraldry::laurelLeaves({0, 0}, {0, 100}, {100, 100}, 10);
    // Adding 0.75 undoes the first leaf's opening and leaves the bare tangent. At t = 0.08 it is
    // (16, 184), almost straight along the first leg.
    EXPECT_NEAR(bent[0].angle + 0.75, std::atan2(2 * 0.92 * 100, 2 * 0.08 * 100), 1e-9);
    EXPECT_NEAR(bent[14].angle, 0, 1e-9);
}

TEST(Laurel, StrokesTheStemWithRoundCapsThenFillsFifteenLeaves)
{
    PaintRecorder rec;
    {
        QPainter p(&rec);
        Heraldry::laurel(p, {0, 0}, {50, 40}, {100, 0}, QBrush(Qt::blue), 12, 1.5);
    }
    // One stroke for the stem and 15 fills, for seven pairs and the tip. The stem comes first so
    // that the leaves cover it.
    ASSERT_EQ(rec.ops().size(), 16u);
    EXPECT_TRUE(rec.ops()[0].isStroke());
    EXPECT_EQ(rec.ops()[0].pen.capStyle(), Qt::RoundCap);
    EXPECT_DOUBLE_EQ(rec.ops()[0].pen.widthF(), 1.5);
    EXPECT_EQ(rec.ops()[0].pen.color(), QColor(Qt::blue));
    for (size_t i = 1; i < rec.ops().size(); ++i)
        EXPECT_TRUE(rec.ops()[i].isFill());
}

TEST(Rosette, SixLeavesSixtyDegreesApart)
{
    PaintRecorder rec;
    {
        QPainter p(&rec);
        // The rosette takes no centre; it is drawn around the painter's origin, so the caller has
        // to translate first.
        p.translate(100, 100);
        Heraldry::rosette(p, QBrush(Qt::black), 30);
    }
    ASSERT_EQ(rec.ops().size(), 6u);
    for (int k = 0; k < 6; ++k) {
        const double a = k * std::numbers::pi / 3;
        // For k = 1 the angle is 60° and the expected tip is about (115, 126).
        const QPointF tip(100 + 30 * std::cos(a), 100 + 30 * std::sin(a));
        // The leaf's tip is the path point farthest from the centre.
        const QPainterPath &path = rec.ops()[size_t(k)].path;
        double best = 0;
        QPointF far;
        // The elements include the control points of curves, so this search relies on none of them
        // lying farther out than the tip.
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPointF pt = path.elementAt(e);
            const double d = std::hypot(pt.x() - 100, pt.y() - 100);
            if (d > best) {
                best = d;
                far = pt;
            }
        }
        EXPECT_NEAR(far.x(), tip.x(), 1e-6) << k;
        EXPECT_NEAR(far.y(), tip.y(), 1e-6) << k;
    }
}

} // namespace
} // namespace orvane
