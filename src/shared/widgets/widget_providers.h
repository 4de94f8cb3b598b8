#pragma once

namespace orvane {

class ProviderRegistry;

// The kit's own providers (the offline banner), by name.
void registerWidgetProviders(ProviderRegistry &registry);

} // namespace orvane
