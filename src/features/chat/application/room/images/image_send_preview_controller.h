#pragma once

#include "core/media/media_types.h"
#include "features/attachments/api/annotation_page_result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// What the send preview hands back: the images kept, in order, and whether
// they go at full size.
struct ImageSendChoice {
    QList<PickedMedia> media;
    bool original = false;
};

// The sheet shown after images were picked: page through them, drop or
// annotate any, choose full size, and confirm. Nothing is prepared or
// uploaded here.
class ImageSendPreviewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY mediaChanged FINAL)
    Q_PROPERTY(QStringList paths READ paths NOTIFY mediaChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY mediaChanged FINAL)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY mediaChanged FINAL)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY mediaChanged FINAL)
    Q_PROPERTY(QString actionLabel READ actionLabel WRITE setActionLabel NOTIFY mediaChanged FINAL)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged FINAL)
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY currentChanged FINAL)
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentChanged FINAL)
    Q_PROPERTY(bool fullSize READ fullSize WRITE setFullSize NOTIFY fullSizeChanged FINAL)
    Q_PROPERTY(QString hint READ hint NOTIFY fullSizeChanged FINAL)

public:
    explicit ImageSendPreviewController(QObject *parent = nullptr);

    void setMedia(QList<PickedMedia> media);
    const QList<PickedMedia> &media() const { return m_media; }
    // The picked files for QML: a list of {path, name, mimeType} maps.
    Q_INVOKABLE void setMediaList(const QVariantList &media);

    int count() const { return int(m_media.size()); }
    QStringList paths() const;
    QString title() const;
    QString confirmLabel() const;
    bool canRemove() const { return m_media.size() >= 2; }
    QString actionLabel() const { return m_actionLabel; }
    void setActionLabel(const QString &label);
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QString currentPath() const;
    QString currentName() const;
    bool fullSize() const { return m_fullSize; }
    void setFullSize(bool on);
    QString hint() const;

    // Drops the current image (only while two or more are shown).
    Q_INVOKABLE void removeCurrent();
    Q_INVOKABLE void toggleFullSize() { setFullSize(!m_fullSize); }
    // An annotated copy of the image that was current at `index` when the
    // annotation page opened; ignored when that image is no longer there or
    // the page gave nothing back.
    Q_INVOKABLE void replaceAnnotated(int index, const QString &originalPath,
                                      const orvane::attachments::AnnotationPageResult &result);
    // Ends the sheet with the kept images and the full-size flag.
    Q_INVOKABLE void confirm();
    // The sheet's result: {media: [{path, name, mimeType}], original}.
    Q_INVOKABLE QVariantMap resultMap() const;
    // Ends the sheet with nothing.
    Q_INVOKABLE void dismiss();

signals:
    void mediaChanged();
    void currentChanged();
    void fullSizeChanged();
    void confirmed(const QList<orvane::PickedMedia> &media, bool original);
    void dismissed();

private:
    QList<PickedMedia> m_media;
    QString m_actionLabel = QStringLiteral("添加");
    int m_current = 0;
    bool m_fullSize = false;
};

} // namespace orvane::chat
