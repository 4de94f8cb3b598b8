#pragma once

namespace orvane {

class ChannelRegistry;

// Serves the host side of the platform channels in-process: HTTP, the
// install fingerprint, media, app icon, file export and the websocket.
void registerNativeChannels(ChannelRegistry &registry);

} // namespace orvane
