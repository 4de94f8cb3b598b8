// The chat repository against the fake service: every call's method, path
// (ids and reaction keys encoded), query, body members in order and
// idempotency key; reading the answers; the latest page written to and
// peeked from the offline cache, and forgotten after clearing the history.
#include "features/chat/data/chat_repository.h"
#include "features/feature_fixture.h"

#include "core/json/json_write.h"

#include <QRegularExpression>
#include <QSet>

using namespace orvane;
using namespace orvane::chat;
using namespace orvane::test;

namespace {

// Builds a text message in the service's wire form. The id, conversationId and seq of the template
// are placeholders overwritten below, so two messages differ in those three members alone. A
// caller that gives no conversation gets "c1", whatever conversation id the request named.
boost::json::object messageJson(const QString &id, qint64 seq, const QString &conversationId = QStringLiteral("c1"))
{
    boost::json::object o = boost::json::parse(R"({
        "id": "", "conversationId": "", "seq": 0, "kind": "TEXT",
        "sender": {"id": "u1", "displayName": "阿岚"},
        "body": {"text": "你好"}, "attachment": null, "attachmentPurged": null,
        "mentions": [], "mentionAll": false, "recalled": false, "recalledBy": null,
        "preview": "你好", "createdAt": "2026-03-07T09:05:00Z", "editedAt": null, "reactions": [], "replyTo": null
    })")
                                .as_object();
    o["id"] = id.toStdString();
    o["conversationId"] = conversationId.toStdString();
    o["seq"] = seq;
    return o;
}

// A direct conversation whose peer has an empty remark, so title() has to fall back on the peer's
// display name. The "conversation" row below relies on that when it expects "阿岚".
boost::json::object conversationJson()
{
    boost::json::object o = boost::json::parse(R"({
        "id": "c1", "kind": "DIRECT", "orvane": null,
        "peer": {"id": "u2", "displayName": "阿岚", "remark": "", "isFriend": true, "userCode": "A1"},
        "lastMessage": null, "lastSeq": 3, "lastReadSeq": 3, "unreadCount": 0, "muted": false, "canSend": true,
        "updatedAt": "2026-03-07T09:05:00Z"
    })")
                                .as_object();
    return o;
}

// Numbers the messages from 1 with seq equal to the number, oldest first: pageJson(2, false) holds
// m1 with seq 1 and m2 with seq 2. hasMore is passed on as given and is not worked out from count.
boost::json::object pageJson(int count, bool hasMore)
{
    boost::json::array items;
    for (int i = 1; i <= count; ++i)
        items.emplace_back(messageJson(QStringLiteral("m%1").arg(i), i));
    return {{"items", std::move(items)}, {"hasMore", hasMore}};
}

// Matches a lowercase version 4 UUID only: the third group has to start with 4 and the fourth with
// 8, 9, a or b. The anchors reject a key with braces or any other text around it.
const QRegularExpression kUuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

// Registers one fixed answer for each route, so these tests judge the request sent and how the
// answer is read, not how a service behaves. No state is kept on the service side: recalling or
// pinning changes nothing that a later call would see.
class ChatRepositoryTest : public FeatureTest {
protected:
    // The base set-up runs first, because the repository is built on api and the routes are
    // registered on service, both of which come from the base fixture.
    void SetUp() override
    {
        FeatureTest::SetUp();
        repo = std::make_shared<ChatRepository>(api);
        // Makes a handler that gives the same data to each request on its route. The data is
        // captured by copy, because the handler runs during the test, when the locals of SetUp are
        // gone.
        const auto answer = [this](boost::json::value data) {
            return [this, data](const FakeRequest &r) {
                // Runs before the answer is built, so a call has to arrive as a signed-in user's
                // request to get its data.
                service.requireUser(r);
                return service.ok(data);
            };
        };
        // For the calls whose answer carries nothing to read, such as hide, pin and read. Their
        // rows in the table can check the request alone.
        const auto nothing = [this](const FakeRequest &r) {
            service.requireUser(r);
            return service.noContent();
        };
        // The id m9 occurs in no page below, so a test that sees it knows that the answer came
        // from a send, a recall or a reaction.
        const boost::json::value message = messageJson(QStringLiteral("m9"), 9);
        const boost::json::value conversation = conversationJson();
        const boost::json::value page = pageJson(2, false);
        service.on("GET", "/conversations", answer(boost::json::object{{"items", boost::json::array{conversation}}}));
        service.on("GET", "/conversations/unread-count",
                   answer(boost::json::object{{"messages", 4}, {"friendRequests", 1}}));
        service.on("GET", "/conversations/{id}", answer(conversation));
        service.on("GET", "/conversations/{id}/messages", answer(page));
        service.on("GET", "/conversations/{id}/messages/search", answer(page));
        service.on("GET", "/conversations/{id}/pins",
                   answer(boost::json::parse(R"({"pins": [{"messageId": "m1", "seq": 1, "kind": "TEXT",
                       "textPreview": "你好", "senderDisplayName": "阿岚", "pinnedBy": {"id": "u1"},
                       "pinnedAt": "2026-03-07T09:05:00Z"}]})")));
        service.on("GET", "/orvanes/{id}/hall", answer(conversation));
        service.on("GET", "/orvanes/{id}/hall/mutes",
                   answer(boost::json::parse(R"({"items": [{"user": {"id": "u3", "displayName": "小岚"},
                       "mutedUntil": "2026-03-07T10:05:00Z"}]})")));
        // All kinds of sending share this route: text, sticker, image, file, voice and task card
        // differ only in the body. The answer is the text message m9 whatever was sent, so the
        // kind has to be checked on the request.
        service.on("POST", "/conversations/{id}/messages", answer(message));
        service.on("POST", "/conversations/{id}/messages/{mid}/recall", answer(message));
        service.on("DELETE", "/conversations/{id}/messages/{mid}", nothing);
        service.on("PUT", "/conversations/{id}/messages/{mid}/reactions/{key}", answer(message));
        service.on("DELETE", "/conversations/{id}/messages/{mid}/reactions/{key}", answer(message));
        service.on("POST", "/conversations/{id}/pins", nothing);
        service.on("DELETE", "/conversations/{id}/pins/{mid}", nothing);
        // The copies lie one level down, under "message", and belong to the target conversation
        // c2. Two different ids let the test check that their order is kept.
        service.on(
            "POST", "/conversations/{id}/forward",
            answer(boost::json::object{
                {"forwarded", boost::json::array{boost::json::object{{"message", messageJson("f1", 1, "c2")}},
                                                 boost::json::object{{"message", messageJson("f2", 2, "c2")}}}}}));
        // The value 12 is what clearHistory hands back, and two tests below compare against it.
        service.on("POST", "/conversations/{id}/clear", answer(boost::json::object{{"clearedSeq", 12}}));
        service.on("PATCH", "/conversations/{id}/settings", answer(conversation));
        service.on("POST", "/conversations/{id}/read", nothing);
        service.on("POST", "/conversations/direct", answer(conversation));
        service.on("PUT", "/orvanes/{id}/hall/mutes/{userId}", nothing);
        service.on("DELETE", "/orvanes/{id}/hall/mutes/{userId}", nothing);
    }

    std::shared_ptr<ChatRepository> repo;
    // Ids that must be encoded: a blank, "?", "#", ":" and Chinese text.
    const QString cid = QStringLiteral("c 1?#");
    // The encoded forms are written out, not computed, so a mistake in the encoding can't appear
    // on both sides of the comparison. The blank has to become %20, where a "+" would fail, then
    // "?" becomes %3F and "#" becomes %23.
    const QString ecid = QStringLiteral("c%201%3F%23");
    const QString mid = QStringLiteral("m:1");
    const QString emid = QStringLiteral("m%3A1");
    const QString sid = QStringLiteral("晨星");
    // Percent-encoding works on the UTF-8 bytes, three for each of these characters: 晨 gives E6 99
    // A8 and 星 gives E6 98 9F.
    const QString esid = QStringLiteral("%E6%99%A8%E6%98%9F");
};

// Runs a table with one call per row and compares the whole request. A new repository call needs a
// row here and, if its route is new, an answer in SetUp.
TEST_F(ChatRepositoryTest, EveryCallSendsItsRequestWithItsKey)
{
    // Sets all three options at once, to pin the order in which they follow the text: mentions,
    // mentionAll, replyToId.
    ChatSendOptions mentioning;
    mentioning.mentions = {QStringLiteral("u2"), QStringLiteral("u3")};
    mentioning.mentionAll = true;
    mentioning.replyToId = QStringLiteral("m0");
    // Options that are present but empty have to vanish from the body. The row "text without
    // mentions" expects just kind and text, not "mentions":[] or "mentionAll":false.
    ChatSendOptions none;
    none.mentions = {};
    none.mentionAll = false;

    // The expected request of one call. The body is compared as text, so the order of its members
    // counts as well as their values.
    struct Row {
        const char *name;
        // Makes the call and waits for it to end. It has to send exactly one request, since the
        // loop checks the count and then looks at the last one.
        std::function<void()> run;
        const char *method;
        QString path;
        const char *query;
        std::string body; // compact JSON, or "none"
        const char *key;  // nullptr: no header (GET); "fresh": a new UUID; else that key
    };
    // The lambdas capture the locals by reference, so the rows can be run only while this test's
    // scope is alive. Where a call returns something worth checking, the check sits in the lambda
    // beside the call.
    const std::vector<Row> rows = {
        {"conversations", [&] { EXPECT_EQ(runUntil(repo->conversations()).size(), 1); }, "GET", "/conversations", "",
         "none", nullptr},
        {"conversation", [&] { EXPECT_EQ(runUntil(repo->conversation(cid)).title(), "阿岚"); }, "GET",
         "/conversations/" + ecid, "", "none", nullptr},
        {"unread",
         [&] {
             // The extra parentheses keep the comma inside the braces from splitting the macro's
             // arguments. The 4 is the "messages" count of the answer and the 1 its
             // "friendRequests" count.
             EXPECT_EQ(runUntil(repo->unread()), (ChatUnread{4, 1}));
         },
         "GET", "/conversations/unread-count", "", "none", nullptr},
        {"latest messages", [&] { EXPECT_EQ(runUntil(repo->messages(cid, 40)).items.size(), 2); }, "GET",
         "/conversations/" + ecid + "/messages", "limit=40", "none", nullptr},
        {"messages around", [&] { runUntil(repo->messages(cid, 30, 100, 50)); }, "GET",
         "/conversations/" + ecid + "/messages", "limit=30&before=100&after=50", "none", nullptr},
        {"search", [&] { runUntil(repo->searchMessages(cid, QStringLiteral("早 安&"))); }, "GET",
         "/conversations/" + ecid + "/messages/search", "q=%E6%97%A9%20%E5%AE%89%26&limit=30", "none", nullptr},
        {"search by sender before",
         [&] { runUntil(repo->searchMessages(cid, QStringLiteral("x"), QStringLiteral("u2"), 77)); }, "GET",
         "/conversations/" + ecid + "/messages/search", "q=x&limit=30&senderId=u2&beforeSeq=77", "none", nullptr},
        {"pins", [&] { EXPECT_EQ(runUntil(repo->pins(cid))[0].messageId, "m1"); }, "GET",
         "/conversations/" + ecid + "/pins", "", "none", nullptr},
        {"hall", [&] { runUntil(repo->orvaneHall(sid)); }, "GET", "/orvanes/" + esid + "/hall", "", "none", nullptr},
        {"hall mutes", [&] { EXPECT_EQ(runUntil(repo->hallMutes(sid))[0].user.id, "u3"); }, "GET",
         "/orvanes/" + esid + "/hall/mutes", "", "none", nullptr},
        {"text", [&] { EXPECT_EQ(runUntil(repo->sendText(cid, "早", "pending-a", mentioning)).id, "m9"); }, "POST",
         "/conversations/" + ecid + "/messages", "",
         R"({"kind":"TEXT","text":"早","mentions":["u2","u3"],"mentionAll":true,"replyToId":"m0"})", "pending-a"},
        {"text without mentions", [&] { runUntil(repo->sendText(cid, "早", "pending-b", none)); }, "POST",
         "/conversations/" + ecid + "/messages", "", R"({"kind":"TEXT","text":"早"})", "pending-b"},
        {"emoji sticker", [&] { runUntil(repo->sendSticker(cid, ChatEmoji::fire, "pending-c")); }, "POST",
         "/conversations/" + ecid + "/messages", "", R"({"kind":"STICKER","sticker":"e:fire"})", "pending-c"},
        {"named sticker", [&] { runUntil(repo->sendSticker(cid, ChatSticker::happy, "pending-d")); }, "POST",
         "/conversations/" + ecid + "/messages", "", R"({"kind":"STICKER","sticker":"happy"})", "pending-d"},
        {"album image",
         [&] {
             // Only the reply is set here, so the body goes straight from groupId to replyToId,
             // with no mention members between them.
             ChatSendOptions reply;
             reply.replyToId = QStringLiteral("m0");
             runUntil(repo->sendImage(cid, "a1", QStringLiteral("g1"), "pending-e", reply));
         },
         "POST", "/conversations/" + ecid + "/messages", "",
         R"({"kind":"IMAGE","attachmentId":"a1","groupId":"g1","replyToId":"m0"})", "pending-e"},
        {"image from shared files", [&] { runUntil(repo->sendImage(cid, "a1")); }, "POST",
         "/conversations/" + ecid + "/messages", "", R"({"kind":"IMAGE","attachmentId":"a1"})", "fresh"},
        {"file", [&] { runUntil(repo->sendFile(cid, "a2", "pending-f")); }, "POST",
         "/conversations/" + ecid + "/messages", "", R"({"kind":"FILE","attachmentId":"a2"})", "pending-f"},
        {"file from shared files", [&] { runUntil(repo->sendFile(cid, "a2")); }, "POST",
         "/conversations/" + ecid + "/messages", "", R"({"kind":"FILE","attachmentId":"a2"})", "fresh"},
        {"voice", [&] { runUntil(repo->sendVoice(cid, "a3", 1500, "pending-g")); }, "POST",
         "/conversations/" + ecid + "/messages", "", R"({"kind":"VOICE","attachmentId":"a3","durationMs":1500})",
         "pending-g"},
        {"task card", [&] { runUntil(repo->sendTaskCard(cid, "t1")); }, "POST", "/conversations/" + ecid + "/messages",
         "", R"({"kind":"TASK_CARD","taskId":"t1"})", "fresh"},
        {"recall", [&] { EXPECT_EQ(runUntil(repo->recall(cid, mid)).id, "m9"); }, "POST",
         "/conversations/" + ecid + "/messages/" + emid + "/recall", "", "none", "fresh"},
        {"hide", [&] { runUntil(repo->hideMessage(cid, mid)); }, "DELETE",
         "/conversations/" + ecid + "/messages/" + emid, "", "none", "fresh"},
        {"react with an emoji", [&] { runUntil(repo->react(cid, mid, ChatReaction::of(ChatEmoji::redHeart), true)); },
         "PUT", "/conversations/" + ecid + "/messages/" + emid + "/reactions/e%3Ared_heart", "", "none", "fresh"},
        {"take a sticker reaction back", [&] { runUntil(repo->react(cid, mid, *ChatReaction::parse("love"), false)); },
         "DELETE", "/conversations/" + ecid + "/messages/" + emid + "/reactions/love", "", "none", "fresh"},
        {"pin", [&] { runUntil(repo->pin(cid, mid)); }, "POST", "/conversations/" + ecid + "/pins", "",
         R"({"messageId":"m:1"})", "fresh"},
        {"unpin", [&] { runUntil(repo->unpin(cid, mid)); }, "DELETE", "/conversations/" + ecid + "/pins/" + emid, "",
         "none", "fresh"},
        {"forward",
         [&] {
             // Two messages forwarded give two copies back in the order of the answer. ASSERT_EQ
             // leaves only this lambda when it fails, which protects the two index accesses, while
             // the loop below still checks the request.
             const QList<ChatMessage> copies = runUntil(repo->forwardMessages(cid, {"m1", "m2"}, "c2"));
             ASSERT_EQ(copies.size(), 2);
             EXPECT_EQ(copies[0].id, "f1");
             EXPECT_EQ(copies[1].id, "f2");
         },
         "POST", "/conversations/" + ecid + "/forward", "", R"({"messageIds":["m1","m2"],"toConversationId":"c2"})",
         "fresh"},
        {"clear", [&] { EXPECT_EQ(runUntil(repo->clearHistory(cid)), 12); }, "POST",
         "/conversations/" + ecid + "/clear", "", "none", "fresh"},
        {"mute", [&] { runUntil(repo->setMuted(cid, true)); }, "PATCH", "/conversations/" + ecid + "/settings", "",
         R"({"muted":true})", "fresh"},
        {"read", [&] { runUntil(repo->markRead(cid, 42)); }, "POST", "/conversations/" + ecid + "/read", "",
         R"({"seq":42})", "fresh"},
        {"open direct", [&] { runUntil(repo->openDirect("u 2")); }, "POST", "/conversations/direct", "",
         R"({"userId":"u 2"})", "fresh"},
        {"mute a member", [&] { runUntil(repo->muteMember(sid, "u:3", 60)); }, "PUT",
         "/orvanes/" + esid + "/hall/mutes/u%3A3", "", R"({"minutes":60})", "fresh"},
        {"unmute a member", [&] { runUntil(repo->unmuteMember(sid, "u:3")); }, "DELETE",
         "/orvanes/" + esid + "/hall/mutes/u%3A3", "", "none", "fresh"},
    };
    // Kept across all rows, so a generated key that turned up in two calls would be noticed. A
    // repeated key could make a service take the second call for a retry of the first.
    QSet<QByteArray> freshKeys;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Compared as a difference, so requests made before this row don't matter.
        const int before = service.requestCount();
        row.run();
        // Fatal, because last() would otherwise return an earlier row's request and the checks
        // below would report misleading differences.
        ASSERT_EQ(service.requestCount(), before + 1);
        const FakeRequest r = last();
        EXPECT_EQ(r.method, QByteArray(row.method));
        EXPECT_EQ(r.path, row.path);
        // Compares the query undecoded, so both the order of the parameters and their encoding are
        // pinned. The search for "早 安&" has to send its "&" as %26, or the term would end there
        // and a new parameter begin.
        EXPECT_EQ(r.rawQuery.toStdString(), std::string(row.query));
        // A request without a body gives "none", so an empty object sent by mistake would differ
        // from it.
        EXPECT_EQ(bodyText(r), row.body);
        // This case has to come first: building a string_view from a null pointer is undefined.
        // The rows with a null key are the GET calls, which change nothing and must send no key.
        if (!row.key) {
            EXPECT_FALSE(r.hasHeader("idempotency-key"));
        } else if (std::string_view(row.key) == "fresh") {
            // The caller passed no key here, so the repository has to make one itself.
            const QByteArray key = r.header("idempotency-key");
            EXPECT_TRUE(kUuid.match(QString::fromLatin1(key)).hasMatch()) << key.toStdString();
            EXPECT_FALSE(freshKeys.contains(key));
            freshKeys.insert(key);
        } else {
            // A key given by the caller goes out unchanged. This lets a pending message be sent
            // again under its old key, "pending-a" for instance, instead of counting as a new one.
            EXPECT_EQ(r.header("idempotency-key"), QByteArray(row.key));
        }
    }
}

// Each bad id would change the shape of the path: "a/b" adds a segment, the empty id leaves one
// blank and ".." steps up a level. They are refused with INVALID_ID, in contrast to the odd ids of
// the fixture, which are encoded and sent.
TEST_F(ChatRepositoryTest, IdsThatAreNoSegmentAreRefusedBeforeSending)
{
    // Goes through text because fromJson reads the application's own JSON type, not the boost
    // object that the helper builds.
    const ChatMessage confirmed =
        ChatMessage::fromJson(jsonMap(JsonDocument::parse(writeJson(messageJson("m1", 1))).root(), "root"));
    for (const QString &bad : {QStringLiteral("a/b"), QString(), QStringLiteral("..")}) {
        SCOPED_TRACE(bad.toStdString());
        // One count covers the three failing calls below: it has to be the same after them, which
        // proves that they were refused before anything was sent.
        const int before = service.requestCount();
        EXPECT_EQ(apiFailure(repo->messages(bad, 40)).code(), "INVALID_ID");
        // Here the conversation id is good and the message id bad, and in the next call the user
        // id is the bad one. Later segments of a path are checked just like the first.
        EXPECT_EQ(apiFailure(repo->react("c1", bad, ChatReaction::of(ChatEmoji::fire), true)).code(), "INVALID_ID");
        EXPECT_EQ(apiFailure(repo->muteMember("s1", bad, 5)).code(), "INVALID_ID");
        EXPECT_EQ(service.requestCount(), before);
        // The cache calls don't report a bad id as an error. Peeking finds nothing, and the write
        // below has to return without throwing, although its row is a confirmed one that could be
        // cached under a good id.
        EXPECT_FALSE(repo->peekMessages(bad));
        repo->cacheLatestMessages(bad, {confirmed}, false);
    }
}

// Each row puts an answer of the wrong shape on a route and expects the call to fail with the path
// of the field that didn't read. The service itself answers with success, so the error can only
// come from reading.
TEST_F(ChatRepositoryTest, MalformedAnswersFailAsInvalidResponseNamingTheField)
{
    // The method and pattern have to be spelled as in SetUp, since the row's answer is meant to
    // take the place of the one registered there.
    struct Row {
        const char *method;
        const char *pattern;
        const char *data;
        std::function<ApiException()> run;
        const char *path;
    };
    // The wrong shapes differ in kind: an object in place of a list, a number as an element, a
    // missing member, and the text "12" where a number is due, which is not converted. List
    // elements are named by index in messages.items[0], but forwarded[].message carries none.
    const std::vector<Row> rows = {
        {"GET", "/conversations", R"({"items": {}})", [&] { return apiFailure(repo->conversations()); },
         "conversations.items"},
        {"GET", "/conversations/{id}/messages", R"({"items": [1], "hasMore": false})",
         [&] { return apiFailure(repo->messages("c1", 40)); }, "messages.items[0]"},
        {"GET", "/conversations/{id}/pins", R"({"items": []})", [&] { return apiFailure(repo->pins("c1")); }, "pins"},
        {"GET", "/orvanes/{id}/hall/mutes", R"({"items": [{"mutedUntil": "2026-03-07T10:05:00Z"}]})",
         [&] { return apiFailure(repo->hallMutes("s1")); }, "mute.user"},
        {"POST", "/conversations/{id}/forward", R"({"forwarded": [{"copy": {}}]})",
         [&] { return apiFailure(repo->forwardMessages("c1", {"m1"}, "c2")); }, "forwarded[].message"},
        {"POST", "/conversations/{id}/clear", R"({"clearedSeq": "12"})",
         [&] { return apiFailure(repo->clearHistory("c1")); }, "cleared.clearedSeq"},
        {"POST", "/conversations/{id}/messages", R"({"id": "m1"})",
         [&] { return apiFailure(repo->sendText("c1", "x", "k")); }, "message.conversationId"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pattern);
        const boost::json::value data = boost::json::parse(row.data);
        // Registered after SetUp, so this handler answers in place of the earlier one. It captures
        // the parsed value by copy and doesn't depend on the row.
        service.on(row.method, QString::fromLatin1(row.pattern),
                   [this, data](const FakeRequest &) { return service.ok(data); });
        const ApiException e = row.run();
        EXPECT_EQ(e.code(), "INVALID_RESPONSE");
        // The blank after the path is part of the check: without it "pins" would also be found in
        // a message about a longer path such as "pins[0]".
        EXPECT_TRUE(e.message().contains(QStringLiteral("字段 ") + row.path + " ")) << e.message().toStdString();
    }
}

// Follows the cache of one conversation through fetching, writing, trimming and clearing. The
// steps build on each other: the page of cid written first has to exist for clearing to remove it,
// and c2 has to be empty before it is filled.
TEST_F(ChatRepositoryTest, TheLatestPageIsWrittenPeekedAndForgottenOnClearing)
{
    // Reads the message as an answer would be read, which gives it the raw JSON that a cached row
    // is written from. The document is a named local, so it outlives the reading of its root.
    const auto read = [](const boost::json::object &o) {
        const JsonDocument doc = JsonDocument::parse(writeJson(o));
        return ChatMessage::fromJson(jsonMap(doc.root(), "root"));
    };
    // The room holds 41 messages, one more than the 40 of the latest page, so caching has to drop
    // exactly one.
    QList<ChatMessage> room;
    for (int i = 1; i <= 41; ++i)
        room.append(read(messageJson(QStringLiteral("m%1").arg(i), i)));
    // A copy of m41 turned into a message still being sent: it has a pending key and no raw JSON.
    // It keeps the seq 41, so only these marks can tell it from the confirmed row.
    ChatMessage pending = room.last();
    pending.id = QStringLiteral("pending-1");
    pending.pendingKey = pending.id;
    pending.raw = SharedJsonObject();
    room.append(pending);

    // The fetched latest page is the one peekMessages reads.
    EXPECT_FALSE(repo->peekMessages(cid));
    // With no before or after this is the latest page, and the limit of 40 has to match the one
    // that peekMessages looks under.
    runUntil(repo->messages(cid, 40));
    // Fatal, so the next line doesn't dereference an empty result.
    ASSERT_TRUE(repo->peekMessages(cid));
    EXPECT_EQ(repo->peekMessages(cid)->items.size(), 2);

    // 41 confirmed rows and a pending one: the newest 40 confirmed, and more before them.
    repo->cacheLatestMessages(cid, room, false);
    // The page written from the room replaces the fetched one with its two messages. Of the 41
    // confirmed rows m1 falls out, so the page runs from m2 to m41.
    auto page = repo->peekMessages(cid);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->items.size(), 40);
    EXPECT_EQ(page->items.first().id, "m2");
    EXPECT_EQ(page->items.last().id, "m41");
    // The call above passed false, yet the result is true: dropping m1 means that there is
    // something older than the page.
    EXPECT_TRUE(page->hasMore);
    EXPECT_TRUE(page->items.last().isConfirmed());

    // A short room has more before it only when it says so.
    repo->cacheLatestMessages(cid, room.mid(0, 3), false);
    EXPECT_FALSE(repo->peekMessages(cid)->hasMore);
    repo->cacheLatestMessages(cid, room.mid(0, 3), true);
    EXPECT_TRUE(repo->peekMessages(cid)->hasMore);
    EXPECT_EQ(repo->peekMessages(cid)->items.size(), 3);

    // Pending rows alone, or rows without a cache form, write nothing.
    ChatMessage local = room.first();
    // Keeps the id m1 and has no pending key, but without its raw JSON there is nothing to store
    // it from.
    local.raw = SharedJsonObject();
    // No entry is written at all, not even an empty page, and the true passed for hasMore changes
    // nothing about that.
    repo->cacheLatestMessages("c2", {pending, local}, true);
    EXPECT_FALSE(repo->peekMessages("c2"));

    // Clearing forgets this conversation's pages, searches and pins, and only its own.
    repo->cacheLatestMessages("c2", room, false);
    // These three calls fill the cache before the clearing: the search and the pins have to go,
    // while the conversation itself has to stay.
    runUntil(repo->searchMessages(cid, "x"));
    runUntil(repo->pins(cid));
    runUntil(repo->conversation(cid));
    EXPECT_EQ(runUntil(repo->clearHistory(cid)), 12);
    EXPECT_FALSE(repo->peekMessages(cid));
    // Has to name the same query that searchMessages sent, including its default limit of 30,
    // because the query is part of the cache key.
    EXPECT_FALSE(cached(ChatRepository::messagesPath(cid) + "/search", {{"q", "x"}, {"limit", "30"}}));
    EXPECT_FALSE(cached("/conversations/" + ecid + "/pins"));
    // The history is cleared, not the conversation, so its title and settings can still be shown
    // without a request.
    EXPECT_TRUE(repo->peekConversation(cid));
    EXPECT_TRUE(repo->peekMessages("c2"));

    // Nothing readable peeks as none.
    seed(ChatRepository::messagesPath("c3"), ChatRepository::messagesQuery(40, std::nullopt, std::nullopt));
    // The entry seeded for c3 sits under the very key that is peeked, so this tests the reading: a
    // body that is no page gives nothing and does not throw.
    EXPECT_FALSE(repo->peekMessages("c3"));
    EXPECT_FALSE(repo->peekHallMutes("s1"));
    // The fetch alone fills the cache: the same peek that found nothing before it now finds the
    // one mute. The conversation list is checked in the same way below.
    runUntil(repo->hallMutes("s1"));
    EXPECT_EQ(repo->peekHallMutes("s1")->size(), 1);
    runUntil(repo->conversations());
    EXPECT_EQ(repo->peekConversations()->size(), 1);
}

} // namespace
