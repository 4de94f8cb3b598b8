// Conversations and unread totals: the strict readers with the path of the
// first failure, titles, and copies that keep what they are not given.
#include "core/json/json_document.h"
#include "core/json/json_write.h"
#include "features/chat/api/conversation_models.h"

#include <boost/json.hpp>
#include <functional>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::chat;

namespace {

// Every case starts from this valid hall record. It is parsed anew on each call, so a caller may
// edit or erase fields without touching another case. The counts agree with one another: lastSeq 9
// less lastReadSeq 7 leaves unreadCount 2.
boost::json::object hall()
{
    return boost::json::parse(R"({
        "id": "c1", "kind": "ORVANE",
        "orvane": {"id": "s1", "name": "晨星", "avatar": null, "myRole": "ADMIN"},
        "peer": null,
        "lastMessage": {"id": "m1", "conversationId": "c1", "seq": 9, "kind": "TEXT", "sender": null,
                        "body": {"text": "早"}, "mentions": [], "mentionAll": false, "recalled": false,
                        "preview": "早", "createdAt": "2026-03-07T09:05:00Z"},
        "lastSeq": 9, "lastReadSeq": 7, "unreadCount": 2, "muted": false, "canSend": true, "canPin": true,
        "mutedUntil": null, "updatedAt": "2026-03-07T09:05:00Z"
    })")
        .as_object();
}

// Built from hall() so the fields common to both kinds stay in one place; only the kind and the
// two sides, orvane and peer, change.
boost::json::object direct()
{
    boost::json::object o = hall();
    o["kind"] = "DIRECT";
    o["orvane"] = nullptr;
    o["peer"] = boost::json::parse(
        R"({"id": "u2", "displayName": "阿岚", "avatarPreset": null, "remark": "", "isFriend": true, "userCode": "A1B2"})");
    return o;
}

// The format message of a failed read, or empty text (then `use` sees the record).
template <typename Record>
QString read(const boost::json::object &o, const std::function<void(const Record &)> &use = {})
{
    // The edited object goes through text and back, so the reader meets what a parser yields, not
    // the values built in the test. The document is a named local and outlives both the reading
    // and the call to `use`.
    const JsonDocument doc = JsonDocument::parse(writeJson(o));
    // Only a format failure becomes text; another exception leaves the helper and fails the test.
    try {
        const Record r = Record::fromJson(jsonMap(doc.root(), "root"));
        if (use)
            use(r);
    } catch (const JsonFormatException &e) {
        return e.message();
    }
    return QString();
}

// Cuts the path out of a failure message. Text without the prefix comes back whole, which covers
// both the empty text of a successful read and messages that carry no path.
QString conversationFailedPath(const QString &message)
{
    if (!message.startsWith(QStringLiteral("字段 ")))
        return message;
    // The prefix is three characters, two ideographs and a space. What follows runs to the next
    // space, so "字段 conversation.kind …" gives "conversation.kind".
    return message.mid(3).section(QLatin1Char(' '), 0, 0);
}

} // namespace

TEST(ConversationReader, ReadsHallsAndDirectConversations)
{
    EXPECT_EQ(read<Conversation>(hall(),
                                 [](const Conversation &c) {
                                     EXPECT_TRUE(c.isHall());
                                     EXPECT_EQ(c.orvane->myRole, OrvaneRole::admin);
                                     EXPECT_EQ(c.title(), "晨星");
                                     // Leaves only this lambda, not the test, but that is enough
                                     // to keep the next line from dereferencing an empty message.
                                     ASSERT_TRUE(c.lastMessage);
                                     EXPECT_EQ(c.lastMessage->seq, 9);
                                     EXPECT_EQ(c.lastSeq, 9);
                                     EXPECT_EQ(c.lastReadSeq, 7);
                                     EXPECT_EQ(c.unreadCount, 2);
                                     EXPECT_TRUE(c.canPin);
                                 }),
              QString());
    EXPECT_EQ(read<Conversation>(direct(),
                                 [](const Conversation &c) {
                                     EXPECT_EQ(c.kind, ConversationKind::direct);
                                     EXPECT_EQ(c.title(), "阿岚");
                                     EXPECT_TRUE(c.peer->isFriend);
                                 }),
              QString());
}

TEST(ConversationReader, FailuresNameTheFirstBadField)
{
    // One edit to a fresh hall and its expected outcome. `check` runs only when the read succeeds,
    // so failing rows leave it empty.
    struct Row {
        const char *name;
        std::function<void(boost::json::object &)> change;
        const char *failure; // a path, or the whole message; empty: reads
        std::function<void(const Conversation &)> check;
    };
    // A nested record starts the path with its own name: a missing name inside orvane is
    // "orvane.name", while an orvane of the wrong type is "conversation.orvane". Near neighbours
    // differ on purpose: canSend missing is refused but canPin null reads as false, and 2^60
    // written as a float is refused although it is a whole number.
    const std::vector<Row> rows = {
        {"kind a number", [](auto &o) { o["kind"] = 1; }, "conversation.kind", {}},
        {"any other kind is direct", [](auto &o) { o["kind"] = "GROUP"; }, "",
         [](auto &c) { EXPECT_EQ(c.kind, ConversationKind::direct); }},
        {"orvane a list", [](auto &o) { o["orvane"] = boost::json::array(); }, "conversation.orvane", {}},
        {"a role outside the table",
         [](auto &o) { o["orvane"].as_object()["myRole"] = "KING"; },
         "未知的岚驿角色：KING",
         {}},
        {"orvane without a name", [](auto &o) { o["orvane"].as_object().erase("name"); }, "orvane.name", {}},
        {"peer without a user code",
         [](auto &o) {
             // The hall's peer is null and has no object to edit, so the whole record is replaced
             // first.
             o = direct();
             o["peer"].as_object().erase("userCode");
         },
         "peer.userCode",
         {}},
        {"peer remark null",
         [](auto &o) {
             o = direct();
             o["peer"].as_object()["remark"] = nullptr;
         },
         "peer.remark",
         {}},
        {"last message read as a message",
         [](auto &o) { o["lastMessage"].as_object()["seq"] = 9.5; },
         "message.seq",
         {}},
        {"last message null", [](auto &o) { o["lastMessage"] = nullptr; }, "",
         [](auto &c) { EXPECT_FALSE(c.lastMessage); }},
        {"lastSeq a string", [](auto &o) { o["lastSeq"] = "9"; }, "conversation.lastSeq", {}},
        {"lastReadSeq 2^60 as a float",
         [](auto &o) { o["lastReadSeq"] = 1152921504606846976.0; },
         "conversation.lastReadSeq",
         {}},
        {"unreadCount missing", [](auto &o) { o.erase("unreadCount"); }, "conversation.unreadCount", {}},
        {"canSend missing", [](auto &o) { o.erase("canSend"); }, "conversation.canSend", {}},
        {"canPin null is false", [](auto &o) { o["canPin"] = nullptr; }, "", [](auto &c) { EXPECT_FALSE(c.canPin); }},
        {"canPin a string", [](auto &o) { o["canPin"] = "yes"; }, "conversation.canPin", {}},
        {"mutedUntil not a time", [](auto &o) { o["mutedUntil"] = "later"; }, "conversation.mutedUntil", {}},
        {"updatedAt missing", [](auto &o) { o.erase("updatedAt"); }, "conversation.updatedAt", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Made inside the loop, so one row's edit can't leak into the next.
        boost::json::object o = hall();
        row.change(o);
        const QString failure = read<Conversation>(o, row.check);
        // Also catches a row whose outcome is reversed: an unexpected success gives empty text,
        // and an unexpected failure gives a path where none was expected.
        EXPECT_EQ(conversationFailedPath(failure).toStdString(), row.failure) << failure.toStdString();
    }

    EXPECT_EQ(read<ChatUnread>(boost::json::object{{"messages", 3}, {"friendRequests", 1}},
                               [](const ChatUnread &u) {
                                   // The extra parentheses keep the macro from splitting its
                                   // arguments at the comma inside the braces.
                                   EXPECT_EQ(u, (ChatUnread{3, 1}));
                               }),
              QString());
    EXPECT_EQ(conversationFailedPath(read<ChatUnread>(boost::json::object{{"friendRequests", 1}})), "unread.messages");
    // messages is valid here, so the reader gets as far as the second field, where the text "1" is
    // not taken for a number.
    EXPECT_EQ(conversationFailedPath(read<ChatUnread>(boost::json::object{{"messages", 3}, {"friendRequests", "1"}})),
              "unread.friendRequests");
}

TEST(ConversationRecord, TitlesAndCopies)
{
    // With neither orvane nor peer set, the title falls back to a fixed word for the kind.
    Conversation c;
    c.kind = ConversationKind::orvane;
    EXPECT_EQ(c.title(), "大厅");
    c.kind = ConversationKind::direct;
    EXPECT_EQ(c.title(), "私聊");
    // Both a name and a remark are given, and the remark 小岚 wins over 阿岚.
    c.peer = ConversationPeer{"u2", "阿岚", std::nullopt, "小岚", true, std::nullopt};
    EXPECT_EQ(c.title(), "小岚");

    ChatMessage last;
    last.id = QStringLiteral("m1");
    c.lastMessage = last;
    c.lastSeq = 9;
    c.unreadCount = 4;
    // Only the named fields change. The unread count going from 4 to 0 shows that a given zero is
    // not mistaken for a field left out. The local `read` hides the helper of that name from here
    // on.
    const Conversation read = c.copyWith({.lastReadSeq = 9, .unreadCount = 0});
    EXPECT_EQ(read.lastReadSeq, 9);
    EXPECT_EQ(read.unreadCount, 0);
    EXPECT_EQ(read.lastSeq, 9);
    ASSERT_TRUE(read.lastMessage);
    EXPECT_EQ(read.lastMessage->id, "m1");
    EXPECT_EQ(read.peer, c.peer);
    ChatMessage newer;
    newer.id = QStringLiteral("m2");
    // Copies from `c` again, which still holds m1, so m2 can only come from the argument.
    EXPECT_EQ(c.copyWith({.lastMessage = newer, .lastSeq = 10}).lastMessage->id, "m2");
}
