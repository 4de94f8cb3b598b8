#pragma once

// What one drawing of an annotation reads, as plain values: the picture, the
// pixelated twin, the finished items, the stroke in progress and the
// watermark. Every member is implicitly shared, so taking a scene is cheap,
// and a scene taken on the UI thread can be drawn on a worker while the
// controller changes on.

#include "image_painter/paint_info.h"

#include <QImage>
#include <QList>
#include <QPen>
#include <QSizeF>
#include <optional>

class QPainter;

namespace orvane::imagepainter {

class ImagePainterController;

struct PaintScene {
    QImage image;
    QImage mosaicImage; // null: mosaic strokes draw grey
    QList<PaintInfo> items;
    // The stroke in progress as an item of the current mode and brush; none
    // when no stroke is being drawn.
    std::optional<PaintInfo> stroke;
    std::optional<WatermarkSpec> watermark;
};

PaintScene captureScene(const ImagePainterController &controller);

// The picture and the finished items; then the stroke in progress and the
// watermark. Both draw nothing without a picture.
void paintSceneCommitted(QPainter &painter, QSizeF size, const PaintScene &scene);
void paintSceneLive(QPainter &painter, QSizeF size, const PaintScene &scene);

// The annotated picture at its own pixel size, the items scaled from the item
// space `itemSpace` when the picture is smaller or larger than it. Null
// without a picture. Safe on any thread.
QImage renderScene(const PaintScene &scene, QSizeF itemSpace);

} // namespace orvane::imagepainter
