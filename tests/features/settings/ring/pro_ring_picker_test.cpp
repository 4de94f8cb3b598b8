// The aura ring sheet's picker against the fake service, made by the profile
// page from the session's profile: a look already stored closes without a
// request, a missing one is stored as prism, an unknown one shows prism and
// sends nothing; failures stay on the sheet.
#include "core/auth/auth_providers.h"
#include "core/auth/session_manager.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/profile/account_profile_controller.h"
#include "features/settings/application/ring/pro_ring_picker_controller.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::settings;

// Puts a chosen ring into the session's profile, asks the profile controller for a picker, and
// follows the choice through apply() to the recorded PATCH and back into the session. A picker
// takes its starting look from the profile, so the ring has to be stored before the picker is
// requested. apply() returns whether the save was accepted; the outcome comes later, as the
// finished signal on success or as an error text on failure. The rules test at the end checks the
// decision to send on its own.
const QString kMe = QStringLiteral("/users/me");

// Pickers are not made here directly but through the profile controller, as the page does it. The
// harness is declared first so that it outlives the subscription.
class ProRingPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerSettingsProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        watch = page.container().watch(accountProfileProvider);
        profile = page.container().notifier(accountProfileProvider);
        ASSERT_TRUE(profile);
    }

    SessionManager &sessions() { return *page.container().read(sessionManagerProvider); }
    // The session's profile with this stored ring (none: no ring stored).
    void storeRing(const std::optional<QString> &ring)
    {
        // Changes only the ring on a copy of the current user and applies it to the session,
        // without a request. The service's account is untouched, and runUntil completes the call
        // before a test goes on.
        UserProfile user = sessions().current()->user;
        user.proRingPreset = ring;
        runUntil(sessions().applyProfile(user));
    }
    int patches() { return page.service().requestCount(kMe, "PATCH"); }
    // Without a recorded PATCH the result is empty and at() would throw, so the tests check the
    // count before reading a key.
    boost::json::object lastPatch()
    {
        const auto request = page.service().lastRequest(kMe, "PATCH");
        return request ? boost::json::parse(request->body.toStdString()).as_object() : boost::json::object{};
    }

    PageHarness page;
    Subscription watch;
    AccountProfileController *profile = nullptr;
};

TEST_F(ProRingPickerTest, AStoredLookClosesWithoutARequestAndAMissingOneIsStoredAsPrism)
{
    struct Case {
        std::optional<QString> stored;
        QString shown;
        std::optional<QString> sent; // none: closes without a request
    };
    // An id outside the known set is shown as prism but not overwritten: with nebula stored,
    // applying the prism on display sends nothing. The last row shows that ids are case-sensitive,
    // as Tide is treated like nebula and not like tide. Only a ring that is missing altogether is
    // written, as prism.
    const std::vector<Case> cases{
        {std::nullopt, QStringLiteral("prism"), QStringLiteral("prism")},
        {QStringLiteral("tide"), QStringLiteral("tide"), std::nullopt},
        {QStringLiteral("nebula"), QStringLiteral("prism"), std::nullopt},
        {QStringLiteral("Tide"), QStringLiteral("prism"), std::nullopt},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.stored.value_or(QStringLiteral("(none)")).toStdString());
        storeRing(k.stored);
        // The picker starts from what the profile controller shows, so the controller must have
        // followed the session first.
        ASSERT_TRUE(page.waitUntil([&] { return profile->ringPreset() == k.shown; }));
        // A QPointer turns null if the picker is destroyed, so the assertion below cannot pass on
        // a dangling address.
        QPointer<ProRingPickerController> picker = profile->ringPicker();
        ASSERT_TRUE(picker);
        QAbstractItemModelTester tester(picker->presets(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(picker->selectedId(), k.shown);
        EXPECT_EQ(picker->selectedName(), profile->ringName());
        // Compares every row both ways: the shown look is marked and no other is.
        for (size_t i = 0; i < picker->presetRows().rows().size(); ++i)
            EXPECT_EQ(picker->presetRows().rows()[size_t(i)].selected,
                      picker->presetRows().rows()[size_t(i)].presetId == k.shown);

        const int before = patches();
        // Attached before apply(), because a look that needs no request may finish during the call
        // itself.
        QSignalSpy finished(picker.data(), &ProRingPickerController::finished);
        ASSERT_TRUE(picker->apply());
        ASSERT_TRUE(page.waitUntil([&] { return finished.count() == 1; }));
        // Both kinds of row must emit finished; only the request count tells them apart.
        if (!k.sent) {
            EXPECT_EQ(patches(), before);
        } else {
            ASSERT_EQ(patches(), before + 1);
            const boost::json::object body = lastPatch();
            EXPECT_EQ(body.size(), 1u) << "proRingPreset alone";
            EXPECT_EQ(QString::fromStdString(std::string(body.at("proRingPreset").as_string())), *k.sent);
            EXPECT_EQ(sessions().current()->user.proRingPreset, *k.sent);
        }
        // Ends this round's picker before the next round stores another ring and asks for its own.
        picker->release();
    }
}

TEST_F(ProRingPickerTest, AChosenLookReachesTheSessionAndThePage)
{
    storeRing(QStringLiteral("tide"));
    ProRingPickerController *picker = profile->ringPicker();
    ASSERT_TRUE(picker);
    // The spy covers both choices below. A total of one shows that the unknown id was ignored
    // without announcing a change.
    QSignalSpy selection(picker, &ProRingPickerController::selectionChanged);
    picker->choose(QStringLiteral("no-such-look"));
    EXPECT_EQ(picker->selectedId(), QStringLiteral("tide")) << "only the six ids";
    picker->choose(QStringLiteral("solar"));
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(picker->selectedName(), QStringLiteral("熔金日冕"));
    // Relies on the order of the looks: tide is row 1 and solar is row 2.
    EXPECT_TRUE(picker->presetRows().rows()[size_t(2)].selected);
    EXPECT_FALSE(picker->presetRows().rows()[size_t(1)].selected);

    // Holds the reply back so that the first save is still running when apply() is called again.
    page.service().delayResponses(200, onRoute("PATCH", kMe), 1);
    QSignalSpy finished(picker, &ProRingPickerController::finished);
    ASSERT_TRUE(picker->apply());
    EXPECT_FALSE(picker->apply()) << "a second tap while saving does nothing";
    ASSERT_TRUE(page.waitUntil([&] { return finished.count() == 1; }));
    // One request shows that the second tap was dropped and not sent later.
    EXPECT_EQ(patches(), 1);
    EXPECT_EQ(sessions().current()->user.proRingPreset, QStringLiteral("solar"));
    EXPECT_EQ(profile->ringName(), QStringLiteral("熔金日冕"));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// The service's own sentence shows under the grid (not the code's table
// text); any other failure reads "保存失败：" and its text. The choice stays,
// a tile clears the error, and applying again retries.
TEST_F(ProRingPickerTest, FailuresStayOnTheSheet)
{
    ProRingPickerController *picker = profile->ringPicker();
    ASSERT_TRUE(picker);
    // No ring is stored for this account, so any choice has to be sent and both failures below are
    // reached.
    picker->choose(QStringLiteral("berry"));
    QSignalSpy finished(picker, &ProRingPickerController::finished);

    page.service().on("PATCH", kMe, [this](const FakeRequest &) {
        return page.service().error(429, QStringLiteral("RATE_LIMITED"), QStringLiteral("光环服务繁忙"));
    });
    // True only means that the save started; the refusal arrives with the reply.
    ASSERT_TRUE(picker->apply());
    // finished is not emitted on failure, so the wait is on the saving state.
    ASSERT_TRUE(page.waitUntil([&] { return !picker->saving()->busy(); }));
    EXPECT_EQ(picker->error(), QStringLiteral("光环服务繁忙"));
    EXPECT_EQ(picker->selectedId(), QStringLiteral("berry"));
    // Choosing the look that is already selected still clears the error, so the user need not
    // switch away and back.
    picker->choose(QStringLiteral("berry"));
    EXPECT_TRUE(picker->error().isEmpty()) << "a tile clears the error";

    // A reply without the user object: not a service refusal.
    page.service().on("PATCH", kMe, [this](const FakeRequest &) { return page.service().ok(boost::json::object{}); });
    // The second handler replaces the first, so this reply is a success without content. The save
    // must still count as failed, because there is no profile to give to the session.
    ASSERT_TRUE(picker->apply());
    ASSERT_TRUE(page.waitUntil([&] { return !picker->saving()->busy(); }));
    // Only the prefix is fixed here; the text after it is printed if the check fails.
    EXPECT_TRUE(picker->error().startsWith(QStringLiteral("保存失败："))) << picker->error().toStdString();
    EXPECT_EQ(finished.count(), 0);
    // One request for each attempt: apply() works again after a failure.
    EXPECT_EQ(patches(), 2);
    // Neither failure touched the session, so a sheet opened now would start from the ring that
    // was stored before.
    EXPECT_FALSE(sessions().current()->user.proRingPreset);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << "the sheet says it";
}

// The arguments are the choice and the stored ring. An unknown stored id counts as prism, so
// choosing prism over it sends nothing while choosing tide does. A missing ring matches no choice,
// not even prism.
TEST(ProRingRules, WhetherAChoiceIsSent)
{
    EXPECT_TRUE(proRingChoiceNeedsSave(QStringLiteral("prism"), std::nullopt));
    EXPECT_FALSE(proRingChoiceNeedsSave(QStringLiteral("prism"), QStringLiteral("prism")));
    EXPECT_FALSE(proRingChoiceNeedsSave(QStringLiteral("prism"), QStringLiteral("unknown")));
    EXPECT_TRUE(proRingChoiceNeedsSave(QStringLiteral("tide"), QStringLiteral("unknown")));
    EXPECT_TRUE(proRingChoiceNeedsSave(QStringLiteral("tide"), QStringLiteral("solar")));
}

} // namespace
} // namespace orvane::test
