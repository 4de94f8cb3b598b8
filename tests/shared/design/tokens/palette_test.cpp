/*
 * Pins the colour tables and the rules that turn them into an AppV2Palette. The global style ids
 * pick the table for each brightness, the accent preset supplies the accent tones, and the global
 * card opacity thins the card and panel colours. The ids and the opacity are read when
 * AppV2Palette::of runs, so a test sets them first and builds the palette afterwards, and the
 * fixture resets them around each test. The rest covers card shadows, rounded outlines and the
 * lookup of backdrop modes.
 */
#include "design_statics.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/card_shadow.h"
#include "shared/design/vurire_colors.h"
#include "shared/design/vurire_radius.h"

#include <cmath>
#include <limits>

namespace orvane {
namespace {

using test::argb;

// Adds nothing to the base; it gives these tests their own suite name while the statics are still
// reset around each one.
class PaletteTest : public test::DesignStaticsTest {};

// An id counts only when spelled exactly and used on its own side. Arctic with a capital falls
// back to the day table, and night given as the light style does too, although it is a valid dark
// id.
TEST_F(PaletteTest, StyleIdsSelectTablesExactly)
{
    struct Case {
        const char *light;
        const char *dark;
        quint32 lightBackground;
        quint32 darkBackground;
        quint32 darkCard;
    };
    const Case cases[] = {
        {"day", "night", 0xFFF4F5F8, 0xFF0F1115, 0xFF181B21},
        {"arctic", "black", 0xFFE6EEF8, 0xFF000000, 0xFF111113},
        {"Arctic", "Black", 0xFFF4F5F8, 0xFF0F1115, 0xFF181B21},
        {"", "", 0xFFF4F5F8, 0xFF0F1115, 0xFF181B21},
        {"night", "day", 0xFFF4F5F8, 0xFF0F1115, 0xFF181B21},
    };
    for (const Case &c : cases) {
        // Starting from a std::string makes the plus signs join text; two char pointers cannot be
        // added.
        SCOPED_TRACE(std::string(c.light) + "/" + c.dark);
        VurireColors::lightStyle = QString::fromLatin1(c.light);
        VurireColors::darkStyle = QString::fromLatin1(c.dark);
        EXPECT_EQ(argb(AppV2Palette::of(Brightness::light).background), c.lightBackground);
        const AppV2Palette dark = AppV2Palette::of(Brightness::dark);
        EXPECT_EQ(argb(dark.background), c.darkBackground);
        EXPECT_EQ(argb(dark.card), c.darkCard);
        EXPECT_EQ(dark.brightness, Brightness::dark);
    }
}

TEST_F(PaletteTest, NightRoyalPaletteHasEveryRole)
{
    const AppV2Palette p = AppV2Palette::of(Brightness::dark, AccentPreset::royal);
    EXPECT_EQ(argb(p.background), 0xFF0F1115u);
    EXPECT_EQ(argb(p.card), 0xFF181B21u);
    EXPECT_EQ(argb(p.elevated), 0xFF1F232Bu);
    EXPECT_EQ(argb(p.fill), 0xFF252A33u);
    EXPECT_EQ(argb(p.textPrimary), 0xFFF2F3F7u);
    EXPECT_EQ(argb(p.textSecondary), 0xFFA4A9B6u);
    EXPECT_EQ(argb(p.textTertiary), 0xFF6E7381u);
    EXPECT_EQ(argb(p.divider), 0xFF262A33u);
    EXPECT_EQ(argb(p.border), 0xFF333844u);
    EXPECT_EQ(argb(p.accent), 0xFF7257F6u);
    // The numbers fit 65 % of each accent channel in the dark: red 0x72 is 114, and 114 * 0.65 =
    // 74, which is 0x4A.
    EXPECT_EQ(argb(p.accentSoft), 0xFF4A39A0u);
    EXPECT_EQ(argb(p.success), 0xFF19C595u);
    EXPECT_EQ(argb(p.danger), 0xFFFF5147u);
    EXPECT_EQ(argb(p.warning), 0xFFFF9F1Au);
    EXPECT_EQ(argb(p.violet), 0xFF9171FFu);
    // These roles share a colour with another role, so they are compared with that role and not
    // with a literal. A change to card has to carry panel along.
    EXPECT_EQ(p.panel, p.card);
    EXPECT_EQ(p.muted, p.textTertiary);
    EXPECT_EQ(p.ink, p.textPrimary);
    EXPECT_EQ(p.inverse, p.textPrimary);
    EXPECT_EQ(argb(p.onAccent), 0xFFFFFFFFu);
    // Inverse surfaces take the light text colour in the dark theme, so what is drawn on them
    // needs a dark tone, here the same value as the background.
    EXPECT_EQ(argb(p.onInverse), 0xFF0F1115u);
    EXPECT_EQ(argb(p.gold), 0xFFD9B46Au);
    EXPECT_EQ(p.accentPreset, AccentPreset::royal);
    EXPECT_TRUE(p.isDark());
}

TEST_F(PaletteTest, ArcticTableAndAccentTones)
{
    VurireColors::lightStyle = QStringLiteral("arctic");
    const AppV2Palette p = AppV2Palette::of(Brightness::light, AccentPreset::royal);
    EXPECT_EQ(argb(p.fill), 0xFFE3EBF5u);
    EXPECT_EQ(argb(p.textSecondary), 0xFF5E6B80u);
    EXPECT_EQ(argb(p.border), 0xFFC9D5E4u);
    EXPECT_EQ(argb(p.onInverse), 0xFFFFFFFFu);
    EXPECT_EQ(argb(p.gold), 0xFFC99A3Eu);
    EXPECT_EQ(argb(p.accent), 0xFF5B3CF5u);
    // In the light theme the soft tone moves towards white instead: red 0x5B is 91, and 91 + 0.42
    // * (255 - 91) = 160, which is 0xA0.
    EXPECT_EQ(argb(p.accentSoft), 0xFFA08EF9u);
    EXPECT_FALSE(p.isDark());

    // Dark graphite keeps the accent visible instead of lightening near-black.
    const AppV2Palette g = AppV2Palette::of(Brightness::dark, AccentPreset::graphite);
    EXPECT_EQ(argb(g.accent), 0xFFB9BECAu);
    // The same 65 % rule as for dark royal: red 0xB9 is 185, and 185 * 0.65 = 120, which is 0x78.
    EXPECT_EQ(argb(g.accentSoft), 0xFF787C83u);
    EXPECT_EQ(g.accentPreset, AccentPreset::graphite);
}

// The middle colour is the accent itself. The first fits 82 % of it and the third a step of 22 %
// towards white: for light royal, red 91 gives 91 * 0.82 = 75 (0x4B) and 91 + 0.22 * 164 = 127
// (0x7F).
TEST_F(PaletteTest, SpriteColorsFollowAccentAndBrightness)
{
    struct Case {
        AccentPreset preset;
        Brightness brightness;
        std::array<quint32, 3> colors;
    };
    const Case cases[] = {
        {AccentPreset::royal, Brightness::light, {0xFF4B31C9, 0xFF5B3CF5, 0xFF7F67F7}},
        {AccentPreset::royal, Brightness::dark, {0xFF5D47CA, 0xFF7257F6, 0xFF917CF8}},
        {AccentPreset::graphite, Brightness::dark, {0xFF989CA6, 0xFFB9BECA, 0xFFC8CCD6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.preset.name().toStdString() + "|" + brightnessName(c.brightness).toStdString());
        const auto sprite = AppV2Palette::of(c.brightness, c.preset).spriteColors();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(argb(sprite[i]), c.colors[i]) << i;
    }
}

TEST_F(PaletteTest, CardOpacityScalesOnlyCardAndPanel)
{
    AppV2Palette::applyCardOpacity(AmbientBackdropMode::home, 0.5);
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const AppV2Palette p = AppV2Palette::of(b);
        // The tolerance is one step of an 8-bit alpha channel, since 0.5 has no exact value there.
        EXPECT_NEAR(p.card.alphaF(), 0.5, 1.0 / 255);
        EXPECT_NEAR(p.panel.alphaF(), 0.5, 1.0 / 255);
        // rgb() leaves the alpha out, so this compares the colour alone with the table entry.
        EXPECT_EQ(p.card.rgb(), QColor::fromRgba(VurireColors::resolve(b).card).rgb()); // colour kept
        // Everything else must stay opaque, or text, borders and page backgrounds would fade along
        // with the cards.
        for (const QColor &c : {p.background, p.elevated, p.fill, p.textPrimary, p.divider, p.border, p.accent,
                                p.accentSoft, p.success, p.gold, p.inverse, p.onInverse})
            EXPECT_EQ(c.alpha(), 255);
    }

    // With the backdrop off the same setting keeps cards opaque.
    AppV2Palette::applyCardOpacity(AmbientBackdropMode::off, 0.5);
    EXPECT_EQ(AppV2Palette::of(Brightness::dark).card.alpha(), 255);
    // Going from off back to a visible backdrop applies the opacity again; nothing from the off
    // call lingers.
    AppV2Palette::applyCardOpacity(AmbientBackdropMode::all, 0.8);
    EXPECT_NEAR(AppV2Palette::of(Brightness::dark).panel.alphaF(), 0.8, 1.0 / 255);
}

// The range is 0.5 to 1. NaN needs a rule of its own, because comparisons with it are false and a
// plain clamp would let it through; it gives the opaque 1.0, while minus infinity is simply below
// the floor.
TEST_F(PaletteTest, CardOpacityStaysInRange)
{
    const struct {
        double in;
        double out;
    } cases[] = {{0.2, 0.5},
                 {0.5, 0.5},
                 {0.75, 0.75},
                 {1.0, 1.0},
                 {3.0, 1.0},
                 {std::numeric_limits<double>::quiet_NaN(), 1.0},
                 {-std::numeric_limits<double>::infinity(), 0.5}};
    for (const auto &c : cases) {
        AppV2Palette::setCardOpacity(c.in);
        EXPECT_DOUBLE_EQ(AppV2Palette::cardOpacity(), c.out) << c.in;
    }
}

TEST_F(PaletteTest, StaticPalettesAreBuiltOnceAndCurrentIsReplaceable)
{
    const AppV2Palette &light = AppV2Palette::light();
    // A copy, not a reference: a reference would be compared with itself below and could not show
    // a change.
    const QColor cardBefore = light.card;
    // Both statics change after light() was built, and the palette must not pick that up. The
    // black style also serves the palette built with of further down.
    AppV2Palette::setCardOpacity(0.5);
    VurireColors::darkStyle = QStringLiteral("black");
    EXPECT_EQ(&AppV2Palette::light(), &light);
    EXPECT_EQ(AppV2Palette::light().card, cardBefore);
    EXPECT_EQ(AppV2Palette::light().accentPreset, AccentPreset::royal);
    EXPECT_EQ(AppV2Palette::dark().brightness, Brightness::dark);

    // The application swaps the current palette; listeners hear each change once.
    auto &current = AppV2Palette::current();
    const AppV2Palette before = current.value();
    int heard = 0;
    const int token = current.subscribe([&](const AppV2Palette &) { ++heard; });
    const AppV2Palette next = AppV2Palette::of(Brightness::dark, AccentPreset::mint);
    current.set(next);
    // Setting an equal palette again is not a change, so the count stays at 1.
    current.set(next);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(current.value().background, QColor::fromRgba(0xFF000000));
    // The current palette is global and the fixture does not reset it, so the test restores it
    // itself. Unsubscribing first keeps that last change away from the callback, which refers to a
    // local counter.
    current.unsubscribe(token);
    current.set(before);
}

// Two black layers make the shadow: a tight one close to the card and a wide, soft one below it.
// Dark surfaces need far more alpha, 0.22 against 0.045 for the first layer. The tolerance of
// about 0.004 still tells the two light layers apart, as they differ by 0.01.
TEST_F(PaletteTest, CardShadowByBrightness)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const bool dark = b == Brightness::dark;
        const auto s = v20CardShadow(AppV2Palette::of(b));
        EXPECT_NEAR(s[0].color.alphaF(), dark ? 0.22 : 0.045, 1.0 / 255);
        EXPECT_NEAR(s[1].color.alphaF(), dark ? 0.26 : 0.055, 1.0 / 255);
        EXPECT_EQ(s[0].color.rgb(), QColor(Qt::black).rgb());
        EXPECT_EQ(s[0].offset, QPointF(0, 1));
        EXPECT_EQ(s[0].blurRadius, 2);
        EXPECT_EQ(s[1].offset, QPointF(0, 6));
        EXPECT_EQ(s[1].blurRadius, 18);
        EXPECT_EQ(s[0].spread, 0);
        EXPECT_EQ(s[1].spread, 0);
    }
}

TEST(VurireRadiusTest, RoundedSuperellipseOutline)
{
    const QRectF box(0, 0, 200, 100);
    const QPainterPath card = VurireRadius::shape(16).path(box);
    EXPECT_EQ(card.boundingRect(), box);
    EXPECT_TRUE(card.contains(QPointF(100, 50)));
    EXPECT_TRUE(card.contains(QPointF(100, 0.5))); // straight top edge
    EXPECT_TRUE(card.contains(QPointF(0.5, 50)));  // straight left edge
    // The corner's centre is at (16, 16), about 21.2 away from this point and so beyond the radius
    // of 16.
    EXPECT_FALSE(card.contains(QPointF(1, 1)));    // corner cut away
    EXPECT_FALSE(card.contains(QPointF(199, 99)));
    EXPECT_TRUE(card.contains(QPointF(16, 16))); // inside the corner's circle centre

    // A huge radius gives a capsule: both ends fully rounded, the middle straight.
    const QPainterPath capsule = VurireRadius::shape(999).path(QRectF(0, 0, 200, 40));
    EXPECT_EQ(capsule.boundingRect(), QRectF(0, 0, 200, 40));
    EXPECT_TRUE(capsule.contains(QPointF(100, 0.5)));
    // The radius cannot exceed half the short side, so 999 acts as 20. This point is about 24 from
    // the end's centre at (20, 20), hence outside.
    EXPECT_FALSE(capsule.contains(QPointF(3, 3)));
    // At mid-height the end reaches the left edge: the distance to the centre is 19, within 20.
    EXPECT_TRUE(capsule.contains(QPointF(1, 20)));

    // No radius is the plain rectangle; an empty box has no outline.
    EXPECT_TRUE(VurireRadius::shape(0).path(box).contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(VurireRadius::shape(16).path(QRectF(0, 0, 0, 10)).isEmpty());

    const BorderSide side{QColor(Qt::red), 1.5};
    // A shape has no border unless one is given, and a given one is kept unchanged.
    EXPECT_TRUE(VurireRadius::shape(6).side.isNone());
    EXPECT_EQ(VurireRadius::shape(6, side).side, side);
}

// Lookup never fails: a missing id, a null string or a wrong capital all give off, so a damaged
// preference turns the backdrop off.
TEST(AmbientBackdropModeTest, IdsLabelsAndLookup)
{
    const struct {
        std::optional<QString> id;
        AmbientBackdropMode mode;
    } cases[] = {
        {QStringLiteral("off"), AmbientBackdropMode::off},
        {QStringLiteral("home"), AmbientBackdropMode::home},
        {QStringLiteral("all"), AmbientBackdropMode::all},
        {QStringLiteral("All"), AmbientBackdropMode::off},
        {QString(), AmbientBackdropMode::off},
        {std::nullopt, AmbientBackdropMode::off},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AmbientBackdropMode::fromId(c.id), c.mode) << c.id.value_or(QStringLiteral("<none>")).toStdString();

    QStringList labels;
    // Collecting the labels in this loop pins the order of values() too, not just the texts.
    for (AmbientBackdropMode m : AmbientBackdropMode::values()) {
        EXPECT_EQ(AmbientBackdropMode::fromId(m.id()), m);
        labels << m.label();
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("关闭"), QStringLiteral("主页面"), QStringLiteral("全部页面")}));
}

} // namespace
} // namespace orvane
