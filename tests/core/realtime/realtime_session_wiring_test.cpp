// The realtime service on the real session manager, signed in to the fake
// service, and the environment provider built from the core providers.
#include "core/auth/auth_fixture.h"
#include "core/auth/auth_providers.h"
#include "core/networking/networking_providers.h"
#include "core/realtime/native_web_socket_host.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/session_manager_realtime_session.h"

namespace orvane::test {
namespace {

// Adds a native websocket host on the channel registry of the auth fixture. The host is built
// after the base set-up and dropped before the base tear-down, so it is gone before the base
// starts to dismantle.
class RealtimeOnSessionManager : public AuthServiceTest {
protected:
    void SetUp() override
    {
        AuthServiceTest::SetUp();
        host = std::make_unique<NativeWebSocketHost>(channels.registry);
    }
    void TearDown() override
    {
        host.reset();
        AuthServiceTest::TearDown();
    }
    std::unique_ptr<NativeWebSocketHost> host;
};

TEST_F(RealtimeOnSessionManager, ConnectsWithTheSessionsTokenAndClosesWithoutOne)
{
    auto manager = signedIn();
    auto session = std::make_shared<SessionManagerRealtimeSession>(manager);
    EXPECT_EQ(session->currentAccessToken(), manager->current()->accessToken);

    // Signing in may already have read the profile, so the wait below is for one request more than
    // were counted here.
    const int profileReads = service.requestCount("/auth/me");
    session->refreshProfile(); // started, not waited for
    ASSERT_TRUE(service.waitForRequests(profileReads + 1, 5000, "/auth/me"));

    {
        // The inner block destroys this service before the logout, so the second one starts afresh
        // without a token.
        RealtimeService rt(AppConfig::parse(service.baseUrl()), session, AppLogger::instance());
        rt.start();
        ASSERT_TRUE(waitUntil([&] { return rt.status().isConnected(); }));
        ASSERT_EQ(service.realtime().connections().size(), 1);
        EXPECT_EQ(service.realtime().connections().at(0).token, manager->current()->accessToken);
        EXPECT_EQ(service.realtime().connections().at(0).userId, amy().id);
    }

    runUntil(manager->logout());
    EXPECT_FALSE(session->currentAccessToken());
    RealtimeService rt(AppConfig::parse(service.baseUrl()), session, AppLogger::instance());
    rt.start();
    // A missing token leads to closed with a reason, not to reconnecting, the phase a dropped
    // connection goes to.
    ASSERT_TRUE(waitUntil([&] { return rt.status().phase == RealtimePhase::closed; }));
    EXPECT_EQ(rt.status().reason, QString("会话不存在"));
}

TEST_F(RealtimeOnSessionManager, TheEnvironmentFollowsTheCoreProviders)
{
    auto manager = signedIn();
    ProviderContainer container;
    // The user id is overridden directly, without the auth controller. The manager is the
    // signed-in one, which lets the tokens be compared below.
    container.override(sessionUserIdProvider, std::optional<QString>(amy().id));
    container.override(appConfigProvider, AppConfig::parse(service.baseUrl()));
    container.override(sessionManagerProvider, manager);

    const auto env = container.read(realtimeEnvironmentProvider);
    EXPECT_EQ(env->userId, amy().id);
    ASSERT_TRUE(env->session);
    EXPECT_EQ(env->session->currentAccessToken(), manager->current()->accessToken);
    EXPECT_EQ(env->config->apiBase(), service.baseUrl());

    // Held as a watch, so the service provider keeps a listener while the connection comes up.
    auto watched = container.watch(realtimeServiceProvider);
    const auto rt = watched.read();
    ASSERT_TRUE(rt);
    ASSERT_TRUE(waitUntil([&] { return rt->status().isConnected(); }));
    EXPECT_EQ(service.realtime().connections().last().userId, amy().id);
}

TEST(RealtimeEnvironmentSignedOut, NoUserMeansNoService)
{
    TempHome home;
    ProviderContainer container;
    // An empty optional means signed out. Config and session manager are not overridden here, and
    // the service provider still gives null.
    container.override(sessionUserIdProvider, std::optional<QString>());
    EXPECT_FALSE(container.read(realtimeEnvironmentProvider)->userId);
    EXPECT_FALSE(container.read(realtimeServiceProvider));
}

} // namespace
} // namespace orvane::test
