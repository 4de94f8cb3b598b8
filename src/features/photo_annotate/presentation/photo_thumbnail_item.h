#pragma once

// A photo file as a thumbnail: decoded on a worker at the width it is asked
// for (a JPEG by its decoder's own scaling, HEIC/HEIF through libheif), the
// orientation applied, drawn to cover the item. A file that cannot be
// decoded turns `failed` true; the page shows its broken-image sign then.

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::photoannotate {

// The photo at `width` pixels wide (never enlarged), the orientation
// applied; a null image when it cannot be decoded. Safe on any thread.
QImage decodePhotoThumbnail(const QString &path, int width);

class PhotoThumbnail : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged FINAL)
    Q_PROPERTY(int decodeWidth READ decodeWidth WRITE setDecodeWidth NOTIFY decodeWidthChanged FINAL)
    Q_PROPERTY(bool ready READ ready NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged FINAL)

public:
    explicit PhotoThumbnail(QQuickItem *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    int decodeWidth() const { return m_decodeWidth; }
    void setDecodeWidth(int width);
    bool ready() const { return !m_image.isNull(); }
    bool failed() const { return m_failed; }

    void paint(QPainter *painter) override;

signals:
    void pathChanged();
    void decodeWidthChanged();
    void statusChanged();

protected:
    void componentComplete() override;

private:
    void decode();
    void decoded(quint64 generation, QImage image);

    QString m_path;
    int m_decodeWidth = 320;
    QImage m_image;
    bool m_failed = false;
    quint64 m_generation = 0;
};

} // namespace orvane::photoannotate
