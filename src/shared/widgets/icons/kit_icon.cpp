#include "shared/widgets/icons/kit_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane {

KitIcon::KitIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
}

void KitIcon::setName(const QString &n)
{
    if (m_name == n)
        return;
    m_name = n;
    emit changed();
    update();
}

void KitIcon::setColor(const QColor &c)
{
    if (m_color == c)
        return;
    m_color = c;
    emit changed();
    update();
}

void KitIcon::setSize(double s)
{
    if (m_size == s)
        return;
    m_size = s;
    setImplicitSize(s, s);
    emit changed();
    update();
}

void KitIcon::paint(QPainter *p)
{
    p->setRenderHint(QPainter::Antialiasing);
    const double s = std::min(width(), height());
    if (s <= 0)
        return;
    p->translate((width() - s) / 2, (height() - s) / 2);
    p->scale(s / 24.0, s / 24.0); // drawn on a 24 × 24 grid
    QPen pen(m_color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    const QString &n = m_name;
    if (n == QLatin1String("close")) {
        p->drawLine(QPointF(6, 6), QPointF(18, 18));
        p->drawLine(QPointF(18, 6), QPointF(6, 18));
    } else if (n == QLatin1String("chevron-right")) {
        p->drawPolyline(QPolygonF({{9, 5}, {16, 12}, {9, 19}}));
    } else if (n == QLatin1String("back")) {
        p->drawPolyline(QPolygonF({{15, 5}, {8, 12}, {15, 19}}));
    } else if (n == QLatin1String("check")) {
        p->drawPolyline(QPolygonF({{5, 12.5}, {10, 17.5}, {19, 7}}));
    } else if (n == QLatin1String("copy")) {
        p->drawRoundedRect(QRectF(8, 8, 12, 12), 2.5, 2.5);
        p->drawPolyline(QPolygonF({{16, 5}, {6.5, 5}, {4.5, 7}, {4.5, 16}}));
    } else if (n == QLatin1String("refresh")) {
        // Three quarters of a circle with the arrowhead at its open end.
        p->drawArc(QRectF(5, 5, 14, 14), 60 * 16, 270 * 16);
        p->drawPolyline(QPolygonF({{15.5, 3.5}, {16.2, 6.9}, {12.8, 7.8}}));
    } else if (n == QLatin1String("info")) {
        p->drawEllipse(QPointF(12, 12), 9, 9);
        p->drawLine(QPointF(12, 11), QPointF(12, 16.5));
        p->drawPoint(QPointF(12, 7.8));
    } else if (n == QLatin1String("clock")) {
        p->drawEllipse(QPointF(12, 12), 9, 9);
        p->drawPolyline(QPolygonF({{12, 7}, {12, 12}, {15.5, 14}}));
    } else if (n == QLatin1String("blocked")) {
        p->drawEllipse(QPointF(12, 12), 9, 9);
        p->drawLine(QPointF(5.6, 18.4), QPointF(18.4, 5.6));
    } else if (n == QLatin1String("check-circle")) {
        p->drawEllipse(QPointF(12, 12), 9, 9);
        p->drawPolyline(QPolygonF({{8, 12.5}, {11, 15.5}, {16.5, 9}}));
    } else if (n == QLatin1String("question")) {
        p->drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath q;
        q.moveTo(9.5, 9.5);
        q.cubicTo(9.5, 6.5, 14.5, 6.5, 14.5, 9.5);
        q.cubicTo(14.5, 11.5, 12, 11.5, 12, 14);
        p->drawPath(q);
        p->drawPoint(QPointF(12, 17));
    } else if (n == QLatin1String("plus")) {
        p->drawLine(QPointF(12, 5), QPointF(12, 19));
        p->drawLine(QPointF(5, 12), QPointF(19, 12));
    } else if (n == QLatin1String("more")) {
        p->setPen(QPen(m_color, 3.0, Qt::SolidLine, Qt::RoundCap));
        for (double x : {6.0, 12.0, 18.0})
            p->drawPoint(QPointF(x, 12));
    } else if (n == QLatin1String("trash")) {
        p->drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
        p->drawPolyline(QPolygonF({{6.5, 7}, {7.5, 19.5}, {16.5, 19.5}, {17.5, 7}}));
        p->drawPolyline(QPolygonF({{9.5, 7}, {10, 4.5}, {14, 4.5}, {14.5, 7}}));
    } else if (n == QLatin1String("share")) {
        p->drawPolyline(QPolygonF({{8, 8}, {12, 4}, {16, 8}}));
        p->drawLine(QPointF(12, 4), QPointF(12, 15));
        p->drawPolyline(QPolygonF({{6, 12}, {5, 12}, {5, 20}, {19, 20}, {19, 12}, {18, 12}}));
    } else if (n == QLatin1String("send")) {
        p->drawPolygon(QPolygonF({{4, 11}, {20, 4}, {13, 20}, {11, 13}}));
    } else if (n == QLatin1String("play")) {
        p->setBrush(m_color);
        p->drawPolygon(QPolygonF({{8, 5}, {19, 12}, {8, 19}}));
    } else if (n == QLatin1String("edit")) {
        p->drawPolygon(QPolygonF({{15, 5}, {19, 9}, {9, 19}, {5, 19}, {5, 15}}));
    }
}

} // namespace orvane
