/*
 * Gathers the media bridge, the crop work folder, the profile repository and the session manager
 * from the container into one AvatarMedia value, which the controller's getters then hand out.
 */
#include "features/identity/application/avatar_media_controller.h"

#include "core/auth/auth_providers.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/identity/data/profile_repository.h"

namespace orvane::identity {

AvatarMedia AvatarMediaController::build(Ref &ref)
{
    return AvatarMedia{ref.read(mediaBridgeProvider), ref.read(attachmentRepositoryProvider)->workDirectory(),
                       ref.read(profileRepositoryProvider), ref.read(sessionManagerProvider)};
}

} // namespace orvane::identity
