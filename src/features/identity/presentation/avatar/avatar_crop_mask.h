#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::identity {

// Drawn over the crop square: black at 45 % outside the inscribed circle
// (the square inset by 1 px) and the circle stroked 1.5 px in white at 90 %.
class AvatarCropMask : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AvatarCropMask(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
};

} // namespace orvane::identity
