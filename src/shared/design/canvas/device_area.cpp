/*
 * Finds the device pixels a painter can touch, and puts a finished off-screen image back at such a
 * pixel position, whatever the painter's transform.
 */
#include "shared/design/canvas/device_area.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvane::canvas {

QRect visibleDeviceRect(QPainter &painter)
{
    QPaintDevice *device = painter.device();
    QRect rect;
    // Images and pixmaps report their size in device pixels already; other devices report logical
    // sizes, so 101 wide at ratio 1.5 becomes 152.
    if (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap)
        rect = QRect(0, 0, device->width(), device->height());
    else
        rect = QRect(0, 0, int(std::ceil(device->width() * device->devicePixelRatio())),
                     int(std::ceil(device->height() * device->devicePixelRatio())));
    if (painter.hasClipping())
        rect &= painter.combinedTransform().mapRect(painter.clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    return rect;
}

void drawDeviceImage(QPainter &painter, QPoint at, const QImage &image)
{
    if (image.isNull())
        return;
    painter.save();
    const qreal dpr = painter.device()->devicePixelRatio();
    // Cancels the device's own scaling, so that one unit is one device pixel.
    painter.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    constexpr int kBandRows = 64;
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - top);
        // Borrows the rows without copying; 150 rows give bands of 64, 64 and 22.
        const QImage band(image.constScanLine(top), image.width(), rows, image.bytesPerLine(), image.format());
        painter.drawImage(at + QPoint(0, top), band);
    }
    painter.restore();
}

} // namespace orvane::canvas
