#pragma once

// Enters the providers of who is online, per user into a container's registry.

namespace orvane {
class ProviderRegistry;
}

namespace orvane::presence {

void registerPresenceProviders(ProviderRegistry &registry);

} // namespace orvane::presence
