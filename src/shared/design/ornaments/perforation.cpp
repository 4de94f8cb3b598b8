/*
 * Draws two small ornaments for dividers, a row of dots and a lily, each fitted to a box that
 * starts at the painter's origin. The Perforation item wraps the dots and repaints when its colour
 * changes.
 */
#include "shared/design/ornaments/perforation.h"

#include "shared/design/ornaments/heraldry.h"

#include <QPainter>

namespace orvane {

QList<QPointF> PerforationPainter::dotCentres(QSizeF box)
{
    QList<QPointF> dots;
    const qreal y = box.height() / 2;
    // Starts half a pitch in: a box 30 wide gets dots at 4.5, 13.5 and 22.5, and one 4.5 wide or
    // less gets none.
    for (qreal x = pitch / 2; x < box.width(); x += pitch)
        dots.append(QPointF(x, y));
    return dots;
}

void PerforationPainter::paint(QPainter &p, QSizeF box) const
{
    const auto dots = dotCentres(box);
    if (dots.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (const QPointF &c : dots)
        p.drawEllipse(c, dotRadius, dotRadius);
    p.restore();
}

void MiniFleurPainter::paint(QPainter &p, QSizeF box) const
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // In a box 12 high the centre lies at 6.6 and the size is 5.4, so the top petal ends at 1.2.
    Heraldry::fleur(p, QPointF(box.width() / 2, 0.55 * box.height()), QBrush(color), 0.45 * box.height());
    p.restore();
}

Perforation::Perforation(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
}

void Perforation::setColor(const QColor &c)
{
    if (c == m_painter.color)
        return;
    m_painter.color = c;
    emit colorChanged();
    update();
}

} // namespace orvane
