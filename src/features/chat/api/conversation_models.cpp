/*
 * Reads conversations and unread totals from JSON objects, and derives a conversation's title,
 * wire kind and changed copies. Conversation::fromJson hands the nested space, peer and last
 * message to their own readers, so a format error in one of them fails the whole conversation. The
 * kind and the nested parts are read independently and not checked against each other, which is
 * why title() has a fallback for each kind.
 */
#include "features/chat/api/conversation_models.h"

#include "core/json/json_readers.h"
#include "features/attachments/api/json_rules.h"

namespace orvane::chat {

ConversationKind parseConversationKind(JsonValue value)
{
    return jsonString(value, "conversation.kind") == QLatin1String("ORVANE") ? ConversationKind::orvane
                                                                             : ConversationKind::direct;
}

// Not an exact inverse of parseConversationKind: a kind string it does not know was read as direct
// and goes out as "DIRECT".
QString conversationKindWire(ConversationKind kind)
{
    return kind == ConversationKind::orvane ? QStringLiteral("ORVANE") : QStringLiteral("DIRECT");
}

ConversationOrvane ConversationOrvane::fromJson(JsonObject o)
{
    JsonFields f(o);
    ConversationOrvane s;
    s.id = jsonString(f["id"], "orvane.id");
    s.name = jsonString(f["name"], "orvane.name");
    s.avatar = jsonStringOrNull(f["avatar"], "orvane.avatar");
    s.myRole = parseOrvaneRole(f["myRole"], "orvane.myRole");
    return s;
}

ConversationPeer ConversationPeer::fromJson(JsonObject o)
{
    JsonFields f(o);
    ConversationPeer p;
    p.id = jsonString(f["id"], "peer.id");
    p.displayName = jsonString(f["displayName"], "peer.displayName");
    p.avatarPreset = jsonStringOrNull(f["avatarPreset"], "peer.avatarPreset");
    p.remark = jsonString(f["remark"], "peer.remark");
    p.isFriend = jsonBool(f["isFriend"], "peer.isFriend");
    p.proRingPreset = jsonStringOrNull(f["proRingPreset"], "peer.proRingPreset");
    (void)jsonString(f["userCode"], "peer.userCode");
    return p;
}

QString Conversation::title() const
{
    // The kind decides, not the part that happens to be there: a hall that came with a peer but no
    // space still shows the hall fallback.
    if (kind == ConversationKind::orvane)
        return orvane ? orvane->name : QStringLiteral("大厅");
    return peer ? peer->shownName() : QStringLiteral("私聊");
}

// Presence decides, not the value: an unreadCount of 0 is a change and clears the count, while an
// empty optional leaves it. The fields are set independently, so a caller that moves lastReadSeq
// must also pass the unreadCount that goes with it.
Conversation Conversation::copyWith(const ConversationChange &change) const
{
    Conversation c = *this;
    if (change.lastMessage)
        c.lastMessage = *change.lastMessage;
    if (change.lastReadSeq)
        c.lastReadSeq = *change.lastReadSeq;
    if (change.lastSeq)
        c.lastSeq = *change.lastSeq;
    if (change.unreadCount)
        c.unreadCount = *change.unreadCount;
    if (change.updatedAt)
        c.updatedAt = *change.updatedAt;
    return c;
}

Conversation Conversation::fromJson(JsonObject o)
{
    JsonFields f(o);
    Conversation c;
    c.id = jsonString(f["id"], "conversation.id");
    c.kind = parseConversationKind(f["kind"]);
    // A null part leaves the member empty and is no error; an object that is there must read
    // completely.
    if (const auto space = jsonMapOrNull(f["orvane"], "conversation.orvane"))
        c.orvane = ConversationOrvane::fromJson(*space);
    if (const auto peer = jsonMapOrNull(f["peer"], "conversation.peer"))
        c.peer = ConversationPeer::fromJson(*peer);
    if (const auto last = jsonMapOrNull(f["lastMessage"], "conversation.lastMessage"))
        c.lastMessage = ChatMessage::fromJson(*last);
    c.lastSeq = jsonWholeNumber(f["lastSeq"], "conversation.lastSeq");
    c.lastReadSeq = jsonWholeNumber(f["lastReadSeq"], "conversation.lastReadSeq");
    c.unreadCount = jsonWholeNumber(f["unreadCount"], "conversation.unreadCount");
    c.muted = jsonBool(f["muted"], "conversation.muted");
    c.canSend = jsonBool(f["canSend"], "conversation.canSend");
    const JsonValue canPin = f["canPin"];
    // A null canPin means no right to pin; anything else must still be a boolean or the read fails
    // at its path.
    c.canPin = canPin.isNull() ? false : jsonBool(canPin, "conversation.canPin");
    c.mutedUntil = jsonDateTimeOrNull(f["mutedUntil"], "conversation.mutedUntil");
    c.updatedAt = jsonDateTime(f["updatedAt"], "conversation.updatedAt");
    return c;
}

ChatUnread ChatUnread::fromJson(JsonObject o)
{
    JsonFields f(o);
    ChatUnread u;
    u.messages = jsonWholeNumber(f["messages"], "unread.messages");
    u.friendRequests = jsonWholeNumber(f["friendRequests"], "unread.friendRequests");
    return u;
}

} // namespace orvane::chat
