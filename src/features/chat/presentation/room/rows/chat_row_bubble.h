#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// The outline of a message bubble, a quote box or a card: a rounded
// superellipse with one radius per corner, filled, optionally bordered, over
// a soft shadow. The item reaches `shadowBlur` past the body on every side,
// so the body is the item inset by that much.
class ChatRowBubble : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double topLeft MEMBER m_tl NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double topRight MEMBER m_tr NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double bottomRight MEMBER m_br NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double bottomLeft MEMBER m_bl NOTIFY shapeChanged FINAL)
    Q_PROPERTY(QColor borderColor MEMBER m_borderColor NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double borderWidth MEMBER m_borderWidth NOTIFY shapeChanged FINAL)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double shadowOffset MEMBER m_shadowOffset NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double shadowBlur MEMBER m_shadowBlur NOTIFY shapeChanged FINAL)

public:
    explicit ChatRowBubble(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

signals:
    void shapeChanged();

private:
    QColor m_color = Qt::white;
    double m_tl = 20, m_tr = 20, m_br = 20, m_bl = 20;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0;
    QColor m_shadowColor = Qt::transparent;
    double m_shadowOffset = 2;
    double m_shadowBlur = 8;
};

} // namespace orvane::chat
