#pragma once

#include "core/providers/concern_signals.h"
#include "core/providers/observable.h"
#include "core/providers/provider.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_status.h"
#include "core/time/clock.h"

#include <memory>

namespace orvane {

class RealtimeService;

// The combined online flag: the HTTP layer is online (OfflineState) and the
// realtime channel is not down. A static mirror for code without a provider
// at hand; AppConnectivityNotifier keeps it current while it exists.
class AppConnectivity {
public:
    // Created at first use as the negation of OfflineState::offline; written only through sync().
    static Observable<bool> &online();
    static void sync(bool value) { online().set(value); }
    // False as soon as the HTTP layer is offline, even before a recompute.
    static bool isOnline();
};

// The state behind appConnectivityOnlineProvider: true means online. It goes
// offline at once with the HTTP layer, and 2.5 seconds after a realtime drop
// that has not healed by then (only once the channel had connected since the
// last build); it comes back when the channel connects again (which also
// clears the HTTP flag) or when the HTTP flag clears.
class AppConnectivityNotifier : public Notifier<bool> {
    Q_OBJECT
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)
public:
    static constexpr qint64 gracePeriodMs = 2500;

    AppConnectivityNotifier() { m_concerns.follow(this); }
    ~AppConnectivityNotifier() override;

    bool build(Ref &ref) override;
    bool online() const { return state(); }

signals:
    void onlineChanged();

private:
    void onStatus(const RealtimeStatus &status);
    void onGraceExpired();
    void onHttpOffline(bool offline);
    void recompute();
    void tearDown();

    std::shared_ptr<RealtimeService> m_service;
    EventSubscription m_statusSubscription;
    std::unique_ptr<ClockTimer> m_graceTimer;
    int m_httpListener = 0;
    bool m_seen = false;
    bool m_down = false;
    bool m_disposed = false;
    ConcernSignals m_concerns;
};

// Never disposed for lack of listeners; rebuilt whenever realtimeServiceProvider
// yields another service (sign-in, sign-out, change of user).
inline const NotifierProvider<AppConnectivityNotifier> appConnectivityOnlineProvider{"appConnectivityOnline"};

} // namespace orvane
