// The offline banner's probes against the fake service switched down and up,
// on a hand-moved clock.
#include "core/config/app_config.h"
#include "core/keychain/memory_secret_store.h"
#include "core/networking/native_http_channel.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/platform_settings/application_lifecycle.h"
#include "core/realtime/realtime_sync_registry.h"
#include "core/wiring/core_providers.h"
#include "shared/widgets/offline_banner/offline_banner_controller.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_service.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/scoped_time_zone.h"
#include "support/temp_home.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace orvane;
using namespace orvane::test;

namespace {

// Runs the banner's controller in a provider container pointed at the fake service. The cache, the
// offline state and the lifecycle are shared by the process, so they are reset both before and
// after each test.
class OfflineBannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
        ApplicationLifecycle::instance().setOverride(LifecycleState::resumed);
        DesktopNetworkPrefs::bypassProxy().set(true);
        registerNativeHttpChannel(channels.registry);
        ASSERT_TRUE(service.isRunning());
        container = std::make_unique<ProviderContainer>();
        // The address comes from the running service, hence the check before it.
        container->override(appConfigProvider, std::make_shared<AppConfig>(AppConfig::parse(service.baseUrl())));
        for (const QString &target : OfflineBannerController::refreshTargets()) {
            // Each target gets a callback that only notes its name, so refreshed records which
            // reloads ran and in what order.
            registrations.push_back(RealtimeSyncRegistry::instance().registerRefresh(
                target, [this, target](ProviderContainer &, const std::optional<QString> &) { refreshed << target; }));
        }
        watch.emplace(container->watch(offlineBannerProvider));
        banner = container->notifier(offlineBannerProvider);
        ASSERT_TRUE(banner);
    }
    void TearDown() override
    {
        // The watch and the raw notifier pointer come from the container, so both are dropped
        // before it. The callbacks write to this fixture and are released here too.
        watch.reset();
        banner = nullptr;
        registrations.clear();
        container.reset();
        // With the container gone, timers still due within 300 s run out on the clock and the
        // event loop gets a turn. The shared state is reset only after that, so nothing late can
        // change it for the next test.
        clock.advance(300'000);
        runFor(20);
        ApplicationLifecycle::instance().setOverride(std::nullopt);
        OfflineState::markOnline();
        OfflineCache::resetForTesting();
    }

    // Counts requests that reached the service. A probe made while it is stopped is missing here
    // but counted by attemptCount().
    int probes() const { return service.requestCount(QStringLiteral("/health")); }
    // Moves the clock and lets a probe that started finish.
    void pass(qint64 ms)
    {
        // The clock is moved by hand, but the answer to a probe arrives through the event loop, so
        // the wait after it takes real time.
        clock.advance(ms);
        ASSERT_TRUE(waitUntil([this] { return !banner->probing(); }));
    }

    ManualClock clock;
    TempHome home;
    ScopedMemorySecretStore secrets;
    ScopedChannelRegistry channels;
    FakeService service;
    std::unique_ptr<ProviderContainer> container;
    std::vector<RealtimeSyncRegistration> registrations;
    QStringList refreshed;
    // The type is taken from container, which therefore has to be declared above. Being declared
    // later, the watch is also destroyed first.
    std::optional<decltype(container->watch(offlineBannerProvider))> watch;
    OfflineBannerController *banner = nullptr;
};

TEST_F(OfflineBannerTest, ProbesFollowTheScheduleWhileDownAndReloadEverythingWhenUp)
{
    service.stop();
    OfflineState::markOffline();
    EXPECT_TRUE(banner->pillShown());
    EXPECT_EQ(banner->text(), u"已离线 · 只能查看");

    // The pill goes after 4 s; the first probe comes at 6 s.
    pass(4000);
    EXPECT_FALSE(banner->pillShown());
    EXPECT_TRUE(banner->offline());

    // With the service down: 6, 12, 24, 30, 30 seconds after each failure.
    const qint64 pauses[] = {2000, 12000, 24000, 30000, 30000};
    int attempts = 0;
    // The first pause is 2 s because 4 of the first 6 s have already passed. The probes thus fall
    // at 6, 18, 42, 72 and 102 s.
    for (qint64 pause : pauses) {
        pass(pause - 1);
        EXPECT_EQ(banner->attemptCount(), attempts) << "no probe before its time (" << pause << ")";
        pass(1);
        ++attempts;
        EXPECT_EQ(banner->attemptCount(), attempts);
        EXPECT_TRUE(OfflineState::isOffline());
    }
    EXPECT_TRUE(refreshed.isEmpty());

    // Up again: the next probe succeeds, the client is online, and the lists and details reload in order.
    ASSERT_TRUE(service.start());
    // After five failures the pause is still 30 s, so this pass reaches the next probe exactly.
    pass(30000);
    EXPECT_FALSE(OfflineState::isOffline());
    EXPECT_EQ(banner->attemptCount(), 0);
    EXPECT_FALSE(banner->probeScheduled());
    // Comparing whole lists checks the order and also that each target was reloaded once.
    EXPECT_EQ(refreshed, OfflineBannerController::refreshTargets());
    EXPECT_EQ(probes(), 1) << "the down service saw none of the failed probes";
}

TEST_F(OfflineBannerTest, ReconnectResetsTheCountAndIsSingleFlight)
{
    service.stop();
    OfflineState::markOffline();
    pass(6000);
    pass(12000);
    pass(24000);
    // Without a reconnect the next pause would now be 30 s.
    ASSERT_EQ(banner->attemptCount(), 3);

    // "重连" after three failures: the count restarts, so the next pause is 12 s.
    banner->reconnect();
    EXPECT_TRUE(banner->probing());
    EXPECT_EQ(banner->reconnectLabel(), u"连接中…");
    banner->reconnect(); // a second tap while one is in flight does nothing
    ASSERT_TRUE(waitUntil([this] { return !banner->probing(); }));
    // One failure, not two: the second call added no probe of its own. It also shows that the
    // three earlier failures no longer count.
    EXPECT_EQ(banner->attemptCount(), 1);
    EXPECT_EQ(banner->reconnectLabel(), u"重连");
    // The next probe comes 12 s after the failed reconnect, so the 30 s wait from before must not
    // be what decides it.
    pass(11999);
    EXPECT_EQ(banner->attemptCount(), 1);
    pass(1);
    EXPECT_EQ(banner->attemptCount(), 2);

    // "收起" hides the pill for this period; probing goes on; the next period shows it again.
    banner->reconnect();
    ASSERT_TRUE(waitUntil([this] { return !banner->probing(); }));
    banner->collapse();
    EXPECT_FALSE(banner->pillShown());
    EXPECT_TRUE(banner->probeScheduled());
    ASSERT_TRUE(service.start());
    // This probe succeeds and ends the offline period, so the markOffline() below begins a new
    // one, in which the earlier collapse no longer applies.
    banner->reconnect();
    ASSERT_TRUE(waitUntil([] { return !OfflineState::isOffline(); }));
    OfflineState::markOffline();
    EXPECT_TRUE(banner->pillShown());
}

TEST_F(OfflineBannerTest, AnUnexpectedFailureIsLoggedAndRescheduled)
{
    LogCapture log;
    int calls = 0;
    // The lambda has no co_await or co_return, so it is an ordinary function: it throws during the
    // call itself, before there is a task to await. The controller has to catch that as well.
    banner->setProbe([&calls]() -> QCoro::Task<> {
        ++calls;
        throw std::logic_error("probe exploded");
    });
    OfflineState::markOffline();
    pass(6000);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(banner->attemptCount(), 1) << "counted as a failed probe";
    EXPECT_TRUE(banner->probeScheduled()) << "and another one is scheduled";
    EXPECT_TRUE(log.anyContains(QStringLiteral("probe exploded")));
    // The pause is the same 12 s as after a probe that failed in the usual way.
    pass(12000);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(banner->probing());
}

TEST_F(OfflineBannerTest, TheBackgroundStopsProbesAndTheForegroundProbesAtOnce)
{
    service.stop();
    OfflineState::markOffline();
    pass(6000);
    ASSERT_EQ(banner->attemptCount(), 1);
    ApplicationLifecycle::instance().setOverride(LifecycleState::hidden);
    ASSERT_TRUE(waitUntil([this] { return !banner->foreground(); }));
    EXPECT_FALSE(banner->probeScheduled());
    // Twice the longest pause, so any probe still scheduled would have run by now.
    pass(60000);
    EXPECT_EQ(banner->attemptCount(), 1);

    ApplicationLifecycle::instance().setOverride(LifecycleState::resumed);
    ASSERT_TRUE(waitUntil([this] { return banner->foreground(); }));
    // The clock has not moved since the return to the foreground, so this probe did not wait for a
    // timer.
    ASSERT_TRUE(waitUntil([this] { return !banner->probing(); }));
    // The count was 1 before the pause too; had it been carried on, it would now read 2.
    EXPECT_EQ(banner->attemptCount(), 1) << "reset to 0, then one failure";
    EXPECT_TRUE(banner->probeScheduled());
}

TEST_F(OfflineBannerTest, TheTextShowsTheCacheTimeInLocalTime)
{
    // The local zone is set to that of the timestamp, so the text reads 09:05 whatever zone the
    // machine uses.
    ScopedTimeZone zone("Asia/Shanghai");
    const QDateTime at(QDate(2026, 3, 7), QTime(9, 5), QTimeZone("Asia/Shanghai"));
    // The hour and minute are padded to two digits, the month and day are not.
    EXPECT_EQ(OfflineBannerController::textFor(at), u"已离线 · 显示 3月7日 09:05 的内容");
    EXPECT_EQ(OfflineBannerController::textFor(std::nullopt), u"已离线 · 只能查看");
}

} // namespace
