#pragma once

#include "core/media/media_types.h"
#include "features/attachments/domain/attachment_models.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include <qcoro/qcorotask.h>

#include <QQuickItem>

namespace orvane {

// Where the attachment views send a file to be opened. The app points these
// at the image viewer and at the external opener (which reduces names from
// outside to a base name and asks before running anything executable); the
// views never open a file themselves.
struct AttachmentOpenHandlers {
    // The viewer over `images`, starting at `index`.
    std::function<void(QQuickItem *context, QString scope, QList<AttachmentMeta> images, int index)> openImageViewer;
    // Any other file; completes when the file was handed on, fails as the opener reports.
    std::function<QCoro::Task<>(QQuickItem *context, QString scope, AttachmentMeta meta)> openAttachment;
    // The annotation page over a local image; completes with the annotated
    // picture, or nothing when the user left without one.
    std::function<QCoro::Task<std::optional<PickedMedia>>(QQuickItem *context, QString fileName, QString path)>
        openAnnotationPage;
};

// Replaces the handlers; returns the earlier ones (tests put them back).
AttachmentOpenHandlers setAttachmentOpenHandlers(AttachmentOpenHandlers handlers);

void openImageViewer(QQuickItem *context, const QString &scope, const QList<AttachmentMeta> &images, int index);
QCoro::Task<> openAttachment(QQuickItem *context, QString scope, AttachmentMeta meta);
// Nothing when no annotation page is wired.
QCoro::Task<std::optional<PickedMedia>> openAnnotationPage(QQuickItem *context, QString fileName, QString path);

// The seam for QML: images open in the viewer, other files externally.
class AttachmentViewOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AttachmentViewOpener(QObject *parent = nullptr) : QObject(parent) {}
    // images: attachment values (see attachment_values.h).
    Q_INVOKABLE void openImages(QQuickItem *context, const QString &scope, const QVariantList &images, int index);
};

// The open state of one file pill: a second tap while the file is being
// handed on does nothing.
class FilePillOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged FINAL)

public:
    explicit FilePillOpener(QObject *parent = nullptr) : QObject(parent) {}
    bool opening() const { return m_opening; }
    // Starts opening the attachment value; false when already opening or unreadable.
    Q_INVOKABLE bool open(QQuickItem *context, const QString &scope, const QVariant &attachment);

signals:
    void openingChanged();

private:
    QCoro::Task<> run(QPointer<QQuickItem> context, QString scope, AttachmentMeta meta);
    void setOpening(bool opening);
    bool m_opening = false;
};

} // namespace orvane
