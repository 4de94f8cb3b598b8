#pragma once

#include "core/providers/provider_registry.h"

namespace orvane::botconfig {

// The bot configuration providers: the bots page, the detail page and its
// subpages, the create page.
void registerBotConfigProviders(ProviderRegistry &registry);

} // namespace orvane::botconfig
