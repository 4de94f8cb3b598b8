/*
 * Turns one user's stored presence into the label and dot values that views bind to. A change of
 * controller or user rebinds the entry, and every trigger (that user's change, client
 * connectivity, the minute clock, becoming active) leads to the same recomputation. That step also
 * decides whether the minute clock is needed, and signals only when a displayed value differs.
 */
#include "features/presence/application/presence_entry.h"

#include "core/connectivity/app_connectivity.h"
#include "core/time/clock.h"
#include "features/presence/application/presence_minute_clock.h"

#include <chrono>

namespace orvane::presence {

PresenceEntry::PresenceEntry(QObject *parent) : QObject(parent)
{
    m_onlineToken = AppConnectivity::online().subscribe([this](const bool &) { refresh(); });
}

PresenceEntry::~PresenceEntry()
{
    // Both callbacks hold a raw this, so they must be withdrawn before the object goes away.
    AppConnectivity::online().unsubscribe(m_onlineToken);
    if (m_clockToken)
        PresenceMinuteClock::instance().removeListener(m_clockToken);
}

void PresenceEntry::setController(PresenceController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    bind();
    emit inputsChanged();
}

void PresenceEntry::setUserId(const QString &userId)
{
    if (m_userId == userId)
        return;
    m_userId = userId;
    bind();
    emit inputsChanged();
}

void PresenceEntry::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    syncClock();
    // The clock was off while inactive, so a relative time may be out of date and is computed
    // anew.
    if (m_active)
        refresh();
    emit inputsChanged();
}

void PresenceEntry::bind()
{
    // The former connection must go first, or each rebind would add another and one change would
    // refresh several times.
    QObject::disconnect(m_entryConnection);
    if (m_controller && !m_userId.isEmpty()) {
        m_controller->ensureOne(m_userId);
        m_entryConnection =
            connect(m_controller, &PresenceController::entryChanged, this, [this](const QString &userId) {
                if (userId == m_userId)
                    refresh();
            });
    }
    // Runs without a controller or user too, which clears what the former user left on display.
    refresh();
}

void PresenceEntry::refresh()
{
    std::optional<UserPresence> presence;
    if (m_controller && !m_userId.isEmpty())
        presence = m_controller->entry(m_userId);
    const bool clientOnline = AppConnectivity::online().value();
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    const std::optional<QString> text = presenceLabel(presence, now);
    const bool userOnline = presence && presence->online;

    bool shown = text.has_value();
    // An online state is not shown while the client itself is disconnected.
    if (!clientOnline && (!presence || presence->online))
        shown = false;
    const QString labelText = shown ? *text : QString();
    const bool labelOnline = shown && clientOnline && userOnline;
    const bool dot = clientOnline && userOnline;

    m_needsClock = presenceNeedsClock(presence);
    // Comes before the early return below, because the need for the clock can change while the
    // displayed values stay equal.
    syncClock();
    if (shown == m_labelShown && labelText == m_labelText && labelOnline == m_labelOnline && dot == m_dotShown)
        return;
    m_labelShown = shown;
    m_labelText = labelText;
    m_labelOnline = labelOnline;
    m_dotShown = dot;
    emit displayChanged();
}

void PresenceEntry::syncClock()
{
    const bool want = m_needsClock && m_active;
    if (want && !m_clockToken) {
        m_clockToken = PresenceMinuteClock::instance().addListener([this] { refresh(); });
    } else if (!want && m_clockToken) {
        // The token is zeroed as it is handed over, so a later call or the destructor does not
        // remove it twice.
        PresenceMinuteClock::instance().removeListener(std::exchange(m_clockToken, 0));
    }
}

} // namespace orvane::presence
