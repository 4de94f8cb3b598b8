// The local-hosts resource against the fake service: what each call sends,
// what it forgets of the cached list, what it reads back, and the refusals
// with their details and Chinese texts.
#include "features/feature_fixture.h"
#include "features/local_hosts/api/local_host_repository.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_local_hosts.h"

#include <boost/json.hpp>

#include <climits>

using namespace orvane;
using namespace orvane::localhosts;
using namespace orvane::test;

namespace {

class LocalHostRepositoryTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        repo = std::make_unique<LocalHostRepository>(api);
    }
    std::vector<CacheKey> cacheKeys() const override { return {{QStringLiteral("/local-hosts"), {}, "list"}}; }

    // A host of the owner with two bots of a space bound to it.
    QString hostWithBoundBots()
    {
        FakeLocalHosts &hosts = fakeLocalHosts(service);
        hosts.addHost(QStringLiteral("h2"), QStringLiteral("书房"), {{"online", false}}, owner->id);
        space = service.store().createSpace(QStringLiteral("Bots"), *owner).id;
        for (const char *name : {"甲", "乙"})
            fakeBots(service).addBot(space, QStringLiteral("bu_%1").arg(QString::fromUtf8(name)),
                                     QString::fromUtf8(name), QStringLiteral("LOCAL_BRIDGE"),
                                     {{"localHostId", "h2"}, {"localEngine", "codex"}});
        return QStringLiteral("h2");
    }

    std::unique_ptr<LocalHostRepository> repo;
    QString space;
};

TEST_F(LocalHostRepositoryTest, EachCallSendsItsRequestAndWritesForgetTheCachedList)
{
    fakeLocalHosts(service).addHost(QStringLiteral("h1"), QStringLiteral("工作站"), {}, owner->id);
    const QString bound = hostWithBoundBots();
    expectRequests({
        {"list",
         [&] { EXPECT_EQ(runUntil(repo->list()).size(), 2); },
         "GET",
         [] { return QStringLiteral("/local-hosts"); },
         "",
         "none",
         {}},
        {"register",
         [&] {
             const RegisteredLocalHost r = runUntil(
                 repo->registerHost(QStringLiteral("1.2.0"), QStringLiteral("我的电脑"), QStringLiteral("fp-1")));
             EXPECT_FALSE(r.hostToken.isEmpty());
             EXPECT_EQ(r.host.displayName, "我的电脑");
             EXPECT_EQ(r.host.platform, "linux");
             EXPECT_EQ(fakeLocalHosts(service).hostOfToken(r.hostToken), r.host.id);
         },
         "POST",
         [] { return QStringLiteral("/local-hosts/register"); },
         "",
         R"({"machineFingerprint":"fp-1","displayName":"我的电脑","platform":"linux","appVersion":"1.2.0"})",
         {"list"}},
        {"rename",
         [&] {
             EXPECT_EQ(runUntil(repo->update(QStringLiteral("h1"), {QStringLiteral("新名字"), {}})).displayName,
                       "新名字");
         },
         "PATCH",
         [] { return QStringLiteral("/local-hosts/h1"); },
         "",
         R"({"displayName":"新名字"})",
         {"list"}},
        {"switch off",
         [&] {
             EXPECT_FALSE(runUntil(repo->update(QStringLiteral("h1"), {{}, false})).enabled);
         },
         "PATCH",
         [] { return QStringLiteral("/local-hosts/h1"); },
         "",
         R"({"enabled":false})",
         {"list"}},
        {"both members in order",
         [&] {
             (void)runUntil(repo->update(QStringLiteral("h1"), {QStringLiteral("甲"), true}));
         },
         "PATCH",
         [] { return QStringLiteral("/local-hosts/h1"); },
         "",
         R"({"displayName":"甲","enabled":true})",
         {"list"}},
        {"nothing to change",
         [&] { (void)runUntil(repo->update(QStringLiteral("h1"), {})); },
         "PATCH",
         [] { return QStringLiteral("/local-hosts/h1"); },
         "",
         "{}",
         {"list"}},
        {"validate",
         [&] {
             const auto v = runUntil(repo->validateWorkspace(QStringLiteral("h1"), QStringLiteral("/srv/app/")));
             EXPECT_TRUE(v.valid);
             EXPECT_EQ(v.resolvedPath, QStringLiteral("/srv/app"));
             EXPECT_EQ(v.alias, QStringLiteral("app"));
         },
         "POST",
         [] { return QStringLiteral("/local-hosts/h1/validate-workspace"); },
         "",
         R"({"workspacePath":"/srv/app/"})",
         {}},
        {"forced removal counts the removed bots",
         [&] { EXPECT_EQ(runUntil(repo->remove(bound, true)), 2); },
         "DELETE",
         [] { return QStringLiteral("/local-hosts/h2"); },
         "force=true",
         "none",
         {"list"}},
        {"plain removal answered 204",
         [&] { EXPECT_EQ(runUntil(repo->remove(QStringLiteral("h1"))), 0); },
         "DELETE",
         [] { return QStringLiteral("/local-hosts/h1"); },
         "",
         "none",
         {"list"}},
    });
    EXPECT_EQ(service.lastRequest()->header("idempotency-key").isEmpty(), false);
    EXPECT_TRUE(fakeBots(service).botsOf(space).isEmpty());
}

TEST_F(LocalHostRepositoryTest, RefusalsCarryTheirCodeTextAndDetailsAndLeaveTheCacheAlone)
{
    const QString bound = hostWithBoundBots();
    seedAll();
    const ApiException busy = apiFailure(repo->remove(bound));
    EXPECT_EQ(busy.code(), "LOCAL_HOST_HAS_BOUND_BOTS");
    EXPECT_EQ(busy.userMessage(), "该电脑仍绑定未移除的本地 Bot，请先在岚驿中移除这些 Bot 后再解绑电脑。");
    ASSERT_TRUE(busy.details());
    EXPECT_EQ(busy.details()->at("count"), 2);
    EXPECT_EQ(busy.details()->at("boundBots").as_array().size(), 2u);
    EXPECT_EQ(busy.details()->at("boundBots").as_array()[0].at("name"), "甲");
    EXPECT_EQ(last().rawQuery, QByteArray());
    EXPECT_TRUE(cached(QStringLiteral("/local-hosts")));

    const ApiException missing = apiFailure(repo->update(QStringLiteral("nope"), {QStringLiteral("x"), {}}));
    EXPECT_EQ(missing.code(), "LOCAL_HOST_NOT_FOUND");
    EXPECT_EQ(missing.userMessage(), "本地电脑主机不存在或无权访问。");
    EXPECT_TRUE(cached(QStringLiteral("/local-hosts")));

    fakeLocalHosts(service).hostLimit = 1;
    const ApiException full =
        apiFailure(repo->registerHost(QStringLiteral("1"), QStringLiteral("n"), QStringLiteral("fp-9")));
    EXPECT_EQ(full.code(), "LOCAL_HOST_LIMIT_EXCEEDED");
    EXPECT_EQ(full.userMessage(), "账号绑定的电脑主机数量已达上限。");

    // Another account sees none of the owner's hosts.
    signInAs(account("other@example.cn", "旁人"));
    EXPECT_EQ(apiFailure(repo->remove(bound, true)).code(), "LOCAL_HOST_NOT_FOUND");
    EXPECT_TRUE(runUntil(repo->list()).isEmpty());

    fakeLocalHosts(service).failRequests(1);
    EXPECT_EQ(apiFailure(repo->list()).httpStatus(), 500);
    EXPECT_TRUE(runUntil(repo->list()).isEmpty());
}

TEST_F(LocalHostRepositoryTest, TheRemovedCountIsReadSafelyWhateverTheServiceSends)
{
    struct Case {
        const char *data;
        int expected;
    } cases[] = {
        {R"({"removedBotCount":3})", 3},
        {R"({"removedBotCount":2.7})", 2},
        {R"({"removedBotCount":"4"})", 0},
        {R"({})", 0},
        {R"([1,2])", 0},
        {R"({"removedBotCount":1e300})", INT_MAX},
        {R"({"removedBotCount":-7})", 0},
        {R"({"removedBotCount":-1e300})", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        const boost::json::value data = boost::json::parse(c.data);
        service.on("DELETE", QStringLiteral("/local-hosts/{hostId}"),
                   [this, data](const FakeRequest &) { return service.ok(data); });
        seedAll();
        EXPECT_EQ(runUntil(repo->remove(QStringLiteral("h1"), true)), c.expected);
        EXPECT_FALSE(cached(QStringLiteral("/local-hosts")));
    }
}

TEST_F(LocalHostRepositoryTest, BadAnswersAreFormatErrorsAndTheCacheIsAlreadyDropped)
{
    service.on("PATCH", QStringLiteral("/local-hosts/{hostId}"), [this](const FakeRequest &) {
        return service.ok(boost::json::object{{"id", "h1"}});
    });
    seedAll();
    const ApiException e = apiFailure(repo->update(QStringLiteral("h1"), {{}, true}));
    EXPECT_EQ(e.code(), "INVALID_RESPONSE");
    EXPECT_TRUE(e.message().contains("localHost.displayName")) << e.message().toStdString();
    EXPECT_FALSE(cached(QStringLiteral("/local-hosts")));

    service.on("POST", QStringLiteral("/local-hosts/register"),
               [this](const FakeRequest &) { return service.ok(boost::json::array{}); });
    EXPECT_TRUE(apiFailure(repo->registerHost({}, {}, {})).message().contains("registerLocalHost"));
    service.on("GET", QStringLiteral("/local-hosts"), [this](const FakeRequest &) {
        return service.ok(boost::json::object{{"items", 3}});
    });
    EXPECT_TRUE(apiFailure(repo->list()).message().contains("localHosts.items"));
}

TEST_F(LocalHostRepositoryTest, PeekReadsTheCachedListOnlyWhenItParses)
{
    EXPECT_FALSE(repo->peekList());
    fakeLocalHosts(service).addHost(QStringLiteral("h1"), QStringLiteral("工作站"), {}, owner->id);
    (void)runUntil(repo->list());
    runFor(5);
    const auto cachedList = repo->peekList();
    ASSERT_TRUE(cachedList);
    ASSERT_EQ(cachedList->size(), 1);
    EXPECT_EQ(cachedList->first().displayName, "工作站");

    seed(QStringLiteral("/local-hosts")); // {"seeded":true}: no items
    EXPECT_FALSE(repo->peekList());
    session->userId.reset();
    EXPECT_FALSE(repo->peekList());
}

} // namespace
