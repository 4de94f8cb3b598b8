#pragma once

#include "core/providers/provider.h"
#include "core/realtime/app_lifecycle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_status.h"
#include "core/realtime/realtime_sync_registry.h"
#include "core/time/clock.h"

#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace orvane {

// What the sync controller publishes. Immutable.
struct RealtimeSyncState {
    RealtimeStatus status;
    std::optional<Clock::TimePoint> lastTaskEventAt; // local time of the last task event or resync
    int resyncCount = 0;                             // resync requests since the controller was built

    RealtimeSyncState withStatus(RealtimeStatus s) const
    {
        RealtimeSyncState c = *this;
        c.status = std::move(s);
        return c;
    }
    RealtimeSyncState withLastTaskEventAt(std::optional<Clock::TimePoint> t) const
    {
        RealtimeSyncState c = *this;
        c.lastTaskEventAt = t;
        return c;
    }
    RealtimeSyncState withResyncCount(int n) const
    {
        RealtimeSyncState c = *this;
        c.resyncCount = n;
        return c;
    }
    bool operator==(const RealtimeSyncState &) const = default;
};

// Space changes waiting for the debounce; they outlive a rebuild of the
// controller and go with the next flush.
struct RealtimeSyncPending {
    QSet<QString> listIds;
    QSet<QString> detailIds;
    QSet<QString> blueprintIds;
    bool blueprintsChanged = false;
};

// Turns what happens on the realtime channel (reconnects, resync requests,
// space changes, some notifications, credit changes) and the application's
// return to the foreground into refreshes of other subsystems' providers,
// through RealtimeSyncRegistry. Works while something watches realtimeSyncProvider.
class RealtimeSyncController : public Notifier<RealtimeSyncState> {
    Q_OBJECT
public:
    static constexpr qint64 orvaneDebounceMs = 240;
    static constexpr int orvaneJitterMs = 319;
    static constexpr qint64 creditDebounceMs = 220;
    static constexpr int creditJitterMs = 259;
    static constexpr qint64 foregroundRefreshAfterMs = 30000;

    RealtimeSyncController();
    ~RealtimeSyncController() override;

    RealtimeSyncState build(Ref &ref) override;

private:
    void onStatus(const RealtimeStatus &status);
    void onTaskEvent();
    void onResync(const RealtimeResyncRequired &request);
    void onNotification(const RealtimeNotificationEvent &event);
    void scheduleEntitlementRefresh();
    void flushEntitlement();
    void applyOrvaneChange(const RealtimeOrvaneChange &change);
    void flushOrvaneChanges();
    void onHidden();
    void onShown();
    void invalidateOrvaneScope();
    void invalidateEverything();
    void refresh(const QString &target, const std::optional<QString> &key = std::nullopt);
    void refreshProfile();
    void endSubscriptions();
    ClockTimer &debounceTimer(std::unique_ptr<ClockTimer> &slot, void (RealtimeSyncController::*fire)());

    std::vector<EventSubscription> m_subscriptions;
    std::unique_ptr<AppLifecycleListener> m_lifecycle;
    std::optional<qint64> m_hiddenAtMs;
    std::unique_ptr<ClockTimer> m_orvaneTimer;
    std::unique_ptr<ClockTimer> m_creditTimer;
    std::shared_ptr<RealtimeSyncPending> m_pending;
    std::shared_ptr<RealtimeSession> m_session;
    std::minstd_rand m_random;
    bool m_disposed = false;
    bool m_connectedOnce = false;
    bool m_lost = false;
};

inline const Provider<RealtimeSyncPending> realtimeSyncPendingProvider{"realtimeSyncPending",
                                                                       [](Ref &) { return RealtimeSyncPending{}; }};

inline const NotifierProvider<RealtimeSyncController> realtimeSyncProvider{"realtimeSync"};

} // namespace orvane
