/*
 * Turns the realtime service's raw chat events into typed Qt signals. Each event passes through
 * deliver, which reads it strictly, announces it as a whole and then emits the signal for its
 * kind. An event that cannot be read is counted, logged and reported through refused, and later
 * events go on as usual.
 */
#include "features/chat/api/chat_feed.h"

#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"

#include <QPointer>

#include <boost/json.hpp>

namespace orvane::chat {

ChatFeedMessage ChatFeedEvent::messageEvent() const
{
    return ChatFeedMessage{conversationId, orvaneId, message.value_or(ChatMessage())};
}

ChatFeedEvent readChatEvent(const RealtimeChatEvent &event)
{
    ChatFeedEvent out;
    out.kind = event.kind;
    out.conversationId = event.conversationId;
    out.orvaneId = event.orvaneId;
    out.lastReadSeq = event.lastReadSeq;
    out.pinAction = event.pinAction;
    out.messageId = event.messageId;
    // Only these two kinds carry a message to read; for the others the ids and markers copied
    // above are the whole event.
    if (event.kind != ChatEventKind::message && event.kind != ChatEventKind::messageUpdated)
        return out;
    // Throws the same exception type that deliver catches for malformed JSON, so a missing message
    // is refused in the same way.
    if (!event.message)
        throw JsonFormatException(QStringLiteral("字段 message 应为对象，实际为 null"));
    // The codec keeps the message as an owned object; the strict reader reads
    // a parsed document, so the object is handed over as text here, the one
    // place a chat event is read.
    const JsonDocument doc = JsonDocument::parse(writeJson(*event.message));
    out.message = ChatMessage::fromJson(jsonMap(doc.root(), "message"));
    return out;
}

ChatFeed::ChatFeed(const std::shared_ptr<RealtimeService> &service)
{
    // Without a service the feed subscribes to nothing and stays silent.
    if (!service)
        return;
    // The callback holds a QPointer, which turns null when the feed is destroyed, so a late call
    // does nothing.
    QPointer<ChatFeed> self(this);
    m_subscription = service->chatEvents().listen([self](const RealtimeChatEvent &event) {
        if (self)
            self->deliver(event);
    });
}

ChatFeed::~ChatFeed() = default;

EventSubscription ChatFeed::hold(QMetaObject::Connection connection)
{
    // Disconnecting a connection that Qt has already dropped, because one end was destroyed, has
    // no effect.
    return EventSubscription([connection] { QObject::disconnect(connection); });
}

void ChatFeed::deliver(const RealtimeChatEvent &event)
{
    // Counts every event before it is read, so refused ones are included in both counters.
    ++m_reads;
    ChatFeedEvent read;
    try {
        read = readChatEvent(event);
    } catch (const JsonFormatException &e) {
        ++m_refusals;
        AppLogger::instance().warn(QStringLiteral("收到无法读取的聊天消息，已忽略"), e.message());
        emit refused(event.conversationId, e.message());
        return;
    }
    // The general signal goes out before the specific one, so a listener to both hears of the same
    // event twice, in this order.
    emit eventRead(read);
    switch (read.kind) {
    case ChatEventKind::message:
        emit messageCreated(read.messageEvent());
        return;
    case ChatEventKind::messageUpdated:
        emit messageUpdated(read.messageEvent());
        return;
    case ChatEventKind::read:
        // A read event without a sequence number is passed on as 0.
        emit readMarked(read.conversationId, read.lastReadSeq.value_or(0));
        return;
    case ChatEventKind::conversationChanged:
        emit conversationChanged(read.conversationId);
        return;
    case ChatEventKind::pinsChanged:
        emit pinsChanged(read.conversationId, read.pinAction.value_or(ChatPinAction::pinned),
                         read.messageId.value_or(QString()));
        return;
    }
}

std::shared_ptr<ChatFeed> buildChatFeed(Ref &ref)
{
    return std::make_shared<ChatFeed>(ref.watch(realtimeServiceProvider));
}

} // namespace orvane::chat
