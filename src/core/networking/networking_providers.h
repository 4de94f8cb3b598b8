#pragma once

// The providers of the service connection below the session: the build
// configuration, the log and the one API transport. Built once per container
// and never rebuilt (nothing they watch changes during a run). The transport
// is defined in its own unit, so that this header does not bring it (and the
// JSON parser) to everything that reads the configuration.

#include "core/config/app_config.h"
#include "core/logging/app_logger.h"
#include "core/providers/provider.h"

#include <memory>

namespace orvane {

class ApiTransport;

// Channel and request time-outs of the transport the client uses.
inline constexpr qint64 kNativeChannelTimeoutMs = 25'000;
inline constexpr qint64 kRequestTimeoutMs = 20'000;

inline const Provider<AppConfig> appConfigProvider{QStringLiteral("appConfig"),
                                                   [](Ref &) { return AppConfig::parse(); }};

// The process-wide log; the container does not own it.
inline const Provider<AppLogger> appLoggerProvider{
    QStringLiteral("appLogger"),
    [](Ref &) { return std::shared_ptr<AppLogger>(&AppLogger::instance(), [](AppLogger *) {}); }};

// A user of the transport includes core/networking/api_transport.h.
extern const Provider<ApiTransport> apiTransportProvider;

} // namespace orvane
