// The confirm painters as they were before their frames were made cheaper:
// every layer filled over the whole card and nothing kept between frames.
// The render test holds the current painters to these pictures.
#include "reference_confirm_painters.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::reference {

namespace {

constexpr double pi = std::numbers::pi;
// The number of segments, not of points: a curve runs over n = 0 to 32, which is 33 points.
constexpr int curvePoints = 32;

// Replaces the colour's own alpha rather than multiplying it. Opacities computed outside 0 to 1
// are clamped.
QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

QColor white(double opacity)
{
    return withOpacity(QColor(255, 255, 255), opacity);
}

// The result is opaque whatever the alpha of the inputs, so callers set the opacity afterwards
// with withOpacity.
QColor blend(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), 1.0f);
}

// The halves meet at t = 0.5, where both give 0.5; changing one power or factor alone makes the
// motion jump there.
double easeInOutCubic(double t)
{
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

double easeOutCubic(double t)
{
    return 1 - std::pow(1 - t, 3);
}

double easeOutQuart(double t)
{
    return 1 - std::pow(1 - t, 4);
}

// x0 is where the edge rests and amplitude the furthest it strays. k1 and k2 multiply the phase
// and are whole numbers, so the shape repeats exactly when the phase grows by 2 pi.
struct Wave {
    double amplitude;
    double x0;
    double phase;
    int k1;
    int k2;
};

// The weights 0.6 and 0.4 add up to 1, which keeps x within x0 ± amplitude: with an amplitude of 7
// the edge stays within 7 units of its front.
QPointF wavePoint(const Wave &w, double height, int n)
{
    const double t = pi * n / curvePoints;
    const double x =
        w.x0 + w.amplitude * (0.6 * std::sin(2.6 * t + w.k1 * w.phase) + 0.4 * std::sin(5.1 * t - w.k2 * w.phase));
    return {x, height * n / curvePoints};
}

// The area from the curve to the right edge. It goes down the right side and comes back up the
// curve, hence the falling n; counting upwards would make the outline cross itself. With x0 and
// amplitude at 0 it is the whole card.
QPainterPath wavePath(const Wave &w, QSizeF size)
{
    QPainterPath path;
    path.moveTo(size.width(), 0);
    path.lineTo(size.width(), size.height());
    for (int n = curvePoints; n >= 0; --n)
        path.lineTo(wavePoint(w, size.height(), n));
    path.closeSubpath();
    return path;
}

// Left open, and built from the same points as wavePath, so the stroke lies exactly on the edge of
// the filled body.
QPainterPath waveEdgePath(const Wave &w, QSizeF size)
{
    QPainterPath path;
    path.moveTo(wavePoint(w, size.height(), 0));
    for (int n = 1; n <= curvePoints; ++n)
        path.lineTo(wavePoint(w, size.height(), n));
    return path;
}

// The gradient spans the card and not the wave, so a given spot keeps its colour mix while the
// front moves past it.
void fillLayer(QPainter &p, const QPainterPath &path, QSizeF size, const QColor &right, const QColor &left)
{
    QLinearGradient g(size.width(), 0, 0, 0);
    g.setColorAt(0, right);
    g.setColorAt(1, left);
    p.fillPath(path, g);
}

} // namespace

// A parabola that is 0 at both ends of the drag and 1 halfway; 0.31 gives 4 * 0.31 * 0.69, about
// 0.86. Reduced motion gives 0, which flattens the edge and drops the back waves, strokes and
// bubbles.
double taskWaveEnergy(double progress, bool reduceMotion)
{
    if (reduceMotion)
        return 0;
    const double p = std::clamp(progress, 0.0, 1.0);
    return std::clamp(4 * p * (1 - p), 0.0, 1.0);
}

TaskWaveFillParts paintTaskWaveFill(QPainter &painter, QSizeF size, const TaskWaveFillInput &in)
{
    TaskWaveFillParts parts;
    const double p = std::clamp(in.progress, 0.0, 1.0);
    // Returns before the save, so no restore is owed, and the parts keep their defaults.
    if (!(p > 0) || size.isEmpty())
        return parts;
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps x to w - x. All that follows is written for a wave entering from the right, the seal
    // included, which then lands 38 units from the left edge.
    if (in.direction == TaskWaveDirection::leftToRight) {
        painter.translate(w, 0);
        painter.scale(-1, 1);
    }
    const double e = taskWaveEnergy(p, in.reduceMotion);
    parts.energy = e;
    // The front moves from the right edge to the left: on a card 600 wide, progress 0.5 puts it at
    // 300 and progress 1 at 0.
    const double front = w * (1 - p);
    const double phi = in.wavePhase;
    const double seal = std::clamp(in.sealProgress, 0.0, 1.0);
    const AppV2Palette &pal = in.palette;
    const bool approve = in.tone == TaskWaveTone::approve;

    // The back waves run ahead of the front, by 26 and 12 units at full energy, so they show
    // beyond the body. Amplitude, lead and opacity all shrink with e, so they fold into the front
    // before this test drops them.
    if (e > 0.01) {
        const Wave one{13 * e, front - 26 * e, phi + 1.8, 1, -2};
        const Wave two{10 * e, front - 12 * e, phi + 4.2, 2, 1};
        if (approve) {
            fillLayer(painter, wavePath(one, size), size, withOpacity(pal.accent, 0.12 * e),
                      withOpacity(pal.violet, 0.08 * e));
            fillLayer(painter, wavePath(two, size), size, withOpacity(pal.accentSoft, 0.18 * e),
                      withOpacity(pal.success, 0.14 * e));
        } else {
            fillLayer(painter, wavePath(one, size), size, withOpacity(pal.danger, 0.14 * e),
                      withOpacity(pal.warning, 0.10 * e));
            fillLayer(painter, wavePath(two, size), size, withOpacity(pal.danger, 0.22 * e),
                      withOpacity(pal.warning, 0.16 * e));
        }
        parts.backgroundLayers = 2;
    }

    // Drawn even without energy: the amplitude is then 0 and the body ends in a straight line at
    // the front.
    const Wave main{7 * e, front, phi, 1, 2};
    // The body fades as the seal comes in, down to 0.45 of its opacity; the rightmost approve stop
    // goes from 0.38 to 0.171.
    const double k = 1 - 0.55 * seal;
    QLinearGradient g(w, 0, 0, 0);
    if (approve) {
        g.setColorAt(0, withOpacity(blend(pal.accent, pal.success, seal), 0.38 * k));
        g.setColorAt(0.45, withOpacity(pal.accentSoft, 0.32 * k));
        g.setColorAt(0.82, withOpacity(pal.success, 0.30 * k));
        g.setColorAt(1.0, withOpacity(pal.success, (0.26 + 0.06 * seal) * k));
    } else {
        g.setColorAt(0, withOpacity(pal.danger, 0.42 * k));
        g.setColorAt(0.45, withOpacity(blend(pal.danger, pal.warning, 0.4), 0.34 * k));
        g.setColorAt(0.82, withOpacity(pal.warning, 0.30 * k));
        g.setColorAt(1.0, withOpacity(pal.warning, 0.24 * k));
    }
    painter.fillPath(wavePath(main, size), g);
    parts.body = true;

    if (e > 0.01) {
        const QColor edge = approve ? pal.success : pal.danger;
        const QPainterPath edgePath = waveEdgePath(main, size);
        const auto stroke = [&](double width, const QColor &c) {
            // The curve turns gently at each of its points: plain joins look
            // the same as round ones there and cost far less to fill.
            QPen pen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
            painter.strokePath(edgePath, pen);
        };
        // From wide and faint to thin and white, each over the last, so the bright line lies on
        // top of its glow.
        stroke(14, withOpacity(edge, 0.11 * e));
        stroke(7, withOpacity(edge, 0.2 * e));
        stroke(1.6, white(0.7 * e));
        parts.edge = true;

        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 9; ++i) {
            // The middle of one of nine equal bands; on a card 140 high the first bubble sits at
            // about 7.8.
            const double m = (i + 0.5) / 9;
            const double s = 0.5 + 0.5 * std::sin(2 * phi + 2.4 * i);
            const double cy = h * m;
            // Repeats the main wave's formula, with its amplitude 7 and factors 1 and 2, so the
            // bubbles ride the edge; a change to `main` has to be made here too. The remainder
            // term scatters them behind it by 6 to about 14.6 units at full energy, the same for
            // each bubble on every frame. The cast to double keeps the division from dropping the
            // fraction.
            const double cx = front +
                              7 * e * (0.6 * std::sin(2.6 * pi * m + phi) + 0.4 * std::sin(5.1 * pi * m - 2 * phi)) +
                              (6 + 10 * double((37 * i) % 7) / 7) * e + 3 * std::sin(phi + i);
            const double r = 0.8 + 1.3 * e * s;
            painter.setBrush(white(0.75 * e * s));
            painter.drawEllipse(QPointF(cx, cy), r, r);
            ++parts.bubbles;
        }
    }

    // Only an approval gets the sheen and the seal; a rejection merely has its body fade through
    // k.
    if (seal > 0.01 && approve) {
        QLinearGradient sheen(0, 0, 0, h);
        sheen.setColorAt(0, white((pal.isDark() ? 0.05 : 0.22) * seal));
        sheen.setColorAt(0.55, white(0));
        painter.fillRect(QRectF(QPointF(0, 0), size), sheen);
        parts.sheen = true;
        // The radius follows the height up to a limit: 24 on a card 140 high, 23.04 on one of 96.
        // The centre at r + 16 keeps the circle's top 16 units down in either case.
        const double r = std::min(24.0, 0.24 * h);
        paintTaskLaurelSeal(painter, QPointF(w - 38, r + 16),
                            withOpacity(pal.success, (pal.isDark() ? 0.22 : 0.2) * seal), r);
        parts.seal = true;
    }
    painter.restore();
    return parts;
}

TaskRadiantRingParts paintTaskRadiantRing(QPainter &painter, QSizeF size, const TaskRadiantRingInput &in)
{
    TaskRadiantRingParts parts;
    const QPointF c(size.width() / 2, size.height() / 2);
    // The clock counts turns. Below, t is only multiplied by whole numbers, so nothing jumps when
    // the clock wraps from 1 to 0.
    const double t = in.clock * 2 * pi;
    const double pulse = in.active ? 0.6 + 0.4 * std::sin(2 * t) : 0.0;
    const double q = std::clamp(in.reverse ? 1 - in.progress : in.progress, 0.0, 1.0);
    // An active ring goes from 0.55 to 1 with its progress and an idle one stays at 0.35, both
    // scaled by intensity: idle at 0.6 gives 0.21.
    const double e = (in.active ? 0.55 + 0.45 * q : 0.35) * in.intensity;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    if (in.intensity > 0) {
        QRadialGradient glow(c, 25.5);
        // Inside the first stop, about 11.5 units from the centre, the colour is even; from there
        // it fades to nothing exactly at the circle's rim, which leaves no visible edge.
        glow.setColorAt(0.45, withOpacity(in.color, (in.isDark ? 0.34 : 0.26) * (e + 0.2 * pulse)));
        glow.setColorAt(1.0, withOpacity(in.color, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(c, 25.5, 25.5);
        parts.glow = true;

        for (int i = 0; i < 12; ++i) {
            // The 1.3 * i offset makes the rays flicker one after another; an idle ring holds them
            // all at 0.6.
            const double g = in.active ? 0.5 + 0.5 * std::sin(3 * t + 1.3 * i) : 0.6;
            const double opacity = (0.38 + 0.5 * g) * std::clamp(e, 0.0, 1.0);
            const double angle = (in.active ? t : 0.0) + i * pi / 6;
            const bool longRay = i % 2 == 0;
            const double inner = 19.7;
            const double outer = longRay ? inner + 4.2 + 3.2 * g * e : inner + 2.6 + 1.8 * g * e;
            const QPointF dir(std::cos(angle), std::sin(angle));
            painter.setPen(QPen(withOpacity(in.color, opacity), longRay ? 1.5 : 1.1, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(c + dir * inner, c + dir * outer);
            ++parts.rays;
        }
    }

    parts.baseRingOpacity = in.intensity > 0 ? 0.55 : 0.45;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(in.color, parts.baseRingOpacity), 2));
    painter.drawEllipse(c, 16.5, 16.5);

    const QRectF arcBox(c.x() - 16.5, c.y() - 16.5, 33, 33);
    QPen arcPen(in.color, 2.6, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arcPen);
    // QPainter angles run counter-clockwise in 1/16 degree; ours run clockwise.
    const auto drawArc = [&](double start, double sweep) {
        // Negating both angles turns clockwise radians into Qt's units: a start of -pi / 2, the
        // top, becomes 1440, and a clockwise half turn becomes -2880.
        painter.drawArc(arcBox, int(std::lround(-start * 180 / pi * 16)), int(std::lround(-sweep * 180 / pi * 16)));
        parts.arcStart = start;
        parts.arcSweep = sweep;
    };
    // Busy wins over progress: an arc of 162 degrees goes round twice per turn of the clock.
    // Without progress no arc is drawn, as its round caps would leave a dot at the top.
    if (in.busy)
        drawArc(2 * t - pi / 2, 0.9 * pi);
    else if (q > 0)
        drawArc(-pi / 2, q * 2 * pi);
    painter.restore();
    return parts;
}

TaskSealBurstParts paintTaskSealBurst(QPainter &painter, QSizeF size, const TaskSealBurstInput &in)
{
    TaskSealBurstParts parts;
    const double a = in.progress;
    // Both ends of the run draw nothing. The negated comparisons also turn away a progress that is
    // not a number.
    if (!(a > 0) || !(a < 1) || size.isEmpty())
        return parts;
    const double w = size.width();
    const double h = size.height();
    const QPointF o(in.originX, h / 2);
    const AppV2Palette &pal = in.palette;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const double s = easeInOutCubic(std::clamp(a / 0.75, 0.0, 1.0));
    if (a < 0.75) {
        // The band's middle travels from -0.4 w to 1.4 w, so it starts and ends off the card; at a
        // width of 600 `left` goes from -310 to 770.
        const double left = -0.4 * w + 1.8 * w * s - 70;
        painter.save();
        // The shear pulls the band left in proportion to y. This shift nearly cancels that at half
        // height, so the slanted band stays centred on its path.
        painter.translate(0.35 * h / 2, 0);
        painter.shear(std::tan(-0.35), 0);
        QLinearGradient band(left, 0, left + 140, 0);
        band.setColorAt(0, white(0));
        band.setColorAt(0.5, white((pal.isDark() ? 0.16 : 0.42) * (1 - 0.6 * s)));
        band.setColorAt(1, white(0));
        painter.fillRect(QRectF(left, 0, 140, h), band);
        painter.restore();
        parts.sheen = true;
    }

    const struct {
        double start;
        QColor color;
    } rings[] = {{0.0, pal.success}, {0.14, pal.accent}};
    painter.setBrush(Qt::NoBrush);
    for (const auto &ring : rings) {
        // Each ring runs on its own time from its start to the common end: at a = 0.57 the second
        // has m = 0.43 / 0.86 = 0.5. Before its start m is 0 and the ring is skipped.
        const double m = std::clamp((a - ring.start) / (1 - ring.start), 0.0, 1.0);
        if (!(m > 0 && m < 1))
            continue;
        const double eased = easeOutCubic(m);
        const double radius = 24 + eased * 0.95 * std::max(w, h);
        painter.setPen(QPen(withOpacity(ring.color, (1 - m) * 0.55), (1 - eased) * 3.2 + 0.4));
        painter.drawEllipse(o, radius, radius);
        ++parts.rings;
    }

    // Sparks and flash are over at 0.7, before the sheen at 0.75 and the rings at 1.
    const double v = std::clamp(a / 0.7, 0.0, 1.0);
    if (v < 1) {
        const double u = easeOutQuart(v);
        const double f = 1 - v;
        const QColor colours[] = {pal.success, pal.accent, pal.warning, QColor(255, 255, 255)};
        for (int j = 0; j < 16; ++j) {
            // Spacing and length vary by formulas of j alone, not by random numbers, so each spark
            // keeps its direction from frame to frame.
            const double angle = j * pi / 8 + 0.2 * std::sin(7.0 * j);
            const double k = 0.75 + 0.5 * double((53 * j) % 11) / 11;
            const double r0 = 22 + 70 * u * k;
            const double r1 = r0 + 2 + 14 * f * k;
            const QPointF dir(std::cos(angle), std::sin(angle));
            painter.setPen(QPen(withOpacity(colours[j % 4], 0.9 * f), 0.6 + 2 * f, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(o + dir * r0, o + dir * r1);
            ++parts.sparks;
        }
        // The gradient reaches 10 units beyond the circle drawn with it, so the flash is cut off
        // while still faintly visible: at the start the rim is at 20 of 30, a third of the
        // centre's opacity.
        const double side = 2 * (30 + 10 * u);
        QRadialGradient flash(o, side / 2);
        flash.setColorAt(0, white(0.6 * f));
        flash.setColorAt(1, withOpacity(pal.success, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(flash);
        const double radius = 20 + 10 * u;
        painter.drawEllipse(o, radius, radius);
        parts.flash = true;
    }
    painter.restore();
    return parts;
}

void paintTaskLaurelSeal(QPainter &painter, QPointF c, const QColor &color, double r)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen stroke(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    for (const double sigma : {-1.0, 1.0}) {
        // With y pointing down, pi / 2 is the bottom of the circle. Each branch starts 0.25
        // radians to one side of it and climbs 2.2 radians, sigma mirroring the two, which leaves
        // a wide gap at the top.
        const double start = pi / 2 + 0.25 * sigma;
        const double sweep = 2.2 * sigma;
        painter.setPen(stroke);
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(circle, int(std::lround(-start * 180 / pi * 16)), int(std::lround(-sweep * 180 / pi * 16)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        for (int j = 0; j < 6; ++j) {
            const double beta = start + sweep * (0.12 + 0.15 * j);
            const QPointF p = c + QPointF(std::cos(beta), std::sin(beta)) * r;
            // Leaves shrink towards the tip of the branch, from 7.5 to 4.75.
            const double l = 7.5 - 0.55 * j;
            painter.save();
            painter.translate(p);
            // Along the branch is beta + sigma * pi / 2; taking 0.55 off leans this leaf outwards,
            // and adding it below leans its slightly smaller partner inwards. Each has its own
            // save and restore, so the turns do not add up.
            painter.rotate((beta + sigma * (pi / 2 - 0.55)) * 180 / pi);
            painter.drawEllipse(QRectF(0, -0.21 * l, l, 0.42 * l));
            painter.restore();
            painter.save();
            painter.translate(p);
            painter.rotate((beta + sigma * (pi / 2 + 0.55)) * 180 / pi);
            painter.drawEllipse(QRectF(l / 2 - 0.425 * l, -0.19 * l, 0.85 * l, 0.38 * l));
            painter.restore();
        }
    }
    QPainterPath check;
    check.moveTo(c.x() - 0.32 * r, c.y() + 0.02 * r);
    check.lineTo(c.x() - 0.08 * r, c.y() + 0.26 * r);
    check.lineTo(c.x() + 0.36 * r, c.y() - 0.24 * r);
    // strokePath uses the pen it is given, so the NoPen left by the leaves does not matter.
    painter.strokePath(check, QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

} // namespace orvane::reference
