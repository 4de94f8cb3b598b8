/*
 * Paints an annotation in two steps: the finished part from a stored image, then the live part
 * directly on the target. Each call builds a key from the inputs and redraws the stored image only
 * when the key differs from the last one.
 */
#include "features/attachments/presentation/annotate/committed_layer_cache.h"

#include "image_painter/draw_image.h"
#include "image_painter/image_painter_controller.h"

#include <QPaintDevice>
#include <QPainter>

namespace orvane::attachments {

void CommittedLayerCache::paint(QPainter &painter, const imagepainter::ImagePainterController &controller,
                                QSizeF canvasSize, const QTransform &contentTransform, QColor fill)
{
    QPaintDevice *device = painter.device();
    if (!device)
        return;
    const auto *deviceImage = device->devType() == QInternal::Image ? static_cast<const QImage *>(device) : nullptr;
    // The world transform the direct path would draw with.
    const QTransform world = contentTransform * painter.worldTransform();
    const imagepainter::DrawImage drawing(&controller);

    Key key{&controller,
            controller.items().constData(),
            controller.items().size(),
            controller.image().cacheKey(),
            controller.mosaicImage().cacheKey(),
            canvasSize,
            world,
            QSize(device->width(), device->height()),
            device->devicePixelRatioF(),
            deviceImage ? deviceImage->format() : QImage::Format_ARGB32_Premultiplied,
            fill,
            painter.renderHints().toInt()};

    if (m_layer.isNull() || !(key == m_key)) {
        // The pixel buffer is reused unless size or format changed; fill then wipes the old
        // content.
        if (m_layer.size() != key.deviceSize || m_layer.format() != key.format)
            m_layer = QImage(key.deviceSize, key.format);
        m_layer.setDevicePixelRatio(key.devicePixelRatio);
        m_layer.fill(fill);
        // A layer that could not be allocated stays null, so the next paint tries again.
        if (!m_layer.isNull()) {
            QPainter layer(&m_layer);
            layer.setRenderHints(painter.renderHints());
            layer.setWorldTransform(world);
            drawing.paintCommitted(layer, canvasSize);
        }
        m_items = controller.items();
        // The copy shares the controller's list, so the address is the same.
        key.items = m_items.constData();
        m_key = key;
        ++m_rebuilds;
    }

    painter.save();
    // The layer already contains the world transform, so it is copied without one.
    painter.resetTransform();
    // Source replaces the target's pixels; blending would apply a translucent fill twice.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), m_layer);
    painter.restore();

    painter.save();
    painter.setWorldTransform(world);
    drawing.paintLive(painter, canvasSize);
    painter.restore();
}

void CommittedLayerCache::clear()
{
    m_layer = QImage();
    // Gives up the shared list too; the rebuild count stays.
    m_items.clear();
    m_key = Key();
}

} // namespace orvane::attachments
