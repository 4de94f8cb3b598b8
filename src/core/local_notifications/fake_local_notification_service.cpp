/*
 * Plays a notification service on the process clock. Scheduling puts a notification in the pending
 * hash and arms one timer for the earliest moment; when it fires, the due ones move to the shown
 * hash, get a handle and are announced, and the timer is armed for the rest. Calls are logged
 * before their checks, so failed ones appear in the log too.
 */
#include "core/local_notifications/fake_local_notification_service.h"

#include "core/time/clock.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace orvane {

FakeLocalNotificationService::FakeLocalNotificationService(QObject *parent) : LocalNotificationService(parent) {}

FakeLocalNotificationService::~FakeLocalNotificationService() = default;

QCoro::Task<> FakeLocalNotificationService::initialize()
{
    m_calls << QStringLiteral("initialize");
    if (take(Call::initialize))
        throw std::runtime_error("no notification server");
    m_initialized = true;
    co_return;
}

QCoro::Task<bool> FakeLocalNotificationService::requestPermission()
{
    m_calls << QStringLiteral("permission");
    if (take(Call::requestPermission))
        throw std::runtime_error("permission request failed");
    co_return m_initialized &&m_permission;
}

QCoro::Task<> FakeLocalNotificationService::schedule(LocalNotification notification)
{
    m_calls << QStringLiteral("schedule %1").arg(notification.id);
    // Checked before take(), so a call made too early does not use up a failure planned with
    // failNext().
    if (!m_initialized)
        throw std::runtime_error("the notification service is not set up");
    if (take(Call::schedule))
        throw std::runtime_error("scheduling failed");
    if (notification.id < 0)
        throw std::invalid_argument("a notification id is not negative");
    // Replaces a pending notification of the same id. One already on screen stays in m_shown until
    // the new moment comes.
    m_pending.insert(notification.id, std::move(notification));
    arm();
    co_return;
}

QCoro::Task<> FakeLocalNotificationService::cancel(int id)
{
    m_calls << QStringLiteral("cancel %1").arg(id);
    if (!m_initialized)
        throw std::runtime_error("the notification service is not set up");
    if (take(Call::cancel))
        throw std::runtime_error("cancelling failed");
    m_pending.remove(id);
    m_shown.remove(id);
    // With the handle gone, a later showing of this id counts as new and gets the next number.
    m_handles.remove(id);
    arm();
    co_return;
}

QList<int> FakeLocalNotificationService::pendingIds() const
{
    return m_pending.keys();
}

void FakeLocalNotificationService::adoptShown(int id, const QString &handle, const QString &payload)
{
    m_calls << QStringLiteral("adopt %1 %2").arg(id).arg(handle);
    m_handles.insert(id, handle);
    // An earlier run's notification: on screen, its texts unknown here.
    LocalNotification &adopted = m_shown[id];
    adopted.id = id;
    adopted.payload = payload;
}

void FakeLocalNotificationService::failNext(Call call, int times)
{
    // Adds to what is still planned: two calls with 1 make the next two operations fail.
    m_failures[call] += times;
}

// Uses up one planned failure of this kind, if there is one. After failNext(Call::schedule, 2) the
// count goes 2, 1, then the entry is erased, and the third schedule goes through.
bool FakeLocalNotificationService::take(Call call)
{
    auto it = m_failures.find(call);
    if (it == m_failures.end() || *it <= 0)
        return false;
    if (--*it == 0)
        m_failures.erase(it);
    return true;
}

void FakeLocalNotificationService::deliverDue()
{
    const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    // Collected first, because the loop below removes from m_pending and a slot on shown() may
    // schedule or cancel.
    QList<LocalNotification> due;
    for (const auto &n : std::as_const(m_pending))
        if (n.at <= now)
            due << n;
    // A hash has no useful order, so equal moments are ordered by id to give tests a repeatable
    // sequence.
    std::sort(due.begin(), due.end(),
              [](const auto &a, const auto &b) { return a.at < b.at || (a.at == b.at && a.id < b.id); });
    for (const auto &n : std::as_const(due)) {
        m_pending.remove(n.id);
        m_shown.insert(n.id, n);
        // A replaced notification keeps the handle it was first shown under.
        QString handle = m_handles.value(n.id);
        if (handle.isEmpty()) {
            handle = QString::number(++m_lastHandle);
            m_handles.insert(n.id, handle);
        }
        // Emitted after both hashes are updated, so a slot already finds the notification in
        // shownNow().
        emit shown(n.id, handle);
    }
    arm();
}

void FakeLocalNotificationService::click(int id)
{
    // An id that is not on screen is ignored. A clicked notification stays in m_shown, so it can
    // be clicked again.
    const auto it = m_shown.constFind(id);
    if (it == m_shown.cend())
        return;
    emit responded(id, it->payload);
}

void FakeLocalNotificationService::arm()
{
    if (m_pending.isEmpty()) {
        if (m_timer)
            m_timer->stop();
        return;
    }
    // m_pending is not empty here, so the loop always replaces this starting value. A moment 1500
    // microseconds ahead gives a 2 ms timer.
    Instant next = Instant::max();
    for (const auto &n : std::as_const(m_pending))
        next = std::min(next, n.at);
    const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    // Rounded up, so that the timer never fires just before the moment.
    const qint64 ms = next <= now ? 0 : std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    if (!m_timer) {
        // Made at first use, on the clock a test installed by then.
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(true);
        m_timer->setCallback([this] { deliverDue(); });
    }
    m_timer->start(ms);
}

} // namespace orvane
