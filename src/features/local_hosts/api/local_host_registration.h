#pragma once

#include "core/providers/provider_registry.h"

namespace orvane::localhosts {

// The providers of this computer's local host and of the account's hosts
// list; skips any already entered.
void registerLocalHostProviders(ProviderRegistry &registry);

} // namespace orvane::localhosts
