#pragma once

// The chat message and the records that travel with it: the sender summary,
// the quoted-message summary, the forward origin, the task card, a pin, the
// reaction groups of a message, a page of messages and a muted hall member.
//
// Immutable values, cheap to copy: strings and lists are implicitly shared,
// the kept JSON (the message as received, its body) and the nested records
// are shared pointers, so the room's copies of thousands of rows copy
// pointers. A change is a copy with one field set (`auto m = old; m.failed =
// true;`); rows the client makes are built by aggregate initialisation.
//
// Readers are strict and fail with JsonFormatException naming the field path
// ("message.seq", "user.displayName", "replyTo.messageId", "pin.pinnedAt");
// the accessors never fail.

#include "core/json/json_fwd.h"
#include "core/json/shared_json_object.h"
#include "core/time/iso8601.h"
#include "features/attachments/api/attachment_models.h"
#include "features/chat/domain/chat_emoji.h"
#include "features/chat/domain/shared_optional.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

namespace orvane::chat {

enum class ChatMessageKind { text, image, file, taskCard, system, sticker, voice, unknown };

// "TEXT", "IMAGE", "FILE", "TASK_CARD", "SYSTEM", "STICKER", "VOICE"; "UNKNOWN" for unknown.
QString chatMessageKindWire(ChatMessageKind kind);
// The value must be a string (a format error at "message.kind" otherwise, for
// a reply summary's and a pin's kind too); a string that is none of the wire
// values gives unknown.
ChatMessageKind parseChatMessageKind(JsonValue value);

// A whole number read as a 64-bit integer: an integer, or a floating-point
// number without a fraction that a double holds exactly (|x| ≤ 2^53). Strings,
// fractions and larger floating-point numbers fail at path.
qint64 jsonWholeNumber(JsonValue value, std::string_view path);

// The user summary of a sender or a recaller (paths "user.<key>").
struct ChatUser {
    QString id;
    QString displayName;
    std::optional<QString> avatarPreset;
    std::optional<QString> proRingPreset;
    QString accountType = QStringLiteral("HUMAN");

    bool isBot() const { return accountType == QLatin1String("BOT"); }

    static ChatUser fromJson(JsonObject object);
    boost::json::object toJson() const;

    friend bool operator==(const ChatUser &, const ChatUser &) = default;
};

struct ChatMessage;

// The summary of the message a message replies to (paths "replyTo.<key>").
struct ChatReplySummary {
    QString messageId;
    QString senderId;
    QString senderDisplayName;
    std::optional<QString> senderAvatarPreset;
    ChatMessageKind kind = ChatMessageKind::unknown;
    QString textPreview;
    bool unavailable = false;

    static ChatReplySummary fromJson(JsonObject object);
    // The summary a new reply carries of the message it quotes.
    static ChatReplySummary fromMessage(const ChatMessage &message);
    ChatReplySummary copyWith(std::optional<QString> textPreview, std::optional<bool> unavailable) const;
    boost::json::object toJson() const;

    friend bool operator==(const ChatReplySummary &, const ChatReplySummary &) = default;
};

// Who wrote a forwarded message and where it was first written.
struct ChatForwardOrigin {
    QString senderName;                // never blank
    std::optional<QString> sourceName; // never blank

    // senderName, then " · " and sourceName when there is one.
    QString displayLabel() const;

    friend bool operator==(const ChatForwardOrigin &, const ChatForwardOrigin &) = default;
};

// The task a task-card message, or a task-published system message, points to.
struct ChatTaskCard {
    QString taskId;
    QString title;
    bool urgent = false;
    std::optional<QString> orvaneName;

    friend bool operator==(const ChatTaskCard &, const ChatTaskCard &) = default;
};

// One pin of a conversation (paths "pin.<key>"); seq, senderId, pinnedBy and
// pinnedAt are checked, not kept.
struct PinnedMessage {
    QString messageId;
    ChatMessageKind kind = ChatMessageKind::unknown;
    QString textPreview;
    QString senderDisplayName;

    // textPreview when not empty; else "[图片]", "[文件]" or "[消息]".
    QString previewLabel() const;

    static PinnedMessage fromJson(JsonObject object);

    friend bool operator==(const PinnedMessage &, const PinnedMessage &) = default;
};

// The people who put one reaction on a message, in the order the service sent them.
struct ChatReactionGroup {
    ChatReaction reaction;
    QStringList userIds;

    // userId is not empty and among userIds.
    bool mine(const QString &userId) const { return !userId.isEmpty() && userIds.contains(userId); }

    friend bool operator==(const ChatReactionGroup &a, const ChatReactionGroup &b)
    {
        return a.reaction == b.reaction && a.userIds == b.userIds;
    }
};

// The `reactions` member of a message, leniently: anything but a list gives
// none; an element that is not an object, whose reaction key is no reaction,
// or that has no string user id is skipped. Groups of one key are not merged.
// Never fails.
QList<ChatReactionGroup> parseReactions(JsonValue value);

// One chat message: a confirmed row read from the service, or a row the
// client is still sending (pendingKey set; it is also the row's id).
struct ChatMessage {
    // The object as received, without the members the cache form writes anew
    // from the fields (body, recalled, preview, editedAt, reactions); none on
    // rows the client makes.
    SharedJsonObject raw;
    QString id;
    QString conversationId;
    QList<ChatReactionGroup> reactions;
    SharedOptional<ChatReplySummary> replyTo;
    qint64 seq = 0; // 0 on rows the client makes
    ChatMessageKind kind = ChatMessageKind::text;
    SharedOptional<ChatUser> sender;
    // The kind's members (text, attachmentId, sticker, taskId, event, …) and
    // any others the service sends, untouched.
    SharedJsonObject body;
    SharedOptional<AttachmentMeta> attachment;
    SharedOptional<PurgedAttachmentInfo> attachmentPurged;
    QStringList mentions;
    bool mentionAll = false;
    bool recalled = false;
    SharedOptional<ChatUser> recalledBy;
    QString preview;
    Instant createdAt{};
    std::optional<Instant> editedAt;

    // Client-side, never read from the service's JSON.
    std::optional<QString> pendingKey; // set while the client sends the row
    bool failed = false;               // the last attempt to send it failed
    // The row was made on this device: a pending row, or the confirmed row
    // the room put in place of its own pending one. Only such rows answer
    // localPath, so a message from elsewhere never names a local file.
    bool madeHere = false;

    bool isPending() const { return pendingKey.has_value(); }
    bool isConfirmed() const { return !pendingKey.has_value(); }

    // Paths "message.<key>"; keeps a copy of the rest of the object in raw.
    static ChatMessage fromJson(JsonObject object);

    // Accessors of the body; a member of the wrong type reads as absent.
    QString text() const;
    std::optional<ChatSticker> sticker() const; // sticker messages only
    std::optional<ChatEmoji> emoji() const;     // sticker messages only
    std::optional<ChatTaskCard> taskCard() const;
    std::optional<QString> systemEvent() const;
    // Only on rows made here (madeHere or pending).
    std::optional<QString> localPath() const;
    // body.width / body.height when both are numbers above 0, else 4/3.
    double localAspectRatio() const;
    std::optional<qint64> voiceDurationMs() const;
    std::optional<ChatForwardOrigin> forwardedFrom() const;
    // Any string member of the body (attachmentId, groupId, fileName, …).
    std::optional<QString> bodyString(std::string_view key) const;

    // mentionAll, or userId among mentions.
    bool mentionsUser(const QString &userId) const;

    // A copy with userId's reaction added to or removed from its group;
    // every other field is carried over.
    ChatMessage toggledReaction(const ChatReaction &reaction, const QString &userId) const;

    // The cache form: raw with body, recalled, preview, editedAt, reactions
    // and the reply summary's unavailable and textPreview set from this row;
    // none for a pending row or one without raw.
    std::optional<boost::json::object> toCacheJson() const;

    // The outbox form of a row the client made: the message's members as the
    // service writes them, plus pendingKey and failed. fromOutboxJson reads it
    // back (strictly, paths "message.<key>") as a pending row made here,
    // without raw; it fails for an object without pendingKey.
    boost::json::object toOutboxJson() const;
    static ChatMessage fromOutboxJson(JsonObject object);

    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;
};

// The one-line text of a message: "[图片]", "[文件] name", "[任务] title",
// "[表情] label", "[语音]", or the service's preview.
QString chatMessagePreview(const ChatMessage &message);

// One page of messages, in ascending seq (paths "messages.items", "messages.hasMore").
struct MessagePage {
    QList<ChatMessage> items;
    bool hasMore = false;

    static MessagePage fromJson(JsonObject object);
};

// One member muted in a space's hall (paths "mute.user", "mute.mutedUntil").
struct HallMute {
    ChatUser user;
    Instant mutedUntil{};

    static HallMute fromJson(JsonObject object);

    friend bool operator==(const HallMute &, const HallMute &) = default;
};

} // namespace orvane::chat
