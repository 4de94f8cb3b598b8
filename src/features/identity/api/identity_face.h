#pragma once

// What other features use of the account layer: the signed-in user's profile
// changes (ProfileRepository, profileRepositoryProvider) and the personal
// access tokens.

#include "features/identity/data/pat_repository.h"
#include "features/identity/data/profile_repository.h"
