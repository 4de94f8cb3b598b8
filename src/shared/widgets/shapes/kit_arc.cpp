/*
 * Strokes a full track circle, then a round-capped arc over it, both along one circle worked out
 * from the item's current size at each paint.
 */
#include "shared/widgets/shapes/kit_arc.h"

#include <QPainter>
#include <algorithm>
#include <numbers>

namespace orvane {

KitArc::KitArc(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
}

void KitArc::paint(QPainter *p)
{
    // Strokes straddle this radius, so an inset of half the wider stroke keeps them inside the
    // item.
    const double r = std::min(width(), height()) / 2 - m_inset;
    if (r <= 0)
        return;
    p->setRenderHint(QPainter::Antialiasing);
    p->setBrush(Qt::NoBrush);
    const QPointF centre(width() / 2, height() / 2);
    const QRectF circle(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    if (m_trackWidth > 0 && m_trackColor.alpha() > 0) {
        p->setPen(QPen(m_trackColor, m_trackWidth));
        p->drawEllipse(circle);
    }
    if (m_arcWidth > 0 && m_sweep != 0) {
        // QPainter turns counter-clockwise in sixteenths of a degree.
        constexpr double toSixteenths = 180.0 / std::numbers::pi * 16;
        p->setPen(QPen(m_arcColor, m_arcWidth, Qt::SolidLine, Qt::RoundCap));
        // Negating turns clockwise angles into QPainter's: a start of -π/2 becomes 1440, twelve
        // o'clock.
        p->drawArc(circle, qRound(-m_startAngle * toSixteenths), qRound(-m_sweep * toSixteenths));
    }
}

} // namespace orvane
