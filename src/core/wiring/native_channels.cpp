/*
 * Registers the in-process channel handlers on the registry and gathers the objects behind them in
 * one holder, which the caller owns. The secure text input is created first, because registering
 * the set-up channel takes it together with the guide's methods. Voice comes after media, since
 * its registration needs the media channel. Changes of the application state are passed on to the
 * secure input while the holder lives.
 */
#include "core/wiring/native_channels.h"

#include "core/keychain/install_fingerprint_channel.h"
#include "core/keychain/secure_text_input.h"
#include "core/media/native/native_app_icon_channel.h"
#include "core/media/native/native_file_export_channel.h"
#include "core/media/native/native_media_channel.h"
#include "core/media/native/native_setup_guide.h"
#include "core/media/voice/native_voice_channel.h"
#include "core/networking/native_http_channel.h"
#include "core/platform/platform_channels.h"
#include "core/realtime/native_web_socket_host.h"

#include <QGuiApplication>

namespace orvane {
namespace {

class Served final : public NativeChannels {
public:
    std::shared_ptr<NativeMediaChannel> media;
    std::shared_ptr<NativeAppIconChannel> appIcon;
    std::shared_ptr<NativeFileExportChannel> fileExport;
    std::shared_ptr<NativeVoiceService> voice;
    std::unique_ptr<NativeWebSocketHost> webSocket;
    std::shared_ptr<SecureTextInput> secureInput;
    std::shared_ptr<NativeSetupGuide> setupGuide;
    QMetaObject::Connection applicationState;
    // Ends the state subscription with the holder. Without a qGuiApp the connection was never
    // made, and disconnecting a default-constructed one merely returns false.
    ~Served() override { QObject::disconnect(applicationState); }
};

} // namespace

std::unique_ptr<NativeChannels> registerNativeChannels(ChannelRegistry &registry)
{
    auto served = std::make_unique<Served>();
    registerNativeHttpChannel(registry);
    served->secureInput = std::make_shared<SecureTextInput>();
    if (qGuiApp) {
        // The lambda holds a weak pointer, so the connection does not prolong the input's life;
        // once the input is gone, lock() yields null and the change is ignored.
        std::weak_ptr<SecureTextInput> secureInput = served->secureInput;
        // The signal reports changes only, so the current state is applied here by hand; otherwise
        // the input would not learn it until the first switch.
        served->secureInput->setApplicationActive(QGuiApplication::applicationState() == Qt::ApplicationActive);
        served->applicationState = QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged,
                                                    [secureInput](Qt::ApplicationState state) {
                                                        if (auto input = secureInput.lock())
                                                            input->setApplicationActive(state == Qt::ApplicationActive);
                                                    });
    }
    // The permission guide's methods share the set-up channel with the install
    // fingerprint and the secure text input.
    served->setupGuide = registerNativeSetupGuide(registry);
    registerInstallFingerprintChannel(registry, InstallFingerprintSources::current(), served->secureInput,
                                      NativeSetupGuide::methods(served->setupGuide));
    served->media = registerNativeMediaChannel(registry);
    served->voice = registerNativeVoice(registry, *served->media);
    served->appIcon = registerNativeAppIconChannel(registry);
    served->fileExport = registerNativeFileExportChannel(registry);
    served->webSocket = std::make_unique<NativeWebSocketHost>(registry);
    return served;
}

} // namespace orvane
