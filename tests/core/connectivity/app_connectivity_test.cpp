/*
 * Tests the online flag that combines the HTTP offline state with the phase of the realtime
 * channel. Signing in through a provider builds a realtime service against the fake server; tests
 * then drop, refuse or complete its connection and move the manual clock. A lost channel turns the
 * flag off only after a grace of 2500 ms, and only if that service had been connected before, so
 * many steps sit just inside or well beyond that limit.
 */
#include "core/connectivity/app_connectivity.h"

#include "core/offline/offline_state.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_test_support.h"

namespace orvane::test {
namespace {

// Holds the signed-in user, std::nullopt meaning signed out. The fixture's environment watches it,
// so setting it rebuilds the realtime service.
const StateProvider<std::optional<QString>> connectivityUser{"connectivityUser", std::optional<QString>()};

// The flag over the real realtime service and the fake service, on a manual clock.
class AppConnectivityTest : public RealtimeFixture {
protected:
    AppConnectivityTest()
    {
        // OfflineState is shared by the whole process, so it is put back to online both before and
        // after each test.
        OfflineState::markOnline();
        const auto cfg = std::make_shared<const AppConfig>(config());
        // The session is set only along with a user; without one the environment yields no
        // service.
        container.override(realtimeEnvironmentProvider, [this, cfg](Ref &ref) {
            RealtimeEnvironment env;
            env.userId = ref.watch(connectivityUser);
            env.config = cfg;
            if (env.userId)
                env.session = session;
            return env;
        });
    }
    ~AppConnectivityTest() override { OfflineState::markOnline(); }

    // Handling one event can queue another, so a single pass may stop before a change has reached
    // the flag.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void signIn(std::optional<QString> user)
    {
        container.notifier(connectivityUser)->set(std::move(user));
        settle();
    }
    // Watches the flag (recording every value) and signs in.
    void watchAndSignIn()
    {
        // Listening starts before the sign-in so that a brief false during connecting would be
        // recorded too.
        flag = container.listen(appConnectivityOnlineProvider, [this](const bool &v) { values.push_back(v); });
        signIn(userId);
    }
    std::shared_ptr<RealtimeService> service() { return container.read(realtimeServiceProvider); }
    bool online() { return flag.read(); }
    void connected()
    {
        // A failed ASSERT returns from this helper only; the calling test carries on, with the
        // failure recorded.
        ASSERT_TRUE(service());
        ASSERT_TRUE(waitForPhase(*service(), RealtimePhase::connected));
        settle();
    }

    ProviderContainer container;
    // Declared after the container, so it is destroyed first and never outlives what it listens
    // to.
    ProviderSubscription<bool> flag;
    std::vector<bool> values;
};

TEST_F(AppConnectivityTest, ADropThatHealsWithinTheGraceNeverTurnsTheFlagOff)
{
    watchAndSignIn();
    connected();
    EXPECT_TRUE(online());
    realtime().drop(realtime().latestOpenId());
    ASSERT_TRUE(waitForPhase(*service(), RealtimePhase::reconnecting));
    clock.advance(1250); // the retry, answered with a hello
    ASSERT_TRUE(waitForPhase(*service(), RealtimePhase::connected));
    // Goes far beyond the grace, so a timer that the reconnection had failed to cancel would fire
    // here.
    advanceSettled(clock, 10000, 500);
    EXPECT_TRUE(online());
    // The final value alone would miss a flag that went off and came back.
    EXPECT_TRUE(std::find(values.begin(), values.end(), false) == values.end());
    EXPECT_TRUE(AppConnectivity::isOnline());
}

TEST_F(AppConnectivityTest, AnUnhealedDropTurnsTheFlagOffAfterTwoAndAHalfSecondsAndNotBefore)
{
    watchAndSignIn();
    connected();
    realtime().setAutoHello(false); // the retry opens but never becomes connected
    realtime().drop(realtime().latestOpenId());
    ASSERT_TRUE(waitForPhase(*service(), RealtimePhase::reconnecting));
    clock.advance(1250);
    ASSERT_TRUE(realtime().waitForConnections(2));
    ASSERT_EQ(service()->status().label(), "重连中 #1"); // a later status of the same outage
    // Brings the time since the drop to 2499 ms, one short of the grace. The retry at 1250 must
    // not restart the count: if it did, the flag would stay on until 3750 and the check after the
    // next millisecond would fail.
    clock.advance(2499 - 1250);
    settle();
    EXPECT_TRUE(online());
    EXPECT_TRUE(AppConnectivity::isOnline());
    clock.advance(1);
    settle();
    EXPECT_FALSE(online());
    EXPECT_FALSE(container.notifier(appConnectivityOnlineProvider)->online());
    EXPECT_FALSE(AppConnectivity::online().value());
    EXPECT_FALSE(AppConnectivity::isOnline());

    // Successful HTTP alone does not bring it back: the HTTP flag did not change.
    OfflineState::markOnline();
    settle();
    EXPECT_FALSE(online());
    // The channel connecting again does.
    realtime().sendHello(realtime().latestOpenId());
    ASSERT_TRUE(waitForPhase(*service(), RealtimePhase::connected));
    settle();
    EXPECT_TRUE(online());
    EXPECT_TRUE(AppConnectivity::isOnline());
}

TEST_F(AppConnectivityTest, AChannelThatNeverConnectedLeavesTheFlagToHttp)
{
    session->token = QStringLiteral("revoked"); // every handshake is refused
    watchAndSignIn();
    advanceSettled(clock, 20000, 500);
    // At least three attempts show that the channel was really retrying during the 20 seconds, so
    // the flag stayed on despite repeated failures.
    ASSERT_GE(fake.requestCount("/realtime"), 3);
    EXPECT_EQ(service()->status().phase, RealtimePhase::reconnecting);
    EXPECT_TRUE(online());

    OfflineState::markOffline();
    settle();
    EXPECT_FALSE(online());
    OfflineState::markOnline();
    settle();
    EXPECT_TRUE(online());
}

TEST_F(AppConnectivityTest, ConnectingWhileHttpIsOfflineClearsTheHttpFlag)
{
    realtime().setAutoHello(false);
    OfflineState::markOffline(QDateTime::currentDateTimeUtc());
    watchAndSignIn();
    EXPECT_FALSE(online());
    ASSERT_TRUE(realtime().waitForConnections(1));
    // Lets the open socket run without a hello, to show that opening alone does not clear the HTTP
    // flag.
    runFor(20);
    EXPECT_FALSE(online());
    realtime().sendHello(realtime().latestOpenId());
    connected();
    EXPECT_FALSE(OfflineState::isOffline());
    // The time of the cached data was set together with the offline flag and has to be cleared
    // with it.
    EXPECT_FALSE(OfflineState::cachedAt().value().has_value());
    EXPECT_TRUE(online());
}

TEST_F(AppConnectivityTest, IsOnlineIsFalseAsSoonAsHttpGoesOffline)
{
    EXPECT_TRUE(AppConnectivity::isOnline());
    OfflineState::markOffline();
    // No notifier exists to recompute: the static still answers right.
    EXPECT_TRUE(AppConnectivity::online().value());
    // The observable still says true, so this answer can only come from the HTTP state being
    // consulted at the call.
    EXPECT_FALSE(AppConnectivity::isOnline());
}

TEST_F(AppConnectivityTest, ANewServiceStartsAfresh)
{
    watchAndSignIn();
    connected();
    realtime().setAutoHello(false);
    realtime().drop(realtime().latestOpenId());
    ASSERT_TRUE(waitForPhase(*service(), RealtimePhase::reconnecting));
    // Past the 2500 ms grace, so the flag is off before the service is replaced.
    advanceSettled(clock, 3000, 500);
    ASSERT_FALSE(online());

    // Signing out rebuilds the flag around no service: online again.
    signIn(std::nullopt);
    EXPECT_FALSE(service());
    EXPECT_TRUE(online());
    // Signing in again: a channel that has not connected yet does not count.
    signIn(userId);
    // Twice the grace, with hellos still switched off. The earlier connection belonged to the old
    // service and must not make this one count as dropped.
    advanceSettled(clock, 5000, 500);
    EXPECT_NE(service()->status().phase, RealtimePhase::connected);
    EXPECT_TRUE(online());
}

} // namespace
} // namespace orvane::test
