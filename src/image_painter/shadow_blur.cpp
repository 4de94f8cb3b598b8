/*
 * Tints a blurred copy of an image's alpha with one colour, working on an 8-bit alpha plane and
 * writing premultiplied pixels into a cleared output.
 */
#include "image_painter/shadow_blur.h"

#include "shared/design/ornaments/soft_shadow.h"

namespace orvane::imagepainter {

QImage blurredShadow(const QImage &source, double sigma, quint32 argb)
{
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // A null source yields a null image, with nothing to blur.
    if (source.isNull())
        return out;
    QImage alpha = source.convertToFormat(QImage::Format_Alpha8);
    gaussianBlurAlpha(alpha, sigma);
    const quint32 a = qAlpha(argb), red = qRed(argb), green = qGreen(argb), blue = qBlue(argb);
    for (int y = 0; y < out.height(); ++y) {
        const uchar *in = alpha.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Adding 127 rounds the division to nearest: 128 * 128 gives 16511 / 255 = 64.
            const quint32 coverage = (quint32(in[x]) * a + 127) / 255;
            if (coverage == 0)
                continue;
            // Scaling by coverage premultiplies the tint, so no channel exceeds alpha.
            line[x] = qRgba(int((red * coverage + 127) / 255), int((green * coverage + 127) / 255),
                            int((blue * coverage + 127) / 255), int(coverage));
        }
    }
    return out;
}

} // namespace orvane::imagepainter
