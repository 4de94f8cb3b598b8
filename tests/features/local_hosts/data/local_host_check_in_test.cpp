// The development service's side of this computer's host: the project's fake
// daemon, run as a real child with the token a registration gave, checks in
// and out; the account's list follows and the owner's realtime channel hears
// of every change. Also the demo computers of the development service.
#include "features/feature_fixture.h"
#include "features/local_hosts/api/local_host_repository.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_dev_demo.h"
#include "support/fake_service/fake_local_hosts.h"
#include "support/manual_clock.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebSocket>

using namespace orvane;
using namespace orvane::localhosts;
using namespace orvane::test;

namespace {

class LocalHostCheckInTest : public FeatureTest {
protected:
    std::optional<LocalHostSummary> listed(const QString &id)
    {
        for (const LocalHostSummary &h : runUntil(LocalHostRepository(api).list())) {
            if (h.id == id)
                return h;
        }
        return std::nullopt;
    }
};

TEST_F(LocalHostCheckInTest, TheDaemonChecksInWithItsTokenAndOutOnShutdown)
{
    const QString spaceId = service.store().createSpace(QStringLiteral("Bots"), *owner).id;
    const RegisteredLocalHost reg = runUntil(LocalHostRepository(api).registerHost(
        QStringLiteral("1.0.0"), QStringLiteral("我的电脑"), QStringLiteral("fp-check-in")));
    EXPECT_FALSE(reg.host.online);
    fakeBots(service).addBot(spaceId, QStringLiteral("bu_desk"), QStringLiteral("工位助手"),
                             QStringLiteral("LOCAL_BRIDGE"),
                             {{"localHostId", reg.host.id.toStdString()}, {"localEngine", "codex"}});

    QStringList frames;
    QWebSocket socket;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString &t) { frames.append(t); });
    socket.open(QUrl(service.realtimeUrl() + QStringLiteral("?token=") + session->token));
    ASSERT_TRUE(service.realtime().waitForConnections(1));

    QTemporaryDir state;
    QProcess daemon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("ORVANE_HOST_TOKEN"), reg.hostToken);
    daemon.setProcessEnvironment(env);
    daemon.start(QStandardPaths::findExecutable(QStringLiteral("node")),
                 {QStringLiteral(ORVANE_FAKE_HOST_DAEMON), QStringLiteral("host-daemon"), QStringLiteral("--server"),
                  service.baseUrl(), QStringLiteral("--state-dir"), state.path()});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    // It checks in, takes its bound bots from the answer and reports them running.
    ASSERT_TRUE(service.waitForRequests(2, 10000, QStringLiteral("/local-hosts/dev/check-in"), "POST"));
    runFor(50);
    const auto online = listed(reg.host.id);
    ASSERT_TRUE(online);
    EXPECT_TRUE(online->online);
    EXPECT_TRUE(online->lastSeenAt);
    EXPECT_EQ(online->readyEngines().size(), 2);
    ASSERT_EQ(online->runningBots.size(), 1);
    EXPECT_EQ(online->runningBots.first().botName, "工位助手");
    EXPECT_EQ(online->runningBots.first().engine, "codex");
    EXPECT_EQ(online->activeBotCount(), 1);
    ASSERT_EQ(online->boundBots.size(), 1);
    EXPECT_EQ(online->boundBots.first().orvaneName, "Bots");
    EXPECT_TRUE(waitUntil([&] { return frames.filter(QStringLiteral("\"local_host_state\"")).size() >= 2; }, 5000));

    daemon.write("{\"cmd\":\"shutdown\"}\n");
    // The service answers on this thread: wait with the event loop running.
    ASSERT_TRUE(waitUntil([&] { return daemon.state() == QProcess::NotRunning; }, 5000));
    EXPECT_EQ(daemon.exitCode(), 0);
    EXPECT_EQ(service.requestCount(QStringLiteral("/local-hosts/dev/check-out"), "POST"), 1);
    const auto offline = listed(reg.host.id);
    ASSERT_TRUE(offline);
    EXPECT_FALSE(offline->online);
    EXPECT_TRUE(offline->runningBots.isEmpty());
    EXPECT_EQ(offline->boundBotCount, 1);
}

TEST_F(LocalHostCheckInTest, CheckInsNeedTheTokenOfAKnownHost)
{
    const RegisteredLocalHost first = runUntil(
        LocalHostRepository(api).registerHost(QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("fp")));
    // Registering again keeps the host and replaces its token.
    const RegisteredLocalHost again = runUntil(
        LocalHostRepository(api).registerHost(QStringLiteral("2"), QStringLiteral("乙"), QStringLiteral("fp")));
    EXPECT_EQ(again.host.id, first.host.id);
    EXPECT_EQ(again.host.displayName, "乙");
    EXPECT_NE(again.hostToken, first.hostToken);
    FakeLocalHosts &hosts = fakeLocalHosts(service);
    EXPECT_TRUE(hosts.hostOfToken(first.hostToken).isEmpty());
    EXPECT_EQ(hosts.hostOfToken(again.hostToken), again.host.id);
    EXPECT_EQ(hosts.hosts().size(), 1);
}

TEST(LocalHostLivenessTest, AHostThatStopsCheckingInReadsOfflineAfterThirtySeconds)
{
    ManualClock clock;
    FakeService service;
    FakeLocalHosts &hosts = fakeLocalHosts(service);
    hosts.addHost(QStringLiteral("h"), QStringLiteral("甲"), {{"online", false}});
    hosts.checkIn(QStringLiteral("h"), {{"runningBots", boost::json::array{boost::json::object{{"botId", "b"}}}}});
    EXPECT_EQ(hosts.hostJson(*hosts.host(QStringLiteral("h"))).at("online"), true);
    clock.advance(29000);
    EXPECT_EQ(hosts.hostJson(*hosts.host(QStringLiteral("h"))).at("online"), true);
    clock.advance(2000);
    const boost::json::object gone = hosts.hostJson(*hosts.host(QStringLiteral("h")));
    EXPECT_EQ(gone.at("online"), false);
    EXPECT_TRUE(gone.at("runningBots").as_array().empty());
}

TEST_F(LocalHostCheckInTest, TheDemoHasAnOfflineComputerWithTwoBotsAndBindsItsDeskBotHereOnRegistration)
{
    (void)seedDevelopmentDemo(service, *owner, {});
    const QList<LocalHostSummary> before = runUntil(LocalHostRepository(api).list());
    ASSERT_EQ(before.size(), 1);
    EXPECT_FALSE(before.first().online);
    EXPECT_EQ(before.first().boundBotCount, 2);
    ASSERT_EQ(before.first().boundBots.size(), 2);
    // The bound bots are the space's bots, as its bot list shows them.
    const LocalHostBoundBot &bound = before.first().boundBots.first();
    const auto *bot = fakeBots(service).bot(bound.orvaneId, bound.id);
    ASSERT_TRUE(bot);
    EXPECT_EQ(QString::fromUtf8(bot->at("name").as_string().c_str()), bound.name);

    const RegisteredLocalHost reg = runUntil(LocalHostRepository(api).registerHost(
        QStringLiteral("1.0.0"), QStringLiteral("我的电脑"), QStringLiteral("fp")));
    ASSERT_GE(reg.host.boundBots.size(), 1);
    EXPECT_EQ(reg.host.boundBots.first().name, "工位助手");
    EXPECT_EQ(reg.host.boundBots.first().localEngine, QStringLiteral("codex"));
    EXPECT_EQ(runUntil(LocalHostRepository(api).list()).size(), 2);
}

} // namespace
