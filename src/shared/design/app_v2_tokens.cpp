/*
 * Chooses a token set for a theme and makes text styles from that set's palette. A set carried by
 * the theme wins over the shared light and dark ones, and the style builders only read the
 * palette.
 */
#include "shared/design/app_v2_tokens.h"

#include "shared/design/app_theme.h"

namespace orvane {

TextStyle AppV2Tokens::title(double size, QColor color, int weight) const
{
    TextStyle s;
    s.color = color.isValid() ? color : m_palette.textPrimary;
    s.size = size;
    s.weight = weight;
    // The bounds are inclusive and tested from the largest down: 26 gives -0.6, 25.9 and 20 give
    // -0.3, 19 gives -0.1.
    s.letterSpacing = size >= 26 ? -0.6 : size >= 20 ? -0.3 : -0.1;
    s.height = 1.22;
    return s;
}

TextStyle AppV2Tokens::label(double size, QColor color, int weight) const
{
    TextStyle s;
    s.color = color.isValid() ? color : m_palette.textSecondary;
    s.size = size;
    s.weight = weight;
    s.letterSpacing = 0;
    s.height = 1.35;
    return s;
}

TextStyle AppV2Tokens::number(QColor color, double size, int weight) const
{
    TextStyle s;
    s.color = color;
    s.size = size;
    s.weight = weight;
    s.letterSpacing = size >= 28 ? -0.8 : -0.2;
    s.height = 1.0;
    s.tabularFigures = true;
    return s;
}

const AppV2Tokens &AppV2Tokens::light()
{
    static const AppV2Tokens t(AppV2Palette::light());
    return t;
}

const AppV2Tokens &AppV2Tokens::dark()
{
    static const AppV2Tokens t(AppV2Palette::dark());
    return t;
}

const AppV2Tokens &AppV2Tokens::of(const AppTheme &theme)
{
    if (theme.extension)
        return *theme.extension;
    return theme.colorScheme.brightness == Brightness::dark ? dark() : light();
}

const AppV2Tokens &AppV2Tokens::lerp(const AppV2Tokens &a, const AppV2Tokens *b, double t)
{
    if (!b)
        return a;
    // The result refers to one of the arguments, so it must not outlive them.
    return t < 0.5 ? a : *b;
}

} // namespace orvane
