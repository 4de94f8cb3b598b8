/*
 * Paints a leg's bare skin in one of two styles, each a fixed stack of layers inside the leg's
 * clip. An opaque colour mesh goes down first, then translucent shadows, glows and highlights
 * blend over what is already there, so reordering them changes the picture. Positions come from
 * sampling the pose and mapping the result to painter coordinates; small helpers collect such
 * points into runs and turn them into blurred strokes or closed bands. The pose is sampled without
 * a stocking level, so the band's pinch does not show in the skin.
 */
#include "features/settings/presentation/stocking_chart/leg_baker_parts.h"

#include "shared/design/canvas/blur.h"
#include "shared/design/canvas/mesh.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace orvane::settings::bake {

namespace {

double bump(double x, double c, double w)
{
    const double d = (x - c) / w;
    return std::exp(-d * d);
}

// Eases 0..1 to 0..1 with flat ends. It does not clamp, so the caller must keep x in that range.
double smooth(double x)
{
    return x * x * (3 - 2 * x);
}

// The miter limit cuts off the long spikes that sharp bends in a polyline would otherwise grow.
QPen strokePen(const QColor &color, double width, Qt::PenCapStyle cap)
{
    QPen pen(color, width, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(4);
    return pen;
}

QPainterPath polyline(const std::vector<QPointF> &points)
{
    QPainterPath path;
    // front() needs at least one point, so an empty run gives an empty path.
    if (points.empty())
        return path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

// `forward` from foot to top, then `back` from top to foot, closed.
QPainterPath band(const std::vector<QPointF> &forward, const std::vector<QPointF> &back)
{
    // Walking the second run in reverse takes the outline round the area; in the same order the
    // joining lines would cut across it. Both runs must hold points.
    QPainterPath path = polyline(forward);
    for (auto it = back.rbegin(); it != back.rend(); ++it)
        path.lineTo(*it);
    path.closeSubpath();
    return path;
}

void strokeBlurred(QPainter &painter, const QPainterPath &path, const QColor &color, double width, Qt::PenCapStyle cap,
                   double blur)
{
    canvas::strokePathBlurred(painter, path, strokePen(color, width, cap), blur);
}

// width and height are full diameters, while addEllipse takes radii, hence the halves.
void fillOval(QPainter &painter, QPointF center, double width, double height, const QColor &color, double blur)
{
    QPainterPath oval;
    oval.addEllipse(center, width / 2, height / 2);
    canvas::fillPathBlurred(painter, oval, QBrush(color), blur);
}

// The 13 points of the outer thigh shadow, on the outer edge of the leg.
std::vector<QPointF> outerThighPoints(const LegPose &pose, const LegMapping &map, bool mirrored)
{
    // Covers t = 0.68 to 1. The outer edge is the right one, or the left one on a mirrored leg.
    std::vector<QPointF> points;
    points.reserve(13);
    for (int i = 0; i <= 12; ++i) {
        const double t = 0.68 + 0.32 * i / 12.0;
        const LegEdges e = pose.sample(t);
        points.emplace_back(map.xOf(mirrored ? e.left : e.right), map.yOf(t));
    }
    return points;
}

// 49 points at a fixed offset from one edge, t = 0.04 + 0.96 i/48 or t = i/48.
std::vector<QPointF> edgeRun(const LegPose &pose, const LegMapping &map, bool right, double offsetPx, bool fromFoot)
{
    // The offset is added after the mapping, so it is in painter units and does not grow with the
    // leg's width. Positive moves right: inward on the left edge, outward on the right one.
    std::vector<QPointF> points;
    points.reserve(49);
    for (int i = 0; i <= 48; ++i) {
        const double t = fromFoot ? i / 48.0 : 0.04 + 0.96 * i / 48.0;
        const LegEdges e = pose.sample(t);
        points.emplace_back(map.xOf(right ? e.right : e.left) + offsetPx, map.yOf(t));
    }
    return points;
}

// Stops and colours are paired by index and run from the left edge (0) to the right edge (1). A
// style's light and dark tables share one list of stops, so all three need the same length, and
// the stops must ascend.
constexpr std::array<double, 4> kPorcelainStops{0, 0.3, 0.65, 1};
constexpr std::array<QRgb, 4> kPorcelainLight{0xFFF2D9D1, 0xFFFFF9F6, 0xFFFAECE6, 0xFFF2D9D1};
constexpr std::array<QRgb, 4> kPorcelainDark{0xFFE0C6BF, 0xFFF6EBE7, 0xFFEDDCD6, 0xFFE0C6BF};
// The first two colours are equal, so the sunlit base stays flat from the left edge to 0.42 and
// brightens towards 0.72.
constexpr std::array<double, 4> kSunlitStops{0, 0.42, 0.72, 1};
constexpr std::array<QRgb, 4> kSunlitLight{0xFFF5DFD3, 0xFFF5DFD3, 0xFFFFF8F2, 0xFFFBE7DC};
constexpr std::array<QRgb, 4> kSunlitDark{0xFFE7C7B9, 0xFFE7C7B9, 0xFFFFEFE6, 0xFFF3D4C6};

} // namespace

// f is a fraction of the width at height t: 0 is the left edge, 1 the right one. It is not
// clamped, so values outside 0..1 land beside the leg.
QPointF LegMapping::across(const LegPose &pose, double t, double f) const
{
    const LegEdges e = pose.sample(t);
    return {xOf(e.left + f * (e.right - e.left)), yOf(t)};
}

// Builds a grid of 37 rows up the leg with one column per colour stop, and lets the mesh blend the
// colours between vertices, so the shading follows the leg's bends. Surplus colours or stops are
// ignored, and fewer than two pairs paint nothing. The callers set the leg's clip first.
void paintCurvedSkinBase(QPainter &painter, const LegPose &pose, std::span<const QRgb> colors,
                         std::span<const double> stops, const LegMapping &map)
{
    const int n = int(std::min(colors.size(), stops.size()));
    if (n < 2)
        return;
    constexpr int rows = 37;
    std::vector<QPointF> positions;
    std::vector<QRgb> vertexColors;
    positions.reserve(std::size_t(rows * n));
    vertexColors.reserve(std::size_t(rows * n));
    for (int i = 0; i < rows; ++i) {
        const double t = i / 36.0;
        const LegEdges e = pose.sample(t);
        // The outermost vertices are pushed out, by 2 at the foot and the top and by 4 at the
        // sides, so that the clip path forms the visible edge and no gap opens between it and the
        // mesh.
        double y = map.yOf(t);
        if (i == 0)
            y = map.yOf(0) + 2;
        else if (i == rows - 1)
            y = map.yOf(1) - 2;
        for (int j = 0; j < n; ++j) {
            double x = map.xOf(e.left + stops[std::size_t(j)] * (e.right - e.left));
            if (j == 0)
                x -= 4;
            else if (j == n - 1)
                x += 4;
            positions.emplace_back(x, y);
            vertexColors.push_back(colors[std::size_t(j)]);
        }
    }
    // Indices are 16 bits wide, which limits the grid to 65536 vertices. Four stops make 148
    // vertices and 648 indices.
    std::vector<std::uint16_t> indices;
    indices.reserve(std::size_t((rows - 1) * (n - 1) * 6));
    for (int i = 0; i < rows - 1; ++i) {
        for (int j = 0; j < n - 1; ++j) {
            // a is the cell's corner in row i, and a + n is the same column one row up the leg.
            // With n = 4 the first cell gives the triangles 0, 1, 4 and 1, 5, 4, which share the
            // diagonal from 1 to 4.
            const int a = n * i + j;
            for (int v : {a, a + 1, a + n, a + 1, a + n + 1, a + n})
                indices.push_back(std::uint16_t(v));
        }
    }
    canvas::ColoredMesh mesh{positions, vertexColors, indices, 0xFFFFFFFF};
    canvas::drawMesh(painter, mesh);
}

// Draws a white lens between two points from two quadratic curves bent to opposite sides, one by
// bulge and the other by 0.75 of it. A quadratic curve reaches half its control point's offset, so
// the lens is 0.875 · bulge thick in the middle before blurring.
void paintGlossSlash(QPainter &painter, QPointF p1, QPointF p2, double blurSigma, double alpha, double bulge)
{
    const QPointF delta = p1 - p2;
    // Points closer than 2 are too short for a slash, and returning here also keeps the division
    // by d away from zero.
    const double d = std::hypot(delta.x(), delta.y());
    if (d < 2)
        return;
    const QPointF dir = delta / d;
    const QPointF normal(-dir.y(), dir.x());
    const QPointF mid = (p1 + p2) / 2;
    QPainterPath path;
    path.moveTo(p2);
    path.quadTo(mid + normal * bulge, p1);
    path.quadTo(mid - normal * (0.75 * bulge), p2);
    path.closeSubpath();
    canvas::fillPathBlurred(painter, path, QBrush(withAlpha(0xFFFFFFFF, alpha)), blurSigma);
}

// A soft spot without any blur pass: the gradient fades to alpha 0 exactly at the circle's rim, so
// the rim leaves no visible step.
void paintRadialGlow(QPainter &painter, QPointF center, double radius, QRgb c, double alpha)
{
    if (radius <= 0)
        return;
    QRadialGradient gradient(center, radius);
    gradient.setColorAt(0, withAlpha(c, alpha));
    gradient.setColorAt(1, withAlpha(c, 0));
    QPainterPath circle;
    circle.addEllipse(center, radius, radius);
    painter.fillPath(circle, QBrush(gradient));
}

// Reads the same tables as the skin mesh, so the flat colour changes along with the painted base.
// For light porcelain at f = 0.5 the segment is 0.3 to 0.65 and x about 0.571, which mixes
// 0xFFFFF9F6 and 0xFFFAECE6 to 0xFFFCF2ED.
QRgb skinBaseColorAt(bool dark, StockingChartStyle style, double f)
{
    const bool sunlit = style == StockingChartStyle::sunlit;
    const auto &stops = sunlit ? kSunlitStops : kPorcelainStops;
    const auto &colors = sunlit ? (dark ? kSunlitDark : kSunlitLight) : (dark ? kPorcelainDark : kPorcelainLight);
    f = std::clamp(f, 0.0, 1.0);
    // k stops at the last segment, so k + 1 stays a valid index even at f = 1. An f equal to an
    // inner stop stays in the segment that ends there.
    std::size_t k = 0;
    while (k + 2 < stops.size() && f > stops[k + 1])
        ++k;
    const double span = stops[k + 1] - stops[k];
    const double x = span > 0 ? (f - stops[k]) / span : 0;
    auto mix = [x](int a, int b) { return int(std::lround(a + (b - a) * x)); };
    const QRgb a = colors[k];
    const QRgb b = colors[k + 1];
    return qRgba(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)), 255);
}

// Lit from the left: the crest and both shade bands lie towards the right edge whether or not the
// leg is mirrored. Mirroring moves only the upper blush and the outer thigh shadow.
void paintPainterlySkin(QPainter &painter, bool dark, bool mirrored, const QPainterPath &legPath, const LegPose &pose,
                        const LegMapping &map)
{
    // Broad strokes and glows scale with W, while the thin lines and several blurs have fixed
    // sizes in painter units and look the same on narrow and wide legs.
    const double W = map.legWidth;
    auto lightDark = [dark](double light, double darkValue) { return dark ? darkValue : light; };
    auto lightDarkRgb = [dark](QRgb light, QRgb darkValue) { return dark ? darkValue : light; };

    // The clip keeps blurs and glows from spilling past the leg. It intersects any clip already
    // set, and the restore at the end removes it, so the caller can stroke the outline on both
    // sides of the edge.
    painter.save();
    painter.setClipPath(legPath, Qt::IntersectClip);

    // 1. Base.
    paintCurvedSkinBase(painter, pose, dark ? kPorcelainDark : kPorcelainLight, kPorcelainStops, map);

    // 2. Upper blush.
    {
        const LegEdges e = pose.sample(0.8);
        // Shifts the blush towards the same outer side that outerThighPoints uses: right of the
        // middle, or left on a mirrored leg.
        const double b = mirrored ? -0.1 : 0.14;
        const QPointF center(map.xOf((e.left + e.right) / 2 + (e.right - e.left) * b), map.yOf(0.81));
        paintRadialGlow(painter, center, 1.18 * W, 0xFFF4B1AA, lightDark(0.25, 0.22));
    }

    // 3. Outer thigh shadow.
    strokeBlurred(painter, polyline(outerThighPoints(pose, map, mirrored)),
                  withAlpha(lightDarkRgb(0xFFD6AAB3, 0xFFC79CA6), lightDark(0.2, 0.22)), 0.34 * W, Qt::RoundCap,
                  0.16 * W);

    // 4. Crest, inner shade and outside points.
    const double k = pose.kneeT();
    // Three runs sampled at the same heights, so that band() can join them in pairs. The area from
    // crest to outside holds the one from shade to outside, and filling both darkens the skin in
    // two steps towards the right edge.
    std::vector<QPointF> crest, shade, outside;
    crest.reserve(49);
    shade.reserve(49);
    outside.reserve(49);
    for (int i = 0; i <= 48; ++i) {
        const double t = i / 48.0;
        const LegEdges e = pose.sample(t);
        // The crest sits at about 0.6 of the width, swings out to about 0.635 at the calf and back
        // to about 0.54 at the knee. The shade line follows 0.16 further right, giving about 0.70
        // at the knee.
        const double u1 = std::clamp(0.6 + 0.035 * bump(t, 0.31, 0.09) - 0.06 * bump(t, k, 0.075), 0.5, 0.67);
        const double u2 = std::clamp(u1 + 0.16, 0.66, 0.84);
        const double y = map.yOf(t);
        crest.emplace_back(map.xOf(e.left + u1 * (e.right - e.left)), y);
        shade.emplace_back(map.xOf(e.left + u2 * (e.right - e.left)), y);
        // Half a unit beyond the edge, so the fill reaches the clip without leaving a light seam.
        outside.emplace_back(map.xOf(e.right + 0.5), y);
    }

    // 5. Crest line.
    strokeBlurred(painter, polyline(crest), withAlpha(lightDarkRgb(0xFFF7B5AC, 0xFFF3AEA6), lightDark(0.28, 0.26)),
                  0.46 * W, Qt::RoundCap, 0.15 * W);
    // 6. Shade band.
    canvas::fillPathBlurred(painter, band(crest, outside),
                            QBrush(withAlpha(lightDarkRgb(0xFFD7C4CC, 0xFFCBB8C2), lightDark(0.36, 0.38))), 2.5);
    // 7. Deep shade.
    canvas::fillPathBlurred(painter, band(shade, outside),
                            QBrush(withAlpha(lightDarkRgb(0xFFC2ABB4, 0xFFB39AA5), lightDark(0.18, 0.22))), 2.0);
    // 8. Left inner line.
    strokeBlurred(painter, polyline(edgeRun(pose, map, false, -0.5, true)), withAlpha(0xFFD9C0C5, 0.24), 0.24 * W,
                  Qt::FlatCap, 2.0);
    // 9. Right rim light.
    strokeBlurred(painter, polyline(edgeRun(pose, map, true, -1.3, false)),
                  withAlpha(lightDarkRgb(0xFFFFFFFF, 0xFFF4EEF7), lightDark(0.56, 0.36)), 1.6, Qt::FlatCap, 1.0);

    // 10. Knee.
    const LegEdges ke = pose.sample(k);
    // m and h are the knee's middle and half width in leg widths, so knee details placed at m plus
    // a share of h stay in proportion on slim and plump legs.
    const double m = (ke.left + ke.right) / 2;
    const double h = (ke.right - ke.left) / 2;
    // Shifts the two creases and the knee-cap highlight sideways, but not the knee glows.
    const double s = pose.footShift();
    paintRadialGlow(painter, {map.xOf(m + 0.05 * h), map.yOf(k + 0.05)}, 0.38 * W, 0xFFD6BEC5, 0.14);
    paintRadialGlow(painter, {map.xOf(m + 0.08 * h), map.yOf(k - 0.008)}, 0.52 * W, 0xFFF5ACA8, lightDark(0.22, 0.18));
    {
        QPainterPath crease;
        crease.moveTo(map.xOf(m - 0.14 * h + s), map.yOf(k - 0.026));
        crease.quadTo(QPointF(map.xOf(m + 0.24 * h + s), map.yOf(k - 0.036)),
                      QPointF(map.xOf(m + 0.36 * h + s), map.yOf(k + 0.014)));
        strokeBlurred(painter, crease, withAlpha(0xFFCBB2BA, lightDark(0.36, 0.34)), 2.0, Qt::RoundCap, 1.5);
    }
    {
        QPainterPath crease;
        crease.moveTo(map.xOf(m + 0.23 * h + s), map.yOf(k + 0.012));
        crease.quadTo(QPointF(map.xOf(m + 0.27 * h + s), map.yOf(k - 0.008)),
                      QPointF(map.xOf(m + 0.16 * h + s), map.yOf(k - 0.024)));
        // Unblurred, unlike the crease before it, to give the knee one crisp line. The two colours
        // equal those of LegTextureBaker::skinLineColor, so the crease matches the leg's outline.
        painter.strokePath(crease, strokePen(withAlpha(lightDarkRgb(0xFF83656D, 0xFF7B626B), 0.26), 0.7, Qt::RoundCap));
    }

    // 11. Thigh glow.
    paintRadialGlow(painter, map.across(pose, 0.78, 0.33), 0.94 * W, 0xFFFFFCFA, lightDark(0.62, 0.44));
    // 12. Thigh slash.
    paintGlossSlash(painter, map.across(pose, 0.66, 0.36), map.across(pose, 0.86, 0.33), 1.15, lightDark(0.72, 0.5),
                    0.115 * W);
    // 13. Specular pair.
    painter.save();
    // Moves the origin to the highlight's centre, so both ovals are placed and tilted as one. The
    // inner save and restore keep this from shifting the layers that follow.
    painter.translate(map.across(pose, 0.8, 0.28));
    // rotate() takes degrees: −0.1 radians is about −5.7°, a slight turn counterclockwise.
    painter.rotate(-0.1 * 180.0 / std::numbers::pi);
    fillOval(painter, {0, 0}, 0.105 * W, 0.25 * W, withAlpha(0xFFFFFFFF, lightDark(0.78, 0.54)), 0.7);
    fillOval(painter, {0.12 * W, 0.2 * W}, 0.055 * W, 0.095 * W, withAlpha(0xFFFFFFFF, lightDark(0.64, 0.42)), 0.55);
    painter.restore();
    // 14. Knee-cap highlight.
    fillOval(painter, {map.xOf(m - 0.19 * h + s), map.yOf(k + 0.012)}, 0.16 * W, 0.1 * W,
             withAlpha(0xFFFFFFFF, lightDark(0.66, 0.44)), 1.1);
    // 15. Calf glow.
    paintRadialGlow(painter, map.across(pose, 0.32, 0.35), 0.54 * W, 0xFFFFFCFA, lightDark(0.44, 0.3));
    // 16. Shin slash.
    paintGlossSlash(painter, map.across(pose, 0.13, 0.4), map.across(pose, 0.4, 0.35), 1.2, lightDark(0.58, 0.38),
                    0.075 * W);

    painter.restore();
}

// Lit from the right, the reverse of the painterly skin: shadows fill the left side and highlights
// sit on the right. Mirroring affects only the outer thigh shadow, and the pose's footShift is not
// used.
void paintSunlitSkin(QPainter &painter, bool dark, bool mirrored, const QPainterPath &legPath, const LegPose &pose,
                     const LegMapping &map)
{
    const double W = map.legWidth;
    auto lightDark = [dark](double light, double darkValue) { return dark ? darkValue : light; };
    auto lightDarkRgb = [dark](QRgb light, QRgb darkValue) { return dark ? darkValue : light; };

    painter.save();
    painter.setClipPath(legPath, Qt::IntersectClip);

    // 1. Base.
    paintCurvedSkinBase(painter, pose, dark ? kSunlitDark : kSunlitLight, kSunlitStops, map);
    // 2. Outer thigh shadow.
    strokeBlurred(painter, polyline(outerThighPoints(pose, map, mirrored)),
                  withAlpha(lightDarkRgb(0xFFC99281, 0xFFA66E5E), lightDark(0.22, 0.24)), 0.34 * W, Qt::RoundCap,
                  0.16 * W);

    // 3. Terminator, core, inner core and outside points.
    const double k = pose.kneeT();
    // All four runs share their heights. outside to terminator bounds the whole shadow side, and
    // core to innerCore a darker strip within it.
    std::vector<QPointF> terminator, core, innerCore, outside;
    for (auto *v : {&terminator, &core, &innerCore, &outside})
        v->reserve(49);
    for (int i = 0; i <= 48; ++i) {
        const double t = i / 48.0;
        const LegEdges e = pose.sample(t);
        // The line between shadow and light lies at half the width, moves right to about 0.56 at
        // the knee and left to 0.45 from t = 0.9 upwards, where the lit area is widest.
        const double l = std::clamp(
            0.5 + 0.06 * bump(t, k, 0.075) - 0.05 * smooth(std::clamp((t - 0.62) / 0.28, 0.0, 1.0)), 0.42, 0.6);
        const double w = e.right - e.left;
        const double y = map.yOf(t);
        terminator.emplace_back(map.xOf(e.left + l * w), y);
        // The strip starts 14% in from the left edge, which leaves a lighter margin for the
        // reflected light, and ends just short of the terminator. At the knee it spans about 0.14
        // to 0.54 of the width.
        core.emplace_back(map.xOf(e.left + 0.14 * w), y);
        innerCore.emplace_back(map.xOf(e.left + (l - 0.02) * w), y);
        outside.emplace_back(map.xOf(e.left - 0.5), y);
    }

    // 4. Terminator line.
    strokeBlurred(painter, polyline(terminator), withAlpha(lightDarkRgb(0xFFE8A08B, 0xFFDF8B73), lightDark(0.34, 0.44)),
                  0.46 * W, Qt::RoundCap, 0.15 * W);
    // 5. Shadow side.
    canvas::fillPathBlurred(painter, band(outside, terminator),
                            QBrush(withAlpha(lightDarkRgb(0xFFCFA091, 0xFFA67264), lightDark(0.5, 0.64))), 2.8);
    // 6. Core shadow.
    canvas::fillPathBlurred(painter, band(core, innerCore),
                            QBrush(withAlpha(lightDarkRgb(0xFFBA8778, 0xFF8C5A4D), lightDark(0.28, 0.42))), 2.4);
    // 7. Reflected light.
    strokeBlurred(painter, polyline(edgeRun(pose, map, false, 1.5, false)),
                  withAlpha(lightDarkRgb(0xFFE7C9BE, 0xFFC89B8D), lightDark(0.46, 0.42)), 0.2 * W, Qt::FlatCap, 1.8);

    // 8. Knee.
    const LegEdges ke = pose.sample(k);
    const double m = (ke.left + ke.right) / 2;
    const double h = (ke.right - ke.left) / 2;
    paintRadialGlow(painter, {map.xOf(m + 0.02 * h), map.yOf(k - 0.008)}, 0.56 * W, 0xFFD88D7D, lightDark(0.26, 0.34));
    {
        // Bends the opposite way from the painterly crease, starting on the lit side and ending
        // lower on the shadow side.
        QPainterPath crease;
        crease.moveTo(map.xOf(m + 0.24 * h), map.yOf(k - 0.032));
        crease.quadTo(QPointF(map.xOf(m - 0.14 * h), map.yOf(k - 0.04)),
                      QPointF(map.xOf(m - 0.34 * h), map.yOf(k + 0.012)));
        strokeBlurred(painter, crease, withAlpha(lightDarkRgb(0xFFC18A7C, 0xFF965E52), lightDark(0.4, 0.5)), 2.6,
                      Qt::RoundCap, 1.8);
    }
    // 9. Thigh glow.
    paintRadialGlow(painter, map.across(pose, 0.79, 0.72), 0.98 * W, 0xFFFFFBF7, lightDark(0.66, 0.56));
    // 10. Knee highlight.
    paintRadialGlow(painter, {map.xOf(m + 0.36 * h), map.yOf(k + 0.008)}, 0.38 * W, 0xFFFFFBF7, lightDark(0.76, 0.64));
    // 11. Shin highlight.
    {
        // Follows the leg from t = 0.08 to 0.42 at 0.74 of the width, well to the right of the
        // terminator. Sampling 21 points keeps the stroke parallel to the curved shin, which a
        // straight line would not do.
        std::vector<QPointF> points;
        points.reserve(21);
        for (int i = 0; i <= 20; ++i)
            points.push_back(map.across(pose, 0.08 + 0.34 * i / 20.0, 0.74));
        strokeBlurred(painter, polyline(points), withAlpha(0xFFFFFBF7, lightDark(0.56, 0.44)), 0.24 * W, Qt::RoundCap,
                      0.14 * W);
    }
    // 12. Right rim.
    strokeBlurred(painter, polyline(edgeRun(pose, map, true, -1.1, false)),
                  withAlpha(0xFFFFF6EE, lightDark(0.64, 0.46)), 1.6, Qt::FlatCap, 1.1);

    // Drops the leg's clip again; every save in this function needs its restore before the painter
    // is used for the outline.
    painter.restore();
}

} // namespace orvane::settings::bake
