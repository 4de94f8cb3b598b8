#pragma once

#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/api/attachment_value.h"
#include "features/attachments/application/attachment_services.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {

// One page of the viewer: the cached thumbnail at once, and the best
// available copy fetched when the page is first built.
class ViewerImageSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString scope READ scope WRITE setScope NOTIFY scopeChanged FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentValue attachment READ attachment WRITE setAttachment NOTIFY
                   attachmentChanged FINAL)
    Q_PROPERTY(QUrl thumbnail READ thumbnail NOTIFY pictureChanged FINAL)
    Q_PROPERTY(QUrl original READ original NOTIFY pictureChanged FINAL)
    Q_PROPERTY(orvane::ViewerImageSource::Status status READ status NOTIFY statusChanged FINAL)
    // The picture to show: the original when fetched, else the thumbnail (may be empty).
    Q_PROPERTY(QUrl shown READ shown NOTIFY pictureChanged FINAL)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged FINAL)
    // What it fetches through; the page that makes it sets it.
    Q_PROPERTY(orvane::attachments::AttachmentServicesController *services READ services WRITE setServices NOTIFY
                   servicesChanged FINAL)

public:
    // Loading until the best copy arrived (ready) or could not be had (failed).
    enum class Status { loading, ready, failed };
    Q_ENUM(Status)

    explicit ViewerImageSource(QObject *parent = nullptr);

    // C++ owners; else the services' repository.
    void setRepository(std::shared_ptr<AttachmentRepository> repository) { m_repository = std::move(repository); }
    attachments::AttachmentServicesController *services() const { return m_services; }
    void setServices(attachments::AttachmentServicesController *services);

    QString scope() const { return m_scope; }
    void setScope(const QString &scope);
    attachments::AttachmentValue attachment() const { return m_attachment; }
    void setAttachment(const attachments::AttachmentValue &attachment);
    QUrl thumbnail() const { return m_thumbnail; }
    QUrl original() const { return m_original; }
    Status status() const { return m_status; }
    QUrl shown() const { return m_original.isEmpty() ? m_thumbnail : m_original; }
    bool hasPicture() const { return !shown().isEmpty(); }

    Q_INVOKABLE void load();
    QCoro::Task<> loadTask();

Q_SIGNALS:
    void scopeChanged();
    void attachmentChanged();
    // The thumbnail or the original arrived.
    void pictureChanged();
    void statusChanged();
    void servicesChanged();

private:
    std::shared_ptr<AttachmentRepository> repository();
    // Signals what changed against the values before.
    void signalFrom(const QUrl &thumbnail, const QUrl &original, Status status);

    std::shared_ptr<AttachmentRepository> m_repository;
    QPointer<attachments::AttachmentServicesController> m_services;
    QString m_scope;
    attachments::AttachmentValue m_attachment;
    QUrl m_thumbnail;
    QUrl m_original;
    Status m_status = Status::loading;
    quint64 m_generation = 0;
};

} // namespace orvane
