// The tray channel's native side, called the way the client calls it.
#include "app/desktop_tray.h"

#include "core/keychain/install_fingerprint.h"
#include "core/platform/desktop_tray_channel.h"
#include "core/platform/platform_channels.h"
#include "core/time/clock.h"
#include "support/run_until.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Drives the tray through its platform channel from both ends. `call` sends a method by name
// through the shared registry, and the tray alive at that moment answers, so a test makes its tray
// before it calls. The other way round, a handler plays the client: quitWhenReady asks it to let
// go, and readyToQuit follows its answer or the end of the patience given. That handler is not
// tied to the tray, so the tests that set one clear it at the end.
QCoro::Task<QVariant> call(QString method, QVariantMap args = {})
{
    co_return co_await ChannelRegistry::instance().invokeMethod(desktoptray::channelName(), std::move(method),
                                                                std::move(args));
}

TEST(DesktopTrayTest, ServesTheMachineIdAndTheKeepAliveStateAndNothingElse)
{
    DesktopTray tray;
    const QVariant id = runUntil(call(QStringLiteral("getMachineId")));
    // The id differs between machines, so it is read from its source here. Where that is empty,
    // the channel has to answer null.
    const QString expected = InstallFingerprintSources::current().machineId();
    EXPECT_EQ(id.isNull(), expected.isEmpty());
    EXPECT_EQ(id.toString(), expected);

    QSignalSpy shown(&tray, &DesktopTray::keepAliveChanged);
    QSignalSpy changed(&tray, &DesktopTray::hostChanged);
    runUntil(call(QStringLiteral("setKeepAlive"), {{"enabled", true}, {"online", true}, {"runningBots", 3}}));
    EXPECT_TRUE(tray.keepAlive());
    EXPECT_TRUE(tray.online());
    EXPECT_EQ(tray.runningBots(), 3);
    EXPECT_EQ(tray.tooltip(), QStringLiteral("岚驿 · 本机引擎在线 · 运行中 3 只 Bot"));
    // Only an exact true counts; a count that makes no sense reads as none.
    runUntil(call(QStringLiteral("setKeepAlive"), {{"enabled", "true"}, {"online", 1}, {"runningBots", -4}}));
    EXPECT_FALSE(tray.keepAlive());
    EXPECT_FALSE(tray.online());
    EXPECT_EQ(tray.runningBots(), 0);
    EXPECT_EQ(tray.tooltip(), QStringLiteral("岚驿 · 本机引擎未连接"));
    // Both calls changed the state, on and then off, so each signal comes twice.
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(changed.count(), 2);

    // The folder dialog is the portal's: the channel does not serve it.
    EXPECT_THROW(runUntil(call(QStringLiteral("pickDirectory"), {{"title", "x"}})), MissingPluginException);
}

// The inner braces destroy the tray before the check, which shows that its handler does not
// outlive it.
TEST(DesktopTrayTest, TheChannelGoesWithTheTray)
{
    {
        DesktopTray tray;
    }
    EXPECT_FALSE(ChannelRegistry::instance().hasMethodHandler(desktoptray::channelName()));
}

// The quit path waits for the client's answer (the daemon down), however late.
TEST(DesktopTrayTest, QuitsOnlyOnceTheClientLetGo)
{
    DesktopTray tray;
    bool answered = false;
    desktoptray::setClientHandler([&answered](QString method, QVariantMap) -> QCoro::Task<QVariant> {
        EXPECT_EQ(method, QStringLiteral("requestQuit"));
        // The flag is passed as a parameter because parameters are copied into the coroutine's
        // frame. A capture would live in this temporary lambda, which is gone by the time the
        // sleep ends.
        return [](bool *answered) -> QCoro::Task<QVariant> {
            co_await sleepFor(300);
            *answered = true;
            co_return QVariant();
        }(&answered);
    });
    QSignalSpy ready(&tray, &DesktopTray::readyToQuit);
    // The patience of 5000 is far above the 300 the client takes, so it is the answer that ends
    // the wait.
    tray.quitWhenReady(5000);
    tray.quitWhenReady(5000); // once only
    EXPECT_TRUE(ready.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !ready.isEmpty(); }, 3000));
    EXPECT_TRUE(answered);
    // Leaves time for a second signal, which the repeated request must not cause.
    QTest::qWait(50);
    EXPECT_EQ(ready.count(), 1);
    desktoptray::clearClientHandler();
}

TEST(DesktopTrayTest, QuitsAfterItsPatienceWhenTheClientHangs)
{
    DesktopTray tray;
    auto answered = std::make_shared<bool>(false);
    desktoptray::setClientHandler([answered](QString, QVariantMap) -> QCoro::Task<QVariant> {
        return [](std::shared_ptr<bool> answered) -> QCoro::Task<QVariant> {
            co_await sleepFor(1500);
            *answered = true;
            co_return QVariant();
        }(answered);
    });
    QSignalSpy ready(&tray, &DesktopTray::readyToQuit);
    // Patience ends at 200, the wait below at 1000 and the client answers at 1500, so a signal
    // within that wait can come only from the patience running out.
    tray.quitWhenReady(200);
    EXPECT_TRUE(waitUntil([&] { return !ready.isEmpty(); }, 1000));
    EXPECT_FALSE(*answered);
    // The late answer changes nothing.
    EXPECT_TRUE(waitUntil([&] { return *answered; }, 3000));
    QTest::qWait(20);
    EXPECT_EQ(ready.count(), 1);
    desktoptray::clearClientHandler();
}

} // namespace
} // namespace orvane::test
