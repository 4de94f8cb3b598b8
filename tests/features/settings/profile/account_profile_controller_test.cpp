// The profile page's controller against the fake service, signed in for
// real: what the nickname and avatar dialogs send (and when they send
// nothing), and that the session takes every returned profile.
#include "core/auth/auth_providers.h"
#include "core/auth/session_manager.h"
#include "core/errors/error_messages.h"
#include "features/identity/application/auth_page_controller.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/profile/account_profile_controller.h"
#include "features/settings/application/profile/account_profile_rules.h"
#include "support/page/page_harness.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::settings;

// Each fixture test signs in, acts on the controller, and judges the outcome from three sides: the
// PATCH requests the fake service recorded, the session's current user, and the controller's own
// getters. Saves are asynchronous, so a test starts one, lets the harness run until a signal or
// the saving state settles, and only then reads results. A profile returned by the service goes
// into the session and the controller shows it from there, so several checks compare both. The
// rules test at the end calls the avatar decision directly, without a harness.
const QString kMe = QStringLiteral("/users/me");

// The harness is declared first and therefore destroyed last, after the subscription that was
// taken from its container. The two raw pointers own nothing and are valid only while the harness
// lives.
class AccountProfileControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both provider sets are registered before sign-in and before the first watch, so nothing
        // is looked up in a half-filled registry.
        registerSettingsProviders(page.container().registry());
        identity::registerIdentityPageProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        // This is the service's own account record, not a copy: a test that writes through it
        // changes what later replies carry, but not the session.
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        // The subscription is kept as a member for the whole test, because c beside it is only a
        // bare pointer to the watched notifier.
        watch = page.container().watch(accountProfileProvider);
        c = page.container().notifier(accountProfileProvider);
        ASSERT_TRUE(c);
    }

    // Counts since the harness started, so a test with several saves compares against an earlier
    // count.
    int patches() { return page.service().requestCount(kMe, "PATCH"); }
    // Gives an empty object when no PATCH was recorded. Reading a key with at() would then throw,
    // so callers check the count first.
    boost::json::object lastPatch()
    {
        const auto request = page.service().lastRequest(kMe, "PATCH");
        return request ? boost::json::parse(request->body.toStdString()).as_object() : boost::json::object{};
    }
    // Returns a copy of the user, so a value taken before a save does not change with the session.
    // It is none when nobody is signed in; the tests dereference it unchecked because SetUp has
    // signed in.
    std::optional<UserProfile> sessionProfile()
    {
        const auto &current = page.container().read(sessionManagerProvider)->current();
        return current ? std::optional<UserProfile>(current->user) : std::nullopt;
    }
    // Saves and waits for the dialog to be told to close; false when refused
    // or when it never closes.
    bool saveNickname(const QString &text)
    {
        // The spy is attached before the call, so a signal emitted while saveNickname is still
        // running is counted too.
        QSignalSpy saved(c, &AccountProfileController::nicknameSaved);
        if (!c->saveNickname(text))
            return false;
        // Exactly one: two signals arriving together would make this wait fail, not pass.
        return page.waitUntil([&] { return saved.count() == 1; });
    }

    PageHarness page;
    FakeAccount *me = nullptr;
    Subscription watch;
    AccountProfileController *c = nullptr;
};

TEST_F(AccountProfileControllerTest, ShowsTheSessionsProfile)
{
    EXPECT_TRUE(c->signedIn());
    EXPECT_EQ(c->displayName(), QStringLiteral("测试用户"));
    EXPECT_EQ(c->email(), QStringLiteral("page@example.cn"));
    EXPECT_EQ(c->userCode(), me->userCode);
    // Compared with the account itself, so the check holds whether or not the fake service gave
    // this account a code.
    EXPECT_EQ(c->hasUserCode(), !me->userCode.isEmpty());
    EXPECT_EQ(c->ringPreset(), QStringLiteral("prism")) << "no stored ring shows prism";
    EXPECT_EQ(c->ringName(), QStringLiteral("棱镜流光"));
    EXPECT_TRUE(c->online());
}

// The limit counts UTF-16 code units of the trimmed text: 40 emoji are 80
// units and pass, one more does not; nothing refused reaches the service.
TEST_F(AccountProfileControllerTest, NicknameLimitsAndWhatIsSent)
{
    const QString emoji = QString::fromUtf8("😀");
    struct Case {
        QString typed;
        std::optional<QString> sent; // none: refused with `error`
        QString error;
    };
    // The fifth row shows that trimming comes before counting: two spaces, 80 units of emoji and
    // one space are 83 units as typed, but 80 once trimmed, so it passes. The 41 emoji of the
    // third row are 82 units and are refused, though they are far fewer than 80 characters to the
    // eye.
    const std::vector<Case> cases{
        {QStringLiteral("   "), std::nullopt, QStringLiteral("昵称不能为空。")},
        {QString(81, QLatin1Char('a')), std::nullopt, QStringLiteral("昵称不能超过 80 字。")},
        {emoji.repeated(41), std::nullopt, QStringLiteral("昵称不能超过 80 字。")},
        {QString(80, QLatin1Char('a')), QString(80, QLatin1Char('a')), {}},
        {QStringLiteral("  ") + emoji.repeated(40) + QStringLiteral(" "), emoji.repeated(40), {}},
        {QStringLiteral("  晨星  "), QStringLiteral("晨星"), {}},
    };
    // The rows share one session, so each accepted nickname is the stored one for the next row.
    // The three accepted texts differ from each other and from the starting nickname; a repeated
    // one would count as unchanged, send nothing and break the count below.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        const int before = patches();
        if (!k.sent) {
            // Called on the controller, not through the helper: a refusal is returned at once and
            // its error can be read without waiting.
            EXPECT_FALSE(c->saveNickname(k.typed));
            EXPECT_EQ(c->nicknameError(), k.error);
            EXPECT_EQ(patches(), before);
            continue;
        }
        ASSERT_TRUE(saveNickname(k.typed));
        // The row before the first accepted one left an error behind, so this also shows that a
        // good save clears it.
        EXPECT_TRUE(c->nicknameError().isEmpty());
        ASSERT_EQ(patches(), before + 1);
        const boost::json::object body = lastPatch();
        EXPECT_EQ(body.size(), 1u) << "displayName alone";
        EXPECT_EQ(QString::fromStdString(std::string(body.at("displayName").as_string())), *k.sent);
        EXPECT_EQ(sessionProfile()->displayName, *k.sent);
        EXPECT_EQ(c->displayName(), *k.sent) << "the page follows the session";
    }
}

TEST_F(AccountProfileControllerTest, AnUnchangedNicknameClosesWithoutARequest)
{
    ASSERT_TRUE(c->openNicknameForm());
    // The spaces are trimmed before the comparison, so this equals the stored nickname. The helper
    // returns true only if nicknameSaved was emitted, so the dialog is told to close even though
    // nothing was sent.
    ASSERT_TRUE(saveNickname(QStringLiteral(" 测试用户 ")));
    EXPECT_EQ(patches(), 0);
}

TEST_F(AccountProfileControllerTest, ARefusedNicknameIsTheFieldErrorAndTheDialogStays)
{
    // The handler stays in place for the rest of the test, so the stored nickname cannot change
    // here.
    page.service().on("PATCH", kMe, [this](const FakeRequest &) {
        return page.service().error(429, QStringLiteral("RATE_LIMITED"), QStringLiteral("slow down"));
    });
    QSignalSpy saved(c, &AccountProfileController::nicknameSaved);
    // The return value means only that a save started. The helper is not used because it would
    // wait for a nicknameSaved that a refused save does not emit.
    ASSERT_TRUE(c->saveNickname(QStringLiteral("新名字")));
    EXPECT_FALSE(c->saveNickname(QStringLiteral("新名字"))) << "a second tap while saving does nothing";
    // Closed while it runs, the dialog opens again only once the save
    // settled: its answer never lands in a fresh form.
    EXPECT_FALSE(c->openNicknameForm());
    // Waits for the saving state to settle, since that happens on failure as well as on success.
    ASSERT_TRUE(page.waitUntil([&] { return !c->nicknameSaving()->busy(); }));
    // The expected text comes from the shared message lookup for this code, not from the service's
    // raw sentence.
    EXPECT_EQ(c->nicknameError(),
              ErrorMessages::messageFor(QStringLiteral("RATE_LIMITED"), QStringLiteral("slow down")));
    EXPECT_EQ(saved.count(), 0);
    // A single request shows that the second tap was dropped and not queued behind the first.
    EXPECT_EQ(patches(), 1);
    EXPECT_EQ(c->displayName(), QStringLiteral("测试用户"));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << "shown in the form, not as a toast";
    // Opening the dialog again starts without the error.
    ASSERT_TRUE(c->openNicknameForm());
    EXPECT_TRUE(c->nicknameError().isEmpty());
}

TEST_F(AccountProfileControllerTest, APickedImageThenAPresetSendsOnlyThePreset)
{
    // In Fatal mode the tester aborts the run as soon as the model breaks the item model contract,
    // so it guards the selection changes below as well as the checks written out.
    QAbstractItemModelTester tester(c->avatarPresets(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(c->openAvatarForm());
    // An assertion and not an expectation, because the loops below index rows 0 to 7.
    ASSERT_EQ(c->avatarPresetRows().rows().size(), 8u);
    EXPECT_EQ(c->avatarSelected(), QStringLiteral("gradient:iris")) << "no stored avatar";
    EXPECT_TRUE(c->avatarPresetRows().rows()[size_t(0)].selected);

    // The test creates no such file; the pick is dropped again before saving.
    c->takePickedAvatar(QStringLiteral("/tmp/cropped-avatar.png"));
    EXPECT_EQ(c->avatarPicked(), QStringLiteral("/tmp/cropped-avatar.png"));
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(c->avatarPresetRows().rows()[size_t(i)].selected) << "a picked image rings no preset";
    c->selectAvatarPreset(QStringLiteral("geometric:orbit"));
    EXPECT_TRUE(c->avatarPicked().isEmpty());
    // The test relies on the preset order: gradient:iris is row 0 and geometric:orbit is row 6.
    // Reordering the presets means changing these indexes.
    EXPECT_TRUE(c->avatarPresetRows().rows()[size_t(6)].selected);

    QSignalSpy saved(c, &AccountProfileController::avatarSaved);
    ASSERT_TRUE(c->saveAvatar());
    // No events have run since the first call, so its request cannot have been answered yet.
    EXPECT_FALSE(c->saveAvatar()) << "a second tap while saving does nothing";
    ASSERT_TRUE(page.waitUntil([&] { return saved.count() == 1; })) << page.errorToasts.join("; ").toStdString();
    // A picked image would go to this route, so zero shows that choosing a preset discarded the
    // pick completely.
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/users/me/avatar"), "POST"), 0);
    ASSERT_EQ(patches(), 1);
    const boost::json::object body = lastPatch();
    EXPECT_EQ(body.size(), 1u);
    EXPECT_EQ(body.at("avatarPreset").as_string(), "geometric:orbit");
    EXPECT_EQ(sessionProfile()->avatarPreset, QStringLiteral("geometric:orbit"));
    EXPECT_EQ(c->avatarSpec(), QStringLiteral("geometric:orbit"));
}

TEST_F(AccountProfileControllerTest, TheAvatarDialogSendsWhatDiffersFromTheStoredAvatar)
{
    // Without a stored avatar the dialog starts on gradient:iris, and saving
    // it unchanged stores it.
    QSignalSpy saved(c, &AccountProfileController::avatarSaved);
    // The spy above is not cleared between saves, so the waits in this test expect totals of 1, 2
    // and 3.
    ASSERT_TRUE(c->openAvatarForm());
    ASSERT_TRUE(c->saveAvatar());
    ASSERT_TRUE(page.waitUntil([&] { return saved.count() == 1; }));
    ASSERT_EQ(patches(), 1);
    EXPECT_EQ(lastPatch().at("avatarPreset").as_string(), "gradient:iris");

    // Now stored: unchanged sends nothing.
    ASSERT_TRUE(c->openAvatarForm());
    // Still returns true with nothing to send: the save is accepted, and the dialog is closed by
    // the same signal as after a request.
    ASSERT_TRUE(c->saveAvatar());
    ASSERT_TRUE(page.waitUntil([&] { return saved.count() == 2; }));
    EXPECT_EQ(patches(), 1);

    // An uploaded image rings no preset; saving unchanged sends nothing.
    me->avatarPreset = QStringLiteral("image:av-1");
    ASSERT_TRUE(page.waitUntil([&] { return page.container().read(sessionManagerProvider)->current().has_value(); }));
    ASSERT_TRUE(saveNickname(QStringLiteral("换个名字"))) << "any returned profile carries the image";
    // The write to the account reached only the service. The session learned of the image from the
    // reply to the nickname save, and the dialog opened next starts from that.
    ASSERT_EQ(c->avatarSpec(), QStringLiteral("image:av-1"));
    ASSERT_TRUE(c->openAvatarForm());
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(c->avatarPresetRows().rows()[size_t(i)].selected);
    ASSERT_TRUE(c->saveAvatar());
    ASSERT_TRUE(page.waitUntil([&] { return saved.count() == 3; }));
    // One PATCH stored gradient:iris and one changed the nickname; the two unchanged avatar saves
    // added none.
    EXPECT_EQ(patches(), 2) << "only the nickname";
}

TEST_F(AccountProfileControllerTest, AFailedPresetSaveToastsAndKeepsTheChoice)
{
    // Only PATCH on this route fails, so the signed-in session stays usable.
    page.service().serverError(500, onRoute("PATCH", kMe));
    QSignalSpy saved(c, &AccountProfileController::avatarSaved);
    ASSERT_TRUE(c->openAvatarForm());
    c->selectAvatarPreset(QStringLiteral("gradient:plum"));
    ASSERT_TRUE(c->saveAvatar());
    ASSERT_TRUE(page.waitUntil([&] { return !c->avatarSaving()->busy(); }));
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(page.errorToasts.size(), 1);
    // The dialog keeps the chosen preset while the session still has none, so saving again would
    // send gradient:plum.
    EXPECT_EQ(c->avatarSelected(), QStringLiteral("gradient:plum"));
    EXPECT_FALSE(sessionProfile()->avatarPreset);
}

// The arguments are the selection, the picked image path and the stored avatar. A picked image
// wins even when the selection equals the stored avatar. Without one, equality decides, and a
// missing stored avatar equals no selection, so gradient:iris is sent although it is what the
// dialog already showed.
TEST(AccountProfileRules, AvatarSaveDecision)
{
    const std::optional<QString> none;
    EXPECT_EQ(avatarSaveFor(QStringLiteral("gradient:iris"), QStringLiteral("/x.png"), QStringLiteral("gradient:iris")),
              AvatarSave::Image);
    EXPECT_EQ(avatarSaveFor(QStringLiteral("gradient:iris"), {}, QStringLiteral("gradient:iris")), AvatarSave::Nothing);
    EXPECT_EQ(avatarSaveFor(QStringLiteral("gradient:iris"), {}, none), AvatarSave::Preset);
    EXPECT_EQ(avatarSaveFor(QStringLiteral("image:a"), {}, QStringLiteral("image:a")), AvatarSave::Nothing);
}

} // namespace
} // namespace orvane::test
