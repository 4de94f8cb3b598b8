#pragma once

// The records of the realtime feed and the envelopes that carry them. Every
// text frame of the realtime websocket is one JSON object whose `kind` names
// the event; RealtimeCodec (realtime_codec.h) turns a frame into one of the
// envelopes below. Records are plain immutable values; JSON that a record
// keeps as JSON (payloads, chat messages, interactions) is an owned
// boost::json::object copied out of the parsed frame.

#include "core/time/iso8601.h"

#include <QString>
#include <optional>
#include <variant>

#include <boost/json.hpp>

namespace orvane {

// ---- enumerations ----

// What changed about a space; the wire form is the member name.
enum class OrvaneChangeScope { orvane, members, blueprints, schedules };

enum class ChatEventKind { message, messageUpdated, read, conversationChanged, pinsChanged };

// "PINNED" / "UNPINNED" on the wire.
enum class ChatPinAction { pinned, unpinned };

enum class BotInteractionEventKind { created, resolved, cancelled, expired };

// ---- records ----

struct RealtimeHello {
    QString latestEventId;
};

struct RealtimeTaskEvent {
    QString eventId; // a decimal integer in text form; also the resume cursor
    std::optional<QString> orvaneId;
    QString taskId;
    std::optional<QString> itemId;
    qint64 sequence = 0; // the event's number within its task
    qint64 taskVersion = 0;
    QString type;
    Instant occurredAt;
    std::optional<QString> actorUserId;
    boost::json::object payload;
    std::optional<boost::json::object> actor;
    boost::json::object summary;
};

struct RealtimeNotificationEvent {
    QString notificationId;
    std::optional<QString> orvaneId;
    std::optional<QString> taskId;
    QString type;
    Instant createdAt;
    boost::json::object payload;
};

struct RealtimeOrvaneChange {
    OrvaneChangeScope scope = OrvaneChangeScope::orvane;
    QString orvaneId;
};

// One chat event; each kind sets its own fields and leaves the others none.
struct RealtimeChatEvent {
    ChatEventKind kind = ChatEventKind::message;
    QString conversationId;
    std::optional<QString> orvaneId;
    std::optional<boost::json::object> message;
    std::optional<qint64> lastReadSeq;
    std::optional<ChatPinAction> pinAction;
    std::optional<QString> messageId;
};

struct RealtimeNotificationsChanged {
    std::optional<QString> announcementId;
};

struct RealtimeResyncRequired {
    QString latestEventId;
    QString reason;
};

struct RealtimeReminderEvent {
    QString kind; // "reminder.changed" or "reminder.due"
    std::optional<boost::json::object> reminder;
};

struct RealtimeBotActivityEvent {
    QString conversationId;
    QString botUserId;
    QString botName;
    QString phase; // "idle", "searching", "sandbox", "tool", ...
    std::optional<QString> detail;
    std::optional<Instant> expiresAt;

    bool isIdle() const { return phase == QLatin1String("idle"); }
    // The line shown for a bot at work.
    QString displayLabel() const;
};

struct RealtimeBotInteractionEvent {
    BotInteractionEventKind kind = BotInteractionEventKind::created;
    boost::json::object interaction;
};

struct RealtimeBotLocalStateEvent {
    QString orvaneId;
    QString botUserId;
    std::optional<boost::json::object> state;
};

// Only says that some local host of the user changed.
struct RealtimeLocalHostStateEvent {};

struct RealtimeBotMetricsEvent {
    QString orvaneId;
    QString botUserId;
    std::optional<boost::json::object> metrics;
};

// ---- envelopes ----

struct HelloEnvelope {
    RealtimeHello hello;
};
struct TaskEventEnvelope {
    RealtimeTaskEvent event;
};
struct NotificationEnvelope {
    RealtimeNotificationEvent event;
};
struct OrvaneChangedEnvelope {
    RealtimeOrvaneChange change;
};
struct ChatEnvelope {
    RealtimeChatEvent event;
};
// No fields.
struct FriendsChangedEnvelope {};
struct NotificationsChangedEnvelope {
    RealtimeNotificationsChanged event;
};
// Its own record: the user's usage and compute credits changed.
struct EntitlementChangedEnvelope {
    std::optional<QString> reason;
};
// Its own record.
struct PresenceChangedEnvelope {
    QString userId;
    bool online = false;
    bool hidden = false;
    std::optional<Instant> lastSeenAt;
};
struct ResyncEnvelope {
    RealtimeResyncRequired request;
};
struct ReminderEnvelope {
    RealtimeReminderEvent event;
};
struct BotActivityEnvelope {
    RealtimeBotActivityEvent event;
};
struct BotInteractionEnvelope {
    RealtimeBotInteractionEvent event;
};
struct BotLocalStateEnvelope {
    RealtimeBotLocalStateEvent event;
};
struct LocalHostStateEnvelope {
    RealtimeLocalHostStateEvent event;
};
struct BotMetricsEnvelope {
    RealtimeBotMetricsEvent event;
};
// Its own record: a direct-transfer signal ("transfer.*"); `raw` is the whole
// message, `kind` included, for the transfer code to read its own members.
struct TransferSignalEnvelope {
    QString kind;
    QString transferId;
    std::optional<QString> fromUserId;
    boost::json::object raw;
};

// The closed set of envelopes, in the order the codec tests their kinds.
using RealtimeEnvelope =
    std::variant<HelloEnvelope, TaskEventEnvelope, NotificationEnvelope, OrvaneChangedEnvelope, ChatEnvelope,
                 FriendsChangedEnvelope, NotificationsChangedEnvelope, EntitlementChangedEnvelope,
                 PresenceChangedEnvelope, ResyncEnvelope, ReminderEnvelope, BotActivityEnvelope, BotInteractionEnvelope,
                 BotLocalStateEnvelope, LocalHostStateEnvelope, BotMetricsEnvelope, TransferSignalEnvelope>;

// The wire name of a scope ("orvane", "members", ...).
QString orvaneChangeScopeName(OrvaneChangeScope scope);

} // namespace orvane
