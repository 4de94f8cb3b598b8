#pragma once

// The one client of the service API, as repositories obtain it.

#include "core/auth/auth_providers.h"
#include "core/networking/api_client.h"
#include "core/networking/networking_providers.h"
#include "core/providers/provider.h"

#include <memory>

namespace orvane {

// It asks the session manager for a fresh token on every request, so it is
// not tied to a user; nothing builds a second ApiClient.
inline const Provider<ApiClient> apiClientProvider{
    QStringLiteral("apiClient"), [](Ref &ref) {
        return std::make_shared<ApiClient>(ref.watch(sessionManagerProvider), ref.watch(apiTransportProvider),
                                           *ref.watch(appLoggerProvider));
    }};

} // namespace orvane
