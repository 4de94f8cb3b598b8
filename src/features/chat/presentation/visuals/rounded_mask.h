#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// The corners outside a rounded superellipse of `radius`, filled with
// `color` (what lies behind the panel): laid over a panel whose content
// cannot be clipped round (textures under the software renderer), it makes
// the panel read as rounded.
class RoundedMask : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY maskChanged FINAL)
    Q_PROPERTY(double radius MEMBER m_radius NOTIFY maskChanged FINAL)

public:
    explicit RoundedMask(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

signals:
    void maskChanged();

private:
    QColor m_color = Qt::white;
    double m_radius = 18;
};

} // namespace orvane::chat
