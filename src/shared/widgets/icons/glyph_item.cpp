/*
 * Paints a named glyph in one colour, centred and scaled to fit the item. The setters ignore an
 * unchanged value; otherwise they notify and request a repaint, and paint reads the stored name
 * and colour.
 */
#include "shared/widgets/icons/glyph_item.h"

#include <QPainter>
#include <algorithm>

namespace orvane {

GlyphItem::GlyphItem(QQuickItem *parent, QColor color) : PaintedPictureItem(parent), m_color(color)
{
    setAntialiasing(true);
}

void GlyphItem::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
    update();
}

void GlyphItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void GlyphItem::paint(QPainter *painter)
{
    const double side = std::min(width(), height());
    const double stroke = strokeOf(m_name);
    // An empty item or a negative stroke width draws nothing.
    if (side <= 0 || stroke < 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate((width() - side) / 2, (height() - side) / 2);
    // Glyphs are drawn in a 24-unit square, and the pen scales with them: a 48 by 32 item has side
    // 32, shifts by (8, 0) and scales by 4/3.
    painter->scale(side / 24, side / 24);
    painter->setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    draw(painter, m_name, m_color);
}

} // namespace orvane
