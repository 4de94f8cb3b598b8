/*
 * Draws a one-colour crest sized and placed relative to its box. The painter struct holds the look
 * and derives every position from one unit length. The item keeps such a struct; each setter edits
 * a copy and hands it to apply(), which stores it, signals and repaints only if something differs.
 */
#include "shared/design/ornaments/crest_watermark.h"

#include "shared/design/ornaments/heraldry.h"

#include <QPainter>
#include <algorithm>

namespace orvane {

CrestWatermarkPainter::Geometry CrestWatermarkPainter::geometry(QSizeF box) const
{
    Geometry g;
    const qreal w = box.width();
    const qreal h = box.height();
    if (w <= 0 || h <= 0)
        return g;
    // Alignment 0 is the middle: x = 0.5 in a box 200 wide gives 100 + 50 = 150.
    g.anchor = QPointF(w / 2 + alignment.x() * w / 2, h / 2 + alignment.y() * h / 2);
    // The shorter side governs, so a 200 by 100 box at scale 1 has a unit of 36.
    const qreal s = std::min(w, h) * 0.36 * scale;
    g.unit = s;
    g.lilyCentre = g.anchor + QPointF(0, -0.15 * s);
    g.lilySize = s;
    g.leafSize = 0.34 * s;
    g.stemWidth = std::max(1.0, 0.035 * s);
    for (int side = 0; side < 2; ++side) {
        // Factor 1 gives the left branch because the x offsets below are themselves negative; -1
        // mirrors them.
        const qreal sx = side == 0 ? 1.0 : -1.0;
        g.laurel[side][0] = g.anchor + QPointF(sx * -0.1 * s, 1.05 * s);
        g.laurel[side][1] = g.anchor + QPointF(sx * -1.15 * s, 0.95 * s);
        g.laurel[side][2] = g.anchor + QPointF(sx * -1.25 * s, -0.45 * s);
    }
    return g;
}

void CrestWatermarkPainter::paint(QPainter &p, QSizeF box) const
{
    const Geometry g = geometry(box);
    // Also ends here when the scale is zero or negative.
    if (g.unit <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // An anchor near an edge can push leaves past the box; intersecting keeps a clip the caller
    // has already set.
    p.setClipRect(QRectF(QPointF(0, 0), box), Qt::IntersectClip);
    const QBrush fill(color);
    Heraldry::fleur(p, g.lilyCentre, fill, g.lilySize);
    for (const auto &branch : g.laurel)
        Heraldry::laurel(p, branch[0], branch[1], branch[2], fill, g.leafSize, g.stemWidth);
    p.restore();
}

bool CrestWatermarkPainter::shouldRepaint(const CrestWatermarkPainter &old) const
{
    return old.color != color || old.alignment != alignment || old.scale != scale;
}

CrestWatermark::CrestWatermark(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
}

void CrestWatermark::apply(const CrestWatermarkPainter &next)
{
    if (!next.shouldRepaint(m_painter))
        return;
    m_painter = next;
    emit lookChanged();
    update();
}

void CrestWatermark::setColor(const QColor &c)
{
    auto next = m_painter;
    next.color = c;
    apply(next);
}

void CrestWatermark::setAlignment(QPointF a)
{
    auto next = m_painter;
    next.alignment = a;
    apply(next);
}

void CrestWatermark::setCrestScale(qreal s)
{
    auto next = m_painter;
    next.scale = s;
    apply(next);
}

void CrestWatermark::paint(QPainter *painter)
{
    m_painter.paint(*painter, size());
}

} // namespace orvane
