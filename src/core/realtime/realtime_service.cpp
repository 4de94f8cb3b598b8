/*
 * Runs one realtime connection as a cycle of token, socket, hello and loss. start() or the
 * reconnect timer launches connectTask(), which gets a token and passes it to openChannel();
 * onReady() installs the opened channel, and the hello frame handled in route() makes the phase
 * connected. A failed open, a socket end or a silent connection leads to scheduleReconnect(),
 * which begins the cycle again. m_connecting, m_opening and m_channel tell which stage is current,
 * so they must change in step, while m_cursor and m_joinedAt carry the feed position from one
 * connection to the next.
 */
#include "core/realtime/realtime_service.h"

#include "core/diagnostics/uncaught.h"
#include "core/errors/api_exception.h"
#include "core/json/json_format_exception.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/providers/async_value.h"
#include "core/realtime/app_release_signal.h"
#include "core/realtime/realtime_codec.h"
#include "core/time/clock.h"

#include <QPointer>

namespace orvane {

namespace {

// Merges several lambdas into one callable, so that std::visit picks the handler by the type of
// the alternative.
template <class... Fs> struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

QString orNull(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

} // namespace

// An empty ChannelFactory converts to false and is replaced by the native connect function, so
// m_channelFactory can be called without a check.
RealtimeService::RealtimeService(AppConfig config, std::shared_ptr<RealtimeSession> session, AppLogger &logger,
                                 ChannelFactory channelFactory)
    : m_config(std::move(config)), m_session(std::move(session)), m_logger(logger),
      m_channelFactory(channelFactory ? std::move(channelFactory) : ChannelFactory(&NativeWebSocketChannel::connect))
{}

RealtimeService::~RealtimeService()
{
    dispose();
}

// Creates the timer in the slot on first use and replaces its mode and callback on each call; the
// caller still has to start it. The callbacks capture a bare this, which holds because the slots
// are members and the timers go with the service.
ClockTimer &RealtimeService::timer(std::unique_ptr<ClockTimer> &slot, bool singleShot, std::function<void()> fn)
{
    if (!slot)
        slot = Clock::instance().createTimer();
    slot->setSingleShot(singleShot);
    slot->setCallback(std::move(fn));
    return *slot;
}

// During a back-off wait none of the three conditions holds, so start() connects at once. The
// pending reconnect timer then finds a connection under way or installed and does nothing.
void RealtimeService::start()
{
    if (m_disposed || m_connecting || m_channel)
        return;
    connectNow();
}

void RealtimeService::connectNow()
{
    if (m_disposed)
        return;
    spawnDetached(connectTask());
}

// One attempt, up to the creation of the socket. m_connecting stays true when it hands over to
// openChannel(); onReady() or openFailed() clears it later. Each early exit taken while the
// service still exists has to clear it itself, or start() would be blocked from then on.
QCoro::Task<> RealtimeService::connectTask()
{
    if (m_disposed)
        co_return;
    m_connecting = true;
    const int attempt = m_backoff.attempt();
    publishStatus(attempt > 0 ? RealtimePhase::reconnecting : RealtimePhase::connecting, attempt, std::nullopt);

    // The service may be destroyed while the token is awaited. The QPointer reveals that, and the
    // local session copy keeps the session alive without touching a member.
    QPointer<RealtimeService> self(this);
    std::shared_ptr<RealtimeSession> session = m_session;
    std::optional<QString> token;
    bool authExpired = false;
    std::optional<QString> refreshFailure;
    try {
        QCoro::Task<std::optional<QString>> fresh = session->ensureFreshAccessToken(tokenMargin);
        token = co_await fresh;
    } catch (const ApiException &e) {
        // The error code is stored for an expired authentication too, which is why the branch that
        // logs it below can dereference refreshFailure.
        if (e.isAuthExpired())
            authExpired = true;
        refreshFailure = e.code();
    } catch (const std::exception &e) {
        refreshFailure = QString::fromUtf8(e.what());
    } catch (...) {
        refreshFailure = QStringLiteral("unknown error");
    }
    // This test comes before any member is read, m_disposed included, since after destruction
    // there is no member left to read.
    if (!self)
        co_return;
    if (m_disposed) {
        m_connecting = false;
        co_return;
    }
    // A new attempt would meet the same refusal, so no reconnect is scheduled. With m_connecting
    // cleared, only another start() call would try again.
    if (authExpired) {
        m_logger.warn(QStringLiteral("实时连接认证失效，停止重连：") + *refreshFailure);
        m_connecting = false;
        publishStatus(RealtimePhase::closed, 0, QStringLiteral("实时连接认证失败"));
        co_return;
    }
    // Other refresh failures, such as a network error, do not prove the present token invalid, so
    // the attempt goes on with it.
    if (refreshFailure) {
        m_logger.warn(QStringLiteral("实时连接前刷新令牌失败，尝试使用现有令牌：") + *refreshFailure);
        token = session->currentAccessToken();
    }
    // Reached with no token either because the session reported none or because the fallback above
    // found none. Both mean there is nothing to authenticate with, so this too ends without a
    // reconnect.
    if (!token) {
        m_connecting = false;
        publishStatus(RealtimePhase::closed, 0, QStringLiteral("会话不存在"));
        co_return;
    }
    openChannel(*token);
}

void RealtimeService::openChannel(const QString &token)
{
    // The resume point is the cursor, else the position of the first hello, else none. If the
    // first hello said 120 and the socket drops before any task event, the next URL resumes from
    // 120; once event 125 has arrived, it resumes from 125.
    const QUrl url = m_config.realtimeUri(m_cursor ? m_cursor : m_joinedAt, token);
    std::shared_ptr<NativeWebSocketChannel> channel;
    try {
        channel = m_channelFactory(url);
    } catch (const std::exception &e) {
        openFailed(nullptr, QString::fromUtf8(e.what()));
        return;
    }
    if (!channel) {
        openFailed(nullptr, QStringLiteral("WebSocket 通道创建失败"));
        return;
    }
    // Set before the timer and the ready callback are registered, because both recognise the
    // current attempt by m_opening.
    m_opening = channel;
    timer(m_openTimer, true, [this] {
        if (m_opening)
            openFailed(m_opening, QStringLiteral("WebSocket 打开超时（%1ms）").arg(openTimeoutMs));
    }).start(openTimeoutMs);

    QPointer<RealtimeService> self(this);
    // The callback holds the channel weakly, so that a channel storing it does not keep itself
    // alive.
    std::weak_ptr<NativeWebSocketChannel> weak = channel;
    channel->whenReady([self, weak](const std::optional<ChannelError> &error) {
        auto ch = weak.lock();
        if (self && ch)
            self->onReady(ch, error);
    });
}

// Ends the opening stage, with either an installed channel or a failure. Comparing with m_opening
// makes a late answer from an abandoned attempt harmless to the attempt that replaced it.
void RealtimeService::onReady(const std::shared_ptr<NativeWebSocketChannel> &channel,
                              const std::optional<ChannelError> &error)
{
    if (channel != m_opening)
        return; // given up on already (time-out, disposal)
    m_opening.reset();
    if (m_openTimer)
        m_openTimer->stop();
    if (m_disposed) {
        closeChannel(channel);
        m_connecting = false;
        return;
    }
    if (error) {
        openFailed(channel, error->message);
        return;
    }
    // Installed before m_connecting is cleared, so that there is no moment at which start() would
    // see neither flag nor channel and open a second socket.
    installChannel(channel);
    m_connecting = false;
}

// Common end of an attempt that got no open socket; the channel is null when the factory threw or
// returned nothing. It publishes no status: the next one comes from the following attempt.
void RealtimeService::openFailed(const std::shared_ptr<NativeWebSocketChannel> &channel, const QString &error)
{
    // The time-out callback passes m_opening itself by reference, so resetting that member would
    // also empty the parameter. The copy keeps the channel for closeChannel().
    auto failed = channel;
    if (failed == m_opening)
        m_opening.reset();
    if (m_openTimer)
        m_openTimer->stop();
    m_logger.warn(QStringLiteral("实时连接失败，将退避重连"), error);
    if (failed)
        closeChannel(failed);
    // Cleared before the reconnect is scheduled, since the timer's callback connects only while
    // m_connecting is false.
    m_connecting = false;
    scheduleReconnect();
}

void RealtimeService::installChannel(std::shared_ptr<NativeWebSocketChannel> channel)
{
    m_channel = channel;
    // Silence is counted from the installation, so a connection that delivers no frame at all is
    // also given up.
    m_lastFrameAtMs = Clock::instance().monotonicMs();
    timer(m_watchdog, false, [this] { watchdogTick(); }).start(watchdogIntervalMs);

    QPointer<RealtimeService> self(this);
    std::weak_ptr<NativeWebSocketChannel> weak = channel;
    channel->listen(
        [self](const QString &text) {
            if (!self || self->m_disposed)
                return;
            // A listener's failure must not reach the socket's signal (and Qt's event loop).
            try {
                self->handleFrame(text);
            } catch (...) {
                reportUncaughtAsyncError(std::current_exception());
            }
        },
        [self](const ChannelError &error) {
            if (self)
                self->onChannelError(error);
        },
        [self, weak] {
            // Only the end of the installed channel counts. The end of one already replaced or
            // forgotten must not tear down its successor.
            auto ch = weak.lock();
            if (self && ch && ch == self->m_channel)
                self->onChannelEnd();
        });
    m_logger.info(QStringLiteral("实时连接已建立（since=") +
                  m_cursor.value_or(m_joinedAt.value_or(QStringLiteral("无"))) + QStringLiteral("）"));
}

// Keeps at most one reconnect pending: a second call during the wait returns early and takes no
// further delay from the back-off.
void RealtimeService::scheduleReconnect()
{
    if (m_disposed || (m_reconnectTimer && m_reconnectTimer->isActive()))
        return;
    const qint64 delay = m_backoff.nextDelay();
    m_logger.info(QString::number(delay) + QStringLiteral("ms 后重连实时通道"));
    timer(m_reconnectTimer, true, [this] {
        // A connection made meanwhile (start()) needs no second one.
        if (!m_disposed && !m_connecting && !m_channel)
            connectNow();
    }).start(delay);
}

void RealtimeService::onChannelError(const ChannelError &error)
{
    if (m_disposed)
        return;
    // A dead socket is handled by its end or by the watchdog.
    m_logger.warn(QStringLiteral("实时连接错误"), error.message);
}

// The listener calls this only for the installed channel, so m_channel is not null here. Close
// code and reason are read before forgetChannel() empties it.
void RealtimeService::onChannelEnd()
{
    if (m_disposed)
        return;
    if (m_watchdog)
        m_watchdog->stop();
    m_lastFrameAtMs.reset();
    const std::optional<int> code = m_channel->closeCode();
    const std::optional<QString> reason = m_channel->closeReason();
    m_logger.warn(QStringLiteral("实时连接关闭 code=") + (code ? QString::number(*code) : QStringLiteral("null")) +
                  QStringLiteral(" reason=") + orNull(reason));
    // The channel must be gone before the reconnect timer fires, because its callback skips
    // connecting while m_channel is set.
    forgetChannel();
    publishStatus(RealtimePhase::reconnecting, m_backoff.attempt(), reason);
    scheduleReconnect();
}

void RealtimeService::watchdogTick()
{
    if (m_disposed || !m_channel || !m_lastFrameAtMs)
        return;
    // Silence of exactly 90000 ms still passes. With ticks every 30000 ms and a last frame 10 s
    // after installation, the tick at 90 s sees 80 s and waits, and the tick at 120 s sees 110 s
    // and gives up.
    if (Clock::instance().monotonicMs() - *m_lastFrameAtMs <= silenceLimitMs)
        return;
    m_logger.warn(QStringLiteral("实时通道 90 秒无任何消息，判定半开连接并重连"));
    m_watchdog->stop();
    m_lastFrameAtMs.reset();
    // Forgotten first, so that its end does not reach the end handler.
    auto stale = m_channel;
    forgetChannel();
    closeChannel(stale);
    publishStatus(RealtimePhase::reconnecting, m_backoff.attempt(), QStringLiteral("连接无响应"));
    scheduleReconnect();
}

// Detaches the channel without closing it; after a socket end there is nothing to close, and the
// watchdog closes its own copy.
void RealtimeService::forgetChannel()
{
    if (auto channel = std::exchange(m_channel, nullptr))
        channel->cancelListen();
}

// Starts the close without waiting for it. Null is accepted, which dispose() relies on when
// nothing is opening.
void RealtimeService::closeChannel(std::shared_ptr<NativeWebSocketChannel> channel)
{
    if (channel)
        spawnDetached(channel->close());
}

void RealtimeService::publishStatus(RealtimePhase phase, int attempt, std::optional<QString> reason)
{
    // Stored before it is broadcast, so a listener that calls status() sees the value it is being
    // told about. The cursor in it is a snapshot: a task event that moves m_cursor publishes no
    // status.
    m_status = RealtimeStatus{phase, attempt, std::move(reason), m_cursor};
    m_statusChanges.add(m_status);
}

bool RealtimeService::sendJson(const boost::json::object &message)
{
    if (!m_channel || m_status.phase != RealtimePhase::connected)
        return false;
    try {
        m_channel->send(QString::fromStdString(writeJson(message)));
    } catch (...) {
        m_logger.warn(QStringLiteral("发送实时消息失败"), describeException(std::current_exception()));
        return false;
    }
    return true;
}

// A frame that cannot be decoded is logged and dropped while the connection stays up. A decoded
// one carries either an envelope, which goes to route(), or a bare signal.
void RealtimeService::handleFrame(const QString &text)
{
    // Every frame counts for the watchdog, also one that is then dropped.
    m_lastFrameAtMs = Clock::instance().monotonicMs();
    RealtimeCodec::Frame frame;
    try {
        frame = RealtimeCodec::decodeFrame(text);
    } catch (const JsonParseException &e) {
        m_logger.warn(QStringLiteral("实时消息不是合法 JSON，已丢弃"), e.toString());
        return;
    } catch (const JsonFormatException &e) {
        m_logger.warn(QStringLiteral("实时消息字段非法，已丢弃：") + e.message(), e.toString());
        return;
    }
    if (frame.envelope) {
        route(*frame.envelope);
        return;
    }
    switch (frame.signal) {
    case RealtimeCodec::Signal::heartbeat:
        return;
    case RealtimeCodec::Signal::appRelease:
        // Release news goes out through AppReleaseSignal and not through a stream of this service.
        AppReleaseSignal::publish(frame.platform);
        return;
    case RealtimeCodec::Signal::none:
        m_logger.debug(QStringLiteral("忽略未知实时消息类型"));
        return;
    }
}

void RealtimeService::advanceCursor(const QString &id)
{
    // Only a decimal integer can resume the feed; anything else would be sent
    // back as `since` and could never be compared with later ids.
    if (!resume_cursor::isDecimalInteger(id)) {
        m_logger.warn(QStringLiteral("实时 eventId 非法，无法推进游标：") + id, QStringLiteral("不是十进制整数"));
        return;
    }
    // The cursor only moves forward. With the cursor at 120, id 118 leaves it alone and id 125
    // replaces it, so a late older event cannot make the next reconnect replay more than needed.
    if (!m_cursor || resume_cursor::compare(id, *m_cursor) > 0)
        m_cursor = id;
}

// Delivers each envelope to the stream of its kind. Only hello, task event and resync touch the
// connection state; the rest are passed on as they are. An envelope type added to the variant
// needs a handler here, or std::visit does not compile.
void RealtimeService::route(RealtimeEnvelope &envelope)
{
    std::visit(Overloaded{
                   [this](HelloEnvelope &e) {
                       // The back-off restarts at the hello and not when the socket opens, so a
                       // server that accepts sockets but drops them before the hello still meets
                       // growing delays.
                       m_backoff.reset();
                       // Taken once only. A later hello may report a position beyond events missed
                       // in the gap, and adopting it would skip them on the next resume.
                       if (!m_cursor && !m_joinedAt && resume_cursor::isDecimalInteger(e.hello.latestEventId))
                           m_joinedAt = e.hello.latestEventId;
                       publishStatus(RealtimePhase::connected, 0, std::nullopt);
                       m_logger.info(QStringLiteral("实时握手完成 latestEventId=") + e.hello.latestEventId);
                   },
                   [this](TaskEventEnvelope &e) {
                       if (m_deduplicator.isDuplicate(e.event.eventId)) {
                           m_logger.debug(QStringLiteral("忽略重复实时事件 eventId=") + e.event.eventId);
                           return;
                       }
                       // Advanced before the broadcast, so a listener that reads cursor() already
                       // finds this event included.
                       advanceCursor(e.event.eventId);
                       m_taskEvents.add(e.event);
                   },
                   [this](NotificationEnvelope &e) { m_notificationEvents.add(e.event); },
                   [this](OrvaneChangedEnvelope &e) { m_orvaneChanges.add(e.change); },
                   [this](ChatEnvelope &e) { m_chatEvents.add(e.event); },
                   [this](FriendsChangedEnvelope &) { m_friendsChanges.add(std::monostate{}); },
                   [this](NotificationsChangedEnvelope &e) { m_notificationsChanged.add(e.event); },
                   [this](EntitlementChangedEnvelope &e) { m_entitlementChanges.add(e.reason); },
                   [this](PresenceChangedEnvelope &e) { m_presenceChanges.add(e); },
                   [this](ResyncEnvelope &e) {
                       // Jumps to the position the service reports, so the next reconnect does not
                       // ask for the backlog again. The skipped events are not delivered here;
                       // listeners have to reload their data.
                       advanceCursor(e.request.latestEventId);
                       m_logger.warn(QStringLiteral("实时回放积压，需要全量刷新：") + e.request.reason);
                       m_resyncRequests.add(e.request);
                   },
                   [this](ReminderEnvelope &e) { m_reminderEvents.add(e.event); },
                   [this](BotActivityEnvelope &e) { m_botActivities.add(e.event); },
                   [this](BotInteractionEnvelope &e) { m_botInteractions.add(e.event); },
                   [this](BotLocalStateEnvelope &e) { m_botLocalStates.add(e.event); },
                   [this](LocalHostStateEnvelope &e) { m_localHostStates.add(e.event); },
                   [this](BotMetricsEnvelope &e) { m_botMetrics.add(e.event); },
                   [this](TransferSignalEnvelope &e) { m_transferSignals.add(e); },
               },
               envelope);
}

void RealtimeService::dispose()
{
    if (m_disposed)
        return;
    // Set before anything is torn down, so that a callback arriving during the teardown returns
    // early and cannot schedule a reconnect.
    m_disposed = true;
    if (m_watchdog)
        m_watchdog->stop();
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    if (m_openTimer)
        m_openTimer->stop();
    m_lastFrameAtMs.reset();
    // A channel still opening is closed now rather than when it opens.
    auto channel = std::exchange(m_channel, nullptr);
    auto opening = std::exchange(m_opening, nullptr);
    if (channel) {
        // Listening ends before the close, which keeps the channel's own end from reaching
        // onChannelEnd().
        channel->cancelListen();
        closeChannel(channel);
    }
    closeChannel(opening);
    m_connecting = false;

    m_statusChanges.close();
    m_taskEvents.close();
    m_notificationEvents.close();
    m_notificationsChanged.close();
    m_resyncRequests.close();
    m_orvaneChanges.close();
    m_chatEvents.close();
    m_friendsChanges.close();
    m_entitlementChanges.close();
    m_presenceChanges.close();
    m_transferSignals.close();
    m_reminderEvents.close();
    m_botActivities.close();
    m_botInteractions.close();
    m_botLocalStates.close();
    m_localHostStates.close();
    m_botMetrics.close();
}

} // namespace orvane
