#include "image_painter/image_painter_controller.h"

namespace orvane::imagepainter {

// Placeholder bodies: the controller lands with its tests.
ImagePainterController::ImagePainterController(QObject *parent) : QObject(parent) {}
void ImagePainterController::recomputeSizeFactor() {}
void ImagePainterController::setImage(QImage image, QImage mosaicImage)
{
    m_image = std::move(image);
    m_mosaicImage = std::move(mosaicImage);
    m_imageSize = m_image.size();
    Q_EMIT changed();
}
void ImagePainterController::loadForContinuous(const std::optional<AnnotationVectorSnapshot> &, QImage, QImage, QSizeF)
{}
void ImagePainterController::setMode(PaintMode mode)
{
    m_mode = mode;
    Q_EMIT changed();
}
void ImagePainterController::setColor(quint32) {}
void ImagePainterController::setStrokeWidth(double) {}
double ImagePainterController::brushWidth() const
{
    return m_strokeWidth;
}
QPen ImagePainterController::brush() const
{
    return {};
}
void ImagePainterController::beginStroke(QPointF) {}
void ImagePainterController::updateStroke(QPointF) {}
void ImagePainterController::endStroke() {}
void ImagePainterController::cancelStroke() {}
void ImagePainterController::addText(QPointF, const QString &) {}
void ImagePainterController::editText(int, const QString &) {}
void ImagePainterController::moveText(int, QPointF, QSizeF) {}
std::optional<int> ImagePainterController::textAt(QPointF, QSizeF) const
{
    return std::nullopt;
}
std::optional<QPointF> ImagePainterController::textCenter(int) const
{
    return std::nullopt;
}
void ImagePainterController::undo() {}
void ImagePainterController::clear() {}
void ImagePainterController::setWatermark(const std::optional<WatermarkSpec> &) {}
bool ImagePainterController::hasEdits() const
{
    return !m_items.isEmpty() || m_watermark.has_value();
}
AnnotationVectorSnapshot ImagePainterController::captureSnapshot() const
{
    return {};
}

} // namespace orvane::imagepainter
