#pragma once

#include "core/providers/provider_registry.h"

namespace orvane {

// Every provider of the tasks feature, and their place in the realtime
// sync's refreshes.
void registerTaskProviders(ProviderRegistry &registry);

} // namespace orvane
