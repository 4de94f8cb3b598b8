#pragma once

#include "core/providers/provider_registry.h"

namespace orvane::blueprints {

// The page controllers of the blueprint library, favourites and detail pages.
void registerBlueprintPageProviders(ProviderRegistry &registry);

} // namespace orvane::blueprints
