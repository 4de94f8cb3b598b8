#pragma once

// The committed half of an annotation (the picture and the finished items)
// kept drawn at the view's device size, so that a pointer sample redraws only
// the stroke in progress and the watermark over a blit of it. The layer is
// drawn exactly as the direct path draws it (same format, fill, render hints
// and transform) and copied over the target, so the frame is pixel-identical
// to DrawImage::paint drawn straight over the filled target.
//
// It is drawn again only when what it shows changes: the item list (the
// controller replaces its list on every edit, and the copy kept here makes
// every change detach from it), the picture or its pixelated twin, the
// canvas size, the transform, the target's size, pixel ratio or format, or
// the fill colour.

#include "image_painter/paint_info.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QTransform>

class QPainter;

namespace orvane::imagepainter {
class ImagePainterController;
}

namespace orvane::attachments {

class CommittedLayerCache {
public:
    // Draws the controller's annotation on a canvas of canvasSize through
    // painter, whose device has been filled with fill: contentTransform maps
    // image pixels into the painter's world coordinates.
    void paint(QPainter &painter, const imagepainter::ImagePainterController &controller, QSizeF canvasSize,
               const QTransform &contentTransform, QColor fill);
    // Drops the layer (the next paint draws it again).
    void clear();
    // How often the layer has been drawn since it was made.
    int rebuilds() const { return m_rebuilds; }

private:
    struct Key {
        const imagepainter::ImagePainterController *controller = nullptr;
        const imagepainter::PaintInfo *items = nullptr;
        qsizetype itemCount = 0;
        qint64 image = 0;
        qint64 mosaic = 0;
        QSizeF canvasSize;
        QTransform transform;
        QSize deviceSize;
        qreal devicePixelRatio = 1;
        QImage::Format format = QImage::Format_Invalid;
        QColor fill;
        uint hints = 0;

        bool operator==(const Key &) const = default;
    };

    QImage m_layer;
    Key m_key;
    // A copy of the items drawn in the layer: while it shares the controller's
    // list, any change to that list detaches it and so changes its address.
    QList<imagepainter::PaintInfo> m_items;
    int m_rebuilds = 0;
};

} // namespace orvane::attachments
