// The permission guide as the client shows it: pushed after a launch over the
// first page (once, and on every launch from the disk image), and opened from
// the personal hub without its start button; a scripted native side answers
// on the set-up channel.

#include "core/storage/ui_prefs.h"
#include "features/settings/api/macos_setup_guide.h"
#include "features/settings/api/settings_face.h"
#include "scripted_setup_side.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {
namespace {

// A launch in the page harness: the first page, and the check after it.
class GuideLaunch : public ::testing::Test {
protected:
    // Registered before a page is loaded, since the guide page finds its controller through these
    // providers.
    GuideLaunch() { settings::registerSettingsProviders(page.container().registry()); }

    // The first page (the same item on every launch of one test).
    QQuickItem *context()
    {
        // Loaded once per test. Later launches get the remembered item, or null if the page has
        // since deleted it, as `first` is a QPointer.
        if (!navigator) {
            navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/guide-test/GuideInNavigator.qml")));
            EXPECT_TRUE(navigator) << page.loadErrors().toStdString();
            EXPECT_TRUE(page.waitUntil([&] { return page.findOnScreen(QStringLiteral("launch-context")); }));
            first = page.findOnScreen(QStringLiteral("launch-context"));
        }
        return first;
    }
    // Starts the check after a launch; `done` turns true once it completes.
    void launch()
    {
        // A new flag for each launch, made before the check starts: a QCoro task runs at once and
        // may finish inside this call when there is nothing to show. An earlier check keeps its
        // own flag and cannot set this one.
        done = std::make_shared<bool>(false);
        run = std::make_unique<QCoro::Task<>>(finish(settings::MacOsSetupGuide::maybeShowOnLaunch(context()), done));
    }
    // Static, with its parameters by value, so the coroutine's frame owns the check and the flag
    // and needs nothing of the fixture.
    static QCoro::Task<> finish(QCoro::Task<> check, std::shared_ptr<bool> done)
    {
        co_await check;
        *done = true;
    }
    bool guideShown() { return page.findOnScreen(QStringLiteral("MacOsSetupGuidePage")) != nullptr; }

    PageHarness page;
    // Declared after the page and so destroyed before it, while pages may still hold event
    // subscriptions; the side's stream callbacks keep only a weak reference to its list for that
    // case.
    ScriptedSetupSide side{ChannelRegistry::instance()};
    QQuickItem *navigator = nullptr;
    QPointer<QQuickItem> first;
    std::shared_ptr<bool> done;
    std::unique_ptr<QCoro::Task<>> run;
};

TEST_F(GuideLaunch, TheFirstLaunchShowsItOnceAndWritesThatItWasSeen)
{
    side.status = setupStatus();
    // The test means nothing unless the preference starts out unset.
    ASSERT_FALSE(UiPrefs::readMacOsSetupGuideSeen());
    launch();
    ASSERT_TRUE(page.waitUntil([&] { return guideShown(); }));
    EXPECT_TRUE(UiPrefs::readMacOsSetupGuideSeen()) << "written before the guide shows";
    // The check completes only when the guide is left, so the caller can hold back whatever
    // follows it.
    EXPECT_FALSE(*done) << "the launch waits for the guide";
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("macos-setup-dmg-card")));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("macos-setup-loading"))) << "the launch's status shows at once";
    QQuickItem *start = page.findOnScreen(QStringLiteral("macos-setup-start"));
    ASSERT_TRUE(start);
    page.click(start);
    ASSERT_TRUE(page.waitUntil([&] { return *done; }));
    ASSERT_TRUE(page.waitUntil([&] { return !guideShown(); }));

    // The next launch: nothing, at once.
    launch();
    ASSERT_TRUE(page.waitUntil([&] { return *done; }));
    // A condition that is never met: it just runs the page for 100 ms, in which a late guide would
    // appear.
    page.waitUntil([] { return false; }, 100);
    EXPECT_FALSE(guideShown());
    // The second launch reads the status although the guide was seen, because a start from the
    // disk image has to be noticed on every launch.
    EXPECT_EQ(side.count("getStatus"), 3) << "the two launches and the page's own read";
    // Only the first launch had a page to dismiss.
    EXPECT_EQ(side.count("dismissPermissionGuide"), 1);
    EXPECT_FALSE(runUntil(askFingerprint()).isEmpty()) << "the set-up channel still serves the fingerprint";
}

TEST_F(GuideLaunch, ALaunchFromTheDiskImageShowsItEveryTime)
{
    side.status = setupStatus(true, false);
    // Marked as seen beforehand, so that only isRunningFromDmg can bring the guide up, in both
    // rounds.
    runUntil(UiPrefs::writeMacOsSetupGuideSeen(true));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        launch();
        ASSERT_TRUE(page.waitUntil([&] { return guideShown(); }));
        ASSERT_TRUE(page.waitOnScreen(QStringLiteral("macos-setup-dmg-card")));
        QQuickItem *open = page.findOnScreen(QStringLiteral("macos-setup-open-applications"));
        ASSERT_TRUE(open);
        // Without this the second round would find two "applications" panes and never match the
        // list below.
        side.calls.clear();
        page.click(open);
        ASSERT_TRUE(page.waitUntil([&] { return side.panes() == QStringList{"applications"}; }));
        // Leaves by the back button instead of the start button; the check must complete either
        // way.
        page.click(page.findOnScreen(QStringLiteral("v2-bottom-back-btn")));
        ASSERT_TRUE(page.waitUntil([&] { return *done; }));
        ASSERT_TRUE(page.waitUntil([&] { return !guideShown(); }));
    }
}

TEST_F(GuideLaunch, WithoutANativeSideItShowsOnceByThePreferenceAlone)
{
    // Only the method handler goes, so getStatus has nobody to answer it. The launch then cannot
    // tell whether it runs from the disk image and goes by the preference.
    ChannelRegistry::instance().removeMethodHandler(setupguide::channelName());
    launch();
    ASSERT_TRUE(page.waitUntil([&] { return guideShown(); }));
    // No status: the rows' fallbacks.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("macos-perm-microphone")));
    // The row's "value" property carries the state label that the controller's tests read from the
    // model.
    EXPECT_EQ(page.findOnScreen(QStringLiteral("macos-perm-microphone"))->property("value").toString(), u"点击开启");
    EXPECT_EQ(page.findOnScreen(QStringLiteral("macos-perm-full-disk"))->property("value").toString(), u"去开启");
    page.click(page.findOnScreen(QStringLiteral("macos-setup-start")));
    ASSERT_TRUE(page.waitUntil([&] { return *done; }));
    ASSERT_TRUE(page.waitUntil([&] { return !guideShown(); }));
    launch();
    ASSERT_TRUE(page.waitUntil([&] { return *done; }));
    EXPECT_FALSE(guideShown());
}

TEST_F(GuideLaunch, FromTheHubItLoadsFirstHasNoStartButtonAndWritesNothing)
{
    side.status = setupStatus(false, true, "granted", "denied", "granted", "granted");
    // Holds the first read open, so that the placeholder can be looked at before any status
    // arrives.
    side.holdStatus = true;
    // Loaded directly and not through maybeShowOnLaunch(), so no status is handed in and the page
    // has to read its own.
    QQuickItem *guide = page.load(QStringLiteral("Orvane.Settings"), QStringLiteral("MacOsSetupGuidePage"));
    ASSERT_TRUE(guide) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return side.count("getStatus") == 1; }));
    // find() also returns items that are hidden, which the visibility checks here need; the
    // content, for one, already exists but is not shown.
    QQuickItem *loading = page.find(QStringLiteral("macos-setup-loading"));
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->isVisible()) << "no status yet: the placeholder";
    EXPECT_FALSE(page.find(QStringLiteral("macos-setup-content"))->isVisible());
    // The latch stays set although holdStatus is still true, so the refresh further down is
    // answered without another release.
    side.releaseStatus();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("macos-perm-notifications")));
    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(page.findOnScreen(QStringLiteral("macos-perm-notifications"))->property("value").toString(),
              u"去系统设置");
    EXPECT_EQ(page.findOnScreen(QStringLiteral("macos-perm-full-disk"))->property("value").toString(), u"已开启");
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("macos-setup-start")));
    // Opening it from the hub must not use up the showing on the first launch.
    EXPECT_FALSE(UiPrefs::readMacOsSetupGuideSeen());
    // The bar's refresh reads again.
    side.status = setupStatus();
    // The status was changed before the click, so only a new read can turn the notifications row
    // to granted.
    page.click(page.findOnScreen(QStringLiteral("v2-bottom-refresh-btn")));
    ASSERT_TRUE(page.waitUntil([&] {
        return page.findOnScreen(QStringLiteral("macos-perm-notifications"))->property("value").toString() == u"已开启";
    }));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

} // namespace
} // namespace orvane::test
