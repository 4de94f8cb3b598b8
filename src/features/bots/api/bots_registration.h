#pragma once

#include "core/providers/provider.h"

namespace orvane::bots {

// The bots feature's providers: the repository, the live bot lists and
// metrics, the pending interactions and the interaction host.
void registerBotProviders(ProviderRegistry &registry);

} // namespace orvane::bots
