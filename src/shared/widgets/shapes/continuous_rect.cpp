#include "shared/widgets/shapes/continuous_rect.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvane {

namespace shapes {

namespace {

// One corner, from the end of the edge before it to the start of the edge
// after it. `at` maps the corner's own frame (u along the incoming edge
// towards the corner, v along the outgoing edge away from it, both in units
// of the radius, the corner at (0, 0)) to the rectangle's coordinates.
template <typename Map> void continuousCorner(QPainterPath &p, double r, const Map &at)
{
    // The control points of the corner's three cubics, in units of r.
    p.cubicTo(at(-1.08849323 * r, 0), at(-0.86840689 * r, 0), at(-0.63149111 * r, 0.07491139 * r));
    p.cubicTo(at(-0.37282383 * r, 0.16905384 * r), at(-0.16905384 * r, 0.37282383 * r),
              at(-0.07491139 * r, 0.63149111 * r));
    p.cubicTo(at(0, 0.86840689 * r), at(0, 1.08849323 * r), at(0, continuousReach * r));
}

} // namespace

QPainterPath continuousRect(const QRectF &rect, double radius, bool squareBottom)
{
    QPainterPath path;
    const QRectF r = rect.normalized();
    if (r.isEmpty())
        return path;
    radius = std::max(0.0, radius);
    const double half = std::min(r.width(), r.height()) / 2;
    if (radius <= 0) {
        path.addRect(r);
        return path;
    }
    if (continuousReach * radius > half) {
        // No room for the continuous corner: the circular one that fits.
        const double fit = std::min(radius, half);
        if (!squareBottom) {
            path.addRoundedRect(r, fit, fit);
            return path;
        }
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + fit);
        path.arcTo(QRectF(r.left(), r.top(), 2 * fit, 2 * fit), 180, -90);
        path.lineTo(r.right() - fit, r.top());
        path.arcTo(QRectF(r.right() - 2 * fit, r.top(), 2 * fit, 2 * fit), 90, -90);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
        return path;
    }
    const double reach = continuousReach * radius;
    const double l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    // Clockwise from the top edge.
    path.moveTo(l + reach, t);
    path.lineTo(rt - reach, t);
    continuousCorner(path, radius, [&](double u, double v) { return QPointF(rt + u, t + v); });
    if (squareBottom) {
        path.lineTo(rt, b);
        path.lineTo(l, b);
    } else {
        path.lineTo(rt, b - reach);
        continuousCorner(path, radius, [&](double u, double v) { return QPointF(rt - v, b + u); });
        path.lineTo(l + reach, b);
        continuousCorner(path, radius, [&](double u, double v) { return QPointF(l - u, b - v); });
    }
    path.lineTo(l, t + reach);
    continuousCorner(path, radius, [&](double u, double v) { return QPointF(l + v, t - u); });
    path.closeSubpath();
    return path;
}

} // namespace shapes

ContinuousRect::ContinuousRect(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
}

void ContinuousRect::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    emit colorChanged();
    update();
}

void ContinuousRect::setBorderColor(const QColor &c)
{
    if (c == m_borderColor)
        return;
    m_borderColor = c;
    emit borderColorChanged();
    update();
}

void ContinuousRect::setBorderWidth(double w)
{
    if (w == m_borderWidth)
        return;
    m_borderWidth = w;
    emit borderWidthChanged();
    update();
}

void ContinuousRect::setRadius(double r)
{
    if (r == m_radius)
        return;
    m_radius = r;
    emit radiusChanged();
    update();
}

void ContinuousRect::setSquareBottom(bool square)
{
    if (square == m_squareBottom)
        return;
    m_squareBottom = square;
    emit squareBottomChanged();
    update();
}

void ContinuousRect::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const bool outlined = m_borderWidth > 0 && m_borderColor.alpha() > 0;
    if (m_color.alpha() > 0)
        painter->fillPath(shapes::continuousRect(box, m_radius, m_squareBottom), m_color);
    if (outlined) {
        // Inside the bounds: the pen runs along the rectangle inset by half its width.
        const double w = std::min(m_borderWidth, std::min(box.width(), box.height()) / 2);
        const QRectF inner = box.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter->strokePath(shapes::continuousRect(inner, std::max(0.0, m_radius - w / 2), m_squareBottom),
                            QPen(m_borderColor, w));
    }
}

} // namespace orvane
