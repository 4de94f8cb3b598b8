// The account's hosts list over the fake service and its realtime channel:
// the cached list first, the refresh behind it, realtime host events, the
// app's connectivity, and what a failure leaves on screen.
#include "core/auth/auth_providers.h"
#include "core/offline/offline_state.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_test_support.h"
#include "core/wiring/api_client_provider.h"
#include "features/feature_fixture.h"
#include "features/local_hosts/api/local_host_registration.h"
#include "features/local_hosts/api/local_host_repository.h"
#include "features/local_hosts/api/local_hosts_controller.h"
#include "support/fake_service/fake_local_hosts.h"

using namespace orvane;
using namespace orvane::localhosts;
using namespace orvane::test;

namespace {

class LocalHostsListTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        rtSession->token = session->token;
        rtSession->currentToken = session->token;
        container.override(apiClientProvider, api);
        container.override(sessionUserIdProvider,
                           [this](Ref &) { return std::make_shared<std::optional<QString>>(signedIn); });
        const auto cfg = std::make_shared<const AppConfig>(AppConfig::parse(service.baseUrl()));
        container.override(realtimeEnvironmentProvider, [this, cfg](Ref &) {
            RealtimeEnvironment env;
            // A channel that connects clears the offline flag: the offline
            // cases run without one.
            if (!signedIn || !withRealtime)
                return env;
            env.userId = *signedIn;
            env.config = cfg;
            env.session = rtSession;
            return env;
        });
        registerLocalHostProviders(container.registry());
        fakeLocalHosts(service).addHost(QStringLiteral("h1"), QStringLiteral("书房"), {}, owner->id);
        signedIn = owner->id;
    }
    void TearDown() override
    {
        watch = {};
        FeatureTest::TearDown();
    }

    // Watches the list and waits for its first value or error.
    LocalHostsController *open()
    {
        watch = container.watch(localHostsProvider);
        auto *c = container.notifier(localHostsProvider);
        EXPECT_TRUE(waitUntil([&] { return c->state().hasValue() || c->state().hasError(); }, 5000));
        return c;
    }
    // Caches the service's current list as the client last saw it.
    void cacheList()
    {
        (void)runUntil(LocalHostRepository(api).list());
        runFor(5);
    }
    static QString nameOf(const LocalHostsController *c) { return c->state().value().value(0).displayName; }
    int fetches() const { return service.requestCount(QStringLiteral("/local-hosts"), "GET"); }

    NativeWebSocketHost host{channels.registry};
    std::shared_ptr<FakeRealtimeSession> rtSession = std::make_shared<FakeRealtimeSession>();
    ProviderContainer container;
    Subscription watch;
    std::optional<QString> signedIn;
    bool withRealtime = true;
};

TEST_F(LocalHostsListTest, NobodySignedInListsNothingAndAsksNothing)
{
    signedIn.reset();
    auto *c = open();
    ASSERT_TRUE(waitUntil([&] { return c->state().hasValue() && c->state().value().isEmpty(); }, 5000));
    runFor(50);
    EXPECT_EQ(fetches(), 0);
}

TEST_F(LocalHostsListTest, TheCachedListShowsFirstAndTheFetchedOneReplacesIt)
{
    cacheList();
    fakeLocalHosts(service).host(QStringLiteral("h1"))->insert_or_assign("displayName", "改名后");
    service.clearRequests();
    auto *c = open();
    EXPECT_EQ(nameOf(c), "书房");
    ASSERT_TRUE(waitUntil([&] { return nameOf(c) == QStringLiteral("改名后"); }, 5000));
    runFor(50);
    EXPECT_EQ(fetches(), 1);
}

TEST_F(LocalHostsListTest, OfflineEveryHostReadsOfflineAndNothingIsFetched)
{
    withRealtime = false;
    cacheList();
    service.clearRequests();
    OfflineState::markOffline();
    auto *c = open();
    ASSERT_TRUE(c->state().hasValue());
    ASSERT_EQ(c->state().value().size(), 1);
    EXPECT_FALSE(c->state().value().first().online);
    runFor(50);
    EXPECT_EQ(fetches(), 0);
}

TEST_F(LocalHostsListTest, GoingOfflineRebuildsTheListWithEveryHostOffline)
{
    withRealtime = false;
    auto *c = open();
    ASSERT_TRUE(c->state().hasValue());
    EXPECT_TRUE(c->state().value().first().online);
    OfflineState::markOffline();
    c = container.notifier(localHostsProvider);
    ASSERT_TRUE(waitUntil(
        [&] {
            c = container.notifier(localHostsProvider);
            return c->state().hasValue() && !c->state().value().first().online;
        },
        5000));
    EXPECT_EQ(c->state().value().first().displayName, "书房");
}

TEST_F(LocalHostsListTest, ARealtimeHostEventFetchesOnce)
{
    auto *c = open();
    ASSERT_TRUE(service.realtime().waitForConnections(1));
    runFor(100);
    service.clearRequests();
    fakeLocalHosts(service).host(QStringLiteral("h1"))->insert_or_assign("displayName", "推送后");
    fakeLocalHosts(service).publishState(QStringLiteral("h1"));
    ASSERT_TRUE(waitUntil([&] { return nameOf(c) == QStringLiteral("推送后"); }, 5000));
    runFor(100);
    EXPECT_EQ(fetches(), 1);
}

TEST_F(LocalHostsListTest, AFailedFirstFetchIsAnErrorAndAFailedRefreshKeepsTheList)
{
    fakeLocalHosts(service).failRequests(1);
    auto *c = open();
    EXPECT_TRUE(c->state().hasError());
    watch = {};
    runFor(20);

    cacheList();
    service.clearRequests();
    fakeLocalHosts(service).failRequests(-1);
    c = open();
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/local-hosts"), "GET"));
    runFor(50);
    EXPECT_FALSE(c->state().hasError());
    EXPECT_EQ(nameOf(c), "书房");
    runUntil(c->refresh());
    EXPECT_FALSE(c->state().hasError());
    EXPECT_EQ(c->state().value().size(), 1);
    fakeLocalHosts(service).failRequests(0);
}

TEST(LocalHostsConnectivityTest, OnlyOnlineHostsChangeAndOnlyWhileOffline)
{
    LocalHostSummary up;
    up.id = QStringLiteral("a");
    up.online = true;
    up.boundBotCount = 2;
    LocalHostSummary down = up;
    down.id = QStringLiteral("b");
    down.online = false;
    const QList<LocalHostSummary> hosts{up, down};
    EXPECT_EQ(LocalHostsController::applyConnectivity(hosts, true), hosts);
    const QList<LocalHostSummary> offline = LocalHostsController::applyConnectivity(hosts, false);
    EXPECT_FALSE(offline[0].online);
    EXPECT_EQ(offline[0].boundBotCount, 2);
    EXPECT_EQ(offline[1], down);
}

} // namespace
