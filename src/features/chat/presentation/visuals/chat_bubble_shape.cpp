/*
 * Paints a bubble and its shadow from one path builder. Each property change emits shapeChanged,
 * which schedules a repaint; paint() insets the body to leave room for the shadow, picks the
 * bottom radii, then lays down the rings and the body in that order.
 */
#include "features/chat/presentation/visuals/chat_bubble_shape.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace orvane::chat {

QPainterPath superellipseRect(const QRectF &r, double tl, double tr, double br, double bl)
{
    const double k = 0.62; // control distance: squarer than a circle's 0.552
    const double m = std::min(r.width(), r.height()) / 2;
    // No radius may exceed half the shorter side, or neighbouring corners would overlap: in a 100
    // × 30 rectangle a radius of 20 becomes 15.
    tl = std::min(tl, m), tr = std::min(tr, m), br = std::min(br, m), bl = std::min(bl, m);
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    // Control points sit (1 - k) of the radius from the corner, so a radius of 20 puts them 7.6
    // away. The other three corners mirror this, going clockwise.
    p.cubicTo(r.right() - tr * (1 - k), r.top(), r.right(), r.top() + tr * (1 - k), r.right(), r.top() + tr);
    p.lineTo(r.right(), r.bottom() - br);
    p.cubicTo(r.right(), r.bottom() - br * (1 - k), r.right() - br * (1 - k), r.bottom(), r.right() - br, r.bottom());
    p.lineTo(r.left() + bl, r.bottom());
    p.cubicTo(r.left() + bl * (1 - k), r.bottom(), r.left(), r.bottom() - bl * (1 - k), r.left(), r.bottom() - bl);
    p.lineTo(r.left(), r.top() + tl);
    p.cubicTo(r.left(), r.top() + tl * (1 - k), r.left() + tl * (1 - k), r.top(), r.left() + tl, r.top());
    p.closeSubpath();
    return p;
}

ChatBubbleShape::ChatBubbleShape(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
    connect(this, &ChatBubbleShape::shapeChanged, this, [this] { update(); });
}

void ChatBubbleShape::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // The inset applies even when no shadow is drawn: at a blur of 8, an item 200 wide has a body
    // 184 wide.
    const double pad = m_shadowBlur;
    const QRectF body(pad, pad, width() - 2 * pad, height() - 2 * pad);
    if (body.width() <= 0 || body.height() <= 0)
        return;
    const double br = m_tailRight ? m_tailRadius : m_radius;
    const double bl = m_tailRight ? m_radius : m_tailRadius;
    const QPainterPath path = superellipseRect(body, m_radius, m_radius, br, bl);
    // The shadow: the shape offset down, in a few widening translucent rings.
    if (m_shadowColor.alpha() > 0 && m_shadowBlur > 0) {
        const int rings = 5;
        painter->setPen(Qt::NoPen);
        // Rings go from largest to smallest, each with a fifth of the shadow's alpha, so they add
        // up and darken toward the body. A blur of 8 grows them by 4, 3.2, 2.4, 1.6 and 0.8; with
        // an offset of 2 the largest ends 6 below the body, inside the inset of 8.
        for (int i = rings; i >= 1; --i) {
            const double grow = m_shadowBlur * i / rings * 0.5;
            QColor c = m_shadowColor;
            c.setAlphaF(float(m_shadowColor.alphaF() / rings));
            painter->setBrush(c);
            painter->drawPath(
                superellipseRect(body.adjusted(-grow, -grow + m_shadowOffset, grow, grow + m_shadowOffset),
                                 m_radius + grow, m_radius + grow, br + grow, bl + grow));
        }
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    painter->drawPath(path);
}

} // namespace orvane::chat
