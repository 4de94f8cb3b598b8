/*
 * Reports haptics as unavailable and ignores every play request.
 */
#include "core/platform_settings/platform_haptics.h"

namespace orvane {

bool PlatformHaptics::isAvailable()
{
    return false;
}

void PlatformHaptics::play(Kind) {}

} // namespace orvane
