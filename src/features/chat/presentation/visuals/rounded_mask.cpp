/*
 * Fills whatever part of the item's rectangle lies outside a superellipse with one colour, by
 * subtracting that shape from the full box, and asks for a repaint when maskChanged reports a new
 * colour or radius.
 */
#include "features/chat/presentation/visuals/rounded_mask.h"

#include "features/chat/presentation/visuals/chat_bubble_shape.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::chat {

RoundedMask::RoundedMask(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
    connect(this, &RoundedMask::maskChanged, this, [this] { update(); });
}

void RoundedMask::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    QPainterPath outside;
    outside.addRect(box);
    outside = outside.subtracted(superellipseRect(box, m_radius, m_radius, m_radius, m_radius));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outside, m_color);
}

} // namespace orvane::chat
