#include "features/identity/presentation/avatar/profile_avatar_uploader.h"

#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/providers/provider_container.h"
#include "features/attachments/data/attachment_repository.h"
#include "features/identity/data/profile_repository.h"
#include "features/identity/presentation/avatar/avatar_crop.h"

#include <QPointer>
#include <QQmlEngine>

namespace orvane::identity {

bool ProfileAvatarUploader::upload(const QString &croppedPath)
{
    if (croppedPath.isEmpty())
        return false;
    return runAction(m_uploading, this, &ProfileAvatarUploader::uploadTask, croppedPath);
}

QCoro::Task<> ProfileAvatarUploader::uploadTask(QString croppedPath)
{
    QPointer<ProfileAvatarUploader> self(this);
    ProviderContainer *container = ProviderContainer::of(qmlEngine(this));
    if (!container)
        throw ApiException(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持这项操作。"));
    std::shared_ptr<ProfileRepository> profiles = container->read(profileRepositoryProvider);
    std::shared_ptr<SessionManager> sessions = container->read(sessionManagerProvider);
    const QString workDirectory = container->read(attachmentRepositoryProvider)->workDirectory();

    auto preparing = prepareAvatarImage(profiles->mediaBridge(), workDirectory, croppedPath);
    PreparedUpload prepared = co_await preparing;
    auto sending = profiles->uploadAvatar(prepared);
    UserProfile profile = co_await sending;
    auto adopting = sessions->applyProfile(profile);
    co_await adopting;
    if (self)
        emit self->uploaded();
}

} // namespace orvane::identity
