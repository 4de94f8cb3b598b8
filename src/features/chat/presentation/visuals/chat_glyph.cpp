#include "features/chat/presentation/visuals/chat_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::chat {

ChatGlyph::ChatGlyph(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(24, 24);
}

void ChatGlyph::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
    emit glyphChanged();
}

void ChatGlyph::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit glyphChanged();
}

void ChatGlyph::paint(QPainter *painter)
{
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    painter->translate((width() - side) / 2, (height() - side) / 2);
    painter->scale(side / 24, side / 24);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_name == QLatin1String("forum")) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_color);
        QPainterPath back;
        back.addRoundedRect(QRectF(2, 3, 14, 10), 2.5, 2.5);
        back.moveTo(5, 12);
        back.lineTo(3, 16.5);
        back.lineTo(9, 12.5);
        painter->drawPath(back.simplified());
        QPainterPath front;
        front.addRoundedRect(QRectF(8, 9, 14, 10), 2.5, 2.5);
        front.moveTo(18, 18);
        front.lineTo(21, 22);
        front.lineTo(14, 18.5);
        painter->drawPath(front.simplified());
    } else if (m_name == QLatin1String("tune")) {
        QPen pen(m_color, 2);
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        for (int i = 0; i < 3; ++i) {
            const double y = 6 + i * 6;
            painter->drawLine(QPointF(3, y), QPointF(21, y));
        }
        painter->setBrush(m_color);
        painter->setPen(Qt::NoPen);
        const double knobs[3] = {8, 16, 11};
        for (int i = 0; i < 3; ++i)
            painter->drawEllipse(QPointF(knobs[i], 6 + i * 6), 2.6, 2.6);
    }
}

} // namespace orvane::chat
