#pragma once

#include "core/config/app_config.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/native_web_socket_channel.h"
#include "core/realtime/realtime_events.h"
#include "core/realtime/realtime_session.h"
#include "core/realtime/realtime_status.h"
#include "core/realtime/reconnect_backoff.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <boost/json.hpp>
#include <qcoro/qcorotask.h>

namespace orvane {

class AppLogger;
class ClockTimer;

// The live event feed of one signed-in user. It keeps one websocket to the
// service's realtime endpoint, authenticated by the access token and resumed
// after each reconnect from the cursor of the task events and resync requests
// received; reconnects with exponential back-off and jitter; gives up on a
// connection that has been silent for 90 seconds; drops duplicate task
// events; and publishes every decoded event on the broadcast stream of its kind.
//
// Failures never reach listeners: they are logged and answered by a
// reconnect, except an expired authentication and a missing session, which
// close the service for good. All of it runs on the one event loop.
class RealtimeService : public QObject {
    Q_OBJECT
public:
    using ChannelFactory = std::function<std::shared_ptr<NativeWebSocketChannel>(const QUrl &)>;

    static constexpr qint64 openTimeoutMs = 10000;
    static constexpr std::chrono::seconds tokenMargin{10};
    static constexpr qint64 watchdogIntervalMs = 30000;
    static constexpr qint64 silenceLimitMs = 90000;

    // Connects nothing yet. The factory defaults to NativeWebSocketChannel::connect.
    RealtimeService(AppConfig config, std::shared_ptr<RealtimeSession> session, AppLogger &logger,
                    ChannelFactory channelFactory = {});
    ~RealtimeService() override;
    RealtimeService(const RealtimeService &) = delete;
    RealtimeService &operator=(const RealtimeService &) = delete;

    // Connects unless disposed, already connecting or holding a channel.
    void start();
    // Ends everything: timers, the channel (closed) and every stream (ended,
    // in the order below). Publishes no status. Safe to call more than once.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    const RealtimeStatus &status() const { return m_status; }
    // The resume cursor: a decimal integer as text, or none.
    const std::optional<QString> &cursor() const { return m_cursor; }

    // Encodes the object as JSON text and hands it to the socket. False when
    // there is no channel, the phase is not connected (also before the hello,
    // with the socket open), or the hand-over fails (logged). True means the
    // text went to the native side, not that the service received it.
    bool sendJson(const boost::json::object &message);

    // ---- the streams (broadcast: listeners get what comes after they subscribed) ----
    EventStream<RealtimeStatus> &statusChanges() { return m_statusChanges; }
    EventStream<RealtimeTaskEvent> &taskEvents() { return m_taskEvents; }
    EventStream<RealtimeNotificationEvent> &notificationEvents() { return m_notificationEvents; }
    EventStream<RealtimeNotificationsChanged> &notificationsChanged() { return m_notificationsChanged; }
    EventStream<RealtimeResyncRequired> &resyncRequests() { return m_resyncRequests; }
    EventStream<RealtimeOrvaneChange> &orvaneChanges() { return m_orvaneChanges; }
    EventStream<RealtimeChatEvent> &chatEvents() { return m_chatEvents; }
    EventStream<std::monostate> &friendsChanges() { return m_friendsChanges; }
    EventStream<std::optional<QString>> &entitlementChanges() { return m_entitlementChanges; }
    EventStream<PresenceChangedEnvelope> &presenceChanges() { return m_presenceChanges; }
    EventStream<TransferSignalEnvelope> &transferSignals() { return m_transferSignals; }
    EventStream<RealtimeReminderEvent> &reminderEvents() { return m_reminderEvents; }
    EventStream<RealtimeBotActivityEvent> &botActivities() { return m_botActivities; }
    EventStream<RealtimeBotInteractionEvent> &botInteractions() { return m_botInteractions; }
    EventStream<RealtimeBotLocalStateEvent> &botLocalStates() { return m_botLocalStates; }
    EventStream<RealtimeLocalHostStateEvent> &localHostStates() { return m_localHostStates; }
    EventStream<RealtimeBotMetricsEvent> &botMetrics() { return m_botMetrics; }

    // The session it authenticates with.
    const std::shared_ptr<RealtimeSession> &session() const { return m_session; }

    // One received frame, as the channel delivers it (public for benchmarks).
    void handleFrame(const QString &text);

private:
    void connectNow();
    QCoro::Task<> connectTask();
    void openChannel(const QString &token);
    void onReady(const std::shared_ptr<NativeWebSocketChannel> &channel, const std::optional<ChannelError> &error);
    void installChannel(std::shared_ptr<NativeWebSocketChannel> channel);
    void openFailed(const std::shared_ptr<NativeWebSocketChannel> &channel, const QString &error);
    void scheduleReconnect();
    void onChannelError(const ChannelError &error);
    void onChannelEnd();
    void watchdogTick();
    void forgetChannel();
    void closeChannel(std::shared_ptr<NativeWebSocketChannel> channel);
    void publishStatus(RealtimePhase phase, int attempt, std::optional<QString> reason);
    void advanceCursor(const QString &id);
    void route(RealtimeEnvelope &envelope);
    ClockTimer &timer(std::unique_ptr<ClockTimer> &slot, bool singleShot, std::function<void()> fn);

    AppConfig m_config;
    std::shared_ptr<RealtimeSession> m_session;
    AppLogger &m_logger;
    ChannelFactory m_channelFactory;

    RealtimeStatus m_status;
    EventDeduplicator m_deduplicator;
    ReconnectBackoff m_backoff;
    std::optional<QString> m_cursor;
    // Where the feed stood at the first hello (its latestEventId): what a
    // reconnect resumes from while no task event or resync has set the cursor,
    // so that the events of a gap before the first one are not lost.
    std::optional<QString> m_joinedAt;

    std::shared_ptr<NativeWebSocketChannel> m_channel; // installed (open) channel
    std::shared_ptr<NativeWebSocketChannel> m_opening; // created, waiting for ready
    std::unique_ptr<ClockTimer> m_openTimer;
    std::unique_ptr<ClockTimer> m_reconnectTimer;
    std::unique_ptr<ClockTimer> m_watchdog;
    std::optional<qint64> m_lastFrameAtMs;

    bool m_disposed = false;
    bool m_connecting = false;

    // In the order dispose() closes them.
    EventStream<RealtimeStatus> m_statusChanges;
    EventStream<RealtimeTaskEvent> m_taskEvents;
    EventStream<RealtimeNotificationEvent> m_notificationEvents;
    EventStream<RealtimeNotificationsChanged> m_notificationsChanged;
    EventStream<RealtimeResyncRequired> m_resyncRequests;
    EventStream<RealtimeOrvaneChange> m_orvaneChanges;
    EventStream<RealtimeChatEvent> m_chatEvents;
    EventStream<std::monostate> m_friendsChanges;
    EventStream<std::optional<QString>> m_entitlementChanges;
    EventStream<PresenceChangedEnvelope> m_presenceChanges;
    EventStream<TransferSignalEnvelope> m_transferSignals;
    EventStream<RealtimeReminderEvent> m_reminderEvents;
    EventStream<RealtimeBotActivityEvent> m_botActivities;
    EventStream<RealtimeBotInteractionEvent> m_botInteractions;
    EventStream<RealtimeBotLocalStateEvent> m_botLocalStates;
    EventStream<RealtimeLocalHostStateEvent> m_localHostStates;
    EventStream<RealtimeBotMetricsEvent> m_botMetrics;
};

} // namespace orvane
