#pragma once

// The core services as the rest of the client obtains them: every page,
// controller and repository reads or watches these providers. A feature
// includes only the header of what it uses:
//
//   appConfigProvider, appLoggerProvider, apiTransportProvider  (core/networking/networking_providers.h)
//   authApiProvider, sessionStoreProvider, sessionManagerProvider,
//   authControllerProvider, sessionUserIdProvider                (core/auth/auth_providers.h)
//   apiClientProvider                                            (core/wiring/api_client_provider.h)
//   mediaBridgeProvider                                          (core/wiring/media_bridge_provider.h)

#include "core/wiring/api_client_provider.h"
#include "core/wiring/media_bridge_provider.h"
