#pragma once

#include "core/providers/provider_registry.h"

namespace orvane::charactercards {

// The card repository, the library and the card pages' controllers; skips
// any already entered.
void registerCharacterCardProviders(ProviderRegistry &registry);

} // namespace orvane::charactercards
