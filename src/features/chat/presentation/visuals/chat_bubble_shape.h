#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <QPainterPath>

namespace orvane::chat {

// A rounded rectangle with one radius per corner (top-left, top-right,
// bottom-right, bottom-left), the corners drawn a little squarer than a
// circle's arc, as a superellipse is.
QPainterPath superellipseRect(const QRectF &r, double tl, double tr, double br, double bl);

// A chat bubble's body: a rounded superellipse with `radius` on three corners
// and `tailRadius` on the bottom corner toward the sender, over a soft shadow
// (`shadowColor`, `shadowOffset` down, spread over `shadowBlur`).
class ChatBubbleShape : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double radius MEMBER m_radius NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double tailRadius MEMBER m_tailRadius NOTIFY shapeChanged FINAL)
    Q_PROPERTY(bool tailRight MEMBER m_tailRight NOTIFY shapeChanged FINAL)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double shadowOffset MEMBER m_shadowOffset NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double shadowBlur MEMBER m_shadowBlur NOTIFY shapeChanged FINAL)

public:
    explicit ChatBubbleShape(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

signals:
    void shapeChanged();

private:
    QColor m_color = Qt::white;
    double m_radius = 20;
    double m_tailRadius = 4;
    bool m_tailRight = false;
    QColor m_shadowColor = Qt::transparent;
    double m_shadowOffset = 2;
    double m_shadowBlur = 8;
};

} // namespace orvane::chat
