#include "features/identity/presentation/avatar/profile_avatar_service.h"

#include "features/identity/api/avatar_crop.h"

namespace orvane::identity {

QCoro::Task<> ProfileAvatarService::upload(QString orvaneId, QString croppedPath)
{
    auto profiles = m_profiles;
    auto preparing = prepareAvatarImage(profiles->mediaBridge(), m_workDirectory, croppedPath);
    PreparedUpload prepared = co_await preparing;
    auto sending = profiles->uploadOrvaneAvatar(orvaneId, prepared);
    co_await sending;
}

QCoro::Task<> ProfileAvatarService::remove(QString orvaneId)
{
    auto profiles = m_profiles;
    auto sending = profiles->removeOrvaneAvatar(orvaneId);
    co_await sending;
}

void useProfileAvatarService(ProviderContainer &container)
{
    container.override(orvaneAvatarServiceProvider, [](Ref &ref) -> std::shared_ptr<OrvaneAvatarService> {
        return std::make_shared<ProfileAvatarService>(ref.watch(profileRepositoryProvider),
                                                      ref.watch(attachmentRepositoryProvider)->workDirectory());
    });
}

} // namespace orvane::identity
