#include "core/wiring/native_channels.h"

#include "core/keychain/install_fingerprint_channel.h"
#include "core/networking/native_http_channel.h"
#include "core/platform/platform_channels.h"

namespace orvane {

void registerNativeChannels(ChannelRegistry &registry)
{
    registerNativeHttpChannel(registry);
    registerInstallFingerprintChannel(registry);
}

} // namespace orvane
