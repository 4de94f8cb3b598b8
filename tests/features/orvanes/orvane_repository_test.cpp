// The spaces repository against the fake service: what each operation sends,
// what it forgets from the offline cache, and how refusals and malformed
// answers reach the caller.
#include "features/feature_fixture.h"
#include "features/orvanes/api/orvane_repository.h"

#include <set>

using namespace orvane;
using namespace orvane::test;

namespace {

// Gives each test a signed-in owner with two spaces, one member, one outsider and an invite for
// the first space. Operations go to the first space; the second is the control that shows whether
// a cache was forgotten too widely.
class OrvaneRepositoryTest : public FeatureTest {
protected:
    void SetUp() override
    {
        // Has to run first, because the lines below use the base's api, service and owner.
        FeatureTest::SetUp();
        repo = std::make_shared<OrvaneRepository>(api);
        FakeSpace &space = service.store().createSpace(QStringLiteral("晨星"), *owner);
        spaceId = space.id;
        other = service.store().createSpace(QStringLiteral("远山"), *owner).id;
        member = &account("m@example.cn", "成员");
        applicant = &account("a@example.cn", "申请人");
        // Looked up again by id, so that nothing here depends on the earlier reference once a
        // second space has been added to the store.
        FakeSpace *s = service.store().space(spaceId);
        service.store().addMember(*s, member->id, QStringLiteral("MEMBER"), member->displayName);
        // Valid for one hour from now. The tests rely on both values: the code for joining, the id
        // for revoking.
        FakeInvite invite{QStringLiteral("inv_a"), QStringLiteral("JOIN-ME"),
                          Clock::instance().now(), Clock::instance().now() + std::chrono::hours(1),
                          QStringLiteral("岚主"),  0};
        s->invites.append(invite);
    }

    // Writes straight into the fake store, so setting up a request sends nothing and leaves the
    // service's count and last request alone. Returns the new id for use in a path.
    QString addJoinRequest()
    {
        FakeJoinRequest jr;
        jr.id = service.store().newId("jr");
        jr.orvaneId = spaceId;
        jr.userId = applicant->id;
        jr.displayName = applicant->displayName;
        jr.requestedAt = Clock::instance().now();
        service.store().space(spaceId)->joinRequests.append(jr);
        return jr.id;
    }

    // Pairs each cached read with a label, and the rows below name caches by these labels. The
    // join-request entry carries the query of the first page, since without it the key would not
    // match what the repository stores.
    std::vector<CacheKey> cacheKeys() const override
    {
        return {{"/orvanes", {}, "list"},
                {"/orvanes/" + spaceId, {}, "detail"},
                {"/orvanes/" + spaceId + "/invites", {}, "invites"},
                {"/orvanes/" + spaceId + "/join-requests", OrvaneRepository::joinRequestQuery(), "joinRequests"},
                {"/orvanes/" + spaceId + "/asr-config", {}, "asr"},
                {"/orvanes/" + other, {}, "otherSpace"}};
    }

    std::shared_ptr<OrvaneRepository> repo;
    QString spaceId;
    QString other;
    // Both point at accounts the fixture's account() handed out; the test does not own them.
    FakeAccount *member = nullptr;
    FakeAccount *applicant = nullptr;
};

// The rows share one fake service, so their order matters: joining comes before the invite is
// revoked, and removing the member comes last because changing a role needs that member to be
// there.
TEST_F(OrvaneRepositoryTest, EveryOperationSendsItsRequestAndForgetsItsCaches)
{
    const std::set<std::string> all{"list", "detail", "invites", "joinRequests", "asr", "otherSpace"};
    // Leaves out "list" and "otherSpace": these operations touch one space's data, and the caches
    // of the list and of the other space must survive them.
    const std::set<std::string> space{"detail", "invites", "joinRequests", "asr"};
    // Filled while the approve and reject rows run. Their paths are lambdas for this reason: a
    // path built along with the table would hold an empty id.
    QString request;
    // The columns are name, call, method, path, query, body and the caches that must be gone
    // afterwards. "none" stands for a request without a body, and an empty set means that the call
    // forgets nothing. Joining with a note of three blanks sends the code alone.
    const std::vector<RequestRow> rows = {
        {"list", [&] { runUntil(repo->list()); }, "GET", [] { return QStringLiteral("/orvanes"); }, "", "none", {}},
        {"create", [&] { runUntil(repo->create(QStringLiteral("新岚驿"), false)); }, "POST",
         [] { return QStringLiteral("/orvanes"); }, "", R"({"name":"新岚驿","joinApprovalRequired":false})", all},
        {"join with a blank note", [&] { runUntil(repo->join(QStringLiteral("JOIN-ME"), QStringLiteral("   "))); },
         "POST", [] { return QStringLiteral("/orvanes/join"); }, "", R"({"code":"JOIN-ME"})", all},
        {"detail",
         [&] { runUntil(repo->detail(spaceId)); },
         "GET",
         [&] { return "/orvanes/" + spaceId; },
         "",
         "none",
         {}},
        {"update one setting",
         [&] {
             // Members left unset are not sent, so one changed switch gives a body with one member
             // and the other settings stay as they are on the service.
             OrvaneRepository::SettingsChange c;
             c.hallTaskFeed = false;
             runUntil(repo->updateSettings(spaceId, c));
         },
         "PATCH", [&] { return "/orvanes/" + spaceId + "/settings"; }, "", R"({"hallTaskFeed":false})", all},
        {"clear the default bot",
         [&] {
             // Both an id and the clear flag are set on purpose. The flag wins, and the body holds
             // an explicit null, since a missing member would mean no change.
             OrvaneRepository::SettingsChange c;
             c.defaultBotUserId = QStringLiteral("bot_1");
             c.clearDefaultBot = true;
             runUntil(repo->updateSettings(spaceId, c));
         },
         "PATCH", [&] { return "/orvanes/" + spaceId + "/settings"; }, "", R"({"defaultBotUserId":null})", all},
        {"change a role", [&] { runUntil(repo->changeMemberRole(spaceId, member->id, OrvaneRole::admin)); }, "PATCH",
         [&] { return "/orvanes/" + spaceId + "/members/" + member->id; }, "", R"({"role":"ADMIN"})", space},
        {"list invites",
         [&] { runUntil(repo->listInvites(spaceId)); },
         "GET",
         [&] { return "/orvanes/" + spaceId + "/invites"; },
         "",
         "none",
         {}},
        {"create an invite",
         [&] { runUntil(repo->createInvite(spaceId)); },
         "POST",
         [&] { return "/orvanes/" + spaceId + "/invites"; },
         "",
         "none",
         {}},
        {"revoke an invite",
         [&] { runUntil(repo->revokeInvite(spaceId, QStringLiteral("inv_a"))); },
         "DELETE",
         [&] { return "/orvanes/" + spaceId + "/invites/inv_a"; },
         "",
         "none",
         {}},
        {"first join-request page",
         [&] { runUntil(repo->listJoinRequests(spaceId)); },
         "GET",
         [&] { return "/orvanes/" + spaceId + "/join-requests"; },
         "status=PENDING&limit=50",
         "none",
         {}},
        {"next join-request page",
         [&] { runUntil(repo->listJoinRequests(spaceId, QStringLiteral("c2"))); },
         "GET",
         [&] { return "/orvanes/" + spaceId + "/join-requests"; },
         "status=PENDING&limit=50&cursor=c2",
         "none",
         {}},
        {"approve",
         [&] {
             // Approval adds a member, so everything cached about the space goes. Rejection
             // changes nothing but the queue and forgets only that.
             request = addJoinRequest();
             runUntil(repo->approveJoinRequest(spaceId, request));
         },
         "POST", [&] { return "/orvanes/" + spaceId + "/join-requests/" + request + "/approve"; }, "", "none", space},
        {"reject",
         [&] {
             // A fresh request, because the one before has already been approved.
             request = addJoinRequest();
             runUntil(repo->rejectJoinRequest(spaceId, request));
         },
         "POST",
         [&] { return "/orvanes/" + spaceId + "/join-requests/" + request + "/reject"; },
         "",
         "none",
         {"joinRequests"}},
        {"my join requests",
         [&] { runUntil(repo->myJoinRequests()); },
         "GET",
         [] { return QStringLiteral("/users/me/join-requests"); },
         "status=PENDING&limit=50",
         "none",
         {}},
        {"save the transcription settings",
         [&] {
             // The key and the base URL are sent without their outer blanks. The model is nothing
             // but blanks, so it is left out of the body instead of being sent as an empty string.
             OrvaneRepository::AsrConfigChange c;
             c.apiKey = QStringLiteral(" sk-1234567890 ");
             c.baseUrl = QStringLiteral(" https://api.example.cn/v1 ");
             c.enabled = true;
             c.model = QStringLiteral("  ");
             c.provider = OrvaneAsrProvider::openaiCompatible;
             runUntil(repo->upsertAsrConfig(spaceId, c));
         },
         "PUT",
         [&] { return "/orvanes/" + spaceId + "/asr-config"; },
         "",
         R"({"enabled":true,"provider":"openai_compatible","baseUrl":"https://api.example.cn/v1","apiKey":"sk-1234567890"})",
         {"asr"}},
        {"read the transcription settings",
         [&] { runUntil(repo->getAsrConfig(spaceId)); },
         "GET",
         [&] { return "/orvanes/" + spaceId + "/asr-config"; },
         "",
         "none",
         {}},
        {"delete the transcription settings",
         [&] { runUntil(repo->deleteAsrConfig(spaceId)); },
         "DELETE",
         [&] { return "/orvanes/" + spaceId + "/asr-config"; },
         "",
         "none",
         {"asr"}},
        {"remove a member", [&] { runUntil(repo->removeMember(spaceId, member->id)); }, "DELETE",
         [&] { return "/orvanes/" + spaceId + "/members/" + member->id; }, "", "none", space},
    };
    expectRequests(rows);
    // The key was stored and only its mask comes back.
    const OrvaneAsrConfig config = [&] {
        // The answer masks the key as its first three characters, four stars and its last four. An
        // eleven-character key makes sure that some of it is really hidden.
        OrvaneRepository::AsrConfigChange c;
        c.apiKey = QStringLiteral("sk-abcdefgh");
        c.baseUrl = QStringLiteral("https://x.cn");
        return runUntil(repo->upsertAsrConfig(spaceId, c));
    }();
    EXPECT_EQ(config.apiKeyMask, QStringLiteral("sk-****efgh"));
    EXPECT_FALSE(bodyText(last()).empty());
}

TEST_F(OrvaneRepositoryTest, RefusalsReachTheCallerAndForgetNothing)
{
    // A plain member may not change the space's settings, so the next update is refused.
    signInAs(*member);
    // Puts an entry in the cache before the call. It must still be there after the refusal, so the
    // repository may only forget once an operation has succeeded.
    seed("/orvanes/" + spaceId);
    const ApiException denied = apiFailure(repo->updateSettings(spaceId, {}));
    EXPECT_EQ(denied.code(), QStringLiteral("AUTH_PERMISSION_DENIED"));
    EXPECT_TRUE(cached("/orvanes/" + spaceId));

    // OWNER and BOT are refused before anything is sent.
    const int before = service.requestCount();
    // These roles are a caller's mistake and give std::invalid_argument, not an ApiException. The
    // unchanged request count proves that the check comes before sending.
    EXPECT_THROW(runUntil(repo->changeMemberRole(spaceId, owner->id, OrvaneRole::owner)), std::invalid_argument);
    EXPECT_THROW(runUntil(repo->changeMemberRole(spaceId, owner->id, OrvaneRole::bot)), std::invalid_argument);
    EXPECT_EQ(service.requestCount(), before);

    const ApiException unknown = apiFailure(repo->detail(QStringLiteral("nope")));
    EXPECT_EQ(unknown.code(), QStringLiteral("ORVANE_NOT_FOUND"));
}

TEST_F(OrvaneRepositoryTest, MalformedListAnswersAreInvalidResponses)
{
    // A list inside an object: a format error there is reported like any other.
    service.on("GET", QStringLiteral("/orvanes/{id}/invites"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse(R"({"items":[{"id":1}]})")); });
    service.on("GET", QStringLiteral("/orvanes/{id}/join-requests"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse(R"({"items":7})")); });
    service.on("GET", QStringLiteral("/users/me/join-requests"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse(R"([])")); });
    // An id that is a number makes the first item unreadable. The caller still gets an
    // ApiException, with one fixed code, and its message keeps the path of the bad field behind
    // the general prefix.
    const ApiException invites = apiFailure(repo->listInvites(spaceId));
    EXPECT_EQ(invites.code(), QStringLiteral("INVALID_RESPONSE"));
    EXPECT_TRUE(invites.message().contains("invite.id")) << invites.message().toStdString();
    EXPECT_TRUE(invites.message().startsWith(QStringLiteral("服务端返回的数据格式异常：")));
    EXPECT_TRUE(apiFailure(repo->listJoinRequests(spaceId)).message().contains("joinRequests.items"));
    // The answer is an array where an object is expected, so there is no member to name and the
    // path is the list's own name.
    EXPECT_TRUE(apiFailure(repo->myJoinRequests()).message().contains("myJoinRequests"));

    // A next cursor that is a number ends the paging; the cached first page is found by the peek.
    service.on("GET", QStringLiteral("/orvanes/{id}/join-requests"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse(R"({"items":[],"nextCursor":17})")); });
    // The new route answer takes the place of the malformed one above. The cursor is lenient where
    // the items are strict: 17 reads as no further page, not as an error.
    EXPECT_FALSE(runUntil(repo->listJoinRequests(spaceId)).nextCursor);
    // Lets work still pending in the loop finish, because the peek answers at once and waits for
    // nothing.
    runFor(20);
    const auto peeked = repo->peekJoinRequests(spaceId);
    // A cached page without items is still a page, and must be told apart from having nothing
    // cached.
    ASSERT_TRUE(peeked);
    EXPECT_TRUE(peeked->items.isEmpty());
}

TEST_F(OrvaneRepositoryTest, IdsAreEncodedAsOnePathSegmentOrRefused)
{
    struct Case {
        QString id;
        std::optional<QString> path; // none: refused before sending
    };
    // Characters with a meaning in a URL are escaped, so "a?b=1" stays one segment and does not
    // turn into a query. A percent sign becomes %25, which keeps it from being read as the start
    // of an escape. Ids with a slash, the id ".." and the empty id are refused, since they would
    // name another path or none.
    const std::vector<Case> cases = {
        {QStringLiteral("a?b=1"), QStringLiteral("/orvanes/a%3Fb%3D1")},
        {QStringLiteral("a#frag"), QStringLiteral("/orvanes/a%23frag")},
        {QStringLiteral("有 空格"), QStringLiteral("/orvanes/%E6%9C%89%20%E7%A9%BA%E6%A0%BC")},
        {QStringLiteral("100%"), QStringLiteral("/orvanes/100%25")},
        {QStringLiteral("../tasks"), std::nullopt},
        {QStringLiteral("a/b"), std::nullopt},
        {QStringLiteral(".."), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const int before = service.requestCount();
        const ApiException e = apiFailure(repo->detail(c.id));
        // The service's own not-found answer shows that the id travelled, and the path is compared
        // in its escaped form.
        if (c.path) {
            EXPECT_EQ(e.code(), QStringLiteral("ORVANE_NOT_FOUND"));
            EXPECT_EQ(last().path, *c.path);
        } else {
            EXPECT_EQ(e.code(), QStringLiteral("INVALID_ID"));
            EXPECT_EQ(service.requestCount(), before);
            // The peek gives nothing for such an id instead of throwing, so a page can call it
            // without a guard.
            EXPECT_FALSE(repo->peekDetail(c.id));
        }
    }
}

TEST_F(OrvaneRepositoryTest, JoiningBySpaceApprovalFlow)
{
    signInAs(*applicant);
    // The code is sent as typed, in lower case, and the service still matches it to JOIN-ME. Only
    // the note is trimmed. The space asks for approval, so the outcome is pending and there is no
    // membership yet.
    const JoinOrvaneOutcome filed = runUntil(repo->join(QStringLiteral("join-me"), QStringLiteral("  你好  ")));
    EXPECT_TRUE(filed.pending());
    ASSERT_TRUE(filed.request && filed.orvane);
    EXPECT_EQ(filed.request->orvaneName, QStringLiteral("晨星"));
    EXPECT_EQ(bodyText(service.requestsTo("/orvanes/join").last()), R"({"code":"join-me","note":"你好"})");
    EXPECT_EQ(runUntil(repo->myJoinRequests()).size(), 1);

    // The flow needs both accounts: the applicant files and reads the request, the owner lists and
    // approves it.
    signInAs(*owner);
    const JoinRequestPage page = runUntil(repo->listJoinRequests(spaceId));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items[0].note, QStringLiteral("你好"));
    runUntil(repo->approveJoinRequest(spaceId, page.items[0].id));
    const OrvaneDetail detail = runUntil(repo->detail(spaceId));
    EXPECT_TRUE(std::any_of(detail.members.begin(), detail.members.end(),
                            [&](const OrvaneMember &m) { return m.userId == applicant->id; }));

    signInAs(*applicant);
    // The same code gives a different outcome after approval: joined with the member role, not a
    // second pending request.
    const JoinOrvaneOutcome joined = runUntil(repo->join(QStringLiteral("JOIN-ME")));
    EXPECT_FALSE(joined.pending());
    EXPECT_EQ(joined.role, OrvaneRole::member);
    EXPECT_EQ(apiFailure(repo->join(QStringLiteral("nope"))).code(), QStringLiteral("ORVANE_INVITE_INVALID"));
}

} // namespace
