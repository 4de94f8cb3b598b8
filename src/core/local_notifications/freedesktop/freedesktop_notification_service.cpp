/*
 * Holds scheduled notifications in this process and sends each to the desktop's notification
 * server over D-Bus when its moment comes. One entry per local id carries the pending
 * notification, the server's id of the one on screen and the count of Notify calls under way; a
 * second map leads from server ids back to local ids for the server's signals. schedule() and
 * cancel() need a successful initialize() first, and changes to the pending set go through
 * rearm(), which keeps one timer on the nearest moment. Calls to the server suspend, so state may
 * have changed on resumption and is looked up again.
 */
#include "core/local_notifications/freedesktop/freedesktop_notification_service.h"

#include "core/actions/action_state.h"
#include "core/logging/app_logger.h"
#include "core/time/clock.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>
#include <QVariantMap>
#include <algorithm>
#include <chrono>
#include <qcoro/qcorodbuspendingcall.h>
#include <stdexcept>

namespace orvane {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// In the notification protocol this key stands for a click on the notification itself, not on one
// of its buttons.
const QString kDefaultAction = QStringLiteral("default");

// Urgency levels of the notification protocol.
constexpr uchar kUrgencyNormal = 1;
constexpr uchar kUrgencyCritical = 2;

Instant wallNow()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// Errors that say the server was not reached, as opposed to its own answer.
bool unreachable(const QDBusMessage &reply)
{
    // An error name that Qt does not know has the type Other, and so counts as the server's own
    // answer.
    const QDBusError::ErrorType type = QDBusError(reply).type();
    return type == QDBusError::Disconnected || type == QDBusError::NoReply || type == QDBusError::Timeout ||
           type == QDBusError::TimedOut || type == QDBusError::ServiceUnknown || type == QDBusError::NoServer;
}

QString describe(const QDBusMessage &reply)
{
    return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

} // namespace

FreedesktopNotificationService::FreedesktopNotificationService(QDBusConnection session,
                                                               std::optional<QDBusConnection> systemBus,
                                                               QObject *parent)
    : LocalNotificationService(parent), m_bus(std::move(session)), m_systemBus(std::move(systemBus))
{}

FreedesktopNotificationService::~FreedesktopNotificationService()
{
    if (m_signalsConnected) {
        m_bus.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString)));
        m_bus.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                         SLOT(onNotificationClosed(uint, uint)));
        if (m_systemBus)
            m_systemBus->disconnect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                    this, SLOT(onPrepareForSleep(bool)));
    }
}

QCoro::Task<> FreedesktopNotificationService::initialize()
{
    // A failed set-up leaves this false, so a later call tries again from the start.
    if (m_initialized)
        co_return;
    if (!m_bus.isConnected())
        throw std::runtime_error(QStringLiteral("no session bus (%1)").arg(m_bus.lastError().message()).toStdString());
    // The object may be destroyed while a reply is awaited. The pointer then turns null, and the
    // coroutine must return without touching a member.
    QPointer<FreedesktopNotificationService> self(this);

    // Starts the server when the bus can (an activatable one), and fails when
    // there is none.
    const QDBusPendingCall info = m_bus.asyncCall(call(QStringLiteral("GetServerInformation")), kCallTimeoutMs);
    const QDBusMessage infoReply = co_await info;
    if (!self)
        co_return;
    if (infoReply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error(
            QStringLiteral("no notification server on the session bus (%1)").arg(describe(infoReply)).toStdString());
    const QString name = infoReply.arguments().value(0).toString();

    const QDBusPendingCall caps = m_bus.asyncCall(call(QStringLiteral("GetCapabilities")), kCallTimeoutMs);
    const QDBusMessage capsReply = co_await caps;
    if (!self)
        co_return;
    if (capsReply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error(QStringLiteral("the notification server did not tell its capabilities (%1)")
                                     .arg(describe(capsReply))
                                     .toStdString());
    if (m_initialized)
        co_return; // a set-up that ran alongside finished first
    // Decides whether show() escapes the body. Escaping for a server that reads plain text would
    // put "&amp;" on screen.
    m_bodyMarkup = capsReply.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));
    m_serverName = name;

    if (!m_signalsConnected) {
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(onNotificationClosed(uint, uint)));
        // Optional: without a system bus no wake-up signal arrives, and the periodic clock check
        // is left to notice a jump.
        if (m_systemBus && m_systemBus->isConnected())
            m_systemBus->connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                 QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                 this, SLOT(onPrepareForSleep(bool)));
        m_signalsConnected = true;
    }
    m_initialized = true;
    AppLogger::instance().info(QStringLiteral("local notifications: server %1").arg(name));
}

QCoro::Task<bool> FreedesktopNotificationService::requestPermission()
{
    // There is nobody to ask here, so a finished set-up counts as permission.
    co_return m_initialized;
}

QCoro::Task<> FreedesktopNotificationService::schedule(LocalNotification notification)
{
    requireInitialized();
    if (notification.id < 0)
        throw std::invalid_argument("a notification id is not negative");
    // Reuses the entry of a notification still on screen, whose server id lets show() replace it
    // in place.
    Entry &entry = m_entries[notification.id];
    entry.pending = std::move(notification);
    // Each schedule and cancel takes the next number. The notification carries its own into
    // show(), which can then tell whether a cancel came later.
    entry.pendingGeneration = ++entry.generation;
    rearm();
    co_return;
}

QCoro::Task<> FreedesktopNotificationService::cancel(int id)
{
    requireInitialized();
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        co_return;
    it->pending.reset();
    it->cancelledGeneration = ++it->generation;
    // Copied before forget() sets it to 0. Forgetting comes before the close request, so the
    // server's closed signal finds no mapping and cannot disturb a notification scheduled
    // meanwhile.
    const uint serverId = it->serverId;
    if (serverId != 0)
        forget(id, serverId);
    // May erase the entry, so the iterator must not be used from here on.
    dropIfEmpty(id);
    rearm();
    // Nothing is known to be on screen. If a Notify call is still under way, show() closes the
    // result when the reply comes.
    if (serverId == 0)
        co_return;

    QPointer<FreedesktopNotificationService> self(this);
    QDBusMessage close = call(QStringLiteral("CloseNotification"));
    close << serverId;
    const QDBusPendingCall pending = m_bus.asyncCall(close, kCallTimeoutMs);
    const QDBusMessage reply = co_await pending;
    if (!self)
        co_return;
    // The server answers an error for a notification that is gone already
    // (the user dismissed it): that is what was wanted.
    if (reply.type() == QDBusMessage::ErrorMessage && unreachable(reply))
        throw std::runtime_error(
            QStringLiteral("the notification server was not reached (%1)").arg(describe(reply)).toStdString());
}

QList<int> FreedesktopNotificationService::pendingIds() const
{
    QList<int> ids;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it->pending)
            ids << it.key();
    return ids;
}

void FreedesktopNotificationService::adoptShown(int id, const QString &handle, const QString &payload)
{
    bool ok = false;
    // The handle is the server id in decimal, as show() emits it. Text that is no number, or 0,
    // which marks an entry as not shown, is ignored.
    const uint serverId = handle.toUInt(&ok);
    if (!ok || serverId == 0)
        return;
    Entry &entry = m_entries[id];
    if (entry.serverId != 0)
        m_byServerId.remove(entry.serverId);
    // A server id belongs to one local id at most, so a previous holder loses it. forget() does
    // not erase entries, so the reference above stays valid.
    if (const auto other = m_byServerId.constFind(serverId); other != m_byServerId.cend() && *other != id)
        forget(*other, serverId);
    entry.serverId = serverId;
    entry.payload = payload;
    m_byServerId.insert(serverId, id);
}

void FreedesktopNotificationService::onActionInvoked(uint serverId, const QString &actionKey)
{
    if (actionKey != kDefaultAction)
        return;
    const auto it = m_byServerId.constFind(serverId);
    if (it == m_byServerId.cend())
        return; // another application's, or one we no longer know
    const int id = *it;
    emit responded(id, m_entries.value(id).payload);
}

void FreedesktopNotificationService::onNotificationClosed(uint serverId, uint /*reason*/)
{
    const auto it = m_byServerId.constFind(serverId);
    if (it == m_byServerId.cend())
        return;
    const int id = *it;
    // Only the on-screen part goes. A notification already re-scheduled under this id is still
    // pending, so dropIfEmpty() keeps its entry.
    forget(id, serverId);
    dropIfEmpty(id);
}

void FreedesktopNotificationService::onPrepareForSleep(bool sleeping)
{
    // The signal comes with true before the sleep and false after it. A timer may not have counted
    // the time asleep, so the delay is worked out again from the wall clock.
    if (!sleeping)
        rearm();
}

// Works out the timer afresh from all entries, so it may be called after any change and at any
// time.
void FreedesktopNotificationService::rearm()
{
    Instant nearest = Instant::max();
    for (const auto &entry : std::as_const(m_entries))
        if (entry.pending)
            nearest = std::min(nearest, entry.pending->at);
    // No entry is pending: both timers stop, so an idle service causes no wake-ups.
    if (nearest == Instant::max()) {
        if (m_dueTimer)
            m_dueTimer->stop();
        if (m_tick)
            m_tick->stop();
        return;
    }
    if (!m_dueTimer) {
        m_dueTimer = Clock::instance().createTimer();
        m_dueTimer->setSingleShot(true);
        m_dueTimer->setCallback([this] { fireDue(); });
        m_tick = Clock::instance().createTimer();
        m_tick->setSingleShot(false);
        m_tick->setCallback([this] { checkClock(); });
    }
    // The baseline belongs to the delay computed below; checkClock() measures later clock changes
    // against it.
    m_skewMs = skewMs();
    // Left running when active. Restarting it at each schedule would keep putting the check off.
    if (!m_tick->isActive())
        m_tick->start(kJumpCheckMs);
    const Instant now = wallNow();
    // Rounded up, so that the timer never fires just before the moment.
    const qint64 ms = nearest <= now ? 0 : std::chrono::ceil<std::chrono::milliseconds>(nearest - now).count();
    // A moment further away than the cap is reached in steps: the timer fires early, fireDue()
    // finds nothing due and arms it again.
    m_dueTimer->start(std::min(ms, kMaxArmMs));
}

void FreedesktopNotificationService::fireDue()
{
    const Instant now = wallNow();
    QList<std::pair<LocalNotification, quint64>> due;
    for (auto &entry : m_entries)
        if (entry.pending && entry.pending->at <= now) {
            due.append({std::move(*entry.pending), entry.pendingGeneration});
            // Moving out of an optional leaves it engaged, so it is reset; otherwise the rearm()
            // below would see the moment as still pending and fire again at once.
            entry.pending.reset();
        }
    // A QCoro task runs at once up to its first suspension, so the Notify calls leave in this
    // order.
    std::sort(due.begin(), due.end(), [](const auto &a, const auto &b) { return a.first.at < b.first.at; });
    for (auto &[notification, generation] : due)
        spawnDetached(this, show(std::move(notification), generation), "show a local notification");
    rearm();
}

void FreedesktopNotificationService::checkClock()
{
    // If the wall clock is set one hour ahead, the difference grows by 3600000 ms and the log says
    // 3600 s. The rearm() below takes the new value as baseline, so one jump is reported once.
    const qint64 skew = skewMs();
    if (std::abs(skew - m_skewMs) <= kJumpToleranceMs)
        return;
    AppLogger::instance().info(
        QStringLiteral("local notifications: the wall clock moved by %1 s; re-armed").arg((skew - m_skewMs) / 1000));
    rearm();
}

// The value itself means nothing. It stays level while both clocks run alike, and changes when the
// wall clock is set or the monotonic one stands still.
qint64 FreedesktopNotificationService::skewMs() const
{
    const Clock &clock = Clock::instance();
    const qint64 wall = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
    return wall - clock.monotonicMs();
}

QCoro::Task<> FreedesktopNotificationService::show(LocalNotification notification, quint64 generation)
{
    QPointer<FreedesktopNotificationService> self(this);
    const int id = notification.id;
    Entry &entry = m_entries[id];
    // Keeps dropIfEmpty() from erasing the entry during the call. With it would go the generation
    // numbers that tell of a cancel in the meantime.
    ++entry.inFlight;
    QDBusMessage notify = call(QStringLiteral("Notify"));
    QVariantMap hints;
    // The protocol wants a byte here, which the uchar type of the constants gives.
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue(notification.timeSensitive ? kUrgencyCritical : kUrgencyNormal));
    // The texts are data: where the server reads markup in the body, it
    // gets the text escaped.
    const QString body = m_bodyMarkup ? notification.body.toHtmlEscaped() : notification.body;
    // A server id of 0 asks for a new notification, any other replaces that one. Actions are
    // listed as key and label in turn, and -1 leaves the display time to the server.
    notify << QStringLiteral("Orvane") << entry.serverId << QString() << notification.title << body
           << QStringList{kDefaultAction, QStringLiteral("打开")} << hints << qint32(-1);
    const QDBusPendingCall pending = m_bus.asyncCall(notify, kCallTimeoutMs);
    const QDBusMessage reply = co_await pending;
    if (!self)
        co_return;
    // Looked up anew, because other entries may have come or gone during the call and the first
    // reference may no longer hold.
    Entry &after = m_entries[id];
    --after.inFlight;
    // Logged and not tried again, as fireDue() has already taken it off the pending ones. An older
    // notification under this id keeps its server id.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        AppLogger::instance().warn(QStringLiteral("local notification %1 not shown").arg(id), describe(reply));
        dropIfEmpty(id);
        co_return;
    }
    const uint serverId = reply.arguments().value(0).toUInt();
    // The server may answer with another id than the one to be replaced, for example when that one
    // was gone. The old mapping would then lead nowhere.
    if (after.serverId != 0 && after.serverId != serverId)
        m_byServerId.remove(after.serverId);
    if (const auto other = m_byServerId.constFind(serverId); other != m_byServerId.cend() && *other != id)
        forget(*other, serverId);
    after.serverId = serverId;
    after.payload = notification.payload;
    m_byServerId.insert(serverId, id);
    // Scheduled as 1 and cancelled as 2 during the call: 1 <= 2, so it is closed again.
    // Re-scheduled after that as 3, the next show() finds 3 > 2 and keeps it.
    if (generation <= after.cancelledGeneration) {
        // Cancelled while the server was putting it up.
        forget(id, serverId);
        dropIfEmpty(id);
        QDBusMessage close = call(QStringLiteral("CloseNotification"));
        close << serverId;
        // Sent without waiting, since nothing here depends on the answer. Returning now also
        // spares listeners a shown() for a cancelled notification.
        m_bus.send(close);
        co_return;
    }
    emit shown(id, QString::number(serverId));
}

void FreedesktopNotificationService::forget(int id, uint serverId)
{
    m_byServerId.remove(serverId);
    const auto it = m_entries.find(id);
    // The entry may have moved on to a newer server id, which must survive the removal of the old
    // one.
    if (it != m_entries.end() && it->serverId == serverId) {
        it->serverId = 0;
        it->payload.clear();
    }
}

// An entry goes once it has nothing pending, nothing on screen and no call under way. Callers must
// not use a reference or iterator to it afterwards.
void FreedesktopNotificationService::dropIfEmpty(int id)
{
    const auto it = m_entries.find(id);
    if (it != m_entries.end() && !it->pending && it->serverId == 0 && it->inFlight == 0)
        m_entries.erase(it);
}

void FreedesktopNotificationService::requireInitialized() const
{
    if (!m_initialized)
        throw std::runtime_error("the notification service is not set up");
}

} // namespace orvane
