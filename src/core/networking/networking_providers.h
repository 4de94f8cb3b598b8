#pragma once

// The providers of the service connection below the session: the build
// configuration, the log and the one API transport. Built once per container
// and never rebuilt (nothing they watch changes during a run).

#include "core/config/app_config.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_url_session_client.h"
#include "core/providers/provider.h"

#include <memory>

namespace orvane {

// Channel and request time-outs of the transport the client uses.
inline constexpr qint64 kNativeChannelTimeoutMs = 25'000;
inline constexpr qint64 kRequestTimeoutMs = 20'000;

inline const Provider<AppConfig> appConfigProvider{QStringLiteral("appConfig"),
                                                   [](Ref &) { return AppConfig::parse(); }};

// The process-wide log; the container does not own it.
inline const Provider<AppLogger> appLoggerProvider{
    QStringLiteral("appLogger"),
    [](Ref &) { return std::shared_ptr<AppLogger>(&AppLogger::instance(), [](AppLogger *) {}); }};

inline const Provider<ApiTransport> apiTransportProvider{
    QStringLiteral("apiTransport"), [](Ref &ref) {
        auto transport = std::make_shared<ApiTransport>(
            *ref.watch(appConfigProvider), std::make_shared<NativeUrlSessionClient>(kNativeChannelTimeoutMs),
            kRequestTimeoutMs, *ref.watch(appLoggerProvider));
        ref.onDispose([transport] { transport->close(); });
        return transport;
    }};

} // namespace orvane
