#pragma once

// The one drawing routine of an annotation: the picture, every item by its
// mode, the stroke in progress and the watermark, in the pixels of the item
// space (the full-size image). The screen sets the painter's transform to its
// view and calls paint(); the PNG export and the full-size photo export draw
// the same way, so what the user sees is what is saved.

#include "image_painter/annotation_snapshot.h"
#include "image_painter/paint_info.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

namespace orvane::imagepainter {

class ImagePainterController;

// Where a caption goes on a canvas: the rounded plate, its corner radius,
// the text laid out from (0, 0) and the text's top-left origin.
struct CaptionLayout {
    QRectF box;
    qreal radius = 0;
    QPointF origin;
    QSizeF textSize;
    std::shared_ptr<const QTextLayout> text;
};

class DrawImage {
public:
    explicit DrawImage(const ImagePainterController *controller) : m_controller(controller) {}

    // Draws the controller's annotation on a canvas of `size` (the item space);
    // without a picture nothing at all.
    void paint(QPainter &painter, QSizeF size) const;
    // The two halves of paint(), in its order: the picture and the finished
    // items, then the stroke in progress and the watermark. A view may keep
    // the first half drawn and redraw only the second per pointer sample.
    void paintCommitted(QPainter &painter, QSizeF size) const;
    void paintLive(QPainter &painter, QSizeF size) const;
    // True when the two draw different controllers.
    bool shouldRepaint(const DrawImage &older) const { return older.m_controller != m_controller; }

    // A snapshot over a picture (drawn to fill `size`), at full resolution.
    static void paintSnapshot(QPainter &painter, QSizeF size, const QImage &image, const QImage *mosaicImage,
                              const AnnotationVectorSnapshot &snapshot);
    // One item by its mode (mosaic reveals mosaicImage, which may be null).
    static void paintItem(QPainter &painter, QSizeF size, const PaintInfo &item, const QImage *mosaicImage);
    // The watermark block at the bottom left of a canvas of `size`.
    static void paintWatermark(QPainter &painter, QSizeF size, const WatermarkSpec &watermark);
    // The caption layout that drawing and hit testing share; anchor none
    // centres it on the canvas.
    static CaptionLayout layoutCaption(QSizeF canvasSize, std::optional<QPointF> anchor, const QString &text,
                                       quint32 color, double width);

private:
    const ImagePainterController *m_controller;
};

// The pixelated twin of a picture: about 56 blocks along its longer side
// (cells of max(W, H) / 56 source pixels, at least 8; at least 4 × 4 blocks).
// Safe on any thread.
QImage buildMosaicImage(const QImage &image);

// The watermark's base font size on a canvas: 3.2 % of its shorter side,
// within 12 to 96.
double watermarkFontSize(QSizeF canvasSize);

// WCAG relative luminance of an ARGB colour (alpha ignored).
double relativeLuminance(quint32 argb);

} // namespace orvane::imagepainter
