// The usage controller in a container of its own with the realtime channel of
// the development service: the cached figures first, the entitlement events
// that reload silently, what a failed load shows or reports, and answers that
// land out of order.

#include "core/actions/action_state.h"
#include "features/live_feature_fixture.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/compute_usage_controller.h"
#include "held_entitlement_api.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_storage.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace orvane::test {
namespace {

using settings::ComputeUsageController;

// Drives the usage controller through opening, refresh, pull, retry and realtime events and checks
// the figures, the view and the way a failure is told. Most tests replace the repository with a
// HeldEntitlementApi, which answers at once from balance or failure, or waits for the test when
// hold is set. A failure can surface as the error view, as a message in reported or as a toast, so
// silence means that the last two are both unchanged. The tests at the end run the same controller
// over the development service, where a stored balance change triggers the reload.
class ComputeUsageTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override
    {
        settings::registerSettingsProviders(registry);
        // Replaces the repository just registered, so the order of these two steps matters.
        container.override(settings::entitlementRepositoryProvider, api);
        // Collects the user's text of errors passed to ActionFeedback. It captures this, which is
        // why TearDown clears the sink.
        ActionFeedback::setErrorSink(
            [this](const std::exception_ptr &error) { reported << ActionFeedback::userMessage(error); });
        // The toast counter and overlay are static and would otherwise carry over from the test
        // before.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
    }
    void TearDown() override
    {
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
        ActionFeedback::setErrorSink({});
        LiveFeatureTest::TearDown();
    }
    ComputeUsageController *openUsage() { return open(settings::computeUsageProvider); }
    // The coral toasts shown so far (every one counts, whatever it says).
    static int toasts() { return OrvaneToast::sequenceCounter(); }
    static QString toastText()
    {
        return OrvaneToast::overlayToast() ? OrvaneToast::overlayToast()->message : QString();
    }
    // The kind of failure with a code and a message of its own: the controller passes it to the
    // error sink.
    static std::exception_ptr serviceFailure()
    {
        return std::make_exception_ptr(
            ApiException(QStringLiteral("CREDITS_UNAVAILABLE"), QStringLiteral("算力服务暂时不可用")));
    }
    // Any other exception: it has no text for the user, so the controller falls back on a fixed
    // toast.
    static std::exception_ptr clientFailure() { return std::make_exception_ptr(std::runtime_error("socket gone")); }

    std::shared_ptr<HeldEntitlementApi> api = std::make_shared<HeldEntitlementApi>();
    QStringList reported;
};

TEST_F(ComputeUsageTest, AnEntitlementEventReloadsSilentlyAlsoWhenTheLoadFails)
{
    ComputeUsageController *usage = openUsage();
    ASSERT_TRUE(waitUntil([&] { return usage->view() == ComputeUsageController::View::Overview; }));
    EXPECT_EQ(usage->balanceText(), QStringLiteral("24.5 点"));
    connectRealtime();
    // Taken once the channel is connected, so that the count below covers only what the push
    // causes.
    const size_t before = api->calls.size();

    // 12.004 reads as "12 点": the remainder is lost in rounding, and no trailing decimals are
    // shown.
    api->balance = 12.004;
    push({{"kind", "entitlement_changed"}, {"reason", "sandbox_billing"}});
    ASSERT_TRUE(waitUntil([&] { return usage->balanceText() == QStringLiteral("12 点"); }));
    EXPECT_TRUE(usage->lowBalance());
    // One event leads to exactly one load.
    EXPECT_EQ(api->calls.size(), before + 1);

    // A failing reload, of either kind, says nothing and keeps the figures.
    const int shown = toasts();
    for (const std::exception_ptr &failure : {serviceFailure(), clientFailure()}) {
        api->failure = failure;
        const size_t calls = api->calls.size();
        // Sent without a reason this time: the kind alone is enough to reload.
        push({{"kind", "entitlement_changed"}});
        // Both conditions are needed: refreshing is also false before the load starts, and the
        // call count rises before its failure has been handled.
        ASSERT_TRUE(waitUntil([&] { return api->calls.size() == calls + 1 && !usage->refreshing(); }));
        settle();
        EXPECT_EQ(usage->view(), ComputeUsageController::View::Overview);
        EXPECT_EQ(usage->balanceText(), QStringLiteral("12 点"));
    }
    EXPECT_EQ(toasts(), shown);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'|').toStdString();
}

// The bar's refresh and a pull are silent while figures are shown; a normal
// load that fails after a silent one brought the figures reports its failure.
TEST_F(ComputeUsageTest, ANormalLoadThatFailsWithFiguresShownReportsItInTheErrorTone)
{
    api->hold = true;
    ComputeUsageController *usage = openUsage();
    // reports is the expected size of reported, toast the expected text. Each failure takes one
    // way only: the service's goes to the sink and leaves no toast, the client's does the reverse.
    struct Case {
        std::exception_ptr failure;
        int reports;
        const char *toast;
    } cases[] = {{serviceFailure(), 1, ""}, {clientFailure(), 0, "刷新失败，请重试"}};
    for (const Case &c : cases) {
        // Index of this round's normal load. The first round counts on the opening load not being
        // recorded yet: first is 0, with the pull as call 1. In the second round first is 2, the
        // retry is call 2 and the pull call 3.
        const size_t first = api->calls.size();
        if (first > 0)
            usage->retry(); // as the error view's retry: a normal load
        ASSERT_TRUE(waitUntil([&] { return api->calls.size() == first + 1; }));
        usage->pull();
        ASSERT_TRUE(waitUntil([&] { return api->calls.size() == first + 2; }));
        // The silent load is answered first, so figures are on screen when the normal one fails.
        api->calls[first + 1]->answer(24.5);
        ASSERT_TRUE(waitUntil([&] { return usage->view() == ComputeUsageController::View::Overview; }));
        api->calls[first]->fail(c.failure);
        ASSERT_TRUE(waitUntil([&] { return !usage->refreshing(); }));
        settle();
        EXPECT_EQ(reported.size(), c.reports);
        EXPECT_EQ(toastText(), QString::fromUtf8(c.toast));
        EXPECT_EQ(usage->view(), ComputeUsageController::View::Overview);
        EXPECT_EQ(usage->balanceText(), QStringLiteral("24.5 点"));
        // Each round expects its own count and text, so nothing may stay behind from the round
        // before.
        reported.clear();
        OrvaneToast::dismiss();
    }
    if (!reported.isEmpty())
        ADD_FAILURE() << reported.join(u'|').toStdString();

    // With the figures shown the bar's refresh and a pull fail in silence.
    const int shown = toasts();
    // First the refresh, then the pull, under the same expectations.
    for (int i = 0; i < 2; ++i) {
        const size_t before = api->calls.size();
        if (i == 0)
            usage->refresh();
        else
            usage->pull();
        ASSERT_TRUE(waitUntil([&] { return api->calls.size() == before + 1; }));
        // The earlier calls have all been answered, so the newest one is the load just started.
        api->calls.back()->fail(serviceFailure());
        ASSERT_TRUE(waitUntil([&] { return !usage->refreshing(); }));
    }
    settle();
    EXPECT_EQ(toasts(), shown);
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(usage->balanceText(), QStringLiteral("24.5 点"));
}

TEST_F(ComputeUsageTest, AFirstLoadThatFailsIsTheErrorViewOnlineAndTheOfflineStateOffline)
{
    // Set before opening, so the very first load fails and there are no figures to fall back on.
    api->failure = serviceFailure();
    ComputeUsageController *usage = openUsage();
    EXPECT_EQ(usage->view(), ComputeUsageController::View::Placeholder);
    ASSERT_TRUE(waitUntil([&] { return usage->view() == ComputeUsageController::View::Failed; }));
    EXPECT_EQ(usage->errorInfo().message, QStringLiteral("算力服务暂时不可用"));
    EXPECT_EQ(usage->errorInfo().code, QStringLiteral("CREDITS_UNAVAILABLE"));
    EXPECT_TRUE(reported.isEmpty()) << "the error view says it, no toast";

    // While there are no figures, the view follows the connection: Failed turns into Offline and
    // back again.
    OfflineState::markOffline();
    ASSERT_TRUE(waitUntil([&] { return usage->view() == ComputeUsageController::View::Offline; }));
    OfflineState::markOnline();
    ASSERT_TRUE(waitUntil([&] { return usage->view() == ComputeUsageController::View::Failed; }));

    // The failure stays set until it is cleared here, so a retry before this line would fail
    // again.
    api->failure = nullptr;
    usage->retry();
    ASSERT_TRUE(waitUntil([&] { return usage->view() == ComputeUsageController::View::Overview; }));
    EXPECT_EQ(usage->balanceText(), QStringLiteral("24.5 点"));
    EXPECT_FALSE(usage->cached());
}

// Two loads in flight: the one that started later wins whatever order the
// answers come in.
TEST_F(ComputeUsageTest, AnAnswerOlderThanTheOneShownIsDropped)
{
    api->hold = true;
    ComputeUsageController *usage = openUsage();
    ASSERT_TRUE(waitUntil([&] { return api->calls.size() == 1; }));
    // The opening load is still held, so two loads now run side by side.
    usage->refresh();
    ASSERT_TRUE(waitUntil([&] { return api->calls.size() == 2; }));
    EXPECT_TRUE(usage->refreshing());

    // Answers the later load first, so the older answer comes in last.
    api->calls[1]->answer(12);
    ASSERT_TRUE(waitUntil([&] { return usage->balanceText() == QStringLiteral("12 点"); }));
    EXPECT_TRUE(usage->refreshing()) << "the first load is still on its way";
    api->calls[0]->answer(40);
    // refreshing falls only when both loads are done, which shows that the older answer has been
    // handled and not merely delayed.
    ASSERT_TRUE(waitUntil([&] { return !usage->refreshing(); }));
    settle();
    // If the last answer to arrive won, this would read "40 点".
    EXPECT_EQ(usage->balanceText(), QStringLiteral("12 点"));
}

// The cached copy shows at once and the load after it is silent: a failure
// while offline keeps the figures, marked as cached, without an error.
TEST_F(ComputeUsageTest, OfflineTheCachedFiguresShowWithTheirMarker)
{
    // The cached copy, the failure and the offline state are all set before opening, because the
    // controller shows the copy at once.
    api->cachedOverview = HeldEntitlementApi::overviewOf(29.5);
    api->failure = serviceFailure();
    OfflineState::markOffline();
    ComputeUsageController *usage = openUsage();
    // Checked without waiting: the cached figures must be there as soon as the controller is
    // opened.
    EXPECT_EQ(usage->view(), ComputeUsageController::View::Overview);
    EXPECT_EQ(usage->balanceText(), QStringLiteral("29.5 点"));
    EXPECT_TRUE(usage->lowBalance());
    EXPECT_TRUE(usage->cached());
    // A load is attempted even while offline; its failure must leave the figures alone.
    ASSERT_TRUE(waitUntil([&] { return api->calls.size() == 1 && !usage->refreshing(); }));
    settle();
    EXPECT_EQ(usage->view(), ComputeUsageController::View::Overview);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'|').toStdString();
    // The api is still set to fail, so the marker goes with the connection and not with a fresh
    // answer. This also leaves the shared offline state online for the next test.
    OfflineState::markOnline();
    ASSERT_TRUE(waitUntil([&] { return !usage->cached(); }));
}

// The same over the development service's usage route: a change of the
// balance there is published as entitlement_changed and reaches the page.
class ComputeUsageOnServiceTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override
    {
        settings::registerSettingsProviders(registry);
        // No override here: the requests reach the service, which must hold the balance before the
        // page asks.
        seedDemoEntitlement(service, owner->id);
        ActionFeedback::setErrorSink(
            [this](const std::exception_ptr &error) { reported << ActionFeedback::userMessage(error); });
    }
    void TearDown() override
    {
        // Drops the lambda that points at this fixture before the fixture goes away.
        ActionFeedback::setErrorSink({});
        LiveFeatureTest::TearDown();
    }
    QStringList reported;
};

TEST_F(ComputeUsageOnServiceTest, TheServicesChangesOfTheBalanceReachThePageWithoutAToast)
{
    ComputeUsageController *usage = open(settings::computeUsageProvider);
    ASSERT_TRUE(waitUntil([&] { return usage->balanceText() == QStringLiteral("24.5 点"); }));
    EXPECT_TRUE(usage->lowBalance());
    connectRealtime();

    // The store counts in tenths of what is shown: 300 reads as "30 点". At that balance the low
    // mark is off, whereas 24.5 has it on.
    fakeStorage(service).setBalance(owner->id, 300);
    ASSERT_TRUE(waitUntil([&] { return usage->balanceText() == QStringLiteral("30 点"); }));
    EXPECT_FALSE(usage->lowBalance());

    // Counted before the next change, so that the wait below recognises the reload it causes.
    const int asked = service.requestCount(QStringLiteral("/users/me/entitlement"));
    service.serverError(500, onRoute("GET", QStringLiteral("/users/me/entitlement")), -1);
    // A reload that got through would show 0, so an unchanged 30 proves that the failed one left
    // the figures alone.
    fakeStorage(service).setBalance(owner->id, 0);
    // Waits for the request first: until the event arrives refreshing is false, and the next wait
    // would pass too early.
    ASSERT_TRUE(service.waitForRequests(asked + 1, 5000, QStringLiteral("/users/me/entitlement")));
    ASSERT_TRUE(waitUntil([&] { return !usage->refreshing(); }));
    settle();
    EXPECT_EQ(usage->balanceText(), QStringLiteral("30 点"));
    EXPECT_EQ(usage->view(), ComputeUsageController::View::Overview);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'|').toStdString();
}

} // namespace
} // namespace orvane::test
