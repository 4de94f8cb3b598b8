#pragma once

// The realtime channel in the state container:
//
//   realtimeEnvironmentProvider  what the service is built from (fed by the provider wiring)
//   realtimeServiceProvider      the signed-in user's RealtimeService, or null while nobody is signed in
//   realtimeStatusProvider       the service's latest status (idle without a service)
//   orvaneChangesProvider        the service's space-change stream (an ended stream without a service)
//   realtimeSyncProvider         RealtimeSyncController (realtime_sync_controller.h)
//
// Each watches the one before, so a change of the signed-in user disposes the
// old service (ending its streams) and rebuilds them all around the new one.
// None of them is disposed for lack of watchers.

#include "core/config/app_config.h"
#include "core/providers/concern_signals.h"
#include "core/providers/provider.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/realtime_session.h"
#include "core/realtime/realtime_status.h"

#include <QString>
#include <memory>
#include <optional>

namespace orvane {

class AppLogger;

// The inputs of the realtime service: the signed-in user's id (none: no
// service), the configuration, the session and the log. Equal values build
// nothing anew, so only a change of user, session or configuration replaces
// the service.
struct RealtimeEnvironment {
    std::optional<QString> userId;
    std::shared_ptr<const AppConfig> config;
    std::shared_ptr<RealtimeSession> session;
    AppLogger *logger = nullptr; // AppLogger::instance() when null

    bool operator==(const RealtimeEnvironment &) const = default;
};

namespace detail {
RealtimeEnvironment buildRealtimeEnvironment(Ref &ref);
std::shared_ptr<RealtimeService> buildRealtimeService(Ref &ref);
std::shared_ptr<EventStream<RealtimeOrvaneChange>> buildOrvaneChanges(Ref &ref);
} // namespace detail

// Watches sessionUserIdProvider and, while someone is signed in,
// appConfigProvider, sessionManagerProvider and appLoggerProvider. Tests
// override it with their own session and configuration.
inline const Provider<RealtimeEnvironment> realtimeEnvironmentProvider{"realtimeEnvironment",
                                                                       &detail::buildRealtimeEnvironment};

// Watches realtimeEnvironmentProvider; with a signed-in user it creates the
// service, starts it and disposes it (not waited for) when rebuilt.
inline const Provider<RealtimeService> realtimeServiceProvider{"realtimeService", &detail::buildRealtimeService};

// The latest status of the service; the idle status without one.
class RealtimeStatusNotifier : public Notifier<RealtimeStatus> {
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
public:
    RealtimeStatusNotifier() { m_concerns.follow(this); }
    RealtimeStatus build(Ref &ref) override;

    QString label() const { return state().label(); }
    bool connected() const { return state().isConnected(); }

signals:
    void labelChanged();
    void connectedChanged();

private:
    EventSubscription m_subscription;
    ConcernSignals m_concerns;
};

inline const NotifierProvider<RealtimeStatusNotifier> realtimeStatusProvider{"realtimeStatus"};

inline const Provider<EventStream<RealtimeOrvaneChange>> orvaneChangesProvider{"orvaneChanges",
                                                                               &detail::buildOrvaneChanges};

} // namespace orvane
