#pragma once

// The state of one image annotation: the picture and its pixelated twin, the
// tool settings, the finished items in drawing order, the stroke being drawn
// and the watermark. Every change says changed() once, at its end; calls
// that do not apply (a stroke call in pan or text mode, a text operation on
// an item that is not text, a blank text) change nothing and say nothing.
// Points are in the pixels of the full-size image (imageSize), also when the
// picture is a smaller preview of it.

#include "image_painter/annotation_snapshot.h"
#include "image_painter/paint_info.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::imagepainter {

class ImagePainterController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the page that annotates")

public:
    explicit ImagePainterController(QObject *parent = nullptr);

    PaintMode mode() const { return m_mode; }
    quint32 color() const { return m_color; }
    double strokeWidth() const { return m_strokeWidth; }
    const QImage &image() const { return m_image; }
    const QImage &mosaicImage() const { return m_mosaicImage; }
    QSizeF imageSize() const { return m_imageSize; }
    double sizeFactor() const { return m_sizeFactor; }
    const std::optional<WatermarkSpec> &watermark() const { return m_watermark; }
    const QList<PaintInfo> &items() const { return m_items; }
    const PaintPoints &currentPoints() const { return m_currentPoints; }
    const PaintPoint &strokeStart() const { return m_strokeStart; }
    const PaintPoint &strokeEnd() const { return m_strokeEnd; }
    bool stroking() const { return m_stroking; }

    // Stores both; imageSize becomes the picture's pixel size. Items and
    // settings stay.
    void setImage(QImage image, QImage mosaicImage);
    // Starts another photo: items and stroke go, the snapshot's items and
    // watermark come (no snapshot: no watermark); settings stay.
    void loadForContinuous(const std::optional<AnnotationVectorSnapshot> &snapshot, QImage image, QImage mosaicImage,
                           QSizeF size);

    void setMode(PaintMode mode);
    void setColor(quint32 color);
    void setStrokeWidth(double width);
    // strokeWidth × sizeFactor, × 4.5 in mosaic mode.
    double brushWidth() const;
    // The stroke in progress' paint: colour, brush width, round caps and joins.
    QPen brush() const;

    void beginStroke(QPointF point);
    void updateStroke(QPointF point);
    void endStroke();
    void cancelStroke();

    void addText(QPointF point, const QString &text);
    void editText(int index, const QString &text);
    void moveText(int index, QPointF point, QSizeF size);
    // The topmost caption whose box (grown by twice its width) holds point.
    std::optional<int> textAt(QPointF point, QSizeF size) const;
    std::optional<QPointF> textCenter(int index) const;

    void undo();
    void clear();
    void setWatermark(const std::optional<WatermarkSpec> &spec);

    bool hasEdits() const;
    QList<PaintInfo> paintHistory() const { return m_items; }
    AnnotationVectorSnapshot captureSnapshot() const;
    // The annotated picture as PNG at the picture's pixel size, drawn as the
    // screen draws it; the items are taken at the call, the drawing and
    // encoding run on a worker. None without a picture or when encoding fails.
    QCoro::Task<std::optional<QByteArray>> exportImage();

Q_SIGNALS:
    void changed();

private:
    void recomputeSizeFactor();

    PaintMode m_mode = PaintMode::Pan;
    quint32 m_color = kDefaultPaintColor;
    double m_strokeWidth = kDefaultStrokeWidth;
    QImage m_image;
    QImage m_mosaicImage;
    QSizeF m_imageSize{0, 0};
    double m_sizeFactor = 1.0;
    std::optional<WatermarkSpec> m_watermark;
    QList<PaintInfo> m_items;
    PaintPoints m_currentPoints;
    PaintPoint m_strokeStart;
    PaintPoint m_strokeEnd;
    bool m_stroking = false;
};

} // namespace orvane::imagepainter
