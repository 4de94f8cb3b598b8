#include "shared/design/canvas/mesh.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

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

std::int64_t floorDiv(std::int64_t a, std::int64_t b) // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) // b > 0
{
    return -floorDiv(-a, b);
}

// x · a / 255 for each byte of a premultiplied pixel, rounded (a in 0..255).
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t rb = (x & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((x >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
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
        s.v[i] = {std::llround(p[i].x() * double(kSub)), std::llround(p[i].y() * double(kSub))};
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

// Calls span(y, xBegin, xEnd, lambdaRow[3], lambdaStep[3]) for each row's run of
// covered pixel centres; the lambdas are the barycentric weights of the source
// vertices at the run's first pixel and their change per pixel.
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

    std::int64_t stepX[3]; // change of each edge function per pixel to the right
    for (int i = 0; i < 3; ++i)
        stepX[i] = -(s.v[(i + 1) % 3].y - s.v[i].y) * kSub;
    // Edge i is opposite vertex (i + 2) % 3: its function over the area is
    // that vertex's barycentric weight.
    const double invArea = 1.0 / double(s.area);
    double lambdaStep[3];
    for (int i = 0; i < 3; ++i)
        lambdaStep[s.order[(i + 2) % 3]] = double(stepX[i]) * invArea;

    const std::int64_t pxStart = std::int64_t(bx0) * kSub + kHalf;
    const int width = bx1 - bx0;
    for (int y = by0; y < by1; ++y) {
        const std::int64_t py = std::int64_t(y) * kSub + kHalf;
        std::int64_t kMin = 0, kMax = width - 1;
        std::int64_t e[3];
        bool empty = false;
        for (int i = 0; i < 3 && !empty; ++i) {
            e[i] = edgeAt(s, i, pxStart, py);
            const std::int64_t v = e[i] + s.bias[i];
            if (stepX[i] > 0)
                kMin = std::max(kMin, ceilDiv(-v, stepX[i]));
            else if (stepX[i] < 0)
                kMax = std::min(kMax, floorDiv(v, -stepX[i]));
            else if (v < 0)
                empty = true;
        }
        if (empty || kMin > kMax)
            continue;
        double lambdaRow[3];
        for (int i = 0; i < 3; ++i)
            lambdaRow[s.order[(i + 2) % 3]] = double(e[i] + stepX[i] * kMin) * invArea;
        span(y, bx0 + int(kMin), bx0 + int(kMax) + 1, lambdaRow, lambdaStep);
    }
}

// The texture sampled bilinearly at 16.16 texel coordinates, clamped at its
// edges, texel centres at half-integers.
struct Sampler {
    const std::uint32_t *bits;
    qsizetype stride; // in pixels
    int w, h;

    std::uint32_t operator()(std::int32_t u, std::int32_t v) const
    {
        const std::int32_t su = u - 0x8000, sv = v - 0x8000;
        const int x = su >> 16, y = sv >> 16;
        const std::uint32_t fx = std::uint32_t(su >> 8) & 0xFF, fy = std::uint32_t(sv >> 8) & 0xFF;
        const int xa = std::clamp(x, 0, w - 1), xb = std::clamp(x + 1, 0, w - 1);
        const int ya = std::clamp(y, 0, h - 1), yb = std::clamp(y + 1, 0, h - 1);
        const std::uint32_t *ra = bits + ya * stride;
        const std::uint32_t *rb = bits + yb * stride;
        const std::uint32_t top = fx ? lerp256(ra[xa], ra[xb], fx) : ra[xa];
        const std::uint32_t bottom = fx ? lerp256(rb[xa], rb[xb], fx) : rb[xa];
        return fy ? lerp256(top, bottom, fy) : top;
    }
};

std::int32_t toFixed16(double v)
{
    return std::int32_t(std::clamp<long long>(std::llround(v * 65536.0), INT32_MIN / 2, INT32_MAX / 2));
}

template <MeshComposite C> inline void put(std::uint32_t *d, std::uint32_t s)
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
        const QPointF tc[3] = {mesh.texCoords[a], mesh.texCoords[b], mesh.texCoords[c]};
        scanTriangle(s, t.clip, [&](int y, int x0, int x1, const double *row, const double *step) {
            std::int32_t u = toFixed16(row[0] * tc[0].x() + row[1] * tc[1].x() + row[2] * tc[2].x());
            std::int32_t v = toFixed16(row[0] * tc[0].y() + row[1] * tc[1].y() + row[2] * tc[2].y());
            const std::int32_t du = toFixed16(step[0] * tc[0].x() + step[1] * tc[1].x() + step[2] * tc[2].x());
            const std::int32_t dv = toFixed16(step[0] * tc[0].y() + step[1] * tc[1].y() + step[2] * tc[2].y());
            std::uint32_t *d = bits + y * stride + x0;
            std::uint32_t *const end = bits + y * stride + x1;
            if (alpha == 255) {
                for (; d != end; ++d, u += du, v += dv)
                    put<C>(d, sample(u, v));
            } else {
                for (; d != end; ++d, u += du, v += dv)
                    put<C>(d, byteMul(sample(u, v), alpha));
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
        scanTriangle(s, t.clip, [&](int y, int x0, int x1, const double *row, const double *step) {
            std::int32_t ch[4], dch[4];
            for (int k = 0; k < 4; ++k) {
                // Half a unit up front, so that truncation rounds.
                ch[k] = toFixed16(row[0] * col[0].c[k] + row[1] * col[1].c[k] + row[2] * col[2].c[k]) + 0x8000;
                dch[k] = toFixed16(step[0] * col[0].c[k] + step[1] * col[1].c[k] + step[2] * col[2].c[k]);
            }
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

// The device pixels the painter can reach, clip included.
QRect reachableDeviceRect(QPainter &painter)
{
    QPaintDevice *device = painter.device();
    QRect rect;
    if (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap)
        rect = QRect(0, 0, device->width(), device->height());
    else
        rect = QRect(0, 0, int(std::ceil(device->width() * device->devicePixelRatio())),
                     int(std::ceil(device->height() * device->devicePixelRatio())));
    if (painter.hasClipping()) {
        const QRectF clip = painter.combinedTransform().mapRect(painter.clipBoundingRect());
        rect &= clip.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    return rect;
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
    const QRect area = deviceBox.toAlignedRect() & reachableDeviceRect(painter);
    if (area.isEmpty())
        return;
    QImage scratch(area.size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(0);
    // Inside the scratch image the mesh composites over transparency; its
    // blend with the device happens when the image is drawn.
    raster(Target{&scratch, wholeImage(scratch), 255}, toDevice * QTransform::fromTranslate(-area.x(), -area.y()),
           MeshComposite::sourceOver);

    painter.save();
    const qreal dpr = painter.device()->devicePixelRatio();
    painter.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    if (composite == MeshComposite::multiply)
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(area.topLeft(), scratch);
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
