#pragma once

#include "features/attachments/api/attachment_models.h"
#include "features/attachments/api/attachment_value.h"
#include "features/attachments/application/attachment_services.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

class AttachmentRepository;

// The thumbnail file of one attachment, fetched through the signed-in user's
// attachment repository (its cache first, one download per file however many
// views ask). It fetches when made and again only when the attachment's
// digest changes; a failed fetch is not retried before that. Non-image
// attachments fetch nothing.
class AttachmentThumbnailFetch : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString scope READ scope WRITE setScope NOTIFY scopeChanged FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentValue attachment READ attachment WRITE setAttachment NOTIFY
                   attachmentChanged FINAL)
    // The local file once fetched (kept while a new digest is fetched).
    Q_PROPERTY(QString path READ path NOTIFY stateChanged FINAL)
    Q_PROPERTY(State state READ state NOTIFY stateChanged FINAL)
    // What it fetches through; the widget that makes it sets it.
    Q_PROPERTY(orvane::attachments::AttachmentServicesController *services READ services WRITE setServices NOTIFY
                   servicesChanged FINAL)

public:
    enum class State { none, pending, ready, failed };
    Q_ENUM(State)

    explicit AttachmentThumbnailFetch(QObject *parent = nullptr);
    ~AttachmentThumbnailFetch() override;

    QString scope() const { return m_scope; }
    void setScope(const QString &scope);
    attachments::AttachmentValue attachment() const { return m_attachment; }
    void setAttachment(const attachments::AttachmentValue &attachment);
    QString path() const { return m_path; }
    State state() const { return m_state; }

    attachments::AttachmentServicesController *services() const { return m_services; }
    void setServices(attachments::AttachmentServicesController *services);
    // The repository to fetch through (C++ owners); else the services'.
    void setRepository(std::shared_ptr<AttachmentRepository> repository) { m_repository = std::move(repository); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void scopeChanged();
    void attachmentChanged();
    void stateChanged();
    void servicesChanged();

private:
    void resolve();
    QCoro::Task<> fetch(std::shared_ptr<AttachmentRepository> repository, QString scope, AttachmentMeta meta,
                        quint64 generation);
    std::shared_ptr<AttachmentRepository> repository() const;
    void setState(State state, const QString &path);

    QString m_scope;
    attachments::AttachmentValue m_attachment;
    std::optional<AttachmentMeta> m_meta;
    QString m_fetchedSha; // digest of the last fetch started
    QString m_path;
    State m_state = State::none;
    bool m_complete = false;
    quint64 m_generation = 0;
    std::shared_ptr<AttachmentRepository> m_repository;
    QPointer<attachments::AttachmentServicesController> m_services;
};

} // namespace orvane
