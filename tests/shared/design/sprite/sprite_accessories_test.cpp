/*
 * Checks the shapes that sprite::composeAccessory yields for an accessory at progress b, from 0 at
 * the start to 1 at rest, without painting a pixel. The tests get a list through accessory(), pick
 * parts out of it with countOf or shapesOf, and compare bounds, transform offsets and angles with
 * geometry written as fractions of the radius. No test depends on another, since accessory()
 * builds a new list around the same fixed centre on each call.
 */
#include "sprite_test_support.h"

#include <QLineF>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane {
namespace {

using namespace test;

// Accessory shapes around a fixed centre, so positions read in units of r.
constexpr double r = 50;
// With r = 50, the fractions (0.78, 0.68) are the point (239, 234). y grows downwards, so negative
// fractions lie above the centre.
const QPointF c(200, 200);

std::vector<SpriteShape> accessory(SpriteAccessory a, double b)
{
    std::vector<SpriteShape> out;
    sprite::composeAccessory(out, a, c, r, b, testColors());
    return out;
}

QPointF unitsFromCentre(QPointF p)
{
    return (p - c) / r;
}

// Transform offsets are compared at the default 1e-9, centres of path bounds at a looser 1e-6
// given by the caller.
void expectNear(QPointF actual, QPointF expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(SpriteAccessoriesTest, AtRestEveryAccessoryShowsItsFinalState)
{
    struct Case {
        SpriteAccessory accessory;
        std::vector<std::pair<SpritePart, int>> counts;
    };
    const Case cases[] = {
        {SpriteAccessory::none, {}},
        {SpriteAccessory::tears, {}}, // drawn with the face
        {SpriteAccessory::sunglasses, {}},
        {SpriteAccessory::starEyes, {}},
        {SpriteAccessory::hearts, {{SpritePart::heart, 3}}},
        {SpriteAccessory::sparkles, {{SpritePart::sparkle, 4}}},
        {SpriteAccessory::check, {{SpritePart::badgeRing, 1}, {SpritePart::badge, 1}, {SpritePart::checkMark, 1}}},
        {SpriteAccessory::anger, {{SpritePart::angerArc, 4}}},
        {SpriteAccessory::partyHat,
         {{SpritePart::hat, 1}, {SpritePart::hatStripe, 1}, {SpritePart::pompom, 1}, {SpritePart::hatConfetti, 6}}},
        {SpriteAccessory::rosette, {{SpritePart::rosette, 1}, {SpritePart::rosetteCentre, 1}}},
        {SpriteAccessory::sweat, {{SpritePart::sweatDrop, 1}, {SpritePart::sweatGlint, 1}}},
        {SpriteAccessory::arms, {{SpritePart::arm, 2}, {SpritePart::armHeart, 1}}},
        {SpriteAccessory::wave, {{SpritePart::hand, 1}}}, // no motion arcs at rest
        {SpriteAccessory::questionMark, {{SpritePart::questionCurve, 1}, {SpritePart::questionDot, 1}}},
        {SpriteAccessory::dots, {{SpritePart::dot, 3}}},
        {SpriteAccessory::salute, {{SpritePart::saluteHand, 1}}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(spriteAccessoryName(k.accessory).toStdString());
        const auto shapes = accessory(k.accessory, 1.0);
        // The sum catches parts the table does not list: arms must give 2 + 1 = 3 shapes, and an
        // accessory with an empty list must give none at all.
        int expectedTotal = 0;
        for (const auto &[part, n] : k.counts) {
            EXPECT_EQ(countOf(shapes, part), n);
            expectedTotal += n;
        }
        EXPECT_EQ(int(shapes.size()), expectedTotal);
    }
}

TEST(SpriteAccessoriesTest, AtTheStartTheBadgesAndSignsAreNotDrawnYet)
{
    for (SpriteAccessory a :
         {SpriteAccessory::check, SpriteAccessory::anger, SpriteAccessory::rosette, SpriteAccessory::sweat,
          SpriteAccessory::questionMark, SpriteAccessory::hearts, SpriteAccessory::sparkles, SpriteAccessory::dots})
        EXPECT_TRUE(accessory(a, 0.0).empty()) << spriteAccessoryName(a).toStdString();
    // The salute has no hidden start: its hand is already there at b = 0, at the pixel (250, 215),
    // and at(0) throws should the list be empty.
    const auto salute = accessory(SpriteAccessory::salute, 0.0).at(0);
    expectNear(unitsFromCentre({salute.transform.dx(), salute.transform.dy()}), {1, 0.3});
}

TEST(SpriteAccessoriesTest, FinalPositionsOfTheParts)
{
    // Hearts: two on the right, one on the left, later ones smaller and higher.
    const auto hearts = accessory(SpriteAccessory::hearts, 1.0);
    // Relies on the drawing order, hearts[j] being heart j. For j = 1: size 50 · 0.18 = 9, centre
    // x 200 − 50 · 0.94 = 153, bottom 200 − 56 + 8.1 = 152.1, where 0.9 · size is how far the
    // point hangs below the heart's own centre.
    for (int j = 0; j < 3; ++j) {
        const QRectF b = hearts[j].bounds();
        const double size = r * (0.22 - 0.04 * j);
        const double sigma = j == 1 ? -1 : 1;
        EXPECT_NEAR(b.center().x(), c.x() + r * sigma * (0.82 + 0.12 * j), 1e-6) << j;
        EXPECT_NEAR(b.bottom(), c.y() - r * (1.0 + 0.12 * j) + 0.9 * size, 1e-6) << j;
        EXPECT_NEAR(hearts[j].color().alphaF(), 0.95 - 0.15 * j, 0.005);
    }
    // Hat on the head with its confetti fallen by 0.15·r.
    const auto hat = accessory(SpriteAccessory::partyHat, 1.0);
    const QPointF H = c + QPointF(0.15 * r, -0.92 * r);
    EXPECT_NEAR(shapesOf(hat, SpritePart::hat).at(0).bounds().bottom(), H.y() + 0.08 * r, 1e-6);
    const auto piece = shapesOf(hat, SpritePart::hatConfetti).at(0);
    // Just above the horizontal on the left, as y grows downwards: the piece would lie at about
    // (140.7, 190.6) without the fall of 7.5 px.
    const double theta = -0.95 * std::numbers::pi;
    expectNear({piece.transform.dx(), piece.transform.dy()},
               c + QPointF(1.2 * r * std::cos(theta), 1.2 * r * std::sin(theta) + 0.15 * r));
    // Sweat: 0.25·r lower than it started.
    const QRectF drop = shapesOf(accessory(SpriteAccessory::sweat, 1.0), SpritePart::sweatDrop).at(0).bounds();
    EXPECT_NEAR(drop.top(), c.y() + (-0.6 + 0.25) * r - 0.22 * r, 1e-6);
    // Rosette upright at full size.
    const auto rosette = shapesOf(accessory(SpriteAccessory::rosette, 1.0), SpritePart::rosette).at(0);
    // The exact comparison needs the growth to end at precisely 1 and the turn at precisely 0.
    EXPECT_TRUE(rosette.transform.m12() == 0 && rosette.transform.m11() == 1);
    expectNear(unitsFromCentre({rosette.transform.dx(), rosette.transform.dy()}), {0.82, 0.55});
    // The arms end in front of the body at (±0.2, 0.62), holding the heart.
    for (const auto &arm : shapesOf(accessory(SpriteAccessory::arms, 1.0), SpritePart::arm)) {
        // The path's last point, so an arm must be traced towards the heart; index is −1 or 1 and
        // picks the side.
        const QPointF end = arm.path.currentPosition();
        expectNear(unitsFromCentre(end), {arm.index * 0.2, 0.62});
    }
    // The saluting hand reaches the brow.
    const auto salute = accessory(SpriteAccessory::salute, 1.0).at(0);
    expectNear(unitsFromCentre({salute.transform.dx(), salute.transform.dy()}), {0.78, -0.62});
    // atan2 of m12 and m11 reads the rotation back out of the matrix, whatever its uniform scale.
    // A negative angle is anticlockwise on screen.
    EXPECT_NEAR(std::atan2(salute.transform.m12(), salute.transform.m11()), -0.6, 1e-9);
    // The wave settles at 0.2 rad.
    const auto hand = accessory(SpriteAccessory::wave, 1.0).at(0);
    EXPECT_NEAR(std::atan2(hand.transform.m12(), hand.transform.m11()), 0.2, 1e-9);
    // Three dots above the right side.
    const auto dots = accessory(SpriteAccessory::dots, 1.0);
    for (int i = 0; i < 3; ++i)
        expectNear(unitsFromCentre(dots[i].bounds().center()), {0.62 + 0.2 * i, -0.98}, 1e-6);
}

TEST(SpriteAccessoriesTest, TheCheckMarkIsWrittenDuringTheLastSixtyPercent)
{
    auto markLength = [](double b) {
        const auto marks = shapesOf(accessory(SpriteAccessory::check, b), SpritePart::checkMark);
        return marks.empty() ? 0.0 : marks[0].path.length();
    };
    const double R = 0.34 * r;
    // The mark's corner points are in units of the badge radius R = 17, so its two strokes measure
    // 0.488 R + 0.894 R, about 23.49 px.
    const double full = QLineF(QPointF(-0.45, 0.02), QPointF(-0.1, 0.36)).length() * R +
                        QLineF(QPointF(-0.1, 0.36), QPointF(0.48, -0.32)).length() * R;
    EXPECT_EQ(markLength(0.4), 0.0);
    EXPECT_NEAR(markLength(1.0), full, 1e-6);
    // The badge grows from 0.6 of its size with an overshoot, the mark follows its radius.
    const auto badge = shapesOf(accessory(SpriteAccessory::check, 1.0), SpritePart::badge).at(0);
    EXPECT_NEAR(badge.bounds().width(), 2 * R, 1e-6);
    const auto ring = shapesOf(accessory(SpriteAccessory::check, 1.0), SpritePart::badgeRing).at(0);
    EXPECT_NEAR(ring.bounds().width(), 2 * (R + 0.05 * r), 1e-6);
    expectNear(unitsFromCentre(badge.bounds().center()), {0.78, 0.68}, 1e-6);
}

TEST(SpriteAccessoriesTest, TinyMascotsSkipSparklesTooSmallToSee)
{
    // At 1.5 px radius the stars measure 0.2·r·q·(0.8 + 0.2·sin(...)) < 0.5 px.
    std::vector<SpriteShape> out;
    // Calls the composer directly because accessory() is tied to r = 50. The same b = 1 there
    // gives all four stars, so only the size can account for those left out here.
    sprite::composeAccessory(out, SpriteAccessory::sparkles, {10, 10}, 3, 1.0, testColors());
    EXPECT_LT(int(out.size()), 4);
    for (const auto &s : out)
        EXPECT_GT(s.path.boundingRect().width() / 2, 0.5);
    EXPECT_EQ(accessory(SpriteAccessory::sparkles, 1.0).size(), 4u);
}

// The widths are sampled at a peak and at the trough after it: |sin(8πb)| is 1 at b = 0.0625 and
// 0.1875, and 0 at 0.125 and 0.25.
TEST(SpriteAccessoriesTest, AngerSignThrobsAndQuestionMarkPopsIn)
{
    auto angerWidth = [](double b) {
        QRectF all;
        for (const auto &s : accessory(SpriteAccessory::anger, b))
            all |= s.bounds();
        return all.width();
    };
    // Popped in by 15 %, then |sin(8πb)| throbs on top of it.
    EXPECT_GT(angerWidth(0.0625), angerWidth(0.125));
    EXPECT_GT(angerWidth(0.125 + 0.0625), angerWidth(0.25));
    const auto dot = shapesOf(accessory(SpriteAccessory::questionMark, 1.0), SpritePart::questionDot).at(0);
    // The dot hangs 0.85 · 11 = 9.35 px below the sign's anchor, which puts its centre at (247.5,
    // 166.85).
    const double s = 0.22 * r;
    expectNear(dot.bounds().center(), c + QPointF(0.95 * r, -0.85 * r + 0.85 * s), 1e-6);
    EXPECT_EQ(dot.color(), testColors().body[2]);
}

} // namespace
} // namespace orvane
