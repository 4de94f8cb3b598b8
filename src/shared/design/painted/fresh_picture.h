#pragma once

#include <QImage>
#include <QSize>
#include <functional>

class QPainter;

namespace orvane {

// Paints a new picture of `pixels` device pixels, transparent at first, with
// `paint`, and returns it without a paint engine. The painter draws in
// logical pixels of `devicePixelRatio`, which the picture carries.
//
// A QPainter leaves a raster paint engine on the image it painted, with its
// rasteriser and buffers (some KiB), for as long as the image's pixels live.
// A picture that is kept (a texture, a cached glyph) would keep one each;
// this one paints on a short-lived image over the picture's own pixels.
QImage paintFreshPicture(QSize pixels, const std::function<void(QPainter &)> &paint, qreal devicePixelRatio = 1.0,
                         QImage::Format format = QImage::Format_ARGB32_Premultiplied);

} // namespace orvane
