/*
 * Builds ready-made senders, messages and one conversation, so that a test states just the id,
 * order, sender and time it cares about. Messages and the conversation carry the same id, "c1",
 * and so belong together. image() goes through message() and then adds the attachment, so both
 * follow the same sender and body rules.
 */
#pragma once

// Messages and conversations for the room list's rule tests.

#include "features/chat/api/chat_models.h"
#include "features/chat/api/conversation_models.h"

#include <boost/json.hpp>
#include <chrono>

namespace orvane::chat::test {

// Cuts the time to whole microseconds, because a finer clock value does not convert to Instant by
// itself.
inline Instant at(std::chrono::system_clock::time_point t)
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(t);
}

inline ChatUser user(const QString &id, const QString &name = {})
{
    ChatUser u;
    u.id = id;
    u.displayName = name.isEmpty() ? id : name;
    return u;
}

inline ChatMessage message(const QString &id, qint64 seq, const QString &senderId, Instant createdAt,
                           ChatMessageKind kind = ChatMessageKind::text, boost::json::object body = {})
{
    ChatMessage m;
    m.id = id;
    m.conversationId = QStringLiteral("c1");
    m.seq = seq;
    m.kind = kind;
    // An empty senderId leaves the sender unset; otherwise the sender's display name equals the
    // id.
    if (!senderId.isEmpty())
        m.sender = user(senderId);
    // A text message given no text uses its id: "m1" reads "m1". This has to run before body is
    // moved away.
    if (kind == ChatMessageKind::text && !body.contains("text"))
        body["text"] = id.toStdString();
    m.body = std::move(body);
    m.createdAt = createdAt;
    return m;
}

inline ChatMessage image(const QString &id, qint64 seq, const QString &senderId, Instant createdAt,
                         const std::string &groupId)
{
    ChatMessage m =
        message(id, seq, senderId, createdAt, ChatMessageKind::image, boost::json::object{{"groupId", groupId}});
    AttachmentMeta a;
    a.id = QStringLiteral("att-") + id;
    a.fileName = id + QStringLiteral(".png");
    a.mimeType = QStringLiteral("image/png");
    a.mediaKind = AttachmentMediaKind::image;
    a.width = 800;
    a.height = 600;
    m.attachment = a;
    return m;
}

inline Conversation hall(bool canSend = true)
{
    Conversation c;
    c.id = QStringLiteral("c1");
    c.kind = ConversationKind::orvane;
    ConversationOrvane o;
    o.id = QStringLiteral("space-1");
    o.name = QStringLiteral("晨星");
    c.orvane = o;
    c.canSend = canSend;
    return c;
}

} // namespace orvane::chat::test
