/*
 * Paints the mascot and the confetti burst off screen and checks the resulting pixels. input()
 * describes a frame, mascot() paints it through SpritePainter, and the image goes on to a sheet, a
 * golden or a direct comparison. The sheets are meant for the eye, so their tests assert just
 * coarse facts, while the golden cases pin chosen frames. Progress, loop phase and blink are
 * handed in as numbers, so no test has to wait for an animation. Whether a pixel is painted is
 * decided by exact comparison with the fill colour.
 */
#include "render_harness.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/motion/confetti_burst.h"
#include "shared/design/sprite/orvane_sprite.h"
#include "shared/design/sprite/sprite_painter.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane {
namespace {

using namespace test::render;

constexpr double kSize = 72;
constexpr double kSpriteDpr = 2;

QImage mascot(SpriteFrameInput in, const AppV2Palette &palette = AppV2Palette::light(), double size = kSize)
{
    // The whole reach of the drawing, not only the mascot's box.
    const SpriteColors colors = SpriteColors::fromPalette(palette);
    // The bounds may begin left of or above the mascot's box, so the painter is moved by their
    // negated corner: a corner at (-10, -6) would shift the drawing by (10, 6) and bring it wholly
    // into the image.
    const QRectF bounds = SpritePainter::paintBounds(size);
    return paintImage(
        bounds.size(), kSpriteDpr,
        [&](QPainter &p) {
            p.translate(-bounds.topLeft());
            SpritePainter::paint(p, size, in, colors);
        },
        palette.card);
}

// Fields not named here, blink among them, keep the defaults of SpriteFrameInput. An empty loop
// stands for a frame without a loop phase.
SpriteFrameInput input(SpriteMood mood, SpriteAccessory accessory, double action, std::optional<double> loop = {})
{
    SpriteFrameInput in;
    in.mood = mood;
    in.accessory = accessory;
    in.action = action;
    in.loop = loop;
    return in;
}

// The length of this list is also the column count of the mood and accessory sheets, so a row
// shows one action from start to rest. The last entry has to stay 1.0: the accessory check below
// compares the last cell with a bare mascot at 1.0.
const std::vector<double> kProgress = {0.0, 0.15, 0.3, 0.5, 0.7, 0.85, 1.0};

// The share of pixels that differ from `background`.
double paintedFraction(const QImage &image, const QColor &background)
{
    // A pixel counts as painted unless it equals the background exactly, antialiased edges
    // included. The caller must therefore pass the very colour the image was filled with; for
    // mascot() that is the palette's card colour.
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    qint64 painted = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != background.rgba())
                ++painted;
    // The lower bound of 1 makes an empty image yield 0 instead of a division by zero.
    return double(painted) / double(qMax(1, img.width() * img.height()));
}
// With a tolerance of 0, a single step in one channel is enough. Both images must have the same
// size, since compare counts no pixels otherwise.
bool differ(const QImage &a, const QImage &b)
{
    return compare(a, b, 0).differing > 0;
}

// Sheets for a person to look at: every mood and every accessory through its action.
TEST(SpriteRenderTest, WritesContactSheetsOfMoodsAndAccessories)
{
    for (const auto *palette : {&AppV2Palette::light(), &AppV2Palette::dark()}) {
        std::vector<QImage> cells;
        QStringList captions;
        for (SpriteMood mood : allSpriteMoods())
            for (double x : kProgress) {
                cells.push_back(mascot(input(mood, SpriteAccessory::none, x), *palette));
                captions << QStringLiteral("%1 %2").arg(spriteMoodName(mood)).arg(x);
                EXPECT_GT(paintedFraction(cells.back(), palette->card), 0.05)
                    << spriteMoodName(mood).toStdString() << " at " << x << " draws the mascot";
            }
        const QString name = palette->isDark() ? "sprite_moods_dark" : "sprite_moods";
        EXPECT_FALSE(save(contactSheet(cells, int(kProgress.size()), captions, palette->background), name).isEmpty());
    }

    // Four accessories to a sheet, so that each stays legible.
    std::vector<QImage> cells;
    QStringList captions;
    const auto &accessories = allSpriteAccessories();
    // The last sheet may hold fewer than four accessories. File numbers start at 1: first = 4
    // gives 4 / 4 + 1 = 2.
    for (std::size_t first = 0; first < accessories.size(); first += 4) {
        cells.clear();
        captions.clear();
        for (std::size_t i = first; i < first + 4 && i < accessories.size(); ++i) {
            const SpriteAccessory accessory = accessories[i];
            const SpriteMood mood = accessory == SpriteAccessory::sweat ? SpriteMood::sorry : SpriteMood::idle;
            for (double x : kProgress) {
                cells.push_back(mascot(input(mood, accessory, x)));
                captions << QStringLiteral("%1 %2").arg(spriteAccessoryName(accessory)).arg(x);
            }
            // The bare mascot is painted in the same mood at the same progress, so the accessory
            // alone can account for a difference. The entry none is left out because it would be
            // compared with itself.
            if (accessory != SpriteAccessory::none) {
                EXPECT_TRUE(differ(cells.back(), mascot(input(mood, SpriteAccessory::none, 1.0))))
                    << spriteAccessoryName(accessory).toStdString() << " shows on the mascot";
            }
        }
        save(contactSheet(cells, int(kProgress.size()), captions, AppV2Palette::light().background),
             QStringLiteral("sprite_accessories_%1").arg(first / 4 + 1));
    }

    // Every accent at rest, and a blink.
    cells.clear();
    captions.clear();
    for (const AccentPreset &accent : AccentPreset::values()) {
        cells.push_back(
            mascot(input(SpriteMood::happy, SpriteAccessory::none, 1.0), AppV2Palette::of(Brightness::light, accent)));
        captions << accent.name();
        // The first accent is the reference. Later ones are compared with it, not with one
        // another.
        if (cells.size() > 1) {
            EXPECT_TRUE(differ(cells.back(), cells.front())) << accent.name().toStdString() << " tints the mascot";
        }
    }
    // Has the same default mood, accessory and action as the blink frames below, so blink is the
    // one input that differs.
    const QImage openEyes = mascot(SpriteFrameInput{});
    for (double t : {0.0, 0.2, 0.35, 0.5, 0.65, 0.8}) {
        SpriteFrameInput in;
        in.blink = t;
        cells.push_back(mascot(in));
        captions << QStringLiteral("blink %1").arg(t);
        if (t == 0.5) {
            EXPECT_TRUE(differ(cells.back(), openEyes)) << "mid-blink closes the eyes";
        }
    }
    save(contactSheet(cells, 6, captions, AppV2Palette::light().background), "sprite_accents_blink");
}

// The name serves twice: idle_rest makes the golden sprite_idle_rest.png and the suffix of the
// test's name. GoogleTest wants it unique and built from letters, digits and underscores.
struct GoldenCase {
    const char *name;
    SpriteMood mood;
    SpriteAccessory accessory;
    double action;
    std::optional<double> loop;
    bool dark;
};

class SpriteGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(SpriteGoldenTest, MatchesItsGolden)
{
    const auto &c = GetParam();
    // Size and pixel ratio fix the image's dimensions. A change to the 96 here or to kSpriteDpr
    // makes these goldens fail on size until they are rewritten.
    const QImage image =
        mascot(input(c.mood, c.accessory, c.action, c.loop), c.dark ? AppV2Palette::dark() : AppV2Palette::light(), 96);
    EXPECT_TRUE(matchesGolden(image, QStringLiteral("sprite_%1").arg(c.name)));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SpriteGoldenTest,
    ::testing::Values(GoldenCase{"idle_rest", SpriteMood::idle, SpriteAccessory::none, 1.0, {}, false},
                      GoldenCase{"happy_party_hat_mid", SpriteMood::happy, SpriteAccessory::partyHat, 0.5, {}, false},
                      GoldenCase{"sad_tears_rest", SpriteMood::sad, SpriteAccessory::tears, 1.0, {}, false},
                      GoldenCase{"thinking_loop", SpriteMood::thinking, SpriteAccessory::none, 1.0, 0.3, true},
                      GoldenCase{"angry_anger_mid", SpriteMood::angry, SpriteAccessory::anger, 0.3, {}, false},
                      GoldenCase{
                          "smirk_sunglasses_rest", SpriteMood::smirk, SpriteAccessory::sunglasses, 1.0, {}, true},
                      GoldenCase{"shy_arms_rest", SpriteMood::shy, SpriteAccessory::arms, 1.0, {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SpriteRenderTest, TheItemPaintsExactlyWhatThePainterDraws)
{
    // The item is not placed in a window, so no action starts and it stays at its rest pose, which
    // is the 1.0 asked of the painter below. Size, ratio and background have to agree too, as not
    // one pixel may differ.
    OrvaneSprite item;
    item.setMood(SpriteMood::surprised);
    item.setAccessory(SpriteAccessory::check);
    item.setSpriteSize(kSize);
    const QImage fromItem = paintItem(*item.canvas(), kSpriteDpr, AppV2Palette::light().card);
    const QImage direct = mascot(input(SpriteMood::surprised, SpriteAccessory::check, 1.0));
    const ImageDiff diff = compare(fromItem, direct, 0);
    EXPECT_TRUE(diff.sameSize);
    EXPECT_EQ(diff.differing, 0);
}

TEST(SpriteRenderTest, TheHarnessSeesADifferentFrameAsDifferent)
{
    const QImage a = mascot(input(SpriteMood::idle, SpriteAccessory::none, 1.0));
    const QImage b = mascot(input(SpriteMood::happy, SpriteAccessory::none, 1.0));
    // Uses the default limits of matchesGolden, 24 and 0.01, and so shows that a golden test would
    // notice the wrong mood.
    const ImageDiff diff = compare(a, b, 24);
    EXPECT_TRUE(diff.sameSize);
    EXPECT_GT(diff.fraction, 0.01);
    EXPECT_EQ(compare(a, a, 0).differing, 0);
}

TEST(ConfettiRenderTest, WritesABurstThroughItsFlight)
{
    const std::vector<QColor> colors = ConfettiBurst::colorsOf(AppV2Palette::light());
    // A fixed start value gives the same particles on every run.
    quint32 state = 12345;
    auto random = [&state] {
        // The unsigned arithmetic wraps at 32 bits, as intended for such a generator. Dropping the
        // low 8 bits leaves 24, so the quotient lies in [0, 1): at most 16777215 / 16777216.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24);
    };
    const auto particles = ConfettiBurst::makeParticles(28, colors, random);
    std::vector<QImage> cells;
    QStringList captions;
    // The lowest row that holds a particle.
    auto lowest = [](const QImage &image, const QColor &background) {
        const QImage img = image.convertToFormat(QImage::Format_ARGB32);
        // Searches from the bottom up, so the first painted pixel found settles the row. y grows
        // downwards, hence a larger result means lower on the image; -1 means nothing was painted.
        for (int y = img.height() - 1; y >= 0; --y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != background.rgba())
                    return y;
        return -1;
    };
    const QColor background = AppV2Palette::light().background;
    // The checks after the loop pick frames by index: 0 is t 0.05, 2 is 0.4, 4 is 0.75 and 5 is
    // 0.9. A change to this list has to keep them in step.
    for (double t : {0.05, 0.2, 0.4, 0.6, 0.75, 0.9}) {
        cells.push_back(paintImage(
            {420, 560}, 1,
            [&](QPainter &p) {
                ConfettiBurst::paintFrame(p, {210, 360}, particles, t);
            },
            background));
        captions << QStringLiteral("t %1").arg(t);
        // The frame at 0.9 is left out because the burst may have faded by then.
        if (t < 0.8) {
            EXPECT_GT(paintedFraction(cells.back(), background), 0.0) << "particles are visible at t " << t;
        }
        if (cells.size() > 1) {
            EXPECT_TRUE(differ(cells[cells.size() - 2], cells.back())) << "the burst moves between frames";
        }
    }
    EXPECT_GT(lowest(cells[4], background), lowest(cells[0], background)) << "the confetti falls";
    EXPECT_LT(paintedFraction(cells[5], background), paintedFraction(cells[2], background)) << "and fades at the end";
    save(contactSheet(cells, 6, captions, Qt::white), "confetti");
}

} // namespace
} // namespace orvane
