/*
 * Builds the outlines of the hook and the wing from caps and corners, and paints them with
 * shadows, gradients and a sheen. The outlines are fixed in design units and cached; paint() fits
 * them to the canvas through designTransform(), and the wing gets a further transform for its
 * offset and scale. Each cap or corner joins the end of the piece before it with a straight line,
 * so the order of the calls is what forms the edges. Small canvases leave out the shadows and then
 * the sheen.
 */
#include "shared/widgets/brand_mark/orvane_mark_painter.h"

#include "core/appearance/accent_preset.h"
#include "shared/design/ornaments/soft_shadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {
namespace {

constexpr qreal kTwoPi = 2 * std::numbers::pi;
constexpr quint32 kWingDeep = 0xFFD4982A;

// With y pointing down, a positive result means v lies clockwise from u on screen.
qreal cross(QPointF u, QPointF v)
{
    return u.x() * v.y() - u.y() * v.x();
}

// An arc about centre from the current point's angle to `to`, the sweep's
// sign chosen by the (u, v) orientation and normalised into one turn.
void arcAbout(QPainterPath &path, QPointF centre, qreal radius, QPointF from, QPointF to, QPointF u, QPointF v)
{
    const qreal a0 = std::atan2(from.y() - centre.y(), from.x() - centre.x());
    const qreal a1 = std::atan2(to.y() - centre.y(), to.x() - centre.x());
    qreal sweep = a1 - a0;
    // atan2 jumps at ±180°, so the raw difference can have the wrong sign. The wing's left cap
    // goes from 120° to -120°: the raw sweep is -240°, and one added turn gives the 120° wanted.
    if (cross(u, v) < 0) {
        while (sweep <= 0)
            sweep += kTwoPi;
        while (sweep > kTwoPi)
            sweep -= kTwoPi;
    } else {
        while (sweep >= 0)
            sweep -= kTwoPi;
        while (sweep < -kTwoPi)
            sweep += kTwoPi;
    }
    // Qt measures angles counter-clockwise on screen (y down): negate.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    path.arcTo(box, -a0 * 180.0 / std::numbers::pi, -sweep * 180.0 / std::numbers::pi);
}

QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

QPainterPath buildHookPath()
{
    QPainterPath p;
    // The pieces run from the bar's right tip to the inner corner, the stem's foot and the outer
    // corner; closing the path draws the bar's top edge. The numbers depend on each other: the bar
    // spans y 240 to 394 and the stem x 435 to 589, both twice capHalfWidth.
    OrvaneMarkPainter::addG2Cap180(p, {1, 0}, {0, -1}, {862, 317}, true);
    OrvaneMarkPainter::addG2Corner90(p, {1, 0}, {0, 1}, {589, 394}, 68);
    OrvaneMarkPainter::addG2Cap180(p, {0, 1}, {1, 0}, {512, 852});
    OrvaneMarkPainter::addG2Corner90(p, {0, 1}, {1, 0}, {435, 240}, 118);
    p.closeSubpath();
    return p;
}

QPainterPath buildWingPath()
{
    QPainterPath p;
    // The tips at x 392 and 162 have their middle at 277, which is wingPivot. Move the pivot along
    // with the tips, or scaling will also shift the wing.
    OrvaneMarkPainter::addG2Cap180(p, {1, 0}, {0, -1}, {392, 317}, true);
    OrvaneMarkPainter::addG2Cap180(p, {-1, 0}, {0, 1}, {162, 317});
    p.closeSubpath();
    return p;
}

} // namespace

void OrvaneMarkPainter::addG2Cap180(QPainterPath &path, QPointF u, QPointF v, QPointF tip, bool moveFirst)
{
    const qreal h = capHalfWidth;
    // The centre lies one arc radius behind the tip, so the arc just touches it. For the tip at
    // (862, 317) that is 73.92 units back, at x 788.08.
    const QPointF c = tip - 0.96 * h * u;
    const auto P = [&](qreal a, qreal b) { return c + (a * u + b * v) * h; };
    const QPointF start = P(-0.522831, 1);
    if (moveFirst)
        path.moveTo(start);
    else
        path.lineTo(start);
    // The first three points are evenly spaced on the straight edge, so the curve leaves it with
    // zero curvature. The end point is 0.96 from the centre, since 0.48² + 0.831384² = 0.9216, and
    // therefore lies on the arc's circle.
    path.cubicTo(P(-0.167441, 1), P(0.187949, 1), P(0.48, 0.831384));
    arcAbout(path, c, 0.96 * h, P(0.48, 0.831384), P(0.48, -0.831384), u, v);
    path.cubicTo(P(0.187949, -1), P(-0.167441, -1), P(-0.522831, -1));
}

void OrvaneMarkPainter::addG2Corner90(QPainterPath &path, QPointF u, QPointF v, QPointF k, qreal r)
{
    const auto P = [&](qreal a, qreal b) { return k + (a * u + b * v) * r; };
    // The curve begins 1.522831 radii before the corner point and ends as far after it. With
    // radius 118 that takes about 180 units of each edge, which must be long enough for it.
    path.lineTo(P(1.522831, 0));
    path.cubicTo(P(1.167441, 0), P(0.812051, 0), P(0.52, 0.168616));
    arcAbout(path, P(1, 1), 0.96 * r, P(0.52, 0.168616), P(0.168616, 0.52), u, v);
    path.cubicTo(P(0, 0.812051), P(0, 1.167441), P(0, 1.522831));
}

void OrvaneMarkPainter::paintTopSheen(QPainter &p, const QPainterPath &path, const QRectF &rect, qreal k)
{
    const QRectF top(rect.left(), rect.top(), rect.width(), rect.height() * 0.65);
    QLinearGradient g(top.topLeft(), top.bottomLeft());
    g.setColorAt(0, withAlpha(Qt::white, k));
    g.setColorAt(0.32, withAlpha(Qt::white, k * 0.25));
    g.setColorAt(1, withAlpha(Qt::white, 0));
    // Filling the intersection keeps the edge anti-aliased, which a clip
    // path would not on the raster engine.
    QPainterPath area;
    area.addRect(top);
    p.fillPath(path.intersected(area), g);
}

const QPainterPath &OrvaneMarkPainter::hookPath()
{
    static const QPainterPath path = buildHookPath();
    return path;
}

const QPainterPath &OrvaneMarkPainter::wingPath()
{
    static const QPainterPath path = buildWingPath();
    return path;
}

qreal OrvaneMarkPainter::scaleFor(QSizeF canvas, bool tile)
{
    return std::min(canvas.width(), canvas.height()) / (tile ? 1024.0 : 780.0);
}

QTransform OrvaneMarkPainter::designTransform(QSizeF canvas, bool tile)
{
    const qreal s = scaleFor(canvas, tile);
    QTransform t;
    // QTransform applies the last call to a point first: the design centre moves to the origin, is
    // scaled, then moves to the canvas middle. The bare mark spans x 162 to 862 and y 240 to 852,
    // so its centre is (512, 546); the tile uses the centre of the 1024 square.
    t.translate(canvas.width() / 2, canvas.height() / 2);
    t.scale(s, s);
    t.translate(-512, tile ? -512 : -546);
    return t;
}

QTransform OrvaneMarkPainter::wingTransform(qreal s) const
{
    QTransform t;
    // The offset is in pixels but is applied inside the scaled space: 3 pixels at a scale of 0.1
    // are 30 units. A scale of zero would divide by zero, so it gives no offset.
    const QPointF offset = s > 0 ? wingOffset / s : QPointF();
    t.translate(wingPivot.x() + offset.x(), wingPivot.y() + offset.y());
    if (wingScale != 1.0)
        t.scale(wingScale, wingScale);
    t.translate(-wingPivot.x(), -wingPivot.y());
    return t;
}

QColor OrvaneMarkPainter::lightTint() const
{
    return QColor::fromRgba(mixArgb(accent.rgba(), 0xFFFFFFFF, dark ? 0.22 : 0.16));
}

QColor OrvaneMarkPainter::deepTone() const
{
    return QColor::fromRgba(mixArgb(accent.rgba(), 0xFF000000, dark ? 0.24 : 0.20));
}

void OrvaneMarkPainter::paint(QPainter &p, QSizeF canvas) const
{
    const qreal s = scaleFor(canvas, tile);
    if (s <= 0)
        return;
    const qreal w = canvas.width();
    const QPainterPath &hook = hookPath();
    const QPainterPath &wing = wingPath();
    const QTransform wingT = wingTransform(s);
    const QColor light = lightTint();
    const QColor deep = deepTone();

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Combining keeps the transform the caller has already set, such as the layer's shift by its
    // overflow.
    p.setTransform(designTransform(canvas, tile), true);

    // Both shadows go down before either shape, so the wing's shadow cannot darken the hook. Their
    // offsets are in design units, because the scale is already in force.
    if (w >= shadowMinWidth) {
        paintSoftShadow(p, hook.translated(0, tile ? 14 : 20), withAlpha(deep, dark ? 0.42 : 0.18), tile ? 18 : 26);
        p.save();
        p.setTransform(wingT, true);
        paintSoftShadow(p, wing.translated(0, tile ? 12 : 18),
                        withAlpha(QColor::fromRgba(kWingDeep), dark ? 0.44 : 0.24), tile ? 15 : 24);
        p.restore();
    }

    const QRectF hookBox = hook.boundingRect();
    QLinearGradient hookFill(hookBox.topLeft(), hookBox.bottomRight());
    hookFill.setColorAt(0, light);
    hookFill.setColorAt(0.48, accent);
    hookFill.setColorAt(1, deep);
    p.fillPath(hook, hookFill);

    const QRectF wingBox = wing.boundingRect();
    QLinearGradient wingFill(wingBox.topLeft(), wingBox.bottomRight());
    wingFill.setColorAt(0, QColor::fromRgba(dark ? 0xFFFFF0BE : 0xFFFFE9A8));
    wingFill.setColorAt(0.52, QColor::fromRgba(0xFFF4C452));
    wingFill.setColorAt(1, QColor::fromRgba(kWingDeep));
    p.save();
    p.setTransform(wingT, true);
    p.fillPath(wing, wingFill);
    p.restore();

    if (w >= sheenMinWidth) {
        paintTopSheen(p, hook, hookBox, 0.18);
        p.save();
        p.setTransform(wingT, true);
        paintTopSheen(p, wing, wingBox, 0.26);
        p.restore();
    }
    p.restore();
}

bool OrvaneMarkPainter::shouldRepaint(const OrvaneMarkPainter &old) const
{
    // Has to cover every field of the struct: OrvaneMarkCanvas::apply() discards a change that
    // this comparison misses.
    return old.accent != accent || old.dark != dark || old.tile != tile || old.wingOffset != wingOffset ||
           old.wingScale != wingScale;
}

} // namespace orvane
