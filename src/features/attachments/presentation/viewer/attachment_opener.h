#pragma once

#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/api/attachment_value.h"
#include "features/attachments/application/attachment_services.h"
#include "features/attachments/domain/open_rule.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane {

// The one way every view opens an attachment: an image goes to the viewer
// (viewerRequested), anything else is fetched (the best available copy) and
// handed to the desktop's default application under a plain base name in a
// private hand-over folder. A program or a script is opened only after the
// user agreed (confirmationRequested, then confirmOpen). Failures become
// error toasts.
class AttachmentOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged FINAL)
    // What it opens through; the widget that makes it sets it.
    Q_PROPERTY(orvane::attachments::AttachmentServicesController *services READ services WRITE setServices NOTIFY
                   servicesChanged FINAL)

public:
    explicit AttachmentOpener(QObject *parent = nullptr);

    // Tests and C++ owners; else the services' repository.
    void setRepository(std::shared_ptr<AttachmentRepository> repository) { m_repository = std::move(repository); }
    attachments::AttachmentServicesController *services() const { return m_services; }
    void setServices(attachments::AttachmentServicesController *services);

    bool opening() const { return m_opening; }

    // `images`: the image sequence the attachment belongs to (may be empty:
    // the image alone).
    Q_INVOKABLE void openAttachment(const QString &scope, const orvane::attachments::AttachmentValue &attachment,
                                    const orvane::attachments::AttachmentList &images = {});
    Q_INVOKABLE void openExternally(const QString &scope, const orvane::attachments::AttachmentValue &attachment);
    // After the user agreed to open the pending risky file.
    Q_INVOKABLE void confirmOpen();
    Q_INVOKABLE void cancelOpen();

    QCoro::Task<> openExternallyTask(QString scope, AttachmentMeta meta);
    QCoro::Task<> confirmTask();

    // The hand-over copy: <cache>/.work/open/<attachment id>/<safe name>, no exec bit.
    static QString handOver(const QString &source, const QString &workDirectory, const QString &attachmentId,
                            const QString &safeName);

Q_SIGNALS:
    void openingChanged();
    void servicesChanged();
    void viewerRequested(const QString &scope, const orvane::attachments::AttachmentList &images, int index);
    // Title "打开前确认", the question, and the label of the button that opens anyway.
    void confirmationRequested(const QString &title, const QString &message, const QString &confirmLabel);

private:
    struct Pending {
        QString path;
        QString mimeType;
        QString fileName;
    };
    std::shared_ptr<AttachmentRepository> repository();
    void setOpening(bool opening);
    QCoro::Task<> handTo(std::shared_ptr<MediaBridge> bridge, Pending pending);
    QCoro::Task<> runTopLevel(QCoro::Task<> task);

    std::shared_ptr<AttachmentRepository> m_repository;
    QPointer<attachments::AttachmentServicesController> m_services;
    std::optional<Pending> m_pending;
    bool m_opening = false;
};

} // namespace orvane
