#pragma once

#include "features/tickets/presentation/skins/ticket_skin.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace orvane::tickets {

// One of the skin's text styles with the size it was made for: every line
// sits in a box `size × lineHeight` tall, the glyphs centred in it the way
// a line box shares its leading above and below.
struct TicketLabel {
    QFont font;
    QColor color;
    double size = 12;
    double lineHeight = 1.4;
    QFontMetricsF metrics{QFont()}; // of `font`, made once
    QString key;                    // names the font, its fallbacks and spacing

    double boxHeight() const { return size * lineHeight; }
    double width(const QString &text) const;
    // The baseline below the top of a line box.
    double baseline() const;
    // The text cut with an ellipsis to `maxWidth`.
    QString elided(const QString &text, double maxWidth) const;
    TicketLabel withColor(QColor c) const
    {
        TicketLabel copy = *this;
        copy.color = c;
        return copy;
    }
};

TicketLabel ticketLabel(const TicketSkin &skin, double size, std::optional<QRgb> color = std::nullopt,
                        double height = 1.4, double spacing = 0, int weight = 400);

// One line with its box's top-left at `topLeft`.
void drawTicketLine(QPainter &painter, const TicketLabel &label, const QString &text, QPointF topLeft);
// One line placed in `box` by `alignment` (horizontal and vertical), cut with an
// ellipsis when it is wider than the box; returns the drawn width.
double drawTicketLineIn(QPainter &painter, const TicketLabel &label, const QString &text, const QRectF &box,
                        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// Wrapped text of at most `maxLines` lines of `width`; the last shown line
// ends in an ellipsis when text is left over.
struct TicketParagraph {
    QList<QString> lines;
    double height = 0;
};
TicketParagraph layoutTicketParagraph(const TicketLabel &label, const QString &text, double width, int maxLines);
void drawTicketParagraph(QPainter &painter, const TicketLabel &label, const TicketParagraph &paragraph,
                         QPointF topLeft);

} // namespace orvane::tickets
