#include "features/settings/presentation/fun_lab/fun_lab_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::settings {

FunLabGlyph::FunLabGlyph(QQuickItem *parent) : AppearanceGlyph(parent) {}

double FunLabGlyph::strokeOf(const QString &name) const
{
    if (name == u"pen" || name == u"ticket" || name == u"diamond" || name == u"speaker" || name == u"vibration")
        return 1.8;
    return AppearanceGlyph::strokeOf(name);
}

void FunLabGlyph::draw(QPainter *p, const QString &name, const QColor &color) const
{
    if (name == u"pen") {
        // A pen lying from the lower left to the upper right, its nib down.
        QPainterPath body;
        body.moveTo(4, 20);
        body.lineTo(5, 15.5);
        body.lineTo(15.5, 5);
        body.quadTo(17, 3.5, 18.5, 5);
        body.lineTo(19, 5.5);
        body.quadTo(20.5, 7, 19, 8.5);
        body.lineTo(8.5, 19);
        body.closeSubpath();
        p->drawPath(body);
        p->drawLine(QPointF(13.5, 7), QPointF(17, 10.5));
        p->drawLine(QPointF(5, 15.5), QPointF(8.5, 19));
    } else if (name == u"ticket") {
        // A ticket with a notch on each side and a dashed tear line.
        QPainterPath t;
        t.moveTo(3.5, 6.5);
        t.lineTo(20.5, 6.5);
        t.lineTo(20.5, 10);
        t.arcTo(QRectF(18.5, 10, 4, 4), 90, 180);
        t.lineTo(20.5, 17.5);
        t.lineTo(3.5, 17.5);
        t.lineTo(3.5, 14);
        t.arcTo(QRectF(1.5, 10, 4, 4), -90, 180);
        t.closeSubpath();
        p->drawPath(t);
        for (double y : {8.5, 11.25, 14.0})
            p->drawLine(QPointF(14.5, y), QPointF(14.5, y + 1.2));
    } else if (name == u"diamond") {
        // A cut gem: the crown's table and facets over the pointed pavilion.
        p->drawPolygon(QPolygonF({{7, 4.5}, {17, 4.5}, {21, 9.5}, {12, 20}, {3, 9.5}}));
        p->drawLine(QPointF(3, 9.5), QPointF(21, 9.5));
        p->drawPolyline(QPolygonF({{7, 4.5}, {9.5, 9.5}, {12, 20}}));
        p->drawPolyline(QPolygonF({{17, 4.5}, {14.5, 9.5}, {12, 20}}));
        p->drawPolyline(QPolygonF({{9.5, 9.5}, {12, 4.5}, {14.5, 9.5}}));
    } else if (name == u"speaker") {
        // A speaker cone with two sound waves.
        QPainterPath cone;
        cone.moveTo(3.5, 9.5);
        cone.lineTo(7, 9.5);
        cone.lineTo(12, 5);
        cone.lineTo(12, 19);
        cone.lineTo(7, 14.5);
        cone.lineTo(3.5, 14.5);
        cone.closeSubpath();
        p->fillPath(cone, color);
        p->drawPath(cone);
        p->drawArc(QRectF(10, 8.5, 7, 7), -50 * 16, 100 * 16);
        p->drawArc(QRectF(9, 5, 12, 14), -50 * 16, 100 * 16);
    } else if (name == u"vibration") {
        // A phone between two pairs of shaking lines.
        p->drawRoundedRect(QRectF(8, 3.5, 8, 17), 2, 2);
        p->drawLine(QPointF(11, 17.5), QPointF(13, 17.5));
        p->drawPolyline(QPolygonF({{5, 8}, {3.5, 10}, {5, 12}, {3.5, 14}, {5, 16}}));
        p->drawPolyline(QPolygonF({{19, 8}, {20.5, 10}, {19, 12}, {20.5, 14}, {19, 16}}));
    } else {
        AppearanceGlyph::draw(p, name, color);
    }
}

} // namespace orvane::settings
