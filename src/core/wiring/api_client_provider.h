#pragma once

// The one client of the service API, as repositories obtain it. Defined in
// its own unit, so that a repository's header does not bring the transport
// (and the JSON parser) with it.

#include "core/auth/auth_providers.h"
#include "core/networking/api_client.h"
#include "core/networking/networking_providers.h"
#include "core/providers/provider.h"

namespace orvane {

// It asks the session manager for a fresh token on every request, so it is
// not tied to a user; nothing builds a second ApiClient.
extern const Provider<ApiClient> apiClientProvider;

} // namespace orvane
