/*
 * Builds the shared API transport from the watched configuration and log, giving the channel 25 s
 * and the request 20 s.
 */
#include "core/networking/networking_providers.h"

#include "core/networking/api_transport.h"
#include "core/networking/native_url_session_client.h"

namespace orvane {

const Provider<ApiTransport> apiTransportProvider{
    QStringLiteral("apiTransport"), [](Ref &ref) {
        auto transport = std::make_shared<ApiTransport>(
            *ref.watch(appConfigProvider), std::make_shared<NativeUrlSessionClient>(kNativeChannelTimeoutMs),
            kRequestTimeoutMs, *ref.watch(appLoggerProvider));
        // The hook holds its own reference, so the transport still exists when close() is called.
        ref.onDispose([transport] { transport->close(); });
        return transport;
    }};

} // namespace orvane
