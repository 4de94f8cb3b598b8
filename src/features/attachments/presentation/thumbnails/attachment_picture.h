#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Decodes an image file at about the size it is shown: scaled so that it
// covers `box` (in device pixels; a zero height means "this width"), never
// enlarged, the file's orientation applied, with the reader's allocation
// limit in megabytes. HEIC/HEIF files go through libheif. A file that is
// missing, damaged or larger than the limit gives a null image. Safe on any
// thread.
QImage decodeImageForBox(const QString &path, QSize box, int allocationLimitMb = 32);

// The size decodeImageForBox decodes an image of `source` pixels at.
QSize decodeSizeForBox(QSize source, QSize box);

// A picture of a local file, decoded off the interface thread at its shown
// size and drawn cropped to fill, optionally clipped to rounded corners. A
// new file keeps the old picture on screen until it is decoded. Decoded
// pictures are shared by `cacheKey` (the file's digest, or its path) and size.
class AttachmentPicture : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QString cacheKey READ cacheKey WRITE setCacheKey NOTIFY sourceChanged FINAL)
    // Device pixels to decode at; 0: the item's width times the screen's ratio.
    Q_PROPERTY(int decodeWidth READ decodeWidth WRITE setDecodeWidth NOTIFY sourceChanged FINAL)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged FINAL)
    // Scaled to fit inside the item, centred, instead of cropped to fill.
    Q_PROPERTY(bool fit READ fit WRITE setFit NOTIFY radiusChanged FINAL)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QSize decodedSize READ decodedSize NOTIFY statusChanged FINAL)

public:
    enum class Status { empty, loading, ready, failed };
    Q_ENUM(Status)

    explicit AttachmentPicture(QQuickItem *parent = nullptr);
    ~AttachmentPicture() override;

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QString cacheKey() const { return m_cacheKey; }
    void setCacheKey(const QString &key);
    int decodeWidth() const { return m_decodeWidth; }
    void setDecodeWidth(int width);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool fit() const { return m_fit; }
    void setFit(bool fit);
    Status status() const { return m_status; }
    QSize decodedSize() const { return m_image.size(); }

    void paint(QPainter *painter) override;
    bool drawsSomething() const override { return !m_image.isNull(); }

    // Drops every shared picture (tests).
    static void clearCache();

signals:
    void sourceChanged();
    void radiusChanged();
    void statusChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    QSize targetBox() const;
    void reload();
    void setStatus(Status status);

    QString m_source;
    QString m_cacheKey;
    int m_decodeWidth = 0;
    double m_radius = 0;
    bool m_fit = false;
    Status m_status = Status::empty;
    QImage m_image;
    QString m_loadedKey;
    quint64 m_generation = 0;
};

} // namespace orvane
