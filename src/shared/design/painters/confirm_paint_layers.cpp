/*
 * Blends rings, gradient discs and overlapping shapes into an off-screen layer in device pixels,
 * and then draws that layer through a painter. Coverage of round edges is worked out as an area by
 * halfPlaneArea, pixel by pixel, in a walk that the ring and disc functions share. takesLayers
 * tells whether a painter suits this; a DeviceLayer is then filled by the blend functions and put
 * down with blendOnto. RadialDisc and OverlapCoverage keep the coverage they computed, so it can
 * be blended again at another offset and with other colours.
 */
#include "shared/design/painters/confirm_paint_layers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRgba64>
#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane::confirm_paint {

namespace {

// Half a pixel's diagonal: a pixel whose centre is this far inside an edge is
// covered whole, this far outside it not at all.
constexpr double halfDiagonal = 0.7072;
// Entry 0 is the gradient's centre and entry 1023 its radius; the blend functions do nothing with
// a table of another size.
constexpr int tableSize = 1024;

// The columns [first, last) whose pixel centres lie within [a, b], cut to `bounds`.
std::pair<int, int> columns(double a, double b, const QRect &bounds)
{
    // The centre of pixel x is x + 0.5, hence the halves: 2.3 to 5.6 gives columns 2 to 5,
    // returned as 2 and 6. When no centre fits, last is not above first and the caller's loop does
    // not run.
    const int first = std::max(bounds.left(), int(std::ceil(a - 0.5)));
    const int last = std::min(bounds.right() + 1, int(std::floor(b - 0.5)) + 1);
    return {first, last};
}

// Walks the pixels of a round shape around `centre` whose centres lie between
// radii `inner` and `outer` (inner < 0: none cut out), row by row, within `bounds`:
// `visit(y, x, dx, dy, d)`.
template <typename Visit>
void forEachRoundPixel(QPointF centre, double inner, double outer, const QRect &bounds, Visit &&visit)
{
    // Written as a negation so that a NaN radius stops here too.
    if (!(outer > 0) || bounds.isEmpty())
        return;
    const int y0 = std::max(bounds.top(), int(std::floor(centre.y() - outer - 0.5)));
    const int y1 = std::min(bounds.bottom() + 1, int(std::ceil(centre.y() + outer + 0.5)));
    for (int y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - centre.y();
        // The row range is a little generous; rows beyond the radius are dropped here, before the
        // root of a negative number.
        if (std::abs(dy) >= outer)
            continue;
        const double xo = std::sqrt(outer * outer - dy * dy);
        // -1 marks a row that misses the hole and is walked in one run. With radii 3 and 5, dy 0.5
        // gives two runs, from 2.96 to 4.97 on either side, and dy 3.5 one run from -3.57 to 3.57.
        const double xi = inner > 0 && std::abs(dy) < inner ? std::sqrt(inner * inner - dy * dy) : -1;
        const auto run = [&](double a, double b) {
            const auto [first, last] = columns(centre.x() + a, centre.x() + b, bounds);
            for (int x = first; x < last; ++x) {
                const double dx = x + 0.5 - centre.x();
                visit(y, x, dx, dy, std::sqrt(dx * dx + dy * dy));
            }
        };
        if (xi < 0) {
            run(-xo, xo);
        } else {
            run(-xo, -xi);
            run(xi, xo);
        }
    }
}

// The covered area of a pixel at distance d from a round edge of `radius`,
// with the pixel's direction from the centre (dx, dy): inside the edge.
double insideRound(double radius, double dx, double dy, double d)
{
    if (d <= radius - halfDiagonal)
        return 1;
    if (d >= radius + halfDiagonal)
        return 0;
    // Within one pixel the edge is taken as a straight line across the direction to the centre.
    // For radius 10 and d 10.2 along x that covers 0.3 of the pixel. At the centre there is no
    // direction, so a fixed one avoids a division by zero.
    return d > 1e-9 ? halfPlaneArea(radius - d, dx / d, dy / d) : halfPlaneArea(radius, 1, 0);
}

// Walks the pixels a gradient disc covers (see blendRadialDisc):
// `visit(y, x, index into the gradient's table, coverage level)`.
template <typename Visit>
void forEachDiscPixel(QPointF centre, double radius, double gradientRadius, const QRect &bounds, Visit &&visit)
{
    if (!(gradientRadius > 0))
        return;
    const double scale = (tableSize - 1) / gradientRadius;
    // The walk goes half a diagonal past the radius to catch partly covered pixels. Beyond
    // gradientRadius the last entry repeats: with a gradient radius of 50, d 10 gives entry 205
    // and d 60 gives 1023.
    forEachRoundPixel(centre, -1, radius + halfDiagonal, bounds, [&](int y, int x, double dx, double dy, double d) {
        const uint k = coverageOf(insideRound(radius, dx, dy, d));
        if (k > 0)
            visit(y, x, std::min(tableSize - 1, int(d * scale + 0.5)), k);
    });
}

} // namespace

// The area of a unit pixel on the inner side of a line, where t is the distance from the pixel's
// centre to the line, positive when the centre is inside, and (nx, ny) is a unit normal. Mirroring
// and swapping the axes does not change the area, so only a >= b >= 0 is left to handle.
double halfPlaneArea(double t, double nx, double ny)
{
    double a = std::abs(nx);
    double b = std::abs(ny);
    if (a < b)
        std::swap(a, b);
    // How far the line has swept from the pixel's first corner; at a + b it has passed the last
    // one.
    const double u = t + (a + b) / 2;
    if (u <= 0)
        return 0;
    if (u >= a + b)
        return 1;
    // Up to b the swept part is a triangle. For a 0.8, b 0.6 and t -0.4, u is 0.3 and the area
    // 0.09 / 0.96 = 0.094. With b 0 this case and the last are not reached, so nothing divides by
    // zero.
    if (u < b)
        return u * u / (2 * a * b);
    // Between b and a the part grows evenly: t 0 with the same normal gives (0.7 - 0.3) / 0.8 =
    // 0.5.
    if (u <= a)
        return (u - b / 2) / a;
    // Past a, the uncovered corner is a triangle, taken off the whole.
    const double r = a + b - u;
    return 1 - r * r / (2 * a * b);
}

QRgb engineColour(const QColor &colour)
{
    // The engine keeps a solid colour premultiplied at 16 bits a channel and
    // narrows it for a 32-bit target.
    return qPremultiply(colour.rgba64()).toArgb32();
}

std::vector<QRgb> gradientTable(const QGradientStops &stops)
{
    // A linear gradient whose position at pixel x is x / 1023 looks each entry
    // up once: the engine keeps one table for both kinds of gradient.
    QImage row(tableSize, 1, QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::transparent);
    QLinearGradient g(0.5, 0, tableSize - 0.5, 0);
    g.setStops(stops);
    // The temporary painter ends with this statement, so the row is finished before its pixels are
    // read.
    QPainter(&row).fillRect(QRect(0, 0, tableSize, 1), g);
    const auto *pixels = reinterpret_cast<const QRgb *>(row.constScanLine(0));
    return {pixels, pixels + tableSize};
}

bool takesLayers(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image ||
        static_cast<const QImage *>(device)->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform t = painter.deviceTransform();
    // Circles must stay circles, so both axes need the same scale and no rotation. Mirroring in x
    // passes (-2 and 2), mirroring in y does not.
    return t.type() <= QTransform::TxScale && t.m22() > 0 && std::abs(std::abs(t.m11()) - t.m22()) < 1e-9 &&
           !painter.hasClipping() && painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.opacity() >= 1;
}

DeviceLayer::DeviceLayer(const QPainter &painter, QRect pixels)
{
    // Pixels outside the target image are cut away first, so no memory or blending goes to them.
    if (painter.device() && painter.device()->devType() == QInternal::Image)
        pixels &= static_cast<const QImage *>(painter.device())->rect();
    if (pixels.isEmpty())
        return;
    m_pixels = pixels;
    m_image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    // The pointer is good only while m_image keeps this buffer; the stride beside it counts
    // pixels, not bytes.
    m_bits = reinterpret_cast<QRgb *>(m_image.bits());
    m_stride = m_image.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb));
}

void DeviceLayer::blendOnto(QPainter &painter, double opacity) const
{
    if (m_pixels.isEmpty() || !(opacity > 0))
        return;
    painter.save();
    // Undoes the whole device transform, pixel ratio included, so a layer pixel lands on one
    // device pixel: at ratio 2 the world transform becomes a scale of 0.5. The transform must be
    // invertible.
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    // This replaces the painter's opacity instead of multiplying it, until restore() brings it
    // back.
    painter.setOpacity(std::min(opacity, 1.0));
    for (int y = 0; y < m_image.height(); y += bandRows)
        painter.drawImage(QPoint(m_pixels.left(), m_pixels.top() + y), m_image,
                          QRect(0, y, m_image.width(), std::min(bandRows, m_image.height() - y)));
    painter.restore();
}

void blendRing(DeviceLayer &layer, QPointF centre, double radius, double halfWidth, QRgb colour)
{
    if (layer.isEmpty() || !(halfWidth > 0) || qAlpha(colour) == 0)
        return;
    const double outer = radius + halfWidth;
    const double inner = radius - halfWidth;
    const QRect &bounds = layer.pixels();
    forEachRoundPixel(centre, inner - halfDiagonal, outer + halfDiagonal, bounds,
                      [&](int y, int x, double dx, double dy, double d) {
                          // A ring is the outer disc less the inner one, which also holds for
                          // lines thinner than a pixel: radius 10 and half width 0.25 at d 10
                          // along x give 0.75 - 0.25 = 0.5.
                          const double area = insideRound(outer, dx, dy, d) - insideRound(inner, dx, dy, d);
                          const uint k = coverageOf(area);
                          if (k > 0) {
                              QRgb &pixel = layer.row(y)[x - bounds.left()];
                              pixel = over(pixel, colour, k);
                          }
                      });
}

QRect ringBounds(QPointF centre, double radius, double halfWidth, const QRect &bounds)
{
    // The edges start inside out, so the first pixel visited sets all four; if none is, right
    // stays below left and the result is a null rectangle.
    int left = bounds.right() + 1, right = bounds.left() - 1, top = bounds.bottom() + 1, bottom = bounds.top() - 1;
    // These are the radii blendRing walks, so the result holds each pixel it can touch within the
    // same bounds.
    forEachRoundPixel(centre, radius - halfWidth - halfDiagonal, radius + halfWidth + halfDiagonal, bounds,
                      [&](int y, int x, double, double, double) {
                          left = std::min(left, x);
                          right = std::max(right, x);
                          top = std::min(top, y);
                          bottom = std::max(bottom, y);
                      });
    return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

RadialDisc::RadialDisc(QPointF centre, double radius, double gradientRadius, const QRect &bounds)
{
    // Pixels outside bounds are not stored, so a later offset moves the cut edge along and brings
    // nothing back.
    forEachDiscPixel(centre, radius, gradientRadius, bounds, [&](int y, int x, int index, uint level) {
        m_pixels.push_back({x, y, std::uint16_t(index), std::uint8_t(level)});
    });
}

void RadialDisc::blendInto(DeviceLayer &layer, const std::vector<QRgb> &table, QPoint offset) const
{
    if (layer.isEmpty() || table.size() != std::size_t(tableSize))
        return;
    const QRect &bounds = layer.pixels();
    // The layer's bounds are shifted back once, instead of each pixel forward. For a layer
    // starting at 100 and offset 30, left is 70, and stored x 75 goes to column 5.
    const int left = bounds.left() - offset.x(), right = bounds.right() - offset.x();
    const int top = bounds.top() - offset.y(), bottom = bounds.bottom() - offset.y();
    for (const Pixel &p : m_pixels) {
        if (p.x < left || p.x > right || p.y < top || p.y > bottom)
            continue;
        QRgb &pixel = layer.row(p.y + offset.y())[p.x - left];
        pixel = over(pixel, table[p.index], p.level);
    }
}

void blendRadialDisc(DeviceLayer &layer, QPointF centre, double radius, double gradientRadius,
                     const std::vector<QRgb> &table)
{
    if (layer.isEmpty() || table.size() != std::size_t(tableSize))
        return;
    const int left = layer.pixels().left();
    // The same walk as RadialDisc makes, blended at once and cut to the layer, with nothing kept.
    forEachDiscPixel(centre, radius, gradientRadius, layer.pixels(), [&](int y, int x, int index, uint level) {
        QRgb &pixel = layer.row(y)[x - left];
        pixel = over(pixel, table[std::size_t(index)], level);
    });
}

// Gathers, for each pixel, the sums of products of the shapes' coverages: singles, pairs, threes
// and fours. draw must call the function it is given after each shape: shapes painted without a
// call between them count as one, and a last shape without a call is lost.
OverlapCoverage::OverlapCoverage(const QPainter &painter, QRect pixels,
                                 const std::function<void(QPainter &, const std::function<void()> &)> &draw)
    : m_pixels(pixels)
{
    if (pixels.isEmpty())
        return;
    std::vector<std::array<float, 4>> sums(std::size_t(pixels.width()) * std::size_t(pixels.height()),
                                           std::array<float, 4>{0, 0, 0, 0});
    QImage mask(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    // The painter's own device transform, moved so that the top left of pixels falls on the mask's
    // origin.
    p.setTransform(painter.deviceTransform() * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
    // Each shape is painted opaque on the clear mask, which leaves its
    // coverage in the alpha, folded into the sums and cleared again.
    const auto fold = [&] {
        for (int y = 0; y < mask.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(mask.scanLine(y));
            std::array<float, 4> *row = sums.data() + std::size_t(y) * std::size_t(mask.width());
            for (int x = 0; x < mask.width(); ++x) {
                if (line[x] == 0)
                    continue;
                const float c = float(qAlpha(line[x])) / 255.0f;
                std::array<float, 4> &s = row[x];
                // Highest first, because each sum needs the next lower one from before this shape.
                // Two shapes of 0.5 give s[0] = 1 and s[1] = 0.25.
                s[3] += s[2] * c;
                s[2] += s[1] * c;
                s[1] += s[0] * c;
                s[0] += c;
                line[x] = 0;
            }
        }
    };
    draw(p, fold);
    for (std::size_t i = 0; i < sums.size(); ++i)
        if (sums[i][0] > 0)
            m_covered.push_back({int(i), sums[i]});
}

void OverlapCoverage::blendInto(DeviceLayer &layer, const QColor &colour, QPoint offset) const
{
    if (m_covered.empty() || layer.isEmpty())
        return;
    // Each shape blends `a` of the colour over what is there: after all of them
    // a pixel holds 1 − Π(1 − a·c) of it, which the sums expand.
    const double a = qAlpha(engineColour(colour)) / 255.0;
    if (!(a > 0))
        return;
    const QRgb rgb = colour.rgb();
    const QRect at = m_pixels.translated(offset);
    const QRect &bounds = layer.pixels();
    const int left = bounds.left(), right = bounds.right(), top = bounds.top(), bottom = bounds.bottom();
    for (const Covered &covered : m_covered) {
        // The index was counted row by row over m_pixels, so its width turns it back into x and y.
        const int x = at.left() + covered.at % at.width();
        const int y = at.top() + covered.at / at.width();
        if (x < left || x > right || y < top || y > bottom)
            continue;
        const std::array<float, 4> &s = covered.sums;
        // For a 0.5 and two full shapes the sums are 2 and 1, and 0.5 * (2 - 0.5) = 0.75, the same
        // as 1 - 0.5 * 0.5. Terms past four overlapping shapes are left out, and the clamp holds
        // the result in range.
        const double alpha = std::clamp(a * (s[0] - a * (s[1] - a * (s[2] - a * s[3]))), 0.0, 1.0);
        const uint level = uint(alpha * 255 + 0.5);
        if (level == 0)
            continue;
        // A premultiplied channel may not exceed its alpha, so rounding is capped at level.
        const auto channel = [&](int c) { return int(std::min(double(level), c * alpha + 0.5)); };
        QRgb &out = layer.row(y)[x - bounds.left()];
        // Coverage is already part of alpha, so the colour goes on at the full level of 255.
        out = over(out, qRgba(channel(qRed(rgb)), channel(qGreen(rgb)), channel(qBlue(rgb)), int(level)), 255);
    }
}

} // namespace orvane::confirm_paint
