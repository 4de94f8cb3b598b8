#pragma once

namespace orvane {
class ProviderRegistry;
}

namespace orvane::transfer {

// The transfer controller, its WebRTC backend and the peers.
void registerTransferProviders(ProviderRegistry &registry);

} // namespace orvane::transfer
