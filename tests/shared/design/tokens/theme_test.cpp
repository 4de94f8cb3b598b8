/*
 * Checks how AppTheme spreads one palette over scheme roles, component themes, input borders, the
 * type ramp and the application-wide Qt palette and font. A test builds a theme from a brightness
 * and an accent, reads the palette out of its extension and compares theme fields with palette
 * roles, so it is the mapping that is checked; a few literal ARGB values anchor the palette
 * itself. Building a theme is separate from applying it, and the one test that applies a theme
 * restores the palette, font and tokens it found. The page inset test at the end stands apart and
 * uses no fixture.
 */
#include "design_statics.h"
#include "shared/design/app_theme.h"
#include "shared/design/orvane_page_insets.h"

#include <QFontInfo>
#include <QGuiApplication>

namespace orvane {
namespace {

using test::argb;

class ThemeTest : public test::DesignStaticsTest {};

// Takes the colour by value, so the palette's own stays untouched. QColor keeps alpha in 16 bits
// and == compares all of them, so a match needs the alpha set from the same fraction: 0.14 gives
// 9175, while 0.14 first rounded to 36/255 would give 9252.
QColor alpha(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}

TEST_F(ThemeTest, SchemeMapsPaletteRoles)
{
    const AppTheme t = AppTheme::light(AccentPreset::royal);
    // An assertion that ends the test, because the next line dereferences the optional.
    ASSERT_TRUE(t.extension);
    const AppV2Palette &p = t.extension->palette();
    const ColorScheme &s = t.colorScheme;
    EXPECT_EQ(s.brightness, Brightness::light);
    EXPECT_EQ(argb(s.primary), 0xFF5B3CF5u);
    EXPECT_EQ(argb(s.onPrimary), 0xFFFFFFFFu);
    // The accent, success and danger containers share one recipe: the role's own colour at 14
    // percent. The text on the accent and danger ones is the normal text colour, not a tinted one.
    EXPECT_EQ(s.primaryContainer, alpha(p.accent, 0.14));
    EXPECT_EQ(s.onPrimaryContainer, p.textPrimary);
    EXPECT_EQ(s.secondary, p.success);
    EXPECT_EQ(s.secondaryContainer, alpha(p.success, 0.14));
    EXPECT_EQ(s.tertiary, p.violet);
    EXPECT_EQ(s.error, p.danger);
    EXPECT_EQ(s.errorContainer, alpha(p.danger, 0.14));
    EXPECT_EQ(s.onErrorContainer, p.textPrimary);
    EXPECT_EQ(s.surface, p.background);
    EXPECT_EQ(s.onSurface, p.textPrimary);
    EXPECT_EQ(s.surfaceContainerHighest, p.elevated);
    EXPECT_EQ(s.onSurfaceVariant, p.textSecondary);
    EXPECT_EQ(s.outline, p.border);
    EXPECT_EQ(s.outlineVariant, p.divider);
    // 0x66 is 102 of 255, so the scrim is black at 40 percent.
    EXPECT_EQ(argb(s.scrim), 0x66000000u);
    // The inverse pair is the ordinary text and background colours swapped, so it needs no palette
    // entries of its own.
    EXPECT_EQ(s.inverseSurface, p.textPrimary);
    EXPECT_EQ(s.onInverseSurface, p.background);

    EXPECT_EQ(t.scaffoldBackground, p.background);
    EXPECT_EQ(t.canvas, p.background);
    EXPECT_EQ(t.divider.color, p.divider);
    EXPECT_FALSE(t.splash);
    // Only the alpha is checked, since a fully transparent colour paints nothing whatever its red,
    // green and blue are.
    EXPECT_EQ(t.highlightColor.alpha(), 0);
    EXPECT_EQ(t.hoverColor, alpha(p.accent, 0.06));
    EXPECT_EQ(t.focusColor, alpha(p.accent, 0.14));
    EXPECT_EQ(t.switchTheme.thumb, QColor(Qt::white));
    EXPECT_EQ(t.switchTheme.trackSelected, p.success);
    EXPECT_EQ(t.switchTheme.track, p.border);
    EXPECT_EQ(t.switchTheme.trackOutline.alpha(), 0);
    EXPECT_EQ(t.dialog.background, p.elevated);
    EXPECT_EQ(t.dialog.shape.radius, 28);
    EXPECT_EQ(t.snackBar.shape.radius, 20);
    EXPECT_EQ(t.popupMenu.shape.radius, 18);
    EXPECT_EQ(t.tooltip.shadows, v20CardShadow(p));
    EXPECT_EQ(t.tooltip.waitDurationMs, 420);
    EXPECT_EQ(t.scrollbar.thumb, alpha(p.textTertiary, 0.5));
    EXPECT_EQ(t.progress.linearTrack, p.divider);
    EXPECT_EQ(t.icon.color, p.textSecondary);
    EXPECT_EQ(t.icon.size, 20);
    EXPECT_EQ(t.bottomSheetMaxWidth, 480);
    EXPECT_EQ(t.textSelection.selection, alpha(p.accent, 0.24));
#if defined(Q_OS_LINUX)
    // Compiled on Linux only; a build for another platform does not check the transition here.
    EXPECT_EQ(t.pageTransition, PageTransition::zoom);
#endif
}

TEST_F(ThemeTest, InputDecoration)
{
    const AppTheme t = AppTheme::dark(AccentPreset::royal);
    const AppV2Palette &p = t.extension->palette();
    const InputDecorationTheme &in = t.inputDecoration;
    EXPECT_TRUE(in.filled);
    EXPECT_EQ(in.fillColor, p.fill);
    // QMarginsF takes left, top, right, bottom: 16 at the sides, 15 above and below.
    EXPECT_EQ(in.contentPadding, QMarginsF(16, 15, 16, 15));
    EXPECT_EQ(in.floatingLabelStyle.color, p.accent);
    EXPECT_EQ(in.floatingLabelStyle.size, 13);
    EXPECT_EQ(in.hintStyle.color, p.textTertiary);
    EXPECT_EQ(in.hintStyle.size, 14.5);
    EXPECT_EQ(in.errorStyle.color, p.danger);
    // The resting borders are transparent rather than absent. They keep width 1 and radius 16, so
    // the outline already has its geometry before focus or an error gives it a colour.
    for (const InputBorder *b : {&in.border, &in.enabledBorder, &in.disabledBorder}) {
        EXPECT_EQ(b->color().alpha(), 0);
        EXPECT_EQ(b->width(), 1);
        EXPECT_EQ(b->shape.radius, 16);
    }
    // Focus shows in both colour and width, 1.5 against 1. An error without focus changes the
    // colour alone, and with focus it takes the wider stroke as well.
    EXPECT_EQ(in.focusedBorder.color(), p.accent);
    EXPECT_EQ(in.focusedBorder.width(), 1.5);
    EXPECT_EQ(in.errorBorder.color(), p.danger);
    EXPECT_EQ(in.errorBorder.width(), 1);
    EXPECT_EQ(in.focusedErrorBorder.width(), 1.5);

    // Called with a colour alone, the helper uses width 1 and radius 16, the same figures as the
    // resting borders above.
    const InputBorder plain = AppTheme::inputBorder(Qt::red);
    EXPECT_EQ(plain.width(), 1);
    EXPECT_EQ(plain.shape.radius, 16);
}

TEST_F(ThemeTest, AccentFollowsThroughTheThemeButFilledButtonsStayInk)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        auto make = [b](AccentPreset a) { return b == Brightness::light ? AppTheme::light(a) : AppTheme::dark(a); };
        const AppTheme royal = make(AccentPreset::royal);
        const AppTheme coral = make(AccentPreset::coral);
        // Taken from the preset's tone for this brightness and not from the palette under test, so
        // a theme that ignored the preset could not agree with itself and pass. The inner
        // AccentPreset(...) wraps the enum value so that tone() can be called on it.
        const QColor coralAccent = QColor::fromRgba(AccentPreset(AccentPreset::coral).tone(b).main);

        EXPECT_EQ(coral.colorScheme.primary, coralAccent);
        // Gives the checks below their meaning: if both presets had the same main tone, matching
        // it would not show that the accent was followed.
        EXPECT_NE(coral.colorScheme.primary, royal.colorScheme.primary);
        EXPECT_EQ(coral.textSelection.cursor, coralAccent);
        EXPECT_EQ(coral.textSelection.handle, coralAccent);
        EXPECT_EQ(coral.textSelection.selection, alpha(coralAccent, 0.24));
        EXPECT_EQ(coral.inputDecoration.focusedBorder.color(), coralAccent);
        EXPECT_EQ(coral.progress.color, coralAccent);
        EXPECT_EQ(coral.scrollbar.thumbHovered, coralAccent);
        EXPECT_EQ(coral.textButton.foreground, coralAccent);
        EXPECT_TRUE(coral.textButton.stadium);
        EXPECT_EQ(coral.cupertinoPrimary, coralAccent);

        // Equal backgrounds under two accents show that the button ignores the accent. The next
        // two lines tie it to the text and background colours, which change with brightness only.
        EXPECT_EQ(coral.filledButton.background, royal.filledButton.background);
        EXPECT_EQ(coral.filledButton.background, coral.extension->palette().textPrimary);
        EXPECT_EQ(coral.filledButton.foreground, coral.extension->palette().background);
        EXPECT_EQ(coral.extension->palette().accentPreset, AccentPreset::coral);
    }
}

TEST_F(ThemeTest, DarkCheckboxIsBackgroundOnLightFill)
{
    const AppTheme t = AppTheme::dark(AccentPreset::royal);
    // A near-black mark on a near-white box. When unchecked, the fill has alpha 0 and only the 1.5
    // wide border is left to see.
    EXPECT_EQ(argb(t.checkbox.checkColor), 0xFF0F1115u);
    EXPECT_EQ(argb(t.checkbox.fillSelected), 0xFFF2F3F7u);
    EXPECT_EQ(t.checkbox.fill.alpha(), 0);
    EXPECT_EQ(t.checkbox.shape.radius, 6);
    EXPECT_EQ(t.checkbox.shape.side.color, t.extension->palette().border);
    EXPECT_EQ(t.checkbox.shape.side.width, 1.5);
}

TEST_F(ThemeTest, TypeRamp)
{
    const AppTheme t = AppTheme::light(AccentPreset::royal);
    const AppV2Palette &p = t.extension->palette();
    const TypeRamp &r = t.textTheme;
    // Names the text colour a role takes. The loop turns it into a palette colour, so the table
    // itself holds no shades.
    enum Tier { primary, secondary, tertiary };
    // The style member is a reference into t.textTheme, so the theme must outlive the table.
    // Tracking and line height go in steps: the display roles have -0.6 and 1.15, sizes 28 down to
    // 18 have -0.2 and 1.3, and from 16 down it is 0 and 1.55.
    const struct {
        const char *role;
        const TextStyle &style;
        double size;
        int weight;
        double spacing;
        double height;
        Tier tier;
    } cases[] = {
        {"displayLarge", r.displayLarge, 52, 600, -0.6, 1.15, primary},
        {"displayMedium", r.displayMedium, 40, 600, -0.6, 1.15, primary},
        {"displaySmall", r.displaySmall, 32, 600, -0.6, 1.15, primary},
        {"headlineLarge", r.headlineLarge, 28, 600, -0.2, 1.3, primary},
        {"headlineMedium", r.headlineMedium, 24, 600, -0.2, 1.3, primary},
        {"headlineSmall", r.headlineSmall, 20, 600, -0.2, 1.3, primary},
        {"titleLarge", r.titleLarge, 18, 600, -0.2, 1.3, primary},
        {"titleMedium", r.titleMedium, 16, 600, 0, 1.55, primary},
        {"titleSmall", r.titleSmall, 14, 500, 0, 1.55, primary},
        {"bodyLarge", r.bodyLarge, 15, 400, 0, 1.55, secondary},
        {"bodyMedium", r.bodyMedium, 14, 400, 0, 1.55, secondary},
        {"bodySmall", r.bodySmall, 12.5, 400, 0, 1.55, tertiary},
        {"labelLarge", r.labelLarge, 14, 600, 0, 1.55, primary},
        {"labelMedium", r.labelMedium, 12, 500, 0, 1.55, secondary},
        {"labelSmall", r.labelSmall, 11, 400, 0, 1.55, tertiary},
    };
    for (const auto &c : cases) {
        // The rows run through the same lines below, so a failure needs the role name to say which
        // row it came from.
        SCOPED_TRACE(c.role);
        EXPECT_DOUBLE_EQ(c.style.size, c.size);
        EXPECT_EQ(c.style.weight, c.weight);
        EXPECT_DOUBLE_EQ(c.style.letterSpacing, c.spacing);
        EXPECT_DOUBLE_EQ(c.style.lineHeight(), c.height);
        const QColor tier = c.tier == primary ? p.textPrimary : c.tier == secondary ? p.textSecondary : p.textTertiary;
        EXPECT_EQ(c.style.color, tier);
    }
    EXPECT_EQ(t.primaryTextTheme, t.textTheme);
    EXPECT_EQ(AppType::monoFallback(), (QStringList{QStringLiteral("Menlo"), QStringLiteral("PingFang SC")}));
}

TEST_F(ThemeTest, ApplyingSetsQtPaletteFontAndTokens)
{
    const QPalette paletteBefore = QGuiApplication::palette();
    const QFont fontBefore = QGuiApplication::font();
    // A copy of the whole optional, so "nothing applied" can be restored as well as a set of
    // tokens.
    const auto tokensBefore = AppTheme::appliedTokens().value();

    const AppTheme t = AppTheme::dark(AccentPreset::mint);
    const AppV2Palette &p = t.extension->palette();
    int heard = 0;
    // Counts changes, not calls: the theme is applied twice, but the second time the tokens are
    // equal to those already held, so the listener hears one notification.
    const int token = AppTheme::appliedTokens().subscribe([&](const std::optional<AppV2Tokens> &) { ++heard; });
    AppTheme::apply(t);
    AppTheme::apply(t);
    // The listener holds a reference to a local variable, so it must be gone before the test
    // returns.
    AppTheme::appliedTokens().unsubscribe(token);
    EXPECT_EQ(heard, 1);
    ASSERT_TRUE(AppTheme::appliedTokens().value());
    EXPECT_EQ(AppTheme::appliedTokens().value()->palette(), p);

    const QPalette q = QGuiApplication::palette();
    // Qt's Window role gets the elevated surface, not the page background, and Base gets the fill
    // colour of input fields. Button and ButtonText are the text and background pair, as on the
    // filled button, while the accent goes to Highlight.
    EXPECT_EQ(q.color(QPalette::Window), p.elevated);
    EXPECT_EQ(q.color(QPalette::Base), p.fill);
    EXPECT_EQ(q.color(QPalette::Text), p.textPrimary);
    EXPECT_EQ(q.color(QPalette::Highlight), p.accent);
    EXPECT_EQ(q.color(QPalette::Button), p.textPrimary);
    EXPECT_EQ(q.color(QPalette::ButtonText), p.background);
    EXPECT_EQ(q.color(QPalette::PlaceholderText), p.textTertiary);
    // QPalette keeps colours per group, and the calls above read the current one, so the disabled
    // text has to be asked for by its group.
    EXPECT_EQ(q.color(QPalette::Disabled, QPalette::Text), p.textTertiary);

    const QFont f = QGuiApplication::font();
    EXPECT_EQ(f.families().value(0), QStringLiteral("Noto Sans CJK SC"));
    // QFontInfo describes the font that was really matched, after conversion at the screen's
    // resolution, so one pixel of rounding is allowed.
    EXPECT_NEAR(QFontInfo(f).pixelSize(), 14, 1);

    QGuiApplication::setPalette(paletteBefore);
    QGuiApplication::setFont(fontBefore);
    AppTheme::appliedTokens().set(tokensBefore);
}

TEST(PageInsetsTest, TopBottomAndPage)
{
    // The top is the second argument plus a margin that depends on the width: 8 below 600, 20 from
    // 600 on. So 599 with 28 gives 36, and 1200 with 28 gives 48.
    EXPECT_EQ(OrvanePageInsets::topOf(599, 0), 8);
    EXPECT_EQ(OrvanePageInsets::topOf(600, 0), 20);
    EXPECT_EQ(OrvanePageInsets::topOf(599, 28), 36);
    EXPECT_EQ(OrvanePageInsets::topOf(1200, 28), 48);
    // The bottom adds 24 when no extra is passed, 34 + 24 = 58, and the given extra otherwise, 34
    // + 0 = 34.
    EXPECT_EQ(OrvanePageInsets::bottomOf(34), 58);
    EXPECT_EQ(OrvanePageInsets::bottomOf(34, 0), 34);
    // Combines both rules with fixed sides of 16. At width 800 the top is 20 and the bottom 10 +
    // 24 = 34; at 400 with an extra of 0 they are 8 and 10.
    EXPECT_EQ(OrvanePageInsets::page(800, 0, 10), QMarginsF(16, 20, 16, 34));
    EXPECT_EQ(OrvanePageInsets::page(400, 0, 10, 0), QMarginsF(16, 8, 16, 10));
}

} // namespace
} // namespace orvane
