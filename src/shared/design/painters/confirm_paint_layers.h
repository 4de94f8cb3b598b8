#pragma once

// Hand-composed layers for the confirm painters. The raster engine hands every
// translucent or gradient fill of more than about a hundred spans to the image
// thread pool and waits for it, which costs far more than the drawing on a
// card-sized canvas. The painters compose such shapes here instead: in device
// pixels, into a clear layer blended the engine's way (same coverage levels,
// same rounding), and blit the layer over the card in bands of rows. Opaque
// fills, which the engine keeps on the painting thread, stay with the engine.

#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QTransform>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace orvane::confirm_paint {

// Device rows per blit or band fill: few enough that the engine blends them
// on the painting thread.
constexpr int bandRows = 48;

// A premultiplied pixel times a / 255, rounded as the raster engine rounds.
inline QRgb byteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// `src` at `coverage` (0–255) blended over `dst`, the raster engine's way.
inline QRgb over(QRgb dst, QRgb src, uint coverage)
{
    if (coverage < 255)
        src = byteMul(src, coverage);
    return src + byteMul(dst, qAlpha(~src));
}

// The raster engine's coverage level of a covered area.
inline uint coverageOf(double area)
{
    const int level = int(area * 256);
    return uint(level < 0 ? 0 : level > 255 ? 255 : level);
}

// The area of a unit pixel (centred at the origin) on the side x·n <= t of a
// line with unit normal n.
double halfPlaneArea(double t, double nx, double ny);

// ∫ clamp(u, 0, 1) du.
inline double clampIntegral(double u)
{
    return u <= 0 ? 0 : u < 1 ? u * u / 2 : u - 0.5;
}

// A colour premultiplied as the raster engine blends it.
QRgb engineColour(const QColor &colour);

// The 1,024 colours the engine looks a gradient's position up in, for these
// stops (padded).
std::vector<QRgb> gradientTable(const QGradientStops &stops);

// Whether `painter` can take hand-composed layers: it paints on an image,
// blending over at full opacity, unclipped, scaled the same along both axes
// (a mirror along x allowed) and not turned.
bool takesLayers(const QPainter &painter);

// A clear layer over a rectangle of the painter's device pixels.
class DeviceLayer {
public:
    // `pixels` is cut to the painter's image.
    DeviceLayer(const QPainter &painter, QRect pixels);
    bool isEmpty() const { return m_pixels.isEmpty(); }
    const QRect &pixels() const { return m_pixels; }
    // The layer's row at device row `y`, starting at device column pixels().left().
    QRgb *row(int y) { return m_bits + std::ptrdiff_t(y - m_pixels.top()) * m_stride; }
    QImage &image() { return m_image; }
    // Blends the layer over the painter at `opacity`, in bands of rows.
    void blendOnto(QPainter &painter, double opacity = 1) const;

private:
    QRect m_pixels;
    QImage m_image;
    QRgb *m_bits = nullptr;
    std::ptrdiff_t m_stride = 0;
};

// Blends a circle of `radius` stroked `halfWidth` to each side, in `colour`
// (premultiplied), into `layer`; centre and sizes in device pixels.
void blendRing(DeviceLayer &layer, QPointF centre, double radius, double halfWidth, QRgb colour);
// The device rectangle blendRing covers within `bounds`.
QRect ringBounds(QPointF centre, double radius, double halfWidth, const QRect &bounds);

// A disc of `radius` filled with a radial gradient around its centre of
// `gradientRadius` (device pixels): each pixel's coverage and place in the
// gradient, within `bounds`. Kept, it draws the same disc again in any colours.
class RadialDisc {
public:
    RadialDisc(QPointF centre, double radius, double gradientRadius, const QRect &bounds);
    // Blends the disc, moved by `offset` device pixels, its colours looked up in `table`.
    void blendInto(DeviceLayer &layer, const std::vector<QRgb> &table, QPoint offset = {}) const;

private:
    struct Pixel {
        int x, y;
        std::uint16_t index;
        std::uint8_t level;
    };
    std::vector<Pixel> m_pixels;
};

// Blends a disc of `radius` filled with a radial gradient around its centre of
// `gradientRadius` (device pixels), its colours looked up in `table`.
void blendRadialDisc(DeviceLayer &layer, QPointF centre, double radius, double gradientRadius,
                     const std::vector<QRgb> &table);

// Shapes of one colour drawn one after another at one opacity: each shape's
// coverage, gathered once, gives the whole drawing at any opacity from the
// sums of products of the coverages at each pixel.
class OverlapCoverage {
public:
    // Draws every shape with `draw`, which calls `shape()` after each one, on a
    // painter set up like `painter` over device `pixels`.
    OverlapCoverage(const QPainter &painter, QRect pixels,
                    const std::function<void(QPainter &, const std::function<void()> &shape)> &draw);
    const QRect &pixels() const { return m_pixels; }
    // The shapes in `colour` (its alpha the opacity of each shape) into a
    // layer, moved by `offset` device pixels.
    void blendInto(DeviceLayer &layer, const QColor &colour, QPoint offset = {}) const;

private:
    QRect m_pixels;
    // Each pixel some shape covers: where it is (from the top left of the
    // pixels, row by row) and Σc, Σcc, Σccc, Σcccc over the shapes' coverages.
    struct Covered {
        int at;
        std::array<float, 4> sums;
    };
    std::vector<Covered> m_covered;
};

} // namespace orvane::confirm_paint
