#include "shared/design/painted/painted_picture_item.h"

#include "shared/design/painted/fresh_picture.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <cmath>

namespace orvane {

PaintedPictureItem::PaintedPictureItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

QImage PaintedPictureItem::paintedPicture(qreal dpr) const
{
    const QSize logical(qRound(width()), qRound(height()));
    if (logical.isEmpty())
        return {};
    const QSize pixels(int(std::ceil(logical.width() * dpr)), int(std::ceil(logical.height() * dpr)));
    return paintFreshPicture(pixels, [&](QPainter &painter) {
        if (antialiasing())
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
        painter.scale(double(pixels.width()) / logical.width(), double(pixels.height()) / logical.height());
        const_cast<PaintedPictureItem *>(this)->paint(&painter);
    });
}

QSGNode *PaintedPictureItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Called for a new size, a new window or an update(): each needs a new picture.
    QImage picture = window() && drawsSomething() ? paintedPicture(window()->effectiveDevicePixelRatio()) : QImage();
    if (picture.isNull()) {
        delete old;
        m_pictureSize = {};
        return nullptr;
    }
    // The node stays and takes the new picture; it owns its texture and lets
    // the old one go. A new node would have the software renderer walk the
    // whole scene again to list what it draws.
    auto *node = dynamic_cast<QSGImageNode *>(old);
    if (!node) {
        delete old;
        node = window()->createImageNode();
        node->setOwnsTexture(true);
    }
    m_pictureSize = picture.size();
    node->setTexture(window()->createTextureFromImage(picture));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    node->setRect(QRectF(0, 0, qRound(width()), qRound(height())));
    return node;
}

void PaintedPictureItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickItem::itemChange(change, value);
}

void PaintedPictureItem::releaseResources()
{
    m_pictureSize = {};
}

} // namespace orvane
