/*
 * Paints a shade over the whole item with one pill-shaped opening. The setters ignore an equal
 * value and otherwise go through changed(), which announces the new look and asks for a repaint.
 * paint() works out the visible hole afresh from the current size.
 */
#include "shared/widgets/tour/tour_spotlight.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace orvane {

TourSpotlight::TourSpotlight(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void TourSpotlight::changed()
{
    emit lookChanged();
    update();
}

void TourSpotlight::setHole(const QRectF &r)
{
    if (m_hole == r)
        return;
    m_hole = r;
    changed();
}

void TourSpotlight::setDim(const QColor &c)
{
    if (m_dim == c)
        return;
    m_dim = c;
    changed();
}

void TourSpotlight::setRingColor(const QColor &c)
{
    if (m_ringColor == c)
        return;
    m_ringColor = c;
    changed();
}

void TourSpotlight::setRingWidth(double w)
{
    if (m_ringWidth == w)
        return;
    m_ringWidth = w;
    changed();
}

QRectF TourSpotlight::drawnHole(const QRectF &hole, const QSizeF &size, double ringWidth)
{
    if (hole.isEmpty())
        return {};
    const double half = ringWidth / 2;
    // The pen straddles the path by half its width: a ring of 2 in a 300 by 200 item keeps the
    // hole within 1 to 299 and 1 to 199.
    const QRectF inside = QRectF(QPointF(0, 0), size).adjusted(half, half, -half, -half);
    return hole.intersected(inside);
}

void TourSpotlight::paint(QPainter *p)
{
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, width(), height());
    const QRectF r = drawnHole(m_hole, bounds.size(), m_ringWidth);
    QPainterPath dimmed;
    // Under this rule a point inside both the rectangle and the pill counts as outside, which
    // leaves the hole undimmed.
    dimmed.setFillRule(Qt::OddEvenFill);
    dimmed.addRect(bounds);
    QPainterPath pill;
    if (!r.isEmpty()) {
        // Half the shorter side rounds the ends fully; a square hole becomes a circle.
        const double radius = std::min(r.width(), r.height()) / 2;
        pill.addRoundedRect(r, radius, radius);
        dimmed.addPath(pill);
    }
    p->fillPath(dimmed, m_dim);
    if (!pill.isEmpty() && m_ringWidth > 0) {
        p->setPen(QPen(m_ringColor, m_ringWidth));
        p->setBrush(Qt::NoBrush);
        p->drawPath(pill);
    }
}

} // namespace orvane
