/*
 * Checks the frames SpritePainter composes: which parts a mood draws, where they sit, and their
 * colours and order. Most tests call frame() with a width, mood, accessory and action progress,
 * pick parts with shapesOf and compare them with formulas in fractions of the width or the body
 * radius. Action 1 stands for rest, so movement is tested at an earlier moment. A shape's path is
 * in the body's own coordinates, while bounds() gives it as placed in the box. One test paints
 * into an image and reads real pixels.
 */
#include "sprite_test_support.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane {
namespace {

using namespace test;
using std::numbers::pi;

// The lengths follow from the width: radius 0.43 · 40 = 17.2, body centre 0.52 · 40 = 20.8 down,
// shadow centre 1.04 · 40 = 41.6 down.
TEST(SpritePainterTest, AFortyPixelMascotHasItsWorkedGeometry)
{
    const auto shapes = frame(40, SpriteMood::idle);
    EXPECT_DOUBLE_EQ(SpritePainter::bodyRadius(40), 17.2);
    const QRectF body = shapesOf(shapes, SpritePart::body).at(0).bounds();
    EXPECT_NEAR(body.center().x(), 20, 1e-9);
    EXPECT_NEAR(body.center().y(), 20.8, 1e-9);
    EXPECT_NEAR(body.width(), 2 * 17.2, 1e-9);
    const QRectF shadow = shapesOf(shapes, SpritePart::shadow).at(0).bounds();
    EXPECT_NEAR(shadow.center().x(), 20, 1e-9);
    EXPECT_NEAR(shadow.center().y(), 41.6, 1e-9);
    EXPECT_NEAR(shadow.width(), 1.3 * 17.2, 1e-9);
    EXPECT_NEAR(shadow.height(), 0.22 * 17.2, 1e-9);
}

TEST(SpritePainterTest, TheShadowShrinksAndFadesAsTheBodyRises)
{
    // idle at a quarter of its action: lifted by 0.1 of the width.
    const auto up = frame(100, SpriteMood::idle, SpriteAccessory::none, 0.25);
    const auto shadow = shapesOf(up, SpritePart::shadow).at(0);
    // Lifted by 10 px, the shadow keeps 1 − 0.22 = 0.78 of both its width and its opacity: 43.6 px
    // and 0.078.
    const double g = 1 - 2.2 * 0.1;
    EXPECT_NEAR(shadow.bounds().width(), 1.3 * 43 * g, 1e-6);
    EXPECT_NEAR(shadow.color().alphaF(), 0.1 * g, 0.005);
    EXPECT_NEAR(shapesOf(up, SpritePart::body).at(0).bounds().center().y(), 52 - 10, 1e-6);
}

TEST(SpritePainterTest, ABlinkClosesTheEyesForTheMiddleHundredMilliseconds)
{
    const auto &face = SpriteFace::of(SpriteMood::idle);
    const SpritePose rest;
    struct Case {
        double t;
        SpritePart eye;
    };
    // The times sit on both sides of the 0.18 threshold: t = 0.3 leaves 1 − 0.809 = 0.191, still
    // open, and t = 0.31 leaves 0.173, closed; 0.69 and 0.7 mirror them.
    for (const Case c :
         {Case{0.0, SpritePart::eyeOpen}, Case{0.3, SpritePart::eyeOpen}, Case{0.31, SpritePart::eyeClosed},
          Case{0.5, SpritePart::eyeClosed}, Case{0.69, SpritePart::eyeClosed}, Case{0.7, SpritePart::eyeOpen},
          Case{1.0, SpritePart::eyeOpen}}) {
        const auto shapes = frame(64, SpriteMood::idle, SpriteAccessory::none, 1.0, c.t);
        EXPECT_EQ(countOf(shapes, c.eye), 2) << "t=" << c.t;
        EXPECT_NEAR(SpritePainter::eyeOpenness(face, rest, c.t), 1 - std::sin(pi * c.t), 1e-12);
    }
    // The closed stretch: 1 − sin(πt) < 0.18 from t ≈ 0.306 to t ≈ 0.694.
    const double edge = std::asin(0.82) / pi;
    EXPECT_NEAR(edge, 0.306, 0.001);
    EXPECT_NEAR((1 - 2 * edge) * 260, 100, 1);
}

TEST(SpritePainterTest, SurprisedEyesAreClampedAtOneAndAHalf)
{
    const SpritePose p = sprite::poseAt(SpriteMood::surprised, SpriteAccessory::none, {}, 0.3);
    // Blink time 1.0 takes nothing away, as sin(π) is 0, so only the limit of 1.5 holds the value
    // down. The drawn eye must use the same clamped value: 14.835 · 1.5 = 22.25 px high.
    EXPECT_DOUBLE_EQ(SpritePainter::eyeOpenness(SpriteFace::of(SpriteMood::surprised), p, 1.0), 1.5);
    const auto eye = shapesOf(frame(100, SpriteMood::surprised, SpriteAccessory::none, 0.3), SpritePart::eyeOpen).at(0);
    const double f = 0.3 * 43 * 1.15;
    EXPECT_NEAR(eye.path.boundingRect().height(), f * 1.5, 1e-9);
}

// Which eyes and mouth each mood's face draws at rest.
TEST(SpritePainterTest, EachMoodDrawsItsFace)
{
    struct Case {
        SpriteMood mood;
        SpritePart left, right;
        std::optional<SpritePart> mouth;
        bool brows;
    };
    const Case cases[] = {
        {SpriteMood::idle, SpritePart::eyeOpen, SpritePart::eyeOpen, SpritePart::mouthCurve, false},
        {SpriteMood::happy, SpritePart::eyeArc, SpritePart::eyeArc, SpritePart::mouthCurve, false},
        {SpriteMood::thinking, SpritePart::eyeOpen, SpritePart::eyeOpen, std::nullopt, false},
        {SpriteMood::sad, SpritePart::eyeOpen, SpritePart::eyeOpen, SpritePart::mouthCurve, false},
        {SpriteMood::sleepy, SpritePart::eyeClosed, SpritePart::eyeClosed, SpritePart::mouthCurve, false},
        {SpriteMood::surprised, SpritePart::eyeOpen, SpritePart::eyeOpen, SpritePart::mouthOpen, false},
        {SpriteMood::laugh, SpritePart::eyeArc, SpritePart::eyeArc, SpritePart::mouthOpen, false},
        {SpriteMood::angry, SpritePart::eyeOpen, SpritePart::eyeOpen, SpritePart::mouthCurve, true},
        {SpriteMood::shy, SpritePart::eyeArc, SpritePart::eyeArc, SpritePart::mouthCurve, false},
        {SpriteMood::smirk, SpritePart::eyeOpen, SpritePart::eyeWink, SpritePart::mouthSmirk, false},
        {SpriteMood::speechless, SpritePart::eyeBar, SpritePart::eyeBar, SpritePart::mouthFlat, false},
        {SpriteMood::sorry, SpritePart::eyeClosed, SpritePart::eyeClosed, SpritePart::mouthCurve, true},
    };
    // The lists name the other kinds as well as the expected one, so a second kind drawn on top by
    // mistake is counted too.
    const std::vector<SpritePart> eyes = {SpritePart::eyeStar, SpritePart::eyeWink,   SpritePart::eyeBar,
                                          SpritePart::eyeArc,  SpritePart::eyeClosed, SpritePart::eyeOpen};
    const std::vector<SpritePart> mouths = {SpritePart::mouthOpen, SpritePart::mouthSmirk, SpritePart::mouthFlat,
                                            SpritePart::mouthCurve};
    for (const auto &c : cases) {
        SCOPED_TRACE(spriteMoodName(c.mood).toStdString());
        const auto shapes = frame(64, c.mood);
        std::vector<SpriteShape> drawnEyes;
        for (const auto &s : shapes)
            if (std::find(eyes.begin(), eyes.end(), s.part) != eyes.end())
                drawnEyes.push_back(s);
        // Ends the test on failure, since two elements are indexed below. Index −1 marks the left
        // eye, which must be drawn first.
        ASSERT_EQ(drawnEyes.size(), 2u);
        EXPECT_EQ(drawnEyes[0].index, -1);
        EXPECT_EQ(drawnEyes[0].part, c.left);
        EXPECT_EQ(drawnEyes[1].part, c.right);
        int mouthCount = 0;
        for (const auto &s : shapes)
            if (std::find(mouths.begin(), mouths.end(), s.part) != mouths.end()) {
                ++mouthCount;
                // An empty optional equals no part, so a mouth drawn on the thinking face fails
                // here too.
                EXPECT_EQ(s.part, c.mouth);
            }
        EXPECT_EQ(mouthCount > 0, c.mouth.has_value());
        EXPECT_EQ(countOf(shapes, SpritePart::brow), c.brows ? 2 : 0);
        EXPECT_EQ(countOf(shapes, SpritePart::thoughtDot), c.mood == SpriteMood::thinking ? 3 : 0);
        EXPECT_EQ(countOf(shapes, SpritePart::sleepZ), c.mood == SpriteMood::sleepy ? 2 : 0);
        EXPECT_EQ(countOf(shapes, SpritePart::angerTint), c.mood == SpriteMood::angry ? 1 : 0);
    }
}

// A larger y is a lower point. Element 0 of a brow's path is its inner end, so tracing the brow
// the other way would turn both slant checks round.
TEST(SpritePainterTest, AngryBrowsSlantInwardAndSorryBrowsOutward)
{
    // Left brow (first): inner end is its right end. Angry: inner end low (larger y).
    const auto angry = shapesOf(frame(100, SpriteMood::angry), SpritePart::brow).at(0).path;
    EXPECT_GT(angry.elementAt(0).y, angry.elementAt(1).y);
    const auto sorry = shapesOf(frame(100, SpriteMood::sorry), SpritePart::brow).at(0).path;
    EXPECT_LT(sorry.elementAt(0).y, sorry.elementAt(1).y);
    // inner end = eye centre x − s·0.85e, with s = −1 for the left brow: to the right of the eye.
    EXPECT_GT(angry.elementAt(0).x, angry.elementAt(1).x);
}

TEST(SpritePainterTest, SadAndSorryBodiesUseTheDimmedGradient)
{
    const SpriteColors colors = testColors();
    for (SpriteMood mood : allSpriteMoods()) {
        // Copied out of the temporary list, because the gradient pointer below belongs to this
        // shape's brush and must not outlive it.
        const auto body = shapesOf(frame(64, mood), SpritePart::body).at(0);
        const auto *gradient = body.brush.gradient();
        // This check and the one on the size end the test when they fail: gradient() is null for a
        // plain brush, and the stops are indexed up to 2.
        ASSERT_TRUE(gradient);
        const auto stops = gradient->stops();
        ASSERT_EQ(stops.size(), 3);
        EXPECT_DOUBLE_EQ(stops[1].first, 0.55);
        const bool dim = mood == SpriteMood::sad || mood == SpriteMood::sorry;
        for (int i = 0; i < 3; ++i) {
            const QColor expected = dim ? mixColor(colors.body[i], colors.dim, 0.35) : colors.body[i];
            EXPECT_EQ(stops[i].second, expected) << spriteMoodName(mood).toStdString() << " stop " << i;
        }
    }
}

TEST(SpritePainterTest, AngryTintPulsesDuringTheActionAndRestsAtItsBase)
{
    const auto rest = shapesOf(frame(64, SpriteMood::angry), SpritePart::angerTint).at(0);
    EXPECT_NEAR(rest.color().alphaF(), 0.18, 0.005);
    // 6π/12 = π/2, the first peak of the sine. The pulse fades as the action runs, leaving 0.12 ·
    // 11/12 = 0.11 on top of 0.18, so 0.29.
    const double x = 1.0 / 12; // |sin(6πx)| = 1
    const auto pulse = shapesOf(frame(64, SpriteMood::angry, SpriteAccessory::none, x), SpritePart::angerTint).at(0);
    EXPECT_NEAR(pulse.color().alphaF(), 0.18 + 0.12 * (1 - x), 0.005);
}

TEST(SpritePainterTest, LaughingMouthPulsesOnlyDuringTheAction)
{
    const double r = 43;
    // Reads the path without the shape's transform, so a lift or tilt of the body stays out of the
    // figure.
    auto mouthBottom = [&](double x) {
        return shapesOf(frame(100, SpriteMood::laugh, SpriteAccessory::none, x), SpritePart::mouthOpen)
            .at(0)
            .path.boundingRect()
            .bottom();
    };
    EXPECT_NEAR(mouthBottom(1.0), 0.2 * r * (1 + 1.4 * 0.75), 1e-6); // pulse factor 0.75 at rest
    // At 1/24 the pulse factor is 0.75 + 0.25 = 1, so the lower edge drops from 8.6 · 2.05 = 17.63
    // to 8.6 · 2.4 = 20.64.
    EXPECT_NEAR(mouthBottom(1.0 / 24), 0.2 * r * (1 + 1.4 * (0.75 + 0.25)), 1e-6);
}

TEST(SpritePainterTest, StarEyesKeepTheMoodsBrows)
{
    const auto shapes = frame(64, SpriteMood::angry, SpriteAccessory::starEyes);
    EXPECT_EQ(countOf(shapes, SpritePart::eyeStar), 2);
    EXPECT_EQ(countOf(shapes, SpritePart::eyeOpen), 0);
    EXPECT_EQ(countOf(shapes, SpritePart::brow), 2);
}

TEST(SpritePainterTest, SunglassesRestOnTheEyeLineWhateverTheSidewaysGaze)
{
    const double r = 43;
    for (SpriteMood mood : {SpriteMood::idle, SpriteMood::shy, SpriteMood::smirk}) {
        SCOPED_TRACE(spriteMoodName(mood).toStdString());
        const auto &face = SpriteFace::of(mood);
        // Only the vertical gaze enters the expected height, and the expected x below has no gaze
        // at all: a lens stays at ±0.36 · 43 = ±15.48 even for a mood that looks sideways.
        const double ye = -0.08 * r + face.gaze.y() * 0.12 * r;
        const double f = 0.3 * r * face.eyeSize;
        const auto lenses = shapesOf(frame(100, mood, SpriteAccessory::sunglasses), SpritePart::lens);
        ASSERT_EQ(lenses.size(), 2u);
        for (const auto &lens : lenses) {
            const QRectF local = lens.path.boundingRect();
            EXPECT_NEAR(local.center().x(), lens.index * 0.36 * r, 1e-9);
            EXPECT_NEAR(local.center().y(), ye + 0.05 * f, 1e-9);
            EXPECT_NEAR(local.width(), 0.42 * r, 1e-9);
        }
    }
    // While they slide in they start 0.9·r higher.
    const auto start = shapesOf(frame(100, SpriteMood::idle, SpriteAccessory::sunglasses, 0.0), SpritePart::lens).at(0);
    // Idle's vertical gaze is taken as 0 and its eye size as 1, which is why neither appears here:
    // −3.44 + 0.645 − 38.7 = −41.495.
    EXPECT_NEAR(start.path.boundingRect().center().y(), -0.08 * r + 0.05 * 0.3 * r - 0.9 * r, 1e-9);
}

TEST(SpritePainterTest, TearsRunAndDropsFallOnlyDuringTheAction)
{
    const auto rest = frame(64, SpriteMood::sad, SpriteAccessory::tears);
    EXPECT_EQ(countOf(rest, SpritePart::tearStream), 2);
    EXPECT_EQ(countOf(rest, SpritePart::tearDrop), 0);
    const auto running = frame(64, SpriteMood::sad, SpriteAccessory::tears, 0.5);
    EXPECT_EQ(countOf(running, SpritePart::tearDrop), 2);
}

TEST(SpritePainterTest, AccessoriesAreDrawnLastOutsideTheBodysTilt)
{
    // Mid-wave the body tilts; the hand keeps its own angle about the centre.
    const double x = 0.1;
    const SpritePose pose = sprite::poseAt(SpriteMood::idle, SpriteAccessory::wave, {}, x);
    // Without a tilt the checks below would pass even if the hand turned with the body, so the
    // chosen moment must have one.
    ASSERT_NE(pose.tilt, 0.0);
    const auto shapes = frame(100, SpriteMood::idle, SpriteAccessory::wave, x);
    EXPECT_EQ(shapes.back().part, SpritePart::motionArc);
    const auto hand = shapesOf(shapes, SpritePart::hand).at(0);
    // The centre comes from the pose, so the hand follows the body's lift but not its tilt. It
    // climbs from 0.05 to 0.35 of the radius above that centre as rise goes from 0 to 1.
    const QPointF c = SpritePainter::bodyCentre(100, pose);
    const double rise = sprite::easeOut(sprite::seg(x, 0, 0.15));
    EXPECT_NEAR(hand.transform.dx(), c.x() + 1.02 * 43, 1e-9);
    EXPECT_NEAR(hand.transform.dy(), c.y() - (0.05 + 0.3 * rise) * 43, 1e-9);
    // At reveal 1 the sine of 6π is 0, which leaves the 0.2 rad the wave settles at.
    const double phi = 0.2 + 0.55 * std::sin(6 * pi * pose.reveal);
    EXPECT_NEAR(std::atan2(hand.transform.m12(), hand.transform.m11()), phi, 1e-9);
}

TEST(SpritePainterTest, PaintsTheBodyInTheAccentAndLeavesTheCornersClear)
{
    // Taller than wide because the shadow hangs below the body: it ends near 1.04 · 64 + 0.11 ·
    // 27.52 = 69.6.
    QImage image(64, 72, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        SpritePainter::paint(painter, 64, SpriteFrameInput{}, testColors());
    }
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(63, 0)), 0);
    // Below the right eye, clear of the face: the body's main tone, lightened by the highlight.
    const QColor body = QColor::fromRgba(image.pixel(32 + 10, 33 + 20));
    EXPECT_EQ(body.alpha(), 255);
    const QColor main = testColors().body[1];
    EXPECT_NEAR(body.hueF(), main.hueF(), 0.05);
}

// The mascot's canvas must hold every frame of every mood and accessory.
TEST(SpritePainterTest, EveryFrameStaysWithinThePaintBounds)
{
    for (double w : {24.0, 100.0}) {
        const QRectF bounds = SpritePainter::paintBounds(w);
        // Starts null, so the first shape sets it. Each mood and accessory pair adds 101 action
        // steps, with and without a loop value.
        QRectF reach;
        for (SpriteMood mood : allSpriteMoods())
            for (SpriteAccessory accessory : allSpriteAccessories())
                for (int i = 0; i <= 100; ++i)
                    for (std::optional<double> loop : {std::optional<double>(), std::optional<double>(0.5)})
                        for (const auto &s : frame(w, mood, accessory, i / 100.0, 1.0, loop)) {
                            // bounds() leaves out the pen, hence the added half width. The 1 px
                            // margin does not scale, so it weighs most at w = 24.
                            const double pad = s.stroked() ? s.pen.widthF() / 2 + 1 : 1; // stroke and antialiasing
                            reach |= s.bounds().adjusted(-pad, -pad, pad, pad);
                        }
        EXPECT_TRUE(bounds.contains(reach)) << "w=" << w << " reach " << reach.left() << "," << reach.top() << " "
                                            << reach.right() << "," << reach.bottom();
        // ...and it is not much larger than it needs to be.
        EXPECT_LT(bounds.width() * bounds.height(), 1.3 * reach.width() * reach.height());
    }
}

TEST(SpritePainterTest, StarAndHeartShapes)
{
    const QRectF star = SpritePainter::star({10, 10}, 4).boundingRect();
    EXPECT_EQ(star, QRectF(6, 6, 8, 8));
    // A size of zero or less gives an empty path, so such a heart has nothing to fill.
    EXPECT_TRUE(SpritePainter::heart({0, 0}, 0).isEmpty());
    EXPECT_TRUE(SpritePainter::heart({0, 0}, -1).isEmpty());
    const QPainterPath heart = SpritePainter::heart({0, 0}, 10);
    EXPECT_NEAR(heart.boundingRect().bottom(), 9, 1e-9); // the point at 0.9·s
    EXPECT_TRUE(heart.contains(QPointF(0, 3)));
}

} // namespace
} // namespace orvane
