#include "shared/design/canvas/blur.h"

#include "shared/design/canvas/device_area.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orvane::canvas {
namespace {

// 22 fraction bits: fine enough for the thin taps of a wide kernel, and a
// whole kernel over 8-bit samples still sums within 32 bits.
constexpr int kWeightBits = 22;
constexpr std::int32_t kWeightOne = 1 << kWeightBits;
constexpr int kMaxReach = 1 << 20;

// The half kernel of a Gaussian of sigma: taps[0] is the centre, taps[i] the
// weight of both samples i pixels away, each the Gaussian's integral over its
// pixel, normalised over the whole reach. Only taps up to `limit` are made
// (further ones never meet a sample); a whole kernel's integer weights sum to
// exactly one, so flat areas stay flat.
std::vector<std::int32_t> halfKernel(double sigma, int limit)
{
    const int reach = blurReach(sigma);
    const int count = std::min(reach, std::max(limit, 0));
    const double k = 1.0 / (sigma * std::sqrt(2.0));
    const double whole = std::erf((reach + 0.5) * k);
    std::vector<std::int32_t> taps(size_t(count) + 1);
    std::int64_t total = 0;
    for (int i = 0; i <= count; ++i) {
        const double exact = 0.5 * (std::erf((i + 0.5) * k) - std::erf((i - 0.5) * k)) / whole;
        taps[size_t(i)] = std::int32_t(std::lround(exact * kWeightOne));
        total += i == 0 ? taps[0] : 2 * std::int64_t(taps[size_t(i)]);
    }
    if (count == reach)
        taps[0] = std::int32_t(std::max<std::int64_t>(0, taps[0] + (kWeightOne - total)));
    return taps;
}

// One pass along each row; `channels` interleaved bytes per pixel, samples
// beyond the ends count as 0.
void blurRows(uchar *bits, int w, int h, qsizetype bpl, int channels, const std::vector<std::int32_t> &taps)
{
    const int reach = int(taps.size()) - 1;
    const int rowBytes = w * channels;
    const int pad = reach * channels;
    std::vector<uchar> line(size_t(rowBytes + 2 * pad), 0);
    std::vector<std::int32_t> acc(static_cast<size_t>(rowBytes));
    for (int y = 0; y < h; ++y) {
        uchar *row = bits + y * bpl;
        std::copy(row, row + rowBytes, line.begin() + pad);
        const uchar *src = line.data() + pad;
        // Tap by tap over the whole row, so that the inner loop runs over
        // neighbouring bytes (and vectorises).
        for (int i = 0; i < rowBytes; ++i)
            acc[size_t(i)] = taps[0] * src[i] + (kWeightOne >> 1);
        for (int t = 1; t <= reach; ++t) {
            const std::int32_t weight = taps[size_t(t)];
            const uchar *left = src - t * channels, *right = src + t * channels;
            for (int i = 0; i < rowBytes; ++i)
                acc[size_t(i)] += weight * (left[i] + right[i]);
        }
        for (int i = 0; i < rowBytes; ++i)
            row[i] = uchar(std::clamp(acc[size_t(i)] >> kWeightBits, 0, 255));
    }
}

// The same down each column, reading and writing in memory order: each output
// row gathers its source rows from a copy of the image.
void blurColumns(uchar *bits, int rowBytes, int h, qsizetype bpl, const std::vector<std::int32_t> &taps)
{
    const int reach = int(taps.size()) - 1;
    std::vector<uchar> copy(size_t(rowBytes) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy(bits + y * bpl, bits + y * bpl + rowBytes, copy.begin() + qsizetype(y) * rowBytes);
    std::vector<std::int32_t> acc(static_cast<size_t>(rowBytes));
    const auto source = [&](int y) { return copy.data() + qsizetype(y) * rowBytes; };
    for (int y = 0; y < h; ++y) {
        const uchar *centre = source(y);
        for (int i = 0; i < rowBytes; ++i)
            acc[size_t(i)] = taps[0] * centre[i] + (kWeightOne >> 1);
        for (int t = 1; t <= reach; ++t) {
            const std::int32_t weight = taps[size_t(t)];
            const bool hasAbove = y - t >= 0, hasBelow = y + t < h;
            if (hasAbove && hasBelow) {
                const uchar *above = source(y - t), *below = source(y + t);
                for (int i = 0; i < rowBytes; ++i)
                    acc[size_t(i)] += weight * (above[i] + below[i]);
            } else if (hasAbove || hasBelow) {
                const uchar *one = source(hasAbove ? y - t : y + t);
                for (int i = 0; i < rowBytes; ++i)
                    acc[size_t(i)] += weight * one[i];
            }
        }
        uchar *out = bits + y * bpl;
        for (int i = 0; i < rowBytes; ++i)
            out[i] = uchar(std::clamp(acc[size_t(i)] >> kWeightBits, 0, 255));
    }
}

void blurInterleaved(QImage &image, int channels, double sigma)
{
    if (!(sigma > 0) || image.isNull())
        return;
    if (blurReach(sigma) < 1)
        return;
    const int w = image.width(), h = image.height();
    const qsizetype bpl = image.bytesPerLine();
    uchar *bits = image.bits();
    // Taps further away than a row or column is long only meet transparency.
    blurRows(bits, w, h, bpl, channels, halfKernel(sigma, w - 1));
    blurColumns(bits, w * channels, h, bpl, halfKernel(sigma, h - 1));
}

// The painter's scale from its logical pixels to device pixels.
double deviceScale(const QTransform &toDevice)
{
    return std::sqrt(std::abs(toDevice.determinant()));
}

// Fills every pixel of the premultiplied image with color at the mask's
// coverage; null when the image cannot be allocated.
QImage tintMask(const QImage &mask, const QColor &color)
{
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    const QRgb premul = color.rgba64().premultiplied().toArgb32();
    const std::uint32_t rb = premul & 0x00FF00FFu, ag = (premul >> 8) & 0x00FF00FFu;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar *m = mask.constScanLine(y);
        auto *o = reinterpret_cast<std::uint32_t *>(out.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const std::uint32_t a = m[x];
            std::uint32_t lo = rb * a + 0x00800080u;
            lo = ((lo + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            std::uint32_t hi = ag * a + 0x00800080u;
            hi = (hi + ((hi >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
            o[x] = lo | hi;
        }
    }
    return out;
}

} // namespace

int blurReach(double sigma)
{
    return sigma > 0 ? int(std::min(std::ceil(3.0 * sigma), double(kMaxReach))) : 0;
}

void gaussianBlurPremultiplied(QImage &image, double sigma)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    blurInterleaved(image, 4, sigma);
}

void gaussianBlurAlpha8(QImage &alpha8, double sigma)
{
    if (alpha8.format() != QImage::Format_Alpha8)
        return;
    blurInterleaved(alpha8, 1, sigma);
}

void fillPathBlurred(QPainter &painter, const QPainterPath &path, const QBrush &brush, double sigma)
{
    if (path.isEmpty() || brush.style() == Qt::NoBrush || !painter.isActive())
        return;
    if (!(sigma > 0)) {
        painter.fillPath(path, brush);
        return;
    }
    const QTransform toDevice = painter.combinedTransform();
    const double scale = deviceScale(toDevice);
    if (!(scale > 0))
        return;
    const double deviceSigma = sigma * scale;
    const int reach = blurReach(deviceSigma);
    const QPainterPath devicePath = toDevice.map(path);
    // Coverage further than the reach outside what is visible cannot bleed in.
    const QRect visible = visibleDeviceRect(painter).adjusted(-reach, -reach, reach, reach);
    const QRect area = devicePath.boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach) & visible;
    if (area.isEmpty())
        return;

    QImage mask(area.size(), QImage::Format_Alpha8);
    if (mask.isNull())
        return;
    mask.fill(0);
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.translate(-area.x(), -area.y());
        mp.fillPath(devicePath, Qt::black);
    }
    gaussianBlurAlpha8(mask, deviceSigma);

    QImage layer;
    if (brush.style() == Qt::SolidPattern && brush.transform().isIdentity()) {
        layer = tintMask(mask, brush.color());
        if (layer.isNull())
            return;
    } else {
        layer = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull())
            return;
        layer.fill(0);
        QPainter lp(&layer);
        // The brush keeps its place in the painter's logical coordinates.
        lp.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
        const QRectF logicalArea = toDevice.inverted().mapRect(QRectF(area));
        lp.fillRect(logicalArea.adjusted(-1, -1, 1, 1), brush);
        lp.resetTransform();
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        lp.drawImage(0, 0, mask);
    }

    drawDeviceImage(painter, area.topLeft(), layer);
}

void strokePathBlurred(QPainter &painter, const QPainterPath &path, const QPen &pen, double sigma)
{
    if (path.isEmpty() || pen.style() == Qt::NoPen || !painter.isActive())
        return;
    QPainterPathStroker stroker(pen);
    if (pen.isCosmetic()) {
        // A cosmetic width is in device pixels.
        const double scale = deviceScale(painter.combinedTransform());
        const double width = pen.widthF() > 0 ? pen.widthF() : 1.0;
        stroker.setWidth(scale > 0 ? width / scale : width);
    }
    fillPathBlurred(painter, stroker.createStroke(path), pen.brush(), sigma);
}

void drawElevationShadow(QPainter &painter, const QPainterPath &path, const QColor &color, double elevation)
{
    if (!(elevation > 0) || path.isEmpty() || color.alpha() == 0)
        return;
    QColor ambient = color;
    ambient.setAlphaF(color.alphaF() * 0.5f);
    fillPathBlurred(painter, path, ambient, elevation / 2);
    fillPathBlurred(painter, path.translated(0, elevation / 2), color, elevation);
}

} // namespace orvane::canvas
