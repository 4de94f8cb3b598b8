#include "features/attachments/presentation/annotate/zoomable_annotate_canvas.h"

#include "image_painter/draw_image.h"

#include <QPainter>

namespace orvane::attachments {

// Placeholder bodies: the gestures land with their tests.
ZoomableAnnotateCanvas::ZoomableAnnotateCanvas(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void ZoomableAnnotateCanvas::setController(imagepainter::ImagePainterController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &imagepainter::ImagePainterController::changed, this, [this] { update(); });
    Q_EMIT controllerChanged();
    update();
}

void ZoomableAnnotateCanvas::setImageSize(QSizeF size)
{
    if (m_imageSize == size)
        return;
    m_imageSize = size;
    Q_EMIT imageSizeChanged();
    update();
}

void ZoomableAnnotateCanvas::setViewTransform(const QMatrix4x4 &transform)
{
    if (m_transform == transform)
        return;
    m_transform = transform;
    Q_EMIT viewTransformChanged();
    update();
}

QRectF ZoomableAnnotateCanvas::fitRect() const
{
    const qreal vw = width(), vh = height(), iw = m_imageSize.width(), ih = m_imageSize.height();
    if (vw <= 0 || vh <= 0 || iw <= 0 || ih <= 0)
        return {};
    const qreal s = std::min(vw / iw, vh / ih);
    return QRectF((vw - iw * s) / 2, (vh - ih * s) / 2, iw * s, ih * s);
}

std::optional<QPointF> ZoomableAnnotateCanvas::imagePointAt(QPointF) const
{
    return std::nullopt;
}

void ZoomableAnnotateCanvas::paint(QPainter *painter)
{
    const QRectF fit = fitRect();
    if (!m_controller || fit.isEmpty())
        return;
    painter->setTransform(m_transform.toTransform());
    painter->translate(fit.topLeft());
    painter->scale(fit.width() / m_imageSize.width(), fit.height() / m_imageSize.height());
    imagepainter::DrawImage(m_controller).paint(*painter, m_imageSize);
}

} // namespace orvane::attachments
