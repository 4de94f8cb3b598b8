#include "features/identity/presentation/avatar/avatar_picker.h"

#include "core/actions/action_state.h"
#include "core/diagnostics/uncaught.h"
#include "core/errors/api_exception.h"
#include "core/providers/provider_container.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/attachments/data/attachment_repository.h"

#include <QPointer>
#include <QQmlEngine>

namespace orvane::identity {

QCoro::Task<std::optional<bool>> chooseAvatarSource(MediaCapabilities capabilities, QString title)
{
    Q_UNUSED(title);
    if (capabilities.gallery)
        co_return false;
    if (capabilities.camera)
        co_return true;
    co_return std::nullopt;
}

AvatarPicker::AvatarPicker(QObject *parent) : QObject(parent) {}

void AvatarPicker::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

bool AvatarPicker::pick()
{
    if (m_picking)
        return false;
    m_picking = true;
    emit changed();
    spawnDetached(pickTask());
    return true;
}

QCoro::Task<> AvatarPicker::pickTask()
{
    QPointer<AvatarPicker> self(this);
    ProviderContainer *container = ProviderContainer::of(qmlEngine(this));
    std::shared_ptr<MediaBridge> bridge;
    QString workDirectory;
    if (container) {
        bridge = container->read(mediaBridgeProvider);
        workDirectory = container->read(attachmentRepositoryProvider)->workDirectory();
    }
    std::optional<QString> picked;
    try {
        if (!bridge)
            throw ApiException(QStringLiteral("UNSUPPORTED"),
                               QStringLiteral("当前设备不支持选择图片，请在手机或 Mac 上设置头像。"));
        const MediaCapabilities capabilities = co_await bridge->capabilities();
        if (!self)
            co_return;
        if (!capabilities.camera && !capabilities.gallery)
            throw ApiException(QStringLiteral("UNSUPPORTED"),
                               QStringLiteral("当前设备不支持选择图片，请在手机或 Mac 上设置头像。"));
        const std::optional<bool> camera = co_await chooseAvatarSource(capabilities, self->m_title);
        if (!self)
            co_return;
        if (camera) {
            std::optional<MediaBridgeException> failed;
            QList<PickedMedia> media;
            try {
                media = co_await bridge->pickImages(*camera, 1);
            } catch (const MediaBridgeException &e) {
                failed = e;
            }
            if (failed)
                throw ApiException(failed->code(), failed->message());
            if (!media.isEmpty())
                picked = media.first().path;
        }
    } catch (const ApiException &) {
        if (self)
            ActionFeedback::reportError(std::current_exception());
    }
    if (!self)
        co_return;
    self->m_picking = false;
    emit self->changed();
    if (picked)
        emit self->cropRequested(*picked, workDirectory);
    else
        emit self->cancelled();
}

} // namespace orvane::identity
