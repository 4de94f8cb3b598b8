/*
 * Turns one text frame of the realtime feed into a typed envelope or a bare signal. Both
 * decodeFrame overloads put the frame as UTF-8 into a per-thread buffer, and decodeUtf8 parses it
 * there, reads `kind` and lets decodeObject choose the builder for it. Builders read members
 * through small typed readers; a strict reader's exception ends the decode, while the lenient ones
 * fall back to none, empty or false. Parsed values point into the thread's parser, which the next
 * frame overwrites, so whatever an envelope keeps is copied out, strings into QString and JSON
 * into the frame's arena.
 */
#include "core/realtime/realtime_codec.h"

#include "core/json/json_convert.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"

#include <QStringEncoder>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include <memory>

namespace orvane {

namespace {

using std::string_view;

// ---- member readers: the member's name is its field path ----

QString text(JsonObject o, string_view name)
{
    return jsonString(field(o, name), name);
}

std::optional<QString> textOrNull(JsonObject o, string_view name)
{
    return jsonStringOrNull(field(o, name), name);
}

qint64 integer(JsonObject o, string_view name)
{
    return jsonInt(field(o, name), name);
}

std::optional<qint64> integerOrNull(JsonObject o, string_view name)
{
    return jsonIntOrNull(field(o, name), name);
}

Instant dateTime(JsonObject o, string_view name)
{
    return jsonDateTime(field(o, name), name);
}

std::optional<Instant> dateTimeOrNull(JsonObject o, string_view name)
{
    return jsonDateTimeOrNull(field(o, name), name);
}

// The JSON a frame's records keep is copied into one arena per frame: a bump
// allocator whose first block sits in the same allocation as the arena itself,
// shared by every value built in it (and by any copy of one), so it lives as
// long as the last of them.
class FrameArena final : public boost::json::memory_resource {
public:
    static constexpr size_t inlineBytes = 2048;

    FrameArena() = default;
    // m_current may point into the arena's own m_inline and m_blocks is freed by the destructor,
    // so a copy would bump foreign memory and free blocks twice.
    FrameArena(const FrameArena &) = delete;
    FrameArena &operator=(const FrameArena &) = delete;
    ~FrameArena() override
    {
        for (void *block : m_blocks)
            ::operator delete(block);
    }

private:
    // Serves from the current block, else starts a new one and abandons the rest of the old. Block
    // sizes double: after the 2048 inline bytes comes a block of 4096, but a request for 10000
    // bytes aligned to 8 gets one of 10008.
    void *do_allocate(size_t bytes, size_t align) override
    {
        if (void *p = bump(bytes, align))
            return p;
        // Adding align covers the worst padding at the start of the new block, so the second bump
        // cannot fail.
        m_blockSize = std::max(m_blockSize * 2, bytes + align);
        m_current = static_cast<unsigned char *>(::operator new(m_blockSize));
        m_blocks.push_back(m_current);
        m_left = m_blockSize;
        return bump(bytes, align);
    }
    // Single values are not given back. Storage that a growing container leaves behind stays taken
    // until the whole arena goes.
    void do_deallocate(void *, size_t, size_t) override {}
    // Identity is the only equality: memory of one arena must not be handed to another. Boost.JSON
    // therefore copies, rather than moves, a value between containers of two frames.
    bool do_is_equal(const boost::json::memory_resource &other) const noexcept override { return this == &other; }

    // Returns null and changes nothing when the request does not fit. On success std::align has
    // already taken the padding off m_left, so only the payload is subtracted here: with 100 bytes
    // left, 4 of padding and a request for 16, m_left goes to 96 and then to 80.
    void *bump(size_t bytes, size_t align)
    {
        void *p = m_current;
        if (!std::align(align, bytes, p, m_left))
            return nullptr;
        m_current = static_cast<unsigned char *>(p) + bytes;
        m_left -= bytes;
        return p;
    }

    // Aligned for any ordinary type, so the first request from the inline block normally needs no
    // padding.
    alignas(std::max_align_t) unsigned char m_inline[inlineBytes];
    unsigned char *m_current = m_inline;
    size_t m_left = inlineBytes;
    size_t m_blockSize = inlineBytes;
    std::vector<void *> m_blocks;
};

// Makes the frame's arena on first use, so kinds that keep no JSON never allocate one. This object
// may die before the records do, since each JSON value holds its own counted reference to the
// storage.
class Arena {
public:
    const boost::json::storage_ptr &storage()
    {
        if (!m_storage)
            m_storage = boost::json::make_shared_resource<FrameArena>();
        return *m_storage;
    }

private:
    std::optional<boost::json::storage_ptr> m_storage;
};

// For a member that must be an object: jsonMap is the strict reader, so its exception rejects the
// whole frame, unlike the two lenient variants below.
boost::json::object object(JsonObject o, string_view name, Arena &arena)
{
    return toBoostObject(jsonMap(field(o, name), name), arena.storage());
}

// A JSON object is copied; anything else (also a missing member) is none.
std::optional<boost::json::object> objectElseNone(JsonObject o, string_view name, Arena &arena)
{
    const JsonValue v = field(o, name);
    JsonObject member;
    if (v.isMissing() || v.element().get(member) != simdjson::SUCCESS)
        return std::nullopt;
    return toBoostObject(member, arena.storage());
}

// Like objectElseNone, but for record fields that are not optional. The empty object gets the
// arena's storage as well, so it matches a copied one.
boost::json::object objectElseEmpty(JsonObject o, string_view name, Arena &arena)
{
    const JsonValue v = field(o, name);
    JsonObject member;
    if (v.isMissing() || v.element().get(member) != simdjson::SUCCESS)
        return boost::json::object(arena.storage());
    return toBoostObject(member, arena.storage());
}

// True only for the JSON value true.
bool isTrue(JsonObject o, string_view name)
{
    // A missing member, null, 1 and the text "true" all give false here, and none of them rejects
    // the frame.
    const JsonValue v = field(o, name);
    bool b = false;
    return !v.isMissing() && v.element().get(b) == simdjson::SUCCESS && b;
}

// Read for its type only; no record keeps it.
void checkTextOrNull(JsonObject o, string_view name)
{
    (void)textOrNull(o, name);
}

// ---- kinds ----
//
// Records that keep JSON are built in one braced initialisation, so that
// their JSON members are constructed in the frame's arena (assigning would
// copy them into the default storage); braced initialisers run in order,
// which keeps the members read in the order of the wire table.

RealtimeEnvelope hello(JsonObject o)
{
    HelloEnvelope e;
    e.hello.latestEventId = text(o, "latestEventId");
    // The ids are not kept. They are walked only so that an entry that is not text rejects the
    // frame.
    for (simdjson::dom::element id : jsonList(field(o, "orvaneIds"), "orvaneIds"))
        (void)jsonString(JsonValue(id), "orvaneIds[]");
    return e;
}

RealtimeEnvelope taskEvent(JsonObject o, Arena &arena)
{
    // payload is strict, while an actor or summary that is not an object is tolerated as none or
    // empty. The initialisers must stay in the order of the record's fields, which C++ requires of
    // designated ones.
    return TaskEventEnvelope{RealtimeTaskEvent{
        .eventId = text(o, "eventId"),
        .orvaneId = textOrNull(o, "orvaneId"),
        .taskId = text(o, "taskId"),
        .itemId = textOrNull(o, "itemId"),
        .sequence = integer(o, "sequence"),
        .taskVersion = integer(o, "taskVersion"),
        .type = text(o, "type"),
        .occurredAt = dateTime(o, "occurredAt"),
        .actorUserId = textOrNull(o, "actorUserId"),
        .payload = object(o, "payload", arena),
        .actor = objectElseNone(o, "actor", arena),
        .summary = objectElseEmpty(o, "summary", arena),
    }};
}

RealtimeEnvelope notification(JsonObject o, Arena &arena)
{
    return NotificationEnvelope{RealtimeNotificationEvent{
        .notificationId = text(o, "notificationId"),
        .orvaneId = textOrNull(o, "orvaneId"),
        .taskId = textOrNull(o, "taskId"),
        .type = text(o, "type"),
        .createdAt = dateTime(o, "createdAt"),
        .payload = objectElseEmpty(o, "payload", arena),
    }};
}

std::optional<RealtimeEnvelope> orvaneChanged(JsonObject o)
{
    // The scope is settled before orvaneId is read. A text scope outside the four gives no
    // envelope even when orvaneId is malformed; with a known scope, a bad orvaneId throws.
    const QString scope = text(o, "scope");
    OrvaneChangeScope s;
    if (scope == QLatin1String("orvane"))
        s = OrvaneChangeScope::orvane;
    else if (scope == QLatin1String("members"))
        s = OrvaneChangeScope::members;
    else if (scope == QLatin1String("blueprints"))
        s = OrvaneChangeScope::blueprints;
    else if (scope == QLatin1String("schedules"))
        s = OrvaneChangeScope::schedules;
    else
        return std::nullopt; // orvaneId is not read
    OrvaneChangedEnvelope e;
    e.change.scope = s;
    e.change.orvaneId = text(o, "orvaneId");
    return e;
}

// Serves new and updated messages alike; only the kind passed in tells them apart.
RealtimeEnvelope chatMessage(JsonObject o, ChatEventKind kind, Arena &arena)
{
    return ChatEnvelope{RealtimeChatEvent{
        .kind = kind,
        .conversationId = text(o, "conversationId"),
        .orvaneId = textOrNull(o, "orvaneId"),
        .message = object(o, "message", arena),
    }};
}

RealtimeEnvelope chatRead(JsonObject o)
{
    ChatEnvelope e;
    e.event.kind = ChatEventKind::read;
    e.event.conversationId = text(o, "conversationId");
    e.event.lastReadSeq = integer(o, "lastReadSeq");
    return e;
}

// Never malformed: any unusable member gives no envelope.
std::optional<RealtimeEnvelope> chatPinsChanged(JsonObject o)
{
    // The strict readers are used as elsewhere, but their JsonFormatException is turned into "no
    // envelope" at the end. Other exception types still pass through.
    try {
        ChatEnvelope e;
        e.event.kind = ChatEventKind::pinsChanged;
        e.event.conversationId = text(o, "conversationId");
        const std::optional<QString> action = textOrNull(o, "action");
        e.event.messageId = textOrNull(o, "messageId");
        (void)integerOrNull(o, "pinsCount");
        // An action that is none equals neither text, so it ends in the last branch together with
        // unknown actions.
        if (action == QLatin1String("PINNED"))
            e.event.pinAction = ChatPinAction::pinned;
        else if (action == QLatin1String("UNPINNED"))
            e.event.pinAction = ChatPinAction::unpinned;
        else
            return std::nullopt;
        // Checked apart from the reader, because textOrNull accepts a null messageId, and a pin
        // change must name its message.
        if (!e.event.messageId)
            return std::nullopt;
        return e;
    } catch (const JsonFormatException &) {
        return std::nullopt;
    }
}

RealtimeEnvelope chatConversationChanged(JsonObject o)
{
    ChatEnvelope e;
    e.event.kind = ChatEventKind::conversationChanged;
    e.event.conversationId = text(o, "conversationId");
    return e;
}

RealtimeEnvelope notificationsChanged(JsonObject o)
{
    // Read before anything is built: no record keeps the reason, yet one of the wrong type still
    // rejects the frame.
    checkTextOrNull(o, "reason");
    NotificationsChangedEnvelope e;
    e.event.announcementId = textOrNull(o, "announcementId");
    return e;
}

RealtimeEnvelope entitlementChanged(JsonObject o)
{
    EntitlementChangedEnvelope e;
    e.reason = textOrNull(o, "reason");
    return e;
}

// The two flags are lenient and fall back to false, but userId and lastSeenAt go through the
// strict readers and can reject the frame.
RealtimeEnvelope presenceChanged(JsonObject o)
{
    PresenceChangedEnvelope e;
    e.userId = text(o, "userId");
    e.online = isTrue(o, "online");
    e.hidden = isTrue(o, "hidden");
    e.lastSeenAt = dateTimeOrNull(o, "lastSeenAt");
    return e;
}

RealtimeEnvelope resyncRequired(JsonObject o)
{
    ResyncEnvelope e;
    e.request.latestEventId = text(o, "latestEventId");
    e.request.reason = text(o, "reason");
    return e;
}

// Keeps nothing but the kind. action and entityId are checked for their type and dropped, and
// reminder stays none.
RealtimeEnvelope reminderChanged(JsonObject o)
{
    checkTextOrNull(o, "action");
    checkTextOrNull(o, "entityId");
    ReminderEnvelope e;
    e.event.kind = QStringLiteral("reminder.changed");
    return e;
}

RealtimeEnvelope reminderDue(JsonObject o, Arena &arena)
{
    // Built in braces so that the reminder is constructed in the arena. firedAt is read afterwards
    // only for its type, so a malformed time still rejects a reminder that was otherwise usable.
    ReminderEnvelope e{RealtimeReminderEvent{
        .kind = QStringLiteral("reminder.due"),
        .reminder = objectElseNone(o, "reminder", arena),
    }};
    (void)dateTimeOrNull(o, "firedAt");
    return e;
}

RealtimeEnvelope botActivity(JsonObject o)
{
    (void)text(o, "orvaneId");
    BotActivityEnvelope e;
    RealtimeBotActivityEvent &a = e.event;
    a.conversationId = text(o, "conversationId");
    a.botUserId = text(o, "botUserId");
    a.botName = text(o, "botName");
    a.phase = text(o, "phase");
    a.detail = textOrNull(o, "detail");
    a.expiresAt = dateTimeOrNull(o, "expiresAt");
    return e;
}

RealtimeEnvelope botInteraction(JsonObject o, BotInteractionEventKind kind, Arena &arena)
{
    BotInteractionEnvelope e{RealtimeBotInteractionEvent{
        .kind = kind,
        .interaction = object(o, "interaction", arena),
    }};
    checkTextOrNull(o, "reason");
    return e;
}

RealtimeEnvelope botLocalState(JsonObject o, Arena &arena)
{
    // The comma expression checks botName between botUserId and state. This keeps the read order
    // inside the braces although the record has no field for botName.
    return BotLocalStateEnvelope{RealtimeBotLocalStateEvent{
        .orvaneId = text(o, "orvaneId"),
        .botUserId = text(o, "botUserId"),
        .state = (checkTextOrNull(o, "botName"), objectElseNone(o, "state", arena)),
    }};
}

RealtimeEnvelope localHostState(JsonObject o)
{
    (void)text(o, "hostId");
    return LocalHostStateEnvelope{};
}

RealtimeEnvelope botMetrics(JsonObject o, Arena &arena)
{
    return BotMetricsEnvelope{RealtimeBotMetricsEvent{
        .orvaneId = text(o, "orvaneId"),
        .botUserId = text(o, "botUserId"),
        .metrics = objectElseNone(o, "metrics", arena),
    }};
}

// raw copies the whole frame object, so the members checked here appear in it too. kind is a view
// into the parser and has to become a QString to outlive the frame.
RealtimeEnvelope transferSignal(JsonObject o, string_view kind, Arena &arena)
{
    return TransferSignalEnvelope{
        .kind = QString::fromUtf8(kind.data(), qsizetype(kind.size())),
        .transferId = text(o, "transferId"),
        .fromUserId = textOrNull(o, "fromUserId"),
        .raw = (checkTextOrNull(o, "targetUserId"), toBoostObject(o, arena.storage())),
    };
}

// Picks the builder by an exact, case-sensitive match of kind. None has two sources: no branch
// matched, or the builder for orvane_changed or chat_pins_changed declined the frame. A malformed
// member leaves as an exception instead.
std::optional<RealtimeEnvelope> decodeObject(JsonObject o, string_view kind, Arena &arena)
{
    // Exact kinds first, in the order of the table; the "transfer." prefix last.
    if (kind == "hello")
        return hello(o);
    if (kind == "task_event")
        return taskEvent(o, arena);
    if (kind == "notification")
        return notification(o, arena);
    if (kind == "orvane_changed")
        return orvaneChanged(o);
    if (kind == "chat_message")
        return chatMessage(o, ChatEventKind::message, arena);
    if (kind == "chat_message_updated")
        return chatMessage(o, ChatEventKind::messageUpdated, arena);
    if (kind == "chat_read")
        return chatRead(o);
    if (kind == "chat_pins_changed")
        return chatPinsChanged(o);
    if (kind == "chat_conversation_changed")
        return chatConversationChanged(o);
    if (kind == "friends_changed")
        return FriendsChangedEnvelope{};
    if (kind == "notifications_changed")
        return notificationsChanged(o);
    if (kind == "entitlement_changed")
        return entitlementChanged(o);
    if (kind == "presence_changed")
        return presenceChanged(o);
    if (kind == "resync_required")
        return resyncRequired(o);
    if (kind == "reminder.changed")
        return reminderChanged(o);
    if (kind == "reminder.due")
        return reminderDue(o, arena);
    if (kind == "bot_activity")
        return botActivity(o);
    if (kind == "bot_interaction_created")
        return botInteraction(o, BotInteractionEventKind::created, arena);
    if (kind == "bot_interaction_resolved")
        return botInteraction(o, BotInteractionEventKind::resolved, arena);
    if (kind == "bot_interaction_cancelled")
        return botInteraction(o, BotInteractionEventKind::cancelled, arena);
    if (kind == "bot_interaction_expired")
        return botInteraction(o, BotInteractionEventKind::expired, arena);
    if (kind == "bot_local_state")
        return botLocalState(o, arena);
    if (kind == "local_host_state")
        return localHostState(o);
    if (kind == "bot_metrics_updated")
        return botMetrics(o, arena);
    if (kind.starts_with("transfer."))
        return transferSignal(o, kind, arena);
    // "heartbeat" and "app_release" also arrive here; decodeUtf8 looks at them once it sees that
    // there is no envelope.
    return std::nullopt;
}

} // namespace

// The inverse of the scope texts accepted by orvaneChanged, so a new scope has to be added in both
// places. The empty string is left for a value outside the enumerators.
QString orvaneChangeScopeName(OrvaneChangeScope scope)
{
    switch (scope) {
    case OrvaneChangeScope::orvane:
        return QStringLiteral("orvane");
    case OrvaneChangeScope::members:
        return QStringLiteral("members");
    case OrvaneChangeScope::blueprints:
        return QStringLiteral("blueprints");
    case OrvaneChangeScope::schedules:
        return QStringLiteral("schedules");
    }
    return {};
}

// A detail that is not blank wins over the phase: botName "Bo" with detail " reading " gives "Bo
// reading". A detail of spaces alone counts as absent.
QString RealtimeBotActivityEvent::displayLabel() const
{
    if (detail) {
        const QString trimmed = detail->trimmed();
        if (!trimmed.isEmpty())
            return botName + QLatin1Char(' ') + trimmed;
    }
    if (phase == QLatin1String("searching"))
        return botName + QStringLiteral(" 正在联网搜索…");
    if (phase == QLatin1String("sandbox"))
        return botName + QStringLiteral(" 正在隔离沙箱中运行…");
    if (phase == QLatin1String("tool"))
        return botName + QStringLiteral(" 正在调用岚驿工具…");
    // Any other phase ends here, "idle" included, because isIdle() is not consulted.
    return botName + QStringLiteral(" 正在思考…");
}

namespace {

// One parser and one padded input buffer per thread, reused for every frame:
// a parsed frame lives only inside one synchronous decode. Both grow to the
// largest frame; after a frame above kKeptFrameBytes they are given back, so
// one rare large frame does not hold its memory for the rest of the session.
constexpr size_t kKeptFrameBytes = size_t(4) << 20;

struct FrameParser {
    simdjson::dom::parser parser;
    std::vector<char> buffer;

    size_t retainedBytes() const { return buffer.capacity() + parser.capacity(); }
    void releaseIfLarge(size_t frameBytes)
    {
        // The limit itself still counts as small: a frame of 4194304 bytes keeps the buffers, one
        // byte more releases them.
        if (frameBytes <= kKeptFrameBytes)
            return;
        parser = simdjson::dom::parser{};
        // Swapping with an empty temporary frees the memory; clear() would keep the capacity.
        std::vector<char>().swap(buffer);
    }

    // Returns room for bytes plus the padding simdjson may read behind the text. Growth at least
    // doubles: a buffer of 1000 goes to 2000 for a need of 1100, and to 5000 for a need of 5000.
    // Resizing can move the buffer, so the pointer holds only until the next reserve or release.
    char *reserve(size_t bytes)
    {
        const size_t need = bytes + simdjson::SIMDJSON_PADDING;
        if (buffer.size() < need)
            buffer.resize(std::max(need, buffer.size() * 2));
        return buffer.data();
    }
};

// Being thread_local, the parser needs no lock. A decode must not start another on the same
// thread, since that would overwrite the text and the parsed tree still in use.
FrameParser &frameParser()
{
    thread_local FrameParser p;
    return p;
}

// Gives large buffers back when a decode ends, also by an exception.
class ReleaseAfterFrame {
public:
    ReleaseAfterFrame(FrameParser &p, size_t length) : m_p(p), m_length(length) {}
    ~ReleaseAfterFrame() { m_p.releaseIfLarge(m_length); }
    ReleaseAfterFrame(const ReleaseAfterFrame &) = delete;
    ReleaseAfterFrame &operator=(const ReleaseAfterFrame &) = delete;

private:
    FrameParser &m_p;
    size_t m_length;
};

// Expects the frame in the first length bytes of p.buffer, with the padding already reserved
// behind it. Nothing in the returned Frame points into the parser or the buffer.
RealtimeCodec::Frame decodeUtf8(FrameParser &p, size_t length)
{
    // Declared first so that it is destroyed last: root, o and kind all look into memory that it
    // may release.
    const ReleaseAfterFrame release(p, length);
    // The buffer is reused, so bytes of an earlier, longer frame may lie right behind this text.
    std::memset(p.buffer.data() + length, 0, simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    // The false tells simdjson not to make its own padded copy, which works only because reserve()
    // has provided the padding. An empty frame fails here too and throws.
    if (const auto error = p.parser.parse(p.buffer.data(), length, false).get(root))
        throw JsonParseException(QStringLiteral("invalid JSON: ") + QString::fromUtf8(simdjson::error_message(error)));
    refuseDuplicateMembers(root);
    const JsonObject o = jsonMap(JsonValue(root), "realtimeEnvelope");
    // Read as a view first, so a well-formed kind costs no QString. The view is valid only during
    // this call.
    const JsonValue kindValue = field(o, "kind");
    std::string_view kind;
    if (kindValue.isMissing() || kindValue.element().get(kind) != simdjson::SUCCESS)
        (void)jsonString(kindValue, "kind"); // throws with the reader's wording

    RealtimeCodec::Frame frame;
    Arena arena;
    frame.envelope = decodeObject(o, kind, arena);
    // With an envelope, signal keeps its default none.
    if (frame.envelope)
        return frame;
    if (kind == "heartbeat") {
        frame.signal = RealtimeCodec::Signal::heartbeat;
    } else if (kind == "app_release") {
        // The platform is read leniently: when it is missing or not text, the frame gives neither
        // an envelope nor a signal, and nothing is thrown.
        const JsonValue platform = field(o, "platform");
        std::string_view name;
        if (!platform.isMissing() && platform.element().get(name) == simdjson::SUCCESS) {
            frame.signal = RealtimeCodec::Signal::appRelease;
            frame.platform = QString::fromUtf8(name.data(), qsizetype(name.size()));
        }
    }
    return frame;
}

} // namespace

RealtimeCodec::Frame RealtimeCodec::decodeFrame(QStringView text)
{
    FrameParser &p = frameParser();
    // Stateless, as each frame stands alone: half a surrogate pair at the end of one is not held
    // back for the next.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // requiredSpace is an upper bound, so the true length is taken from the end pointer after
    // encoding.
    char *out = p.reserve(size_t(encoder.requiredSpace(text.size())));
    const char *end = encoder.appendToBuffer(out, text);
    return decodeUtf8(p, size_t(end - out));
}

// The bytes are copied because a QByteArray does not promise the padding simdjson needs. Invalid
// UTF-8 is not repaired; the parser reports it and the decode throws.
RealtimeCodec::Frame RealtimeCodec::decodeFrame(const QByteArray &utf8)
{
    FrameParser &p = frameParser();
    char *out = p.reserve(size_t(utf8.size()));
    std::memcpy(out, utf8.constData(), size_t(utf8.size()));
    return decodeUtf8(p, size_t(utf8.size()));
}

// Measures the calling thread's parser only, creating it if this thread has not decoded yet.
size_t RealtimeCodec::retainedBytesForTesting()
{
    return frameParser().retainedBytes();
}

// Drops the signal, so a heartbeat and an unknown kind look the same to the caller.
std::optional<RealtimeEnvelope> RealtimeCodec::decode(const QString &text)
{
    return decodeFrame(QStringView(text)).envelope;
}

} // namespace orvane
