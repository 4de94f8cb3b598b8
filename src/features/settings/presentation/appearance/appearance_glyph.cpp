#include "features/settings/presentation/appearance/appearance_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <cmath>
#include <numbers>

namespace orvane::settings {

namespace {

// Eight short rays around a centre, from `inner` to `outer`.
void rays(QPainter *p, QPointF centre, double inner, double outer)
{
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        p->drawLine(centre + QPointF(std::cos(a) * inner, std::sin(a) * inner),
                    centre + QPointF(std::cos(a) * outer, std::sin(a) * outer));
    }
}

// A crescent: the circle at (cx, cy) of radius r, less a circle shifted up and right.
QPainterPath crescent(double cx, double cy, double r)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(cx, cy), r, r);
    QPainterPath bite;
    bite.addEllipse(QPointF(cx + r * 0.62, cy - r * 0.5), r * 0.82, r * 0.82);
    return disc.subtracted(bite);
}

} // namespace

AppearanceGlyph::AppearanceGlyph(QQuickItem *parent) : GlyphItem(parent, Qt::black) {}

double AppearanceGlyph::strokeOf(const QString &name) const
{
    static const QSet<QString> names{
        QStringLiteral("brightness-auto"), QStringLiteral("light-mode"), QStringLiteral("dark-mode"),
        QStringLiteral("night-light"),     QStringLiteral("bedtime"),    QStringLiteral("sun"),
        QStringLiteral("reaction"),        QStringLiteral("restart"),    QStringLiteral("check")};
    if (!names.contains(name))
        return -1;
    return name == u"check" ? 2.6 : 1.8;
}

void AppearanceGlyph::draw(QPainter *p, const QString &name, const QColor &color) const
{
    if (name == u"brightness-auto") {
        // A circle half filled, with "A" on the open side.
        p->drawEllipse(QPointF(12, 12), 8.5, 8.5);
        QPainterPath half;
        half.moveTo(12, 3.5);
        half.arcTo(QRectF(3.5, 3.5, 17, 17), 90, 180);
        half.closeSubpath();
        p->fillPath(half, color);
        p->drawPolyline(QPolygonF({{13.6, 16}, {16, 8.5}, {18.4, 16}}));
        p->drawLine(QPointF(14.4, 13.6), QPointF(17.6, 13.6));
    } else if (name == u"light-mode" || name == u"sun") {
        p->drawEllipse(QPointF(12, 12), 4, 4);
        rays(p, QPointF(12, 12), 7, 9.5);
    } else if (name == u"dark-mode") {
        p->drawPath(crescent(11.5, 12.5, 8));
    } else if (name == u"night-light") {
        // A crescent with a small star beside it.
        p->drawPath(crescent(10.5, 13.5, 7));
        p->drawLine(QPointF(18, 3.5), QPointF(18, 8.5));
        p->drawLine(QPointF(15.5, 6), QPointF(20.5, 6));
    } else if (name == u"bedtime") {
        // A crescent over a line, with two small z's.
        p->drawPath(crescent(10, 11, 6.5));
        p->drawPolyline(QPolygonF({{15.5, 4}, {19, 4}, {15.5, 8}, {19, 8}}));
        p->drawLine(QPointF(4, 20.5), QPointF(20, 20.5));
    } else if (name == u"reaction") {
        // A smiling face with a small plus.
        p->drawEllipse(QPointF(11, 13), 7.5, 7.5);
        p->drawArc(QRectF(7.5, 10.5, 7, 6), 200 * 16, 140 * 16);
        p->drawPoint(QPointF(8.6, 11));
        p->drawPoint(QPointF(13.4, 11));
        p->drawLine(QPointF(19.5, 2.5), QPointF(19.5, 7.5));
        p->drawLine(QPointF(17, 5), QPointF(22, 5));
    } else if (name == u"restart") {
        // Most of a circle turning back to its start, with the arrowhead there.
        p->drawArc(QRectF(4.5, 4.5, 15, 15), 120 * 16, -300 * 16);
        p->drawPolyline(QPolygonF({{4.2, 4.5}, {8.2, 5.7}, {7, 9.6}}));
    } else if (name == u"check") {
        p->drawPolyline(QPolygonF({{5, 12.5}, {10, 17.5}, {19, 7}}));
    }
}

} // namespace orvane::settings
