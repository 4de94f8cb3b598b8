#pragma once

#include "core/auth/user_profile.h"

#include <optional>

namespace orvane {
class Ref;
}

namespace orvane::orvanes {

// The signed-in profile of the session (none while signed out).
std::optional<UserProfile> sessionProfileOf(const Ref &ref);

} // namespace orvane::orvanes
