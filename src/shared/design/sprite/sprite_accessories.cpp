// The accessories drawn outside the body's frame, around the body centre.
#include "shared/design/motion/curves.h"
#include "shared/design/ornaments/heraldry.h"
#include "shared/design/sprite/sprite_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::sprite {

using std::numbers::pi;

namespace {

using curves::unit;

QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(unit(opacity) * c.alphaF()));
    return c;
}

void add(std::vector<SpriteShape> &out, SpritePart part, QPainterPath path, const QTransform &t, QBrush brush,
         int index = 0)
{
    SpriteShape s{part, std::move(path), t, std::move(brush)};
    s.index = index;
    out.push_back(std::move(s));
}

// The brush is NoBrush because these paths are mostly open curves, and a brush would fill the area
// between their ends. Caps are round unless the caller asks otherwise.
void addStroke(std::vector<SpriteShape> &out, SpritePart part, QPainterPath path, const QTransform &t,
               const QColor &color, double width, Qt::PenJoinStyle join = Qt::MiterJoin, int index = 0,
               Qt::PenCapStyle cap = Qt::RoundCap)
{
    SpriteShape s{part, std::move(path), t, Qt::NoBrush, QPen(color, width, Qt::SolidLine, cap, join)};
    s.index = index;
    out.push_back(std::move(s));
}

QPainterPath disc(QPointF c, double radius)
{
    QPainterPath p;
    p.addEllipse(c, radius, radius);
    return p;
}

// An arc on the square of `side` centred at c, angles in radians, clockwise
// on screen (y grows downward), as an open path.
QPainterPath arc(QPointF c, double side, double start, double sweep)
{
    const QRectF rect(c.x() - side / 2, c.y() - side / 2, side, side);
    QPainterPath p;
    // Qt measures arc angles in degrees, counter-clockwise, hence the conversion and the minus
    // signs. Without arcMoveTo, arcTo would first draw a line from the path's origin to the start
    // of the arc.
    p.arcMoveTo(rect, -start * 180 / pi);
    p.arcTo(rect, -start * 180 / pi, -sweep * 180 / pi);
    return p;
}

// The first `fraction` of a polyline, by length.
QPainterPath partialPolyline(const std::vector<QPointF> &points, double fraction)
{
    QPainterPath p;
    if (points.size() < 2 || fraction <= 0)
        return p;
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += QLineF(points[i - 1], points[i]).length();
    // Fractions above 1 draw the whole line. For the check mark the two strokes are about 0.488R
    // and 0.894R long, so a fraction of 0.5 leaves 0.691R: the first stroke is drawn whole and the
    // second to about 23 percent of its length.
    double left = total * std::min(fraction, 1.0);
    p.moveTo(points[0]);
    for (std::size_t i = 1; i < points.size() && left > 0; ++i) {
        const QLineF seg(points[i - 1], points[i]);
        if (seg.length() <= left) {
            p.lineTo(points[i]);
            left -= seg.length();
        } else {
            p.lineTo(seg.pointAt(left / seg.length()));
            left = 0;
        }
    }
    return p;
}

QPainterPath rosettePath(double size)
{
    QPainterPath p;
    const QPainterPath leaf = Heraldry::leafPath(size, 0.38 * size);
    for (int k = 0; k < 6; ++k) {
        QTransform t;
        t.rotateRadians(k * pi / 3);
        p.addPath(t.map(leaf));
    }
    return p;
}

// QTransform applies the last call first, so a shape built around (0, 0) is scaled, then turned
// about its own centre, and only then moved to `at`.
QTransform placed(QPointF at, double radians = 0, double scale = 1)
{
    QTransform t;
    t.translate(at.x(), at.y());
    if (radians != 0)
        t.rotateRadians(radians);
    if (scale != 1)
        t.scale(scale, scale);
    return t;
}

} // namespace

// Appends the shapes of one accessory to `out`. Positions and sizes are multiples of the radius r
// around the centre c, with negative y upwards, and b moves each accessory from its start to its
// resting place at b = 1. Shapes that overlap are appended back to front. Accessories that grow
// from nothing are skipped while their size or progress is not above zero.
void composeAccessory(std::vector<SpriteShape> &out, SpriteAccessory accessory, QPointF c, double r, double b,
                      const SpriteColors &colors)
{
    const QColor first = colors.body[0];
    const QColor last = colors.body[2];
    auto at = [&](double x, double y) { return c + QPointF(x * r, y * r); };

    switch (accessory) {
    case SpriteAccessory::none:
    case SpriteAccessory::tears:
    case SpriteAccessory::sunglasses:
    case SpriteAccessory::starEyes:
        break; // nothing, or drawn with the face

    case SpriteAccessory::hearts:
        for (int j = 0; j < 3; ++j) {
            // Each heart starts 0.18 after the one before. The last one starts at b = 0.36 and
            // finishes rising at 0.36 + 0.55 = 0.91, so all three are in place before b reaches 1.
            const double p = easeOut(unit((b - 0.18 * j) / 0.55));
            const double q = backOut(unit((b - 0.18 * j) / 0.4));
            if (p <= 0)
                continue;
            // The middle heart rises on the left, the other two on the right.
            const double sigma = j == 1 ? -1 : 1;
            add(out, SpritePart::heart,
                SpritePainter::heart(at(sigma * (0.82 + 0.12 * j), -(0.35 + 0.65 * p + 0.12 * j)),
                                     r * (0.22 - 0.04 * j) * (0.5 + 0.5 * q)),
                {}, withOpacity(colors.blush, 0.95 - 0.15 * j), j);
        }
        break;

    case SpriteAccessory::sparkles: {
        static constexpr QPointF points[4] = {{-1.1, -0.75}, {1.05, -0.95}, {1.18, 0.1}, {-1.15, 0.25}};
        for (int j = 0; j < 4; ++j) {
            const double q = backOut(unit((b - 0.1 * j) / 0.55));
            // The sine runs three full cycles while b goes from 0 to 1, and the 2.1 * j offset
            // keeps the four stars out of step. At rest they differ in size too: 0.16r for the
            // first and about 0.19r for the second.
            const double size = 0.2 * r * q * (0.8 + 0.2 * std::sin(6 * pi * b + 2.1 * j));
            if (size <= 0.5)
                continue; // too small to see
            // The stars also drift outwards, from 85 percent of their distance to the full
            // distance as q goes from 0 to 1.
            add(out, SpritePart::sparkle, SpritePainter::star(c + r * (0.85 + 0.15 * q) * points[j], size), {},
                colors.gold, j);
        }
        break;
    }

    case SpriteAccessory::check: {
        const double e = backOut(b);
        if (e <= 0)
            break;
        const QPointF centre = at(0.78, 0.68);
        // The added term makes the badge appear at about 60 percent of its size instead of growing
        // from a point. It also tempers the overshoot, since 1 - e is negative while e is above 1,
        // and it vanishes at b = 1, leaving R = 0.34r.
        const double R = 0.34 * r * (e + 0.6 * (1 - unit(b)) * (1 - e));
        // The white disc is 0.05r larger than the badge and must come first, or it would hide the
        // badge.
        add(out, SpritePart::badgeRing, disc(centre, R + 0.05 * r), {}, QColor(Qt::white));
        add(out, SpritePart::badge, disc(centre, R), {}, colors.badge);
        const double drawn = seg(b, 0.4, 1);
        if (drawn > 0) {
            const std::vector<QPointF> mark = {centre + QPointF(-0.45 * R, 0.02 * R),
                                               centre + QPointF(-0.1 * R, 0.36 * R),
                                               centre + QPointF(0.48 * R, -0.32 * R)};
            addStroke(out, SpritePart::checkMark, partialPolyline(mark, drawn), {}, Qt::white, 0.24 * R, Qt::RoundJoin);
        }
        break;
    }

    case SpriteAccessory::anger: {
        // |sin(8πb)| peaks eight times over the run, and each pulse is weaker than the last
        // through (1 - b), so the mark is still at b = 1.
        const double Q = 0.16 * r * (1 + 0.3 * std::abs(std::sin(8 * pi * b)) * (1 - b)) * backOut(seg(b, 0, 0.15));
        if (Q <= 0)
            break;
        const QPointF centre = at(0.78, -0.72);
        for (int j = 0; j < 4; ++j) {
            const double theta = j * pi / 2 + pi / 4;
            addStroke(
                out, SpritePart::angerArc,
                arc(centre + QPointF(Q * std::cos(theta), Q * std::sin(theta)), 1.4 * Q, theta + 0.6 * pi, 0.8 * pi),
                {}, colors.anger, 0.07 * r, Qt::MiterJoin, j);
        }
        break;
    }

    case SpriteAccessory::partyHat: {
        const double d = curves::bounceOut(seg(b, 0, 0.3));
        // The hat drops from 1.72r above the body centre to 0.92r, bouncing during the first 30
        // percent of the run.
        const QPointF H = c + QPointF(0.15 * r, -0.92 * r - 0.8 * r * (1 - d));
        auto h = [&](double x, double y) { return H + QPointF(x * r, y * r); };
        QPainterPath hat(h(-0.32, 0.08));
        hat.lineTo(h(0.3, -0.04));
        hat.lineTo(h(0.08, -0.62));
        hat.closeSubpath();
        add(out, SpritePart::hat, hat, {}, colors.gold);
        QPainterPath stripe(h(-0.15, -0.16));
        stripe.lineTo(h(0.21, -0.24));
        // Flat caps keep the stripe on the hat: round ones would add 0.03r at each end and cross
        // the right edge, which is only about 0.014r from the stripe's end.
        addStroke(out, SpritePart::hatStripe, stripe, {}, colors.blush, 0.06 * r, Qt::MiterJoin, 0, Qt::FlatCap);
        add(out, SpritePart::pompom, disc(h(0.08, -0.66), 0.09 * r), {}, colors.blush);

        const double v = easeOut(seg(b, 0.2, 0.75));
        if (v <= 0)
            break;
        // The confetti sinks by up to 0.15r in the last 40 percent of the run, while it has been
        // flying outwards from 0.6r towards 1.2r since b = 0.2.
        const double fall = unit((b - 0.6) / 0.4);
        const QColor pieces[6] = {colors.badge, colors.blush, colors.gold, last, colors.badge, colors.blush};
        const double rho = r * (0.6 + 0.6 * v);
        for (int j = 0; j < 6; ++j) {
            // Six pieces 0.38π apart run from -0.95π to 0.95π, an almost even ring around the
            // body.
            const double theta = 0.38 * pi * j - 0.95 * pi;
            const QPointF where = c + QPointF(rho * std::cos(theta), rho * std::sin(theta) + 0.15 * r * fall);
            QPainterPath piece;
            piece.addRect(QRectF(-0.07 * r, -0.035 * r, 0.14 * r, 0.07 * r));
            add(out, SpritePart::hatConfetti, piece, placed(where, 0.8 * j + 6 * b), pieces[j], j);
        }
        break;
    }

    case SpriteAccessory::rosette: {
        const double e = backOut(b);
        if (e <= 0)
            break;
        // The rosette turns back from half a turn to upright while it grows. Leaves and centre
        // share this transform, so they stay aligned.
        const QTransform t = placed(at(0.82, 0.55), (1 - b) * pi, e);
        add(out, SpritePart::rosette, rosettePath(0.26 * r), t, colors.gold);
        add(out, SpritePart::rosetteCentre, disc({0, 0}, 0.08 * r), t, colors.blush);
        break;
    }

    case SpriteAccessory::sweat: {
        const double t = backOut(seg(b, 0, 0.25));
        if (t <= 0)
            break;
        // The drop reaches full size by b = 0.25 but goes on sliding down for the whole run, from
        // 0.6r to 0.35r above the centre.
        const QPointF centre = at(0.82, -0.6 + 0.25 * easeOut(b));
        auto d = [&](double x, double y) { return centre + QPointF(x * r, y * r); };
        QPainterPath drop(d(0, -0.22 * t));
        drop.quadTo(d(0.16 * t, 0), d(0, 0.08 * t));
        drop.quadTo(d(-0.16 * t, 0), d(0, -0.22 * t));
        drop.closeSubpath();
        add(out, SpritePart::sweatDrop, drop, {}, colors.tear);
        add(out, SpritePart::sweatGlint, disc(d(-0.03, -0.02), 0.025 * r * t), {}, QColor(Qt::white));
        break;
    }

    case SpriteAccessory::arms: {
        const double e = easeOut(b);
        const QColor arm = mixColor(first, last, 0.4);
        for (int s : {-1, 1}) {
            QPainterPath p(at(0.95 * s, 0.05));
            // The arms begin spread, with tips at 1.35r to each side, and close in front of the
            // body until the tips are 0.2r from the middle and 0.62r below the centre. The sign s
            // mirrors the arm and is also stored as its index.
            p.quadTo(at(s * (1.1 - 0.25 * e), 0.7 * e), at(s * (1.35 - 1.15 * e), 0.1 + 0.52 * e));
            addStroke(out, SpritePart::arm, p, {}, arm, 0.16 * r, Qt::MiterJoin, s);
        }
        if (e > 0.9)
            add(out, SpritePart::armHeart, SpritePainter::heart(at(0, 0.66), 0.14 * r * backOut(seg(b, 0.8, 1))), {},
                colors.blush);
        break;
    }

    case SpriteAccessory::wave: {
        const double w = std::sin(6 * pi * b);
        const double settle = seg(b, 0.8, 1);
        const double rise = easeOut(seg(b, 0, 0.15));
        const QPointF hand = at(1.02, -(0.05 + 0.3 * rise));
        // Three swings of up to 0.55 radians around a tilt of 0.2. The settle factor takes the
        // swing out over the last fifth, so the hand comes to rest at 0.2.
        const double phi = 0.2 + 0.55 * w * (1 - settle);
        QPainterPath palm;
        palm.addRoundedRect(QRectF(-0.15 * r, -0.17 * r, 0.3 * r, 0.34 * r), 0.14 * r, 0.14 * r);
        add(out, SpritePart::hand, palm, placed(hand, phi), mixColor(first, last, 0.5));
        if (b < 0.85) {
            const QColor trail = withOpacity(last, 0.7);
            int i = 0;
            // The sides are diameters, so the trails lie 0.32r and 0.44r from the hand. Their
            // start angle follows phi, which makes them swing with it.
            for (double side : {0.64, 0.88})
                addStroke(out, SpritePart::motionArc, arc(hand, side * r, phi - 1.6, 0.9), {}, trail, 0.04 * r,
                          Qt::MiterJoin, i++);
        }
        break;
    }

    case SpriteAccessory::questionMark: {
        const double e = backOut(b);
        if (e <= 0)
            break;
        const QPointF m = at(0.95, -0.85);
        // The curve and the dot grow with e, but the pen below keeps its width of 0.08r
        // throughout.
        const double s = 0.22 * r * e;
        const double w = 0.7 * s;
        QPainterPath p(m + QPointF(-w, -0.4 * s));
        p.quadTo(m + QPointF(-w, -1.2 * s), m + QPointF(0, -1.2 * s));
        p.quadTo(m + QPointF(0.8 * s, -1.2 * s), m + QPointF(w, -0.45 * s));
        p.quadTo(m + QPointF(0.6 * s, -0.05 * s), m + QPointF(0, 0.15 * s));
        p.lineTo(m + QPointF(0, 0.45 * s));
        addStroke(out, SpritePart::questionCurve, p, {}, last, 0.08 * r, Qt::RoundJoin);
        add(out, SpritePart::questionDot, disc(m + QPointF(0, 0.85 * s), 0.05 * r * e), {}, last);
        break;
    }

    case SpriteAccessory::dots:
        for (int i = 0; i < 3; ++i) {
            // The dots start at b = 0.12, 0.32 and 0.52 and take 0.18 each, so one is complete
            // before the next begins.
            const double q = backOut(unit((b - 0.2 * i - 0.12) / 0.18));
            if (q <= 0)
                continue;
            add(out, SpritePart::dot, disc(at(0.62 + 0.2 * i, -0.98), 0.06 * r * q), {}, last, i);
        }
        break;

    case SpriteAccessory::salute: {
        const double e = backOut(b);
        const QPointF from = at(1, 0.3);
        const QPointF to = at(0.78, -0.62);
        // The hand is drawn from b = 0 on, starting at the side of the body. Where e passes 1, it
        // overshoots the raised position and comes back to it.
        const QPointF hand = from + (to - from) * e;
        QPainterPath palm;
        palm.addRoundedRect(QRectF(-0.21 * r, -0.085 * r, 0.42 * r, 0.17 * r), 0.08 * r, 0.08 * r);
        add(out, SpritePart::saluteHand, palm, placed(hand, -0.6 * e + 0.4 * (1 - e)), mixColor(first, last, 0.5));
        break;
    }
    }
}

} // namespace orvane::sprite
