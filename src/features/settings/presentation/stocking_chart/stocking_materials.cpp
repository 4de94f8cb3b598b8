/*
 * Paints a stocking's fabric onto a leg in layers: a coloured mesh, fine knit arcs with glints,
 * and blurred streaks of light. Each paint function samples the leg's edges from the pose at a
 * height t, which grows upwards from the foot, and places them through the mapping. They share no
 * state beyond their arguments. Light comes from the right when sunlit and from the left
 * otherwise, and opaque fabric gets no skin tint, glints or streaks.
 */
#include "features/settings/presentation/stocking_chart/leg_baker_parts.h"

#include "shared/design/canvas/blur.h"
#include "shared/design/canvas/mesh.h"
#include "shared/design/canvas/top_fade.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace orvane::settings::bake {

namespace {

// The mesh divides rows by 56 and columns by 22, one less than these counts, so that the last of
// each lands exactly on 1. A changed count needs its divisor changed too. The 57 × 23 = 1311
// vertices fit 16-bit indices.
constexpr int kRows = 57;
constexpr int kColumns = 23;

// Expects x within 0..1, where it rises from 0 to 1 with flat ends. Outside it turns back, as
// smooth(2) = -4, so the callers clamp first.
double smooth(double x)
{
    return x * x * (3 - 2 * x);
}

double smoothstep(double a, double b, double x)
{
    return smooth(std::clamp((x - a) / (b - a), 0.0, 1.0));
}

// Channels run 0..255, alpha included, and stay unrounded so that several blends in a row do not
// pile up rounding errors.
struct Rgba {
    double r, g, b, a;
};

Rgba toRgba(QRgb c)
{
    return {double(qRed(c)), double(qGreen(c)), double(qBlue(c)), double(qAlpha(c))};
}

Rgba lerp(Rgba a, Rgba b, double x)
{
    return {a.r + (b.r - a.r) * x, a.g + (b.g - a.g) * x, a.b + (b.b - a.b) * x, a.a + (b.a - a.a) * x};
}

int channel(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

QRgb toQRgb(Rgba c)
{
    return qRgba(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

QRgb atAlpha(Rgba c, double alpha)
{
    return qRgba(channel(c.r), channel(c.g), channel(c.b), channel(std::clamp(alpha, 0.0, 1.0) * 255.0));
}

// A vertical gradient from the leg's top (t = 0.96, stop 0) to its foot
// (t = 0.03, stop 1) of c at the given alphas.
QLinearGradient streakGradient(const LegMapping &map, QRgb c, std::initializer_list<std::pair<double, double>> stops)
{
    // Both ends share x = 0, so the colour depends on height alone. Stop 0.1 lies at t = 0.96 -
    // 0.1 × 0.93 = 0.867.
    QLinearGradient gradient(QPointF(0, map.yOf(0.96)), QPointF(0, map.yOf(0.03)));
    for (const auto &[at, alpha] : stops)
        gradient.setColorAt(at, withAlpha(c, alpha));
    return gradient;
}

void strokeGradient(QPainter &painter, const QPainterPath &path, const QLinearGradient &gradient, double width,
                    double blur)
{
    QPen pen(QBrush(gradient), width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(4);
    canvas::strokePathBlurred(painter, path, pen, blur);
}

} // namespace

void paintSheerNylonMesh(QPainter &painter, const LegPose &pose, const StockingColorSpec &spec, bool sunlit,
                         const LegMapping &map)
{
    // lx and ly form a unit vector towards the light, so its product with the surface normal below
    // is a plain cosine.
    const double lx = sunlit ? 0.34 : -0.34;
    const double ly = std::sqrt(1 - lx * lx);
    const double k = pose.kneeT();
    const bool tintPass = !spec.isOpaque && spec.tintStrength > 0.001;

    const Rgba face = toRgba(spec.faceColor);
    const Rgba edge = toRgba(spec.edgeColor);
    const Rgba highlight = toRgba(spec.highlight);
    const Rgba rimLight = toRgba(spec.rimLight);
    const Rgba white = toRgba(0xFFFFFFFF);
    const Rgba skinTint = toRgba(spec.skinTint);
    const Rgba paleShadow = toRgba(0xFFD5CEDF);

    std::vector<QPointF> positions;
    std::vector<QRgb> colors;
    std::vector<QRgb> tints;
    positions.reserve(kRows * kColumns);
    colors.reserve(kRows * kColumns);
    if (tintPass)
        tints.reserve(kRows * kColumns);

    for (int i = 0; i < kRows; ++i) {
        const double t = i / 56.0;
        const LegEdges e = pose.sample(t);
        const double w = e.right - e.left;
        const double stretch = 0.34 * std::clamp((w - 0.49) / 1.56, 0.0, 1.42);
        const double kd = (t - k) / 0.068;
        const double knee = std::exp(-kd * kd);
        // Stretch and the knee thin the fabric, while the lowest 0.16 of the leg thickens it. An
        // unstretched row at t = 0, far from the knee, gets g = 0.36 and so 1.36 times the
        // density.
        const double g = -stretch - 0.25 * knee + 0.36 * (1 - smooth(std::clamp(t / 0.16, 0.0, 1.0)));
        const double thickness = spec.density * (g + 1);
        const double tintAmount = spec.tintStrength * (0.35 * g + 0.9);
        const double y = i == 0 ? map.yOf(0) + 1 : map.yOf(t);

        for (int j = 0; j < kColumns; ++j) {
            double x = map.xOf(e.left + w * j / 22.0);
            // The outer columns stand one unit outside the leg's edges, so the fabric overlaps
            // them instead of ending on them. Shading goes by j and does not shift with this.
            if (j == 0)
                x -= 1;
            else if (j == kColumns - 1)
                x += 1;
            positions.emplace_back(x, y);

            // The leg is shaded as a half cylinder: theta runs from -90° at the left edge to 90°
            // at the right, c is 1 in the middle and 0 at the edges, and f tells how squarely the
            // light meets the spot.
            const double theta = (j / 22.0 - 0.5) * std::numbers::pi;
            const double sinT = std::sin(theta);
            const double c = std::clamp(std::cos(theta), 0.0, 1.0);
            const double f = std::clamp(sinT * lx + c * ly, 0.0, 1.0);
            const double ed = 1 - c;
            const bool lit = sunlit ? sinT > 0 : sinT < 0;

            if (spec.isOpaque) {
                const double S = std::pow(f, 0.72);
                Rgba colour = lerp(edge, face, 0.24 + 0.68 * S);
                // The rim grows towards the edge through ed but vanishes at the edge itself, since
                // the smoothstep is 0 for c up to 0.02.
                const double rim =
                    std::clamp(std::pow(ed, 2.05) * smoothstep(0.02, 0.14, c) * (lit ? 0.82 : 0.54), 0.0, 0.82);
                colour = lerp(colour, lit ? highlight : rimLight, rim);
                const double sheen = std::clamp((0.06 * knee + 0.42 * stretch) * S, 0.0, 0.16);
                colour = lerp(colour, highlight, sheen);
                colors.push_back(toQRgb(colour));
                continue;
            }

            if (tintPass)
                tints.push_back(toQRgb(lerp(white, skinTint, std::clamp(tintAmount * (0.3 * ed + 0.76), 0.06, 0.52))));

            const double V = std::clamp(thickness, 0.08, 2.2);
            // A slanted view crosses more fabric. With V = 0.5 and an exponent of 1 the middle
            // gets 1 - e^-0.5 = 0.39, while at the edge O is 0.09 and alpha reaches its cap of
            // 0.985. The floor of 0.09 also keeps the division away from zero.
            const double O = std::pow(std::clamp(std::cos(theta), 0.09, 1.0), spec.edgeExponent);
            const double alpha = std::clamp(1 - std::exp(-V / O), 0.0, 0.985);

            if (spec.isLight) {
                const bool shadowSide = sunlit ? sinT < -0.15 : sinT > 0.15;
                const double r = shadowSide ? std::clamp(0.4 * std::abs(sinT), 0.0, 0.34) : 0.0;
                const Rgba colour = lerp(face, lerp(edge, paleShadow, r), std::clamp(ed, 0.0, 1.0));
                colors.push_back(atAlpha(colour, std::clamp(alpha, 0.22, 0.97)));
            } else {
                const double mix =
                    std::clamp(0.88 * std::clamp(std::pow(ed, 1.7), 0.0, 1.0) + 0.14 * (1 - f), 0.0, 1.0);
                Rgba colour = lerp(face, edge, mix);
                if (lit)
                    colour = lerp(colour, rimLight,
                                  std::clamp(0.18 * std::pow(ed, 2.5) * smoothstep(0.04, 0.18, c), 0.0, 0.14));
                colors.push_back(atAlpha(colour, std::clamp(alpha * (1 - 0.29 * f), 0.05, 0.97)));
            }
        }
    }

    std::vector<std::uint16_t> indices;
    indices.reserve((kRows - 1) * (kColumns - 1) * 6);
    for (int i = 0; i < kRows - 1; ++i) {
        for (int j = 0; j < kColumns - 1; ++j) {
            const int a = kColumns * i + j;
            for (int v : {a, a + 1, a + kColumns, a + 1, a + kColumns + 1, a + kColumns})
                indices.push_back(std::uint16_t(v));
        }
    }

    // The tint multiplies what is already painted, so it has to go before the fabric; drawn
    // afterwards it would darken the fabric too.
    if (tintPass) {
        canvas::ColoredMesh tint{positions, tints, indices, 0xFFFFFFFF};
        canvas::drawMesh(painter, tint, canvas::MeshComposite::multiply);
    }
    canvas::ColoredMesh fabric{positions, colors, indices, 0xFFFFFFFF};
    canvas::drawMesh(painter, fabric);
}

double knitFade(double legLength, double pixelRatio)
{
    // Pitch times ratio is the distance of the knit rows in device pixels, and rows too close to
    // resolve fade out. A length of 212 gives a pitch of 2: at ratio 1 the fade is 0, at ratio 2
    // it is about 0.74.
    const double pitch = std::max(1.7, legLength / 106.0);
    return smoothstep(2.4, 4.8, pitch * pixelRatio);
}

void paintAntiMoireKnitTexture(QPainter &painter, const LegPose &pose, const StockingColorSpec &spec, bool sunlit,
                               const LegMapping &map, double pixelRatio)
{
    const double legLength = map.legLength;
    const double legWidth = map.legWidth;
    if (!(legLength > 0))
        return;
    // Has to stay the same formula as in knitFade, or the fade would judge another row distance
    // than the one drawn.
    const double pitch = std::max(1.7, legLength / 106.0);
    const double fade = knitFade(legLength, pixelRatio);
    if (fade <= 0.05)
        return;

    QRgb colour = spec.edgeColor;
    double a1 = 0.038;
    double a2 = 0.019;
    if (spec.isOpaque) {
        colour = spec.highlight;
        a1 = 0.048;
        a2 = 0.026;
    } else if (spec.isGlossy) {
        a1 = 0.028;
        a2 = 0.014;
    } else if (spec.isLight) {
        colour = 0xFFA99FB5;
        a1 = 0.032;
        a2 = 0.016;
    }
    a1 *= fade;
    a2 *= fade;

    const int n = int(std::floor(legLength / pitch));
    for (int i = 0; i <= n + 2; ++i) {
        const double t = i * pitch / legLength;
        if (t <= 0.01 || t >= 0.99)
            continue;
        const LegEdges e = pose.sample(t);
        const double span = (e.right - e.left) * legWidth;
        if (span < 8.5)
            continue;
        const double xl = map.xOf(e.left);
        const double xr = map.xOf(e.right);
        const double y = map.yOf(t);
        const double q = smooth(std::clamp((span - 8.5) / 12.5, 0.0, 1.0));
        const double half = std::clamp(0.14 * span, 1.6, 6.2) / 2;
        // The control point hangs by the full sag, but the middle of a quadratic drops by half of
        // it: a span of 40 gives a sag of 3.8 and a drop of 1.9.
        const double sag = std::clamp(0.095 * span, 1.2, 3.8);
        const QPointF control((xl + xr) / 2, y + sag);

        auto arc = [&](double startDy, double endDy, double width, double alpha, double s1, double s3) {
            QPainterPath path;
            path.moveTo(xl, y + startDy);
            path.quadTo(control, QPointF(xr, y + endDy));
            QLinearGradient gradient(QPointF(xl, y), QPointF(xr, y));
            gradient.setColorAt(0, withAlpha(colour, 0));
            gradient.setColorAt(s1, withAlpha(colour, 0.7 * alpha * q));
            gradient.setColorAt(0.5, withAlpha(colour, alpha * q));
            gradient.setColorAt(s3, withAlpha(colour, 0.7 * alpha * q));
            gradient.setColorAt(1, withAlpha(colour, 0));
            painter.strokePath(path, QPen(QBrush(gradient), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        };
        // The two arcs lean opposite ways and cross in the middle, which makes the knit; the
        // second is thinner and fainter.
        arc(-half, half, 0.36, a1, 0.2, 0.8);
        arc(half, -half, 0.32, a2, 0.22, 0.78);
    }

    if (spec.isOpaque || spec.glossStrength <= 0.005)
        return;
    const QRgb glint = spec.highlight;
    const double glintAlpha = (spec.isGlossy ? 0.4 : 0.24) * fade;
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int j = 0; j <= 25; ++j) {
        const double golden = j * 0.6180339887;
        // Fractions of golden ratio multiples spread the glints evenly over heights 0.2 to 0.92.
        // Computed from j, they fall on the same heights at each paint: j = 1 gives 0.618 × 0.72 +
        // 0.2 = 0.645.
        const double t = (golden - std::floor(golden)) * 0.72 + 0.2;
        const LegEdges e = pose.sample(t);
        const double w = e.right - e.left;
        if (w < 0.9)
            continue;
        const double p = ((37 * j + 13) % 29) / 29.0;
        const double across = std::clamp((sunlit ? 0.61 : 0.39) + (p - 0.5) * 0.26, 0.16, 0.84);
        const double strength = std::clamp((w - 0.9) / 1.15, 0.3, 1.0);
        const double radius = 0.56 + 0.16 * (j % 3);
        painter.setBrush(withAlpha(glint, glintAlpha * strength));
        painter.drawEllipse(QPointF(map.xOf(e.left + w * across), map.yOf(t)), radius, radius);
    }
    painter.restore();
}

void paintFineSilkSpeculars(QPainter &painter, const LegPose &pose, const StockingColorSpec &spec, bool sunlit,
                            const LegMapping &map)
{
    const double a = spec.glossStrength;
    if (spec.isOpaque || a <= 0.005)
        return;
    const double W = map.legWidth;
    const double b = sunlit ? 0.62 : 0.38;

    auto streakPoint = [&](double t) { return map.across(pose, t, b); };
    QPainterPath streak;
    for (int i = 0; i <= 42; ++i) {
        // The line covers t = 0.03 to 0.96, the range of streakGradient, so the transparent end
        // stops meet its ends and the round caps do not show.
        const QPointF point = streakPoint(0.03 + 0.93 * i / 42.0);
        if (i == 0)
            streak.moveTo(point);
        else
            streak.lineTo(point);
    }

    if (spec.isGlossy) {
        // The broad, soft halo goes down first and the thin core is drawn over it.
        strokeGradient(painter, streak,
                       streakGradient(map, spec.highlight, {{0, 0}, {0.1, 0.5 * a}, {0.9, 0.44 * a}, {1, 0}}), 0.24 * W,
                       0.1 * W);
        strokeGradient(painter, streak,
                       streakGradient(map, spec.highlight, {{0, 0}, {0.08, a}, {0.92, 0.88 * a}, {1, 0}}), 1.15, 0.45);
        paintGlossSlash(painter, streakPoint(0.58), streakPoint(0.8), 1.25, 0.46, 0.09 * W);
        paintGlossSlash(painter, streakPoint(0.2), streakPoint(0.39), 1.1, 0.38, 0.062 * W);
        const double k = pose.kneeT();
        const LegEdges e = pose.sample(k + 0.008);
        QPainterPath oval;
        oval.addEllipse(QPointF(map.xOf(e.left + b * (e.right - e.left)), map.yOf(k + 0.01)), 0.13 * W / 2,
                        0.2 * W / 2);
        canvas::fillPathBlurred(painter, oval, QBrush(withAlpha(spec.highlight, 0.52)), 0.9);
        return;
    }

    strokeGradient(painter, streak, streakGradient(map, spec.highlight, {{0, 0}, {0.1, a}, {0.9, 0.82 * a}, {1, 0}}),
                   0.85, 0.65);
    const double rimAcross = sunlit ? 0.885 : 0.115;
    QPainterPath rim;
    for (int i = 0; i <= 32; ++i) {
        const QPointF point = map.across(pose, 0.03 + 0.93 * i / 32.0, rimAcross);
        if (i == 0)
            rim.moveTo(point);
        else
            rim.lineTo(point);
    }
    strokeGradient(painter, rim,
                   streakGradient(map, spec.rimLight, {{0, 0}, {0.12, 0.72 * a}, {0.88, 0.58 * a}, {1, 0}}), 0.65, 0.5);
}

} // namespace orvane::settings::bake
