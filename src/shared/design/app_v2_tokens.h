#pragma once

#include "shared/design/app_v2_palette.h"
#include "shared/design/text_style.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class AppTheme;

// The design tokens a theme carries: the palette and the standard text
// styles built on it. Immutable; a new theme carries new tokens.
// QML reads them as `Tokens.v2` (`Tokens.v2.title(20)`), so that bindings
// re-evaluate when the theme changes.
class AppV2Tokens {
    Q_GADGET
    QML_VALUE_TYPE(v2Tokens)
    Q_PROPERTY(orvane::AppV2Palette palette READ palette)
    Q_PROPERTY(bool isDark READ isDark)

public:
    AppV2Tokens() = default;
    explicit AppV2Tokens(AppV2Palette palette) : m_palette(std::move(palette)) {}

    const AppV2Palette &palette() const { return m_palette; }
    bool isDark() const { return m_palette.isDark(); }

    // An invalid colour means none given.
    // Headings: textPrimary unless a colour is given; tighter tracking as
    // the size grows.
    Q_INVOKABLE orvane::TextStyle title(double size, QColor color = QColor(), int weight = 600) const;
    // Captions and row labels: textSecondary unless a colour is given.
    Q_INVOKABLE orvane::TextStyle label(double size, QColor color = QColor(), int weight = 500) const;
    // Figures with tabular digits.
    Q_INVOKABLE orvane::TextStyle number(QColor color, double size, int weight = 600) const;

    // Tokens over AppV2Palette::light() / dark(), built once on first use.
    static const AppV2Tokens &light();
    static const AppV2Tokens &dark();

    // The tokens a theme carries; a theme without them gets the static
    // tokens of its colour scheme's brightness.
    static const AppV2Tokens &of(const AppTheme &theme);
    // Tokens never blend: a before the halfway point, b from it on; against
    // anything that is not tokens (b null), a.
    static const AppV2Tokens &lerp(const AppV2Tokens &a, const AppV2Tokens *b, double t);

    friend bool operator==(const AppV2Tokens &, const AppV2Tokens &) = default;

private:
    AppV2Palette m_palette;
};

} // namespace orvane
