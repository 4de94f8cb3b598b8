/*
 * Paints a blurred shadow of any path, coloured by any brush. paintSoftShadow() draws the path
 * into an alpha mask at device resolution, blurs it, cuts the brush's fill with it and draws the
 * result back in local coordinates. Its sigma is in local units, and blurRadiusToSigma() derives
 * one from a blur radius.
 */
#include "shared/design/ornaments/soft_shadow.h"

#include "shared/design/canvas/blur.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orvane {

qreal blurRadiusToSigma(qreal radius)
{
    // Radius 10 gives about 6.27; zero or less gives 0, which paintSoftShadow() treats as a sharp
    // fill.
    return radius > 0 ? radius * 0.57735 + 0.5 : 0.0;
}

std::array<int, 3> boxesForGauss(qreal sigma)
{
    // Box widths whose three passes have the variance of the Gaussian.
    const int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int wl = int(std::floor(ideal));
    // An odd box has a centre pixel, so a pass does not shift the image.
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal = (12.0 * sigma * sigma - double(n) * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4.0);
    // The first m passes use the narrower box. Sigma 2 has an ideal width of 4.12, so the widths
    // are 3 and 5; m comes to 1.5, rounds to 2 and gives 3, 3, 5.
    const int m = int(std::lround(mIdeal));
    std::array<int, 3> sizes{};
    for (int i = 0; i < n; ++i)
        sizes[size_t(i)] = i < m ? wl : wu;
    return sizes;
}

void gaussianBlurAlpha(QImage &img, qreal sigma)
{
    Q_ASSERT(img.format() == QImage::Format_Alpha8);
    canvas::gaussianBlurAlpha8(img, sigma);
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
    // A transform that flattens everything has no area to paint on, and going on would divide by
    // zero.
    if (k <= 0)
        return;
    // Beyond three sigmas a Gaussian has almost faded out, so the image edge does not visibly cut
    // the shadow.
    const qreal margin = 3.0 * sigma;
    const QRectF local = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    const QSize px(std::max(1, int(std::ceil(local.width() * k))), std::max(1, int(std::ceil(local.height() * k))));
    // Very large shadows are rendered coarser rather than in huge images.
    const qreal cap = 2048.0 / std::max(px.width(), px.height());
    // A longer side of 4096 pixels gives 0.5, which halves the resolution and brings that side to
    // 2048.
    const qreal kk = cap < 1.0 ? k * cap : k;
    const QSize size(std::max(1, int(std::ceil(local.width() * kk))), std::max(1, int(std::ceil(local.height() * kk))));

    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The scope ends this painter before the mask is blurred.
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
        // The mask is already in image pixels, so it must be drawn without the local scaling.
        sp.resetTransform();
        // Keeps the brush's colour and multiplies its alpha by the mask's.
        sp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        sp.drawImage(0, 0, mask);
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image size was rounded up, so the target is computed back from it; using the local
    // rectangle would squeeze the shadow slightly.
    p.drawImage(QRectF(local.topLeft(), QSizeF(size.width() / kk, size.height() / kk)), shadow);
    p.restore();
}

} // namespace orvane
