#pragma once

#include "core/providers/provider_container.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/identity/data/profile_repository.h"
#include "features/orvanes/api/orvane_avatar_service.h"

namespace orvane::identity {

// A space's avatar through the one avatar path: the cropped PNG prepared by
// prepareAvatarImage, then ProfileRepository's ticket, storage PUT and
// completion.
class ProfileAvatarService final : public OrvaneAvatarService {
public:
    ProfileAvatarService(std::shared_ptr<ProfileRepository> profiles, QString workDirectory)
        : m_profiles(std::move(profiles)), m_workDirectory(std::move(workDirectory))
    {}
    QCoro::Task<> upload(QString orvaneId, QString croppedPath) override;
    QCoro::Task<> remove(QString orvaneId) override;

private:
    std::shared_ptr<ProfileRepository> m_profiles;
    QString m_workDirectory;
};

// Points the space pages' avatar seam at ProfileAvatarService; called once
// on a container before first use (start-up, and tests that need it).
void useProfileAvatarService(ProviderContainer &container);

} // namespace orvane::identity
