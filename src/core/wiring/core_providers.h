#pragma once

// The core services as the rest of the client obtains them: every page,
// controller and repository reads or watches these providers, and nothing
// builds a second ApiClient.
//
//   appConfigProvider, appLoggerProvider, apiTransportProvider  (core/networking)
//   authApiProvider, sessionStoreProvider, sessionManagerProvider,
//   authControllerProvider, sessionUserIdProvider                (core/auth)
//   apiClientProvider, mediaBridgeProvider                       (here)

#include "core/auth/auth_providers.h"
#include "core/media/media_bridge.h"
#include "core/networking/api_client.h"
#include "core/networking/networking_providers.h"
#include "core/providers/provider.h"

#include <memory>

namespace orvane {

// The one client of the service API. It asks the session manager for a fresh
// token on every request, so it is not tied to a user.
inline const Provider<ApiClient> apiClientProvider{QStringLiteral("apiClient"), [](Ref &ref) {
    return std::make_shared<ApiClient>(ref.watch(sessionManagerProvider), ref.watch(apiTransportProvider),
                                       *ref.watch(appLoggerProvider));
}};

// The native media service on orvane/media and orvane/voice_events.
inline const Provider<MediaBridge> mediaBridgeProvider{QStringLiteral("mediaBridge"),
                                                       [](Ref &) { return std::make_shared<MediaBridge>(); }};

} // namespace orvane
