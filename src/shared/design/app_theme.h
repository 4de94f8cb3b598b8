#pragma once

#include "core/providers/observable.h"
#include "shared/design/app_type.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/card_shadow.h"
#include "shared/design/vurire_radius.h"

#include <QFont>
#include <QMarginsF>
#include <QPalette>
#include <array>
#include <optional>

class QQuickWindow;

namespace orvane {

// The colour roles of a theme's scheme.
struct ColorScheme {
    Brightness brightness = Brightness::light;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceContainerHighest, onSurfaceVariant;
    QColor outline, outlineVariant;
    QColor shadow, scrim;
    QColor inverseSurface, onInverseSurface;
};

// An input's outline: a rounded superellipse of radius 16 with a coloured side.
struct InputBorder {
    RoundedSuperellipse shape;
    QColor color() const { return shape.side.color; }
    double width() const { return shape.side.width; }
};

struct InputDecorationTheme {
    bool filled = true;
    QColor fillColor;
    bool isDense = true;
    QMarginsF contentPadding;
    bool floatingLabelAuto = true;
    bool floatingLabelAlignStart = true;
    bool alignLabelWithHint = false;
    TextStyle labelStyle, floatingLabelStyle, hintStyle, errorStyle;
    QColor prefixIconColor, suffixIconColor;
    InputBorder border, enabledBorder, disabledBorder, focusedBorder, errorBorder, focusedErrorBorder;
};

struct SwitchTheme {
    QColor thumb;         // every state
    QColor trackSelected; // on
    QColor track;         // off
    QColor trackOutline;
};

struct CheckboxTheme {
    QColor fillSelected, fill;
    QColor checkColor;
    RoundedSuperellipse shape;
};

struct TextSelectionTheme {
    QColor cursor, selection, handle;
};

struct DialogTheme {
    QColor background;
    bool surfaceTint = false;
    RoundedSuperellipse shape;
    TextStyle titleStyle, contentStyle;
};

struct SnackBarTheme {
    QColor background;
    TextStyle contentStyle;
    double elevation = 0;
    RoundedSuperellipse shape;
    bool floating = true;
};

struct TooltipTheme {
    QColor background;
    std::array<BoxShadow, 2> shadows;
    RoundedSuperellipse shape;
    TextStyle textStyle;
    int waitDurationMs = 420;
};

struct ScrollbarTheme {
    double thickness = 6;
    double radius = 3;
    QColor thumbHovered, thumb, track;
};

struct ProgressTheme {
    QColor color, linearTrack, circularTrack;
};

struct IconTheme {
    double size = 20;
    QColor color;
};

struct PopupMenuTheme {
    QColor background;
    bool surfaceTint = false;
    RoundedSuperellipse shape;
    TextStyle textStyle;
};

struct ButtonTheme {
    QColor background; // transparent for text buttons
    QColor foreground;
    bool stadium = false;
};

struct DividerTheme {
    QColor color;
    double space = 1;
    double thickness = 1;
};

// How a page slides in: the horizontal slide of Apple platforms, or the zoom
// of the others.
enum class PageTransition { horizontalSlide, zoom };

// A light or dark theme: the palette mapped onto every stock control, plus the
// design tokens. A value, rebuilt whenever the accent or the palette changes.
class AppTheme {
public:
    bool useMaterial3 = true;
    Brightness brightness = Brightness::light;
    ColorScheme colorScheme;
    QColor scaffoldBackground, canvas, dividerColor;
    DividerTheme divider;
    // Ink: no splash; hover and focus tints of the accent.
    bool splash = false;
    QColor highlightColor, hoverColor, focusColor;
    TypeRamp textTheme, primaryTextTheme;
    PageTransition pageTransition = PageTransition::zoom;
    // The theme of iOS-style controls.
    QColor cupertinoPrimary, cupertinoBarBackground, cupertinoScaffoldBackground;
    SwitchTheme switchTheme;
    CheckboxTheme checkbox;
    TextSelectionTheme textSelection;
    InputDecorationTheme inputDecoration;
    DialogTheme dialog;
    double bottomSheetMaxWidth = 480;
    SnackBarTheme snackBar;
    TooltipTheme tooltip;
    ScrollbarTheme scrollbar;
    ProgressTheme progress;
    IconTheme icon;
    PopupMenuTheme popupMenu;
    ButtonTheme filledButton, textButton;
    // The tokens extension; the application's themes always carry one.
    std::optional<AppV2Tokens> extension;

    static AppTheme light(AccentPreset accent);
    static AppTheme dark(AccentPreset accent);
    static InputBorder inputBorder(QColor color, double width = 1);

    // The Qt Quick Controls side: the stock controls run the Basic style,
    // coloured through this palette and written in this font.
    QPalette qtPalette() const;
    QFont defaultFont() const;

    // Start-up, before the first QML engine loads any control:
    //   AppTheme::installStyle(); AppTheme::apply(firstTheme); engine.load(...);
    // Selects the Basic style.
    static void installStyle();
    // Makes the theme the application's: the default font, the tokens, and
    // the palette (and font) of the application and of every open Qt Quick
    // window. The Basic style colours controls from their window's palette,
    // not from the application's, so a window opened later needs
    // applyToWindow() (or the next apply()).
    static void apply(const AppTheme &theme);
    // Gives a window opened after the last apply() that theme's look.
    static void applyToWindow(QQuickWindow *window);
    // The tokens of the applied theme (none before the first apply), which
    // the QML Tokens singleton follows.
    static Observable<std::optional<AppV2Tokens>> &appliedTokens();

private:
    static AppTheme build(const AppV2Palette &palette);
};

} // namespace orvane
