/*
 * Draws the details laid over one leg: cuff band, garter strap with bow, moving sheen, the crease
 * above the cuff, and glows for blush and pressure. Painters share an EffectContext, whose
 * across() turns a fraction across the leg and a height t, 0 at the base, into painter pixels on
 * the live silhouette, so details follow the leg as it deforms. The three tied to the stocking's
 * edge also take a CuffLine, a quadratic curve. Painters that set a clip, pen or brush do so
 * between save() and restore(), so none of it leaks into the next one.
 */
#include "features/settings/presentation/stocking_chart/stocking_leg_effects.h"

#include "shared/design/canvas/color_alpha.h"
#include "shared/design/canvas/top_fade.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

namespace orvane::settings::stocking_legs {

namespace {

using canvas::withAlpha;

// Takes a brush rather than a colour so that a gradient can be stroked, as the strap's fade and
// the cuff's shine need.
QPen roundPen(const QBrush &brush, double width, bool roundJoin = false)
{
    QPen pen(brush, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(roundJoin ? Qt::RoundJoin : Qt::MiterJoin);
    return pen;
}

// A stroke that names no cap or join: butt ends and mitred corners.
QPen flatPen(const QColor &colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPainterPath quad(QPointF from, QPointF control, QPointF to)
{
    QPainterPath path;
    path.moveTo(from);
    path.quadTo(control, to);
    return path;
}

// A filled circle whose colour fades from alpha at the centre to 0 at the rim.
// The gradient is transparent from the rim outwards, so its square shows the
// same circle and needs no curves flattened and rasterised.
void radialGlow(QPainter &painter, QPointF centre, double radius, QRgb rgb, double alpha)
{
    // Nothing is drawn for an empty or invisible circle. Past this point the painter's pen and
    // brush stay changed, so callers wrap the call in save() and restore().
    if (radius <= 0 || alpha <= 0)
        return;
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, withAlpha(rgb, alpha));
    gradient.setColorAt(1, withAlpha(rgb, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
}

// At each call here the flag is the dark theme, so the first number is the dark value and the
// second the light one.
double pick(bool first, double a, double b)
{
    return first ? a : b;
}

} // namespace

QPointF EffectContext::across(double f, double t) const
{
    const LegEdges edges = livePose->sample(t, level);
    return {map.xOf(edges.left + (edges.right - edges.left) * f), map.yOf(t)};
}

// Narrows the current clip to the outline between top and bottom, so a caller must pass bounds
// that cover everything it will paint, stroke widths included, or the edges get cut. Without edge
// points the whole outline is used and the bounds have no effect. The clip lasts until the
// caller's restore().
void EffectContext::clipToOutline(QPainter &painter, double top, double bottom) const
{
    if (leftPoints.empty() || rightPoints.empty())
        painter.setClipPath(*outline, Qt::IntersectClip);
    else
        painter.setClipPath(outlineBand(leftPoints, rightPoints, top, bottom), Qt::IntersectClip);
}

// Evaluates the cuff's quadratic curve at parameter f. At 0.5 the weights are 0.25, 0.5 and 0.25,
// so the curve passes only part of the way towards the control point.
QPointF cuffPointAt(const CuffLine &cuff, double f)
{
    const double g = 1 - f;
    return cuff.left * (g * g) + cuff.control * (2 * g * f) + cuff.right * (f * f);
}

// The highlight rests at 0.58 or 0.42 of the width and slides with the tilt, while its strength
// depends only on the tilt's size. Sunlit with tilt 0.1: position 0.58 + 0.115 = 0.695, strength
// 0.38. An upright leg has strength 0 and so gets no live sheen.
SheenPlacement sheenPlacement(double tilt, bool sunlit)
{
    return {std::clamp((sunlit ? 0.58 : 0.42) + 1.15 * tilt, 0.2, 0.8), std::clamp(3.8 * std::abs(tilt), 0.0, 1.0)};
}

double skindentationStrength(double level)
{
    return canvas::smoothstep(0.36, 0.68, level);
}

QRgb strapMetalColor(StockingColorPreset preset)
{
    switch (preset) {
    case StockingColorPreset::white:
    case StockingColorPreset::navy:
    case StockingColorPreset::violet:
    case StockingColorPreset::opaqueBlack:
        return 0xFFDAD5E2;
    default:
        return 0xFFE0C2AE;
    }
}

// Chooses the rivet by comparing the metal's colour value, so the literal here must change
// together with the one in strapMetalColor, or every preset falls to the second rivet colour.
QRgb strapRivetColor(StockingColorPreset preset)
{
    return strapMetalColor(preset) == 0xFFDAD5E2 ? 0xFF7B7587 : 0xFF8B6B58;
}

void paintCuffBand(QPainter &painter, const EffectContext &leg, const CuffLine &cuff)
{
    const StockingColorSpec &spec = leg.spec;
    const QPointF L = cuff.left;
    const QPointF C = cuff.control;
    const QPointF R = cuff.right;
    const double h = spec.isLight ? 5.2 : 4.6;
    // The highlight sits right of centre when sunlit and left of centre otherwise; the fill and
    // the shine share this stop so that they line up.
    const double mid = leg.sunlit ? 0.62 : 0.38;

    painter.save();
    // The band, its lines and its shine stay within the hull of L, C and R
    // moved down by h, widened by their strokes.
    leg.clipToOutline(painter, std::min({L.y(), C.y(), R.y()}) - 2, std::max({L.y(), C.y(), R.y()}) + h + 2);

    QPainterPath band;
    // The band overshoots the cuff by 2 px on both sides and the clip trims it, which leaves no
    // gap at the leg's edge.
    band.moveTo(L.x() - 2, L.y());
    band.quadTo(C, QPointF(R.x() + 2, R.y()));
    band.lineTo(R.x() + 2, R.y() + h);
    band.quadTo(QPointF(C.x(), C.y() + h), QPointF(L.x() - 2, L.y() + h));
    band.closeSubpath();
    // Opaque is tested before light, so a stocking that is both takes the opaque alphas. The same
    // order holds for the two line alphas below.
    const double a1 = spec.isOpaque ? 0.96 : spec.isLight ? 0.86 : 0.62;
    const double a2 = spec.isOpaque ? 0.96 : spec.isLight ? 0.66 : 0.34;
    QLinearGradient fill(L, R);
    fill.setColorAt(0, withAlpha(spec.bandColor, a1));
    fill.setColorAt(mid, withAlpha(spec.bandHighlight, a2));
    fill.setColorAt(1, withAlpha(spec.bandColor, a1));
    painter.fillPath(band, fill);

    painter.setBrush(Qt::NoBrush);
    const double lowerAlpha = spec.isOpaque ? 0.28 : spec.isLight ? 0.34 : 0.38;
    painter.strokePath(quad({L.x() - 1, L.y() + h - 0.5}, {C.x(), C.y() + h - 0.5}, {R.x() + 1, R.y() + h - 0.5}),
                       flatPen(withAlpha(spec.lineColor, lowerAlpha), 0.72));
    const QPainterPath upper = quad({L.x() - 1, L.y() + 0.3}, {C.x(), C.y() + 0.3}, {R.x() + 1, R.y() + 0.3});
    const double upperAlpha = spec.isOpaque ? 0.85 : spec.isLight ? 0.52 : 0.68;
    painter.strokePath(upper, roundPen(withAlpha(spec.lineColor, upperAlpha), 1.05));

    if (!spec.isOpaque) {
        const double k = spec.isGlossy ? 0.52 : spec.isLight ? 0.62 : 0.22;
        QLinearGradient shine(L, R);
        shine.setColorAt(0.1, withAlpha(spec.highlight, 0));
        shine.setColorAt(mid, withAlpha(spec.highlight, k));
        shine.setColorAt(0.9, withAlpha(spec.highlight, 0));
        painter.strokePath(upper.translated(0, 0.9), roundPen(shine, 0.78));
    }
    painter.restore();
}

// Hangs the strap from near the top of the leg to a point on the cuff, then adds slider, clip,
// rivet and bow over it. Nothing is clipped to the outline here, so the bow may swing across the
// leg's edge. fade scales the alpha of every part.
void paintGarterStrap(QPainter &painter, const EffectContext &leg, const CuffLine &cuff, bool mirrored, double jiggle,
                      double fade)
{
    if (fade <= 0.02)
        return;
    const StockingColorSpec &spec = leg.spec;
    const bool dark = leg.dark;
    const LegMapping &map = leg.map;
    const double f = mirrored ? 0.72 : 0.28;
    const double g = mirrored ? 0.76 : 0.24;
    const QPointF anchor = cuffPointAt(cuff, f) + QPointF(0, 1.1);

    const double strapTop = std::clamp(pick(dark, 0.99, 0.992) - 0.025, 0.94, 0.985);
    // Converts the anchor's pixel height back to t. With a leg 200 px long and the anchor 120 px
    // above the base, this is 0.6.
    const double anchorT = std::clamp((map.yOf(0) - anchor.y()) / map.legLength, 0.02, 0.95);
    std::array<QPointF, 11> points;
    // Ten points run in even steps from the strap's top towards the cuff, drifting from g to f
    // across the leg. From 0.965 to 0.6 the step is 0.0365, which puts point 6, the slider, at t =
    // 0.746. The last point is the anchor itself, so the strap meets the cuff exactly.
    for (int i = 0; i < 10; ++i) {
        const double t = strapTop + (anchorT - strapTop) * i / 10.0;
        points[static_cast<std::size_t>(i)] = leg.across(g + (f - g) * i / 10.0, t);
    }
    points[10] = anchor;

    // Sampled points act as control points and the midpoints between them as curve ends, so
    // neighbouring pieces share a tangent and the strap has no kinks. The last curve stops halfway
    // to the anchor, and the line covers the rest.
    QPainterPath strap;
    strap.moveTo(points[0]);
    for (std::size_t i = 1; i <= 9; ++i)
        strap.quadTo(points[i], (points[i] + points[i + 1]) / 2);
    strap.lineTo(points[10]);

    const double w = std::clamp(0.145 * map.legWidth, 2.2, 3.3);
    const double yOpaque = map.yOf(pick(dark, 0.8, 0.85));
    const double yClear = map.yOf(strapTop);
    // The fade follows height on the chart, not distance along the strap. Shadow, strap and
    // highlight use the same two heights and so fade out together.
    const auto fadedPen = [&](QRgb rgb, double width, double maxAlpha) {
        return roundPen(QBrush(canvas::buildTopFadeGradient(QColor::fromRgba(rgb), dark, yOpaque, yClear, maxAlpha)),
                        width);
    };

    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The shadow falls away from the light: to the left under the sunlit window.
    // (The path moves; its fade stays where the strap's is.)
    painter.strokePath(strap.translated(leg.sunlit ? -1.1 : 1.1, 0.8),
                       fadedPen(dark ? 0xFF140D11 : 0xFF5A3F47, w + 1.2, pick(dark, 0.28, 0.16) * fade));
    painter.strokePath(strap, fadedPen(spec.strapColor, w, 0.9 * fade));
    painter.strokePath(strap, fadedPen(spec.strapHighlight, 0.36 * w, 0.62 * fade));

    const QRgb metal = strapMetalColor(leg.preset);
    const QRgb rivet = strapRivetColor(leg.preset);

    const QPointF slider = points[6];
    // The slider has a plain colour instead of the fading gradient, so its alpha is scaled by the
    // fade factor at its own height, and it is skipped when nearly invisible.
    const double sliderK =
        canvas::topFadeFactorAtT(dark, std::clamp((map.yOf(0) - slider.y()) / map.legLength, 0.0, 1.0));
    if (sliderK > 0.08) {
        const double sw = w + 2.2;
        painter.setPen(flatPen(withAlpha(metal, 0.85 * fade * sliderK), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(slider.x() - sw / 2, slider.y() - 1.4, sw, 2.8), 1.0, 1.0);
    }

    const double cw = w + 1.8;
    // The clip is centred 1.6 px below the anchor and is 4.8 px tall, so it spans from 0.8 px
    // above to 4 px below and covers the strap's end.
    const QRectF clip(anchor.x() - cw / 2, anchor.y() + 1.6 - 2.4, cw, 4.8);
    painter.setPen(flatPen(withAlpha(metal, 0.82 * fade), 0.85));
    painter.setBrush(withAlpha(spec.strapColor, 0.94 * fade));
    painter.drawRoundedRect(clip, 1.8, 1.8);

    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(rivet, 0.72 * fade));
    painter.drawEllipse(QPointF(anchor.x(), anchor.y() + 2.5), 1.1, 1.1);

    // The bow, swinging with the flesh.
    const double s = std::clamp(0.2 * map.legWidth, 3.0, 4.4);
    const double n = 0.56 * s;
    // J moves the tail ends against the bow's rotation. At jiggle 1 and s = 4 the bow turns about
    // 24 degrees, which carries the tail ends, 5.3 px down, some 2.1 px left, while J pushes them
    // 2.8 px right, so they hang closer to vertical.
    const double J = 2.8 * jiggle;
    painter.save();
    painter.translate(anchor.x(), anchor.y() - 0.8);
    // The swing is in radians, but QPainter::rotate takes degrees.
    painter.rotate(0.42 * jiggle * 180.0 / M_PI);
    // The side factor mirrors x, so one outline serves both loops.
    const auto loop = [&](double side) {
        QPainterPath path;
        path.moveTo(0, 0);
        path.cubicTo(side * -0.55 * s, -1.15 * n, side * -1.18 * s, -0.65 * n, side * -1.02 * s, 0.1);
        path.cubicTo(side * -1.12 * s, 0.72 * n, side * -0.5 * s, 0.92 * n, 0, 0.2);
        path.closeSubpath();
        return path;
    };
    QPainterPath tails;
    tails.moveTo(-0.5, 0.6);
    tails.quadTo(-0.42 * s + J / 2, 1.35 * n, -0.62 * s + J, 2.35 * n);
    tails.moveTo(0.5, 0.6);
    tails.quadTo(0.42 * s + J / 2, 1.35 * n, 0.62 * s + J, 2.35 * n);
    painter.setBrush(Qt::NoBrush);
    painter.strokePath(tails, roundPen(withAlpha(spec.strapColor, 0.88 * fade), 1.15));
    // Both loops are filled before either is stroked, so one loop's fill can't cover the other's
    // edge. The knot comes last and hides where they meet.
    const QPainterPath loops[] = {loop(1), loop(-1)};
    for (const QPainterPath &path : loops)
        painter.fillPath(path, withAlpha(spec.strapColor, 0.94 * fade));
    for (const QPainterPath &path : loops)
        painter.strokePath(path, flatPen(withAlpha(spec.strapHighlight, 0.74 * fade), 0.65));
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(spec.strapHighlight, 0.9 * fade));
    painter.drawEllipse(QPointF(0, 0), 1.25, 1.25);
    painter.restore();

    painter.restore();
}

// Fills a strip 0.3 of the leg's width, from the base up to the stocking's level. The position
// stays within 0.2 to 0.8, so the strip spans at most 0.05 to 0.95 of the width and needs no clip.
void paintLiveSheen(QPainter &painter, const EffectContext &leg)
{
    const SheenPlacement sheen = sheenPlacement(leg.frame.tilt, leg.sunlit);
    if (sheen.strength < 0.05)
        return;
    const double p = sheen.position;
    std::array<QPointF, 17> leftPoints;
    std::array<QPointF, 17> rightPoints;
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0 * leg.level;
        const LegEdges edges = leg.livePose->sample(t, leg.level);
        const double m = edges.left + (edges.right - edges.left) * p;
        const double half = 0.15 * (edges.right - edges.left);
        leftPoints[static_cast<std::size_t>(i)] = QPointF(leg.map.xOf(m - half), leg.map.yOf(t));
        rightPoints[static_cast<std::size_t>(i)] = QPointF(leg.map.xOf(m + half), leg.map.yOf(t));
    }
    QPainterPath band;
    band.moveTo(leftPoints[0]);
    for (std::size_t i = 1; i < leftPoints.size(); ++i)
        band.lineTo(leftPoints[i]);
    // The right side is walked backwards so that the outline closes as one loop instead of
    // crossing itself.
    for (auto it = rightPoints.rbegin(); it != rightPoints.rend(); ++it)
        band.lineTo(*it);
    band.closeSubpath();

    // One horizontal gradient serves the whole strip, centred where the sheen lies at 55% of the
    // stocking's height. Its half-width of 0.16 slightly exceeds the strip's 0.15, so at that
    // height the strip's edges keep only a sixteenth of the peak alpha and show no hard border.
    const double tg = 0.55 * leg.level;
    const LegEdges at = leg.livePose->sample(tg, leg.level);
    const double centre = leg.across(p, tg).x();
    const double halfSpan = 0.16 * (at.right - at.left) * leg.map.legWidth;
    QLinearGradient gradient(centre - halfSpan, 0, centre + halfSpan, 0);
    const double peak = (leg.spec.isGlossy ? 0.28 : 0.14) * sheen.strength;
    gradient.setColorAt(0, withAlpha(leg.spec.highlight, 0));
    gradient.setColorAt(0.5, withAlpha(leg.spec.highlight, peak));
    gradient.setColorAt(1, withAlpha(leg.spec.highlight, 0));
    painter.fillPath(band, gradient);
}

void paintSkindentation(QPainter &painter, const EffectContext &leg, const CuffLine &cuff)
{
    const double s = skindentationStrength(leg.level);
    if (s <= 0.02)
        return;
    const bool dark = leg.dark;
    const QPointF L = cuff.left;
    const QPointF C = cuff.control;
    const QPointF R = cuff.right;
    // The glow sits just above the cuff: level 0.6 puts it at 0.636. k dims it near the top of the
    // leg, but the crease strokes don't use k.
    const double tb = std::clamp(leg.level + 0.036, 0.0, 0.96);
    const double k = canvas::topFadeFactorAtT(dark, tb);
    const double glowRadius = 0.56 * leg.map.legWidth;
    const QPointF glowCentre = leg.across(leg.sunlit ? 0.64 : 0.36, tb);
    // The crease's strokes reach 1.9 px around the hull of its points.
    double top = std::min({L.y(), C.y(), R.y()}) - 1.2 - 2;
    double bottom = std::max({L.y(), C.y(), R.y()}) - 1.1 + 2;
    // This test must match the one that draws the glow below; if the bounds weren't widened, the
    // clip would slice the glow.
    if (k > 0.02) {
        top = std::min(top, glowCentre.y() - glowRadius - 1);
        bottom = std::max(bottom, glowCentre.y() + glowRadius + 1);
    }
    painter.save();
    leg.clipToOutline(painter, top, bottom);
    painter.setBrush(Qt::NoBrush);
    const QRgb crease = leg.sunlit ? 0xFF936153 : 0xFF99707B;
    const QPainterPath path = quad({L.x() - 1, L.y() - 1.1}, {C.x(), C.y() - 1.2}, {R.x() + 1, R.y() - 1.1});
    // A wide faint stroke under a narrow stronger one on the same path gives the crease a soft
    // edge.
    painter.strokePath(path, roundPen(withAlpha(crease, pick(dark, 0.14, 0.11) * s), 3.8));
    painter.strokePath(path, roundPen(withAlpha(crease, pick(dark, 0.28, 0.22) * s), 1.4));

    if (k > 0.02)
        radialGlow(painter, glowCentre, glowRadius, leg.sunlit ? 0xFFFFEDE1 : 0xFFFFF4F6,
                   pick(dark, 0.18, 0.3) * s * k);
    painter.restore();
}

// Gathers up to three glows before painting, two for blush and one for pressure, so that a single
// clip can cover them all. A fourth would need a larger array.
void paintSkinReaction(QPainter &painter, const EffectContext &leg)
{
    const LegLiveFrame &frame = leg.frame;
    const bool dark = leg.dark;
    const double w = leg.map.legWidth;
    struct Glow {
        QPointF centre;
        double radius;
        QRgb rgb;
        double alpha;
    };
    std::array<Glow, 3> glows;
    std::size_t count = 0;
    if (frame.blush > 0.02) {
        const QRgb blush = leg.sunlit ? 0xFFEB8A7E : 0xFFEB8E9B;
        glows[count++] = {leg.midLine(leg.livePose->kneeT()), 0.92 * w, blush, frame.blush * pick(dark, 0.24, 0.3)};
        glows[count++] = {leg.midLine(std::clamp(frame.contactT, 0.28, 0.86)), 1.15 * w, blush,
                          frame.blush * pick(dark, 0.22, 0.28)};
    }
    if (frame.pressSide != 0 && frame.press > 0.04) {
        const double t = std::clamp(frame.contactT, 0.2, 0.88);
        // The sign of pressSide picks the edge, negative for left. The glow is centred on that
        // edge, so the clip removes the part outside the leg. A press of 0.5 gives alpha 0.11.
        glows[count++] = {leg.across(frame.pressSide < 0 ? 0.0 : 1.0, t), 0.52 * w,
                          leg.sunlit ? 0xFF8B584E : 0xFF8C636F, std::clamp(frame.press, 0.0, 1.0) * 0.22};
    }
    // Leaving here also keeps the infinite starting bounds below from reaching the clip, since at
    // least one glow then replaces them.
    if (count == 0)
        return;
    double top = INFINITY;
    double bottom = -INFINITY;
    for (std::size_t i = 0; i < count; ++i) {
        top = std::min(top, glows[i].centre.y() - glows[i].radius - 1);
        bottom = std::max(bottom, glows[i].centre.y() + glows[i].radius + 1);
    }
    painter.save();
    leg.clipToOutline(painter, top, bottom);
    for (std::size_t i = 0; i < count; ++i)
        radialGlow(painter, glows[i].centre, glows[i].radius, glows[i].rgb, glows[i].alpha);
    painter.restore();
}

} // namespace orvane::settings::stocking_legs
