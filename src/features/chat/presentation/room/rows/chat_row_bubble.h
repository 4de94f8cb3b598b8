#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// What a bubble outline looks like, apart from its size.
struct ChatBubbleLook {
    QColor color = Qt::white;
    double topLeft = 20, topRight = 20, bottomRight = 20, bottomLeft = 20;
    QColor borderColor = Qt::transparent;
    double borderWidth = 0;
    QColor shadowColor = Qt::transparent;
    double shadowOffset = 2;
    double shadowBlur = 8;

    bool operator==(const ChatBubbleLook &) const = default;
};

// The outline painted at `size` (logical pixels) into an image of that size
// times `dpr`; the body is the rectangle inset by the shadow's blur.
QImage paintChatBubble(const ChatBubbleLook &look, QSizeF size, qreal dpr);

// How a bubble of `height` and any width from `source.width()` on is cut
// from one picture of its look and height: its left and right corner slices
// (logical pixels); the columns between them are all alike and are stretched.
// Bubbles of one look and height share that picture.
struct ChatBubblePatches {
    QSizeF source;
    double left = 0, right = 0;
};
ChatBubblePatches chatBubblePatches(const ChatBubbleLook &look, double height);

// The outline of a message bubble, a quote box or a card: a rounded
// superellipse with one radius per corner, filled, optionally bordered, over
// a soft shadow. The item reaches `shadowBlur` past the body on every side,
// so the body is the item inset by that much. Every bubble of one look
// and height draws the same narrow picture, stretched between its corners,
// so a list of bubbles holds one picture per look and height instead of one
// per bubble.
class ChatRowBubble : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double topLeft READ topLeft WRITE setTopLeft NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double topRight READ topRight WRITE setTopRight NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double bottomRight READ bottomRight WRITE setBottomRight NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double bottomLeft READ bottomLeft WRITE setBottomLeft NOTIFY shapeChanged FINAL)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY shapeChanged FINAL)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double shadowOffset READ shadowOffset WRITE setShadowOffset NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double shadowBlur READ shadowBlur WRITE setShadowBlur NOTIFY shapeChanged FINAL)

public:
    explicit ChatRowBubble(QQuickItem *parent = nullptr);

    const ChatBubbleLook &look() const { return m_look; }
    QColor color() const { return m_look.color; }
    void setColor(const QColor &c) { set(m_look.color, c); }
    double topLeft() const { return m_look.topLeft; }
    void setTopLeft(double v) { set(m_look.topLeft, v); }
    double topRight() const { return m_look.topRight; }
    void setTopRight(double v) { set(m_look.topRight, v); }
    double bottomRight() const { return m_look.bottomRight; }
    void setBottomRight(double v) { set(m_look.bottomRight, v); }
    double bottomLeft() const { return m_look.bottomLeft; }
    void setBottomLeft(double v) { set(m_look.bottomLeft, v); }
    QColor borderColor() const { return m_look.borderColor; }
    void setBorderColor(const QColor &c) { set(m_look.borderColor, c); }
    double borderWidth() const { return m_look.borderWidth; }
    void setBorderWidth(double v) { set(m_look.borderWidth, v); }
    QColor shadowColor() const { return m_look.shadowColor; }
    void setShadowColor(const QColor &c) { set(m_look.shadowColor, c); }
    double shadowOffset() const { return m_look.shadowOffset; }
    void setShadowOffset(double v) { set(m_look.shadowOffset, v); }
    double shadowBlur() const { return m_look.shadowBlur; }
    void setShadowBlur(double v) { set(m_look.shadowBlur, v); }

    // Whether the bubble is drawn from its look's shared picture (it is at
    // least as wide as the picture); narrower ones paint their own.
    bool sharesPicture() const;
    // The shared pictures held now, over every window.
    static int sharedPictureCount();

signals:
    void shapeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    template <typename T> void set(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        m_dirty = true;
        update();
        emit shapeChanged();
    }

    ChatBubbleLook m_look;
    bool m_dirty = true;
};

} // namespace orvane::chat
