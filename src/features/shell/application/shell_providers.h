/*
 * Declares the one call that registers the shell feature's providers.
 */
#pragma once

#include "core/providers/provider_registry.h"

namespace orvane::shell {

void registerShellProviders(ProviderRegistry &registry);

} // namespace orvane::shell
