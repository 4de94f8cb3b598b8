#pragma once

#include "core/providers/provider_registry.h"

namespace orvane::schedules {

// The schedule pages' providers (the schedule list of a space).
void registerSchedulePageProviders(ProviderRegistry &registry);

} // namespace orvane::schedules
