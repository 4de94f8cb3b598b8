/*
 * Reads chat JSON into records, looks into the free-form body of a message on demand, and writes
 * rows back out in two forms. One message reader serves single messages and whole pages, which
 * differ only in the memory that their kept JSON lives in. It copies the body and most of the
 * received object out of the parsed document, so a message outlives that document. The cache form
 * starts from this kept object and lays the current fields over it; the outbox form is written
 * member by member and read back through the same message reader.
 */
#include "features/chat/api/chat_models.h"

#include "core/json/json_convert.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "features/attachments/api/json_rules.h"

#include <array>
#include <boost/json.hpp>
#include <cmath>
#include <limits>

namespace orvane::chat {

namespace {

using simdjson::dom::element_type;

// In the order of ChatMessageKind, because the index is cast to the enum and back: index 3,
// "TASK_CARD", is taskCard. A new kind needs its place in both, before unknown, which stands one
// past the last entry and has no text here.
constexpr std::array<const char *, 7> kKindWires{"TEXT", "IMAGE", "FILE", "TASK_CARD", "SYSTEM", "STICKER", "VOICE"};

// 2^53: the largest magnitude up to which every whole number is a double.
constexpr double kExactDoubleLimit = 9007199254740992.0;

QString qs(std::string_view s)
{
    // The size is passed on because a string_view need not end in a zero byte.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString qs(const boost::json::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

boost::json::value jsOrNull(const std::optional<QString> &s)
{
    return s ? boost::json::value(jsonString(*s)) : boost::json::value(nullptr);
}

// Null gives the empty text; any other value must be a string.
QString stringOrEmpty(JsonValue value, std::string_view path)
{
    return value.isNull() ? QString() : jsonString(value, path);
}

// Null gives false; any other value must be a boolean.
bool boolOrFalse(JsonValue value, std::string_view path)
{
    return value.isNull() ? false : jsonBool(value, path);
}

const boost::json::value *member(const SharedJsonObject &object, std::string_view key)
{
    // An empty object pointer answers like an absent member, so the body accessors also work on a
    // row that has no body.
    return object ? object->if_contains(key) : nullptr;
}

std::optional<QString> stringMember(const SharedJsonObject &object, std::string_view key)
{
    const boost::json::value *v = member(object, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return qs(v->get_string());
}

std::optional<QString> stringMember(const boost::json::object &object, std::string_view key)
{
    const boost::json::value *v = object.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return qs(v->get_string());
}

std::optional<double> numberMember(const SharedJsonObject &object, std::string_view key)
{
    // Boost keeps a JSON number in one of three forms, depending on how it was written, so all
    // three are tried: 640 and 640.0 both give 640.0 here.
    const boost::json::value *v = member(object, key);
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return double(v->get_int64());
    if (v->is_uint64())
        return double(v->get_uint64());
    if (v->is_double())
        return v->get_double();
    return std::nullopt;
}

boost::json::array reactionsJson(const QList<ChatReactionGroup> &groups)
{
    boost::json::array out;
    out.reserve(std::size_t(groups.size()));
    for (const ChatReactionGroup &g : groups) {
        boost::json::array ids;
        ids.reserve(std::size_t(g.userIds.size()));
        for (const QString &id : g.userIds)
            ids.emplace_back(jsonString(id));
        boost::json::object o;
        o["reaction"] = jsonString(g.reaction.key);
        o["userIds"] = std::move(ids);
        out.emplace_back(std::move(o));
    }
    return out;
}

boost::json::value instantOrNull(const std::optional<Instant> &t)
{
    return t ? boost::json::value(toIso8601Utf8(*t)) : boost::json::value(nullptr);
}

} // namespace

QString chatMessageKindWire(ChatMessageKind kind)
{
    // unknown must leave before the lookup below: its value is 7, one past the end of the array.
    if (kind == ChatMessageKind::unknown)
        return QStringLiteral("UNKNOWN");
    return QString::fromLatin1(kKindWires[std::size_t(kind)]);
}

ChatMessageKind parseChatMessageKind(JsonValue value)
{
    std::string_view s;
    // Called only for the format error it raises; s is not set on this path, so the loop below
    // must not be reached with a missing or non-string value.
    if (value.isMissing() || value.element().get(s) != simdjson::SUCCESS)
        (void)jsonString(value, "message.kind");
    for (std::size_t i = 0; i < kKindWires.size(); ++i) {
        if (s == kKindWires[i])
            return ChatMessageKind(i);
    }
    return ChatMessageKind::unknown;
}

qint64 jsonWholeNumber(JsonValue value, std::string_view path)
{
    // Some writers give whole numbers a fraction part, so 12.0 is taken as 12, while 12.5 fails.
    // 1e16 fails too, although it is whole: beyond 2^53 neighbouring integers share one double,
    // and the number sent could have been another. Numbers written as integers skip this limit and
    // go to jsonInt, as does a missing value.
    if (!value.isMissing() && value.element().type() == element_type::DOUBLE) {
        const double d = value.element().get_double().value_unsafe();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= kExactDoubleLimit)
            return qint64(d);
        throw JsonFormatException(QStringLiteral("字段 ") + qs(path) + QStringLiteral(" 应为整数，实际为 ") +
                                  jsonTypeName(value));
    }
    return jsonInt(value, path);
}

// ---- ChatUser ---------------------------------------------------------------

ChatUser ChatUser::fromJson(JsonObject o)
{
    JsonFields f(o);
    ChatUser u;
    u.id = jsonString(f["id"], "user.id");
    u.displayName = jsonString(f["displayName"], "user.displayName");
    u.avatarPreset = jsonStringOrNull(f["avatarPreset"], "user.avatarPreset");
    u.proRingPreset = jsonStringOrNull(f["proRingPreset"], "user.proRingPreset");
    // A null type leaves the default "HUMAN" of the record in place.
    if (auto type = jsonStringOrNull(f["accountType"], "user.accountType"))
        u.accountType = std::move(*type);
    return u;
}

boost::json::object ChatUser::toJson() const
{
    boost::json::object o;
    o["id"] = jsonString(id);
    o["displayName"] = jsonString(displayName);
    o["avatarPreset"] = jsOrNull(avatarPreset);
    o["proRingPreset"] = jsOrNull(proRingPreset);
    o["accountType"] = jsonString(accountType);
    return o;
}

// ---- ChatReplySummary -------------------------------------------------------

ChatReplySummary ChatReplySummary::fromJson(JsonObject o)
{
    JsonFields f(o);
    ChatReplySummary r;
    r.messageId = jsonString(f["messageId"], "replyTo.messageId");
    r.senderId = stringOrEmpty(f["senderId"], "replyTo.senderId");
    r.senderDisplayName = stringOrEmpty(f["senderDisplayName"], "replyTo.senderDisplayName");
    r.senderAvatarPreset = jsonStringOrNull(f["senderAvatarPreset"], "replyTo.senderAvatarPreset");
    const JsonValue kind = f["kind"];
    r.kind = kind.isNull() ? ChatMessageKind::unknown : parseChatMessageKind(kind);
    r.textPreview = stringOrEmpty(f["textPreview"], "replyTo.textPreview");
    r.unavailable = boolOrFalse(f["unavailable"], "replyTo.unavailable");
    return r;
}

ChatReplySummary ChatReplySummary::fromMessage(const ChatMessage &message)
{
    ChatReplySummary r;
    r.messageId = message.id;
    // Without a sender the id and name stay empty and the avatar stays unset; stringOrEmpty gives
    // the same empty texts when such a summary is read from JSON with nulls.
    if (message.sender) {
        r.senderId = message.sender->id;
        r.senderDisplayName = message.sender->displayName;
        r.senderAvatarPreset = message.sender->avatarPreset;
    }
    r.kind = message.kind;
    // The quoted text is the one-line preview, not the body, so a quoted image shows its label and
    // a quoted file its label and name.
    r.textPreview = chatMessagePreview(message);
    r.unavailable = message.recalled;
    return r;
}

ChatReplySummary ChatReplySummary::copyWith(std::optional<QString> preview, std::optional<bool> isUnavailable) const
{
    // An absent argument keeps the old value, while a present but empty preview replaces the text
    // with nothing.
    ChatReplySummary r = *this;
    if (preview)
        r.textPreview = std::move(*preview);
    if (isUnavailable)
        r.unavailable = *isUnavailable;
    return r;
}

boost::json::object ChatReplySummary::toJson() const
{
    boost::json::object o;
    o["messageId"] = jsonString(messageId);
    o["senderId"] = jsonString(senderId);
    o["senderDisplayName"] = jsonString(senderDisplayName);
    o["senderAvatarPreset"] = jsOrNull(senderAvatarPreset);
    // An unknown kind goes out as null, which fromJson turns back into unknown.
    o["kind"] = kind == ChatMessageKind::unknown ? boost::json::value(nullptr)
                                                 : boost::json::value(jsonString(chatMessageKindWire(kind)));
    o["textPreview"] = jsonString(textPreview);
    o["unavailable"] = unavailable;
    return o;
}

// ---- small records ------------------------------------------------------------

QString ChatForwardOrigin::displayLabel() const
{
    if (sourceName && !sourceName->isEmpty())
        return senderName + QStringLiteral(" · ") + *sourceName;
    return senderName;
}

QString PinnedMessage::previewLabel() const
{
    if (!textPreview.isEmpty())
        return textPreview;
    switch (kind) {
    case ChatMessageKind::image:
        return QStringLiteral("[图片]");
    case ChatMessageKind::file:
        return QStringLiteral("[文件]");
    default:
        return QStringLiteral("[消息]");
    }
}

PinnedMessage PinnedMessage::fromJson(JsonObject o)
{
    JsonFields f(o);
    PinnedMessage p;
    p.messageId = jsonString(f["messageId"], "pin.messageId");
    (void)jsonWholeNumber(f["seq"], "pin.seq");
    const JsonValue kind = f["kind"];
    p.kind = kind.isNull() ? ChatMessageKind::unknown : parseChatMessageKind(kind);
    p.textPreview = stringOrEmpty(f["textPreview"], "pin.textPreview");
    (void)jsonStringOrNull(f["senderId"], "pin.senderId");
    p.senderDisplayName = stringOrEmpty(f["senderDisplayName"], "pin.senderDisplayName");
    // The pinning user: none, an id, or a user object with a string id.
    const JsonValue by = f["pinnedBy"];
    if (!by.isNull()) {
        // A plain id passes at once; otherwise the value is opened as an object. value_unsafe is
        // allowed there only because is_object was tested just before it.
        bool valid = by.element().is_string();
        if (!valid && by.element().is_object()) {
            const JsonValue id = field(by.element().get_object().value_unsafe(), "id");
            valid = !id.isMissing() && id.element().is_string();
        }
        if (!valid)
            throw JsonFormatException(QStringLiteral("字段 pin.pinnedBy 应为用户 id 字符串或用户对象"));
    }
    (void)jsonDateTime(f["pinnedAt"], "pin.pinnedAt");
    return p;
}

// ---- reactions ----------------------------------------------------------------

QList<ChatReactionGroup> parseReactions(JsonValue value)
{
    QList<ChatReactionGroup> groups;
    if (value.isMissing())
        return groups;
    JsonArray list;
    if (value.element().get(list) != simdjson::SUCCESS)
        return groups;
    // Each failed test drops one element and the loop goes on, so one odd group does not cost the
    // others. Within a group the same holds for ids: ["u1", 5] gives the one id u1, and [5] leaves
    // no id and drops the group.
    for (simdjson::dom::element element : list) {
        JsonObject entry;
        if (element.get(entry) != simdjson::SUCCESS)
            continue;
        const auto key = looseString(field(entry, "reaction"));
        if (!key)
            continue;
        auto reaction = ChatReaction::parse(*key);
        if (!reaction)
            continue;
        const JsonValue ids = field(entry, "userIds");
        JsonArray idList;
        if (ids.isMissing() || ids.element().get(idList) != simdjson::SUCCESS)
            continue;
        QStringList userIds;
        for (simdjson::dom::element id : idList) {
            std::string_view s;
            if (id.get(s) == simdjson::SUCCESS)
                userIds.append(qs(s));
        }
        if (userIds.isEmpty())
            continue;
        groups.append(ChatReactionGroup{std::move(*reaction), std::move(userIds)});
    }
    return groups;
}

ChatMessage ChatMessage::toggledReaction(const ChatReaction &reaction, const QString &userId) const
{
    ChatMessage copy = *this;
    QList<ChatReactionGroup> groups;
    groups.reserve(reactions.size() + 1);
    for (const ChatReactionGroup &g : reactions)
        groups.append(ChatReactionGroup{g.reaction, QStringList(g.userIds)});
    qsizetype at = -1;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // The first group with the key is the one changed. parseReactions does not merge groups,
        // so a later group with the same key stays as it was.
        if (groups[i].reaction.key == reaction.key) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        groups.append(ChatReactionGroup{reaction, QStringList{userId}});
    } else if (groups[at].userIds.contains(userId)) {
        // For a group with users u1 and u2, toggling u1 leaves u2, and toggling u2 after that
        // removes the whole group, so no empty group remains. A user who is not in the group is
        // added at the end, which keeps the order of the others.
        groups[at].userIds.removeOne(userId);
        if (groups[at].userIds.isEmpty())
            groups.removeAt(at);
    } else {
        groups[at].userIds.append(userId);
    }
    copy.reactions = std::move(groups);
    return copy;
}

// ---- ChatMessage ----------------------------------------------------------------

namespace {

// The message with its JSON (body and raw) in `storage`.
ChatMessage messageFromJson(JsonObject o, const boost::json::storage_ptr &storage)
{
    JsonFields f(o);
    // The object-valued members first, for being objects or null.
    const JsonValue attachmentValue = f["attachment"];
    const JsonValue purgedValue = f["attachmentPurged"];
    const JsonValue senderValue = f["sender"];
    const JsonValue recalledByValue = f["recalledBy"];
    const JsonValue replyToValue = f["replyTo"];
    // These checks run before any plain member is read, so a message with a malformed sender and
    // no id fails at message.sender, not at message.id. Null leaves the optional empty, and the
    // matching field below stays unset.
    const auto attachmentObject = jsonMapOrNull(attachmentValue, "message.attachment");
    const auto purgedObject = jsonMapOrNull(purgedValue, "message.attachmentPurged");
    const auto senderObject = jsonMapOrNull(senderValue, "message.sender");
    const auto recalledByObject = jsonMapOrNull(recalledByValue, "message.recalledBy");
    const auto replyToObject = jsonMapOrNull(replyToValue, "message.replyTo");

    ChatMessage m;
    m.id = jsonString(f["id"], "message.id");
    m.conversationId = jsonString(f["conversationId"], "message.conversationId");
    m.seq = jsonWholeNumber(f["seq"], "message.seq");
    m.kind = parseChatMessageKind(f["kind"]);
    if (senderObject)
        m.sender = ChatUser::fromJson(*senderObject);
    // Copied into storage, because the parsed elements point into a document that may end before
    // the message does, as it does in parseEventMessage.
    m.body = toBoostObject(jsonMap(f["body"], "message.body"), storage);
    if (attachmentObject)
        m.attachment = AttachmentMeta::fromJson(*attachmentObject);
    if (purgedObject)
        m.attachmentPurged = PurgedAttachmentInfo::fromJson(*purgedObject);
    const JsonArray mentions = jsonList(f["mentions"], "message.mentions");
    m.mentions.reserve(qsizetype(mentions.size()));
    for (simdjson::dom::element e : mentions)
        m.mentions.append(jsonString(e, "message.mentions[]"));
    m.mentionAll = jsonBool(f["mentionAll"], "message.mentionAll");
    m.recalled = jsonBool(f["recalled"], "message.recalled");
    if (recalledByObject)
        m.recalledBy = ChatUser::fromJson(*recalledByObject);
    m.preview = jsonString(f["preview"], "message.preview");
    m.createdAt = jsonDateTime(f["createdAt"], "message.createdAt");
    // The one lenient member: reactions of the wrong shape are dropped, and the message itself
    // still reads.
    m.reactions = parseReactions(f["reactions"]);
    if (replyToObject)
        m.replyTo = ChatReplySummary::fromJson(*replyToObject);
    m.editedAt = jsonDateTimeOrNull(f["editedAt"], "message.editedAt");
    // The members the cache form writes anew from the fields stay out.
    m.raw = toBoostObject(o, {"body", "recalled", "preview", "editedAt", "reactions"}, storage);
    return m;
}

} // namespace

ChatMessage ChatMessage::fromJson(JsonObject o)
{
    // An empty storage pointer means the default memory resource, so a message read alone shares
    // no arena with others.
    return messageFromJson(o, {});
}

QString ChatMessage::text() const
{
    return stringMember(body, "text").value_or(QString());
}

std::optional<ChatSticker> ChatMessage::sticker() const
{
    if (kind != ChatMessageKind::sticker)
        return std::nullopt;
    // emoji() reads this same body member with its own parser, so a caller that must tell the two
    // apart asks both.
    const auto key = stringMember(body, "sticker");
    return key ? parseChatSticker(*key) : std::nullopt;
}

std::optional<ChatEmoji> ChatMessage::emoji() const
{
    if (kind != ChatMessageKind::sticker)
        return std::nullopt;
    const auto key = stringMember(body, "sticker");
    return key ? parseChatEmoji(*key) : std::nullopt;
}

std::optional<ChatTaskCard> ChatMessage::taskCard() const
{
    auto taskId = stringMember(body, "taskId");
    auto title = stringMember(body, "title");
    if (!taskId || !title)
        return std::nullopt;
    // A task card passes by its kind; any other kind needs the TASK_PUBLISHED event. A body
    // without an event compares unequal to the text and so gives no card.
    if (kind != ChatMessageKind::taskCard && systemEvent() != QLatin1String("TASK_PUBLISHED"))
        return std::nullopt;
    ChatTaskCard card;
    card.taskId = std::move(*taskId);
    card.title = std::move(*title);
    // An absent priority compares unequal as well and counts as not urgent.
    card.urgent = stringMember(body, "priority") == QLatin1String("URGENT");
    card.orvaneName = stringMember(body, "orvaneName");
    return card;
}

std::optional<QString> ChatMessage::systemEvent() const
{
    return stringMember(body, "event");
}

std::optional<QString> ChatMessage::localPath() const
{
    // The body comes from the service as sent, so a received message could carry a localPath
    // member; this test keeps it from being answered.
    if (!madeHere && !pendingKey)
        return std::nullopt;
    return stringMember(body, "localPath");
}

double ChatMessage::localAspectRatio() const
{
    const auto width = numberMember(body, "width");
    const auto height = numberMember(body, "height");
    // Both sides must be above 0, which also rules out a division by zero: 1200 by 800 gives 1.5,
    // while 1200 by 0 falls back to 4/3.
    if (width && height && *width > 0 && *height > 0)
        return *width / *height;
    return 4.0 / 3.0;
}

std::optional<qint64> ChatMessage::voiceDurationMs() const
{
    const boost::json::value *v = member(body, "durationMs");
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->get_int64();
    if (v->is_uint64()) {
        // Only values that fit a signed 64-bit integer are converted; a larger one gives none
        // instead of turning negative.
        if (v->get_uint64() <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return qint64(v->get_uint64());
        return std::nullopt;
    }
    if (v->is_double()) {
        // A fraction is cut off, so 2500.9 gives 2500.
        const double d = std::trunc(v->get_double());
        // The bounds are -2^63 and 2^63. The lower one is allowed because it fits qint64 exactly;
        // the upper one is not, because the largest qint64 is 2^63 - 1. Converting a double
        // outside this range, or one that is not finite, would be undefined behaviour.
        if (std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return qint64(d);
    }
    return std::nullopt;
}

std::optional<ChatForwardOrigin> ChatMessage::forwardedFrom() const
{
    const boost::json::value *v = member(body, "forwardedFrom");
    if (!v || !v->is_object())
        return std::nullopt;
    const boost::json::object &origin = v->get_object();
    const auto sender = stringMember(origin, "senderName");
    // A blank sender name voids the whole origin, while a blank source name below only leaves
    // sourceName unset. This keeps the promise of ChatForwardOrigin that neither is ever blank.
    if (!sender || sender->trimmed().isEmpty())
        return std::nullopt;
    ChatForwardOrigin out;
    out.senderName = sender->trimmed();
    if (const auto source = stringMember(origin, "sourceName"); source && !source->trimmed().isEmpty())
        out.sourceName = source->trimmed();
    return out;
}

std::optional<QString> ChatMessage::bodyString(std::string_view key) const
{
    return stringMember(body, key);
}

bool ChatMessage::mentionsUser(const QString &userId) const
{
    return mentionAll || mentions.contains(userId);
}

std::optional<boost::json::object> ChatMessage::toCacheJson() const
{
    if (!raw || pendingKey)
        return std::nullopt;
    // A copy of its own: a page's arena never gives memory back.
    boost::json::object out(*raw, boost::json::storage_ptr());
    // raw was kept without these five members, so each must be set here or it would be lacking
    // from the cache. The fields also carry what changed since the message was read, such as a
    // toggled reaction.
    out["body"] = body ? *body : boost::json::object();
    out["recalled"] = recalled;
    out["preview"] = jsonString(preview);
    out["editedAt"] = instantOrNull(editedAt);
    out["reactions"] = reactionsJson(reactions);
    if (replyTo) {
        // Only the two members that follow are brought up to date; the rest of the quoted object
        // stays as received. When raw has no object here, nothing is added.
        if (boost::json::value *quoted = out.if_contains("replyTo"); quoted && quoted->is_object()) {
            boost::json::object &q = quoted->get_object();
            q["unavailable"] = replyTo->unavailable;
            q["textPreview"] = jsonString(replyTo->textPreview);
        }
    }
    return out;
}

// Rows made here have no raw to start from, so each member is written by hand. What
// messageFromJson requires must be among them, such as mentions, mentionAll and preview: a member
// that becomes required there and is not written here would make stored rows fail in
// fromOutboxJson.
boost::json::object ChatMessage::toOutboxJson() const
{
    boost::json::object o;
    o["id"] = jsonString(id);
    o["conversationId"] = jsonString(conversationId);
    o["seq"] = seq;
    o["kind"] = jsonString(chatMessageKindWire(kind));
    o["sender"] = sender ? boost::json::value(sender->toJson()) : boost::json::value(nullptr);
    // The reader wants an object for the body, so a row without one writes an empty object, not
    // null.
    o["body"] = body ? *body : boost::json::object();
    o["attachment"] = attachment ? boost::json::value(attachment->toJson()) : boost::json::value(nullptr);
    boost::json::array ids;
    for (const QString &u : mentions)
        ids.emplace_back(jsonString(u));
    o["mentions"] = std::move(ids);
    o["mentionAll"] = mentionAll;
    o["recalled"] = recalled;
    o["recalledBy"] = recalledBy ? boost::json::value(recalledBy->toJson()) : boost::json::value(nullptr);
    o["preview"] = jsonString(preview);
    o["createdAt"] = toIso8601Utf8(createdAt);
    o["editedAt"] = instantOrNull(editedAt);
    o["reactions"] = reactionsJson(reactions);
    o["replyTo"] = replyTo ? boost::json::value(replyTo->toJson()) : boost::json::value(nullptr);
    o["pendingKey"] = jsOrNull(pendingKey);
    o["failed"] = failed;
    return o;
}

ChatMessage ChatMessage::fromOutboxJson(JsonObject o)
{
    ChatMessage m = fromJson(o);
    // The reader has just filled raw with the outbox object, pendingKey and failed included. It is
    // dropped, because raw stands for an object received from the service.
    m.raw = SharedJsonObject();
    // A null or absent key fails here, so a row that reads back is pending.
    m.pendingKey = jsonString(field(o, "pendingKey"), "message.pendingKey");
    m.failed = jsonBool(field(o, "failed"), "message.failed");
    m.madeHere = true;
    return m;
}

QString chatMessagePreview(const ChatMessage &m)
{
    switch (m.kind) {
    case ChatMessageKind::text:
        // The service's preview wins; a row that has none yet shows the text of its body.
        return m.preview.isEmpty() ? m.text() : m.preview;
    case ChatMessageKind::image:
        return QStringLiteral("[图片]");
    case ChatMessageKind::file: {
        // An attachment decides the name even when its own is empty; the body's fileName counts
        // only without an attachment. The name a.pdf gives "[文件] a.pdf".
        const QString name = m.attachment ? m.attachment->fileName : m.bodyString("fileName").value_or(QString());
        return name.isEmpty() ? QStringLiteral("[文件]") : QStringLiteral("[文件] ") + name;
    }
    case ChatMessageKind::taskCard: {
        const auto card = m.taskCard();
        return card && !card->title.isEmpty() ? QStringLiteral("[任务] ") + card->title : QStringLiteral("[任务]");
    }
    case ChatMessageKind::sticker: {
        // Both calls read the same key, so their order decides: emoji first, then sticker. A key
        // that neither knows falls back to the preview, then to the bare label.
        if (const auto e = m.emoji())
            return QStringLiteral("[表情] ") + stickerRefLabel(*e);
        if (const auto s = m.sticker())
            return QStringLiteral("[表情] ") + stickerRefLabel(*s);
        return m.preview.isEmpty() ? QStringLiteral("[表情]") : m.preview;
    }
    case ChatMessageKind::voice:
        return m.preview.isEmpty() ? QStringLiteral("[语音]") : m.preview;
    // These two have no label of their own and show the preview as it is, even when empty.
    case ChatMessageKind::system:
    case ChatMessageKind::unknown:
        break;
    }
    return m.preview;
}

// ---- page and mute ----------------------------------------------------------------

MessagePage MessagePage::fromJson(JsonObject o)
{
    JsonFields f(o);
    MessagePage page;
    // The page's messages keep their JSON in one arena, freed with the last
    // of them: history let go leaves whole blocks free, not small holes
    // between blocks that live on. Their JSON is never changed in place.
    const JsonArray items = jsonList(f["items"], "messages.items");
    // The argument is the size of the first block, about 1 KB for each message: 20 items ask for
    // 1024 + 20 * 1024 = 21504 bytes. It is a starting size and no limit, since the resource takes
    // further blocks when one is full.
    const boost::json::storage_ptr arena =
        boost::json::make_shared_resource<boost::json::monotonic_resource>(1024 + items.size() * 1024);
    // The arena is a local here, but the JSON objects made in it share its ownership, so it lives
    // on after the return.
    page.items = jsonObjectList(f["items"], "messages.items", [&](JsonObject m) { return messageFromJson(m, arena); });
    page.hasMore = jsonBool(f["hasMore"], "messages.hasMore");
    return page;
}

HallMute HallMute::fromJson(JsonObject o)
{
    JsonFields f(o);
    HallMute m;
    // A missing user fails at mute.user, but a fault inside the user is named by the reader of
    // ChatUser, for example user.displayName.
    m.user = ChatUser::fromJson(jsonMap(f["user"], "mute.user"));
    m.mutedUntil = jsonDateTime(f["mutedUntil"], "mute.mutedUntil");
    return m;
}

} // namespace orvane::chat
