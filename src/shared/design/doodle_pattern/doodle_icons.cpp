/*
 * Draws small icons and filler shapes as painter paths, in units that stay within 1 to 22 on a
 * y-down canvas centred near (12, 12). The short helpers append one path command each, and an icon
 * routine chains them into strokes. A routine only adds to the path it is given and begins with a
 * move or a whole shape, so it does not depend on what the path already holds. Callers reach the
 * routines through the tables that icons() and fillers() return.
 */
#include "shared/design/doodle_pattern/doodle_icons.h"

#include <QPainterPath>
#include <QRectF>
#include <cmath>
#include <numbers>

namespace orvane::doodle {

namespace {

// The drawing commands of the tables, in box units.
void M(QPainterPath &p, double x, double y)
{
    p.moveTo(x, y);
}
void L(QPainterPath &p, double x, double y)
{
    p.lineTo(x, y);
}
// Both control points come first and the end point last; the curve starts wherever the previous
// command stopped.
void C(QPainterPath &p, double x1, double y1, double x2, double y2, double x, double y)
{
    p.cubicTo(x1, y1, x2, y2, x, y);
}
void Z(QPainterPath &p)
{
    p.closeSubpath();
}
// A closed ellipse w wide and h tall, centred on (x, y).
void E(QPainterPath &p, double x, double y, double w, double h)
{
    p.addEllipse(QPointF(x, y), w / 2, h / 2);
}
// Takes the four edges, not a corner with a width and height; RR does the same.
void R(QPainterPath &p, double l, double t, double r, double b)
{
    p.addRect(QRectF(QPointF(l, t), QPointF(r, b)));
}
void RR(QPainterPath &p, double l, double t, double r, double b, double radius)
{
    p.addRoundedRect(QRectF(QPointF(l, t), QPointF(r, b)), radius, radius);
}

enum class Turn { clockwise, anticlockwise };

// A half circle of radius r from the current point to (x, y), turning as seen
// on the y-down canvas: drawn left to right, clockwise passes above the chord
// and anticlockwise below it.
void halfCircle(QPainterPath &p, double x, double y, double r, Turn turn)
{
    // The arc starts at the current point, so a move or stroke must come first. The centre is the
    // middle of the chord, so r has to be half the chord's length; otherwise arcTo adds a straight
    // line to reach the arc.
    const QPointF from = p.currentPosition();
    const QPointF centre((from.x() + x) / 2, (from.y() + y) / 2);
    // Qt's angles grow anticlockwise on screen, with 90° straight up.
    const double start = std::atan2(-(from.y() - centre.y()), from.x() - centre.x()) * 180 / std::numbers::pi;
    // From the left end, at 180°, a sweep of −180 passes 90°, the top, and +180 passes 270°, the
    // bottom.
    const double sweep = turn == Turn::clockwise ? -180 : 180;
    p.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), start, sweep);
}

} // namespace

void mug(QPainterPath &p)
{
    RR(p, 5, 7, 16, 21, 2);
    // The comma operator runs its operands from left to right, so a chained line keeps the order
    // that the path commands need. This stroke starts and ends on the body's right edge, x = 16.
    M(p, 16, 10), C(p, 21, 10, 21, 17, 16, 17);
    M(p, 5, 7), C(p, 5, 3, 9, 4, 10.5, 5), C(p, 12, 3, 16, 3.5, 16, 7);
    M(p, 9, 11), L(p, 9, 17);
    M(p, 12.5, 11), L(p, 12.5, 17);
}

void key(QPainterPath &p)
{
    E(p, 7, 12, 8, 8);
    E(p, 7, 12, 2.6, 2.6);
    // Starts at x = 11, the right edge of the outer circle (7 + 4).
    M(p, 11, 12), L(p, 21, 12);
    M(p, 17, 12), L(p, 17, 16);
    M(p, 20, 12), L(p, 20, 15);
}

void scroll(QPainterPath &p)
{
    M(p, 6, 4), L(p, 18, 4), L(p, 18, 18), C(p, 18, 21, 14, 21, 14, 18), L(p, 14, 17), L(p, 4, 17),
        C(p, 4, 20, 8, 21, 14, 21);
    M(p, 6, 4), C(p, 3, 4, 3, 8, 6, 8), L(p, 6, 17);
    M(p, 9, 9), L(p, 15, 9);
    M(p, 9, 12), L(p, 14, 12);
}

// Five points: eleven corners alternating 9 and 4 units from (12, 12.5),
// the first straight up; the eleventh falls on the first.
void star(QPainterPath &p)
{
    constexpr double pi = std::numbers::pi;
    for (int k = 0; k <= 10; ++k) {
        // k = 0 gives −90° and the corner (12, 3.5); k = 1 gives −54° at distance 4, about (14.35,
        // 9.26).
        const double theta = k * pi / 5 - pi / 2;
        const double d = k % 2 == 0 ? 9 : 4;
        const double x = d * std::cos(theta) + 12;
        const double y = d * std::sin(theta) + 12.5;
        if (k == 0)
            M(p, x, y);
        else
            L(p, x, y);
    }
    Z(p);
}

void sword(QPainterPath &p)
{
    M(p, 19, 3), L(p, 21, 5), L(p, 9, 17), L(p, 7, 15), Z(p);
    // Runs along the blade's lower edge, y = x + 8, and past both its ends.
    M(p, 5, 13), L(p, 11, 19);
    M(p, 7, 17), L(p, 3.5, 20.5);
}

void coin(QPainterPath &p)
{
    E(p, 12, 12, 16, 16);
    E(p, 12, 12, 10, 10);
    M(p, 12, 9.5), L(p, 12, 14.5);
}

void shield(QPainterPath &p)
{
    // The left half mirrors the right about x = 12: an x on one side pairs with 24 − x on the
    // other, as 19 with 5. Change both together.
    M(p, 12, 3), L(p, 19, 6), L(p, 19, 11), C(p, 19, 16, 16, 19, 12, 21), C(p, 8, 19, 5, 16, 5, 11), L(p, 5, 6), Z(p);
    M(p, 12, 6), L(p, 12, 18);
    M(p, 7, 11), L(p, 17, 11);
}

void chest(QPainterPath &p)
{
    RR(p, 4, 10, 20, 20, 1.5);
    // Springs from the body's top corners; control points at y = 5 lift the middle only to 6.25.
    M(p, 4, 10), C(p, 4, 5, 20, 5, 20, 10);
    M(p, 4, 13), L(p, 20, 13);
    R(p, 10.5, 11.5, 13.5, 15.5);
}

void potion(QPainterPath &p)
{
    M(p, 10, 3), L(p, 14, 3);
    // The outline stays open between x = 10.5 and 13.5 at the top, where the stroke above spans
    // the gap.
    M(p, 10.5, 3), L(p, 10.5, 8), C(p, 5, 10, 5, 21, 12, 21), C(p, 19, 21, 19, 10, 13.5, 8), L(p, 13.5, 3);
    M(p, 7.5, 14), C(p, 10, 13, 14, 15, 16.5, 14);
}

void pin(QPainterPath &p)
{
    M(p, 12, 21), C(p, 6, 15, 5, 12, 5, 9.5);
    // Continues from (5, 9.5), where the curve above ended, and hands over to the next curve at
    // (19, 9.5). The chord of 14 fits the radius 7. A move in between would break the outline into
    // pieces.
    halfCircle(p, 19, 9.5, 7, Turn::clockwise);
    C(p, 19, 12, 18, 15, 12, 21);
    E(p, 12, 9.5, 5, 5);
}

void quill(QPainterPath &p)
{
    M(p, 4, 20), L(p, 10, 14);
    M(p, 10, 14), C(p, 9, 7, 14, 3, 20, 3), C(p, 20, 9, 16, 14, 10, 14);
    M(p, 12, 12), L(p, 16, 8);
}

void crown(QPainterPath &p)
{
    M(p, 4, 17), L(p, 3, 7), L(p, 8, 11), L(p, 12, 5), L(p, 16, 11), L(p, 21, 7), L(p, 20, 17), Z(p);
    M(p, 4, 20), L(p, 20, 20);
}

void dice(QPainterPath &p)
{
    RR(p, 4, 4, 20, 20, 3.5);
    E(p, 8.5, 8.5, 2.2, 2.2);
    E(p, 12, 12, 2.2, 2.2);
    E(p, 15.5, 15.5, 2.2, 2.2);
}

void compass(QPainterPath &p)
{
    E(p, 12, 12, 18, 18);
    // Symmetric about the centre (12, 12): opposite corners add up to (24, 24).
    M(p, 15.5, 8.5), L(p, 13.5, 13.5), L(p, 8.5, 15.5), L(p, 10.5, 10.5), Z(p);
}

void lantern(QPainterPath &p)
{
    M(p, 10, 3);
    // Arches above the chord and reaches y = 1.
    halfCircle(p, 14, 3, 2, Turn::clockwise);
    M(p, 8, 6), L(p, 16, 6);
    M(p, 8.5, 6), L(p, 7, 18), L(p, 17, 18), L(p, 15.5, 6);
    M(p, 6, 21), L(p, 18, 21), L(p, 17, 18);
    M(p, 7, 18), L(p, 6, 21);
    M(p, 12, 10), C(p, 10, 12.5, 10.5, 15, 12, 15), C(p, 13.5, 15, 14, 12.5, 12, 10);
}

void horseshoe(QPainterPath &p)
{
    M(p, 6, 20), L(p, 5, 11), C(p, 4.5, 2, 19.5, 2, 19, 11), L(p, 18, 20);
    M(p, 9, 19), L(p, 8.5, 11.5), C(p, 8.5, 6.5, 15.5, 6.5, 15.5, 11.5), L(p, 15, 19);
    // These two strokes join the open ends of the outer and inner arcs.
    M(p, 6, 20), L(p, 9, 19);
    M(p, 18, 20), L(p, 15, 19);
}

void candle(QPainterPath &p)
{
    R(p, 9, 10, 15, 19);
    M(p, 5, 21), L(p, 19, 21);
    M(p, 12, 10), L(p, 12, 8.5);
    M(p, 12, 3), C(p, 14.5, 5.5, 13.5, 8, 12, 8), C(p, 10.5, 8, 9.5, 5.5, 12, 3);
}

void bell(QPainterPath &p)
{
    M(p, 5, 17), L(p, 19, 17);
    M(p, 6.5, 17), C(p, 7.5, 15, 7, 13, 7, 10.5), C(p, 7, 4, 17, 4, 17, 10.5), C(p, 17, 13, 16.5, 15, 17.5, 17);
    M(p, 10, 20);
    // Anticlockwise from left to right hangs below the chord, down to y = 22.
    halfCircle(p, 14, 20, 2, Turn::anticlockwise);
    M(p, 12, 3), L(p, 12, 4.8);
}

void gem(QPainterPath &p)
{
    M(p, 7, 4), L(p, 17, 4), L(p, 21, 9), L(p, 12, 21), L(p, 3, 9), Z(p);
    // The inner lines reuse the outline's corners, so moving a corner means changing it here too.
    M(p, 3, 9), L(p, 21, 9);
    M(p, 9, 9), L(p, 12, 21), L(p, 15, 9);
    M(p, 7, 4), L(p, 9, 9);
    M(p, 17, 4), L(p, 15, 9);
}

void flag(QPainterPath &p)
{
    M(p, 5, 21), L(p, 5, 3);
    // The lower edge is the upper one moved down by 8.5 and drawn backwards, which keeps the
    // height even along the ripple.
    M(p, 5, 4), C(p, 9, 2, 12, 7, 19, 4.5), L(p, 19, 13), C(p, 12, 15.5, 9, 10.5, 5, 12.5);
}

void hourglass(QPainterPath &p)
{
    M(p, 6, 3), L(p, 18, 3);
    M(p, 6, 21), L(p, 18, 21);
    // The two sides mirror each other about x = 12 and leave a neck 2 units wide at y = 12.
    M(p, 7.5, 3), C(p, 7.5, 9, 11, 10, 11, 12), C(p, 11, 14, 7.5, 15, 7.5, 21);
    M(p, 16.5, 3), C(p, 16.5, 9, 13, 10, 13, 12), C(p, 13, 14, 16.5, 15, 16.5, 21);
    M(p, 9.5, 19), L(p, 14.5, 19);
}

void envelope(QPainterPath &p)
{
    RR(p, 3, 6, 21, 18, 2);
    M(p, 3.5, 7), L(p, 12, 13), L(p, 20.5, 7);
}

void note(QPainterPath &p)
{
    E(p, 7.5, 17.5, 6, 4.4);
    E(p, 16.5, 15.5, 6, 4.4);
    // The stems rise from the right edges of the two heads: 7.5 + 3 and 16.5 + 3.
    M(p, 10.5, 17.5), L(p, 10.5, 5.5), L(p, 19.5, 3.5), L(p, 19.5, 15.5);
    M(p, 10.5, 9), L(p, 19.5, 7);
}

void leaf(QPainterPath &p)
{
    // The two curves mirror each other across the diagonal from (4, 20) to (20, 4).
    M(p, 4, 20), C(p, 4, 10, 10, 4, 20, 4), C(p, 20, 14, 14, 20, 4, 20);
    M(p, 4, 20), L(p, 14, 10);
    M(p, 9, 15), L(p, 9, 11);
    M(p, 12, 12), L(p, 15.5, 12);
}

void moon(QPainterPath &p)
{
    M(p, 15, 3.5), C(p, 6, 4, 4, 14, 9, 18.5), C(p, 13, 22, 19, 20, 20.5, 16), C(p, 14, 18, 9.5, 10, 15, 3.5);
    M(p, 18.5, 6), L(p, 18.5, 9);
    M(p, 17, 7.5), L(p, 20, 7.5);
}

void heart(QPainterPath &p)
{
    // Starts and ends at the bottom tip; the second half mirrors the first about x = 12.
    M(p, 12, 20), C(p, 5, 15, 3, 11.5, 3, 8.5), C(p, 3, 5, 6, 3.5, 8, 3.5), C(p, 10, 3.5, 11.5, 5, 12, 6.5),
        C(p, 12.5, 5, 14, 3.5, 16, 3.5), C(p, 18, 3.5, 21, 5, 21, 8.5), C(p, 21, 11.5, 19, 15, 12, 20);
}

void barrel(QPainterPath &p)
{
    // The sides bulge to x = 19.625 and 4.375 halfway down.
    M(p, 7, 3), L(p, 17, 3), C(p, 20.5, 8, 20.5, 16, 17, 21), L(p, 7, 21), C(p, 3.5, 16, 3.5, 8, 7, 3);
    M(p, 5, 8), L(p, 19, 8);
    M(p, 5, 16), L(p, 19, 16);
    M(p, 10.5, 3.5), C(p, 9.5, 9, 9.5, 15, 10.5, 20.5);
}

void anchor(QPainterPath &p)
{
    E(p, 12, 5, 4, 4);
    // Starts at the bottom of the ring above, 5 + 2.
    M(p, 12, 7), L(p, 12, 20.5);
    M(p, 8, 10), L(p, 16, 10);
    M(p, 4, 14), C(p, 4.5, 18.5, 8, 20.5, 12, 20.5), C(p, 16, 20.5, 19.5, 18.5, 20, 14);
    M(p, 2.5, 15.5), L(p, 4, 14), L(p, 5.5, 15.5);
    M(p, 18.5, 15.5), L(p, 20, 14), L(p, 21.5, 15.5);
}

void dot(QPainterPath &p)
{
    E(p, 12, 12, 7, 7);
}

void sparkle(QPainterPath &p)
{
    // The four tips lie 9 units from the centre, and control points close to the centre pull the
    // sides inwards.
    M(p, 12, 3), C(p, 12.5, 10, 14, 11.5, 21, 12), C(p, 14, 12.5, 12.5, 14, 12, 21), C(p, 11.5, 14, 10, 12.5, 3, 12),
        C(p, 10, 11.5, 11.5, 10, 12, 3);
}

void ring(QPainterPath &p)
{
    E(p, 12, 12, 14, 14);
}

void wave(QPainterPath &p)
{
    M(p, 2, 13), C(p, 5, 8, 8, 8, 9.5, 12), C(p, 11, 16, 14, 16, 15.5, 12), C(p, 17, 8, 20, 8, 22, 12);
}

const std::array<DoodleRoutine, iconCount> &icons()
{
    // An icon's index is its place here, so reordering changes what an index draws. More entries
    // than iconCount do not compile; fewer leave empty ones at the end. The table is built on the
    // first call and lasts for the rest of the program, so the reference may be kept.
    static const std::array<DoodleRoutine, iconCount> table{
        mug,     key,       scroll, star, sword, coin, shield,    chest,    potion, pin,  quill, crown, dice,   compass,
        lantern, horseshoe, candle, bell, gem,   flag, hourglass, envelope, note,   leaf, moon,  heart, barrel, anchor,
    };
    return table;
}

const std::array<DoodleRoutine, fillerCount> &fillers()
{
    static const std::array<DoodleRoutine, fillerCount> table{dot, sparkle, ring, wave};
    return table;
}

} // namespace orvane::doodle
