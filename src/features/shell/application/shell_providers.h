#pragma once

#include "core/providers/provider_registry.h"

namespace orvane {

void registerShellProviders(ProviderRegistry &registry);

} // namespace orvane
