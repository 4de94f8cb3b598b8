#pragma once

// What other features use of the account layer: the signed-in user's profile
// resource (ProfileRepository, profileRepositoryProvider), the one path of an
// uploaded avatar image, and the personal access tokens with their records.

#include "core/auth/user_profile.h"
#include "features/identity/api/avatar_crop.h"
#include "features/identity/data/pat_repository.h"
#include "features/identity/data/profile_repository.h"
#include "features/identity/domain/pat_models.h"

#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

namespace orvane::identity {

// A cropped PNG as the user's avatar: prepared as "avatar.png" through the
// repository's media bridge into `workDirectory`, then the ticket, the storage
// PUT and the completion. Gives the profile the service returned; the caller
// hands it to SessionManager::applyProfile. Bridge failures arrive as
// ApiException with the bridge's code and message.
QCoro::Task<UserProfile> uploadOwnAvatar(std::shared_ptr<ProfileRepository> profiles, QString workDirectory,
                                         QString croppedPath);

} // namespace orvane::identity
