#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

namespace orvane::canvas {

// What the canvas layer's off-screen drawings share: they work in the
// painter's device pixels and hand their result back through the painter.

// The device pixels a drawing through painter can reach: its device, narrowed
// to the clip's bounds (with a pixel of slack) when it clips.
QRect visibleDeviceRect(QPainter &painter);

// Draws image (device pixels, premultiplied) with its top left at the device
// position at, through the painter's clip, opacity and composition mode. It
// goes in bands of rows: the raster engine blends a band of few spans on the
// painting thread, where a taller image is handed to its worker pool for more
// than the blend costs.
void drawDeviceImage(QPainter &painter, QPoint at, const QImage &image);

} // namespace orvane::canvas
