#pragma once

#include <memory>

namespace orvane {

class ChannelRegistry;

// The host side of the platform channels, served in-process: HTTP, the
// set-up channel (install fingerprint, secure text input, the permission
// guide), media (with voice), app icon, file export and the
// websocket. The channels work while the returned object lives.
class NativeChannels {
public:
    virtual ~NativeChannels() = default;
};

std::unique_ptr<NativeChannels> registerNativeChannels(ChannelRegistry &registry);

} // namespace orvane
