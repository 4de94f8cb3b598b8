// The profile page as a person uses it, in a navigator over the fake
// service: the rows and what they show, the nickname dialog, the ring sheet
// opened from its row, the offline state and the signed-out state.
#include "core/auth/auth_providers.h"
#include "core/auth/session_manager.h"
#include "core/offline/offline_state.h"
#include "features/identity/application/auth_page_controller.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/profile/account_profile_controller.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::settings;

// Loads the profile page's QML into the harness and works it from the outside: items are found by
// name, tapped, and read back through their QML properties. Each test decides whether to sign in,
// then calls open(), which also takes the controller from the page so that a test can wait on its
// state. Changes reach the screen after the event loop has run, so taps and state changes are
// followed by a wait before rows are read. The offline state is shared beyond one test and is
// reset after each.
const QUrl kPage(QStringLiteral("qrc:/profile-test/ProfileInNavigator.qml"));

// SetUp registers the providers but does not sign in, so the signed-out test can use the same
// fixture. The others must sign in before open().
class AccountProfilePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerSettingsProviders(page.container().registry());
        identity::registerIdentityPageProviders(page.container().registry());
    }
    // The offline state is set through static calls and outlives the harness; without this reset,
    // tests that run later in the process would start offline.
    void TearDown() override { OfflineState::markOnline(); }

    // Loads the page and reports QML load errors as a test failure. It returns false instead of
    // asserting, because a fatal assertion here would end only this helper; callers wrap it in
    // ASSERT_TRUE.
    bool open()
    {
        if (!page.loadUrl(kPage)) {
            ADD_FAILURE() << page.loadErrors().toStdString();
            return false;
        }
        if (!page.waitOnScreen(QStringLiteral("AccountProfilePage")))
            return false;
        // The cast gives null if the property is missing or holds another type, and open() then
        // fails.
        controller = qvariant_cast<AccountProfileController *>(
            page.findOnScreen(QStringLiteral("AccountProfilePage"))->property("controller"));
        page.grab();
        return controller != nullptr;
    }
    QQuickItem *find(const QString &name) { return page.findOnScreen(name); }
    // A missing row also reads as an empty string, so an empty result alone does not show that the
    // row exists.
    QString valueOf(const QString &row)
    {
        QQuickItem *item = find(row);
        return item ? item->property("value").toString() : QString();
    }
    // Taps after the button's double-tap guard and the modal's entrance.
    void tap(const QString &name)
    {
        // A failed assertion leaves only this helper, not the test; it keeps the click below from
        // getting a null item.
        ASSERT_TRUE(page.waitOnScreen(name)) << name.toStdString();
        page.grab();
        // Every tap waits first, so two taps in a row are at least 260 ms apart and the second is
        // not swallowed.
        QTest::qWait(260);
        page.click(find(name));
    }

    PageHarness page;
    AccountProfileController *controller = nullptr;
};

TEST_F(AccountProfilePageTest, TheRowsShowTheProfile)
{
    ASSERT_TRUE(page.signIn());
    FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    ASSERT_TRUE(open());
    // The loop names each missing row on its own, so one run shows all of them.
    for (const char *key : {"account-profile-avatar", "account-profile-avatar-btn", "account-profile-pro-ring",
                            "account-profile-nickname", "account-profile-user-code", "account-profile-email"})
        EXPECT_TRUE(find(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(find(QStringLiteral("account-profile-signed-out")));
    EXPECT_EQ(valueOf(QStringLiteral("account-profile-pro-ring")), QStringLiteral("棱镜流光"));
    EXPECT_EQ(valueOf(QStringLiteral("account-profile-nickname")), QStringLiteral("测试用户"));
    EXPECT_EQ(valueOf(QStringLiteral("account-profile-user-code")), me->userCode);
    EXPECT_EQ(valueOf(QStringLiteral("account-profile-email")), QStringLiteral("page@example.cn"));
    EXPECT_TRUE(find(QStringLiteral("account-profile-copy-code")));
    EXPECT_TRUE(find(QStringLiteral("account-profile-nickname"))->property("interactive").toBool());

    // An empty user code: an empty value and no copy button.
    SessionManager &sessions = *page.container().read(sessionManagerProvider);
    // Edits a copy of the user and hands it back to the session. The service is not involved, so
    // its account keeps the code.
    UserProfile user = sessions.current()->user;
    user.userCode.clear();
    runUntil(sessions.applyProfile(user));
    // The button's disappearance shows that the page has taken the new profile, so the value below
    // is not read too early.
    ASSERT_TRUE(page.waitUntil([&] { return !find(QStringLiteral("account-profile-copy-code")); }));
    EXPECT_EQ(valueOf(QStringLiteral("account-profile-user-code")), QString());
}

TEST_F(AccountProfilePageTest, TheNicknameDialogSavesAndTheRowFollows)
{
    ASSERT_TRUE(page.signIn());
    ASSERT_TRUE(open());
    tap(QStringLiteral("account-profile-nickname"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("nickname-edit-field")));
    QQuickItem *field = find(QStringLiteral("nickname-edit-field"));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("测试用户")) << "starts with the nickname";

    // Functions declared in QML take their parameters as QVariant, so the text has to be wrapped
    // for the call to find its target.
    QMetaObject::invokeMethod(field, "setText", Q_ARG(QVariant, QStringLiteral("   ")));
    tap(QStringLiteral("nickname-edit-save"));
    // The dialog stays open on a refusal, so the same field can be used again for the second
    // attempt.
    ASSERT_TRUE(page.waitUntil([&] { return field->property("errorText").toString() == u"昵称不能为空。"; }));
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/users/me"), "PATCH"), 0);

    QMetaObject::invokeMethod(field, "setText", Q_ARG(QVariant, QStringLiteral(" 晨星 ")));
    tap(QStringLiteral("nickname-edit-save"));
    // The field goes with the dialog, so the pointer taken above must not be used after this.
    ASSERT_TRUE(page.waitUntil([&] { return !find(QStringLiteral("nickname-edit-field")); })) << "the dialog closes";
    EXPECT_EQ(valueOf(QStringLiteral("account-profile-nickname")), QStringLiteral("晨星"));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(AccountProfilePageTest, TheRingRowOpensTheSheetAndTheChoiceComesBack)
{
    ASSERT_TRUE(page.signIn());
    ASSERT_TRUE(open());
    tap(QStringLiteral("account-profile-pro-ring"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("pro-ring-picker-sheet")));
    // These ids are part of the item names, so renaming a look breaks the lookup here.
    for (const char *id : {"prism", "tide", "solar", "berry", "emerald", "amethyst"})
        EXPECT_TRUE(find(QStringLiteral("pro-ring-preset-") + QString::fromLatin1(id))) << id;
    // The account has no stored ring, so the sheet opens on prism.
    EXPECT_EQ(find(QStringLiteral("pro-ring-selected-name"))->property("text").toString(), QStringLiteral("棱镜流光"));
    tap(QStringLiteral("pro-ring-preset-emerald"));
    // The name follows the tapped tile before anything is saved.
    ASSERT_TRUE(page.waitUntil(
        [&] { return find(QStringLiteral("pro-ring-selected-name"))->property("text").toString() == u"翡翠流萤"; }));
    tap(QStringLiteral("pro-ring-save-btn"));
    ASSERT_TRUE(page.waitUntil([&] { return !find(QStringLiteral("pro-ring-picker-sheet")); })) << "the sheet closes";
    EXPECT_EQ(valueOf(QStringLiteral("account-profile-pro-ring")), QStringLiteral("翡翠流萤"));
    // Exactly one request for the whole visit: picking a tile sends nothing, only the save button
    // does.
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/users/me"), "PATCH"), 1);
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(AccountProfilePageTest, OfflineTheChangeControlsAreOff)
{
    ASSERT_TRUE(page.signIn());
    ASSERT_TRUE(open());
    OfflineState::markOffline();
    // The page follows the offline state through its controller, so the controls are checked only
    // after the controller has noticed.
    ASSERT_TRUE(page.waitUntil([&] { return !controller->online(); }));
    page.grab();
    // The avatar button is switched off through its enabled state, the rows through their own
    // interactive property, so the two need different checks.
    EXPECT_FALSE(find(QStringLiteral("account-profile-avatar-btn"))->isEnabled());
    for (const char *key : {"account-profile-pro-ring", "account-profile-nickname"})
        EXPECT_FALSE(find(QString::fromLatin1(key))->property("interactive").toBool()) << key;
    // Clicks even though the row is off: this shows that the tap is really ignored and not just
    // that the property says so.
    page.click(find(QStringLiteral("account-profile-nickname")));
    page.grab();
    EXPECT_FALSE(find(QStringLiteral("nickname-edit-field")));
    // Asked directly, past the disabled row, the controller hands out no picker while offline.
    EXPECT_FALSE(controller->ringPicker());
}

TEST_F(AccountProfilePageTest, SignedOutShowsOnlyTheEmptyState)
{
    // No sign-in comes before this, so the page loads without a session.
    ASSERT_TRUE(open());
    EXPECT_TRUE(find(QStringLiteral("account-profile-signed-out")));
    EXPECT_FALSE(find(QStringLiteral("account-profile-section")));
    EXPECT_FALSE(find(QStringLiteral("account-profile-info")));
}

} // namespace
} // namespace orvane::test
