#include "shared/design/canvas/mesh.h"

#include "shared/design/canvas/device_area.h"
#include "shared/design/canvas/pixel_math.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orvane::canvas {
namespace {

// Vertices are snapped to 1/256 of a device pixel; edge functions are then
// exact 64-bit integers, so two triangles sharing an edge agree on every
// pixel centre along it.
constexpr int kSubBits = 8;
constexpr std::int64_t kSub = std::int64_t(1) << kSubBits;
constexpr std::int64_t kHalf = kSub / 2;
// Far beyond any canvas, and small enough that no edge product overflows.
constexpr double kMaxCoordinate = 1 << 20;

// Rounds half away from zero, without a library call.
inline std::int64_t roundToInt64(double v)
{
    return v >= 0 ? std::int64_t(v + 0.5) : -std::int64_t(-v + 0.5);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) // b > 0
{
    return -floorDiv(-a, b);
}

// a · (256 − t) + b · t over 256, per byte (t in 0..256).
inline std::uint32_t lerp256(std::uint32_t a, std::uint32_t b, std::uint32_t t)
{
    const std::uint32_t s = 256 - t;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * s + (b & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * s + ((b >> 8) & 0x00FF00FFu) * t) & 0xFF00FF00u;
    return rb | ag;
}

inline std::uint32_t sourceOver(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t sa = s >> 24;
    if (sa == 255)
        return s;
    if (sa == 0 && s == 0)
        return d;
    const std::uint32_t rest = byteMul(d, 255 - sa);
    // No byte overflows: s ≤ sa per channel and rest ≤ 255 − sa.
    return s + rest;
}

inline std::uint32_t multiply(std::uint32_t s, std::uint32_t d)
{
    const int sa = int(s >> 24), da = int(d >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int sc = int((s >> shift) & 0xFF), dc = int((d >> shift) & 0xFF);
        const int t = sc * (255 - da) + dc * (255 - sa) + sc * dc;
        const int v = std::min(255, (t + 127) / 255);
        out |= std::uint32_t(v) << shift;
    }
    return out;
}

struct DeviceVertex {
    std::int64_t x, y; // fixed point
};

// One triangle set up for scanning: its three edges, oriented so that the
// inside is where all edge functions are ≥ 0 (> 0 on edges that are not
// top or left), and the barycentric gradients.
struct Setup {
    DeviceVertex v[3];
    std::int64_t area = 0; // twice the signed area, in fixed² units, > 0
    std::int64_t bias[3] = {};
    int order[3] = {0, 1, 2}; // which source vertex each v[] is
};

// Edge i runs from v[i] to v[(i + 1) % 3]; its function is positive inside.
inline std::int64_t edgeAt(const Setup &s, int i, std::int64_t px, std::int64_t py)
{
    const DeviceVertex &a = s.v[i];
    const DeviceVertex &b = s.v[(i + 1) % 3];
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

bool setUp(Setup &s, const QPointF (&p)[3])
{
    for (const QPointF &q : p) {
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()) || std::abs(q.x()) > kMaxCoordinate ||
            std::abs(q.y()) > kMaxCoordinate)
            return false;
    }
    for (int i = 0; i < 3; ++i)
        s.v[i] = {roundToInt64(p[i].x() * double(kSub)), roundToInt64(p[i].y() * double(kSub))};
    s.area = edgeAt(s, 0, s.v[2].x, s.v[2].y);
    if (s.area == 0)
        return false;
    if (s.area < 0) {
        std::swap(s.v[1], s.v[2]);
        std::swap(s.order[1], s.order[2]);
        s.area = -s.area;
    }
    for (int i = 0; i < 3; ++i) {
        const DeviceVertex &a = s.v[i];
        const DeviceVertex &b = s.v[(i + 1) % 3];
        const std::int64_t dy = b.y - a.y, dx = b.x - a.x;
        // With y down and this winding, a top edge runs rightwards and a left
        // edge upwards; pixel centres on them belong to this triangle.
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        s.bias[i] = topLeft ? 0 : -1;
    }
    return true;
}

struct Bounds {
    int x0, y0, x1, y1; // inclusive-exclusive pixel range
};

// Calls span(y, xBegin, xEnd) for each row's run of covered pixel centres.
// Each edge's boundary is walked on from the row above, so a row costs a few
// integer steps.
template <typename Span> void scanTriangle(const Setup &s, const Bounds &clip, Span &&span)
{
    std::int64_t minX = s.v[0].x, maxX = minX, minY = s.v[0].y, maxY = minY;
    for (int i = 1; i < 3; ++i) {
        minX = std::min(minX, s.v[i].x);
        maxX = std::max(maxX, s.v[i].x);
        minY = std::min(minY, s.v[i].y);
        maxY = std::max(maxY, s.v[i].y);
    }
    // Pixels whose centres (x · 256 + 128) can lie in the box.
    const int bx0 = int(std::max<std::int64_t>(clip.x0, ceilDiv(minX - kHalf, kSub)));
    const int bx1 = int(std::min<std::int64_t>(clip.x1, floorDiv(maxX - kHalf, kSub) + 1));
    const int by0 = int(std::max<std::int64_t>(clip.y0, ceilDiv(minY - kHalf, kSub)));
    const int by1 = int(std::min<std::int64_t>(clip.y1, floorDiv(maxY - kHalf, kSub) + 1));
    if (bx0 >= bx1 || by0 >= by1)
        return;

    const std::int64_t width = bx1 - bx0;
    // Per edge: its change per pixel right and down, its boundary k on the
    // current row (the first inside pixel of a left edge, the last of a right
    // one, relative to bx0), and its function plus bias at that pixel.
    std::int64_t stepX[3], stepY[3], k[3], at[3];
    for (int i = 0; i < 3; ++i) {
        stepX[i] = -(s.v[(i + 1) % 3].y - s.v[i].y) * kSub;
        stepY[i] = (s.v[(i + 1) % 3].x - s.v[i].x) * kSub;
        const std::int64_t e =
            edgeAt(s, i, std::int64_t(bx0) * kSub + kHalf, std::int64_t(by0) * kSub + kHalf) + s.bias[i];
        // The first row's boundary, guessed in floating point and then
        // walked exactly.
        const double v = double(e);
        if (stepX[i] > 0)
            k[i] = std::int64_t(std::clamp(std::ceil(-v / double(stepX[i])), 0.0, double(width)));
        else if (stepX[i] < 0)
            k[i] = std::int64_t(std::clamp(std::floor(v / double(-stepX[i])), -1.0, double(width - 1)));
        else
            k[i] = 0;
        at[i] = e + k[i] * stepX[i];
    }
    for (int y = by0; y < by1; ++y) {
        std::int64_t kMin = 0, kMax = width - 1;
        bool empty = false;
        for (int i = 0; i < 3; ++i) {
            const std::int64_t step = stepX[i];
            if (step > 0) { // inside from the boundary rightwards
                while (k[i] > 0 && at[i] - step >= 0) {
                    at[i] -= step;
                    --k[i];
                }
                while (k[i] < width && at[i] < 0) {
                    at[i] += step;
                    ++k[i];
                }
                kMin = std::max(kMin, k[i]);
            } else if (step < 0) { // inside from the boundary leftwards
                while (k[i] < width - 1 && at[i] + step >= 0) {
                    at[i] += step;
                    ++k[i];
                }
                while (k[i] >= 0 && at[i] < 0) {
                    at[i] -= step;
                    --k[i];
                }
                kMax = std::min(kMax, k[i]);
            } else {
                empty = empty || at[i] < 0;
            }
            at[i] += stepY[i];
        }
        if (!empty && kMin <= kMax)
            span(y, bx0 + int(kMin), bx0 + int(kMax) + 1);
    }
}

// An attribute interpolated across a triangle, in 32.32 fixed point: its value
// at the centre of pixel (x, y) is at + (x − ox) · dx + (y − oy) · dy.
struct Plane {
    std::int64_t at = 0, dx = 0, dy = 0;
    int ox = 0, oy = 0;

    std::int64_t valueAt(int x, int y) const { return at + std::int64_t(x - ox) * dx + std::int64_t(y - oy) * dy; }
};

constexpr double kPlaneOne = 4294967296.0; // 2^32

// The plane through the values f of the source vertices 0, 1, 2.
Plane planeOf(const Setup &s, const double (&f)[3])
{
    Plane plane;
    // Measured from the pixel holding the first vertex, so that the values stay
    // small and exact.
    plane.ox = int(floorDiv(s.v[0].x, kSub));
    plane.oy = int(floorDiv(s.v[0].y, kSub));
    const std::int64_t cx = std::int64_t(plane.ox) * kSub + kHalf, cy = std::int64_t(plane.oy) * kSub + kHalf;
    double at = 0, dx = 0, dy = 0;
    for (int i = 0; i < 3; ++i) {
        // Edge i over the area is the weight of the vertex facing it.
        const double value = f[s.order[(i + 2) % 3]];
        const DeviceVertex &a = s.v[i], &b = s.v[(i + 1) % 3];
        at += value * double(edgeAt(s, i, cx, cy));
        dx += value * double(-(b.y - a.y) * kSub);
        dy += value * double((b.x - a.x) * kSub);
    }
    const double scale = kPlaneOne / double(s.area);
    plane.at = roundToInt64(at * scale);
    plane.dx = roundToInt64(dx * scale);
    plane.dy = roundToInt64(dy * scale);
    return plane;
}

// 32.32 to 16.16, rounded, kept within a range whose sums cannot overflow.
inline std::int32_t to16(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>((v + 0x8000) >> 16, INT32_MIN / 2, INT32_MAX / 2));
}

// The texture sampled bilinearly at 16.16 texel coordinates, texel centres at
// half-integers. Clamped reads the edge texels for coordinates beyond them;
// unclamped needs both neighbours of every sample inside the texture.
struct Sampler {
    const std::uint32_t *bits;
    qsizetype stride; // in pixels
    int w, h;

    template <bool Clamped> Q_ALWAYS_INLINE std::uint32_t at(std::int32_t u, std::int32_t v) const
    {
        const std::int32_t su = u - 0x8000, sv = v - 0x8000;
        int xa = su >> 16, ya = sv >> 16;
        int xb = xa + 1, yb = ya + 1;
        if constexpr (Clamped) {
            xa = std::clamp(xa, 0, w - 1);
            xb = std::clamp(xb, 0, w - 1);
            ya = std::clamp(ya, 0, h - 1);
            yb = std::clamp(yb, 0, h - 1);
        }
        const std::uint32_t fx = std::uint32_t(su >> 8) & 0xFF, fy = std::uint32_t(sv >> 8) & 0xFF;
        const std::uint32_t *ra = bits + ya * stride;
        const std::uint32_t *rb = bits + yb * stride;
#ifdef __SSE2__
        if constexpr (!Clamped) {
            // Both texels of a row are neighbours in memory: one 64-bit load
            // per row, the blend in 16-bit lanes (255 · 256 fits).
            const __m128i zero = _mm_setzero_si128();
            const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(ra + xa)), zero);
            const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(rb + xa)), zero);
            const __m128i column = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - fy))),
                                                                _mm_mullo_epi16(bottom, _mm_set1_epi16(short(fy)))),
                                                  8);
            const __m128i weights = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - fx)), _mm_set1_epi16(short(fx)));
            const __m128i both = _mm_mullo_epi16(column, weights);
            const __m128i sum = _mm_srli_epi16(_mm_add_epi16(both, _mm_srli_si128(both, 8)), 8);
            return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
        }
#endif
        // A weight of 0 gives the first texel exactly.
        return lerp256(lerp256(ra[xa], ra[xb], fx), lerp256(rb[xa], rb[xb], fx), fy);
    }

    // Whether every sample between two 16.16 coordinates has both its
    // neighbours inside the texture.
    bool inside(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1) const
    {
        const std::int64_t lo = 0x8000;
        const std::int64_t hiU = (std::int64_t(w - 1) << 16) + 0x8000, hiV = (std::int64_t(h - 1) << 16) + 0x8000;
        return std::min(u0, u1) >= lo && std::max(u0, u1) < hiU && std::min(v0, v1) >= lo && std::max(v0, v1) < hiV;
    }
};

template <MeshComposite C> Q_ALWAYS_INLINE void put(std::uint32_t *d, std::uint32_t s)
{
    if constexpr (C == MeshComposite::sourceOver)
        *d = sourceOver(s, *d);
    else
        *d = multiply(s, *d);
}

// What every draw shares: the target, where it may draw and how strongly.
struct Target {
    QImage *image;
    Bounds clip;
    std::uint32_t alpha = 255; // the source's overall strength
};

template <MeshComposite C, bool Clamped, bool Faded>
void texturedRun(std::uint32_t *d, std::uint32_t *end, const Sampler &sample, std::int32_t u, std::int32_t v,
                 std::int32_t du, std::int32_t dv, std::uint32_t alpha)
{
    for (; d != end; ++d, u += du, v += dv) {
        const std::uint32_t s = sample.at<Clamped>(u, v);
        put<C>(d, Faded ? byteMul(s, alpha) : s);
    }
}

#ifdef __SSE2__
// The common run, sampling and compositing "over" in 16-bit lanes at full
// strength. The same arithmetic as the scalar path.
template <bool Clamped>
void texturedRunOver(std::uint32_t *d, std::uint32_t *end, const Sampler &sample, std::int32_t u, std::int32_t v,
                     std::int32_t du, std::int32_t dv)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    for (; d != end; ++d, u += du, v += dv) {
        const std::int32_t su = u - 0x8000, sv = v - 0x8000;
        __m128i topTexels, bottomTexels; // the two neighbours of each row, side by side
        if constexpr (Clamped) {
            const int x = su >> 16, y = sv >> 16;
            const int xa = std::clamp(x, 0, sample.w - 1), xb = std::clamp(x + 1, 0, sample.w - 1);
            const std::uint32_t *ra = sample.bits + std::clamp(y, 0, sample.h - 1) * sample.stride;
            const std::uint32_t *rb = sample.bits + std::clamp(y + 1, 0, sample.h - 1) * sample.stride;
            topTexels = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(ra[xa])), _mm_cvtsi32_si128(int(ra[xb])));
            bottomTexels = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(rb[xa])), _mm_cvtsi32_si128(int(rb[xb])));
        } else {
            const std::uint32_t *ra = sample.bits + (sv >> 16) * sample.stride + (su >> 16);
            topTexels = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(ra));
            bottomTexels = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(ra + sample.stride));
        }
        // Four transparent texels sample to transparency, which leaves the
        // destination as it is (the texture's margins and faded top).
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(topTexels, bottomTexels), zero)) == 0xFFFF)
            continue;
        // a · (256 − f) + b · f over 256 is a + (b − a) · f / 256, floored:
        // the high half of ((b − a) · 128) · (f · 2), one multiply per step.
        // Twice the weights, in the first two 16-bit lanes.
        const __m128i weights = _mm_cvtsi32_si128(((su >> 7) & 0x1FE) | (((sv >> 7) & 0x1FE) << 16));
        const __m128i fy = _mm_shuffle_epi32(_mm_shufflelo_epi16(weights, _MM_SHUFFLE(1, 1, 1, 1)), 0);
        const __m128i fx = _mm_shufflelo_epi16(weights, 0);
        const __m128i top = _mm_unpacklo_epi8(topTexels, zero);
        const __m128i bottom = _mm_unpacklo_epi8(bottomTexels, zero);
        const __m128i column = _mm_add_epi16(top, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(bottom, top), 7), fy));
        const __m128i right = _mm_srli_si128(column, 8);
        const __m128i src = _mm_add_epi16(column, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(right, column), 7), fx));
        const std::uint32_t packed = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(src, zero)));
        if ((packed >> 24) == 255) { // opaque: the blend would give the source
            *d = packed;
            continue;
        }
        // d · (255 − sa) / 255, rounded as byteMul does.
        const __m128i rest = _mm_sub_epi16(full, _mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)));
        const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(*d)), zero);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(dst, rest), half);
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        *d = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(src, t), zero)));
    }
}
#endif

template <MeshComposite C>
void rasterTextured(const Target &t, const QTransform &toDevice, const TexturedMesh &mesh, const QImage &texture)
{
    const Sampler sample{reinterpret_cast<const std::uint32_t *>(texture.constBits()), texture.bytesPerLine() / 4,
                         texture.width(), texture.height()};
    auto *bits = reinterpret_cast<std::uint32_t *>(const_cast<uchar *>(t.image->constBits()));
    const qsizetype stride = t.image->bytesPerLine() / 4;
    const std::size_t vertexCount = std::min(mesh.positions.size(), mesh.texCoords.size());
    const std::uint32_t alpha = t.alpha;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint16_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        const QPointF p[3] = {toDevice.map(mesh.positions[a]), toDevice.map(mesh.positions[b]),
                              toDevice.map(mesh.positions[c])};
        Setup s;
        if (!setUp(s, p))
            continue;
        const double us[3] = {mesh.texCoords[a].x(), mesh.texCoords[b].x(), mesh.texCoords[c].x()};
        const double vs[3] = {mesh.texCoords[a].y(), mesh.texCoords[b].y(), mesh.texCoords[c].y()};
        const Plane pu = planeOf(s, us), pv = planeOf(s, vs);
        const std::int32_t du = to16(pu.dx), dv = to16(pv.dx);
        scanTriangle(s, t.clip, [&](int y, int x0, int x1) {
            const std::int32_t u = to16(pu.valueAt(x0, y)), v = to16(pv.valueAt(x0, y));
            std::uint32_t *d = bits + y * stride + x0;
            std::uint32_t *const end = bits + y * stride + x1;
            const std::int64_t last = x1 - x0 - 1;
            const bool inside = sample.inside(u, v, u + std::int64_t(du) * last, v + std::int64_t(dv) * last);
            if (alpha == 255) {
#ifdef __SSE2__
                if (C == MeshComposite::sourceOver) {
                    if (inside)
                        texturedRunOver<false>(d, end, sample, u, v, du, dv);
                    else
                        texturedRunOver<true>(d, end, sample, u, v, du, dv);
                    return;
                }
#endif
                if (inside)
                    texturedRun<C, false, false>(d, end, sample, u, v, du, dv, alpha);
                else
                    texturedRun<C, true, false>(d, end, sample, u, v, du, dv, alpha);
            } else {
                if (inside)
                    texturedRun<C, false, true>(d, end, sample, u, v, du, dv, alpha);
                else
                    texturedRun<C, true, true>(d, end, sample, u, v, du, dv, alpha);
            }
        });
    }
}

// A vertex colour modulated by the paint colour and premultiplied, as 16.16
// channels (a, r, g, b).
struct ChannelColor {
    double c[4];
};

ChannelColor modulated(QRgb vertex, QRgb paint, std::uint32_t alpha)
{
    const double a = qAlpha(vertex) * qAlpha(paint) / 255.0 * alpha / 255.0;
    const double r = qRed(vertex) * qRed(paint) / 255.0;
    const double g = qGreen(vertex) * qGreen(paint) / 255.0;
    const double b = qBlue(vertex) * qBlue(paint) / 255.0;
    // Premultiply with the same rounding as the rest of the pipeline.
    const auto premul = [a](double ch) { return std::round(ch * std::round(a) / 255.0); };
    return {{std::round(a), premul(r), premul(g), premul(b)}};
}

template <MeshComposite C> void rasterColored(const Target &t, const QTransform &toDevice, const ColoredMesh &mesh)
{
    auto *bits = reinterpret_cast<std::uint32_t *>(const_cast<uchar *>(t.image->constBits()));
    const qsizetype stride = t.image->bytesPerLine() / 4;
    const std::size_t vertexCount = std::min(mesh.positions.size(), mesh.colors.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint16_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        const QPointF p[3] = {toDevice.map(mesh.positions[a]), toDevice.map(mesh.positions[b]),
                              toDevice.map(mesh.positions[c])};
        Setup s;
        if (!setUp(s, p))
            continue;
        const ChannelColor col[3] = {modulated(mesh.colors[a], mesh.paintColor, t.alpha),
                                     modulated(mesh.colors[b], mesh.paintColor, t.alpha),
                                     modulated(mesh.colors[c], mesh.paintColor, t.alpha)};
        Plane planes[4];
        std::int32_t dch[4];
        for (int k = 0; k < 4; ++k) {
            const double f[3] = {col[0].c[k], col[1].c[k], col[2].c[k]};
            planes[k] = planeOf(s, f);
            dch[k] = to16(planes[k].dx);
        }
        scanTriangle(s, t.clip, [&](int y, int x0, int x1) {
            std::int32_t ch[4];
            for (int k = 0; k < 4; ++k) // half a unit up front, so that truncation rounds
                ch[k] = to16(planes[k].valueAt(x0, y)) + 0x8000;
            std::uint32_t *d = bits + y * stride + x0;
            std::uint32_t *const end = bits + y * stride + x1;
            for (; d != end; ++d) {
                const std::uint32_t av = std::uint32_t(std::clamp(ch[0] >> 16, 0, 255));
                const std::uint32_t rv = std::uint32_t(std::clamp(ch[1] >> 16, 0, int(av)));
                const std::uint32_t gv = std::uint32_t(std::clamp(ch[2] >> 16, 0, int(av)));
                const std::uint32_t bv = std::uint32_t(std::clamp(ch[3] >> 16, 0, int(av)));
                put<C>(d, (av << 24) | (rv << 16) | (gv << 8) | bv);
                for (int k = 0; k < 4; ++k)
                    ch[k] += dch[k];
            }
        });
    }
}

Bounds wholeImage(const QImage &image)
{
    return {0, 0, image.width(), image.height()};
}

QImage premultipliedTexture(const QImage &texture)
{
    return texture.format() == QImage::Format_ARGB32_Premultiplied
               ? texture
               : texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void rasterTexturedInto(const Target &t, const QTransform &toDevice, const TexturedMesh &mesh, const QImage &texture,
                        MeshComposite composite)
{
    if (texture.isNull() || t.image->isNull() || t.image->format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const QImage tex = premultipliedTexture(texture);
    if (composite == MeshComposite::multiply)
        rasterTextured<MeshComposite::multiply>(t, toDevice, mesh, tex);
    else
        rasterTextured<MeshComposite::sourceOver>(t, toDevice, mesh, tex);
}

void rasterColoredInto(const Target &t, const QTransform &toDevice, const ColoredMesh &mesh, MeshComposite composite)
{
    if (t.image->isNull() || t.image->format() != QImage::Format_ARGB32_Premultiplied)
        return;
    if (composite == MeshComposite::multiply)
        rasterColored<MeshComposite::multiply>(t, toDevice, mesh);
    else
        rasterColored<MeshComposite::sourceOver>(t, toDevice, mesh);
}

// The painter's device as an image we may draw into directly, or null.
QImage *directTarget(QPainter &painter)
{
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    // A redirected or non-raster engine keeps its own buffer.
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster)
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    return image->format() == QImage::Format_ARGB32_Premultiplied ? image : nullptr;
}

template <typename Positions, typename Raster>
void drawThroughPainter(QPainter &painter, const Positions &positions, MeshComposite composite, Raster &&raster)
{
    if (positions.empty() || !painter.isActive() || painter.opacity() <= 0)
        return;
    const QTransform toDevice = painter.combinedTransform();
    if (QImage *direct = directTarget(painter)) {
        const std::uint32_t alpha = std::uint32_t(std::lround(std::clamp(painter.opacity(), 0.0, 1.0) * 255));
        raster(Target{direct, wholeImage(*direct), alpha}, toDevice, composite);
        return;
    }
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const QPointF &p : positions) {
        const QPointF d = toDevice.map(p);
        minX = std::min(minX, d.x());
        maxX = std::max(maxX, d.x());
        minY = std::min(minY, d.y());
        maxY = std::max(maxY, d.y());
    }
    if (!(minX <= maxX && minY <= maxY))
        return;
    const QRectF deviceBox(QPointF(std::max(minX, -kMaxCoordinate), std::max(minY, -kMaxCoordinate)),
                           QPointF(std::min(maxX, kMaxCoordinate), std::min(maxY, kMaxCoordinate)));
    const QRect area = deviceBox.toAlignedRect() & visibleDeviceRect(painter);
    if (area.isEmpty())
        return;
    // The scratch pixels are kept per thread, so that a frame's meshes do not
    // each map and fault in fresh memory.
    thread_local std::vector<std::uint32_t> scratchPixels;
    const std::size_t count = std::size_t(area.width()) * std::size_t(area.height());
    if (scratchPixels.size() < count) {
        try {
            scratchPixels.resize(count);
        } catch (const std::bad_alloc &) {
            return; // no memory for the scratch pixels: the mesh is left out
        }
    }
    std::memset(scratchPixels.data(), 0, count * sizeof(std::uint32_t));
    QImage scratch(reinterpret_cast<uchar *>(scratchPixels.data()), area.width(), area.height(),
                   qsizetype(area.width()) * 4, QImage::Format_ARGB32_Premultiplied);
    // Inside the scratch image the mesh composites over transparency; its
    // blend with the device happens when the image is drawn.
    raster(Target{&scratch, wholeImage(scratch), 255}, toDevice * QTransform::fromTranslate(-area.x(), -area.y()),
           MeshComposite::sourceOver);

    painter.save();
    if (composite == MeshComposite::multiply)
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    drawDeviceImage(painter, area.topLeft(), scratch);
    painter.restore();
}

} // namespace

void rasterize(QImage &target, const QTransform &toDevice, const TexturedMesh &mesh, const QImage &texture,
               MeshComposite composite)
{
    rasterTexturedInto(Target{&target, wholeImage(target), 255}, toDevice, mesh, texture, composite);
}

void rasterize(QImage &target, const QTransform &toDevice, const ColoredMesh &mesh, MeshComposite composite)
{
    rasterColoredInto(Target{&target, wholeImage(target), 255}, toDevice, mesh, composite);
}

void drawMesh(QPainter &painter, const TexturedMesh &mesh, const QImage &texture, MeshComposite composite)
{
    if (texture.isNull())
        return;
    const QImage tex = premultipliedTexture(texture);
    drawThroughPainter(painter, mesh.positions, composite,
                       [&](const Target &t, const QTransform &toDevice, MeshComposite c) {
                           rasterTexturedInto(t, toDevice, mesh, tex, c);
                       });
}

void drawMesh(QPainter &painter, const ColoredMesh &mesh, MeshComposite composite)
{
    drawThroughPainter(
        painter, mesh.positions, composite,
        [&](const Target &t, const QTransform &toDevice, MeshComposite c) { rasterColoredInto(t, toDevice, mesh, c); });
}

} // namespace orvane::canvas
