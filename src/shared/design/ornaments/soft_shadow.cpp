#include "shared/design/ornaments/soft_shadow.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orvane {
namespace {

// One running-sum box pass of radius r along a line of n samples with stride.
void boxPass(uchar *line, int n, int stride, int r, std::vector<uchar> &scratch)
{
    if (r <= 0 || n <= 0)
        return;
    scratch.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        scratch[size_t(i)] = line[i * stride];
    const int window = 2 * r + 1;
    // Samples outside the image count as transparent.
    int sum = 0;
    for (int i = 0; i <= std::min(r, n - 1); ++i)
        sum += scratch[size_t(i)];
    for (int i = 0; i < n; ++i) {
        line[i * stride] = uchar((sum + window / 2) / window);
        const int in = i + r + 1;
        const int out = i - r;
        if (in < n)
            sum += scratch[size_t(in)];
        if (out >= 0)
            sum -= scratch[size_t(out)];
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
    const double mIdeal = (12.0 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4.0);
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
    const auto boxes = boxesForGauss(sigma);
    const int w = img.width();
    const int h = img.height();
    const int bpl = int(img.bytesPerLine());
    uchar *bits = img.bits();
    std::vector<uchar> scratch;
    for (const int box : boxes) {
        const int r = (box - 1) / 2;
        for (int y = 0; y < h; ++y)
            boxPass(bits + y * bpl, w, 1, r, scratch);
        for (int x = 0; x < w; ++x)
            boxPass(bits + x, h, bpl, r, scratch);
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
