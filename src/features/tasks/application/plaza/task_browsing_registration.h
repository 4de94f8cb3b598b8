#pragma once

#include "core/providers/provider_registry.h"

namespace orvane::tasks {

// The providers of the plaza, the archive, the recycle bin and the timeline page.
void registerTaskBrowsingProviders(ProviderRegistry &registry);

} // namespace orvane::tasks
