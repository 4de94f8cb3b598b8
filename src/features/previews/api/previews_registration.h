#pragma once

// Enters the providers of the link previews into a container's registry.

namespace orvane {
class ProviderRegistry;
}

namespace orvane::previews {

void registerPreviewProviders(ProviderRegistry &registry);

} // namespace orvane::previews
