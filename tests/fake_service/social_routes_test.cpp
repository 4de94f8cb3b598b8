// The development service's friends, requests, blocks and cards: the
// refusals by code, and friends_changed to both sides of a change.
#include "fake_service_fixture.h"
#include "support/fake_service/fake_social.h"

#include <QWebSocket>

namespace orvane::test {
namespace {

// Each test starts with two accounts that have no tie between them and a token for each. Tests
// change state either directly through social() or over HTTP through call(), and one can be used
// to check the other.
class SocialRoutesTest : public FakeServiceTest {
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        // The pointers refer to account objects the service holds, so a write such as
        // other->discoverable = false takes effect in the next request. They must stay valid when
        // a test creates further accounts.
        me = &service->accounts().createAccount("me@example.cn", "password-1", "我");
        other = &service->accounts().createAccount("other@example.cn", "password-1", "对方");
        myToken = service->accounts().issueTokens(me->id).accessToken;
        otherToken = service->accounts().issueTokens(other->id).accessToken;
    }
    FakeSocial &social() { return fakeSocial(*service); }
    HttpResult call(const QByteArray &method, const QString &path, const boost::json::value &body = nullptr,
                    const QString &token = {})
    {
        // An empty token stands for "me", so call() cannot send an anonymous request; the table
        // below uses send() for that.
        return sendJson(method, path, body, token.isEmpty() ? myToken : token);
    }

    FakeAccount *me = nullptr;
    FakeAccount *other = nullptr;
    QString myToken;
    QString otherToken;
};

// Runs one table of refused requests against a single service. State carries over from case to
// case, so the rows are a sequence and not independent checks: moving or removing one can change
// what a later one meets.
TEST_F(SocialRoutesTest, RefusalsCarryTheirCodes)
{
    struct Case {
        const char *name;
        // Left empty when the state left by the earlier cases is already the one wanted.
        std::function<void()> setup;
        QByteArray method;
        // A function because the path may hold an id that exists after setup has run, such as that
        // of the last request.
        std::function<QString()> path;
        boost::json::value body;
        int status;
        std::string code;
    };
    const auto to = [this](const char *userId) { return boost::json::object{{"userId", userId}}; };
    const std::string otherId = other->id.toStdString();
    // Order matters from the hidden user on: the next row makes other discoverable again. "Request
    // twice" leaves a pending request from me, which the accept row finds as last(). The befriend
    // row answers last(), giving 409, and leaves the friendship that "request to a friend" needs.
    // The block row is undone by the setup of "unblock twice", so its DELETE is the second
    // unblock. Hidden and blocking users give the same 404 USER_NOT_FOUND as unknown ones, so the
    // answer does not reveal them.
    const std::vector<Case> cases = {
        {"card of nobody",
         {},
         "GET",
         [] { return QStringLiteral("/users/nobody/card"); },
         nullptr,
         404,
         "USER_NOT_FOUND"},
        {"lookup of an unknown code",
         {},
         "GET",
         [] { return QStringLiteral("/users/lookup?q=NOPE0000"); },
         nullptr,
         404,
         "USER_NOT_FOUND"},
        {"lookup without a code",
         {},
         "GET",
         [] { return QStringLiteral("/users/lookup?q=%20"); },
         nullptr,
         400,
         "VALIDATION_FAILED"},
        {"lookup of a hidden user", [this] { other->discoverable = false; }, "GET",
         [this] { return "/users/lookup?q=" + other->userCode; }, nullptr, 404, "USER_NOT_FOUND"},
        {"remark of a stranger", [this] { other->discoverable = true; }, "PATCH",
         [this] { return "/friends/" + other->id; }, boost::json::object{{"remark", "x"}}, 404, "FRIEND_NOT_FOUND"},
        {"remark not text",
         {},
         "PATCH",
         [this] { return "/friends/" + other->id; },
         boost::json::object{{"remark", 1}},
         400,
         "VALIDATION_FAILED"},
        {"remove a stranger",
         {},
         "DELETE",
         [this] { return "/friends/" + other->id; },
         nullptr,
         404,
         "FRIEND_NOT_FOUND"},
        {"request without a user",
         {},
         "POST",
         [] { return QStringLiteral("/friend-requests"); },
         boost::json::object{},
         400,
         "VALIDATION_FAILED"},
        {"request to myself",
         {},
         "POST",
         [] { return QStringLiteral("/friend-requests"); },
         boost::json::object{{"userId", me->id.toStdString()}},
         400,
         "FRIEND_REQUEST_SELF"},
        {"request to nobody",
         {},
         "POST",
         [] { return QStringLiteral("/friend-requests"); },
         to("nobody"),
         404,
         "USER_NOT_FOUND"},
        {"request twice", [this] { social().addRequest(me->id, other->id, {}); }, "POST",
         [] { return QStringLiteral("/friend-requests"); }, to(otherId.c_str()), 409, "FRIEND_REQUEST_EXISTS"},
        {"accept my own request",
         {},
         "POST",
         [this] { return "/friend-requests/" + social().requests().last().id + "/accept"; },
         nullptr,
         404,
         "FRIEND_REQUEST_NOT_FOUND"},
        {"cancel someone else's request", [this] { social().addRequest(other->id, me->id, {}); }, "POST",
         [this] { return "/friend-requests/" + social().requests().last().id + "/cancel"; }, nullptr, 404,
         "FRIEND_REQUEST_NOT_FOUND"},
        {"reject an answered request", [this] { social().befriend(me->id, other->id); }, "POST",
         [this] { return "/friend-requests/" + social().requests().last().id + "/reject"; }, nullptr, 409,
         "FRIEND_REQUEST_NOT_PENDING"},
        {"request to a friend",
         {},
         "POST",
         [] { return QStringLiteral("/friend-requests"); },
         to(otherId.c_str()),
         409,
         "ALREADY_FRIENDS"},
        {"block myself", {}, "PUT", [this] { return "/blocks/" + me->id; }, nullptr, 400, "BLOCK_SELF"},
        {"block nobody", {}, "PUT", [] { return QStringLiteral("/blocks/nobody"); }, nullptr, 404, "USER_NOT_FOUND"},
        {"request to someone I blocked", [this] { social().block(me->id, other->id); }, "POST",
         [] { return QStringLiteral("/friend-requests"); }, to(otherId.c_str()), 403, "USER_BLOCKED"},
        {"unblock twice", [this] { social().unblock(me->id, other->id); }, "DELETE",
         [this] { return "/blocks/" + other->id; }, nullptr, 404, "BLOCK_NOT_FOUND"},
        {"card of someone who blocked me", [this] { social().block(other->id, me->id); }, "GET",
         [this] { return "/users/" + other->id + "/card"; }, nullptr, 404, "USER_NOT_FOUND"},
        {"no token", {}, "GET", [] { return QStringLiteral("/friends"); }, nullptr, 401, "AUTH_INVALID_TOKEN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Setup must come before c.path(), which may read the request that setup has just added.
        if (c.setup)
            c.setup();
        // The expected code picks the anonymous row, so a second row expecting AUTH_INVALID_TOKEN
        // would also be sent without a token and without its body.
        const bool anonymous = c.code == "AUTH_INVALID_TOKEN";
        const HttpResult r = anonymous ? send(c.method, c.path()) : call(c.method, c.path(), c.body);
        // EXPECT lets the remaining rows run after a failure, but since they share state, the
        // first failing row is the one to look at.
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(errorCode(r), c.code);
    }
}

// A client websocket that keeps what it receives.
struct Socket {
    Socket()
    {
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString &t) { frames << t; });
    }
    bool open(const QString &url)
    {
        ws.open(QUrl(url));
        // Opening is asynchronous, so this waits up to five seconds for the handshake; false means
        // it did not complete.
        return waitUntil([&] { return ws.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    // Counts all such frames since the socket was made, so tests compare running totals. The
    // quotes in the search text keep a longer event name from matching.
    int changes() const { return int(frames.filter(QStringLiteral("\"friends_changed\"")).size()); }
    QWebSocket ws;
    QStringList frames;
};

// Takes one friendship through its routes. The other side's total goes 1 on the request, 2 on the
// acceptance and 3 on the removal; the remark set in between is private to me and is not part of
// that count.
TEST_F(SocialRoutesTest, AFriendshipFromRequestToRemovalTellsBothSides)
{
    Socket mine;
    Socket theirs;
    FakeAccount &third = service->accounts().createAccount("third@example.cn", "password-1", "旁人");
    Socket bystander;
    ASSERT_TRUE(mine.open(service->realtimeUrl() + "?token=" + myToken));
    ASSERT_TRUE(theirs.open(service->realtimeUrl() + "?token=" + otherToken));
    ASSERT_TRUE(
        bystander.open(service->realtimeUrl() + "?token=" + service->accounts().issueTokens(third.id).accessToken));
    // A client can see itself connected before the service counts its socket; a change made in
    // that gap could miss it and spoil the totals.
    ASSERT_TRUE(service->realtime().waitForConnections(3));

    HttpResult r = call("POST", "/friend-requests",
                        boost::json::object{{"userId", other->id.toStdString()}, {"message", " 你好 "}});
    ASSERT_EQ(r.status, 201);
    EXPECT_EQ(r.json().at("data").at("status"), "PENDING");
    EXPECT_EQ(r.json().at("data").at("card").at("relation"), "REQUESTED");
    ASSERT_TRUE(waitUntil([&] { return mine.changes() == 1 && theirs.changes() == 1; }));
    // The request waits in the other side's unread totals.
    EXPECT_EQ(call("GET", "/conversations/unread-count", nullptr, otherToken).json().at("data").at("friendRequests"),
              1);
    // The sender's own outgoing request does not count as unread.
    EXPECT_EQ(call("GET", "/conversations/unread-count").json().at("data").at("friendRequests"), 0);

    r = call("GET", "/friend-requests", nullptr, otherToken);
    // The parsed answer needs a name: incoming is a reference into it, and r is assigned again
    // below.
    const boost::json::value listed = r.json();
    const auto &incoming = listed.at("data").at("incoming").as_array();
    ASSERT_EQ(incoming.size(), 1u);
    // The message was sent with a space on each side and comes back trimmed.
    EXPECT_EQ(incoming[0].at("message"), "你好");
    EXPECT_EQ(incoming[0].at("direction"), "INCOMING");
    const std::string id(incoming[0].at("id").as_string());
    // The receiver's token is needed here; the sender accepting gets a 404, as in the refusals.
    EXPECT_EQ(call("POST", QString::fromStdString("/friend-requests/" + id + "/accept"), nullptr, otherToken).status,
              204);
    ASSERT_TRUE(waitUntil([&] { return mine.changes() == 2 && theirs.changes() == 2; }));
    EXPECT_EQ(call("GET", "/users/" + other->id + "/card").json().at("data").at("relation"), "FRIEND");

    EXPECT_EQ(call("PATCH", "/friends/" + other->id, boost::json::object{{"remark", "老朋友"}}).status, 204);
    r = call("GET", "/friends");
    EXPECT_EQ(r.json().at("data").at("items").at(0).at("remark"), "老朋友");
    EXPECT_EQ(call("DELETE", "/friends/" + other->id).status, 204);
    ASSERT_TRUE(waitUntil([&] { return theirs.changes() == 3; }));
    EXPECT_TRUE(call("GET", "/friends", nullptr, otherToken).json().at("data").at("items").as_array().empty());
    // Nothing can be waited for when no frame is expected, so the event loop runs a little to let
    // a stray one arrive before the count is read.
    runFor(50);
    EXPECT_EQ(bystander.changes(), 0);
}

TEST_F(SocialRoutesTest, BlockingEndsTheFriendshipAndThePendingRequests)
{
    social().befriend(me->id, other->id);
    // Added directly because the route refuses a request between friends with ALREADY_FRIENDS.
    social().addRequest(other->id, me->id, QStringLiteral("again"));
    EXPECT_EQ(call("PUT", "/blocks/" + other->id).status, 204);
    EXPECT_FALSE(social().areFriends(me->id, other->id));
    // The block answers the pending request and keeps it in the list, so last() still finds it.
    EXPECT_EQ(social().requests().last().status, QStringLiteral("REJECTED"));
    const HttpResult r = call("GET", "/blocks");
    const boost::json::value blocks = r.json();
    const auto &items = blocks.at("data").at("items").as_array();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].at("user").at("id").as_string(), other->id.toStdString());
    EXPECT_EQ(call("GET", "/users/" + other->id + "/card").json().at("data").at("relation"), "BLOCKED");
    // Blocking again changes nothing.
    EXPECT_EQ(call("PUT", "/blocks/" + other->id).status, 204);
    EXPECT_EQ(call("GET", "/blocks").json().at("data").at("items").as_array().size(), 1u);
}

TEST_F(SocialRoutesTest, TheDemoAccountHasTwoFriendsAndOneIncomingRequest)
{
    service->store().seedDemo(*me);
    seedDemoSocial(*service, *me);
    const HttpResult friends = call("GET", "/friends");
    // These counts are exact, so a change to the seeded friends or requests has to be matched
    // here.
    EXPECT_EQ(friends.json().at("data").at("items").as_array().size(), 2u);
    const HttpResult requests = call("GET", "/friend-requests");
    EXPECT_EQ(requests.json().at("data").at("incoming").as_array().size(), 1u);
    EXPECT_TRUE(requests.json().at("data").at("outgoing").as_array().empty());
}

} // namespace
} // namespace orvane::test
