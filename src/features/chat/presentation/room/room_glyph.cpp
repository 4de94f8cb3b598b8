/*
 * Draws the room's icons by name, each as one path on a 24 × 24 grid. The path is stroked with the
 * pen the painter arrives with; only the filled pin sets a brush. The stroke table and the drawing
 * branches list the same names, so a new icon needs an entry in both to get the stroke of 2. An
 * unknown name leaves the path empty and draws nothing.
 */
#include "features/chat/presentation/room/room_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace orvane::chat {

RoomGlyph::RoomGlyph(QQuickItem *parent) : GlyphItem(parent, Qt::black)
{
    setImplicitSize(24, 24);
}

double RoomGlyph::strokeOf(const QString &name) const
{
    static const QSet<QString> names{
        QStringLiteral("pin"),        QStringLiteral("pin-filled"), QStringLiteral("folder"),
        QStringLiteral("list"),       QStringLiteral("bell-off"),   QStringLiteral("double-down"),
        QStringLiteral("arrow-down"), QStringLiteral("arrow-up"),   QStringLiteral("reply")};
    return names.contains(name) ? 2 : -1;
}

void RoomGlyph::draw(QPainter *painter, const QString &name, const QColor &color) const
{
    QPainterPath path;
    if (name == QLatin1String("pin") || name == QLatin1String("pin-filled")) {
        // Filled: the head is drawn solid (a pinned conversation).
        if (name == QLatin1String("pin-filled"))
            painter->setBrush(color);
        // Filling closes open subpaths, so the outline from (10, 3) round to (14, 3) becomes
        // solid, while the top bar and the needle enclose nothing and stay lines.
        path.moveTo(9, 3);
        path.lineTo(15, 3);
        path.moveTo(10, 3);
        path.lineTo(10, 10);
        path.lineTo(6, 15);
        path.lineTo(18, 15);
        path.lineTo(14, 10);
        path.lineTo(14, 3);
        path.moveTo(12, 15);
        path.lineTo(12, 21);
    } else if (name == QLatin1String("folder")) {
        path.moveTo(3, 7);
        path.lineTo(3, 18);
        path.quadTo(3, 19, 4, 19);
        path.lineTo(20, 19);
        path.quadTo(21, 19, 21, 18);
        path.lineTo(21, 9);
        path.quadTo(21, 8, 20, 8);
        path.lineTo(12, 8);
        path.lineTo(10, 5);
        path.lineTo(4, 5);
        // Ends at the starting point, which closes the outline without a closing call.
        path.quadTo(3, 5, 3, 7);
    } else if (name == QLatin1String("list")) {
        for (int row = 0; row < 3; ++row) {
            const double y = 6 + row * 6;
            // The dot is a subpath of its own, so each row has to move to its line's start again.
            path.moveTo(9, y);
            path.lineTo(20, y);
            path.addEllipse(QPointF(4.5, y), 0.8, 0.8);
        }
    } else if (name == QLatin1String("bell-off")) {
        path.moveTo(6, 17);
        path.lineTo(6, 11);
        // The two curves mirror each other about x 12 and meet level at (12, 5), so the dome has
        // no kink.
        path.cubicTo(6, 7, 9, 5, 12, 5);
        path.cubicTo(15, 5, 18, 7, 18, 11);
        path.lineTo(18, 17);
        path.lineTo(4, 17);
        // Carries the rim from the bell's side to x 20, matching the overhang of 2 on the left.
        path.moveTo(20, 17);
        path.lineTo(18, 17);
        path.moveTo(10, 20);
        path.lineTo(14, 20);
        path.moveTo(4, 4);
        path.lineTo(20, 20);
    } else if (name == QLatin1String("double-down")) {
        path.moveTo(6, 6);
        path.lineTo(12, 12);
        path.lineTo(18, 6);
        path.moveTo(6, 12);
        path.lineTo(12, 18);
        path.lineTo(18, 12);
    } else if (name == QLatin1String("arrow-down") || name == QLatin1String("arrow-up")) {
        const bool down = name == QLatin1String("arrow-down");
        // The up arrow is the down arrow mirrored about y 12: 19, 5 and 13 become 5, 19 and 11.
        // The wings stay 6 from the tip both ways, at 45 degrees.
        const double tip = down ? 19 : 5;
        const double tail = down ? 5 : 19;
        const double wing = down ? 13 : 11;
        path.moveTo(12, tail);
        path.lineTo(12, tip);
        path.moveTo(6, wing);
        path.lineTo(12, tip);
        path.lineTo(18, wing);
    } else if (name == QLatin1String("reply")) {
        // An arrow turning back to the left over a curved tail.
        path.moveTo(9, 5);
        path.lineTo(4, 10);
        path.lineTo(9, 15);
        path.moveTo(4, 10);
        path.lineTo(14, 10);
        // Leaves the shaft level and arrives at (20, 19) heading straight down.
        path.cubicTo(18, 10, 20, 13, 20, 19);
    }
    painter->drawPath(path);
}

} // namespace orvane::chat
