#pragma once

namespace orvane {
class ProviderRegistry;
}

namespace orvane::transfer {

// The transfer controller, its WebRTC backend and the peers.
void registerTransferProviders(ProviderRegistry &registry);

namespace detail {
// The peers, the sheet and its openings.
void registerTransferScreenProviders(ProviderRegistry &registry);
} // namespace detail

} // namespace orvane::transfer
