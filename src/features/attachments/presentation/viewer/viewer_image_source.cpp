#include "features/attachments/presentation/viewer/viewer_image_source.h"

#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "core/providers/async_value.h"
#include "core/providers/provider_container.h"
#include "features/attachments/presentation/thumbnails/attachment_values.h"

#include <QPointer>
#include <QQmlEngine>

namespace orvane {

ViewerImageSource::ViewerImageSource(QObject *parent) : QObject(parent) {}

std::shared_ptr<AttachmentRepository> ViewerImageSource::repository()
{
    if (m_repository)
        return m_repository;
    if (ProviderContainer *container = ProviderContainer::of(qmlEngine(this)))
        return container->read(attachmentRepositoryProvider);
    return nullptr;
}

void ViewerImageSource::setScope(const QString &scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    Q_EMIT changed();
}

void ViewerImageSource::setAttachment(const QVariantMap &attachment)
{
    if (attachment == m_attachment)
        return;
    m_attachment = attachment;
    Q_EMIT changed();
}

void ViewerImageSource::load()
{
    spawnDetached(loadTask());
}

QCoro::Task<> ViewerImageSource::loadTask()
{
    const auto meta = attachmentFromValue(m_attachment);
    std::shared_ptr<AttachmentRepository> repo = repository();
    const quint64 generation = ++m_generation;
    if (!meta || !repo) {
        m_status = QStringLiteral("failed");
        Q_EMIT changed();
        co_return;
    }
    if (const auto thumb = repo->cachedFile(*meta, AttachmentVariant::thumbnail))
        m_thumbnail = QUrl::fromLocalFile(*thumb);
    m_status = QStringLiteral("loading");
    Q_EMIT changed();
    QPointer<ViewerImageSource> self(this);
    std::optional<QString> path;
    try {
        auto fetching = repo->bestAvailableFile(m_scope, *meta);
        path = co_await fetching;
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("原图加载失败"), describeException(std::current_exception()));
    }
    if (!self || self->m_generation != generation)
        co_return;
    if (path) {
        self->m_original = QUrl::fromLocalFile(*path);
        self->m_status = QStringLiteral("ready");
    } else {
        self->m_status = QStringLiteral("failed");
    }
    Q_EMIT self->changed();
}

} // namespace orvane
