/*
 * Draws small line icons picked by name, in the current colour. Setting a new name or colour
 * schedules a repaint, and paint() maps a 24 × 24 grid onto the item before drawing the matching
 * shape. A name that matches no branch draws nothing.
 */
#include "features/identity/presentation/auth_page/auth_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::identity {

AuthGlyph::AuthGlyph(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AuthGlyph::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
    emit changed();
}

void AuthGlyph::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit changed();
}

void AuthGlyph::paint(QPainter *p)
{
    const double s = std::min(width(), height());
    if (s <= 0)
        return;
    p->setRenderHint(QPainter::Antialiasing);
    p->translate((width() - s) / 2, (height() - s) / 2);
    // The pen scales along with the shapes. In a 48 × 30 item the side is 30, the shift 9 to the
    // right and the scale 1.25, so the 1.8 stroke becomes 2.25 wide.
    p->scale(s / 24.0, s / 24.0);
    QPen pen(m_color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    const QString &n = m_name;
    if (n == u"mail" || n == u"mail-unread") {
        p->drawRoundedRect(QRectF(3, 5.5, 18, 13), 2.5, 2.5);
        QPainterPath flap;
        flap.moveTo(3.8, 7);
        flap.lineTo(12, 13);
        flap.lineTo(20.2, 7);
        p->drawPath(flap);
        if (n == u"mail-unread") {
            // Filled only for the unread dot; the envelope before it relies on the empty brush to
            // stay an outline.
            p->setBrush(m_color);
            p->drawEllipse(QPointF(19.5, 5.5), 2.6, 2.6);
        }
    } else if (n == u"lock-reset") {
        p->drawRoundedRect(QRectF(5, 10.5, 14, 10), 2.5, 2.5);
        QPainterPath shackle;
        shackle.moveTo(8, 10.5);
        shackle.lineTo(8, 7.5);
        // Qt counts angles anticlockwise from three o'clock, so this negative sweep runs from the
        // left over the top to (16, 7.5), where the right leg starts.
        shackle.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
        shackle.lineTo(16, 10.5);
        p->drawPath(shackle);
        p->drawLine(QPointF(12, 14.5), QPointF(12, 16.5));
    } else if (n == u"eye" || n == u"eye-off") {
        QPainterPath eye;
        eye.moveTo(2.5, 12);
        eye.quadTo(12, 3, 21.5, 12);
        eye.quadTo(12, 21, 2.5, 12);
        p->drawPath(eye);
        p->drawEllipse(QPointF(12, 12), 3, 3);
        if (n == u"eye-off")
            p->drawLine(QPointF(4, 4), QPointF(20, 20));
    } else if (n == u"at") {
        p->drawEllipse(QPointF(12, 12), 3.6, 3.6);
        QPainterPath ring;
        ring.moveTo(15.6, 9);
        ring.lineTo(15.6, 13.5);
        ring.quadTo(15.6, 16, 18, 16);
        ring.quadTo(21, 16, 21, 12);
        // Starts at (21, 12), exactly where the curve ended, and leaves the last 60 degrees open
        // at the lower right.
        ring.arcTo(QRectF(3, 3, 18, 18), 0, 300);
        p->drawPath(ring);
    }
}

} // namespace orvane::identity
