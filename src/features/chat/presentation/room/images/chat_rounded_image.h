#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// A local image cropped to fill the item inside a rounded superellipse of
// `radius` (the card colour while it loads or when it cannot be decoded).
// Decoded on a worker at `decodeSize` on its longer side.
class ChatRoundedImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(double radius MEMBER m_radius NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor placeholder MEMBER m_placeholder NOTIFY lookChanged FINAL)
    Q_PROPERTY(int decodeSize MEMBER m_decodeSize NOTIFY lookChanged FINAL)

public:
    explicit ChatRoundedImage(QQuickItem *parent = nullptr);
    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void lookChanged();

private:
    QUrl m_source;
    QImage m_image;
    double m_radius = 18;
    QColor m_placeholder = Qt::lightGray;
    int m_decodeSize = 480;
    quint64 m_generation = 0;
};

} // namespace orvane::chat
