/*
 * Draws two glyphs from fixed coordinates, one as filled shapes and one as lines with filled
 * knobs. strokeOf() and draw() must know the same names.
 */
#include "features/chat/presentation/visuals/chat_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::chat {

ChatGlyph::ChatGlyph(QQuickItem *parent) : GlyphItem(parent, Qt::white)
{
    // Matches the drawing grid, so an item given no size of its own shows one grid unit per
    // logical pixel.
    setImplicitSize(24, 24);
}

double ChatGlyph::strokeOf(const QString &name) const
{
    return name == QLatin1String("forum") || name == QLatin1String("tune") ? 2 : -1;
}

void ChatGlyph::draw(QPainter *painter, const QString &name, const QColor &color) const
{
    if (name == QLatin1String("forum")) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        QPainterPath back;
        back.addRoundedRect(QRectF(2, 3, 14, 10), 2.5, 2.5);
        back.moveTo(5, 12);
        back.lineTo(3, 16.5);
        back.lineTo(9, 12.5);
        painter->drawPath(back.simplified());
        QPainterPath front;
        // The same rectangle as the back bubble's, moved by 6 both ways; its tail points to the
        // lower right instead of the lower left.
        front.addRoundedRect(QRectF(8, 9, 14, 10), 2.5, 2.5);
        front.moveTo(18, 18);
        front.lineTo(21, 22);
        front.lineTo(14, 18.5);
        painter->drawPath(front.simplified());
    } else if (name == QLatin1String("tune")) {
        // Lines at y = 6, 12 and 18 use the pen the painter arrives with, so they must be drawn
        // before it is switched off for the knobs.
        for (int i = 0; i < 3; ++i) {
            const double y = 6 + i * 6;
            painter->drawLine(QPointF(3, y), QPointF(21, y));
        }
        painter->setBrush(color);
        painter->setPen(Qt::NoPen);
        // One x per line, giving knobs centred at (8, 6), (16, 12) and (11, 18).
        const double knobs[3] = {8, 16, 11};
        for (int i = 0; i < 3; ++i)
            painter->drawEllipse(QPointF(knobs[i], 6 + i * 6), 2.6, 2.6);
    }
}

} // namespace orvane::chat
