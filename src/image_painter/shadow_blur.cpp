#include "image_painter/shadow_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orvane::imagepainter {
namespace {

// The widths of three successive box blurs whose sum approximates a Gaussian
// of sigma (odd widths, the smaller ones first).
std::array<int, 3> boxWidths(double sigma)
{
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    const int smaller = std::clamp(int(std::lround(m)), 0, n);
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[i] = i < smaller ? lower : upper;
    return widths;
}

// One box blur of radius r along rows (stride 1) or columns (stride width),
// reading src and writing dst; values beyond the edges count as zero.
void boxPass(const std::vector<quint16> &src, std::vector<quint16> &dst, int width, int height, int r, bool rows)
{
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    const int step = rows ? 1 : width;
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        const int base = rows ? line * width : line;
        quint32 sum = 0;
        for (int i = 0; i < std::min(r, length); ++i)
            sum += src[base + i * step];
        for (int i = 0; i < length; ++i) {
            if (i + r < length)
                sum += src[base + (i + r) * step];
            dst[base + i * step] = quint16((sum + window / 2) / window);
            if (i - r >= 0)
                sum -= src[base + (i - r) * step];
        }
    }
}

} // namespace

QImage blurredShadow(const QImage &source, double sigma, quint32 argb)
{
    const QImage in = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = in.width(), height = in.height();
    QImage out(in.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (in.isNull())
        return out;

    // Alpha in 8.8 fixed point, so three rounded passes lose nothing visible.
    std::vector<quint16> alpha(std::size_t(width) * height), scratch(alpha.size());
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * width + x] = quint16(qAlpha(line[x]) << 8);
    }
    if (sigma > 0) {
        for (int w : boxWidths(sigma)) {
            const int r = (w - 1) / 2;
            if (r == 0)
                continue;
            boxPass(alpha, scratch, width, height, r, true);
            boxPass(scratch, alpha, width, height, r, false);
        }
    }
    const quint32 a = qAlpha(argb), red = qRed(argb), green = qGreen(argb), blue = qBlue(argb);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 coverage = (quint32(alpha[std::size_t(y) * width + x]) * a + (255u << 7)) / (255u << 8);
            if (coverage == 0)
                continue;
            line[x] = qRgba(int((red * coverage + 127) / 255), int((green * coverage + 127) / 255),
                            int((blue * coverage + 127) / 255), int(coverage));
        }
    }
    return out;
}

} // namespace orvane::imagepainter
