#pragma once

#include "core/keychain/install_fingerprint.h"
#include "core/platform/platform_channels.h"

namespace orvane {

// The native side of the set-up channel. Method getInstallFingerprint, no
// arguments, answers {fingerprint: text, isDebugBuild: bool}; any other method
// is not implemented. The fingerprint is computed on the first call and kept
// for the life of the process, so that the running installation answers the
// same even when a new one is installed meanwhile. When the program cannot be
// identified the call fails with PlatformException
// "install_fingerprint_unavailable".
inline const QString installFingerprintChannelName = QStringLiteral("orvane/macos_setup");

void registerInstallFingerprintChannel(ChannelRegistry &registry,
                                       InstallFingerprintSources sources = InstallFingerprintSources::current());

} // namespace orvane
