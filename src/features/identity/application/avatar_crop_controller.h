#pragma once

#include "features/identity/api/avatar_crop.h"

#include <QImage>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace orvane::identity {

// The state of the crop page: the decoded photo, the square's side, where the
// image lies under the square, and the confirm that writes the PNG. The page
// only lays out what this says; the written file is drawn from the decoded
// image, never grabbed from the screen.
class AvatarCropController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString imagePath READ imagePath WRITE setImagePath NOTIFY imagePathChanged FINAL)
    Q_PROPERTY(QString workDirectory READ workDirectory WRITE setWorkDirectory NOTIFY workDirectoryChanged FINAL)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged FINAL)
    Q_PROPERTY(qreal side READ side NOTIFY geometryChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY statusChanged FINAL)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY statusChanged FINAL)
    Q_PROPERTY(QSize decodedSize READ decodedSize NOTIFY statusChanged FINAL)
    Q_PROPERTY(qreal imageX READ imageX NOTIFY geometryChanged FINAL)
    Q_PROPERTY(qreal imageY READ imageY NOTIFY geometryChanged FINAL)
    Q_PROPERTY(qreal imageWidth READ imageWidth NOTIFY geometryChanged FINAL)
    Q_PROPERTY(qreal imageHeight READ imageHeight NOTIFY geometryChanged FINAL)
    Q_PROPERTY(qreal zoom READ zoom NOTIFY geometryChanged FINAL)

public:
    explicit AvatarCropController(QObject *parent = nullptr);

    QString imagePath() const { return m_imagePath; }
    void setImagePath(const QString &path);
    QString workDirectory() const { return m_workDirectory; }
    void setWorkDirectory(const QString &directory);
    qreal availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(qreal width);
    qreal side() const { return m_geometry.side; }
    bool loaded() const { return !m_decoded.isNull(); }
    bool failed() const { return m_failed; }
    bool busy() const { return m_busy; }
    bool canConfirm() const { return loaded() && !m_failed && !m_busy; }
    QUrl imageUrl() const;
    QSize decodedSize() const { return m_decoded.size(); }
    qreal imageX() const { return m_geometry.offset.x(); }
    qreal imageY() const { return m_geometry.offset.y(); }
    qreal imageWidth() const { return m_geometry.shownSize().width(); }
    qreal imageHeight() const { return m_geometry.shownSize().height(); }
    qreal zoom() const { return m_geometry.zoom; }
    const AvatarCropGeometry &geometry() const { return m_geometry; }

    // Decodes the photo now (the page asks once it is shown).
    Q_INVOKABLE void load();
    Q_INVOKABLE void pan(qreal dx, qreal dy);
    // Scales about a point of the square.
    Q_INVOKABLE void zoomAt(qreal factor, qreal x, qreal y);
    // Writes the PNG and emits accepted; false when nothing started (busy or
    // not ready). A failure shows the error toast and leaves the page usable.
    Q_INVOKABLE bool confirm();

signals:
    void imagePathChanged();
    void workDirectoryChanged();
    void availableWidthChanged();
    // The decoded photo, a failure to decode, the confirm running.
    void statusChanged();
    // Where the photo lies under the square; every frame of a drag or a pinch.
    void geometryChanged();
    void accepted(const QString &path);

private:
    QString m_imagePath;
    QString m_workDirectory;
    qreal m_availableWidth = 392;
    QImage m_decoded;
    AvatarCropGeometry m_geometry;
    bool m_failed = false;
    bool m_busy = false;
    bool m_loadedOnce = false;
};

} // namespace orvane::identity
