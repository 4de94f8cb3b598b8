#pragma once

#include "core/providers/provider_registry.h"

namespace orvane::botconfig {

// The providers of the new-bot page, the local hosts and the on-device
// credential store; skips any already entered.
void registerBotCreateProviders(ProviderRegistry &registry);

} // namespace orvane::botconfig
