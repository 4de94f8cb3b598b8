#pragma once

#include "core/providers/provider_registry.h"

namespace orvane {

// Every feature module's providers, entered in the client's container at
// start-up. A new feature adds its registration function here, once.
void registerClientProviders(ProviderRegistry &registry);

} // namespace orvane
