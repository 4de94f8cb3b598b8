#pragma once

#include "features/tickets/application/ticket_style.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::tickets {

// Colours, radii, type and timing of one era at one brightness. There are
// eight, built once and kept: painters compare skins by address.
struct TicketSkin {
    TicketEra era = TicketEra::modern;
    bool isDark = false;
    QRgb background, onBackground, onBackgroundMuted;
    QRgb paper, paperEdge, ink, inkMuted, perforation, qrBackground, qrForeground;
    QRgb accent, onAccent;
    QRgb button, onButton;
    double buttonRadius;
    QRgb holder, onHolder, holderChip;
    double holderRadius;
    QRgb slotShadow;
    std::optional<QString> fontFamily; // none: the platform's default face
    QStringList fontFallback;
    int printDurationMs;
    QPointF printCurveP1, printCurveP2; // the cubic easing's two control points
    int dropDurationMs;

    static const TicketSkin &of(TicketEra era, bool dark);

    QEasingCurve printCurve() const;

    // A text style of the skin: `size` logical pixels, line height as a
    // multiple of the size, letter spacing in pixels; the colour `ink` unless
    // given. The family list ends in faces whose digits are all one width
    // (Qt 6.4 cannot turn tabular figures on by itself).
    struct Text {
        QFont font;
        QColor color;
        double lineHeight; // a multiple of the font's pixel size
    };
    Text text(double size, std::optional<QRgb> color = std::nullopt, double height = 1.4, double spacing = 0,
              int weight = 400) const;
    // The family list the skin asks for (family, then fallbacks), as resolved
    // on this machine.
    QStringList families() const;
};

} // namespace orvane::tickets
