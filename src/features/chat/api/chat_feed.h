#pragma once

// The chat events of the realtime feed, read once into chat records. The feed
// listens to the signed-in user's realtime service, reads each chat event's
// message with the strict reader, and tells every subscriber the typed record:
// the room, the conversation list, the unread totals, the bots' activity and
// the banner host share that one read. A message that does not read is
// refused once: logged with the reader's field path, told as `refused`, and
// given to no subscriber as a message.

#include "core/providers/provider.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "features/chat/api/chat_models.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace orvane {
class RealtimeService;
}

namespace orvane::chat {

// A new or changed message of a conversation.
struct ChatFeedMessage {
    QString conversationId;
    std::optional<QString> orvaneId; // set for a space's hall
    ChatMessage message;
};

// One chat event as read: each kind sets its own fields.
struct ChatFeedEvent {
    ChatEventKind kind = ChatEventKind::message;
    QString conversationId;
    std::optional<QString> orvaneId;
    std::optional<ChatMessage> message; // message and messageUpdated
    std::optional<qint64> lastReadSeq;  // read
    std::optional<ChatPinAction> pinAction;
    std::optional<QString> messageId; // pinsChanged

    // The message event's parts, for the subscribers of messages.
    ChatFeedMessage messageEvent() const;
};

// Reads one realtime chat event into its record. A message or an update
// without a message, or with one that does not read, throws
// JsonFormatException naming the field ("message.seq", "message.sender", ...).
ChatFeedEvent readChatEvent(const RealtimeChatEvent &event);

class ChatFeed : public QObject {
    Q_OBJECT
public:
    // Listens to the service's chat events; none without a service.
    explicit ChatFeed(const std::shared_ptr<RealtimeService> &service = {});
    ~ChatFeed() override;

    // Reads one event and tells the subscribers (public for a scripted feed).
    void deliver(const RealtimeChatEvent &event);

    // How many events have been read, and how many of them were refused.
    int reads() const { return m_reads; }
    int refusals() const { return m_refusals; }

    // A connection to one of the signals, ended when cancelled or destroyed
    // (a controller's subscriptions end with its build).
    static EventSubscription hold(QMetaObject::Connection connection);

signals:
    // Every event that read, whatever its kind, before its own signal.
    void eventRead(const orvane::chat::ChatFeedEvent &event);
    void messageCreated(const orvane::chat::ChatFeedMessage &message);
    void messageUpdated(const orvane::chat::ChatFeedMessage &message);
    void readMarked(const QString &conversationId, qint64 lastReadSeq);
    void conversationChanged(const QString &conversationId);
    void pinsChanged(const QString &conversationId, orvane::ChatPinAction action, const QString &messageId);
    // An event whose message did not read; `error` is the reader's message.
    void refused(const QString &conversationId, const QString &error);

private:
    EventSubscription m_subscription;
    int m_reads = 0;
    int m_refusals = 0;
};

// The feed's build: a feed over the signed-in user's service.
std::shared_ptr<ChatFeed> buildChatFeed(Ref &ref);

// The signed-in user's chat feed; watches realtimeServiceProvider, so a new
// service gives a new feed. Without a service the feed tells nothing.
inline const Provider<ChatFeed> chatFeedProvider{"chatFeed", &buildChatFeed};

} // namespace orvane::chat
