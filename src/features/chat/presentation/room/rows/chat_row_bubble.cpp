#include "features/chat/presentation/room/rows/chat_row_bubble.h"

#include "features/chat/presentation/visuals/chat_bubble_shape.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::chat {

ChatRowBubble::ChatRowBubble(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &ChatRowBubble::shapeChanged, this, [this] { update(); });
}

void ChatRowBubble::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const double pad = m_shadowBlur;
    const QRectF body(pad, pad, width() - 2 * pad, height() - 2 * pad);
    if (body.width() <= 0 || body.height() <= 0)
        return;
    if (m_shadowColor.alpha() > 0 && m_shadowBlur > 0) {
        const int rings = 5;
        painter->setPen(Qt::NoPen);
        for (int i = rings; i >= 1; --i) {
            const double grow = m_shadowBlur * i / rings * 0.5;
            QColor c = m_shadowColor;
            c.setAlphaF(float(m_shadowColor.alphaF() / rings));
            painter->setBrush(c);
            painter->drawPath(
                superellipseRect(body.adjusted(-grow, -grow + m_shadowOffset, grow, grow + m_shadowOffset), m_tl + grow,
                                 m_tr + grow, m_br + grow, m_bl + grow));
        }
    }
    const QPainterPath path = superellipseRect(body, m_tl, m_tr, m_br, m_bl);
    painter->setBrush(m_color);
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        QPen pen(m_borderColor, m_borderWidth);
        painter->setPen(pen);
        const double h = m_borderWidth / 2;
        painter->drawPath(superellipseRect(body.adjusted(h, h, -h, -h), m_tl, m_tr, m_br, m_bl));
    } else {
        painter->setPen(Qt::NoPen);
        painter->drawPath(path);
    }
}

} // namespace orvane::chat
