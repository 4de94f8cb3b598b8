/*
 * Checks the token object itself, without QML: how title, number and label derive tracking,
 * weight, colour and line height from a size and a palette, and how the resulting styles become
 * QFonts. Colours and weights fall back to defaults when the caller passes none. The last tests
 * cover which token object a theme resolves to and which of two an interpolation picks. They
 * compare addresses, because both functions return references to existing objects.
 */
#include "design_statics.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

namespace orvane {
namespace {

using test::argb;

class TokensTest : public test::DesignStaticsTest {};

TEST_F(TokensTest, TitleTrackingByRange)
{
    const AppV2Tokens tokens(AppV2Palette::of(Brightness::light));
    // The sizes straddle the limits, and a limit belongs to the band above it: 26 gives -0.6 but
    // 25.9 gives -0.3, and 20 gives -0.3 but 19.9 gives -0.1. The line height is the same in each
    // band.
    const struct {
        double size;
        double spacing;
    } cases[] = {{32, -0.6}, {26, -0.6}, {25.9, -0.3}, {20, -0.3}, {19.9, -0.1}, {12, -0.1}};
    for (const auto &c : cases) {
        const TextStyle s = tokens.title(c.size);
        EXPECT_DOUBLE_EQ(s.letterSpacing, c.spacing) << c.size;
        EXPECT_DOUBLE_EQ(s.size, c.size);
        EXPECT_DOUBLE_EQ(s.lineHeight(), 1.22);
    }
}

TEST_F(TokensTest, NumberTrackingAndTabularDigits)
{
    const AppV2Tokens tokens(AppV2Palette::of(Brightness::dark));
    const QColor c = QColor::fromRgba(0xFF123456);
    // Numbers have a single step, at 28 inclusive, and it is a steep one: -0.8 at 28, -0.2 at
    // 27.9.
    EXPECT_DOUBLE_EQ(tokens.number(c, 28).letterSpacing, -0.8);
    EXPECT_DOUBLE_EQ(tokens.number(c, 27.9).letterSpacing, -0.2);
    const TextStyle s = tokens.number(c, 18);
    EXPECT_EQ(s.color, c);
    EXPECT_EQ(s.weight, 600);
    EXPECT_EQ(tokens.number(c, 18, 700).weight, 700);
    EXPECT_DOUBLE_EQ(s.lineHeight(), 1.0);
    // Equal-width digits are asked for by the number style and not by the title style, even at the
    // same size.
    EXPECT_TRUE(s.tabularFigures);
    EXPECT_FALSE(tokens.title(18).tabularFigures);
}

TEST_F(TokensTest, DefaultColoursAndWeights)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const AppV2Tokens tokens(AppV2Palette::of(b, AccentPreset::sea));
        const AppV2Palette &p = tokens.palette();
        EXPECT_EQ(tokens.isDark(), b == Brightness::dark);

        const TextStyle title = tokens.title(18);
        EXPECT_EQ(title.color, p.textPrimary);
        EXPECT_EQ(title.weight, 600);
        const TextStyle label = tokens.label(13);
        EXPECT_EQ(label.color, p.textSecondary);
        EXPECT_EQ(label.weight, 500);
        EXPECT_DOUBLE_EQ(label.letterSpacing, 0);
        EXPECT_DOUBLE_EQ(label.lineHeight(), 1.35);

        // An explicit colour and weight replace the defaults of textPrimary and 600.
        EXPECT_EQ(tokens.title(18, p.accent, 700).color, p.accent);
        EXPECT_EQ(tokens.title(18, p.accent, 700).weight, 700);
        EXPECT_EQ(tokens.label(13, p.danger).color, p.danger);
    }
}

TEST_F(TokensTest, StyleFontsCarrySizeWeightAndSpacing)
{
    const AppV2Tokens tokens(AppV2Palette::of(Brightness::light));
    const QFont title = tokens.title(26).font();
    // DemiBold is 600 on Qt 6's weight scale, so the token's weight carries over unchanged.
    EXPECT_EQ(title.weight(), QFont::DemiBold);
    EXPECT_NEAR(title.letterSpacing(), -0.6, 1.0 / 64); // QFont keeps 1/64 px
    EXPECT_EQ(title.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_NEAR(QFontInfo(title).pixelSize(), 26, 1);
    // Fractional sizes survive as points rather than being rounded to pixels.
    EXPECT_GT(tokens.label(12.5).font().pointSizeF(), tokens.label(12).font().pointSizeF());
}

TEST_F(TokensTest, InstalledFontsDrawChineseAndTabularFigures)
{
    // Qt silently substitutes another font for a missing one, which would make the measurements
    // below describe the wrong font. Missing families are therefore reported by name first.
    const QStringList families = QFontDatabase::families();
    for (const QString &f : TextStyle::defaultFamilies() + TextStyle::tabularFamilies())
        EXPECT_TRUE(families.contains(f)) << f.toStdString() << " is not installed";

    const AppV2Tokens tokens(AppV2Palette::of(Brightness::light));
    const QFontMetricsF number(tokens.number(Qt::black, 20).font());
    // The digit 1 is the reference because it is usually the narrowest in a font with proportional
    // figures, so a difference would show against it.
    const double one = number.horizontalAdvance(QLatin1Char('1'));
    for (char d = '0'; d <= '9'; ++d)
        EXPECT_DOUBLE_EQ(number.horizontalAdvance(QLatin1Char(d)), one) << d;
    // Whole strings are measured too, since kerning between neighbours does not show in single
    // characters.
    EXPECT_DOUBLE_EQ(number.horizontalAdvance(QStringLiteral("111")), number.horizontalAdvance(QStringLiteral("808")));

    QFont cjk;
    cjk.setFamilies(TextStyle::defaultFamilies());
    EXPECT_TRUE(QFontMetricsF(cjk).inFont(QChar(0x5C9A))); // 岚
}

TEST_F(TokensTest, LookupFallsBackToStaticTokensByBrightness)
{
    AppTheme withTokens = AppTheme::dark(AccentPreset::coral);
    // The same object, not an equal one: the reference points into the theme and is valid only as
    // long as the theme is.
    EXPECT_EQ(&AppV2Tokens::of(withTokens), &*withTokens.extension);
    EXPECT_EQ(AppV2Tokens::of(withTokens).palette().accentPreset, AccentPreset::coral);

    AppTheme bare = withTokens;
    bare.extension.reset();
    EXPECT_EQ(&AppV2Tokens::of(bare), &AppV2Tokens::dark());
    // The accent is lost along with the extension, because the static tokens are built with royal.
    EXPECT_EQ(AppV2Tokens::of(bare).palette().accentPreset, AccentPreset::royal);
    EXPECT_TRUE(AppV2Tokens::of(bare).isDark());

    // Changing the brightness alone is enough to switch the result, although the rest of the theme
    // is still the dark one.
    bare.colorScheme.brightness = Brightness::light;
    EXPECT_EQ(&AppV2Tokens::of(bare), &AppV2Tokens::light());
}

TEST_F(TokensTest, InterpolationSwitchesAtHalfwayWithoutBlending)
{
    const AppV2Tokens &a = AppV2Tokens::light();
    const AppV2Tokens &b = AppV2Tokens::dark();
    // Below 0.5 the first object is returned, from 0.5 on the second. Without a second object the
    // first is kept, even at 0.9.
    EXPECT_EQ(&AppV2Tokens::lerp(a, &b, 0.0), &a);
    EXPECT_EQ(&AppV2Tokens::lerp(a, &b, 0.49), &a);
    EXPECT_EQ(&AppV2Tokens::lerp(a, &b, 0.5), &b);
    EXPECT_EQ(&AppV2Tokens::lerp(a, &b, 1.0), &b);
    EXPECT_EQ(&AppV2Tokens::lerp(a, nullptr, 0.9), &a);
}

} // namespace
} // namespace orvane
