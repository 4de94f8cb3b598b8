// This desktop's answers to the permission guide, on a session bus of the
// test's own (a dbus-daemon that activates nothing): notifications are granted
// while python3-dbusmock's notification server answers and denied once it has
// stopped, each change told on the guide's event stream; the set-up channel
// keeps serving the install fingerprint beside the guide's methods.

#include "core/local_notifications/notification_daemons.h"
#include "core/media/native/native_setup_guide.h"
#include "core/platform/setup_guide_channel.h"
#include "features/settings/api/macos_setup_guide.h"
#include "scripted_setup_side.h"
#include "support/fake_channels.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Registers the real guide on a private bus and reads it back through the same channel calls the
// client makes. The bus is declared first, so it outlives the guide that is connected to it.
class NativeSetupGuideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so nothing runs against
        // a bus that did not start.
        if (!bus.error.isEmpty())
            GTEST_FAIL() << bus.error.toStdString();
        guide = registerNativeSetupGuide(channels.registry, bus.connect());
        // The guide's methods are handed to the fingerprint's registration because both are served
        // on one channel by one handler.
        registerInstallFingerprintChannel(channels.registry, installation.sources(), nullptr,
                                          NativeSetupGuide::methods(guide));
        StreamCallbacks callbacks;
        callbacks.onEvent = [this](const QVariant &event) { events << event.toString(); };
        // Dropping the returned subscription is what ends the listening, so it is kept in a
        // member.
        subscription = channels.registry.listen(setupguide::eventChannelName(), QStringLiteral("test-listener"),
                                                std::move(callbacks));
    }
    QString notifications()
    {
        const auto status = runUntil(settings::MacOsSetupGuide::fetchStatus());
        // A text that no state uses, so a failed read cannot pass for "denied".
        return status ? status->notifications : QStringLiteral("no status");
    }
    QVariant call(const QString &method, const QVariantMap &args = {})
    {
        // Lets a native error through to the caller, which the check for an unknown method relies
        // on.
        return runUntil(channels.registry.invokeMethod(setupguide::channelName(), method, args));
    }

    PrivateSessionBus bus;
    TestInstallation installation;
    ScopedChannelRegistry channels;
    std::shared_ptr<NativeSetupGuide> guide;
    std::unique_ptr<StreamSubscription> subscription;
    QStringList events;
};

TEST_F(NativeSetupGuideTest, NotificationsFollowTheServerOnTheSessionBusAndEachChangeIsTold)
{
    // Holds because the private bus has no server and activates none, whatever the desktop running
    // the test offers.
    EXPECT_EQ(notifications(), u"denied") << "no server on the bus";

    auto daemon = std::make_unique<MockNotificationDaemon>(bus);
    ASSERT_TRUE(daemon->error.isEmpty()) << daemon->error.toStdString();
    // Waits for the event, not for the state, since the change has to be told. The 5000 ms leave
    // room for a Python process to start and take its name on the bus.
    ASSERT_TRUE(waitUntil([&] { return events.contains(u"statusChanged"); }, 5000));
    EXPECT_EQ(notifications(), u"granted");
    EXPECT_EQ(call(QStringLiteral("requestNotifications")).toString(), u"granted");

    // Otherwise the event from the server's start would satisfy the next wait at once.
    events.clear();
    daemon.reset();
    ASSERT_TRUE(waitUntil([&] { return events.contains(u"statusChanged"); }, 5000));
    EXPECT_EQ(notifications(), u"denied");
}

TEST_F(NativeSetupGuideTest, TheRestOfTheStatusIsThisDesktopsOwnAndTheFingerprintStillAnswers)
{
    const auto status = runUntil(settings::MacOsSetupGuide::fetchStatus());
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->isRunningFromDmg);
    EXPECT_TRUE(status->isInApplications);
    EXPECT_EQ(status->localNetwork, u"granted");
    EXPECT_EQ(status->fullDiskAccess, u"optional");
    // Depends on the machine running the test, so both are accepted, but "notDetermined" is not.
    EXPECT_TRUE(status->microphone == u"granted" || status->microphone == u"denied");
    EXPECT_EQ(call(QStringLiteral("requestLocalNetwork")).toString(), u"granted");
    // The method is known but opens no pane here, and it says so with false instead of an error.
    EXPECT_EQ(call(QStringLiteral("openSystemSettings"), {{"pane", "microphone"}}), QVariant(false));
    EXPECT_EQ(call(QStringLiteral("dismissPermissionGuide")), QVariant(true));
    // A name that neither the fingerprint nor the guide serves must still be reported as missing.
    EXPECT_THROW(call(QStringLiteral("openSettings")), MissingPluginException);

    EXPECT_FALSE(runUntil(askFingerprint()).isEmpty());
    // A listener that leaves hears nothing more.
    EXPECT_EQ(guide->listenerCount(), 1);
    // The guide counts its listeners by their live subscriptions, so the count falls as soon as
    // this one is dropped.
    subscription.reset();
    EXPECT_EQ(guide->listenerCount(), 0);
}

} // namespace
} // namespace orvane::test
