#include "shared/design/ornaments/soft_shadow.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orvane {
namespace {

// A box's sum divided by its width, rounded. A multiplication by the width's
// reciprocal in 24.40 fixed point gives the quotient exactly for every sum of
// 8-bit samples (below 256 times the width) while the width is under 65536;
// a wider box (a sigma of some 30,000 pixels) divides.
class BoxAverage {
public:
    explicit BoxAverage(int window)
        : m_window(quint64(window)), m_half(quint64(window / 2)),
          m_factor(window < 65536 ? ((quint64(1) << 40) + m_window - 1) / m_window : 0)
    {}
    uchar operator()(int sum) const
    {
        const quint64 n = quint64(sum) + m_half;
        return uchar(m_factor ? (n * m_factor) >> 40 : n / m_window);
    }

private:
    quint64 m_window, m_half, m_factor;
};

// One running-sum box pass of radius r along each row; samples beyond the
// ends count as transparent.
void boxPassRows(uchar *bits, int w, int h, qsizetype bpl, int r, std::vector<uchar> &scratch)
{
    const BoxAverage average(2 * r + 1);
    scratch.resize(size_t(w));
    for (int y = 0; y < h; ++y) {
        uchar *line = bits + y * bpl;
        std::copy(line, line + w, scratch.begin());
        int sum = 0;
        for (int i = 0; i <= std::min(r, w - 1); ++i)
            sum += scratch[size_t(i)];
        for (int i = 0; i < w; ++i) {
            line[i] = average(sum);
            if (i + r + 1 < w)
                sum += scratch[size_t(i + r + 1)];
            if (i - r >= 0)
                sum -= scratch[size_t(i - r)];
        }
    }
}

// The same along each column, a row at a time: one running sum per column,
// so that every pass reads and writes the image in memory order.
void boxPassColumns(uchar *bits, int w, int h, qsizetype bpl, int r, std::vector<uchar> &scratch,
                    std::vector<int> &sums)
{
    const BoxAverage average(2 * r + 1);
    scratch.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy(bits + y * bpl, bits + y * bpl + w, scratch.begin() + qsizetype(y) * w);
    const auto row = [&](int y) { return scratch.data() + qsizetype(y) * w; };
    sums.assign(size_t(w), 0);
    for (int y = 0; y <= std::min(r, h - 1); ++y) {
        const uchar *in = row(y);
        for (int x = 0; x < w; ++x)
            sums[size_t(x)] += in[x];
    }
    for (int y = 0; y < h; ++y) {
        uchar *out = bits + y * bpl;
        for (int x = 0; x < w; ++x)
            out[x] = average(sums[size_t(x)]);
        if (y + r + 1 < h) {
            const uchar *in = row(y + r + 1);
            for (int x = 0; x < w; ++x)
                sums[size_t(x)] += in[x];
        }
        if (y - r >= 0) {
            const uchar *in = row(y - r);
            for (int x = 0; x < w; ++x)
                sums[size_t(x)] -= in[x];
        }
    }
}

} // namespace

qreal blurRadiusToSigma(qreal radius)
{
    return radius > 0 ? radius * 0.57735 + 0.5 : 0.0;
}

std::array<int, 3> boxesForGauss(qreal sigma)
{
    // Box widths whose three passes have the variance of the Gaussian.
    const int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int wl = int(std::floor(ideal));
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal = (12.0 * sigma * sigma - double(n) * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4.0);
    const int m = int(std::lround(mIdeal));
    std::array<int, 3> sizes{};
    for (int i = 0; i < n; ++i)
        sizes[size_t(i)] = i < m ? wl : wu;
    return sizes;
}

void gaussianBlurAlpha(QImage &img, qreal sigma)
{
    Q_ASSERT(img.format() == QImage::Format_Alpha8);
    if (sigma <= 0 || img.isNull())
        return;
    const int w = img.width();
    const int h = img.height();
    const qsizetype bpl = img.bytesPerLine();
    uchar *bits = img.bits();
    std::vector<uchar> scratch;
    std::vector<int> sums;
    for (const int box : boxesForGauss(sigma)) {
        const int r = (box - 1) / 2;
        if (r <= 0)
            continue;
        boxPassRows(bits, w, h, bpl, r, scratch);
        boxPassColumns(bits, w, h, bpl, r, scratch, sums);
    }
}

void paintSoftShadow(QPainter &p, const QPainterPath &path, const QBrush &brush, qreal sigma)
{
    if (path.isEmpty())
        return;
    if (sigma <= 0) {
        p.fillPath(path, brush);
        return;
    }
    // Pixels per local unit on the device (the combined transform includes
    // the device's pixel ratio).
    const qreal k = std::sqrt(std::abs(p.combinedTransform().determinant()));
    if (k <= 0)
        return;
    const qreal margin = 3.0 * sigma;
    const QRectF local = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    const QSize px(std::max(1, int(std::ceil(local.width() * k))), std::max(1, int(std::ceil(local.height() * k))));
    // Very large shadows are rendered coarser rather than in huge images.
    const qreal cap = 2048.0 / std::max(px.width(), px.height());
    const qreal kk = cap < 1.0 ? k * cap : k;
    const QSize size(std::max(1, int(std::ceil(local.width() * kk))), std::max(1, int(std::ceil(local.height() * kk))));

    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.scale(kk, kk);
        mp.translate(-local.topLeft());
        mp.fillPath(path, Qt::black);
    }
    gaussianBlurAlpha(mask, sigma * kk);

    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter sp(&shadow);
        // The brush is given in local coordinates; map it onto the image.
        sp.scale(kk, kk);
        sp.translate(-local.topLeft());
        sp.fillRect(local, brush);
        sp.resetTransform();
        sp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        sp.drawImage(0, 0, mask);
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(local.topLeft(), QSizeF(size.width() / kk, size.height() / kk)), shadow);
    p.restore();
}

} // namespace orvane
