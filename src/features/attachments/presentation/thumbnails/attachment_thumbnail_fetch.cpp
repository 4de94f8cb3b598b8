/*
 * Keeps the local file path of one image attachment up to date for QML. Setters and
 * componentComplete() all end in resolve(), which decides whether to clear, keep or start a fetch,
 * and fetch() waits for the repository and reports through setState(). The digest of the last
 * fetch started prevents repeats, and a generation number discards results that have been
 * overtaken.
 */
#include "features/attachments/presentation/thumbnails/attachment_thumbnail_fetch.h"

#include "core/actions/action_state.h"
#include "features/attachments/api/attachment_repository.h"

#include <QLoggingCategory>
#include <QPointer>

namespace orvane {

namespace {
Q_LOGGING_CATEGORY(lcThumb, "orvane.attachments.thumbnail")
}

AttachmentThumbnailFetch::AttachmentThumbnailFetch(QObject *parent) : QObject(parent) {}

AttachmentThumbnailFetch::~AttachmentThumbnailFetch() = default;

void AttachmentThumbnailFetch::setScope(const QString &scope)
{
    if (m_scope == scope)
        return;
    m_scope = scope;
    emit scopeChanged();
    // A fetch under another scope (or none) does not stand for this one.
    m_fetchedSha.clear();
    resolve();
}

void AttachmentThumbnailFetch::setAttachment(const attachments::AttachmentValue &attachment)
{
    m_attachment = attachment;
    m_meta = attachment.valid() ? std::optional(attachment.record()) : std::nullopt;
    emit attachmentChanged();
    resolve();
}

void AttachmentThumbnailFetch::componentComplete()
{
    m_complete = true;
    resolve();
}

std::shared_ptr<AttachmentRepository> AttachmentThumbnailFetch::repository() const
{
    if (m_repository)
        return m_repository;
    return m_services ? m_services->repository() : nullptr;
}

void AttachmentThumbnailFetch::setServices(attachments::AttachmentServicesController *services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
    // A resolve() that found no repository left the digest unrecorded, so the fetch can start now.
    resolve();
}

void AttachmentThumbnailFetch::setState(State state, const QString &path)
{
    if (m_state == state && m_path == path)
        return;
    m_state = state;
    m_path = path;
    emit stateChanged();
}

void AttachmentThumbnailFetch::resolve()
{
    if (!m_complete)
        return;
    // Without a scope that names its space or conversation (a row whose room
    // has not loaded yet) there is nothing to ask for; the scope comes.
    const bool scoped = !m_scope.isEmpty() && m_scope != AttachmentRepository::conversationScope(QString());
    if (!m_meta || m_meta->mediaKind != AttachmentMediaKind::image || !scoped) {
        // Raising the generation makes a fetch still running drop its result, which would
        // otherwise bring back a path after the state was cleared.
        ++m_generation;
        m_fetchedSha.clear();
        setState(State::none, {});
        return;
    }
    // Anything but a new digest keeps the fetch there is.
    if (m_meta->sha256 == m_fetchedSha)
        return;
    auto repo = repository();
    if (!repo) {
        // Fetched once the services are there.
        setState(State::failed, {});
        return;
    }
    // Recorded at the start, not on success, so repeated calls neither start a second fetch nor
    // retry a failed one.
    m_fetchedSha = m_meta->sha256;
    const quint64 generation = ++m_generation;
    setState(State::pending, m_path);
    spawnDetached(this, fetch(std::move(repo), m_scope, *m_meta, generation), "fetch thumbnail");
}

// The parameters are taken by value because the coroutine outlives the call: its copies stay valid
// while the members change during the wait.
QCoro::Task<> AttachmentThumbnailFetch::fetch(std::shared_ptr<AttachmentRepository> repository, QString scope,
                                              AttachmentMeta meta, quint64 generation)
{
    QPointer<AttachmentThumbnailFetch> self(this);
    QString path;
    bool ok = false;
    try {
        const AttachmentVariant variant =
            meta.hasThumbnail ? AttachmentVariant::thumbnail : AttachmentVariant::original;
        path = co_await repository->file(scope, meta, variant);
        ok = true;
    } catch (const std::exception &e) {
        qCInfo(lcThumb) << "thumbnail of" << meta.id << "not fetched:" << e.what();
    }
    // The object may have been destroyed during the wait, so the pointer is tested before the
    // generation is read through it.
    if (!self || generation != self->m_generation)
        co_return;
    self->setState(ok ? State::ready : State::failed, ok ? path : QString());
}

} // namespace orvane
