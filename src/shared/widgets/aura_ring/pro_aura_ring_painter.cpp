#include "shared/widgets/aura_ring/pro_aura_ring_painter.h"

#include "shared/design/recent_cache.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

namespace orvane {
namespace {

constexpr qreal kTwoPi = 2 * std::numbers::pi;
constexpr int kLutSize = 2048; // colour steps round the turn
constexpr int kLutMask = kLutSize - 1;

QColor withAlpha(quint32 argb, qreal alpha)
{
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

// The glint: two white highlights, the first brighter.
constexpr std::array<quint32, 6> kGlintColors = {0x00FFFFFF, 0xCCFFFFFF, 0x00FFFFFF,
                                                 0x00FFFFFF, 0x88FFFFFF, 0x00FFFFFF};
constexpr std::array<qreal, 6> kGlintStops = {0, 0.1, 0.24, 0.5, 0.6, 0.74};

using Lut = std::array<QRgb, kLutSize>; // premultiplied

// Each channel of a premultiplied pixel times a / 255, rounded.
inline QRgb byteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// The sweep of a colour list round the turn, premultiplied, one table per
// preset (the glint has its own). Built once each.
const Lut &sweepLut(std::span<const quint32> colors, std::span<const qreal> stops, const QString &key)
{
    // Per thread: items may be painted on the scene graph's render thread.
    thread_local std::map<QString, std::unique_ptr<Lut>> cache;
    auto &slot = cache[key];
    if (!slot) {
        slot = std::make_unique<Lut>();
        for (int i = 0; i < kLutSize; ++i)
            (*slot)[size_t(i)] = ProAuraRingPainter::sweepColor(colors, stops, 1.0, (i + 0.5) / kLutSize);
    }
    return *slot;
}

// What the ring needs to know about each pixel it may touch; only the
// phase changes between frames, so this is worked out once per ring size and
// shared by every ring of that size. Kept as columns so that the per-frame
// arithmetic runs over plain float arrays.
struct RingPixels {
    std::vector<int> offset;           // in pixels from the first one of the image
    std::vector<int> turnIndex;        // the pixel's angle as a colour-table slot
    std::vector<float> rho;            // distance from the centre, logical pixels
    std::vector<float> s3, c3, s5, c5; // sin/cos of 3θ and 5θ, for the ripple
    std::size_t size() const { return rho.size(); }
};

struct GeometryKey {
    QSize image;
    QSizeF box;
    qreal scale;
    qreal inner;
    qreal outer;
    int bytesPerLine;
    friend bool operator==(const GeometryKey &, const GeometryKey &) = default;
};

const RingPixels &ringPixels(const GeometryKey &key)
{
    // A screen shows rings of a handful of sizes.
    thread_local RecentCache<GeometryKey, RingPixels, 16> cache;
    return cache.get(key, [&key](RingPixels &px) {
        const qreal cx = key.box.width() / 2;
        const qreal cy = key.box.height() / 2;
        const int stride = key.bytesPerLine / 4;
        for (int y = 0; y < key.image.height(); ++y) {
            const qreal ly = (y + 0.5) / key.scale - cy;
            if (std::abs(ly) > key.outer)
                continue;
            for (int x = 0; x < key.image.width(); ++x) {
                const qreal lx = (x + 0.5) / key.scale - cx;
                const qreal rho = std::hypot(lx, ly);
                if (rho > key.outer || rho < key.inner)
                    continue;
                qreal theta = std::atan2(ly, lx); // clockwise on screen, y down
                if (theta < 0)
                    theta += kTwoPi;
                px.offset.push_back(y * stride + x);
                px.turnIndex.push_back(std::min(kLutSize - 1, int(theta / kTwoPi * kLutSize)));
                px.rho.push_back(float(rho));
                px.s3.push_back(float(std::sin(3 * theta)));
                px.c3.push_back(float(std::cos(3 * theta)));
                px.s5.push_back(float(std::sin(5 * theta)));
                px.c5.push_back(float(std::cos(5 * theta)));
            }
        }
    });
}

// Anti-aliased coverage of a stroke at distance d from its centre line. The
// clamp to 0..1 is written without branches, (|v| - |v - 1| + 1) / 2, so that
// the compiler runs the loop below several pixels at a time.
inline float coverage(float halfWidth, float d, float k)
{
    const float v = (halfWidth - d) * k + 0.5f;
    return 0.5f * (std::fabs(v) - std::fabs(v - 1.f) + 1.f);
}

struct Strokes {
    float glow, halo, body, glint; // half widths
};

// Per pixel: the combined alpha of glow, halo and body (one colour at alphas
// 0.16, 0.28 and 1 laid over each other is that colour at one alpha) and
// the glint's coverage.
void coverPixels(std::size_t n, const float *__restrict rho, const float *__restrict s3, const float *__restrict c3,
                 const float *__restrict s5, const float *__restrict c5, float *__restrict alpha,
                 float *__restrict glintCover, const float ripple[4], float R, float g, float k, Strokes h)
{
    const float a3 = ripple[0], b3 = ripple[1], a5 = ripple[2], b5 = ripple[3];
    for (std::size_t i = 0; i < n; ++i) {
        const float wave = a3 * s3[i] + b3 * c3[i] + a5 * s5[i] + b5 * c5[i];
        const float d = std::fabs(rho[i] - (R + g * wave));
        const float aGlow = 0.16f * coverage(h.glow, d, k);
        const float aHalo = 0.28f * coverage(h.halo, d, k);
        const float aBody = coverage(h.body, d, k);
        alpha[i] = aBody + (aHalo + aGlow * (1.f - aHalo)) * (1.f - aBody);
        glintCover[i] = coverage(h.glint, d, k);
    }
}

} // namespace

qreal ProAuraRingPainter::ringRadius(QSizeF box, const ProAuraMetrics &m)
{
    return std::min(box.width(), box.height()) / 2 - m.ringWidth / 2 - 0.65 * m.glow;
}

qreal ProAuraRingPainter::rippleRadius(qreal R, qreal glow, qreal theta, qreal phase)
{
    return R + glow * (0.65 * std::sin(3 * theta - phase) + 0.35 * std::sin(5 * theta + 2 * phase));
}

QPainterPath ProAuraRingPainter::liquidPath(QPointF c, qreal R, qreal glow, qreal phase)
{
    QPainterPath path;
    for (int k = 0; k <= liquidSegments; ++k) {
        const qreal theta = kTwoPi * k / liquidSegments;
        const qreal rho = rippleRadius(R, glow, theta, phase);
        const QPointF pt(c.x() + rho * std::cos(theta), c.y() + rho * std::sin(theta));
        if (k == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QRgb ProAuraRingPainter::sweepColor(std::span<const quint32> colors, std::span<const qreal> stops, qreal alpha, qreal t)
{
    const auto n = colors.size();
    if (n == 0)
        return 0;
    auto position = [&](std::size_t i) { return stops.empty() ? (n > 1 ? qreal(i) / qreal(n - 1) : 0.0) : stops[i]; };
    QColor c;
    if (n == 1 || t <= position(0)) {
        c = QColor::fromRgba(colors[0]);
    } else if (t >= position(n - 1)) {
        c = QColor::fromRgba(colors[n - 1]);
    } else {
        std::size_t i = 0;
        while (i + 1 < n && t > position(i + 1))
            ++i;
        const qreal span = position(i + 1) - position(i);
        const qreal f = span > 0 ? (t - position(i)) / span : 0.0;
        const QColor a = QColor::fromRgba(colors[i]);
        const QColor b = QColor::fromRgba(colors[i + 1]);
        c.setRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
                  float(a.blueF() + (b.blueF() - a.blueF()) * f), float(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
    }
    c.setAlphaF(float(c.alphaF() * alpha));
    return qPremultiply(c.rgba());
}

std::array<ProAuraRingPainter::Sparkle, 3> ProAuraRingPainter::sparklesFor(QPointF c, qreal R, const ProAuraMetrics &m,
                                                                           qreal phase, quint32 sparkleColor)
{
    constexpr std::array<qreal, 3> base = {0.35, 2.55, 4.45};
    std::array<Sparkle, 3> out{};
    const qreal r = m.ringWidth;
    const qreal g = m.glow;
    for (int i = 0; i < 3; ++i) {
        const qreal e = base[size_t(i)] + phase;
        const qreal t = 0.5 + 0.5 * std::sin(2 * phase + 2.1 * i);
        const qreal rho = R + 0.15 * r + g * (0.65 * std::sin(3 * e - phase) + 0.35 * std::sin(5 * e + 2 * phase));
        out[size_t(i)] = {QPointF(c.x() + rho * std::cos(e), c.y() + rho * std::sin(e)), 0.68 * r * (0.65 + 0.45 * t),
                          withAlpha(sparkleColor | 0xFF000000u, 0.22 + 0.72 * t)};
    }
    return out;
}

QPainterPath ProAuraRingPainter::sparklePath(QPointF at, qreal s)
{
    const qreal x = at.x();
    const qreal y = at.y();
    const qreal k = 0.24 * s;
    QPainterPath path;
    path.moveTo(x, y - s);
    path.quadTo(x + k, y - k, x + s, y);
    path.quadTo(x + k, y + k, x, y + s);
    path.quadTo(x - k, y + k, x - s, y);
    path.quadTo(x - k, y - k, x, y - s);
    path.closeSubpath();
    return path;
}

void ProAuraRingPainter::rasterize(QImage &image, QSizeF box, qreal scale) const
{
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    if (!preset || scale <= 0)
        return;
    const qreal R = ringRadius(box, metrics);
    if (R <= 4)
        return;
    const float r = float(metrics.ringWidth);
    const float g = float(metrics.glow);
    const float k = float(scale);
    // Half widths of the glow, halo, body and glint strokes.
    const float hGlow = 2.25f * r / 2;
    const float hHalo = 1.48f * r / 2;
    const float hBody = r / 2;
    const float hGlint = std::max(0.9f, 0.34f * r) / 2;
    const float reach = hGlow + 1.f / k;
    const GeometryKey key{image.size(),
                          box,
                          scale,
                          std::max(0.0, R - metrics.glow - reach),
                          R + metrics.glow + reach,
                          int(image.bytesPerLine())};
    const RingPixels &px = ringPixels(key);
    const std::size_t n = px.size();

    // sin(3θ - φ) and sin(5θ + 2φ) from the pixel's own sin/cos of 3θ, 5θ.
    const float ripple[4] = {float(0.65 * std::cos(phase)), float(-0.65 * std::sin(phase)),
                             float(0.35 * std::cos(2 * phase)), float(0.35 * std::sin(2 * phase))};
    thread_local std::vector<float> alphaOf, glintOf;
    alphaOf.resize(n);
    glintOf.resize(n);
    coverPixels(n, px.rho.data(), px.s3.data(), px.c3.data(), px.s5.data(), px.c5.data(), alphaOf.data(),
                glintOf.data(), ripple, float(R), g, k, {hGlow, hHalo, hBody, hGlint});

    // Then the colours round the turn, the glint on top.
    const Lut &colour = sweepLut(preset->colors, {}, preset->id);
    const Lut &glint = sweepLut(kGlintColors, kGlintStops, QStringLiteral("#glint"));
    const int bodyShift = int(std::lround(phase / kTwoPi * kLutSize));
    const int glintShift = int(std::lround((phase - 0.6) / kTwoPi * kLutSize));
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    for (std::size_t i = 0; i < n; ++i) {
        const uint alpha = uint(alphaOf[i] * 255.f + 0.5f);
        if (alpha == 0)
            continue; // the glint is narrower than the glow
        const int turn = px.turnIndex[i];
        QRgb out = byteMul(colour[size_t((turn - bodyShift) & kLutMask)], alpha);
        const uint cg = uint(glintOf[i] * 255.f + 0.5f);
        if (cg != 0) {
            const QRgb w = byteMul(glint[size_t((turn - glintShift) & kLutMask)], cg);
            out = w + byteMul(out, 255 - qAlpha(w));
        }
        bits[px.offset[i]] = out;
    }
}

void ProAuraRingPainter::paintSparkles(QPainter &p, QSizeF box) const
{
    if (!preset || !sparkles)
        return;
    const qreal R = ringRadius(box, metrics);
    if (R <= 4)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const Sparkle &s : sparklesFor(QPointF(box.width() / 2, box.height() / 2), R, metrics, phase, preset->sparkle))
        p.fillPath(sparklePath(s.centre, s.size), s.color);
    p.restore();
}

void ProAuraRingPainter::paint(QPainter &p, QSizeF box) const
{
    if (!preset || ringRadius(box, metrics) <= 4)
        return;
    // Device pixels per logical pixel where this painter draws (the combined
    // transform includes the device's pixel ratio).
    const qreal k = std::sqrt(std::abs(p.combinedTransform().determinant()));
    if (k <= 0)
        return;
    // One scratch image per size, reused from frame to frame.
    thread_local std::map<std::pair<int, int>, QImage> scratch;
    const QSize pixels(int(std::ceil(box.width() * k)), int(std::ceil(box.height() * k)));
    if (scratch.size() > 16)
        scratch.clear();
    QImage &ring = scratch[{pixels.width(), pixels.height()}];
    if (ring.isNull())
        ring = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    ring.setDevicePixelRatio(1);
    ring.fill(Qt::transparent);
    rasterize(ring, box, k);
    // At the device's own resolution the image goes on as a plain copy.
    ring.setDevicePixelRatio(k);
    p.drawImage(QPointF(0, 0), ring);
    paintSparkles(p, box);
}

bool ProAuraRingPainter::shouldRepaint(const ProAuraRingPainter &old) const
{
    const QString oldId = old.preset ? old.preset->id : QString();
    const QString newId = preset ? preset->id : QString();
    return old.phase != phase || oldId != newId || old.metrics.ringWidth != metrics.ringWidth ||
           old.sparkles != sparkles;
}

} // namespace orvane
