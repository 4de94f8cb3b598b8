#pragma once

#include "core/providers/provider_registry.h"

namespace orvane {

// The appearance controllers (theme style, accent, ambient backdrop).
void registerDesignProviders(ProviderRegistry &registry);

} // namespace orvane
