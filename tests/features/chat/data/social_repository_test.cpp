// The social records' strict readers, and every call of the social repository
// as the loopback service receives it.
#include "features/chat/data/social_repository.h"
#include "features/feature_fixture.h"
#include "support/fake_service/fake_social.h"

namespace orvane::test {
namespace {

using namespace orvane::chat;

// Members without the enclosing braces, so the same text can open a larger card or be wrapped into
// a user object of its own.
constexpr const char *kUser = R"("id":"u1","userCode":"K7QM2XPA","displayName":"林小满")";

// Puts the user's members in front of the given ones, as a card carries them at its top level. The
// members must not be empty, since the comma before them is fixed: card("") would end in ",}" and
// not parse.
std::string card(const std::string &members)
{
    return std::string("{") + kUser + "," + members + "}";
}

// Compares the whole failure text, which pins the path, the expected type and the actual one.
// Since only the first failure is reported, the cases also fix the order in which fields are read.
TEST(SocialReaders, NameTheFirstFailingPath)
{
    // One piece of JSON, the reader to try on it and the text it should fail with. An empty text
    // stands for a record that reads.
    struct Case {
        const char *name;
        std::string json;
        // Hides the record type behind one signature, so five different readers fit into the same
        // table.
        std::function<QString(std::string_view)> read;
        QString failure; // empty: reads
    };
    // readFailure turns the outcome of a reader into text, empty on success. These lambdas only
    // fix which record's reader is used.
    const auto readCard = [](std::string_view j) { return readFailure(j, &UserCard::fromJson); };
    const auto readFriend = [](std::string_view j) { return readFailure(j, &Friend::fromJson); };
    const auto readRequest = [](std::string_view j) { return readFailure(j, &FriendRequest::fromJson); };
    const auto readBlocked = [](std::string_view j) { return readFailure(j, &BlockedUser::fromJson); };
    const auto readRequests = [](std::string_view j) { return readFailure(j, &FriendRequests::fromJson); };
    // The complete user object for the records that nest it under "user", in contrast to the card,
    // which has the same members at its own level.
    const std::string user = std::string("{") + kUser + "}";
    // A complete request that reads. The case "requests element" puts it before a bare 3, so the
    // first element passes and the failure has to name index 1.
    const std::string request = std::string(R"({"status":"PENDING","id":"r1","direction":"INCOMING","user":)") + user +
                                R"(,"message":"","createdAt":"2026-03-07T09:05:00Z"})";
    // A missing field is reported like a null one, as the card without a userCode shows. An
    // unknown word such as ENEMY or LOST is quoted without a path, while a value of the wrong type
    // names its path. The case {"status":1} lacks all other fields and still fails on the status,
    // so that is read first.
    const std::vector<Case> cases = {
        {"card", card(R"("relation":"FRIEND","remark":"")"), readCard, {}},
        {"card user code", R"({"id":"u1","displayName":"x","relation":"NONE","remark":""})", readCard,
         QStringLiteral("字段 user.userCode 应为字符串，实际为 null")},
        {"card relation unknown", card(R"("relation":"ENEMY","remark":"")"), readCard,
         QStringLiteral("未知的关系：ENEMY")},
        {"card relation type", card(R"("relation":3,"remark":"")"), readCard,
         QStringLiteral("字段 card.relation 应为字符串，实际为 整数")},
        {"card remark", card(R"("relation":"SELF")"), readCard,
         QStringLiteral("字段 card.remark 应为字符串，实际为 null")},
        {"card pending request", card(R"("relation":"REQUESTED","remark":"","pendingRequestId":7)"), readCard,
         QStringLiteral("字段 card.pendingRequestId 应为字符串，实际为 整数")},
        {"card bot field",
         card(R"("relation":"NONE","remark":"","bot":{"botId":"b","orvaneId":"o","orvaneName":"n",)"
              R"("status":"ACTIVE","online":"yes","canManage":false})"),
         readCard, QStringLiteral("字段 card.bot.online 应为布尔值，实际为 字符串")},
        {"card bot missing id", card(R"("relation":"NONE","remark":"","bot":{})"), readCard,
         QStringLiteral("字段 card.bot.botId 应为字符串，实际为 null")},
        {"friend",
         std::string(R"({"user":)") + user + R"(,"remark":"小满","since":"2026-03-07T09:05:00Z"})",
         readFriend,
         {}},
        {"friend user", R"({"user":"u1","remark":"","since":"2026-03-07T09:05:00Z"})", readFriend,
         QStringLiteral("字段 friend.user 应为对象，实际为 字符串")},
        {"friend since", std::string(R"({"user":)") + user + R"(,"remark":"","since":"昨天"})", readFriend,
         QStringLiteral("字段 friend.since 不是合法的 ISO-8601 时间：昨天")},
        {"request", request, readRequest, {}},
        {"request status unknown",
         std::string(R"({"status":"LOST","id":"r1","direction":"X","user":)") + user +
             R"(,"message":"","createdAt":"2026-03-07T09:05:00Z"})",
         readRequest, QStringLiteral("未知的申请状态：LOST")},
        {"request status read first", R"({"status":1})", readRequest,
         QStringLiteral("字段 request.status 应为字符串，实际为 整数")},
        {"request message", std::string(R"({"status":"PENDING","id":"r1","direction":"INCOMING","user":)") + user + "}",
         readRequest, QStringLiteral("字段 request.message 应为字符串，实际为 null")},
        {"request created",
         std::string(R"({"status":"PENDING","id":"r1","direction":"INCOMING","user":)") + user + R"(,"message":""})",
         readRequest, QStringLiteral("字段 request.createdAt 应为字符串，实际为 null")},
        {"requests element", std::string(R"({"incoming":[)") + request + R"(,3],"outgoing":[]})", readRequests,
         QStringLiteral("字段 requests.incoming[1] 应为对象，实际为 整数")},
        {"requests outgoing", R"({"incoming":[]})", readRequests,
         QStringLiteral("字段 requests.outgoing 应为数组，实际为 null")},
        {"blocked", std::string(R"({"user":)") + user + R"(,"since":"2026-03-07T09:05:00Z"})", readBlocked, {}},
        {"blocked user", R"({"since":"2026-03-07T09:05:00Z"})", readBlocked,
         QStringLiteral("字段 blocked.user 应为对象，实际为 null")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(c.json), c.failure);
    }
}

// The bot part of a card is read leniently where the required fields are strict: a value of the
// wrong type counts as absent. Once "bot" is an object, though, its own required fields are strict
// again, as the cases above show.
TEST(SocialReaders, CardOptionalParts)
{
    // The mode has three outcomes: no value if it is missing or not text, external for a word that
    // isn't known, and otherwise the mode named.
    struct Case {
        const char *name;
        std::string members;
        bool isBot;
        bool hasBot;
        std::optional<BotBridgeMode> mode;
        QString description;
    };
    // The required members of a bot, without braces and without bridgeMode or description, so a
    // case can append the optional ones before it closes the object.
    const std::string bot = R"("botId":"b","orvaneId":"o","orvaneName":"晨星","status":"ACTIVE","online":true,)"
                            R"("canManage":false)";
    // Being a bot and having bot data are separate: the account type BOT alone gives isBot without
    // a bot record, and a bot object is enough without the account type. The text "yes" in place
    // of the object gives neither.
    const std::vector<Case> cases = {
        {"bot as text", R"("bot":"yes")", false, false, std::nullopt, {}},
        {"bot object without account type", R"("bot":{)" + bot + "}", true, true, std::nullopt, {}},
        {"account type only", R"("accountType":"BOT")", true, false, std::nullopt, {}},
        {"unknown mode", R"("bot":{)" + bot + R"(,"bridgeMode":"TELEPATHY"})", true, true, BotBridgeMode::external, {}},
        {"mode not text", R"("bot":{)" + bot + R"(,"bridgeMode":5})", true, true, std::nullopt, {}},
        {"local direct",
         R"("bot":{)" + bot + R"(,"bridgeMode":"LOCAL_DIRECT","description":null})",
         true,
         true,
         BotBridgeMode::localDirect,
         {}},
        {"description", R"("bot":{)" + bot + R"(,"description":"值班"})", true, true, std::nullopt,
         QStringLiteral("值班")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case's members follow a complete plain card, so nothing but the optional part can
        // make a difference. The callback receives the record that was read.
        const QString failure = readFailure(card(R"("relation":"NONE","remark":"",)" + c.members), &UserCard::fromJson,
                                            [&](const UserCard &read) {
                                                EXPECT_EQ(read.isBot(), c.isBot);
                                                // Compares presence first, so the fields are looked
                                                // at only if there is a bot, and a missing one is
                                                // reported here instead of being passed over.
                                                ASSERT_EQ(read.bot.has_value(), c.hasBot);
                                                if (read.bot) {
                                                    EXPECT_EQ(read.bot->bridgeMode, c.mode);
                                                    EXPECT_EQ(read.bot->description, c.description);
                                                    EXPECT_TRUE(read.bot->isActive());
                                                }
                                            });
        // The checks above sit in a callback that needs a card, so the empty failure is what shows
        // that the card was read.
        EXPECT_EQ(failure, QString());
    }
    // A request's direction: only "INCOMING" is incoming.
    for (const char *direction : {"INCOMING", "OUTGOING", "incoming", "SIDEWAYS"}) {
        // Only the direction varies. A word that isn't known, or one in lower case, doesn't fail
        // the reading as an unknown status would; the request just counts as not incoming.
        const std::string json = std::string(R"({"status":"ACCEPTED","id":"r","direction":")") + direction +
                                 R"(","user":{)" + kUser + R"(},"message":"hi","createdAt":"2026-03-07T09:05:00Z"})";
        readFailure(json, &FriendRequest::fromJson, [&](const FriendRequest &r) {
            // The string_view makes this a comparison of the text; comparing the two char pointers
            // would compare addresses.
            EXPECT_EQ(r.incoming, std::string_view(direction) == "INCOMING") << direction;
            EXPECT_EQ(r.status, FriendRequestStatus::accepted);
        });
    }
}

// Works against a fake that keeps friends, requests and blocks, so a call changes what later calls
// see. The signed-in user is owner until a test switches to another account.
class SocialRepositoryTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        // Keeps a pointer to an account that this fixture doesn't own. It has to stay valid when a
        // test adds further accounts, as the one with four people does before it uses other again.
        other = &account("lin@example.cn", "林小满");
        repo = std::make_shared<SocialRepository>(api);
    }
    // Gives the tests direct access to the fake's state, to prepare a situation or look at the
    // result without sending a request.
    FakeSocial &social() { return fakeSocial(service); }

    FakeAccount *other = nullptr;
    std::shared_ptr<SocialRepository> repo;
};

// The rows have to run in this order, because each works on what earlier ones left: the remark
// needs the friendship, the new request needs it removed, and the cancelling needs that request.
TEST_F(SocialRepositoryTest, EveryCallSendsItsMethodPathAndBody)
{
    // Set directly in the fake, since asking and accepting would take two accounts and requests of
    // their own.
    social().befriend(owner->id, other->id);
    const QString code = other->userCode;
    // The row stores only the pointer from c_str(), so this string needs a name and has to live
    // until the rows have run.
    const std::string lookupQuery = ("q=" + code).toStdString();
    // Paths are functions, not texts, because one of them isn't known yet: the request to be
    // cancelled gets its id only when the row that sends it has run. The blank note "  \n " has to
    // be left out of the body and not sent as an empty message.
    std::vector<RequestRow> rows = {
        {"card", [&] { runUntil(repo->card(other->id)); }, "GET", [&] { return "/users/" + other->id + "/card"; }, "",
         "none"},
        {"lookup", [&] { runUntil(repo->lookup(code)); }, "GET", [] { return QStringLiteral("/users/lookup"); },
         lookupQuery.c_str(), "none"},
        {"friends", [&] { runUntil(repo->friends()); }, "GET", [] { return QStringLiteral("/friends"); }, "", "none"},
        {"remark", [&] { runUntil(repo->setRemark(other->id, QStringLiteral("小满"))); }, "PATCH",
         [&] { return "/friends/" + other->id; }, "", R"({"remark":"小满"})"},
        {"remove friend", [&] { runUntil(repo->removeFriend(other->id)); }, "DELETE",
         [&] { return "/friends/" + other->id; }, "", "none"},
        {"send request, blank note left out", [&] { runUntil(repo->sendRequest(other->id, QStringLiteral("  \n "))); },
         "POST", [] { return QStringLiteral("/friend-requests"); }, "",
         "{\"userId\":\"" + other->id.toStdString() + "\"}"},
        {"requests", [&] { runUntil(repo->requests()); }, "GET", [] { return QStringLiteral("/friend-requests"); }, "",
         "none"},
        {"cancel", [&] { runUntil(repo->cancel(social().requests().last().id)); }, "POST",
         [&] { return "/friend-requests/" + social().requests().last().id + "/cancel"; }, "", "none"},
        {"block", [&] { runUntil(repo->block(other->id)); }, "PUT", [&] { return "/blocks/" + other->id; }, "", "none"},
        {"blocked", [&] { runUntil(repo->blocked()); }, "GET", [] { return QStringLiteral("/blocks"); }, "", "none"},
        {"unblock", [&] { runUntil(repo->unblock(other->id)); }, "DELETE", [&] { return "/blocks/" + other->id; }, "",
         "none"},
    };
    expectRequests(rows);

    // The answers read into the records.
    EXPECT_TRUE(runUntil(repo->blocked()).isEmpty());
    // Cancelling doesn't delete the request: the one sent in the table is still listed as
    // outgoing, now with the status cancelled. The blocked list above is empty because the table
    // ended with the unblocking.
    const FriendRequests requests = runUntil(repo->requests());
    ASSERT_EQ(requests.outgoing.size(), 1);
    EXPECT_EQ(requests.outgoing[0].status, FriendRequestStatus::cancelled);
    EXPECT_EQ(requests.outgoing[0].user.id, other->id);
}

// Plays both sides of a friendship with a single repository. Whose view an answer shows depends on
// the account signed in at that point, so moving a call across signInAs changes its meaning.
TEST_F(SocialRepositoryTest, RequestsAreAnsweredByTheOtherSide)
{
    // The other side hasn't asked, so the request stays open and accepted is false. The note is
    // trimmed before sending: "  我是岚主 " arrives without its blanks.
    const SendRequestResult sent = runUntil(repo->sendRequest(other->id, QStringLiteral("  我是岚主 ")));
    EXPECT_FALSE(sent.accepted);
    EXPECT_EQ(bodyText(last()), "{\"userId\":\"" + other->id.toStdString() + "\",\"message\":\"我是岚主\"}");
    EXPECT_EQ(runUntil(repo->card(other->id)).relation, Relation::requested);

    // From here on the same repository speaks for the receiver, to whom the request just sent is
    // an incoming one.
    signInAs(*other);
    const FriendRequests theirs = runUntil(repo->requests());
    ASSERT_EQ(theirs.incoming.size(), 1);
    EXPECT_TRUE(theirs.incoming[0].incoming);
    EXPECT_EQ(theirs.incoming[0].message, QStringLiteral("我是岚主"));
    const UserCard mine = runUntil(repo->card(owner->id));
    // The same open request has two names: the sender's card said requested, and the receiver's
    // says incoming.
    EXPECT_EQ(mine.relation, Relation::incoming);
    // The card carries the id of the open request, so it can be answered from the card without
    // fetching the list.
    EXPECT_EQ(mine.pendingRequestId, theirs.incoming[0].id);
    runUntil(repo->accept(theirs.incoming[0].id));
    EXPECT_EQ(last().path, "/friend-requests/" + theirs.incoming[0].id + "/accept");
    EXPECT_EQ(bodyText(last()), "none");

    // Possible only now that accepting has made the two friends. The remark belongs to the one who
    // sets it and is shown in place of the display name.
    runUntil(repo->setRemark(owner->id, QStringLiteral("老板")));
    const QList<Friend> friends = runUntil(repo->friends());
    ASSERT_EQ(friends.size(), 1);
    EXPECT_EQ(friends[0].shownName(), QStringLiteral("老板"));
    EXPECT_EQ(runUntil(repo->card(owner->id)).relation, Relation::friendOf);

    // A request back to someone who asked first is accepted at once.
    FakeAccount &third = account("zhou@example.cn", "周一舟");
    // The first id is the one who asks and the second the one who is asked. The account still
    // signed in is other, so sending a request to third meets one that is already waiting.
    social().addRequest(third.id, other->id, QString());
    EXPECT_TRUE(runUntil(repo->sendRequest(third.id, QString())).accepted);

    // A reject goes to its own path.
    FakeAccount &fourth = account("chen@example.cn", "陈可");
    // Addressed to the signed-in account, which makes it a request that this account can reject.
    const QString id = social().addRequest(fourth.id, other->id, QString()).id;
    runUntil(repo->reject(id));
    EXPECT_EQ(last().path, "/friend-requests/" + id + "/reject");
    // Looks into the fake's own record, where the status is kept as the word of the wire format,
    // not as the enum of the client.
    EXPECT_EQ(social().request(id)->status, QStringLiteral("REJECTED"));
}

// peekCard answers from the cache alone: nothing before the first fetch, and the fetched card
// afterwards.
TEST_F(SocialRepositoryTest, TheCachedCardIsReadWithoutARequest)
{
    EXPECT_FALSE(repo->peekCard(other->id).has_value());
    runUntil(repo->card(other->id));
    // Counted after the fetch, so an equal count at the end speaks for the peek alone.
    const int before = service.requestCount();
    const auto cached = repo->peekCard(other->id);
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->user.displayName, QStringLiteral("林小满"));
    EXPECT_EQ(service.requestCount(), before);
    // A cached body that no longer reads is no card.
    api->seedCache("/users/" + other->id + "/card", JsonBody::parse(std::string_view(R"({"id":1})")));
    // The seeded body took the place of the good card under the same path, and its id is a number.
    // The peek gives nothing instead of throwing, unlike card(), which reports an answer it can't
    // read.
    EXPECT_FALSE(repo->peekCard(other->id).has_value());
}

// Follows a reader's failure up to the caller: the repository turns it into an ApiException with
// its own code.
TEST_F(SocialRepositoryTest, ABadAnswerIsAnInvalidResponse)
{
    // Takes the place of the fake's handler for this route. The card called inside is the helper
    // that builds the JSON, not the repository's method.
    service.on("GET", QStringLiteral("/users/{userId}/card"), [this](const FakeRequest &) {
        return service.ok(boost::json::parse(card(R"("relation":"STRANGER","remark":"")")));
    });
    const ApiException e = apiFailure(repo->card(other->id));
    EXPECT_EQ(e.code(), QStringLiteral("INVALID_RESPONSE"));
    // The message is a fixed introduction followed by the reader's own text, the same form that
    // the case with ENEMY checks further up.
    EXPECT_EQ(e.message(), QStringLiteral("服务端返回的数据格式异常：未知的关系：STRANGER"));
}

TEST_F(SocialRepositoryTest, AnIdIsOnePathSegment)
{
    // The odd id is sent, and the service's answer that no such user exists shows that it arrived.
    // Had "?" not been encoded, the path would have ended at it and "c" become a query.
    EXPECT_EQ(apiFailure(repo->block(QStringLiteral("a b?c"))).code(), QStringLiteral("USER_NOT_FOUND"));
    EXPECT_EQ(last().path, QStringLiteral("/blocks/a%20b%3Fc"));
    // An id with a slash is refused instead of encoded. Put into the path as it is, "../blocks"
    // would lead out of /friends to another resource.
    const ApiException e = apiFailure(repo->removeFriend(QStringLiteral("../blocks")));
    EXPECT_EQ(e.code(), QStringLiteral("INVALID_ID"));
}

} // namespace
} // namespace orvane::test
