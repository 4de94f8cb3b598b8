/*
 * Combines the HTTP offline flag with the realtime channel's status into one online state. build()
 * subscribes to both sources; their callbacks update m_seen, m_down and the grace timer, and
 * recompute() publishes the result to the static mirror and the notifier's state. A lost channel
 * counts as down only after the timer expires, while HTTP loss counts at once.
 */
#include "core/connectivity/app_connectivity.h"

#include "core/offline/offline_state.h"
#include "core/realtime/realtime_providers.h"
#include "core/time/clock.h"

#include <QPointer>

namespace orvane {

Observable<bool> &AppConnectivity::online()
{
    static Observable<bool> value(!OfflineState::isOffline());
    return value;
}

bool AppConnectivity::isOnline()
{
    // Asks the HTTP flag again because the mirror changes only when sync() is called.
    return online().value() && !OfflineState::isOffline();
}

AppConnectivityNotifier::~AppConnectivityNotifier()
{
    tearDown();
}

// Runs from both the destructor and the dispose callback, so it must bear repeating: the listener
// id is zeroed once released, and m_disposed makes late callbacks return early.
void AppConnectivityNotifier::tearDown()
{
    m_disposed = true;
    if (m_httpListener) {
        OfflineState::offline().unsubscribe(m_httpListener);
        m_httpListener = 0;
    }
    if (m_graceTimer)
        m_graceTimer->stop();
    m_statusSubscription.cancel();
}

bool AppConnectivityNotifier::build(Ref &ref)
{
    // Reverses an earlier tearDown(), since the same notifier can be built again. The outage flags
    // restart too, so a drop seen with the previous service does not carry over.
    m_disposed = false;
    if (m_graceTimer)
        m_graceTimer->stop();
    m_statusSubscription.cancel();
    m_seen = false;
    m_down = false;

    m_service = ref.watch(realtimeServiceProvider);
    m_httpListener = OfflineState::offline().subscribe([this](const bool &offline) { onHttpOffline(offline); });
    if (m_service) {
        // A channel that is already connected may send no further status, so its present state is
        // read here; otherwise its first drop would be ignored.
        m_seen = m_service->status().isConnected();
        m_statusSubscription =
            m_service->statusChanges().listen([this](const RealtimeStatus &status) { onStatus(status); });
    }
    // The callback may run after the notifier is destroyed, and the QPointer is null by then.
    QPointer<AppConnectivityNotifier> self(this);
    ref.onDispose([self] {
        if (self)
            self->tearDown();
    });

    // m_down was just cleared, so the HTTP flag alone decides the first value.
    const bool online = !OfflineState::isOffline();
    AppConnectivity::sync(online);
    return online;
}

void AppConnectivityNotifier::onStatus(const RealtimeStatus &status)
{
    if (m_disposed)
        return;
    switch (status.phase) {
    case RealtimePhase::connected:
        m_seen = true;
        m_down = false;
        if (m_graceTimer)
            m_graceTimer->stop();
        // A connected channel proves the network works, so it clears the HTTP flag too. This
        // precedes recompute(), which would otherwise still report offline.
        if (OfflineState::isOffline())
            OfflineState::markOnline();
        recompute();
        break;
    case RealtimePhase::reconnecting:
    case RealtimePhase::closed:
        // Measured from the first status that left connected; later ones of
        // the same outage do not restart it.
        if (m_seen && !(m_graceTimer && m_graceTimer->isActive())) {
            if (!m_graceTimer) {
                m_graceTimer = Clock::instance().createTimer();
                m_graceTimer->setSingleShot(true);
                m_graceTimer->setCallback([this] { onGraceExpired(); });
            }
            // For example, reconnecting at 0 ms and closed at 1000 ms still expire at 2500 ms.
            m_graceTimer->start(gracePeriodMs);
        }
        break;
    case RealtimePhase::idle:
    case RealtimePhase::connecting:
        break;
    }
}

void AppConnectivityNotifier::onGraceExpired()
{
    if (m_disposed)
        return;
    // The status is read again at expiry, so a channel that has recovered is not marked down.
    if (m_service && !m_service->status().isConnected()) {
        m_down = true;
        recompute();
    }
}

void AppConnectivityNotifier::onHttpOffline(bool offline)
{
    if (m_disposed)
        return;
    // HTTP working again also lifts the realtime verdict, even if the channel has not reconnected.
    if (!offline)
        m_down = false;
    recompute();
}

void AppConnectivityNotifier::recompute()
{
    const bool online = OfflineState::isOffline() ? false : !m_down;
    // The mirror is updated before setState(), so whoever reacts to the state change reads the
    // same value from it.
    AppConnectivity::sync(online);
    setState(online);
}

} // namespace orvane
