#include "core/wiring/native_channels.h"

#include "core/keychain/install_fingerprint_channel.h"
#include "core/media/native/native_app_icon_channel.h"
#include "core/media/native/native_file_export_channel.h"
#include "core/media/native/native_media_channel.h"
#include "core/media/voice/native_voice_channel.h"
#include "core/networking/native_http_channel.h"
#include "core/platform/platform_channels.h"
#include "core/realtime/native_web_socket_host.h"

namespace orvane {
namespace {

class Served final : public NativeChannels {
public:
    std::shared_ptr<NativeMediaChannel> media;
    std::shared_ptr<NativeAppIconChannel> appIcon;
    std::shared_ptr<NativeFileExportChannel> fileExport;
    std::shared_ptr<NativeVoiceService> voice;
    std::unique_ptr<NativeWebSocketHost> webSocket;
};

} // namespace

std::unique_ptr<NativeChannels> registerNativeChannels(ChannelRegistry &registry)
{
    auto served = std::make_unique<Served>();
    registerNativeHttpChannel(registry);
    registerInstallFingerprintChannel(registry);
    served->media = registerNativeMediaChannel(registry);
    served->voice = registerNativeVoice(registry, *served->media);
    served->appIcon = registerNativeAppIconChannel(registry);
    served->fileExport = registerNativeFileExportChannel(registry);
    served->webSocket = std::make_unique<NativeWebSocketHost>(registry);
    return served;
}

} // namespace orvane
