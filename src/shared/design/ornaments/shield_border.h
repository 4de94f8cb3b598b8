#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A heraldic shield used as the shape of filled decorations (the publish
// buttons, origin badges). The item fills the outline over its whole box and
// may cast one soft shadow below it; the outline alone is outlinePath().
class ShieldBorder : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY shadowChanged)
    Q_PROPERTY(qreal shadowBlur READ shadowBlur WRITE setShadowBlur NOTIFY shadowChanged)
    Q_PROPERTY(QPointF shadowOffset READ shadowOffset WRITE setShadowOffset NOTIFY shadowChanged)

public:
    explicit ShieldBorder(QQuickItem *parent = nullptr);

    // The outline for a rectangle; the inner path is the same.
    static QPainterPath outlinePath(const QRectF &rect);

    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &c);
    qreal shadowBlur() const { return m_shadowBlur; }
    void setShadowBlur(qreal radius);
    QPointF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(QPointF offset);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void shadowChanged();

private:
    QRectF shapeRect() const;

    QColor m_color = Qt::black;
    QColor m_shadowColor = Qt::transparent;
    qreal m_shadowBlur = 0;
    QPointF m_shadowOffset;
};

} // namespace orvane
