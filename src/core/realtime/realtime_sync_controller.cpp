/*
 * Turns realtime events into refreshes of the data shown in the app. build() subscribes to the
 * service's streams and the lifecycle listener. Status and task events update the controller's own
 * state, while change events are gathered in m_pending or behind a debounce timer and flushed
 * together. A resync, a return after connection loss or a long time in the background refreshes
 * whole groups of targets at once. All refreshes of targets pass through refresh(), which does
 * nothing once the controller is disposed or unmounted.
 */
#include "core/realtime/realtime_sync_controller.h"

#include "core/logging/app_logger.h"

#include <QPointer>

namespace orvane {

namespace {

// Exact, case-sensitive match against a set built on the first call. Other notification types
// cause no refresh in onNotification().
bool isMembershipNotification(const QString &type)
{
    static const QSet<QString> types{
        QStringLiteral("ORVANE_DELETED"),        QStringLiteral("ORVANE_MEMBER_REMOVED"),
        QStringLiteral("ORVANE_JOIN_APPROVED"),  QStringLiteral("ORVANE_JOIN_REJECTED"),
        QStringLiteral("ORVANE_JOIN_REQUESTED"),
    };
    return types.contains(type);
}

} // namespace

// Each controller seeds its own generator, so clients that receive the same event at the same
// moment draw different delays and do not all reload together.
RealtimeSyncController::RealtimeSyncController() : m_random(std::random_device{}()) {}

RealtimeSyncController::~RealtimeSyncController()
{
    m_disposed = true;
    endSubscriptions();
}

// May run again on the same object, so it first undoes what the previous run left: the disposed
// flag is cleared and the old subscriptions are cancelled, as otherwise each event would be
// handled twice.
RealtimeSyncState RealtimeSyncController::build(Ref &ref)
{
    const std::shared_ptr<RealtimeService> service = ref.watch(realtimeServiceProvider);
    m_disposed = false;
    endSubscriptions();
    // The dispose callback may run after the controller is gone, hence the QPointer.
    QPointer<RealtimeSyncController> self(this);
    ref.onDispose([self] {
        if (!self)
            return;
        self->m_disposed = true;
        self->endSubscriptions();
        if (self->m_orvaneTimer)
            self->m_orvaneTimer->stop();
        if (self->m_creditTimer)
            self->m_creditTimer->stop();
        self->m_lifecycle.reset();
    });
    // Without a service there is nothing to subscribe to, and the default state has the idle
    // phase.
    if (!service)
        return RealtimeSyncState{};

    m_pending = ref.read(realtimeSyncPendingProvider);
    m_session = service->session();
    // Loss tracking starts afresh with each build, so the first connected status seen counts as a
    // first connection and not as a return.
    m_connectedOnce = false;
    m_lost = false;

    m_subscriptions.push_back(service->statusChanges().listen([this](const RealtimeStatus &s) { onStatus(s); }));
    m_subscriptions.push_back(
        service->orvaneChanges().listen([this](const RealtimeOrvaneChange &c) { applyOrvaneChange(c); }));
    m_subscriptions.push_back(
        service->notificationEvents().listen([this](const RealtimeNotificationEvent &e) { onNotification(e); }));
    m_subscriptions.push_back(
        service->entitlementChanges().listen([this](const std::optional<QString> &) { scheduleEntitlementRefresh(); }));
    // Created and connected only when absent, so that a listener still in place does not get its
    // signals connected twice.
    if (!m_lifecycle) {
        // Without lifecycle notifications the controller goes on without them.
        if (const auto lifecycle = ref.read(appLifecycleProvider))
            m_lifecycle = lifecycle->createListener();
        if (m_lifecycle) {
            connect(m_lifecycle.get(), &AppLifecycleListener::hidden, this, &RealtimeSyncController::onHidden);
            connect(m_lifecycle.get(), &AppLifecycleListener::shown, this, &RealtimeSyncController::onShown);
        }
    }
    m_subscriptions.push_back(service->taskEvents().listen([this](const RealtimeTaskEvent &) { onTaskEvent(); }));
    m_subscriptions.push_back(
        service->resyncRequests().listen([this](const RealtimeResyncRequired &r) { onResync(r); }));

    // The stream delivers only statuses published after the subscription, so the present one is
    // read directly.
    return RealtimeSyncState{service->status(), std::nullopt, 0};
}

void RealtimeSyncController::endSubscriptions()
{
    for (auto &s : m_subscriptions)
        s.cancel();
    m_subscriptions.clear();
}

// The method to fire is bound when the timer is created and ignored on later calls, so a slot must
// always be paired with the same method. The caller starts the returned timer with a freshly drawn
// delay.
ClockTimer &RealtimeSyncController::debounceTimer(std::unique_ptr<ClockTimer> &slot,
                                                  void (RealtimeSyncController::*fire)())
{
    if (!slot) {
        slot = Clock::instance().createTimer();
        slot->setSingleShot(true);
        slot->setCallback([this, fire] {
            if (!m_disposed)
                (this->*fire)();
        });
    }
    return *slot;
}

// Refreshes once for each return after a loss. Connected, reconnecting, connected triggers it on
// the last step; connecting, connected does not, because nothing had been connected before.
void RealtimeSyncController::onStatus(const RealtimeStatus &status)
{
    if (m_disposed)
        return;
    if (status.phase == RealtimePhase::connected) {
        // Back after a loss: what changed meanwhile was not pushed to us.
        if (m_connectedOnce && m_lost)
            invalidateOrvaneScope();
        m_connectedOnce = true;
        m_lost = false;
    } else if (m_connectedOnce) {
        m_lost = true;
    }
    setState(state().withStatus(status));
}

// Records only the time of the event. Consumers that need its content listen to the service's
// stream themselves.
void RealtimeSyncController::onTaskEvent()
{
    if (m_disposed)
        return;
    setState(state().withLastTaskEventAt(Clock::instance().now()));
}

// The counter changes with each resync, so two in a row still give different states even if they
// fall on the same clock reading.
void RealtimeSyncController::onResync(const RealtimeResyncRequired &request)
{
    if (m_disposed)
        return;
    AppLogger::instance().warn(QStringLiteral("实时事件积压，执行全量刷新（latestEventId=") + request.latestEventId +
                               QStringLiteral(" reason=") + request.reason + QStringLiteral("）"));
    setState(state().withResyncCount(state().resyncCount + 1).withLastTaskEventAt(Clock::instance().now()));
    invalidateEverything();
}

void RealtimeSyncController::onNotification(const RealtimeNotificationEvent &event)
{
    if (m_disposed || !isMembershipNotification(event.type))
        return;
    refresh(RealtimeSyncTarget::orvaneList);
    refresh(RealtimeSyncTarget::myJoinRequests);
}

void RealtimeSyncController::scheduleEntitlementRefresh()
{
    if (m_disposed)
        return;
    // Both bounds are inclusive, so the delay lies between creditDebounceMs and creditDebounceMs
    // plus creditJitterMs.
    std::uniform_int_distribution<int> jitter(0, creditJitterMs);
    debounceTimer(m_creditTimer, &RealtimeSyncController::flushEntitlement).start(creditDebounceMs + jitter(m_random));
}

void RealtimeSyncController::flushEntitlement()
{
    refreshProfile();
    refresh(RealtimeSyncTarget::orvaneList);
    // ref() is used directly below, outside the guard in refresh(), so the mounted check has to be
    // made here as well.
    if (!mounted())
        return;
    if (const auto current = RealtimeSyncRegistry::instance().currentOrvaneId(ref().container()))
        refresh(RealtimeSyncTarget::orvaneDetail, *current);
}

// Notes what a change makes stale and leaves the refresh to the timer. A change of scope orvane
// followed by one of scope members for the same id leaves that id once in each set, so the flush
// refreshes the list once and the detail once.
void RealtimeSyncController::applyOrvaneChange(const RealtimeOrvaneChange &change)
{
    if (m_disposed || !m_pending)
        return;
    switch (change.scope) {
    case OrvaneChangeScope::orvane:
        m_pending->listIds.insert(change.orvaneId);
        m_pending->detailIds.insert(change.orvaneId);
        break;
    case OrvaneChangeScope::members:
        m_pending->detailIds.insert(change.orvaneId);
        break;
    case OrvaneChangeScope::blueprints:
        m_pending->blueprintIds.insert(change.orvaneId);
        // The ids cover only the blueprint lists. The flag stands for blueprint details and
        // favorites, which are refreshed without a key.
        m_pending->blueprintsChanged = true;
        break;
    case OrvaneChangeScope::schedules:
        return; // schedule pages follow orvaneChangesProvider themselves
    }
    std::uniform_int_distribution<int> jitter(0, orvaneJitterMs);
    debounceTimer(m_orvaneTimer, &RealtimeSyncController::flushOrvaneChanges)
        .start(orvaneDebounceMs + jitter(m_random));
}

void RealtimeSyncController::flushOrvaneChanges()
{
    if (!m_pending)
        return;
    // Emptied before any refresh runs, so a change that arrives meanwhile goes into a new batch
    // and does not alter the sets being iterated.
    const RealtimeSyncPending pending = std::exchange(*m_pending, RealtimeSyncPending{});
    // The list is one target, so a single refresh serves however many ids were gathered.
    if (!pending.listIds.isEmpty())
        refresh(RealtimeSyncTarget::orvaneList);
    for (const QString &id : pending.detailIds)
        refresh(RealtimeSyncTarget::orvaneDetail, id);
    for (const QString &id : pending.blueprintIds)
        refresh(RealtimeSyncTarget::blueprintList, id);
    if (pending.blueprintsChanged) {
        refresh(RealtimeSyncTarget::blueprintDetail);
        refresh(RealtimeSyncTarget::blueprintFavorites);
    }
}

void RealtimeSyncController::onHidden()
{
    if (m_disposed)
        return;
    // Monotonic time, so that setting the system clock does not distort the measured absence.
    m_hiddenAtMs = Clock::instance().monotonicMs();
}

void RealtimeSyncController::onShown()
{
    if (m_disposed)
        return;
    // Taken and cleared in one step, so a second shown signal without a hidden one before it
    // refreshes nothing. An absence of exactly foregroundRefreshAfterMs does refresh.
    const std::optional<qint64> hiddenAt = std::exchange(m_hiddenAtMs, std::nullopt);
    if (!hiddenAt || Clock::instance().monotonicMs() - *hiddenAt < foregroundRefreshAfterMs)
        return;
    invalidateEverything();
    invalidateOrvaneScope();
}

// Covers orvane and blueprint data, local hosts and the profile, for which missed changes are not
// replayed. No keys are passed, as it is unknown which ids changed during the gap.
void RealtimeSyncController::invalidateOrvaneScope()
{
    refreshProfile();
    refresh(RealtimeSyncTarget::orvaneList);
    refresh(RealtimeSyncTarget::orvaneDetail);
    refresh(RealtimeSyncTarget::myJoinRequests);
    refresh(RealtimeSyncTarget::blueprintList);
    refresh(RealtimeSyncTarget::blueprintDetail);
    refresh(RealtimeSyncTarget::blueprintFavorites);
    refresh(RealtimeSyncTarget::localHosts);
}

// Covers the task and notification side plus the orvane list. It leaves out the targets found only
// in invalidateOrvaneScope(), which is why onShown() calls both.
void RealtimeSyncController::invalidateEverything()
{
    refresh(RealtimeSyncTarget::taskList);
    refresh(RealtimeSyncTarget::taskDetail);
    refresh(RealtimeSyncTarget::timeline);
    refresh(RealtimeSyncTarget::orvaneList);
    refresh(RealtimeSyncTarget::notifications);
    refresh(RealtimeSyncTarget::unreadCount);
}

void RealtimeSyncController::refresh(const QString &target, const std::optional<QString> &key)
{
    // Checked on each call because an earlier refresh in the same sequence may have led to
    // disposal, and ref() needs a mounted controller.
    if (m_disposed || !mounted())
        return;
    RealtimeSyncRegistry::instance().refresh(ref().container(), target, key);
}

// The session is absent until a build has found a service. The call only starts the refresh, so
// the refreshes that follow it do not wait for the new profile.
void RealtimeSyncController::refreshProfile()
{
    if (m_disposed || !m_session)
        return;
    m_session->refreshProfile();
}

} // namespace orvane
