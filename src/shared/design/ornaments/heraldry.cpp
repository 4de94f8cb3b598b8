/*
 * Supplies the heraldic shapes and the colour picked for an identifier. Shapes are defined around
 * their own origin, and the painter is moved, turned or scaled to place them. A laurel is a
 * stroked stem plus the leaves that laurelLeaves() computes, and a rosette is the same leaf()
 * repeated around the origin.
 */
#include "shared/design/ornaments/heraldry.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace orvane {
namespace {

QPainterPath buildFleurPath()
{
    QPainterPath p;
    // Centre petal.
    p.moveTo(0, -50);
    p.cubicTo(14, -34, 16, -14, 6, 4);
    p.lineTo(-6, 4);
    p.cubicTo(-16, -14, -14, -34, 0, -50);
    p.closeSubpath();

    // Right petal, then its mirror image.
    for (const qreal sx : {1.0, -1.0}) {
        p.moveTo(sx * 6, 4);
        p.cubicTo(sx * 20, -10, sx * 40, -20, sx * 46, -6);
        p.cubicTo(sx * 50, 4, sx * 40, 14, sx * 30, 8);
        p.cubicTo(sx * 36, 4, sx * 36, -4, sx * 30, -4);
        p.cubicTo(sx * 22, -4, sx * 14, 4, sx * 12, 12);
        p.lineTo(sx * 6, 12);
        p.closeSubpath();
    }

    // Foot.
    p.moveTo(-6, 19);
    p.lineTo(6, 19);
    p.cubicTo(8, 30, 16, 36, 22, 36);
    p.cubicTo(14, 42, 4, 40, 0, 32);
    p.cubicTo(-4, 40, -14, 42, -22, 36);
    p.cubicTo(-16, 36, -8, 30, -6, 19);
    p.closeSubpath();
    // Overlapping petals must all stay filled.
    p.setFillRule(Qt::WindingFill);
    return p;
}

constexpr qreal toDegrees(qreal radians)
{
    return radians * 180.0 / std::numbers::pi;
}

} // namespace

quint32 guildTincture(QStringView text)
{
    quint32 h = 0;
    for (const QChar c : text)
        h = (31u * h + c.unicode()) & 0x7FFFFFFFu;
    return kTinctureTable[h % kTinctureTable.size()];
}

QColor Heraldry::guildTincture(const QString &id) const
{
    // The qualifier is needed because the member of the same name hides the free function.
    return QColor::fromRgba(orvane::guildTincture(id));
}

const QPainterPath &Heraldry::fleurPath()
{
    static const QPainterPath path = buildFleurPath();
    return path;
}

void Heraldry::fleur(QPainter &p, QPointF centre, const QBrush &fill, qreal size)
{
    p.save();
    p.translate(centre);
    p.scale(size / 50.0, size / 50.0);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(fleurPath());
    // The petals stop at y = 12 and the foot starts at 19, so the band closes the gap between
    // them.
    p.drawRect(fleurBand());
    p.restore();
}

// The width is how far the control points stand off the axis; the drawn edge reaches only about
// 0.71 of it on each side.
QPainterPath Heraldry::leafPath(qreal length, qreal width)
{
    const qreal L = length;
    const qreal W = width;
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(0.3 * L, -W, 0.72 * L, -0.9 * W, L, 0);
    path.cubicTo(0.72 * L, 0.9 * W, 0.3 * L, W, 0, 0);
    path.closeSubpath();
    return path;
}

void Heraldry::leaf(QPainter &p, QPointF base, const QBrush &fill, qreal angle, qreal length, qreal width)
{
    p.save();
    p.translate(base);
    // Rotating after the translation turns the leaf about its base; with y pointing down, positive
    // angles turn clockwise.
    p.rotate(toDegrees(angle));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(leafPath(length, width));
    p.restore();
}

std::array<Heraldry::LaurelLeaf, 15> Heraldry::laurelLeaves(QPointF p0, QPointF p1, QPointF p2, qreal leafSize)
{
    std::array<LaurelLeaf, 15> leaves{};
    for (int i = 0; i < 7; ++i) {
        // Runs from 0.08 to 0.94, which keeps the pairs off both ends of the stem.
        const qreal t = 0.08 + i * 0.86 / 6.0;
        const qreal u = 1.0 - t;
        const QPointF b = u * u * p0 + 2 * u * t * p1 + t * t * p2;
        // Derivative of the quadratic curve: its direction is the tangent from which both leaves
        // of the pair lean away by 0.75 radians, about 43 degrees.
        const QPointF d = 2 * u * (p1 - p0) + 2 * t * (p2 - p1);
        const qreal a = std::atan2(d.y(), d.x());
        // Leaves shrink towards the end: with a leafSize of 10 the first pair is 9.72 long and the
        // last 6.71.
        const qreal length = leafSize * (1.0 - 0.35 * t);
        const qreal width = 0.32 * length;
        leaves[2 * i] = {b, a - 0.75, length, width};
        leaves[2 * i + 1] = {b, a + 0.75, length, width};
    }
    // The curve's tangent at its end is parallel to this vector, so the last leaf continues the
    // stem.
    const QPointF tip = p2 - p1;
    leaves[14] = {p2, std::atan2(tip.y(), tip.x()), 0.7 * leafSize, 0.25 * leafSize};
    return leaves;
}

void Heraldry::laurel(QPainter &p, QPointF start, QPointF control, QPointF end, const QBrush &fill, qreal leafSize,
                      qreal stemWidth)
{
    p.save();
    QPainterPath stem;
    stem.moveTo(start);
    stem.quadTo(control, end);
    // The pen is built from the brush, so a gradient fill colours the stem as well.
    QPen pen(fill, stemWidth, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(stem);
    p.restore();

    for (const LaurelLeaf &l : laurelLeaves(start, control, end, leafSize))
        leaf(p, l.base, fill, l.angle, l.length, l.width);
}

void Heraldry::rosette(QPainter &p, const QBrush &fill, qreal size)
{
    for (int k = 0; k < 6; ++k)
        leaf(p, QPointF(0, 0), fill, k * std::numbers::pi / 3.0, size, 0.38 * size);
}

} // namespace orvane
