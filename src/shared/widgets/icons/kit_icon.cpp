/*
 * Holds the drawings behind the kit's named icons, together with the item class that serves them.
 * Each icon is a free function that strokes a few shapes on the 24 × 24 grid, and one static table
 * maps a name to such a function and its stroke width. KitIcon answers the base class from that
 * table: strokeOf supplies the pen width, and draw calls the function on the prepared painter.
 * Both go through drawingFor, so a name is known to both or to neither. Drawings that fill shapes
 * change the painter's brush or pen on the way, which makes the order of their calls matter.
 */
#include "shared/widgets/icons/kit_icon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvane {

namespace {

// One icon: the width of its strokes and how it is drawn on the 24 × 24
// grid. The painter comes with a round-capped pen of that width in the
// icon's colour and no brush.
struct Drawing {
    // In grid units. It has to stay positive, because strokeOf returns a negative number to mean
    // that the name is unknown.
    double stroke;
    // A plain function pointer, so every drawing shares this signature. The colour is for drawings
    // that fill a shape or swap the pen; the others leave the parameter unnamed, since the pen
    // already carries it.
    void (*draw)(QPainter *p, const QColor &color);
};

// The kit's own icons.
constexpr double kKitStroke = 2.0;

void drawClose(QPainter *p, const QColor &)
{
    // The ends stay 6 units inside the grid, which leaves room for the round caps: at a stroke of
    // 2 they reach 1 unit further.
    p->drawLine(QPointF(6, 6), QPointF(18, 18));
    p->drawLine(QPointF(18, 6), QPointF(6, 18));
}

void drawChevronRight(QPainter *p, const QColor &)
{
    // drawPolyline leaves the shape open. drawPolygon would join the last point to the first and
    // turn the chevron into a triangle.
    p->drawPolyline(QPolygonF({{9, 5}, {16, 12}, {9, 19}}));
}

void drawBack(QPainter *p, const QColor &)
{
    // The mirror image of drawChevronRight: each x is 24 minus the other's, so 9 becomes 15 and 16
    // becomes 8. Keep the two in step if one is moved.
    p->drawPolyline(QPolygonF({{15, 5}, {8, 12}, {15, 19}}));
}

void drawCheck(QPainter *p, const QColor &)
{
    p->drawPolyline(QPolygonF({{5, 12.5}, {10, 17.5}, {19, 7}}));
}

// The photo tool's pages.
void drawArrowForward(QPainter *p, const QColor &)
{
    // The shaft ends at (19, 12), the same point as the tip of the head, so the two strokes merge
    // there.
    p->drawLine(QPointF(4.5, 12), QPointF(19, 12));
    p->drawPolyline(QPolygonF({{13, 6}, {19, 12}, {13, 18}}));
}

void drawPerson(QPainter *p, const QColor &)
{
    // The head's outline ends at y 11.8 and the shoulders peak at 14, so a narrow gap remains
    // between the two strokes.
    p->drawEllipse(QPointF(12, 8), 3.8, 3.8);
    QPainterPath body;
    body.moveTo(4.5, 20);
    // The two curves meet at (12, 14) and mirror each other about x 12. The path is not closed, so
    // the shoulders stay open at the bottom.
    body.cubicTo(4.5, 15.5, 8, 14, 12, 14);
    body.cubicTo(16, 14, 19.5, 15.5, 19.5, 20);
    p->drawPath(body);
}

void drawInstitution(QPainter *p, const QColor &)
{
    // A pediment on columns over a base.
    p->drawPolygon(QPolygonF({{3.5, 9}, {12, 4}, {20.5, 9}}));
    // The columns are placed in pairs around the middle: 6.5 + 17.5 and 10.2 + 13.8 both make 24.
    for (double x : {6.5, 10.2, 13.8, 17.5})
        p->drawLine(QPointF(x, 11), QPointF(x, 17));
    p->drawLine(QPointF(3.5, 19.5), QPointF(20.5, 19.5));
}

void drawImage(QPainter *p, const QColor &)
{
    // A frame with a hill and a sun.
    p->drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2, 2);
    // The ridge starts at x 3.5 and ends at 20.5, the frame's own left and right edges, so it
    // touches the frame without crossing it.
    p->drawPolyline(QPolygonF({{3.5, 17}, {9, 11.5}, {13, 15.5}, {15.5, 13}, {20.5, 18}}));
    p->drawEllipse(QPointF(15.5, 8.5), 1.5, 1.5);
}

void drawCopy(QPainter *p, const QColor &)
{
    p->drawRoundedRect(QRectF(8, 8, 12, 12), 2.5, 2.5);
    // The sheet behind is drawn as its top and left edges alone. With no brush the front sheet
    // hides nothing, so a full second rectangle would show through it.
    p->drawPolyline(QPolygonF({{16, 5}, {6.5, 5}, {4.5, 7}, {4.5, 16}}));
}

void drawRefresh(QPainter *p, const QColor &)
{
    // Three quarters of a circle with the arrowhead at its open end.
    p->drawArc(QRectF(5, 5, 14, 14), 60 * 16, 270 * 16);
    // Painter arcs count sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // starts at 60 degrees, near (15.5, 5.9), and sweeps 270 to end at 330, leaving the gap on the
    // right. The head's middle point sits beside the 60-degree end and has to move with it.
    p->drawPolyline(QPolygonF({{15.5, 3.5}, {16.2, 6.9}, {12.8, 7.8}}));
}

void drawInfo(QPainter *p, const QColor &)
{
    p->drawEllipse(QPointF(12, 12), 9, 9);
    p->drawLine(QPointF(12, 11), QPointF(12, 16.5));
    // A point takes the shape of the pen: with a round cap and a width of 2 it is a dot 2 units
    // across. It spans y 6.8 to 8.8, and the stem's cap begins at 10, so the two stay apart.
    p->drawPoint(QPointF(12, 7.8));
}

void drawClock(QPainter *p, const QColor &)
{
    p->drawEllipse(QPointF(12, 12), 9, 9);
    // The middle point is the centre of the face, so both hands come from one polyline with a
    // joined corner.
    p->drawPolyline(QPolygonF({{12, 7}, {12, 12}, {15.5, 14}}));
}

// An alarm clock: a round face with two bells and little feet.
void drawAlarm(QPainter *p, const QColor &)
{
    // The face is centred at y 13, one unit below the grid's middle, which makes room for the
    // bells above. The hands below bend at that same centre.
    p->drawEllipse(QPointF(12, 13), 7.5, 7.5);
    p->drawPolyline(QPolygonF({{12, 9}, {12, 13}, {14.5, 14.5}}));
    // Bells and feet come in mirrored pairs: the x values of each pair add up to 24, such as 3.5
    // with 20.5 and 5.8 with 18.2.
    p->drawLine(QPointF(3.5, 6.5), QPointF(6.5, 3.8));
    p->drawLine(QPointF(20.5, 6.5), QPointF(17.5, 3.8));
    p->drawLine(QPointF(7, 19.5), QPointF(5.8, 21));
    p->drawLine(QPointF(17, 19.5), QPointF(18.2, 21));
}

// Two arrows chasing each other round a rounded loop.
void drawRepeat(QPainter *p, const QColor &)
{
    QPainterPath upper;
    upper.moveTo(4.5, 12.5);
    upper.lineTo(4.5, 10);
    // The control point (4.5, 7) is where the two straight edges would meet, so the curve rounds
    // exactly that corner.
    upper.quadTo(4.5, 7, 7.5, 7);
    upper.lineTo(19, 7);
    p->drawPath(upper);
    p->drawPolyline(QPolygonF({{16, 4}, {19, 7}, {16, 10}}));
    QPainterPath lower;
    // The lower arrow is the upper one turned by half a circle about (12, 12): each point is 24
    // minus its partner, so (4.5, 12.5) becomes (19.5, 11.5). A change to one half has to be
    // turned the same way for the other.
    lower.moveTo(19.5, 11.5);
    lower.lineTo(19.5, 14);
    lower.quadTo(19.5, 17, 16.5, 17);
    lower.lineTo(5, 17);
    p->drawPath(lower);
    p->drawPolyline(QPolygonF({{8, 14}, {5, 17}, {8, 20}}));
}

// A pennant on its pole, filled (a flagged reminder).
void drawFlagFilled(QPainter *p, const QColor &color)
{
    p->drawLine(QPointF(6, 3.5), QPointF(6, 20.5));
    // The polygon is both filled and outlined in the same colour, so the pennant grows by half a
    // stroke on each side and keeps rounded corners.
    p->setBrush(color);
    p->drawPolygon(QPolygonF({{6, 4.5}, {18.5, 4.5}, {15.5, 8.75}, {18.5, 13}, {6, 13}}));
}

void drawBlocked(QPainter *p, const QColor &)
{
    p->drawEllipse(QPointF(12, 12), 9, 9);
    // The ends lie 6.4 units from the centre on each axis, about 9.05 along the diagonal, which
    // puts them on the ring of radius 9.
    p->drawLine(QPointF(5.6, 18.4), QPointF(18.4, 5.6));
}

void drawCheckCircle(QPainter *p, const QColor &)
{
    p->drawEllipse(QPointF(12, 12), 9, 9);
    p->drawPolyline(QPolygonF({{8, 12.5}, {11, 15.5}, {16.5, 9}}));
}

void drawQuestion(QPainter *p, const QColor &)
{
    p->drawEllipse(QPointF(12, 12), 9, 9);
    QPainterPath q;
    q.moveTo(9.5, 9.5);
    q.cubicTo(9.5, 6.5, 14.5, 6.5, 14.5, 9.5);
    q.cubicTo(14.5, 11.5, 12, 11.5, 12, 14);
    p->drawPath(q);
    // The dot sits 3 units below the end of the hook. At a stroke of 2, the cap and the dot each
    // take up 1 of these, leaving a gap of 1.
    p->drawPoint(QPointF(12, 17));
}

// Also the shell's heavier publish cross, at a wider stroke.
void drawPlus(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(12, 5), QPointF(12, 19));
    p->drawLine(QPointF(5, 12), QPointF(19, 12));
}

void drawMore(QPainter *p, const QColor &color)
{
    // Replaces the prepared pen, so the table's stroke has no effect on this icon: the dots are 3
    // units wide whatever it says. The round cap has to be given again, as a new QPen starts with
    // a square one.
    p->setPen(QPen(color, 3.0, Qt::SolidLine, Qt::RoundCap));
    for (double x : {6.0, 12.0, 18.0})
        p->drawPoint(QPointF(x, 12));
}

void drawTrash(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
    // The can and the handle below both begin and end at y 7, on the line of the lid, which closes
    // the two open shapes.
    p->drawPolyline(QPolygonF({{6.5, 7}, {7.5, 19.5}, {16.5, 19.5}, {17.5, 7}}));
    p->drawPolyline(QPolygonF({{9.5, 7}, {10, 4.5}, {14, 4.5}, {14.5, 7}}));
}

void drawShare(QPainter *p, const QColor &)
{
    p->drawPolyline(QPolygonF({{8, 8}, {12, 4}, {16, 8}}));
    p->drawLine(QPointF(12, 4), QPointF(12, 15));
    // The box is open at the top, with short stubs from 5 to 6 and from 19 to 18. The gap between
    // them lets the arrow's shaft pass down into the box.
    p->drawPolyline(QPolygonF({{6, 12}, {5, 12}, {5, 20}, {19, 20}, {19, 12}, {18, 12}}));
}

void drawSend(QPainter *p, const QColor &)
{
    // The last corner, (11, 13), is the fold of the paper plane; drawPolygon adds the edge from it
    // back to (4, 11).
    p->drawPolygon(QPolygonF({{4, 11}, {20, 4}, {13, 20}, {11, 13}}));
}

void drawPlay(QPainter *p, const QColor &color)
{
    // The outline is still drawn around the fill, so at a stroke of 2 the triangle is 1 unit
    // larger on each side than its points say, with rounded corners.
    p->setBrush(color);
    p->drawPolygon(QPolygonF({{8, 5}, {19, 12}, {8, 19}}));
}

void drawEdit(QPainter *p, const QColor &)
{
    // The pencil is symmetric about the diagonal from its point at (5, 19) to the upper right:
    // (15, 5) pairs with (19, 9), and (5, 15) with (9, 19).
    p->drawPolygon(QPolygonF({{15, 5}, {19, 9}, {9, 19}, {5, 19}, {5, 15}}));
}

// Leaves the brush as the caller set it, so the same path serves the outlined star and the filled
// one and their shapes cannot drift apart.
void drawStarPath(QPainter *p)
{
    // Five points on a circle of 9.5 around the centre, the inner corners on one of 4.
    QPolygonF star;
    // Ten corners, 36 degrees apart, with even steps on the outer radius and odd steps on the
    // inner one.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 9.5 : 4.2;
        // Grid y grows downwards, so starting at minus a quarter turn puts the first tip at the
        // top. Step 0 gives (12, 3.1); step 1, at minus 54 degrees, gives about (14.5, 9.2).
        const double a = -M_PI / 2 + i * M_PI / 5;
        // The centre is lowered to 12.6 because the star reaches 9.5 units up but only about 7.7
        // down to its lower tips. It then spans roughly y 3.1 to 20.3.
        star << QPointF(12 + r * std::cos(a), 12.6 + r * std::sin(a));
    }
    p->drawPolygon(star);
}

void drawStar(QPainter *p, const QColor &)
{
    drawStarPath(p);
}

void drawStarFilled(QPainter *p, const QColor &color)
{
    // Has to come before drawStarPath, which draws with whatever brush is set.
    p->setBrush(color);
    drawStarPath(p);
}

// A four-pointed spark with a small one beside it (something ready-made).
void drawSparkle(QPainter *p, const QColor &color)
{
    // Draws one spark with its four tips at distance r from c. The captured painter is used as it
    // stands, so the brush has to be set before the calls.
    const auto spark = [p](QPointF c, double r) {
        // The control points lie close to the centre, which bends each side inwards. For r 7.5 the
        // offset is 2.1: from the top tip (10.5, 5.5) the curve is pulled towards (12.6, 10.9) on
        // its way to (18, 13).
        const double w = r * 0.28;
        QPainterPath path;
        path.moveTo(c.x(), c.y() - r);
        path.quadTo(c.x() + w, c.y() - w, c.x() + r, c.y());
        path.quadTo(c.x() + w, c.y() + w, c.x(), c.y() + r);
        path.quadTo(c.x() - w, c.y() + w, c.x() - r, c.y());
        path.quadTo(c.x() - w, c.y() - w, c.x(), c.y() - r);
        p->drawPath(path);
    };
    p->setBrush(color);
    spark(QPointF(10.5, 13), 7.5);
    // Centred up and to the right, the small spark covers x 15 to 21 and y 2.5 to 8.5, clear of
    // the large one's curved side.
    spark(QPointF(18, 5.5), 3);
}

void drawArrowUpRight(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(6.5, 17.5), QPointF(17, 7));
    p->drawPolyline(QPolygonF({{9, 7}, {17, 7}, {17, 15}}));
}

// A stack of two drives, each with its light.
void drawStorage(QPainter *p, const QColor &color)
{
    p->drawRoundedRect(QRectF(4, 4.5, 16, 6.5), 2, 2);
    p->drawRoundedRect(QRectF(4, 13, 16, 6.5), 2, 2);
    // Set after the two cases are drawn; any earlier and they would be filled as well.
    p->setBrush(color);
    // With no outline, the lights keep their exact radius of 1.1. A stroke of 2 would nearly
    // double it.
    p->setPen(Qt::NoPen);
    // Each light sits at half the height of its case: 4.5 + 3.25 is 7.75, and 13 + 3.25 is 16.25.
    p->drawEllipse(QPointF(16.5, 7.75), 1.1, 1.1);
    p->drawEllipse(QPointF(16.5, 16.25), 1.1, 1.1);
}

// An identity badge: a card with a head on the left and two text lines.
void drawBadge(QPainter *p, const QColor &)
{
    p->drawRoundedRect(QRectF(3.5, 5.5, 17, 13), 2.5, 2.5);
    p->drawEllipse(QPointF(8.5, 10.5), 2, 2);
    // The upper half of an ellipse, from 0 to 180 degrees, forms the shoulders. They peak at y
    // 13.2 and end at 15.5, halfway down the rectangle.
    p->drawArc(QRectF(5.5, 13.2, 6, 4.6), 0, 180 * 16);
    p->drawLine(QPointF(13.5, 10), QPointF(17.5, 10));
    p->drawLine(QPointF(13.5, 14), QPointF(16.5, 14));
}

// A door frame open on the right with an arrow leaving through it.
void drawLogout(QPainter *p, const QColor &)
{
    // The outline stops at x 13 at both top and bottom, which leaves the right side free for the
    // arrow. The corners at the left are cut by short slanted edges.
    p->drawPolyline(QPolygonF({{13, 4.5}, {6.5, 4.5}, {5, 6}, {5, 18}, {6.5, 19.5}, {13, 19.5}}));
    p->drawLine(QPointF(10, 12), QPointF(20, 12));
    p->drawPolyline(QPolygonF({{16.5, 8.5}, {20, 12}, {16.5, 15.5}}));
}

void drawErrorOutline(QPainter *p, const QColor &)
{
    p->drawEllipse(QPointF(12, 12), 9, 9);
    p->drawLine(QPointF(12, 7.5), QPointF(12, 13));
    // At a stroke of 2 the dot starts at y 15.5 and the bar's cap ends at 14, so the two stay
    // apart.
    p->drawPoint(QPointF(12, 16.5));
}

// A cloud crossed out by a stroke.
void drawCloudOff(QPainter *p, const QColor &)
{
    QPainterPath cloud;
    cloud.moveTo(7, 18.5);
    cloud.cubicTo(4, 18.5, 2.5, 16.5, 2.5, 14.3);
    cloud.cubicTo(2.5, 12, 4.3, 10.3, 6.5, 10.3);
    cloud.cubicTo(7.2, 7.2, 9.6, 5.5, 12.3, 5.5);
    cloud.cubicTo(15.8, 5.5, 18.3, 8, 18.6, 11.2);
    cloud.cubicTo(20.3, 11.6, 21.5, 13.1, 21.5, 14.9);
    cloud.cubicTo(21.5, 16.9, 19.9, 18.5, 17.9, 18.5);
    // Draws the flat underside: the last curve ends at (17.9, 18.5), and closing the path runs
    // straight back to (7, 18.5).
    cloud.closeSubpath();
    p->drawPath(cloud);
    p->drawLine(QPointF(4, 3.5), QPointF(20, 21));
}

// The sign-in page's icons, at a lighter stroke.
constexpr double kSignInStroke = 1.8;

// The envelope shared by the read and the unread icon. It uses the pen and brush as they are, so
// callers set a fill after calling it.
void drawEnvelopeOutline(QPainter *p)
{
    p->drawRoundedRect(QRectF(3, 5.5, 18, 13), 2.5, 2.5);
    QPainterPath flap;
    // The flap starts 0.8 in from the side and 1.5 below the top, where it meets the rounded
    // corner of the body.
    flap.moveTo(3.8, 7);
    flap.lineTo(12, 13);
    flap.lineTo(20.2, 7);
    p->drawPath(flap);
}

void drawEnvelope(QPainter *p, const QColor &)
{
    drawEnvelopeOutline(p);
}

void drawEnvelopeUnread(QPainter *p, const QColor &color)
{
    drawEnvelopeOutline(p);
    // Set after the outline so that the envelope stays hollow. The pen stays on, so at a stroke of
    // 1.8 the dot of radius 2.6 reaches 3.5 units from its centre.
    p->setBrush(color);
    p->drawEllipse(QPointF(19.5, 5.5), 2.6, 2.6);
}

void drawLockReset(QPainter *p, const QColor &)
{
    p->drawRoundedRect(QRectF(5, 10.5, 14, 10), 2.5, 2.5);
    QPainterPath shackle;
    shackle.moveTo(8, 10.5);
    shackle.lineTo(8, 7.5);
    // A path's arcTo takes whole degrees, unlike the painter's drawArc with its sixteenths. It
    // starts at 180, exactly at (8, 7.5) where the line ended, and the negative sweep goes
    // clockwise over the top to (16, 7.5).
    shackle.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
    shackle.lineTo(16, 10.5);
    p->drawPath(shackle);
    p->drawLine(QPointF(12, 14.5), QPointF(12, 16.5));
}

void drawEyeOutline(QPainter *p)
{
    QPainterPath eye;
    eye.moveTo(2.5, 12);
    // A quadratic curve comes only halfway to its control point: aimed at y 3 from y 12, the lid
    // peaks at 7.5. The lower lid reaches 16.5 in the same way, leaving room around the pupil's
    // circle of radius 3.
    eye.quadTo(12, 3, 21.5, 12);
    eye.quadTo(12, 21, 2.5, 12);
    p->drawPath(eye);
    p->drawEllipse(QPointF(12, 12), 3, 3);
}

void drawEye(QPainter *p, const QColor &)
{
    drawEyeOutline(p);
}

void drawEyeOff(QPainter *p, const QColor &)
{
    drawEyeOutline(p);
    // Goes over the complete eye, since without a brush nothing can cover the lines beneath.
    p->drawLine(QPointF(4, 4), QPointF(20, 20));
}

void drawAt(QPainter *p, const QColor &)
{
    p->drawEllipse(QPointF(12, 12), 3.6, 3.6);
    QPainterPath ring;
    // The stem stands at x 15.6, the right edge of the inner circle: 12 + 3.6.
    ring.moveTo(15.6, 9);
    ring.lineTo(15.6, 13.5);
    ring.quadTo(15.6, 16, 18, 16);
    ring.quadTo(21, 16, 21, 12);
    // The arc begins at 0 degrees, which is (21, 12), where the last curve ended, so no joining
    // line is added. It sweeps 300 degrees counter-clockwise over the top and stops near (16.5,
    // 19.8), leaving the ring open at the lower right.
    ring.arcTo(QRectF(3, 3, 18, 18), 0, 300);
    p->drawPath(ring);
}

// The home shell's icons.
constexpr double kShellStroke = 1.9;
// Used for the table's "plus-bold", which shares drawPlus with "plus" and differs in stroke alone.
constexpr double kPublishStroke = 2.4;

void drawChecklist(QPainter *p, const QColor &)
{
    // Both rows inside the frame have the same tick and line, the second 6 units lower.
    p->drawRoundedRect(QRectF(4, 3.5, 16, 17), 3, 3);
    p->drawPolyline(QPolygonF{{7.5, 9}, {9, 10.5}, {11.5, 8}});
    p->drawLine(QPointF(13.5, 9.3), QPointF(17, 9.3));
    p->drawPolyline(QPolygonF{{7.5, 15}, {9, 16.5}, {11.5, 14}});
    p->drawLine(QPointF(13.5, 15.3), QPointF(17, 15.3));
}

void drawBook(QPainter *p, const QColor &)
{
    QPainterPath path;
    // Starts at the top of the spine, goes round the left page and then the right, and comes back
    // to the start. The last line then draws the spine itself, so the whole book is one path.
    path.moveTo(12, 6.5);
    path.cubicTo(9.5, 4.8, 6, 4.5, 3, 5.2);
    path.lineTo(3, 18.5);
    path.cubicTo(6, 17.8, 9.5, 18.1, 12, 19.8);
    path.cubicTo(14.5, 18.1, 18, 17.8, 21, 18.5);
    path.lineTo(21, 5.2);
    path.cubicTo(18, 4.5, 14.5, 4.8, 12, 6.5);
    path.lineTo(12, 19.8);
    p->drawPath(path);
}

void drawMail(QPainter *p, const QColor &color)
{
    // The envelope ends at x 19 rather than filling the grid's width, so the dot at the upper
    // right stays inside the grid.
    p->drawRoundedRect(QRectF(3, 6, 16, 13), 2.5, 2.5);
    p->drawPolyline(QPolygonF{{3.6, 7.2}, {11, 13}, {18.4, 7.2}});
    p->setBrush(color);
    // Turned off after the envelope is stroked. The dot then keeps its radius of 2.6, unlike the
    // one in drawEnvelopeUnread, which also gets an outline.
    p->setPen(Qt::NoPen);
    p->drawEllipse(QPointF(19.5, 5.5), 2.6, 2.6);
}

void drawStore(QPainter *p, const QColor &)
{
    // The walls start at y 10.5, the depth to which the awning's scallops hang.
    p->drawPolyline(QPolygonF{{4, 10.5}, {4, 20}, {20, 20}, {20, 10.5}});
    QPainterPath awning;
    awning.moveTo(3, 9);
    awning.lineTo(5, 4);
    awning.lineTo(19, 4);
    awning.lineTo(21, 9);
    // Five scallops run from right to left along the foot of the awning. Each has its control
    // points at y 11 and its ends at 9, and so reaches three quarters of the way down, to 10.5.
    awning.cubicTo(21, 11, 17.5, 11, 17.5, 9);
    awning.cubicTo(17.5, 11, 14, 11, 14, 9);
    awning.cubicTo(14, 11, 10, 11, 10, 9);
    awning.cubicTo(10, 11, 6.5, 11, 6.5, 9);
    awning.cubicTo(6.5, 11, 3, 11, 3, 9);
    p->drawPath(awning);
    p->drawRect(QRectF(9.5, 14, 5, 6));
}

void drawTerminal(QPainter *p, const QColor &)
{
    p->drawRoundedRect(QRectF(3, 4.5, 18, 15), 3, 3);
    p->drawPolyline(QPolygonF{{7, 9.5}, {10, 12}, {7, 14.5}});
    p->drawLine(QPointF(12, 15), QPointF(16.5, 15));
}

void drawPalette(QPainter *p, const QColor &color)
{
    QPainterPath path;
    path.moveTo(12, 3);
    path.cubicTo(6.5, 3, 3, 7, 3, 12);
    path.cubicTo(3, 17, 7, 21, 12, 21);
    // This curve and the next form the notch at the lower right of the palette, before the outline
    // turns back to the right edge at (21, 12).
    path.cubicTo(13.5, 21, 14, 19.8, 13.2, 18.6);
    path.cubicTo(12.4, 17.3, 13.2, 16, 14.8, 16);
    path.lineTo(17, 16);
    path.cubicTo(19.5, 16, 21, 14.2, 21, 12);
    path.cubicTo(21, 7, 17, 3, 12, 3);
    p->drawPath(path);
    // The outline has to be finished first: with the brush set, the whole palette would be filled
    // and its wells lost in the colour.
    p->setBrush(color);
    p->setPen(Qt::NoPen);
    for (const QPointF c : {QPointF(7.5, 11), QPointF(10, 7.3), QPointF(14.5, 7.3), QPointF(17, 10.8)})
        p->drawEllipse(c, 1.3, 1.3);
}

// The task plaza's icons, at the kit's stroke.
void drawBolt(QPainter *p, const QColor &)
{
    // The bolt looks the same after half a turn about (12, 12): (13.5, 3) pairs with (10.5, 21),
    // and (5.5, 13.5) with (18.5, 10.5).
    p->drawPolygon(QPolygonF({{13.5, 3}, {5.5, 13.5}, {11.5, 13.5}, {10.5, 21}, {18.5, 10.5}, {12.5, 10.5}}));
}

void drawThinking(QPainter *p, const QColor &)
{
    // A thought: a bulb with its base, for a model's reasoning.
    QPainterPath bulb;
    bulb.moveTo(9, 16.5);
    bulb.cubicTo(9, 14, 5.5, 12.5, 5.5, 9);
    bulb.cubicTo(5.5, 5.4, 8.4, 3, 12, 3);
    bulb.cubicTo(15.6, 3, 18.5, 5.4, 18.5, 9);
    bulb.cubicTo(18.5, 12.5, 15, 14, 15, 16.5);
    // Closes the neck with a straight line at y 16.5, above the two lines of the base.
    bulb.closeSubpath();
    p->drawPath(bulb);
    p->drawLine(QPointF(9.5, 19.5), QPointF(14.5, 19.5));
    p->drawLine(QPointF(10.5, 22), QPointF(13.5, 22));
}

void drawTag(QPainter *p, const QColor &)
{
    // A price tag pointing to the lower left, with its hole.
    p->drawPolygon(QPolygonF({{12.5, 3.5}, {20.5, 3.5}, {20.5, 11.5}, {11.5, 20.5}, {3.5, 12.5}}));
    // The hole lies on the tag's axis, the diagonal where x + y is 24, close to the upper right
    // corner.
    p->drawEllipse(QPointF(16.2, 7.8), 1.3, 1.3);
}

void drawGroup(QPainter *p, const QColor &)
{
    // One person in front, a second behind on the right.
    p->drawEllipse(QPointF(9, 8.5), 3.3, 3.3);
    QPainterPath front;
    front.moveTo(3, 19.5);
    front.cubicTo(3, 15.5, 5.7, 13.8, 9, 13.8);
    front.cubicTo(12.3, 13.8, 15, 15.5, 15, 19.5);
    p->drawPath(front);
    // The head behind is an arc of radius 2.7 around (16, 8.5), running from -120 to 140 degrees.
    // The 100 degrees left open face the person in front, as if hidden by that head.
    p->drawArc(QRectF(13.3, 5.8, 5.4, 5.4), -120 * 16, 260 * 16);
    QPainterPath behind;
    // One shoulder is enough for the second person: the curve starts at x 16.5, right of the front
    // body, which ends at 15.
    behind.moveTo(16.5, 13.9);
    behind.cubicTo(19.2, 14.2, 21, 15.9, 21, 19.5);
    p->drawPath(behind);
}

void drawSearch(QPainter *p, const QColor &)
{
    p->drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
    // At 45 degrees the rim passes through about (15.1, 15.1). The handle starts just beyond,
    // still within the rim's stroke, so no gap shows.
    p->drawLine(QPointF(15.4, 15.4), QPointF(20, 20));
}

void drawScan(QPainter *p, const QColor &)
{
    // The four corners of a code, with the scan line through it.
    p->drawPolyline(QPolygonF({{4, 9}, {4, 4}, {9, 4}}));
    p->drawPolyline(QPolygonF({{15, 4}, {20, 4}, {20, 9}}));
    p->drawPolyline(QPolygonF({{20, 15}, {20, 20}, {15, 20}}));
    p->drawPolyline(QPolygonF({{9, 20}, {4, 20}, {4, 15}}));
    p->drawLine(QPointF(7, 12), QPointF(17, 12));
}

void drawFilter(QPainter *p, const QColor &)
{
    // Three sliders, each with its knob.
    const struct {
        // The height of a slider and the x of its knob. A knob belongs between 6.2 and 17.8, so
        // that a piece of track remains on both sides.
        double y, knob;
    } sliders[] = {{6.5, 15}, {12, 8.5}, {17.5, 13}};
    for (const auto &s : sliders) {
        // The track is drawn in two pieces that stop at the knob's edge, as the knob is hollow and
        // a full line would show inside it. The first slider runs from 4 to 12.8 and from 17.2 to
        // 20.
        p->drawLine(QPointF(4, s.y), QPointF(s.knob - 2.2, s.y));
        p->drawLine(QPointF(s.knob + 2.2, s.y), QPointF(20, s.y));
        p->drawEllipse(QPointF(s.knob, s.y), 2.2, 2.2);
    }
}

void drawSweep(QPainter *p, const QColor &)
{
    // A broom: the handle down to the left, the head and its bristles.
    p->drawLine(QPointF(19.5, 3.5), QPointF(13, 10));
    // The head is a closed quadrilateral; the two bristle lines are drawn over its lower part.
    p->drawPolygon(QPolygonF({{10.5, 8.5}, {16, 14}, {12.5, 20.5}, {4, 15}}));
    p->drawLine(QPointF(6.5, 17.5), QPointF(9.5, 13.5));
    p->drawLine(QPointF(9.5, 19.5), QPointF(12.5, 15.5));
}

void drawChevronDown(QPainter *p, const QColor &)
{
    p->drawPolyline(QPolygonF({{5, 9}, {12, 16}, {19, 9}}));
}

void drawChevronUp(QPainter *p, const QColor &)
{
    p->drawPolyline(QPolygonF({{5, 15}, {12, 8}, {19, 15}}));
}

void drawArrowUp(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(12, 19.5), QPointF(12, 5));
    p->drawPolyline(QPolygonF({{6, 11}, {12, 5}, {18, 11}}));
}

// An arrow rising out of a tray.
void drawUpload(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(12, 15.5), QPointF(12, 4.5));
    p->drawPolyline(QPolygonF({{7.5, 9}, {12, 4.5}, {16.5, 9}}));
    p->drawPolyline(QPolygonF({{4.5, 14.5}, {4.5, 19.5}, {19.5, 19.5}, {19.5, 14.5}}));
}

// A ribbon bookmark with its notched foot.
void drawBookmark(QPainter *p, const QColor &)
{
    // The fourth point, (12, 15.5), is the notch: it lifts the middle of the lower edge 4.5 units
    // above the two ends.
    p->drawPolygon(QPolygonF({{6.5, 4.5}, {17.5, 4.5}, {17.5, 20}, {12, 15.5}, {6.5, 20}}));
}

// A head and shoulders in a portrait frame.
void drawPortrait(QPainter *p, const QColor &)
{
    p->drawRoundedRect(QRectF(5, 3.5, 14, 17), 2.5, 2.5);
    p->drawEllipse(QPointF(12, 10), 2.8, 2.8);
    // The upper half of an ellipse serves as shoulders: it peaks at y 14.5 and ends at 18, inside
    // the frame, whose lower edge is at 20.5.
    p->drawArc(QRectF(7.5, 14.5, 9, 7), 0, 180 * 16);
}

void drawArrowDown(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(12, 4.5), QPointF(12, 19));
    p->drawPolyline(QPolygonF({{6, 13}, {12, 19}, {18, 13}}));
}

void drawFolder(QPainter *p, const QColor &)
{
    // A folder with its tab on the upper left.
    QPainterPath folder;
    folder.moveTo(3.5, 7);
    // Corners are rounded by aiming the curve at the sharp corner, here (3.5, 5), and ending 2
    // units along the next edge.
    folder.quadTo(3.5, 5, 5.5, 5);
    folder.lineTo(9.5, 5);
    folder.lineTo(11.5, 7.5);
    folder.lineTo(18.5, 7.5);
    folder.quadTo(20.5, 7.5, 20.5, 9.5);
    folder.lineTo(20.5, 17);
    folder.quadTo(20.5, 19, 18.5, 19);
    folder.lineTo(5.5, 19);
    folder.quadTo(3.5, 19, 3.5, 17);
    folder.closeSubpath();
    p->drawPath(folder);
}

void drawHourglass(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(6, 3.5), QPointF(18, 3.5));
    p->drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
    QPainterPath glass;
    glass.moveTo(7.5, 3.5);
    glass.cubicTo(7.5, 9, 12, 9.5, 12, 12);
    glass.cubicTo(12, 14.5, 7.5, 15, 7.5, 20.5);
    // A new moveTo starts the right side without a line from the end of the left one. Both sides
    // pass through (12, 12), which makes the neck.
    glass.moveTo(16.5, 3.5);
    glass.cubicTo(16.5, 9, 12, 9.5, 12, 12);
    glass.cubicTo(12, 14.5, 16.5, 15, 16.5, 20.5);
    p->drawPath(glass);
}

void drawDonut(QPainter *p, const QColor &color)
{
    // A ring with its measured share drawn heavier.
    p->drawEllipse(QPointF(12, 12), 8, 8);
    // A wider pen on the same circle: the ring covers radii 7 to 9, the share 6 to 10. The flat
    // cap ends it exactly at its angles, where a round one would add 2 units at each end.
    p->setPen(QPen(color, 4.0, Qt::SolidLine, Qt::FlatCap));
    // Starts at the top and, the sweep being negative, runs 120 degrees clockwise: a third of the
    // ring, ending at the four o'clock position.
    p->drawArc(QRectF(4, 4, 16, 16), 90 * 16, -120 * 16);
}

void drawColumns(QPainter *p, const QColor &)
{
    // Two lanes side by side: things that run at the same time.
    p->drawRoundedRect(QRectF(4, 4.5, 6.5, 15), 2, 2);
    p->drawRoundedRect(QRectF(13.5, 4.5, 6.5, 15), 2, 2);
}

void drawNumberedList(QPainter *p, const QColor &)
{
    // Three steps one after another: a mark and a line each.
    for (double y : {6.0, 12.0, 18.0}) {
        p->drawPoint(QPointF(5, y));
        p->drawLine(QPointF(9.5, y), QPointF(20, y));
    }
    // The links between the marks stop 1.5 units from each point; their round caps reach the
    // remaining way to the dots.
    p->drawLine(QPointF(5, 7.5), QPointF(5, 10.5));
    p->drawLine(QPointF(5, 13.5), QPointF(5, 16.5));
}

void drawTree(QPainter *p, const QColor &)
{
    // One node that two others wait for.
    p->drawEllipse(QPointF(12, 5.5), 2.5, 2.5);
    p->drawEllipse(QPointF(6, 18.5), 2.5, 2.5);
    p->drawEllipse(QPointF(18, 18.5), 2.5, 2.5);
    // The lines start and end on the edges of the circles, at y 8 and 16, as the hollow nodes
    // would show a line drawn to their centres. The second line begins at the fork, (12, 12).
    p->drawPolyline(QPolygonF({{12, 8}, {12, 12}, {6, 12}, {6, 16}}));
    p->drawPolyline(QPolygonF({{12, 12}, {18, 12}, {18, 16}}));
}

void drawRadio(QPainter *p, const QColor &)
{
    p->drawEllipse(QPointF(12, 12), 8, 8);
}

void drawRadioChecked(QPainter *p, const QColor &color)
{
    // The same ring as in drawRadio, so a button that switches between the two icons does not
    // shift. Change both together.
    p->drawEllipse(QPointF(12, 12), 8, 8);
    // Without a pen the inner dot keeps its radius of 4, which leaves 3 units clear to the ring's
    // inner edge at 7.
    p->setPen(Qt::NoPen);
    p->setBrush(color);
    p->drawEllipse(QPointF(12, 12), 4, 4);
}

void drawTorch(QPainter *p, const QColor &)
{
    // A flashlight's head and handle, with its switch.
    p->drawPolygon(
        QPolygonF({{7, 3.5}, {17, 3.5}, {17, 7}, {14.5, 10.5}, {14.5, 20.5}, {9.5, 20.5}, {9.5, 10.5}, {7, 7}}));
    p->drawLine(QPointF(7, 7), QPointF(17, 7));
    p->drawLine(QPointF(12, 13), QPointF(12, 15.5));
}

void drawTorchOn(QPainter *p, const QColor &color)
{
    // Reuses the unlit torch, so both states share one outline. The brush is set afterwards, or
    // the whole body would be filled instead of the head.
    drawTorch(p, color);
    p->setBrush(color);
    p->drawPolygon(QPolygonF({{7, 3.5}, {17, 3.5}, {17, 7}, {7, 7}}));
}

void drawLens(QPainter *p, const QColor &)
{
    // A camera body with its lens: the switch between the back lenses.
    QPainterPath body;
    body.moveTo(3.5, 9);
    body.quadTo(3.5, 7, 5.5, 7);
    body.lineTo(8, 7);
    // The hump in the upper edge, from x 8 to 16, is the viewfinder; it is centred over the lens
    // at x 12.
    body.lineTo(9.5, 4.5);
    body.lineTo(14.5, 4.5);
    body.lineTo(16, 7);
    body.lineTo(18.5, 7);
    body.quadTo(20.5, 7, 20.5, 9);
    body.lineTo(20.5, 17.5);
    body.quadTo(20.5, 19.5, 18.5, 19.5);
    body.lineTo(5.5, 19.5);
    body.quadTo(3.5, 19.5, 3.5, 17.5);
    body.closeSubpath();
    p->drawPath(body);
    p->drawEllipse(QPointF(12, 13), 3.5, 3.5);
}

// The annotation tools and bar.
void drawPanTool(QPainter *p, const QColor &)
{
    // An open hand: four fingers over the palm, the thumb to the left.
    QPainterPath hand;
    // Several open strokes in one path: each moveTo begins the next finger on the edge it shares
    // with the one before. The fingers are 3 units apart, so the table's stroke of 1.6 leaves 1.4
    // between the lines.
    hand.moveTo(8, 12.5);
    hand.lineTo(8, 6);
    hand.quadTo(8, 4.5, 9.5, 4.5);
    hand.quadTo(11, 4.5, 11, 6);
    hand.lineTo(11, 11);
    hand.moveTo(11, 5);
    hand.quadTo(11, 3.5, 12.5, 3.5);
    hand.quadTo(14, 3.5, 14, 5);
    hand.lineTo(14, 11);
    hand.moveTo(14, 6);
    hand.quadTo(14, 4.5, 15.5, 4.5);
    hand.quadTo(17, 4.5, 17, 6);
    hand.lineTo(17, 11.5);
    hand.moveTo(17, 8.5);
    hand.quadTo(17, 7, 18.5, 7);
    hand.quadTo(20, 7, 20, 8.5);
    hand.lineTo(20, 14);
    hand.quadTo(20, 20.5, 13.5, 20.5);
    hand.quadTo(10, 20.5, 8, 17.5);
    // From here the path goes up the outside of the thumb, round its tip and back to (8, 12.5),
    // where the first finger began.
    hand.lineTo(4.8, 12.8);
    hand.quadTo(4, 11.5, 5.2, 10.8);
    hand.quadTo(6.4, 10.2, 7.3, 11.4);
    hand.lineTo(8, 12.5);
    p->drawPath(hand);
}

// The hand with a stroke across it: do not touch.
void drawDoNotTouch(QPainter *p, const QColor &color)
{
    // Keeps the shrinking to the hand alone; after the restore, the stroke across it has its full
    // length and width again.
    p->save();
    // Scales about the centre of the grid instead of its corner. The last translation is applied
    // to a point first: (20, 14) becomes (8, 2), then (6.88, 1.72), and ends at (18.88, 13.72).
    // The pen shrinks along with the shape.
    p->translate(12, 12);
    p->scale(0.86, 0.86);
    p->translate(-12, -12);
    drawPanTool(p, color);
    p->restore();
    p->drawLine(QPointF(4, 4), QPointF(20, 20));
}

void drawGesture(QPainter *p, const QColor &)
{
    // A free stroke: a loop and a tail.
    QPainterPath path;
    path.moveTo(3.5, 15);
    // Each joint lies midway between the control points on either side of it, as (11, 6.5) does
    // between (9, 5) and (13, 8). That keeps the line free of kinks, so move the three together.
    path.cubicTo(6, 9, 9, 5, 11, 6.5);
    path.cubicTo(13, 8, 8, 15, 9.5, 17.5);
    path.cubicTo(11, 20, 15, 12, 17, 12.5);
    path.cubicTo(19, 13, 16.5, 18, 20.5, 17.5);
    p->drawPath(path);
}

void drawNorthEast(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(5.5, 18.5), QPointF(18, 6));
    p->drawPolyline(QPolygonF({{9.5, 6}, {18, 6}, {18, 14.5}}));
}

void drawCropSquare(QPainter *p, const QColor &)
{
    p->drawRoundedRect(QRectF(4.5, 4.5, 15, 15), 2, 2);
}

void drawCircle(QPainter *p, const QColor &)
{
    p->drawEllipse(QPointF(12, 12), 8, 8);
}

void drawHorizontalRule(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(4, 12), QPointF(20, 12));
}

void drawGridOn(QPainter *p, const QColor &)
{
    p->drawRoundedRect(QRectF(4, 4, 16, 16), 1.5, 1.5);
    // The inner lines divide the side of 16 into thirds of about 5.33: 4 + 5.33 is 9.33, and the
    // next is at 14.67.
    p->drawLine(QPointF(9.33, 4), QPointF(9.33, 20));
    p->drawLine(QPointF(14.67, 4), QPointF(14.67, 20));
    p->drawLine(QPointF(4, 9.33), QPointF(20, 9.33));
    p->drawLine(QPointF(4, 14.67), QPointF(20, 14.67));
}

void drawTextFields(QPainter *p, const QColor &)
{
    // A large T and a small one beside it.
    p->drawLine(QPointF(3.5, 5.5), QPointF(14.5, 5.5));
    p->drawLine(QPointF(9, 5.5), QPointF(9, 19));
    // The small T is 6.5 units wide against 11 for the large one, and both stand on the same
    // baseline at y 19.
    p->drawLine(QPointF(14, 11), QPointF(20.5, 11));
    p->drawLine(QPointF(17.25, 11), QPointF(17.25, 19));
}

void drawFitScreen(QPainter *p, const QColor &)
{
    // Four corners around a frame.
    p->drawPolyline(QPolygonF({{3.5, 8.5}, {3.5, 4.5}, {7.5, 4.5}}));
    p->drawPolyline(QPolygonF({{16.5, 4.5}, {20.5, 4.5}, {20.5, 8.5}}));
    p->drawPolyline(QPolygonF({{20.5, 15.5}, {20.5, 19.5}, {16.5, 19.5}}));
    p->drawPolyline(QPolygonF({{7.5, 19.5}, {3.5, 19.5}, {3.5, 15.5}}));
    p->drawRoundedRect(QRectF(7.5, 8.5, 9, 7), 1, 1);
}

void drawUndo(QPainter *p, const QColor &)
{
    // A hook to the left, turning back.
    QPainterPath path;
    // The path starts at the arrow's tip, (5, 10), the middle point of the head drawn last, so the
    // two join there.
    path.moveTo(5, 10);
    path.lineTo(15, 10);
    path.cubicTo(18, 10, 20, 12, 20, 14.5);
    path.cubicTo(20, 17, 18, 19, 15, 19);
    path.lineTo(10, 19);
    p->drawPath(path);
    p->drawPolyline(QPolygonF({{9, 6}, {5, 10}, {9, 14}}));
}

void drawWatermark(QPainter *p, const QColor &)
{
    // A picture with a stamp of lines in its lower left corner.
    p->drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2, 2);
    // The lines of the stamp share a left edge at x 6.5, the lower one being shorter.
    p->drawLine(QPointF(6.5, 12.5), QPointF(12.5, 12.5));
    p->drawLine(QPointF(6.5, 16), QPointF(10.5, 16));
    p->drawEllipse(QPointF(16, 9), 1.5, 1.5);
}

// A briefcase: the case, its handle and the seam across it.
void drawBriefcase(QPainter *p, const QColor &)
{
    p->drawRoundedRect(QRectF(3.5, 7.5, 17, 12), 2, 2);
    // The handle's open ends stand on the top edge of the case at y 7.5, which closes the shape.
    p->drawPolyline(QPolygonF({{9, 7.5}, {9, 5}, {15, 5}, {15, 7.5}}));
    p->drawLine(QPointF(3.5, 12.5), QPointF(20.5, 12.5));
}

// A house: the roof over the walls, with its door.
void drawHouse(QPainter *p, const QColor &)
{
    p->drawPolyline(QPolygonF({{3.5, 11.5}, {12, 4}, {20.5, 11.5}}));
    // The walls start at y 9.5, just beneath the roof, whose line passes x 6 at about 9.3. They
    // stand in from the ends of the roof, which overhangs by 2.5 units on each side.
    p->drawPolyline(QPolygonF({{6, 9.5}, {6, 20}, {18, 20}, {18, 9.5}}));
    p->drawPolyline(QPolygonF({{10, 20}, {10, 14.5}, {14, 14.5}, {14, 20}}));
}

// A shopping bag with its handle.
void drawShoppingBag(QPainter *p, const QColor &)
{
    p->drawPolygon(QPolygonF({{5, 8}, {19, 8}, {18, 20.5}, {6, 20.5}}));
    QPainterPath handle;
    // The handle's ends come down to y 10.5, below the bag's rim at 8, so they lie across its
    // front.
    handle.moveTo(9, 10.5);
    handle.lineTo(9, 6.5);
    handle.cubicTo(9, 4.5, 10.3, 3.5, 12, 3.5);
    handle.cubicTo(13.7, 3.5, 15, 4.5, 15, 6.5);
    handle.lineTo(15, 10.5);
    p->drawPath(handle);
}

// A light bulb with its screw base.
void drawLightbulb(QPainter *p, const QColor &)
{
    QPainterPath bulb;
    // Nearly the shape of drawThinking, half a unit higher, but with points of its own: an edit to
    // one does not reach the other.
    bulb.moveTo(9, 16);
    bulb.cubicTo(9, 13.5, 5.5, 12, 5.5, 8.5);
    bulb.cubicTo(5.5, 5, 8.4, 2.5, 12, 2.5);
    bulb.cubicTo(15.6, 2.5, 18.5, 5, 18.5, 8.5);
    bulb.cubicTo(18.5, 12, 15, 13.5, 15, 16);
    bulb.closeSubpath();
    p->drawPath(bulb);
    p->drawLine(QPointF(9.5, 19), QPointF(14.5, 19));
    p->drawLine(QPointF(10.5, 21.5), QPointF(13.5, 21.5));
}

// A heart, outlined.
void drawHeart(QPainter *p, const QColor &)
{
    QPainterPath heart;
    heart.moveTo(12, 20);
    // The outline climbs the left side to the dip at (12, 7) and comes down the right as its
    // mirror image, with x replaced by 24 - x. It returns to its starting point, so the path needs
    // no closing.
    heart.cubicTo(6, 15.5, 3.5, 12.5, 3.5, 9);
    heart.cubicTo(3.5, 6.2, 5.6, 4.5, 7.8, 4.5);
    heart.cubicTo(9.6, 4.5, 11, 5.5, 12, 7);
    heart.cubicTo(13, 5.5, 14.4, 4.5, 16.2, 4.5);
    heart.cubicTo(18.4, 4.5, 20.5, 6.2, 20.5, 9);
    heart.cubicTo(20.5, 12.5, 18, 15.5, 12, 20);
    p->drawPath(heart);
}

// Reminder cards: a bell, a clock with a "z" (snoozed) and a speech bubble
// (a chat message).
void drawBell(QPainter *p, const QColor &)
{
    QPainterPath bell;
    bell.moveTo(6, 16.5);
    bell.lineTo(6, 10.5);
    bell.cubicTo(6, 7, 8.6, 4.5, 12, 4.5);
    bell.cubicTo(15.4, 4.5, 18, 7, 18, 10.5);
    bell.lineTo(18, 16.5);
    // The path is left open at the foot; the wider rim line at y 16.5 closes it and sticks out by
    // 1.5 units on each side.
    p->drawPath(bell);
    p->drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
    // The lower half of an ellipse, from 180 degrees through the bottom to 360, hangs below the
    // rim as the clapper.
    p->drawArc(QRectF(10, 17.5, 4, 3), 180 * 16, 180 * 16);
}

// A microphone: the capsule, its cradle and the stand.
void drawMic(QPainter *p, const QColor &)
{
    // The corner radius of 3 is half the capsule's width, which turns its ends into half circles.
    p->drawRoundedRect(QRectF(9, 3.5, 6, 11), 3, 3);
    // The cradle is the lower half of an ellipse whose lowest point is at y 18, where the stand
    // begins.
    p->drawArc(QRectF(5.5, 6.5, 13, 11.5), 180 * 16, 180 * 16);
    p->drawLine(QPointF(12, 18), QPointF(12, 20.5));
    p->drawLine(QPointF(8.5, 20.5), QPointF(15.5, 20.5));
}

// A wireless network: three arcs over a dot.
void drawWifi(QPainter *p, const QColor &color)
{
    // The centre of all the arcs and of the dot; it lies low in the grid because the arcs rise up
    // to 14.5 units above it.
    const QPointF c(12, 19);
    // The radii are 4.7 apart. Each arc runs from 42 to 138 degrees, an opening of 96 centred on
    // straight up.
    for (const double r : {14.5, 9.8, 5.1})
        p->drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 42 * 16, 96 * 16);
    // Brush and pen change after the arcs, which need the pen; the dot is then a plain fill of
    // radius 1.5.
    p->setBrush(color);
    p->setPen(Qt::NoPen);
    p->drawEllipse(c, 1.5, 1.5);
}

// The bell of a reminder that has fallen due, with the lines of its ringing.
void drawBellRinging(QPainter *p, const QColor &color)
{
    drawBell(p, color);
    // The left arc runs from 120 to 240 degrees and the right one from -60 to 60, so they bulge
    // away from the bell on both sides. Their outer edges are at x 1.5 and 22.5.
    p->drawArc(QRectF(1.5, 6, 4, 8), 120 * 16, 120 * 16);
    p->drawArc(QRectF(18.5, 6, 4, 8), -60 * 16, 120 * 16);
}

void drawSnooze(QPainter *p, const QColor &)
{
    // The face is an arc of radius 8 around (11, 12), from 30 to 310 degrees, open on the right.
    // The hands below meet at that centre, left of the grid's middle.
    p->drawArc(QRectF(3, 4, 16, 16), 30 * 16, 280 * 16);
    p->drawPolyline(QPolygonF({{11, 8.5}, {11, 12}, {13.5, 13.5}}));
    p->drawPolyline(QPolygonF({{15.5, 3.5}, {20, 3.5}, {15.5, 8}, {20, 8}}));
}

void drawChatBubble(QPainter *p, const QColor &)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(3.5, 4.5, 17, 12), 4, 4);
    p->drawPath(bubble);
    // Both ends of the tail lie on the bubble's lower edge, y 16.5, and the point hangs 4 units
    // below it.
    p->drawPolyline(QPolygonF({{8, 16.5}, {7, 20.5}, {12, 16.5}}));
}

// A day sheet of a calendar with the day marked.
void drawToday(QPainter *p, const QColor &)
{
    // The sheet, its header line and the two rings have the same coordinates as in drawCalendar;
    // the marks on the days differ. Change the shared part in both places.
    p->drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2.5, 2.5);
    p->drawLine(QPointF(4, 10), QPointF(20, 10));
    p->drawLine(QPointF(8.5, 3.5), QPointF(8.5, 7));
    p->drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7));
    p->drawRect(QRectF(9.5, 13, 5, 4));
}

// A month sheet of a calendar with its grid of days.
void drawCalendar(QPainter *p, const QColor &)
{
    p->drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2.5, 2.5);
    p->drawLine(QPointF(4, 10), QPointF(20, 10));
    p->drawLine(QPointF(8.5, 3.5), QPointF(8.5, 7));
    p->drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7));
    // Six dots in two rows and three columns, below the header line at y 10. Each is as wide as
    // the pen.
    for (double y : {13.5, 16.8})
        for (double x : {8.0, 12.0, 16.0})
            p->drawPoint(QPointF(x, y));
}

// A tray with the dip where letters land.
void drawInbox(QPainter *p, const QColor &)
{
    p->drawRoundedRect(QRectF(4, 4.5, 16, 15), 2.5, 2.5);
    // The line runs from wall to wall, x 4 to 20, and dips to y 15.5 in the middle.
    p->drawPolyline(QPolygonF({{4, 13}, {8.5, 13}, {10, 15.5}, {14, 15.5}, {15.5, 13}, {20, 13}}));
}

// A till slip with a torn, zigzag foot and three printed lines.
void drawReceipt(QPainter *p, const QColor &)
{
    // Going round clockwise, the foot alternates between y 20.5 and 19 in steps of about 2.2,
    // which gives the zigzag.
    p->drawPolygon(QPolygonF({{5.5, 3.5},
                              {18.5, 3.5},
                              {18.5, 20.5},
                              {16.3, 19},
                              {14.2, 20.5},
                              {12, 19},
                              {9.8, 20.5},
                              {7.7, 19},
                              {5.5, 20.5}}));
    p->drawLine(QPointF(9, 8), QPointF(15, 8));
    p->drawLine(QPointF(9, 11.5), QPointF(15, 11.5));
    p->drawLine(QPointF(9, 15), QPointF(12.5, 15));
}

// A pennant on its pole.
void drawFlag(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(6, 3.5), QPointF(6, 20.5));
    // The same points as in drawFlagFilled, without a fill, so a flag keeps its place when its
    // state changes. The notch at y 8.75 is halfway between the edges at 4.5 and 13.
    p->drawPolygon(QPolygonF({{6, 4.5}, {18.5, 4.5}, {15.5, 8.75}, {18.5, 13}, {6, 13}}));
}

// Three lines of a list with a plus beside the last.
void drawPlaylistAdd(QPainter *p, const QColor &)
{
    p->drawLine(QPointF(4, 6.5), QPointF(16, 6.5));
    p->drawLine(QPointF(4, 11.5), QPointF(16, 11.5));
    // The last line stops at x 11 to leave room for the plus, whose crossbar starts at 13.5.
    p->drawLine(QPointF(4, 16.5), QPointF(11, 16.5));
    p->drawLine(QPointF(17, 13.5), QPointF(17, 20.5));
    p->drawLine(QPointF(13.5, 17), QPointF(20.5, 17));
}

// Looks a name up by exact, case-sensitive match and returns null for one that is not in the
// table. A new icon needs an entry here besides its function; until then no name leads to it.
const Drawing *drawingFor(const QString &name)
{
    // Built once, on the first call, and shared by all icons. Some drawings stand under two names:
    // "filter" and "tune" are the same, while "lock" and "lock-reset", like "plus" and
    // "plus-bold", differ in stroke.
    static const QHash<QString, Drawing> drawings{
        {QStringLiteral("close"), {kKitStroke, drawClose}},
        {QStringLiteral("chevron-right"), {kKitStroke, drawChevronRight}},
        {QStringLiteral("back"), {kKitStroke, drawBack}},
        {QStringLiteral("check"), {kKitStroke, drawCheck}},
        {QStringLiteral("arrow-forward"), {kKitStroke, drawArrowForward}},
        {QStringLiteral("person"), {kKitStroke, drawPerson}},
        {QStringLiteral("institution"), {kKitStroke, drawInstitution}},
        {QStringLiteral("image"), {kKitStroke, drawImage}},
        {QStringLiteral("bell"), {kKitStroke, drawBell}},
        {QStringLiteral("bell-ringing"), {kKitStroke, drawBellRinging}},
        {QStringLiteral("mic"), {kKitStroke, drawMic}},
        {QStringLiteral("wifi"), {kKitStroke, drawWifi}},
        {QStringLiteral("snooze"), {kKitStroke, drawSnooze}},
        {QStringLiteral("chat-bubble"), {kKitStroke, drawChatBubble}},
        {QStringLiteral("sparkle"), {1.5, drawSparkle}},
        {QStringLiteral("copy"), {kKitStroke, drawCopy}},
        {QStringLiteral("refresh"), {kKitStroke, drawRefresh}},
        {QStringLiteral("info"), {kKitStroke, drawInfo}},
        {QStringLiteral("clock"), {kKitStroke, drawClock}},
        {QStringLiteral("blocked"), {kKitStroke, drawBlocked}},
        {QStringLiteral("check-circle"), {kKitStroke, drawCheckCircle}},
        {QStringLiteral("question"), {kKitStroke, drawQuestion}},
        {QStringLiteral("plus"), {kKitStroke, drawPlus}},
        {QStringLiteral("more"), {kKitStroke, drawMore}},
        {QStringLiteral("trash"), {kKitStroke, drawTrash}},
        {QStringLiteral("share"), {kKitStroke, drawShare}},
        {QStringLiteral("send"), {kKitStroke, drawSend}},
        {QStringLiteral("play"), {kKitStroke, drawPlay}},
        {QStringLiteral("edit"), {kKitStroke, drawEdit}},
        {QStringLiteral("star"), {kKitStroke, drawStar}},
        {QStringLiteral("star-filled"), {kKitStroke, drawStarFilled}},
        {QStringLiteral("arrow-up-right"), {kKitStroke, drawArrowUpRight}},
        {QStringLiteral("storage"), {kKitStroke, drawStorage}},
        {QStringLiteral("badge"), {kKitStroke, drawBadge}},
        {QStringLiteral("logout"), {kKitStroke, drawLogout}},
        {QStringLiteral("error-outline"), {kKitStroke, drawErrorOutline}},
        {QStringLiteral("cloud-off"), {kKitStroke, drawCloudOff}},
        {QStringLiteral("envelope"), {kSignInStroke, drawEnvelope}},
        {QStringLiteral("envelope-unread"), {kSignInStroke, drawEnvelopeUnread}},
        {QStringLiteral("lock-reset"), {kSignInStroke, drawLockReset}},
        {QStringLiteral("lock"), {kKitStroke, drawLockReset}},
        {QStringLiteral("eye"), {kSignInStroke, drawEye}},
        {QStringLiteral("eye-off"), {kSignInStroke, drawEyeOff}},
        {QStringLiteral("at"), {kSignInStroke, drawAt}},
        {QStringLiteral("checklist"), {kShellStroke, drawChecklist}},
        {QStringLiteral("book"), {kShellStroke, drawBook}},
        {QStringLiteral("mail"), {kShellStroke, drawMail}},
        {QStringLiteral("store"), {kShellStroke, drawStore}},
        {QStringLiteral("plus-bold"), {kPublishStroke, drawPlus}},
        {QStringLiteral("terminal"), {kShellStroke, drawTerminal}},
        {QStringLiteral("palette"), {kShellStroke, drawPalette}},
        {QStringLiteral("bolt"), {kKitStroke, drawBolt}},
        {QStringLiteral("thinking"), {kKitStroke, drawThinking}},
        {QStringLiteral("group"), {kKitStroke, drawGroup}},
        {QStringLiteral("search"), {kKitStroke, drawSearch}},
        {QStringLiteral("scan"), {kKitStroke, drawScan}},
        {QStringLiteral("filter"), {kKitStroke, drawFilter}},
        {QStringLiteral("tune"), {kKitStroke, drawFilter}},
        {QStringLiteral("sweep"), {kKitStroke, drawSweep}},
        {QStringLiteral("tag"), {kKitStroke, drawTag}},
        {QStringLiteral("chevron-down"), {kKitStroke, drawChevronDown}},
        {QStringLiteral("chevron-up"), {kKitStroke, drawChevronUp}},
        {QStringLiteral("arrow-up"), {kKitStroke, drawArrowUp}},
        {QStringLiteral("arrow-down"), {kKitStroke, drawArrowDown}},
        {QStringLiteral("upload"), {kKitStroke, drawUpload}},
        {QStringLiteral("bookmark"), {kKitStroke, drawBookmark}},
        {QStringLiteral("briefcase"), {kKitStroke, drawBriefcase}},
        {QStringLiteral("house"), {kKitStroke, drawHouse}},
        {QStringLiteral("shopping-bag"), {kKitStroke, drawShoppingBag}},
        {QStringLiteral("lightbulb"), {kKitStroke, drawLightbulb}},
        {QStringLiteral("heart"), {kKitStroke, drawHeart}},
        {QStringLiteral("today"), {kKitStroke, drawToday}},
        {QStringLiteral("calendar"), {kKitStroke, drawCalendar}},
        {QStringLiteral("inbox"), {kKitStroke, drawInbox}},
        {QStringLiteral("receipt"), {kKitStroke, drawReceipt}},
        {QStringLiteral("flag"), {kKitStroke, drawFlag}},
        {QStringLiteral("playlist-add"), {kKitStroke, drawPlaylistAdd}},
        {QStringLiteral("portrait"), {kKitStroke, drawPortrait}},
        {QStringLiteral("folder"), {kKitStroke, drawFolder}},
        {QStringLiteral("hourglass"), {kKitStroke, drawHourglass}},
        {QStringLiteral("donut"), {kKitStroke, drawDonut}},
        {QStringLiteral("columns"), {kKitStroke, drawColumns}},
        {QStringLiteral("numbered-list"), {kKitStroke, drawNumberedList}},
        {QStringLiteral("tree"), {kKitStroke, drawTree}},
        {QStringLiteral("radio"), {kKitStroke, drawRadio}},
        {QStringLiteral("radio-checked"), {kKitStroke, drawRadioChecked}},
        {QStringLiteral("torch"), {kKitStroke, drawTorch}},
        {QStringLiteral("torch-on"), {kKitStroke, drawTorchOn}},
        {QStringLiteral("lens"), {kKitStroke, drawLens}},
        {QStringLiteral("pan-tool"), {1.6, drawPanTool}},
        {QStringLiteral("do-not-touch"), {1.6, drawDoNotTouch}},
        {QStringLiteral("gesture"), {kKitStroke, drawGesture}},
        {QStringLiteral("north-east"), {kKitStroke, drawNorthEast}},
        {QStringLiteral("crop-square"), {kKitStroke, drawCropSquare}},
        {QStringLiteral("circle"), {kKitStroke, drawCircle}},
        {QStringLiteral("horizontal-rule"), {kKitStroke, drawHorizontalRule}},
        {QStringLiteral("grid-on"), {1.6, drawGridOn}},
        {QStringLiteral("text-fields"), {kKitStroke, drawTextFields}},
        {QStringLiteral("fit-screen"), {kKitStroke, drawFitScreen}},
        {QStringLiteral("undo"), {kKitStroke, drawUndo}},
        {QStringLiteral("watermark"), {kKitStroke, drawWatermark}},
        {QStringLiteral("alarm"), {kKitStroke, drawAlarm}},
        {QStringLiteral("repeat"), {kKitStroke, drawRepeat}},
        {QStringLiteral("flag-filled"), {kKitStroke, drawFlagFilled}},
    };
    const auto it = drawings.constFind(name);
    // The pointer leads into the table itself. It stays valid because the table is const and never
    // gains or loses an entry after it is built.
    return it == drawings.constEnd() ? nullptr : &it.value();
}

} // namespace

KitIcon::KitIcon(QQuickItem *parent) : GlyphItem(parent, Qt::black)
{
    // The starting size has to be announced here: setSize returns early for a value m_size already
    // holds, so it would not do this for the default.
    setImplicitSize(m_size, m_size);
}

bool KitIcon::has(const QString &name)
{
    // Asks the same table that the painting uses, so a name accepted here is one that draws.
    return drawingFor(name) != nullptr;
}

// Changes the implicit size, which a width or height set on the item, or its anchors, can
// override. The drawing itself is scaled to the item's actual side, not to this value.
void KitIcon::setSize(double s)
{
    // Stops here for an unchanged value, so a binding that assigns the same size again causes
    // neither a signal nor a repaint.
    if (m_size == s)
        return;
    // Stored before the signal goes out, so handlers that read the size back get the new value.
    m_size = s;
    setImplicitSize(s, s);
    emit sizeChanged();
    update();
}

double KitIcon::strokeOf(const QString &name) const
{
    const Drawing *drawing = drawingFor(name);
    // The negative width is the base class's sign for a name the set does not have.
    return drawing ? drawing->stroke : -1;
}

void KitIcon::draw(QPainter *painter, const QString &name, const QColor &color) const
{
    // Looks the name up anew instead of relying on an earlier strokeOf, so an unknown name leaves
    // the painter untouched.
    if (const Drawing *drawing = drawingFor(name))
        drawing->draw(painter, color);
}

} // namespace orvane
