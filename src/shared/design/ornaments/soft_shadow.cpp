#include "shared/design/ornaments/soft_shadow.h"

#include "shared/design/canvas/blur.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace orvane {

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
    canvas::gaussianBlurAlpha8(img, sigma);
}

void paintSoftShadow(QPainter &p, const QPainterPath &path, const QBrush &brush, qreal sigma)
{
    // The canvas layer's blurred fill: the mask at the painter's resolution,
    // only over what can be seen.
    canvas::fillPathBlurred(p, path, brush, sigma);
}

} // namespace orvane
