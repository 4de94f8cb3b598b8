#pragma once

#include "core/keychain/install_fingerprint.h"
#include "core/platform/platform_channels.h"

#include <memory>

namespace orvane {

// The native side of the set-up channel. Method getInstallFingerprint, no
// arguments, answers {fingerprint: text, isDebugBuild: bool}; any other method
// is not implemented. The fingerprint is computed on the first call and kept
// for the life of the process, so that the running installation answers the
// same even when a new one is installed meanwhile. When the program cannot be
// identified the call fails with PlatformException
// "install_fingerprint_unavailable".
// With a secure-input handler the channel also serves setSecureTextInput
// ({enabled: bool}, answers true); without one that method is not implemented.
// Every other method goes to `guideMethods` when it is given (the permission
// guide's getStatus, request…, openSystemSettings, …), else it is not
// implemented.
inline const QString installFingerprintChannelName = QStringLiteral("orvane/macos_setup");

class SecureTextInput;

void registerInstallFingerprintChannel(ChannelRegistry &registry,
                                       InstallFingerprintSources sources = InstallFingerprintSources::current(),
                                       std::shared_ptr<SecureTextInput> secureInput = nullptr,
                                       MethodHandler guideMethods = {});

} // namespace orvane
