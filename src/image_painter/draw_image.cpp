#include "image_painter/draw_image.h"

#include "image_painter/image_painter_controller.h"

#include <QPainter>

namespace orvane::imagepainter {

// Placeholder bodies: the painter lands with its pixel tests.
void DrawImage::paint(QPainter &painter, QSizeF size) const
{
    if (!m_controller || m_controller->image().isNull())
        return;
    painter.drawImage(QRectF(QPointF(0, 0), size), m_controller->image());
}
void DrawImage::paintCommitted(QPainter &painter, QSizeF size) const { paint(painter, size); }
void DrawImage::paintLive(QPainter &, QSizeF) const {}
void DrawImage::paintSnapshot(QPainter &, QSizeF, const QImage &, const QImage *, const AnnotationVectorSnapshot &) {}
void DrawImage::paintItem(QPainter &, QSizeF, const PaintInfo &, const QImage *) {}
void DrawImage::paintWatermark(QPainter &, QSizeF, const WatermarkSpec &) {}
CaptionLayout DrawImage::layoutCaption(QSizeF, std::optional<QPointF>, const QString &, quint32, double)
{
    return {};
}
QImage buildMosaicImage(const QImage &image)
{
    return image.scaled(8, 8);
}
double relativeLuminance(quint32)
{
    return 0;
}

} // namespace orvane::imagepainter
