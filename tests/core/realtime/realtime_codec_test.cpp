/*
 * Feeds JSON frames to the realtime decoder and checks which of four results comes back: a typed
 * envelope, nothing, a format error naming a field, or a parse error. Most frames sit in one table
 * that a single parameterised test runs row by row, with a small callback inspecting the decoded
 * envelope. Rows for task events are variations of one sample frame, built as global strings
 * before the table that points into them. Separate tests cover what a table row cannot express:
 * exact error wording, repeated members, the signal of a frame, buffer memory kept between calls,
 * and the label shown for bot activity.
 */
#include "core/json/json_format_exception.h"
#include "core/realtime/realtime_codec.h"
#include "support/log_capture.h"

#include <functional>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using Check = std::function<void(const RealtimeEnvelope &)>;

// The first two are normal returns, a filled and an empty optional. The last two are exceptions:
// formatError for JSON of the wrong shape, parseError for text that is not JSON.
enum class Outcome { envelope, none, formatError, parseError };

// An aggregate, so a row may stop early and take the defaults. The check runs for
// Outcome::envelope and errorNames is compared for Outcome::formatError; the other outcomes read
// neither.
struct DecodeCase {
    const char *name;
    const char *json;
    Outcome outcome;
    // Matched as a substring of the message, so a format error row has to fill it in: the empty
    // default would match whatever the message says.
    const char *errorNames = ""; // the field path the format error names
    Check check = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase. Failures then print the row's name instead of raw bytes.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Parses the expected time with parseIso8601 and dereferences the result unchecked, so pass
// well-formed ISO 8601 text.
Instant at(const char *iso)
{
    return *parseIso8601(std::string_view(iso));
}

// Takes the expected alternative out of the envelope. The reference points into e and is valid as
// long as e is.
template <typename E> const E &as(const RealtimeEnvelope &e)
{
    // This records a readable failure but does not stop. On a mismatch std::get then throws
    // std::bad_variant_access, which ends the test.
    EXPECT_TRUE(std::holds_alternative<E>(e));
    return std::get<E>(e);
}

// The complete task event, with itemId as an explicit null. Adjacent raw literals join into one
// string, so the split has no effect on the JSON. Being a plain pointer to a literal, it is ready
// before the strings below are built from it.
const char *kTask = R"({"kind":"task_event","eventId":"42","orvaneId":"o1","taskId":"t1","itemId":null,)"
                    R"("sequence":7,"taskVersion":3,"type":"ITEM_DONE","occurredAt":"2026-03-07T09:05:00.123456Z",)"
                    R"("actorUserId":"u2","payload":{"a":1,"b":[true]},"actor":{"id":"u2"},"summary":{"s":"x"}})";

// The value is JSON text, not a plain string: 42 gives a number, while a string needs its own
// quotes, as in "\"yesterday\"".
std::string taskWith(const std::string &member, const std::string &value)
{
    // Replaces one member of kTask (or appends it).
    boost::json::object o = boost::json::parse(kTask).as_object();
    // The marker is not valid JSON, so it cannot collide with a real value.
    if (value == "<missing>")
        o.erase(member);
    else
        o[member] = boost::json::parse(value);
    // Writing the object out again keeps number types: 12.0 is parsed as a double and is still a
    // double in the new text, which the 12.0 and 12.5 rows rely on.
    return boost::json::serialize(o);
}

class RealtimeCodecTable : public ::testing::TestWithParam<DecodeCase> {};

// Runs once for each row of kCases and branches on the outcome the row expects.
TEST_P(RealtimeCodecTable, DecodesOrRejects)
{
    const DecodeCase &c = GetParam();
    const QString text = QString::fromUtf8(c.json);
    switch (c.outcome) {
    case Outcome::envelope: {
        std::optional<RealtimeEnvelope> e = RealtimeCodec::decode(text);
        // A fatal assertion, because the next step dereferences the optional.
        ASSERT_TRUE(e.has_value()) << c.json;
        // Rows without a callback hold an empty std::function, and calling that would throw
        // std::bad_function_call.
        if (c.check)
            c.check(*e);
        break;
    }
    case Outcome::none:
        EXPECT_FALSE(RealtimeCodec::decode(text).has_value()) << c.json;
        break;
    case Outcome::formatError:
        // EXPECT_THROW would discard the exception, and the message is needed to see that the
        // right field was blamed. Hence the explicit catch.
        try {
            (void)RealtimeCodec::decode(text);
            // Reached when decode returns normally, with or without an envelope; both count as a
            // failure here.
            ADD_FAILURE() << "no JsonFormatException for " << c.json;
        } catch (const JsonFormatException &e) {
            // With "orvaneIds[]" as the expected name, a message that blames just "orvaneIds"
            // fails, so list elements are told apart from the list itself.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.errorNames))) << e.message().toStdString();
        }
        break;
    case Outcome::parseError:
        EXPECT_THROW((void)RealtimeCodec::decode(text), JsonParseException) << c.json;
        break;
    }
}

// Strings built at start-up for the cases that edit the task event.
const std::string kTaskSeq12 = taskWith("sequence", "12.0");
// Pairs with the 12.0 string: a double with a whole value is accepted as the integer 12, while
// 12.5 is refused rather than rounded.
const std::string kTaskSeqHalf = taskWith("sequence", "12.5");
// The same wrong type in two places with different results: a list as summary decodes to an empty
// object, a list as payload is a format error.
const std::string kTaskSummaryList = taskWith("summary", "[1]");
const std::string kTaskPayloadList = taskWith("payload", "[1]");
const std::string kTaskNoPayload = taskWith("payload", "<missing>");
// Missing and mistyped are separate cases for eventId, and both have to be refused. The next
// string carries the number 42 where the sample has the text "42".
const std::string kTaskNoEventId = taskWith("eventId", "<missing>");
const std::string kTaskEventIdNumber = taskWith("eventId", "42");
const std::string kTaskBadTime = taskWith("occurredAt", "\"yesterday\"");
const std::string kTaskOrvaneIdNumber = taskWith("orvaneId", "5");
// Drops the five members that a task event may lack. What stays is kind, eventId, taskId,
// sequence, taskVersion, type, occurredAt and payload. Built by an immediately called lambda so
// that the result can be const.
const std::string kTaskMinimal = [] {
    boost::json::object o = boost::json::parse(kTask).as_object();
    for (const char *m : {"orvaneId", "itemId", "actorUserId", "actor", "summary"})
        o.erase(m);
    return boost::json::serialize(o);
}();

// Rows hold c_str() pointers into the strings above. Objects in one translation unit are
// initialised in order of definition, so those strings must stay above this table; moved below it,
// they would be read before they exist. Names must also stay distinct after the clean-up done
// where the suite is instantiated.
const DecodeCase kCases[] = {
    // ---- the frame itself ----
    {"not_json", "{kind: hello", Outcome::parseError},
    {"list", R"([{"kind":"hello"}])", Outcome::formatError, "realtimeEnvelope"},
    {"no_kind", R"({"latestEventId":"1"})", Outcome::formatError, "kind"},
    {"kind_number", R"({"kind":5})", Outcome::formatError, "kind"},
    {"unknown_kind", R"({"kind":"mystery","x":1})", Outcome::none},
    {"heartbeat", R"({"kind":"heartbeat"})", Outcome::none},
    {"app_release", R"({"kind":"app_release","platform":"macos"})", Outcome::none},

    // ---- hello ----
    {"hello", R"({"kind":"hello","latestEventId":"120","orvaneIds":["o1","o2"]})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) { EXPECT_EQ(as<HelloEnvelope>(e).hello.latestEventId, "120"); }},
    {"hello_id_number", R"({"kind":"hello","latestEventId":120,"orvaneIds":[]})", Outcome::formatError,
     "latestEventId"},
    {"hello_ids_holds_number", R"({"kind":"hello","latestEventId":"1","orvaneIds":["o1",2]})", Outcome::formatError,
     "orvaneIds[]"},
    {"hello_no_ids", R"({"kind":"hello","latestEventId":"1"})", Outcome::formatError, "orvaneIds"},

    // ---- task_event ----
    {"task_event", kTask, Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // A reference into the envelope owned by the running test, which outlives this callback.
         const auto &t = as<TaskEventEnvelope>(e).event;
         EXPECT_EQ(t.eventId, "42");
         EXPECT_EQ(t.orvaneId, QString("o1"));
         EXPECT_EQ(t.taskId, "t1");
         // An explicit null leaves the optional empty, the same result the minimal row expects for
         // a member that is absent.
         EXPECT_FALSE(t.itemId);
         EXPECT_EQ(t.sequence, 7);
         EXPECT_EQ(t.taskVersion, 3);
         EXPECT_EQ(t.type, "ITEM_DONE");
         // Compares all six fractional digits, so a parser that cut the time to milliseconds would
         // fail here.
         EXPECT_EQ(t.occurredAt, at("2026-03-07T09:05:00.123456Z"));
         EXPECT_EQ(t.actorUserId, QString("u2"));
         // Comparing the serialised text checks nested values and member order in one go.
         EXPECT_EQ(boost::json::serialize(t.payload), R"({"a":1,"b":[true]})");
         // ASSERT_TRUE returns from this lambda, which is enough to keep the dereference below
         // from touching an empty optional.
         ASSERT_TRUE(t.actor);
         EXPECT_EQ(t.actor->at("id"), "u2");
         EXPECT_EQ(t.summary.at("s"), "x");
     }},
    {"task_event_minimal", kTaskMinimal.c_str(), Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // Absent members end up in two forms: orvaneId and actor are empty optionals, while
         // summary is a plain object that is merely empty.
         const auto &t = as<TaskEventEnvelope>(e).event;
         EXPECT_FALSE(t.orvaneId);
         EXPECT_FALSE(t.actor);
         EXPECT_TRUE(t.summary.empty());
     }},
    {"task_sequence_12.0", kTaskSeq12.c_str(), Outcome::envelope, "",
     [](const RealtimeEnvelope &e) { EXPECT_EQ(as<TaskEventEnvelope>(e).event.sequence, 12); }},
    {"task_sequence_12.5", kTaskSeqHalf.c_str(), Outcome::formatError, "sequence"},
    {"task_summary_list", kTaskSummaryList.c_str(), Outcome::envelope, "",
     [](const RealtimeEnvelope &e) { EXPECT_TRUE(as<TaskEventEnvelope>(e).event.summary.empty()); }},
    {"task_payload_list", kTaskPayloadList.c_str(), Outcome::formatError, "payload"},
    {"task_no_payload", kTaskNoPayload.c_str(), Outcome::formatError, "payload"},
    {"task_no_event_id", kTaskNoEventId.c_str(), Outcome::formatError, "eventId"},
    {"task_event_id_number", kTaskEventIdNumber.c_str(), Outcome::formatError, "eventId"},
    {"task_bad_time", kTaskBadTime.c_str(), Outcome::formatError, "occurredAt"},
    {"task_orvane_id_number", kTaskOrvaneIdNumber.c_str(), Outcome::formatError, "orvaneId"},

    // ---- notification ----
    {"notification",
     R"({"kind":"notification","notificationId":"n1","orvaneId":null,"taskId":"t1","type":"ORVANE_JOIN_APPROVED",)"
     R"("createdAt":"2026-03-07T09:05:00Z"})",
     Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // Unlike in a task event, payload may be missing here and becomes an empty object. The
         // time createdAt stays mandatory, as the next row shows.
         const auto &n = as<NotificationEnvelope>(e).event;
         EXPECT_EQ(n.notificationId, "n1");
         EXPECT_FALSE(n.orvaneId);
         EXPECT_EQ(n.taskId, QString("t1"));
         EXPECT_EQ(n.type, "ORVANE_JOIN_APPROVED");
         EXPECT_TRUE(n.payload.empty());
     }},
    {"notification_no_created", R"({"kind":"notification","notificationId":"n1","type":"X"})", Outcome::formatError,
     "createdAt"},

    // ---- orvane_changed ----
    {"orvane_changed", R"({"kind":"orvane_changed","scope":"members","orvaneId":"o9"})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // The rows after this one fix the order of checks: an unrecognised scope is dropped
         // quietly even without orvaneId, while the known scope "members" without it is a format
         // error. A scope that is not text is an error as well.
         const auto &c = as<OrvaneChangedEnvelope>(e).change;
         EXPECT_EQ(c.scope, OrvaneChangeScope::members);
         EXPECT_EQ(c.orvaneId, "o9");
     }},
    {"orvane_unknown_scope_no_id", R"({"kind":"orvane_changed","scope":"weather"})", Outcome::none},
    {"orvane_members_no_id", R"({"kind":"orvane_changed","scope":"members"})", Outcome::formatError, "orvaneId"},
    {"orvane_scope_number", R"({"kind":"orvane_changed","scope":1,"orvaneId":"o"})", Outcome::formatError, "scope"},

    // ---- chat ----
    {"chat_message", R"({"kind":"chat_message","conversationId":"c1","orvaneId":"o1","message":{"id":"m1"}})",
     Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // The chat kinds share one event type, and kind tells which of its optional fields are
         // filled. For a message that is the message object, and lastReadSeq stays empty.
         const auto &c = as<ChatEnvelope>(e).event;
         EXPECT_EQ(c.kind, ChatEventKind::message);
         EXPECT_EQ(c.conversationId, "c1");
         ASSERT_TRUE(c.message);
         EXPECT_EQ(c.message->at("id"), "m1");
         EXPECT_FALSE(c.lastReadSeq);
     }},
    {"chat_message_updated", R"({"kind":"chat_message_updated","conversationId":"c1","message":{}})", Outcome::envelope,
     "", [](const RealtimeEnvelope &e) { EXPECT_EQ(as<ChatEnvelope>(e).event.kind, ChatEventKind::messageUpdated); }},
    {"chat_message_not_object", R"({"kind":"chat_message","conversationId":"c1","message":"hi"})", Outcome::formatError,
     "message"},
    {"chat_read", R"({"kind":"chat_read","conversationId":"c1","lastReadSeq":9.0})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         const auto &c = as<ChatEnvelope>(e).event;
         EXPECT_EQ(c.kind, ChatEventKind::read);
         // The frame carries 9.0, so whole doubles are accepted here as they are for a task's
         // sequence. The text "9" is refused in the next row.
         EXPECT_EQ(c.lastReadSeq, 9);
     }},
    {"chat_read_seq_text", R"({"kind":"chat_read","conversationId":"c1","lastReadSeq":"9"})", Outcome::formatError,
     "lastReadSeq"},
    {"chat_pins",
     R"({"kind":"chat_pins_changed","conversationId":"c1","action":"UNPINNED","messageId":"m1","pinsCount":2})",
     Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // Pin changes are more lenient than the other chat kinds. The rows below show that a
         // lower-case action, a missing messageId or conversationId, or a count given as text
         // yields no envelope, where a chat_read with a text number throws.
         const auto &c = as<ChatEnvelope>(e).event;
         EXPECT_EQ(c.kind, ChatEventKind::pinsChanged);
         EXPECT_EQ(c.pinAction, ChatPinAction::unpinned);
         EXPECT_EQ(c.messageId, QString("m1"));
     }},
    {"chat_pins_other_action",
     R"({"kind":"chat_pins_changed","conversationId":"c1","action":"pinned","messageId":"m1"})", Outcome::none},
    {"chat_pins_no_message", R"({"kind":"chat_pins_changed","conversationId":"c1","action":"PINNED"})", Outcome::none},
    {"chat_pins_count_text",
     R"({"kind":"chat_pins_changed","conversationId":"c1","action":"PINNED","messageId":"m1","pinsCount":"2"})",
     Outcome::none},
    {"chat_pins_no_conversation", R"({"kind":"chat_pins_changed","action":"PINNED","messageId":"m1"})", Outcome::none},
    {"chat_conversation_changed", R"({"kind":"chat_conversation_changed","conversationId":"c7"})", Outcome::envelope,
     "",
     [](const RealtimeEnvelope &e) {
         // For this kind the conversation id is mandatory, and leaving it out raises a format
         // error instead of dropping the frame as a pin change would.
         const auto &c = as<ChatEnvelope>(e).event;
         EXPECT_EQ(c.kind, ChatEventKind::conversationChanged);
         EXPECT_EQ(c.conversationId, "c7");
     }},
    {"chat_conversation_no_id", R"({"kind":"chat_conversation_changed"})", Outcome::formatError, "conversationId"},

    // ---- small signals ----
    {"friends_changed", R"({"kind":"friends_changed","anything":[1]})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) { (void)as<FriendsChangedEnvelope>(e); }},
    {"notifications_changed", R"({"kind":"notifications_changed","reason":"x","announcementId":"a1"})",
     Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // The frame's reason is not compared here, but it is still type-checked: the next row
         // gives it as a number and expects an error.
         EXPECT_EQ(as<NotificationsChangedEnvelope>(e).event.announcementId, QString("a1"));
     }},
    {"notifications_changed_reason_number", R"({"kind":"notifications_changed","reason":3})", Outcome::formatError,
     "reason"},
    {"entitlement_changed", R"({"kind":"entitlement_changed","reason":"TOP_UP"})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) { EXPECT_EQ(as<EntitlementChangedEnvelope>(e).reason, QString("TOP_UP")); }},
    {"entitlement_changed_bare", R"({"kind":"entitlement_changed"})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) { EXPECT_FALSE(as<EntitlementChangedEnvelope>(e).reason); }},
    {"presence_changed",
     R"({"kind":"presence_changed","userId":"u1","online":"true","hidden":true,"lastSeenAt":"2026-03-07T09:00:00+08:00"})",
     Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // The flags come from loose values, the string "true" for online and a real true for
         // hidden, so the two expectations below differ.
         const auto &p = as<PresenceChangedEnvelope>(e);
         EXPECT_EQ(p.userId, "u1");
         EXPECT_FALSE(p.online); // only the JSON value true counts
         EXPECT_TRUE(p.hidden);
         // The offset has to be applied: 09:00 at +08:00 is 01:00 UTC.
         EXPECT_EQ(p.lastSeenAt, at("2026-03-07T01:00:00Z"));
     }},
    {"presence_no_user", R"({"kind":"presence_changed","online":true})", Outcome::formatError, "userId"},
    {"resync_required", R"({"kind":"resync_required","latestEventId":"900","reason":"GAP"})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // Both fields are required; the row that omits the reason expects a format error.
         const auto &r = as<ResyncEnvelope>(e).request;
         EXPECT_EQ(r.latestEventId, "900");
         EXPECT_EQ(r.reason, "GAP");
     }},
    {"resync_no_reason", R"({"kind":"resync_required","latestEventId":"900"})", Outcome::formatError, "reason"},

    // ---- reminders ----
    {"reminder_changed", R"({"kind":"reminder.changed","action":"CREATED","entityId":"r1"})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // The kind is kept as the text from the frame, dot included, where chat and bot
         // interaction events turn it into an enum.
         const auto &r = as<ReminderEnvelope>(e).event;
         EXPECT_EQ(r.kind, "reminder.changed");
         EXPECT_FALSE(r.reminder);
     }},
    {"reminder_changed_action_number", R"({"kind":"reminder.changed","action":1})", Outcome::formatError, "action"},
    {"reminder_due", R"({"kind":"reminder.due","reminder":{"id":"r1"},"firedAt":null})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         const auto &r = as<ReminderEnvelope>(e).event;
         EXPECT_EQ(r.kind, "reminder.due");
         // A reminder that is an object is kept. The next row sends a list instead and expects an
         // empty optional, not an error, whereas an unreadable firedAt is an error.
         ASSERT_TRUE(r.reminder);
         EXPECT_EQ(r.reminder->at("id"), "r1");
     }},
    {"reminder_due_reminder_list", R"({"kind":"reminder.due","reminder":[]})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) { EXPECT_FALSE(as<ReminderEnvelope>(e).event.reminder); }},
    {"reminder_due_bad_fired", R"({"kind":"reminder.due","firedAt":"soon"})", Outcome::formatError, "firedAt"},

    // ---- bots ----
    {"bot_activity",
     R"({"kind":"bot_activity","orvaneId":"o1","conversationId":"c1","botUserId":"b1","botName":"阿岚","phase":"tool",)"
     R"("detail":null,"expiresAt":"2026-03-07T09:05:30Z"})",
     Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // The name in this frame is not ASCII, so the row also covers the trip through UTF-8 in
         // both directions.
         const auto &a = as<BotActivityEnvelope>(e).event;
         EXPECT_EQ(a.botName, "阿岚");
         EXPECT_EQ(a.phase, "tool");
         EXPECT_FALSE(a.isIdle());
         EXPECT_EQ(a.expiresAt, at("2026-03-07T09:05:30Z"));
     }},
    {"bot_activity_no_orvane",
     R"({"kind":"bot_activity","conversationId":"c1","botUserId":"b1","botName":"n","phase":"idle"})",
     Outcome::formatError, "orvaneId"},
    {"bot_interaction_created", R"({"kind":"bot_interaction_created","interaction":{"id":"i1"},"reason":null})",
     Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // This row and the three after it map the ending of the kind to one enum value each. An
         // empty interaction object is accepted, but a missing one is a format error.
         const auto &i = as<BotInteractionEnvelope>(e).event;
         EXPECT_EQ(i.kind, BotInteractionEventKind::created);
         EXPECT_EQ(i.interaction.at("id"), "i1");
     }},
    {"bot_interaction_resolved", R"({"kind":"bot_interaction_resolved","interaction":{}})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         EXPECT_EQ(as<BotInteractionEnvelope>(e).event.kind, BotInteractionEventKind::resolved);
     }},
    {"bot_interaction_cancelled", R"({"kind":"bot_interaction_cancelled","interaction":{}})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         EXPECT_EQ(as<BotInteractionEnvelope>(e).event.kind, BotInteractionEventKind::cancelled);
     }},
    {"bot_interaction_expired", R"({"kind":"bot_interaction_expired","interaction":{}})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         EXPECT_EQ(as<BotInteractionEnvelope>(e).event.kind, BotInteractionEventKind::expired);
     }},
    {"bot_interaction_no_interaction", R"({"kind":"bot_interaction_expired","reason":"x"})", Outcome::formatError,
     "interaction"},
    {"bot_local_state", R"({"kind":"bot_local_state","orvaneId":"o1","botUserId":"b1","botName":null,"state":"x"})",
     Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // State is lenient and botName is not: text in place of a state object is ignored, while
         // a number as botName in the next row is refused.
         const auto &s = as<BotLocalStateEnvelope>(e).event;
         EXPECT_EQ(s.botUserId, "b1");
         EXPECT_FALSE(s.state); // not an object: none
     }},
    {"bot_local_state_name_number", R"({"kind":"bot_local_state","orvaneId":"o1","botUserId":"b1","botName":1})",
     Outcome::formatError, "botName"},
    {"local_host_state", R"({"kind":"local_host_state","hostId":"h1","state":42})", Outcome::envelope, "",
     [](const RealtimeEnvelope &e) { (void)as<LocalHostStateEnvelope>(e); }},
    {"local_host_state_no_host", R"({"kind":"local_host_state","state":{}})", Outcome::formatError, "hostId"},
    {"bot_metrics", R"({"kind":"bot_metrics_updated","orvaneId":"o1","botUserId":"b1","metrics":{"tokens":5}})",
     Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // The metrics object is passed on as JSON, so a member such as tokens is looked up by
         // name after the optional has been checked.
         const auto &m = as<BotMetricsEnvelope>(e).event;
         ASSERT_TRUE(m.metrics);
         EXPECT_EQ(m.metrics->at("tokens"), 5);
     }},
    {"bot_metrics_no_bot", R"({"kind":"bot_metrics_updated","orvaneId":"o1"})", Outcome::formatError, "botUserId"},

    // ---- transfer ----
    {"transfer_invite",
     R"({"kind":"transfer.invite","transferId":"x1","fromUserId":"u1","targetUserId":"u2","size":3})",
     Outcome::envelope, "",
     [](const RealtimeEnvelope &e) {
         // Besides the typed fields, raw holds the frame's members, which is how size can be read
         // although it is not checked as a field of its own. A bare "transfer" without the dot and
         // suffix produces no envelope.
         const auto &t = as<TransferSignalEnvelope>(e);
         EXPECT_EQ(t.kind, "transfer.invite");
         EXPECT_EQ(t.transferId, "x1");
         EXPECT_EQ(t.fromUserId, QString("u1"));
         EXPECT_EQ(t.raw.at("kind"), "transfer.invite");
         EXPECT_EQ(t.raw.at("size"), 3);
     }},
    {"transfer_no_dot", R"({"kind":"transfer","transferId":"x1"})", Outcome::none},
    {"transfer_no_id", R"({"kind":"transfer.accept"})", Outcome::formatError, "transferId"},
    {"transfer_target_number", R"({"kind":"transfer.accept","transferId":"x","targetUserId":7})", Outcome::formatError,
     "targetUserId"},
};

// ValuesIn copies the rows but not the text they point to. That text has static storage, so the
// pointers stay valid while the tests run.
INSTANTIATE_TEST_SUITE_P(Frames, RealtimeCodecTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DecodeCase> &info) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names, and they must be unique. "task_sequence_12.0" becomes
                             // "task_sequence_12_0", and its 12.5 neighbour stays different.
                             std::string n = info.param.name;
                             // The cast in the loop matters: passing a negative char to
                             // std::isalnum is undefined behaviour.
                             for (char &ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// The table looks for the field name alone; here the whole sentence is compared, so changing the
// wording breaks this test.
TEST(RealtimeCodec, FormatErrorsUseTheReadersWording)
{
    try {
        (void)RealtimeCodec::decode(QString::fromStdString(kTaskSeqHalf));
        FAIL();
    } catch (const JsonFormatException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("字段 sequence 应为整数，实际为 浮点数"));
    }
}

// A frame naming a member twice is refused as the pages' and the cache's
// readers refuse it, whichever copy a reader would have taken.
TEST(RealtimeCodec, RefusesAFrameThatNamesAMemberTwice)
{
    // The repeated id is inside message, so the error has to give the nested path message.id. The
    // two copies differ, m1 and m2, so picking either one silently would change the meaning.
    const QString frame =
        QStringLiteral(R"({"kind":"chat","seq":3,"conversationId":"c1","message":{"id":"m1","text":"a","id":"m2"}})");
    try {
        (void)RealtimeCodec::decodeFrame(frame);
        FAIL();
    } catch (const JsonFormatException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("字段 message.id 重复出现"));
    }
}

// The signal is set for a heartbeat and for a release with a text platform. It is none for a
// malformed release, for an unknown kind, and also for friends_changed, which does carry an
// envelope.
TEST(RealtimeCodec, FramesWithoutEnvelopeTellHeartbeatAndRelease)
{
    struct Case {
        const char *json;
        RealtimeCodec::Signal signal;
        // Expected to be empty except for a valid release; the number 7 as platform is not turned
        // into text.
        const char *platform;
    };
    const Case cases[] = {
        {R"({"kind":"heartbeat","ts":1})", RealtimeCodec::Signal::heartbeat, ""},
        {R"({"kind":"app_release","platform":"macos"})", RealtimeCodec::Signal::appRelease, "macos"},
        {R"({"kind":"app_release","platform":7})", RealtimeCodec::Signal::none, ""},
        {R"({"kind":"whatever"})", RealtimeCodec::Signal::none, ""},
        {R"({"kind":"friends_changed"})", RealtimeCodec::Signal::none, ""},
    };
    for (const Case &c : cases) {
        const auto frame = RealtimeCodec::decodeFrame(QByteArray(c.json));
        EXPECT_EQ(frame.signal, c.signal) << c.json;
        EXPECT_EQ(frame.platform, QString::fromUtf8(c.platform)) << c.json;
    }
}

// A large frame's memory is given back once it is decoded; frames up to a few
// MiB keep the buffers for the next one.
TEST(RealtimeCodec, ReleasesTheBuffersOfALargeFrame)
{
    // Builds a valid heartbeat of chosen size by padding a string member. The JSON around the
    // padding adds 29 bytes, so heartbeat(100) is 129 bytes long.
    auto heartbeat = [](size_t padding) {
        return QByteArray(R"({"kind":"heartbeat","pad":")") + QByteArray(qsizetype(padding), 'x') + QByteArray("\"}");
    };
    constexpr size_t MiB = size_t(1) << 20;

    ASSERT_EQ(RealtimeCodec::decodeFrame(heartbeat(2 * MiB)).signal, RealtimeCodec::Signal::heartbeat);
    // Taken after the 2 MiB frame as the baseline. The codec's buffers outlive a call, so the
    // order of the decodes in this test matters.
    const size_t kept = RealtimeCodec::retainedBytesForTesting();
    EXPECT_GE(kept, 2 * MiB);
    (void)RealtimeCodec::decodeFrame(heartbeat(100));
    // Equality rather than an upper bound: the small frame may neither shrink the kept buffers nor
    // add to them.
    EXPECT_EQ(RealtimeCodec::retainedBytesForTesting(), kept) << "a moderate frame's buffers are reused";

    // Both decodeFrame overloads are run, since text and bytes arrive as different types.
    for (const bool text : {false, true}) {
        SCOPED_TRACE(text ? "text frame" : "binary frame");
        const QByteArray big = heartbeat(24 * MiB);
        // The temporary QString lives until the end of this full expression, so the view into it
        // is valid throughout the call.
        const auto frame =
            text ? RealtimeCodec::decodeFrame(QStringView(QString::fromLatin1(big))) : RealtimeCodec::decodeFrame(big);
        EXPECT_EQ(frame.signal, RealtimeCodec::Signal::heartbeat);
        // Less than the 2 MiB kept earlier, so a large frame has to release the memory and not
        // merely go back to the previous size.
        EXPECT_LT(RealtimeCodec::retainedBytesForTesting(), MiB);
        (void)RealtimeCodec::decodeFrame(heartbeat(100));
        // A small frame afterwards must not bring the large allocation back.
        EXPECT_LT(RealtimeCodec::retainedBytesForTesting(), MiB);
    }

    // Also when the large frame is not JSON.
    EXPECT_THROW(RealtimeCodec::decodeFrame(QByteArray(qsizetype(8 * MiB), '[')), JsonParseException);
    // The exception leaves decodeFrame early, so the release has to happen on that path too. The
    // input is 8 MiB of opening brackets that are never closed.
    EXPECT_LT(RealtimeCodec::retainedBytesForTesting(), MiB);
}

// The label is the bot's name followed by the detail with outer white space trimmed. A missing,
// empty or blank detail falls back to a text chosen by phase, and the unknown phase "planning"
// gets the same text as "idle".
TEST(RealtimeBotActivity, DisplayLabel)
{
    struct Case {
        const char *phase;
        // Both nullopt and an empty QString appear in the rows, and both must lead to the phase
        // text.
        std::optional<QString> detail;
        const char *label;
    };
    const Case cases[] = {
        {"tool", QStringLiteral("   \t"), "阿岚 正在调用岚驿工具…"},
        {"tool", QStringLiteral("  读取文件 a.txt \n"), "阿岚 读取文件 a.txt"},
        {"searching", std::nullopt, "阿岚 正在联网搜索…"},
        {"sandbox", QString(), "阿岚 正在隔离沙箱中运行…"},
        {"idle", std::nullopt, "阿岚 正在思考…"},
        {"planning", std::nullopt, "阿岚 正在思考…"},
    };
    for (const Case &c : cases) {
        RealtimeBotActivityEvent a;
        a.botName = QStringLiteral("阿岚");
        a.phase = QString::fromUtf8(c.phase);
        a.detail = c.detail;
        EXPECT_EQ(a.displayLabel(), QString::fromUtf8(c.label)) << c.phase;
    }
    // Sets nothing but the phase, showing that isIdle needs neither a name nor a detail.
    RealtimeBotActivityEvent idle;
    idle.phase = QStringLiteral("idle");
    EXPECT_TRUE(idle.isIdle());
}

} // namespace
} // namespace orvane::test
