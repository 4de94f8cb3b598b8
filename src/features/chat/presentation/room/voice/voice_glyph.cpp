/*
 * Draws one named glyph with plain painter calls in 24-unit coordinates. strokeOf() and draw()
 * compare against the same set of names, so a new glyph needs an entry in both. Inside draw(), two
 * local helpers switch the painter between outlining and solid filling, and each branch calls one
 * of them before it draws a part.
 */
#include "features/chat/presentation/room/voice/voice_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace orvane::chat {

VoiceGlyph::VoiceGlyph(QQuickItem *parent) : GlyphItem(parent, Qt::white) {}

double VoiceGlyph::strokeOf(const QString &name) const
{
    static const QSet<QString> names{
        QStringLiteral("mic"),        QStringLiteral("mic-off"),  QStringLiteral("lock"), QStringLiteral("lock-open"),
        QStringLiteral("chevron-up"), QStringLiteral("arrow-up"), QStringLiteral("play"), QStringLiteral("pause"),
        QStringLiteral("bin"),        QStringLiteral("photos"),   QStringLiteral("pen")};
    // Names outside the set get -1 in place of a width.
    return names.contains(name) ? 2 : -1;
}

void VoiceGlyph::draw(QPainter *painter, const QString &n, const QColor &color) const
{
    // Copies the pen the painter arrives with, since fill() replaces it with no pen and stroke()
    // has to bring it back.
    QPen pen = painter->pen();
    // The pen is captured by reference, so a branch that changes its width before calling stroke()
    // draws with the new width.
    const auto stroke = [&] {
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
    };
    const auto fill = [&] {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
    };
    if (n == QLatin1String("mic") || n == QLatin1String("mic-off")) {
        fill();
        // A radius of 3 is half the width of 6, which makes the ends full half circles.
        painter->drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
        stroke();
        QPainterPath cup;
        cup.moveTo(5.5, 11);
        // The curve is lowest halfway, at y = (11 + 3·19 + 3·19 + 11) / 8 = 17, not at the control
        // points' 19. The stem from 17.5 therefore meets it under a stroke 2 wide.
        cup.cubicTo(5.5, 19, 18.5, 19, 18.5, 11);
        painter->drawPath(cup);
        painter->drawLine(QPointF(12, 17.5), QPointF(12, 21));
        if (n == QLatin1String("mic-off"))
            painter->drawLine(QPointF(4, 4), QPointF(20, 20));
    } else if (n == QLatin1String("lock") || n == QLatin1String("lock-open")) {
        fill();
        painter->drawRoundedRect(QRectF(5, 10.5, 14, 10.5), 2.5, 2.5);
        stroke();
        QPainterPath shackle;
        if (n == QLatin1String("lock")) {
            shackle.moveTo(8, 10.5);
            shackle.lineTo(8, 7.5);
            shackle.cubicTo(8, 2.5, 16, 2.5, 16, 7.5);
            shackle.lineTo(16, 10.5);
        } else {
            shackle.moveTo(8, 10.5);
            shackle.lineTo(8, 7.5);
            // The right end stops at y = 6, which is 4.5 above the body's top edge at 10.5, so
            // that leg hangs free; the closed shackle runs down to 10.5 on both sides.
            shackle.cubicTo(8, 2.5, 15.5, 2.5, 16, 6);
        }
        painter->drawPath(shackle);
    } else if (n == QLatin1String("chevron-up")) {
        stroke();
        painter->drawPolyline(QPolygonF{{6, 15}, {12, 9}, {18, 15}});
    } else if (n == QLatin1String("arrow-up")) {
        // Must come before stroke(), which hands the pen to the painter.
        pen.setWidthF(2.4);
        stroke();
        painter->drawLine(QPointF(12, 20), QPointF(12, 5));
        painter->drawPolyline(QPolygonF{{5.5, 11}, {12, 4.5}, {18.5, 11}});
    } else if (n == QLatin1String("play")) {
        fill();
        QPainterPath tri;
        tri.moveTo(8, 5);
        tri.lineTo(19, 12);
        tri.lineTo(8, 19);
        tri.closeSubpath();
        painter->drawPath(tri);
    } else if (n == QLatin1String("pause")) {
        fill();
        // The bars span 6.5 to 10.5 and 13.5 to 17.5, leaving a gap of 3 centred on x = 12.
        painter->drawRoundedRect(QRectF(6.5, 5, 4, 14), 1.2, 1.2);
        painter->drawRoundedRect(QRectF(13.5, 5, 4, 14), 1.2, 1.2);
    } else if (n == QLatin1String("bin")) {
        fill();
        QPainterPath body;
        body.moveTo(6, 8);
        body.lineTo(18, 8);
        body.lineTo(17, 21);
        body.lineTo(7, 21);
        body.closeSubpath();
        painter->drawPath(body);
        // The lid ends at y = 7 and the body starts at 8, so a strip of 1 stays open between them.
        // The handle reaches down to 5.5 and overlaps the lid by 0.5.
        painter->drawRoundedRect(QRectF(4, 5, 16, 2), 1, 1);
        painter->drawRoundedRect(QRectF(9.5, 3, 5, 2.5), 1, 1);
    } else if (n == QLatin1String("photos")) {
        stroke();
        painter->drawRoundedRect(QRectF(6, 3, 15, 13), 2, 2);
        painter->drawPolyline(QPolygonF{{3, 7}, {3, 21}, {17, 21}});
        painter->drawPolyline(QPolygonF{{8, 14}, {12, 10}, {15, 13}, {17, 11}, {20, 14}});
    } else if (n == QLatin1String("pen")) {
        stroke();
        QPainterPath pencil;
        pencil.moveTo(4, 20);
        pencil.lineTo(5, 15.5);
        pencil.lineTo(15.5, 5);
        pencil.lineTo(19, 8.5);
        pencil.lineTo(8.5, 19);
        pencil.closeSubpath();
        painter->drawPath(pencil);
        // Both ends lie on the pencil's long edges (x + y is 20.5 and 27.5), and the line runs
        // parallel to its blunt end.
        painter->drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
    }
}

} // namespace orvane::chat
