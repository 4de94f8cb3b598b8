#pragma once

#include "core/providers/provider_registry.h"

namespace orvane::notifications {

// The notification providers: the repository, the list, the unread count,
// the push bookkeeping and the banner host.
void registerNotificationProviders(ProviderRegistry &registry);

} // namespace orvane::notifications
