#include "features/identity/presentation/avatar/avatar_crop_mask.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::identity {

AvatarCropMask::AvatarCropMask(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AvatarCropMask::paint(QPainter *painter)
{
    const QRectF square(0, 0, width(), height());
    const QRectF circle = square.adjusted(1, 1, -1, -1);
    QPainterPath outside;
    outside.addRect(square);
    QPainterPath inside;
    inside.addEllipse(circle);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outside.subtracted(inside), QColor(0, 0, 0, qRound(255 * 0.45)));
    QPen pen(QColor(255, 255, 255, qRound(255 * 0.9)));
    pen.setWidthF(1.5);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);
}

} // namespace orvane::identity
