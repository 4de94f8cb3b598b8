/*
 * Builds the ApiClient from the session manager, the transport and the logger, all three watched
 * through the provider's Ref; the logger is dereferenced and passed as an object, the other two as
 * the watched handles.
 */
#include "core/wiring/api_client_provider.h"

#include "core/auth/auth_providers.h"
#include "core/networking/api_transport.h"
#include "core/networking/networking_providers.h"

#include <memory>

namespace orvane {

const Provider<ApiClient> apiClientProvider{QStringLiteral("apiClient"), [](Ref &ref) {
                                                return std::make_shared<ApiClient>(ref.watch(sessionManagerProvider),
                                                                                   ref.watch(apiTransportProvider),
                                                                                   *ref.watch(appLoggerProvider));
                                            }};

} // namespace orvane
