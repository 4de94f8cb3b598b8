#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QImage>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// A local image inside rounded corners of `radius` (the placeholder colour
// while it loads or when it cannot be decoded). By default it is cropped to
// fill the item; with `fit` it is shown whole, centred, and the corners round
// the picture itself. Decoded on a worker at `decodeSize` on its longer side,
// or at `decodeWidth` wide when that is set; never enlarged.
class ChatRoundedImage : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(double radius MEMBER m_radius NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor placeholder MEMBER m_placeholder NOTIFY lookChanged FINAL)
    Q_PROPERTY(int decodeSize MEMBER m_decodeSize NOTIFY lookChanged FINAL)
    Q_PROPERTY(int decodeWidth MEMBER m_decodeWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool fit MEMBER m_fit NOTIFY lookChanged FINAL)
    // The picture's rectangle in the item (the whole item until it is decoded).
    Q_PROPERTY(QRectF pictureRect READ pictureRect NOTIFY pictureChanged FINAL)
    Q_PROPERTY(bool ready READ ready NOTIFY pictureChanged FINAL)

public:
    explicit ChatRoundedImage(QQuickItem *parent = nullptr);
    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    void paint(QPainter *painter) override;
    QRectF pictureRect() const;
    bool ready() const { return !m_image.isNull(); }

signals:
    void sourceChanged();
    void lookChanged();
    void pictureChanged();

private:
    QUrl m_source;
    QImage m_image;
    double m_radius = 18;
    QColor m_placeholder = Qt::lightGray;
    int m_decodeSize = 480;
    int m_decodeWidth = 0;
    bool m_fit = false;
    quint64 m_generation = 0;
    // The decode sizes of the picture held or on its way.
    int m_decodedSize = -1;
    int m_decodedWidth = -1;

    void load();
};

} // namespace orvane::chat
