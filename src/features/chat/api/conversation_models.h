#pragma once

// A conversation as the conversation list and the room hold it (a space's
// hall or a direct conversation with one other user), and the unread totals
// behind the badges. Immutable values; readers fail with JsonFormatException
// naming the field path ("conversation.lastSeq", "orvane.myRole",
// "peer.isFriend", "unread.messages").

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/domain/shared_optional.h"
#include "features/orvanes/api/orvane_models.h"

#include <QString>
#include <optional>

namespace orvane::chat {

enum class ConversationKind { orvane, direct };

// "ORVANE" gives orvane, any other string direct; the value must be a string
// (a format error at "conversation.kind" otherwise).
ConversationKind parseConversationKind(JsonValue value);
// "ORVANE" or "DIRECT".
QString conversationKindWire(ConversationKind kind);

// The space part of a hall (paths "orvane.<key>").
struct ConversationOrvane {
    QString id;
    QString name;
    std::optional<QString> avatar;
    OrvaneRole myRole = OrvaneRole::member; // a role outside the four fails the read

    static ConversationOrvane fromJson(JsonObject object);

    friend bool operator==(const ConversationOrvane &, const ConversationOrvane &) = default;
};

// The other user of a direct conversation (paths "peer.<key>"); userCode is
// checked, not kept.
struct ConversationPeer {
    QString id;
    QString displayName;
    std::optional<QString> avatarPreset;
    QString remark; // the user's private name for the peer; may be empty
    bool isFriend = false;
    std::optional<QString> proRingPreset;

    // remark when not empty, else displayName.
    QString shownName() const { return remark.isEmpty() ? displayName : remark; }

    static ConversationPeer fromJson(JsonObject object);

    friend bool operator==(const ConversationPeer &, const ConversationPeer &) = default;
};

// The fields copyWith sets; each one left out keeps its value.
struct ConversationChange {
    std::optional<ChatMessage> lastMessage;
    std::optional<qint64> lastReadSeq;
    std::optional<qint64> lastSeq;
    std::optional<qint64> unreadCount;
    std::optional<Instant> updatedAt;
};

struct Conversation {
    QString id;
    ConversationKind kind = ConversationKind::direct;
    SharedOptional<ConversationOrvane> orvane; // on halls
    SharedOptional<ConversationPeer> peer;     // on direct conversations
    SharedOptional<ChatMessage> lastMessage;
    qint64 lastSeq = 0;
    qint64 lastReadSeq = 0;
    qint64 unreadCount = 0;
    bool muted = false;
    bool canSend = false;
    bool canPin = false;
    std::optional<Instant> mutedUntil;
    Instant updatedAt{};

    bool isHall() const { return kind == ConversationKind::orvane; }

    // A hall: the space's name, or "大厅" without the space part. A direct
    // conversation: the peer's shownName, or "私聊" without a peer.
    QString title() const;

    // A copy with the given fields replaced (a copy never clears lastMessage).
    Conversation copyWith(const ConversationChange &change) const;

    // Paths "conversation.<key>"; the last message reads as a message ("message.<key>").
    static Conversation fromJson(JsonObject object);

    friend bool operator==(const Conversation &, const Conversation &) = default;
};

// The unread totals (paths "unread.<key>").
struct ChatUnread {
    qint64 messages = 0;       // unread messages over all conversations
    qint64 friendRequests = 0; // incoming friend requests waiting for an answer

    static ChatUnread fromJson(JsonObject object);

    friend bool operator==(const ChatUnread &, const ChatUnread &) = default;
};

} // namespace orvane::chat
