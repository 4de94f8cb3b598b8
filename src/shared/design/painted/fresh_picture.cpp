/*
 * Paints through a short-lived QImage laid over malloc'd pixels, then wraps the same pixels in the
 * QImage it returns, whose cleanup function frees them.
 */
#include "shared/design/painted/fresh_picture.h"

#include <QPainter>
#include <cstdlib>

namespace orvane {

QImage paintFreshPicture(QSize pixels, const std::function<void(QPainter &)> &paint, qreal devicePixelRatio,
                         QImage::Format format)
{
    if (pixels.isEmpty())
        return {};
    // Rows are padded to whole 32-bit words, as QImage expects: 3 pixels of 8 bits make (24 + 31)
    // / 32 = 1 word, so 4 bytes.
    const qsizetype stride = ((qsizetype(pixels.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32) * 4;
    auto *bits = static_cast<uchar *>(std::malloc(size_t(stride) * size_t(pixels.height())));
    if (!bits)
        return {};
    {
        // The engine goes with this image; the pixels stay.
        QImage canvas(bits, pixels.width(), pixels.height(), stride, format);
        canvas.setDevicePixelRatio(devicePixelRatio);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        paint(painter);
    }
    QImage picture(
        bits, pixels.width(), pixels.height(), stride, format, [](void *data) { std::free(data); }, bits);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace orvane
