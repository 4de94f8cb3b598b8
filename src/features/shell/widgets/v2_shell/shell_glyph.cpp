/*
 * Paints a small line icon chosen by name, as vector strokes that scale with the item. The setters
 * store the name or colour, announce the change and request a repaint; Qt Quick later calls paint,
 * which reads both fields. paint first maps a 24 by 24 grid onto the item and then runs the branch
 * whose name matches, so coordinates inside the branches are grid units, not pixels.
 */
#include "features/shell/widgets/v2_shell/shell_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane {

ShellGlyph::ShellGlyph(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ShellGlyph::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
    update();
}

void ShellGlyph::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
    update();
}

void ShellGlyph::paint(QPainter *p)
{
    const double s = std::min(width(), height());
    // Leaving before save() keeps the save and restore pair balanced and keeps a zero scale away
    // from the painter.
    if (s <= 0)
        return;
    p->save();
    // The offset is in item pixels, so it must come before the scale. An item 36 wide and 48 high
    // gives s = 36, an offset of (0, 6) and a scale of 1.5, which also turns the 1.9 pen into 2.85
    // pixels.
    p->translate((width() - s) / 2, (height() - s) / 2);
    p->scale(s / 24.0, s / 24.0);
    QPen pen(m_color, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    if (m_name == QLatin1String("checklist")) {
        p->drawRoundedRect(QRectF(4, 3.5, 16, 17), 3, 3);
        p->drawPolyline(QPolygonF{{7.5, 9}, {9, 10.5}, {11.5, 8}});
        p->drawLine(QPointF(13.5, 9.3), QPointF(17, 9.3));
        p->drawPolyline(QPolygonF{{7.5, 15}, {9, 16.5}, {11.5, 14}});
        p->drawLine(QPointF(13.5, 15.3), QPointF(17, 15.3));
    } else if (m_name == QLatin1String("book")) {
        QPainterPath path;
        path.moveTo(12, 6.5);
        path.cubicTo(9.5, 4.8, 6, 4.5, 3, 5.2);
        path.lineTo(3, 18.5);
        path.cubicTo(6, 17.8, 9.5, 18.1, 12, 19.8);
        path.cubicTo(14.5, 18.1, 18, 17.8, 21, 18.5);
        path.lineTo(21, 5.2);
        path.cubicTo(18, 4.5, 14.5, 4.8, 12, 6.5);
        path.lineTo(12, 19.8);
        p->drawPath(path);
    } else if (m_name == QLatin1String("mail")) {
        p->drawRoundedRect(QRectF(3, 6, 16, 13), 2.5, 2.5);
        p->drawPolyline(QPolygonF{{3.6, 7.2}, {11, 13}, {18.4, 7.2}});
        p->setBrush(m_color);
        // With the pen left on, its stroke would grow the dot's radius from 2.6 to 3.55.
        p->setPen(Qt::NoPen);
        p->drawEllipse(QPointF(19.5, 5.5), 2.6, 2.6);
    } else if (m_name == QLatin1String("store")) {
        p->drawPolyline(QPolygonF{{4, 10.5}, {4, 20}, {20, 20}, {20, 10.5}});
        QPainterPath awning;
        awning.moveTo(3, 9);
        awning.lineTo(5, 4);
        awning.lineTo(19, 4);
        awning.lineTo(21, 9);
        // Five scallops run right to left, back to the awning's first point. Control points at y =
        // 11 make each curve dip to y = 10.5, the height where the walls start.
        awning.cubicTo(21, 11, 17.5, 11, 17.5, 9);
        awning.cubicTo(17.5, 11, 14, 11, 14, 9);
        awning.cubicTo(14, 11, 10, 11, 10, 9);
        awning.cubicTo(10, 11, 6.5, 11, 6.5, 9);
        awning.cubicTo(6.5, 11, 3, 11, 3, 9);
        p->drawPath(awning);
        p->drawRect(QRectF(9.5, 14, 5, 6));
    } else if (m_name == QLatin1String("plus")) {
        // The painter keeps its own copy of the pen, so the wider one must be set again.
        pen.setWidthF(2.4);
        p->setPen(pen);
        p->drawLine(QPointF(12, 5), QPointF(12, 19));
        p->drawLine(QPointF(5, 12), QPointF(19, 12));
    } else if (m_name == QLatin1String("terminal")) {
        p->drawRoundedRect(QRectF(3, 4.5, 18, 15), 3, 3);
        p->drawPolyline(QPolygonF{{7, 9.5}, {10, 12}, {7, 14.5}});
        p->drawLine(QPointF(12, 15), QPointF(16.5, 15));
    } else if (m_name == QLatin1String("palette")) {
        QPainterPath path;
        path.moveTo(12, 3);
        path.cubicTo(6.5, 3, 3, 7, 3, 12);
        path.cubicTo(3, 17, 7, 21, 12, 21);
        path.cubicTo(13.5, 21, 14, 19.8, 13.2, 18.6);
        path.cubicTo(12.4, 17.3, 13.2, 16, 14.8, 16);
        path.lineTo(17, 16);
        path.cubicTo(19.5, 16, 21, 14.2, 21, 12);
        path.cubicTo(21, 7, 17, 3, 12, 3);
        p->drawPath(path);
        p->setBrush(m_color);
        p->setPen(Qt::NoPen);
        for (const QPointF c : {QPointF(7.5, 11), QPointF(10, 7.3), QPointF(14.5, 7.3), QPointF(17, 10.8)})
            p->drawEllipse(c, 1.3, 1.3);
    }
    p->restore();
}

} // namespace orvane
