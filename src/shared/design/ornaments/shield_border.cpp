/*
 * Fills a shield outline and can put a blurred shadow beneath it. The setters ignore equal values,
 * and otherwise signal and request a repaint. paint() takes its rectangle from shapeRect(), which
 * shrinks the shield to make room for a visible shadow, so changing the shadow also changes the
 * shield's size. With a fully transparent shadow colour, blur and offset have no effect.
 */
#include "shared/design/ornaments/shield_border.h"

#include "shared/design/ornaments/soft_shadow.h"

#include <QPainter>

namespace orvane {

ShieldBorder::ShieldBorder(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
}

QPainterPath ShieldBorder::outlinePath(const QRectF &r)
{
    const qreal l = r.left();
    const qreal t = r.top();
    const qreal w = r.width();
    const qreal h = r.height();
    QPainterPath p;
    // Goes clockwise from the top left: curved upper corners, straight sides down to 0.46 of the
    // height, then two mirrored curves meeting in the point at the middle of the bottom edge.
    p.moveTo(l + 0.22 * w, t);
    p.lineTo(l + 0.78 * w, t);
    p.quadTo(l + w, t, l + w, t + 0.2 * h);
    p.lineTo(l + w, t + 0.46 * h);
    p.cubicTo(l + w, t + 0.76 * h, l + 0.7 * w, t + 0.9 * h, l + 0.5 * w, t + h);
    p.cubicTo(l + 0.3 * w, t + 0.9 * h, l, t + 0.76 * h, l, t + 0.46 * h);
    p.lineTo(l, t + 0.2 * h);
    p.quadTo(l, t, l + 0.22 * w, t);
    p.closeSubpath();
    return p;
}

void ShieldBorder::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    emit colorChanged();
    update();
}

void ShieldBorder::setShadowColor(const QColor &c)
{
    if (c == m_shadowColor)
        return;
    m_shadowColor = c;
    emit shadowChanged();
    update();
}

void ShieldBorder::setShadowBlur(qreal radius)
{
    if (qFuzzyCompare(radius, m_shadowBlur))
        return;
    m_shadowBlur = radius;
    emit shadowChanged();
    update();
}

void ShieldBorder::setShadowOffset(QPointF offset)
{
    if (offset == m_shadowOffset)
        return;
    m_shadowOffset = offset;
    emit shadowChanged();
    update();
}

QRectF ShieldBorder::shapeRect() const
{
    // The shadow spills outside the shape; keep it inside the item by
    // insetting the shape when a shadow is drawn.
    if (m_shadowColor.alpha() == 0)
        return boundingRect();
    const qreal spread = m_shadowBlur;
    QRectF r = boundingRect().adjusted(spread, spread, -spread, -spread);
    // Only the side the shadow moves towards gives up more room. In a 100 by 60 item, blur 8
    // leaves 84 by 44, and an offset of (0, 4) then takes 4 from the bottom, leaving 84 by 40.
    r.adjust(std::max(0.0, -m_shadowOffset.x()), std::max(0.0, -m_shadowOffset.y()), -std::max(0.0, m_shadowOffset.x()),
             -std::max(0.0, m_shadowOffset.y()));
    // Insets larger than the item give an empty rectangle, for which paint() draws nothing.
    return r.isValid() ? r : QRectF();
}

void ShieldBorder::paint(QPainter *painter)
{
    const QRectF r = shapeRect();
    if (r.isEmpty())
        return;
    const QPainterPath path = outlinePath(r);
    painter->setRenderHint(QPainter::Antialiasing);
    // Painted before the fill, so the shield covers the part of the shadow under it.
    if (m_shadowColor.alpha() > 0)
        paintSoftShadow(*painter, path.translated(m_shadowOffset), m_shadowColor, blurRadiusToSigma(m_shadowBlur));
    painter->fillPath(path, m_color);
}

} // namespace orvane
