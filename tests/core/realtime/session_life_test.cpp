// The session's life in the state container, as the client runs it: the core
// providers over the real transport and websocket channel, against the fake
// service. The realtime connection follows the session from restore or sign-in
// to sign-out.
#include "core/auth/auth_fixture.h"
#include "core/auth/auth_providers.h"
#include "core/networking/networking_providers.h"
#include "core/realtime/native_web_socket_host.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_sync_controller.h"
#include "support/log_capture.h"

#include <QFile>

namespace orvane::test {
namespace {

using namespace std::chrono;
using AuthState = AsyncValue<std::optional<AuthSession>>;

class SessionLife : public AuthServiceTest {
protected:
    void SetUp() override
    {
        AuthServiceTest::SetUp();
        host = std::make_unique<NativeWebSocketHost>(channels.registry);
        container = std::make_unique<ProviderContainer>();
        container->override(appConfigProvider, std::make_shared<AppConfig>(AppConfig::parse(service.baseUrl())));
    }
    void TearDown() override
    {
        syncWatch.reset();
        authWatch.reset();
        container.reset();
        host.reset();
        AuthServiceTest::TearDown();
    }

    // What the running client holds: the gate watches the authentication
    // state, the home shell keeps the sync controller alive.
    void startClient()
    {
        authWatch.emplace(container->watch(authControllerProvider));
        syncWatch.emplace(container->watch(realtimeSyncProvider));
    }
    AuthState authState() { return container->read(authControllerProvider); }
    std::shared_ptr<SessionManager> manager() { return container->read(sessionManagerProvider); }
    bool settled()
    {
        return waitUntil([this] { return !authState().isLoading(); });
    }
    bool connected()
    {
        return waitUntil([this] {
            const auto rt = container->read(realtimeServiceProvider);
            return rt && rt->status().isConnected();
        });
    }
    // A session of amy's stored on disk (as the last run left it) whose access
    // token has `left` before it expires.
    AuthSession storedSessionWith(seconds left)
    {
        AuthSession s;
        {
            auto earlier = signedIn();
            s = *earlier->current();
        }
        clock.setWallTime(Clock::TimePoint(s.accessTokenExpiresAt.time_since_epoch()) - left);
        return s;
    }

    std::unique_ptr<NativeWebSocketHost> host;
    std::unique_ptr<ProviderContainer> container;
    using AuthWatch = decltype(std::declval<ProviderContainer &>().watch(authControllerProvider));
    using SyncWatch = decltype(std::declval<ProviderContainer &>().watch(realtimeSyncProvider));
    std::optional<AuthWatch> authWatch;
    std::optional<SyncWatch> syncWatch;
};

TEST_F(SessionLife, RestoreWithATokenAboutToExpireRefreshesBeforeAnythingElse)
{
    const AuthSession stored = storedSessionWith(seconds(10));
    service.clearRequests();
    LogCapture log;
    startClient();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(authState().value());
    ASSERT_TRUE(connected());

    // The refresh is the first request; the realtime connection and the
    // profile read come after it, with the rotated token.
    ASSERT_FALSE(service.requests().isEmpty());
    EXPECT_EQ(service.requests().first().path, QStringLiteral("/auth/refresh"));
    EXPECT_EQ(service.requestCount(QStringLiteral("/auth/refresh")), 1);
    const AuthSession now = *manager()->current();
    EXPECT_NE(now.accessToken, stored.accessToken);
    ASSERT_EQ(service.realtime().connections().size(), 1);
    EXPECT_EQ(service.realtime().connections().first().token, now.accessToken);
    for (const FakeRequest &r : service.requests()) {
        if (!r.bearerToken().isEmpty()) {
            EXPECT_EQ(r.bearerToken(), now.accessToken) << r.path.toStdString();
        }
    }
    // The realtime service's lines are in the log from the first connection on.
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("实时连接已建立")));
}

TEST_F(SessionLife, RefreshRefusedForAnAuthenticationReasonLeavesNoSession)
{
    // At start: the stored session was revoked on the service.
    {
        storedSessionWith(seconds(10));
        service.accounts().revokeAllSessions(amy().id);
        startClient();
        ASSERT_TRUE(settled());
        ASSERT_TRUE(authState().hasValue());
        EXPECT_FALSE(authState().value());
        EXPECT_FALSE(*container->read(sessionUserIdProvider));
        EXPECT_FALSE(container->read(realtimeServiceProvider));
        EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));
        runFor(50);
        EXPECT_TRUE(service.realtime().connections().isEmpty());
    }
    // While running: signed in and connected, then the session ends on the service.
    {
        runUntil(manager()->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
        ASSERT_TRUE(connected());
        const int id = service.realtime().latestOpenId();
        service.accounts().revokeAllSessions(amy().id);
        EXPECT_THROW(runUntil(manager()->refresh()), ApiException);
        EXPECT_FALSE(authState().value());
        EXPECT_FALSE(manager()->current());
        EXPECT_TRUE(service.realtime().waitForClosed(id));
        EXPECT_FALSE(container->read(realtimeServiceProvider));
    }
}

TEST_F(SessionLife, SignOutClosesTheConnectionAndTheNextUserGetsANewOne)
{
    service.accounts().createAccount(QStringLiteral("bob@example.com"), QStringLiteral("password-2"),
                                     QStringLiteral("Bob"));
    startClient();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(container->read(realtimeServiceProvider)); // nobody signed in: no connection

    LogCapture log;
    runUntil(manager()->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
    ASSERT_TRUE(connected());
    ASSERT_EQ(service.realtime().connections().size(), 1);
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("实时连接已建立")));
    const int amyConnection = service.realtime().latestOpenId();
    service.realtime().sendHello(amyConnection, QStringLiteral("41"));
    runFor(50);

    runUntil(manager()->logout());
    EXPECT_TRUE(service.realtime().waitForClosed(amyConnection));
    // Closed by the client with a close frame, not dropped.
    EXPECT_NE(service.realtime().connection(amyConnection)->clientCloseCode, 0);
    EXPECT_EQ(service.realtime().openCount(), 0);
    EXPECT_FALSE(authState().value());
    EXPECT_FALSE(*container->read(sessionUserIdProvider));
    EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));
    EXPECT_FALSE(keychainItem());
    EXPECT_EQ(container->read(realtimeSyncProvider).status.phase, RealtimePhase::idle);

    // Another user: a new connection of their own, from no cursor.
    runUntil(manager()->login(QStringLiteral("bob@example.com"), QStringLiteral("password-2")));
    ASSERT_TRUE(connected());
    ASSERT_EQ(service.realtime().connections().size(), 2);
    const FakeRealtimeConnection &bob = service.realtime().connections().last();
    EXPECT_EQ(bob.userId, service.accounts().findByEmail(QStringLiteral("bob@example.com"))->id);
    EXPECT_FALSE(bob.since);
    EXPECT_EQ(service.realtime().openCount(), 1);
}

} // namespace
} // namespace orvane::test
