/*
 * Loads one image in two steps, publishing a cached thumbnail first and then the best copy the
 * repository can supply. The setters only store values and signal; nothing is fetched until load
 * or loadTask runs, so the scope, the attachment and a repository or services must be set before
 * that. m_generation ties each result to the latest call.
 */
#include "features/attachments/presentation/viewer/viewer_image_source.h"

#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "core/providers/async_value.h"

#include <QPointer>

namespace orvane {

ViewerImageSource::ViewerImageSource(QObject *parent) : QObject(parent) {}

std::shared_ptr<AttachmentRepository> ViewerImageSource::repository()
{
    // A repository set directly wins over the services; with neither the result is null, which
    // loadTask turns into failed.
    if (m_repository)
        return m_repository;
    return m_services ? m_services->repository() : nullptr;
}

void ViewerImageSource::setServices(attachments::AttachmentServicesController *services)
{
    if (m_services == services)
        return;
    m_services = services;
    Q_EMIT servicesChanged();
}

void ViewerImageSource::setScope(const QString &scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    Q_EMIT scopeChanged();
}

void ViewerImageSource::setAttachment(const attachments::AttachmentValue &attachment)
{
    if (attachment == m_attachment)
        return;
    m_attachment = attachment;
    Q_EMIT attachmentChanged();
}

void ViewerImageSource::load()
{
    spawnDetached(loadTask());
}

QCoro::Task<> ViewerImageSource::loadTask()
{
    const auto meta = m_attachment.valid() ? std::optional(m_attachment.record()) : std::nullopt;
    std::shared_ptr<AttachmentRepository> repo = repository();
    // Counted up before the early return too, so a call without an attachment or repository also
    // makes an older fetch still in progress drop its result.
    const quint64 generation = ++m_generation;
    const QUrl thumbnailBefore = m_thumbnail;
    const QUrl originalBefore = m_original;
    const Status statusBefore = m_status;
    if (!meta || !repo) {
        m_status = Status::failed;
        signalFrom(thumbnailBefore, originalBefore, statusBefore);
        co_return;
    }
    if (const auto thumb = repo->cachedFile(*meta, AttachmentVariant::thumbnail))
        m_thumbnail = QUrl::fromLocalFile(*thumb);
    m_status = Status::loading;
    signalFrom(thumbnailBefore, originalBefore, statusBefore);
    QPointer<ViewerImageSource> self(this);
    std::optional<QString> path;
    try {
        auto fetching = repo->bestAvailableFile(m_scope, *meta);
        path = co_await fetching;
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("原图加载失败"), describeException(std::current_exception()));
    }
    // This object may be destroyed or asked to load again during the wait, so self is tested
    // before any member is touched.
    if (!self || self->m_generation != generation)
        co_return;
    // The comparison starts afresh here: on a reload statusBefore may be ready, and comparing with
    // it would hide the change from loading to ready.
    const QUrl thumbnailLoading = self->m_thumbnail;
    const QUrl originalLoading = self->m_original;
    const Status statusLoading = self->m_status;
    if (path) {
        self->m_original = QUrl::fromLocalFile(*path);
        self->m_status = Status::ready;
    } else {
        self->m_status = Status::failed;
    }
    self->signalFrom(thumbnailLoading, originalLoading, statusLoading);
}

void ViewerImageSource::signalFrom(const QUrl &thumbnail, const QUrl &original, Status status)
{
    if (thumbnail != m_thumbnail || original != m_original)
        Q_EMIT pictureChanged();
    if (status != m_status)
        Q_EMIT statusChanged();
}

} // namespace orvane
