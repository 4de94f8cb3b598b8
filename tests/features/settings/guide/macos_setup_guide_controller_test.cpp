// The permission guide's controller over a scripted native side of the set-up
// channel: what each row says and what a tap asks for, the single running
// local-network request, the reloads on a native change and on resume, and
// that the guide leaves the channel's own handler (the install fingerprint,
// the secure text input) as it found it.

#include "core/providers/provider_container.h"
#include "core/realtime/app_lifecycle.h"
#include "features/settings/api/macos_setup_guide.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/guide/macos_setup_guide_controller.h"
#include "scripted_setup_side.h"
#include "support/fake_channels.h"
#include "support/fake_lifecycle.h"
#include "support/run_until.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using settings::MacOsSetupGuideController;
using settings::MacOsSetupStatus;
using settings::SetupPermission;

// Tests reach the controller through its provider while a ScriptedSetupSide answers the channel.
// The usual order is to set side.status and side.failing, call open(), act on the controller, then
// compare side.calls or the row labels. The registry comes first among the members because the
// side registers its handlers in it and takes them out again in its destructor.
class GuideController : public ::testing::Test {
protected:
    GuideController()
    {
        settings::registerSettingsProviders(container.registry());
        // Puts the fake in place of the app's lifecycle, so that a test can play a resume with
        // lifecycle->show().
        container.override(appLifecycleProvider, lifecycle);
    }
    // The page opens: the controller reads the status once.
    MacOsSetupGuideController *open(const QVariant &status)
    {
        // Set before the watch, because watching the provider starts the first read and that read
        // must meet this answer.
        side.status = status;
        // Kept in a member: the controller lives as long as this subscription, which close()
        // relies on.
        watch = container.watch(settings::macOsSetupGuideProvider);
        auto *guide = container.notifier(settings::macOsSetupGuideProvider);
        // Both halves are needed. The side records a call before it answers, so the count alone
        // can be reached while the placeholder still shows. The exact count also means that
        // side.calls must hold no earlier getStatus when open() is called.
        EXPECT_TRUE(waitUntil([&] { return side.count("getStatus") == 1 && !guide->placeholder(); }));
        return guide;
    }
    // The page goes.
    void close()
    {
        // Fetched while the provider is still watched. The QPointer turns null when the controller
        // is deleted, which gives close() something to wait for.
        QPointer<MacOsSetupGuideController> guide = container.notifier(settings::macOsSetupGuideProvider);
        watch.close();
        EXPECT_TRUE(waitUntil([&] { return guide.isNull(); }));
    }
    // Reads a label the way a view would: the role's number is looked up by its name, "row", and
    // the row value is unpacked from the model's data. Row 0 is the microphone, 1 the
    // notifications and 2 the local network.
    static QString label(MacOsSetupGuideController *guide, int row)
    {
        return guide->permissions()
            ->data(guide->permissions()->index(row), guide->permissions()->roleNames().key("row"))
            .value<settings::MacOsSetupPermissionRow>()
            .label;
    }

    ScopedChannelRegistry channels;
    ScriptedSetupSide side{channels.registry};
    std::shared_ptr<FakeLifecycle> lifecycle = std::make_shared<FakeLifecycle>();
    ProviderContainer container;
    Subscription watch;
};

TEST(GuideStatus, ReadsTheMapStrictlyAndFillsWhatIsAbsent)
{
    // Booleans count only as the boolean true; absent states take their defaults.
    const auto sparse = MacOsSetupStatus::fromMap(QVariantMap{{"isRunningFromDmg", "true"}, {"isInApplications", 1}});
    // A boolean of the wrong type does not spoil the map, while a text of the wrong type does, as
    // the loop at the end shows.
    ASSERT_TRUE(sparse);
    // QVariant::toBool() would turn both the text "true" and the number 1 into true, so these two
    // checks fail if the reading ever converts instead of testing the type.
    EXPECT_FALSE(sparse->isRunningFromDmg);
    EXPECT_FALSE(sparse->isInApplications);
    EXPECT_EQ(sparse->microphone, u"notDetermined");
    EXPECT_EQ(sparse->localNetwork, u"notDetermined");
    // The one state whose default is not "notDetermined"; its row then offers to open the access
    // instead of asking for it.
    EXPECT_EQ(sparse->fullDiskAccess, u"optional");
    const auto nulls = MacOsSetupStatus::fromMap(
        QVariantMap{{"notifications", QVariant::fromValue(nullptr)}, {"appPath", QVariant::fromValue(nullptr)}});
    // An explicit null counts as absent: the state takes its default, and a null appPath does not
    // reject the map as the number 7 does below.
    ASSERT_TRUE(nulls);
    EXPECT_EQ(nulls->notifications, u"notDetermined");
    EXPECT_EQ(MacOsSetupStatus::fromMap(setupStatus(true))->isRunningFromDmg, true);

    // Anything that is not text where text belongs makes no status at all.
    for (const QVariant &bad :
         {QVariant(), QVariant(QStringLiteral("granted")), QVariant(QVariantMap{{"microphone", true}}),
          QVariant(QVariantMap{{"appPath", 7}}), QVariant(QVariantMap{{"fullDiskAccess", QVariantList{}}})})
        EXPECT_FALSE(MacOsSetupStatus::fromMap(bad)) << bad.toString().toStdString();
}

TEST(GuideStatus, RowLabelsFollowTheirStates)
{
    struct Case {
        SetupPermission row;
        // Empty stands for having no status at all, which must still give a usable label.
        std::optional<QString> state;
        bool requesting;
        const char *label;
    };
    // The same word can read differently by row: "requested" still offers the microphone's prompt
    // but sends the local network to the system settings. An unknown word falls back to the offer
    // to ask, and a running request wins even over "granted".
    const Case cases[] = {
        {SetupPermission::Microphone, "granted", false, "已开启"},
        {SetupPermission::Microphone, "denied", false, "去系统设置"},
        {SetupPermission::Microphone, "requested", false, "点击开启"},
        {SetupPermission::Notifications, "notDetermined", false, "点击开启"},
        {SetupPermission::Notifications, std::nullopt, false, "点击开启"},
        {SetupPermission::LocalNetwork, "requested", false, "去系统设置"},
        {SetupPermission::LocalNetwork, "denied", false, "去系统设置"},
        {SetupPermission::LocalNetwork, "somethingNew", false, "点击开启"},
        {SetupPermission::LocalNetwork, "granted", true, "请求中…"},
        {SetupPermission::FullDiskAccess, "optional", false, "去开启"},
        {SetupPermission::FullDiskAccess, std::nullopt, false, "去开启"},
        {SetupPermission::FullDiskAccess, "granted", false, "已开启"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(settings::setupPermissionLabel(c.row, c.state, c.requesting), QString::fromUtf8(c.label))
            << int(c.row) << " " << c.state.value_or("none").toStdString();
}

TEST(GuideStatus, FetchStatusNeverThrows)
{
    // fetchStatus() takes no registry, yet it reaches what is registered here: the scoped registry
    // serves as the process-wide one while it lives.
    ScopedChannelRegistry channels;
    // Has to run before the scripted side is built, as that is what puts a handler on the channel.
    EXPECT_FALSE(runUntil(settings::MacOsSetupGuide::fetchStatus())) << "no native side";
    ScriptedSetupSide side(channels.registry);
    side.status = setupStatus(true);
    EXPECT_TRUE(runUntil(settings::MacOsSetupGuide::fetchStatus())->isRunningFromDmg);
    // The side now throws a PlatformException for this method, and fetchStatus() must turn it into
    // an empty result.
    side.failing << QStringLiteral("getStatus");
    EXPECT_FALSE(runUntil(settings::MacOsSetupGuide::fetchStatus())) << "a native error";
}

// Each tap asks the system or opens the settings pane its state calls for.
TEST_F(GuideController, ATapAsksOrOpensThePaneItsStateCallsFor)
{
    struct Case {
        const char *what;
        QVariant status;
        QString key;
        QStringList failing;
        QStringList methods; // after the page's first getStatus
    };
    const QString mic = QStringLiteral("macos-perm-microphone");
    const QString notes = QStringLiteral("macos-perm-notifications");
    const QString net = QStringLiteral("macos-perm-local-network");
    const QString disk = QStringLiteral("macos-perm-full-disk");
    const QVariantMap undetermined = setupStatus(false, true, "notDetermined", "notDetermined", "notDetermined");
    const QVariantMap denied = setupStatus(false, true, "denied", "denied", "denied", "optional");
    // Having no status is not the same as "notDetermined": the microphone and the notifications
    // then go straight to their panes, while the local network is still asked for. The failing
    // entries pin the order too, with the pane opened before the reload.
    const Case cases[] = {
        {"asks for the microphone, then reloads", undetermined, mic, {}, {"requestMicrophone", "getStatus"}},
        {"asks for notifications, then reloads", undetermined, notes, {}, {"requestNotifications", "getStatus"}},
        {"a refused microphone opens its pane", denied, mic, {}, {"openSystemSettings"}},
        {"no status: the microphone's pane", QVariant(), mic, {}, {"openSystemSettings"}},
        {"no status: the notifications' pane", QVariant(), notes, {}, {"openSystemSettings"}},
        {"no status: a local-network request", QVariant(), net, {}, {"requestLocalNetwork", "getStatus"}},
        {"a requested local network opens its pane, no second ask",
         setupStatus(false, true, "granted", "granted", "requested"),
         net,
         {},
         {"openSystemSettings"}},
        {"a failed request still reloads",
         undetermined,
         mic,
         {"requestMicrophone"},
         {"requestMicrophone", "getStatus"}},
        {"a failed local-network request opens the pane",
         undetermined,
         net,
         {"requestLocalNetwork"},
         {"requestLocalNetwork", "openSystemSettings", "getStatus"}},
        {"full disk access opens the native guide", denied, disk, {}, {"openFullDiskAccessGuide"}},
        {"a failed native guide falls back to the pane",
         denied,
         disk,
         {"openFullDiskAccessGuide"},
         {"openFullDiskAccessGuide", "openSystemSettings"}},
        {"a granted row does nothing", setupStatus(), mic, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // open() waits for exactly one getStatus, so the calls of the round before must be gone
        // first.
        side.calls.clear();
        side.failing = c.failing;
        MacOsSetupGuideController *guide = open(c.status);
        // Drops the page's own first read, which leaves only what the tap causes.
        side.calls.clear();
        guide->tapPermission(c.key);
        // At least, not exactly, so that a surplus call fails in the comparison below with both
        // lists printed instead of as a timeout here.
        ASSERT_TRUE(waitUntil([&] { return side.methods().size() >= c.methods.size(); }));
        // Gives a surplus call time to turn up. For the granted row the wait above is met at once,
        // 0 calls being enough, so this pause is what would reveal an unwanted one.
        runFor(20);
        EXPECT_EQ(side.methods(), c.methods);
        // The next round needs a new controller with a first read of its own.
        close();
    }
}

TEST_F(GuideController, PanesAreNamedAfterTheirRowsAndADeniedLocalNetworkOpensItsPane)
{
    MacOsSetupGuideController *guide = open(setupStatus(false, false, "denied", "denied", "notDetermined", "optional"));
    // This is a successful answer and not a native error, so it covers another path to the pane
    // than the failed request in the table above.
    side.localNetworkAnswer = QStringLiteral("denied");
    guide->tapPermission(QStringLiteral("macos-perm-microphone"));
    guide->tapPermission(QStringLiteral("macos-perm-notifications"));
    guide->tapPermission(QStringLiteral("macos-perm-local-network"));
    guide->openApplications();
    // Makes the native guide fail, so that the full-disk tap also ends in a pane and adds the
    // fifth name.
    side.failing << QStringLiteral("openFullDiskAccessGuide");
    guide->tapPermission(QStringLiteral("macos-perm-full-disk"));
    ASSERT_TRUE(waitUntil([&] { return side.panes().size() == 5; }));
    // Compared in call order: the local-network tap must get through its request and on to its
    // pane before openApplications() adds its own. The scripted side allows this by answering
    // without suspending when nothing is held.
    EXPECT_EQ(side.panes(),
              (QStringList{"microphone", "notifications", "localNetwork", "applications", "fullDiskAccess"}));
    // A failing settings call changes nothing on the page.
    side.failing << QStringLiteral("openSystemSettings");
    guide->openApplications();
    runFor(20);
    EXPECT_FALSE(guide->inApplications());
    EXPECT_EQ(label(guide, 0), u"去系统设置");
}

TEST_F(GuideController, TwoQuickLocalNetworkTapsSendOneRequest)
{
    MacOsSetupGuideController *guide = open(setupStatus(false, true, "granted", "granted", "notDetermined"));
    EXPECT_EQ(label(guide, 2), u"点击开启");
    // Keeps the first request unanswered, so the second tap meets one that is still running.
    side.holdLocalNetwork = true;
    side.calls.clear();
    guide->tapPermission(QStringLiteral("macos-perm-local-network"));
    guide->tapPermission(QStringLiteral("macos-perm-local-network"));
    EXPECT_TRUE(guide->requestingLocalNetwork());
    EXPECT_EQ(label(guide, 2), u"请求中…");
    runFor(20);
    // No getStatus either: the reload waits for the request to be answered.
    EXPECT_EQ(side.methods(), QStringList{"requestLocalNetwork"});

    // Changed before the release, because the reload that follows the answer reads it.
    side.status = setupStatus();
    side.release();
    ASSERT_TRUE(waitUntil([&] { return side.count("getStatus") == 1 && label(guide, 2) == u"已开启"; }));
    EXPECT_FALSE(guide->requestingLocalNetwork());
    EXPECT_EQ(side.count("requestLocalNetwork"), 1);
    EXPECT_TRUE(side.panes().isEmpty()) << "granted: no pane";
}

TEST_F(GuideController, ANativeChangeAndAResumeReloadAndAFailedReadKeepsTheRows)
{
    MacOsSetupGuideController *guide = open(setupStatus(false, true, "granted", "denied"));
    EXPECT_EQ(label(guide, 1), u"去系统设置");
    // Without a listener statusChanged() would reach nobody, and the wait below would only time
    // out.
    ASSERT_EQ(side.listeners(), 1);

    side.status = setupStatus();
    side.statusChanged();
    ASSERT_TRUE(waitUntil([&] { return label(guide, 1) == u"已开启"; }));
    // One read from opening and one from the event: a single change must not reload twice.
    EXPECT_EQ(side.count("getStatus"), 2);

    side.status = setupStatus(false, false);
    lifecycle->show();
    // The count rises when the call arrives, before its answer reaches the page, hence the second
    // wait for the value itself.
    ASSERT_TRUE(waitUntil([&] { return side.count("getStatus") == 3; }));
    ASSERT_TRUE(waitUntil([&] { return !guide->inApplications(); }));

    side.failing << QStringLiteral("getStatus");
    guide->reload();
    ASSERT_TRUE(waitUntil([&] { return side.count("getStatus") == 4; }));
    // A failed read leaves no visible sign to wait for, so the failure is simply given time to
    // arrive.
    runFor(20);
    EXPECT_FALSE(guide->placeholder());
    EXPECT_EQ(label(guide, 1), u"已开启") << "the last status stays";
}

TEST_F(GuideController, AStatusGivenAtOpeningShowsAtOnceAndNoneShowsThePlaceholder)
{
    side.holdLocalNetwork = false;
    side.failing << QStringLiteral("getStatus");
    // Done by hand because open() returns only once the placeholder has gone, and here it must be
    // seen first.
    watch = container.watch(settings::macOsSetupGuideProvider);
    auto *guide = container.notifier(settings::macOsSetupGuideProvider);
    EXPECT_TRUE(guide->placeholder()) << "nothing known before the first read";
    // A first read that fails ends the placeholder too; otherwise the page would load for ever
    // without a native side.
    ASSERT_TRUE(waitUntil([&] { return !guide->placeholder(); }));
    EXPECT_EQ(label(guide, 0), u"点击开启") << "no status: the fallbacks";
    EXPECT_FALSE(guide->inApplications());
    close();

    watch = container.watch(settings::macOsSetupGuideProvider);
    guide = container.notifier(settings::macOsSetupGuideProvider);
    // getStatus is still set to fail, so what shows from here on can come only from the status
    // handed in.
    guide->start(settings::MacOsSetupInitialStatus(MacOsSetupStatus::fromMap(setupStatus(true))));
    EXPECT_FALSE(guide->placeholder());
    EXPECT_TRUE(guide->runningFromDmg());
    EXPECT_EQ(label(guide, 0), u"已开启");
}

// The set-up channel also carries the install fingerprint and the secure
// text input of the sign-in page: the guide only adds a listener of its own.
TEST_F(GuideController, ClosingTheGuideDismissesItAndLeavesTheChannelsHandlerServing)
{
    // Taken before the guide opens, to compare with the answer after it has closed.
    const QString before = runUntil(askFingerprint());
    ASSERT_FALSE(before.isEmpty());
    open(setupStatus());
    EXPECT_EQ(side.listeners(), 1);
    close();
    ASSERT_TRUE(waitUntil([&] { return side.count("dismissPermissionGuide") == 1; }));
    EXPECT_EQ(side.listeners(), 0) << "its own listener goes with it";

    EXPECT_EQ(runUntil(askFingerprint()), before);
    // Goes through the same channel to the SecureTextInput that the side handed over at
    // registration, which proves that the handler itself is still in place.
    runUntil(ChannelRegistry::instance().invokeMethod(installFingerprintChannelName,
                                                      QStringLiteral("setSecureTextInput"), {{"enabled", true}}));
    EXPECT_TRUE(side.secureInput->requested());
    // A change told after the page went reaches nobody and reads nothing.
    side.statusChanged();
    runFor(20);
    // The one read is from opening; side.calls is not cleared in this test.
    EXPECT_EQ(side.count("getStatus"), 1);
}

} // namespace
} // namespace orvane::test
