/*
 * Connects QML properties to an immutable painter. Both setters go through apply(), which builds a
 * replacement painter, and paint() lays the pattern out anew at the item's current size.
 */
#include "shared/design/doodle_pattern/orvane_doodle.h"

#include <QPainter>
#include <cmath>

namespace orvane::doodle {

OrvaneDoodle::OrvaneDoodle(QQuickItem *parent) : QQuickPaintedItem(parent), m_painter(m_color, m_scale)
{
    setAntialiasing(true);
}

void OrvaneDoodle::setColor(const QColor &color)
{
    apply(color, m_scale);
}

void OrvaneDoodle::setPatternScale(double scale)
{
    apply(m_color, scale);
}

void OrvaneDoodle::apply(QColor color, double scale)
{
    // NaN differs from itself, so without the isnan test setting NaN twice would signal twice.
    if (color == m_color && (scale == m_scale || (std::isnan(scale) && std::isnan(m_scale))))
        return;
    m_color = color;
    m_scale = scale;
    const OrvaneDoodlePainter next(color, scale);
    // Going from scale 0.1 to 0.2 signals but repaints nothing, since both count as 0.25.
    const bool repaint = next.shouldRepaint(m_painter);
    m_painter = next;
    emit lookChanged();
    if (repaint)
        update();
}

void OrvaneDoodle::geometryChange(const QRectF &next, const QRectF &previous)
{
    QQuickPaintedItem::geometryChange(next, previous);
    if (next.size() != previous.size())
        update();
}

void OrvaneDoodle::paint(QPainter *painter)
{
    ++m_paints;
    m_painter.paint(*painter, size());
}

} // namespace orvane::doodle
