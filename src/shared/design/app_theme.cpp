/*
 * Turns a colour palette into a complete theme value and pushes that theme into Qt. light() and
 * dark() resolve a palette for the accent and hand it to build(), which fills the fields for stock
 * controls and attaches the design tokens. qtPalette() and defaultFont() then reduce the theme to
 * what Qt understands, and apply() installs both on the application and its open Qt Quick windows
 * before publishing the tokens. The last applied look is kept in a function-local static so that
 * applyToWindow() can give it to windows opened later.
 */
#include "shared/design/app_theme.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>

namespace orvane {
namespace {

// Replaces the alpha instead of scaling it, so a colour that was already translucent also ends at
// the given value.
QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);
const QColor kBlack = QColor::fromRgba(0xFF000000);

// The roles as a Qt Quick palette names them.
constexpr std::pair<QPalette::ColorRole, const char *> kQuickRoles[] = {
    {QPalette::Window, "window"},
    {QPalette::WindowText, "windowText"},
    {QPalette::Base, "base"},
    {QPalette::AlternateBase, "alternateBase"},
    {QPalette::Text, "text"},
    {QPalette::PlaceholderText, "placeholderText"},
    {QPalette::Button, "button"},
    {QPalette::ButtonText, "buttonText"},
    {QPalette::BrightText, "brightText"},
    {QPalette::Highlight, "highlight"},
    {QPalette::HighlightedText, "highlightedText"},
    {QPalette::Link, "link"},
    {QPalette::LinkVisited, "linkVisited"},
    {QPalette::ToolTipBase, "toolTipBase"},
    {QPalette::ToolTipText, "toolTipText"},
    {QPalette::Light, "light"},
    {QPalette::Midlight, "midlight"},
    {QPalette::Mid, "mid"},
    {QPalette::Dark, "dark"},
    {QPalette::Shadow, "shadow"},
};

// The part of a theme that windows need, held by value so that it outlives the AppTheme passed to
// apply().
struct AppliedLook {
    QPalette palette;
    QFont font;
};

// Empty until the first apply(), which is how applyToWindow() knows that there is no look to hand
// out yet.
std::optional<AppliedLook> &lastApplied()
{
    static std::optional<AppliedLook> look;
    return look;
}

// A Qt Quick window's palette is a QQuickPalette reached through its
// "palette" property; its colour groups are the "active", "inactive" and
// "disabled" sub-objects. An ApplicationWindow also hands its "font" down;
// under a plain Window, controls keep the application font in force when
// the style was loaded.
void setWindowLook(QQuickWindow *window, const AppliedLook &look)
{
    const QPalette &palette = look.palette;
    // Only a window type that declares a font gets one; on others setProperty would just attach a
    // dynamic property.
    if (window->metaObject()->indexOfProperty("font") >= 0)
        window->setProperty("font", look.font);
    // Colours are set by property name through the meta-object system; a window without such a
    // palette object gets no colours here.
    auto *quick = window->property("palette").value<QObject *>();
    if (!quick)
        return;
    const std::pair<QPalette::ColorGroup, const char *> groups[] = {
        {QPalette::Active, "active"}, {QPalette::Inactive, "inactive"}, {QPalette::Disabled, "disabled"}};
    for (const auto &[group, groupName] : groups) {
        // A missing group is skipped and the others are still coloured.
        auto *colors = quick->property(groupName).value<QObject *>();
        if (!colors)
            continue;
        // The colour is looked up per group, so the disabled text colours set in qtPalette() reach
        // the disabled sub-object.
        for (const auto &[role, roleName] : kQuickRoles)
            colors->setProperty(roleName, palette.color(group, role));
    }
}

} // namespace

AppTheme AppTheme::light(AccentPreset accent)
{
    return build(AppV2Palette::of(Brightness::light, accent));
}
AppTheme AppTheme::dark(AccentPreset accent)
{
    return build(AppV2Palette::of(Brightness::dark, accent));
}

// The radius is fixed at 16, so the borders of the input states differ only in colour and width.
InputBorder AppTheme::inputBorder(QColor color, double width)
{
    return {VurireRadius::shape(16, {color, width})};
}

// Copies the colours out of the palette, so a changed accent or palette needs a new build. Each
// container role is its base colour at 14% alpha, with the primary text colour on top.
AppTheme AppTheme::build(const AppV2Palette &p)
{
    AppTheme t;
    t.useMaterial3 = true;
    t.brightness = p.brightness;

    // An alias into t, so the assignments below fill the theme directly.
    ColorScheme &s = t.colorScheme;
    s.brightness = p.brightness;
    s.primary = p.accent;
    s.onPrimary = kWhite;
    s.primaryContainer = withAlpha(p.accent, 0.14);
    s.onPrimaryContainer = p.textPrimary;
    s.secondary = p.success;
    s.onSecondary = kWhite;
    s.secondaryContainer = withAlpha(p.success, 0.14);
    s.onSecondaryContainer = p.textPrimary;
    s.tertiary = p.violet;
    s.onTertiary = kWhite;
    s.tertiaryContainer = withAlpha(p.violet, 0.14);
    s.onTertiaryContainer = p.textPrimary;
    s.error = p.danger;
    s.onError = kWhite;
    s.errorContainer = withAlpha(p.danger, 0.14);
    s.onErrorContainer = p.textPrimary;
    s.surface = p.background;
    s.onSurface = p.textPrimary;
    s.surfaceContainerHighest = p.elevated;
    s.onSurfaceVariant = p.textSecondary;
    s.outline = p.border;
    s.outlineVariant = p.divider;
    s.shadow = kBlack;
    // Black at alpha 0x66, which is 102 / 255 = 40%.
    s.scrim = QColor::fromRgba(0x66000000);
    // The inverse pair swaps the text and background colours of surface and onSurface.
    s.inverseSurface = p.textPrimary;
    s.onInverseSurface = p.background;

    t.scaffoldBackground = p.background;
    t.canvas = p.background;
    t.dividerColor = p.divider;
    t.divider = {p.divider, 1, 1};

    t.splash = false;
    t.highlightColor = Qt::transparent;
    t.hoverColor = withAlpha(p.accent, 0.06);
    t.focusColor = withAlpha(p.accent, 0.14);

    t.textTheme = TypeRamp::of(p);
    t.primaryTextTheme = t.textTheme;

#if defined(Q_OS_MACOS) || defined(Q_OS_IOS) || defined(Q_OS_ANDROID)
    // The transition is chosen at compile time from the target platform, not at run time.
    t.pageTransition = PageTransition::horizontalSlide;
#else
    t.pageTransition = PageTransition::zoom;
#endif

    t.cupertinoPrimary = p.accent;
    t.cupertinoBarBackground = p.background;
    t.cupertinoScaffoldBackground = p.background;

    // Positional: thumb, selected track, off track, outline. All four are colours, so reordering
    // the fields of SwitchTheme would swap them here without a compile error.
    t.switchTheme = {kWhite, p.success, p.border, Qt::transparent};

    t.checkbox.fillSelected = p.textPrimary;
    t.checkbox.fill = Qt::transparent;
    t.checkbox.checkColor = p.background;
    t.checkbox.shape = VurireRadius::shape(6, {p.border, 1.5});

    t.textSelection = {p.accent, withAlpha(p.accent, 0.24), p.accent};

    InputDecorationTheme &in = t.inputDecoration;
    in.filled = true;
    in.fillColor = p.fill;
    in.isDense = true;
    in.contentPadding = QMarginsF(16, 15, 16, 15);
    in.floatingLabelAuto = true;
    in.floatingLabelAlignStart = true;
    in.alignLabelWithHint = false;
    in.labelStyle = AppType::body(p.textSecondary, 13);
    in.floatingLabelStyle = AppType::body(p.accent, 13);
    in.hintStyle = AppType::body(p.textTertiary, 14.5);
    in.errorStyle = AppType::body(p.danger, 12);
    in.prefixIconColor = p.textTertiary;
    in.suffixIconColor = p.textTertiary;
    // The resting borders are transparent but keep the shape and the default width of 1; only
    // focus and error draw a line, and focus widens it to 1.5.
    in.border = inputBorder(Qt::transparent);
    in.enabledBorder = inputBorder(Qt::transparent);
    in.disabledBorder = inputBorder(Qt::transparent);
    in.focusedBorder = inputBorder(p.accent, 1.5);
    in.errorBorder = inputBorder(p.danger);
    in.focusedErrorBorder = inputBorder(p.danger, 1.5);

    t.dialog.background = p.elevated;
    t.dialog.surfaceTint = false;
    t.dialog.shape = VurireRadius::shape(28);
    t.dialog.titleStyle = AppType::heading(p.textPrimary, 20);
    t.dialog.contentStyle = AppType::body(p.textSecondary, 14);

    t.bottomSheetMaxWidth = 480;

    t.snackBar.background = p.elevated;
    t.snackBar.contentStyle = AppType::body(p.textPrimary, 13.5);
    t.snackBar.elevation = 0;
    t.snackBar.shape = VurireRadius::shape(20);
    t.snackBar.floating = true;

    t.tooltip.background = p.elevated;
    t.tooltip.shadows = v20CardShadow(p);
    t.tooltip.shape = VurireRadius::shape(12);
    t.tooltip.textStyle = AppType::body(p.textPrimary, 12);
    t.tooltip.waitDurationMs = 420;

    t.scrollbar.thickness = 6;
    t.scrollbar.radius = 3;
    t.scrollbar.thumbHovered = p.accent;
    t.scrollbar.thumb = withAlpha(p.textTertiary, 0.5);
    t.scrollbar.track = Qt::transparent;

    t.progress = {p.accent, p.divider, p.divider};
    t.icon = {20, p.textSecondary};

    t.popupMenu.background = p.elevated;
    t.popupMenu.surfaceTint = false;
    t.popupMenu.shape = VurireRadius::shape(18);
    t.popupMenu.textStyle = AppType::body(p.textPrimary, 14);

    // Positional: background, foreground, stadium. The filled button puts the page background
    // colour on the text colour, while the text button is accent on nothing.
    t.filledButton = {p.textPrimary, p.background, false};
    t.textButton = {Qt::transparent, p.accent, true};

    // The tokens come from the same palette as the fields above, so a theme and its tokens agree
    // in colour.
    t.extension.emplace(p);
    return t;
}

QPalette AppTheme::qtPalette() const
{
    // The Basic style reads a handful of roles for many purposes; each role
    // gets the palette colour of its most visible use.
    const AppV2Palette &p = AppV2Tokens::of(*this).palette();
    QPalette q;
    q.setColor(QPalette::Window, p.elevated); // popups, dialogs, menus
    q.setColor(QPalette::WindowText, p.textPrimary);
    q.setColor(QPalette::Base, p.fill); // input fields
    q.setColor(QPalette::AlternateBase, p.fill);
    q.setColor(QPalette::Text, p.textPrimary);
    q.setColor(QPalette::PlaceholderText, p.textTertiary);
    q.setColor(QPalette::Button, filledButton.background);
    q.setColor(QPalette::ButtonText, filledButton.foreground);
    q.setColor(QPalette::BrightText, p.onAccent);
    q.setColor(QPalette::Highlight, p.accent);
    q.setColor(QPalette::HighlightedText, p.onAccent);
    q.setColor(QPalette::Link, p.accent);
    q.setColor(QPalette::LinkVisited, p.accent);
    q.setColor(QPalette::ToolTipBase, tooltip.background);
    q.setColor(QPalette::ToolTipText, p.textPrimary);
    q.setColor(QPalette::Light, switchTheme.thumb);
    q.setColor(QPalette::Midlight, switchTheme.track); // off tracks
    q.setColor(QPalette::Mid, p.border);               // outlines of unselected controls
    q.setColor(QPalette::Dark, p.accent);              // progress, pressed scroll thumbs
    q.setColor(QPalette::Shadow, colorScheme.shadow);
    // The calls above name no group and so set active, inactive and disabled alike. This loop has
    // to follow them, or the disabled text colours would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        q.setColor(QPalette::Disabled, role, p.textTertiary);
    return q;
}

QFont AppTheme::defaultFont() const
{
    // The body-medium role is the default text of stock controls.
    QFont f = textTheme.bodyMedium.font();
    // Replaces only the family list; the size and weight stay those of the role.
    f.setFamilies(TextStyle::defaultFamilies());
    return f;
}

void AppTheme::installStyle()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void AppTheme::apply(const AppTheme &theme)
{
    // Computed once, so the application, the open windows and later applyToWindow() calls share
    // the same look.
    const AppliedLook look{theme.qtPalette(), theme.defaultFont()};
    lastApplied() = look;
    QGuiApplication::setPalette(look.palette);
    QGuiApplication::setFont(look.font);
    // The list can also hold windows that are not Qt Quick ones; the cast skips those.
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(w))
            setWindowLook(quick, look);
    }
    // Published last, so a listener that reacts to the tokens finds the application and its open
    // windows already restyled.
    appliedTokens().set(AppV2Tokens::of(theme));
}

void AppTheme::applyToWindow(QQuickWindow *window)
{
    // A null window, or a call before the first apply(), does nothing.
    if (window && lastApplied())
        setWindowLook(window, *lastApplied());
}

Observable<std::optional<AppV2Tokens>> &AppTheme::appliedTokens()
{
    static Observable<std::optional<AppV2Tokens>> tokens;
    return tokens;
}

} // namespace orvane
