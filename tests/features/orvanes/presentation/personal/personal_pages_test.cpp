// The privacy page as a person uses it: the discoverability switch moves
// once the service has answered, and deleting the account through its dialog
// signs out locally.
#include "core/auth/auth_providers.h"
#include "core/storage/app_paths.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/list/orvane_list_page_controller.h"
#include "features/orvanes/application/privacy/privacy_security_controller.h"
#include "support/accessible_tree.h"
#include "support/page/page_harness.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Loads the privacy page in a real window and uses it through clicks and typed text, with the fake
// service behind it. SetUp signs in, loads the QML, waits for the page to appear and takes the
// controller from its property, so tests can compare what is on screen with the controller's
// state. Items are looked up by name among those visible in the window, so a null result also
// serves as proof that a dialog or an error line is not shown. After a dialog changes its layout,
// a grab or a short wait has to come before the next click, or the click may miss or be ignored.
class PrivacyPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        orvanes::registerOrvanePageProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        ASSERT_TRUE(page.loadUrl(QUrl(QStringLiteral("qrc:/orvanes-test/PrivacyInNavigator.qml"))))
            << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitUntil([&] { return find(QStringLiteral("PrivacySecurityPage")) != nullptr; }));
        root = find(QStringLiteral("PrivacySecurityPage"));
        controller = root->property("controller").value<orvanes::PrivacySecurityController *>();
        ASSERT_TRUE(controller);
        page.grab();
    }

    // Visible items anywhere in the window (dialogs are not below the page).
    QQuickItem *find(const QString &name) { return page.findOnScreen(name); }

    PageHarness page;
    QQuickItem *root = nullptr;
    orvanes::PrivacySecurityController *controller = nullptr;
};

// Two quick clicks must come to one request, with the switch still in its old position while that
// request runs.
TEST_F(PrivacyPageTest, DiscoverableRowSendsOnceAndFollowsTheReply)
{
    QQuickItem *row = find(QStringLiteral("account-discoverable"));
    ASSERT_TRUE(row);
    // Set before the first click. Without the delay the reply could arrive between the clicks, and
    // the second would then be a new change back to true.
    page.service().delayResponses(300, onRoute("PATCH", QStringLiteral("/users/me")), 1);
    page.click(row);
    page.click(row);
    EXPECT_TRUE(controller->discoverable()) << "unchanged until the reply";
    ASSERT_TRUE(page.waitUntil([&] { return !controller->discoverable(); }));
    // Reads the row itself as well as the controller, so a broken binding in the QML is noticed.
    EXPECT_EQ(row->property("checked").toBool(), false);
    EXPECT_EQ(row->property("subtitle").toString(), QStringLiteral("仅同岚驿成员和好友可见"));
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/users/me"), "PATCH"), 1);
}

// Goes through the dialog twice in one opening: submitted empty, then with the right password.
TEST_F(PrivacyPageTest, DeletionDialogRefusesAnEmptyPasswordThenSignsOut)
{
    page.click(find(QStringLiteral("account-delete")));
    ASSERT_TRUE(page.waitUntil([&] { return find(QStringLiteral("delete-account-submit")) != nullptr; }));
    // Draws a frame so that the newly opened dialog has its final geometry before the click.
    page.grab();
    page.click(find(QStringLiteral("delete-account-submit")));
    ASSERT_TRUE(page.waitUntil([&] { return find(QStringLiteral("delete-account-error")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("delete-account-error"))->property("text").toString(),
              QStringLiteral("请输入当前密码以确认注销。"));
    // The empty field is refused locally. Nothing may reach the service at this point.
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/users/me"), "DELETE"), 0);

    page.typeText(find(QStringLiteral("delete-account-password-input")), QStringLiteral("pass-word-1"));
    page.grab();       // lays out the dialog under its new error line
    QTest::qWait(300); // past the button's double-tap guard
    page.click(find(QStringLiteral("delete-account-submit")));
    // Waits for the session to end and prints the dialog's error if it does not, which tells a
    // refused deletion from a slow one.
    ASSERT_TRUE(page.waitUntil([&] { return !page.container().read(sessionManagerProvider)->current(); }))
        << controller->deleteError().toStdString();
    EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));
    // The dialog may still be on screen when the session has ended, so its closing gets a wait of
    // its own.
    EXPECT_TRUE(page.waitUntil([&] { return find(QStringLiteral("delete-account-submit")) == nullptr; }))
        << "the dialog closes";
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// The one change-password form in its dialog: a wrong password is its
// error line; a success shows the done row, holds the fields still and
// closes the dialog.
TEST_F(PrivacyPageTest, ThePasswordDialogShowsItsErrorThenItsSuccessAndCloses)
{
    // The form is filled in once and submitted twice. After the refusal just the current password
    // is replaced, so the second try relies on the other two fields keeping their text.
    page.click(find(QStringLiteral("account-change-password")));
    ASSERT_TRUE(page.waitUntil([&] { return find(QStringLiteral("change-password-submit")) != nullptr; }));
    page.grab();
    page.typeText(find(QStringLiteral("change-password-current-input")), QStringLiteral("not-mine-1"));
    page.typeText(find(QStringLiteral("change-password-new-input")), QStringLiteral("new-pass-1"));
    page.typeText(find(QStringLiteral("change-password-repeat-input")), QStringLiteral("new-pass-1"));
    // Lets the button's double-tap guard run out, as in the deletion dialog.
    QTest::qWait(300);
    page.click(find(QStringLiteral("change-password-submit")));
    ASSERT_TRUE(page.waitUntil([&] { return find(QStringLiteral("change-password-error")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("change-password-error"))->property("text").toString(),
              QStringLiteral("当前密码不正确。"));

    // Two items per field: this name is the field, which carries the text and the enabled state,
    // while the name ending in -input is the part that takes the typing.
    QQuickItem *current = find(QStringLiteral("change-password-current"));
    // Emptied first, because typing adds to what is there: the field would otherwise hold
    // not-mine-1 and pass-word-1 together.
    current->setProperty("text", QString());
    page.typeText(find(QStringLiteral("change-password-current-input")), QStringLiteral("pass-word-1"));
    QTest::qWait(300);
    page.click(find(QStringLiteral("change-password-submit")));
    ASSERT_TRUE(page.waitUntil([&] { return find(QStringLiteral("change-password-done")) != nullptr; }));
    EXPECT_FALSE(find(QStringLiteral("change-password-error")));
    // Checked while the done row is showing: the fields are still on screen but disabled, so the
    // form cannot be sent again before the dialog closes.
    for (const char *field : {"change-password-current", "change-password-new", "change-password-repeat"})
        EXPECT_FALSE(find(QString::fromLatin1(field))->isEnabled()) << field;
    EXPECT_FALSE(find(QStringLiteral("change-password-submit"))->isEnabled());
    EXPECT_TRUE(page.waitUntil([&] { return find(QStringLiteral("change-password-submit")) == nullptr; }))
        << "the dialog closes";
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// A password typed into the account's forms is announced by the field's
// label and never handed to assistive technology as text.
TEST_F(PrivacyPageTest, ThePasswordFieldIsAnnouncedByItsLabelAndNeverByItsText)
{
    page.click(find(QStringLiteral("account-delete")));
    ASSERT_TRUE(page.waitUntil([&] { return find(QStringLiteral("delete-account-password-input")) != nullptr; }));
    page.typeText(find(QStringLiteral("delete-account-password-input")), QStringLiteral("pass-word-secret"));
    // Confirms that the text reached the field. With an empty field the search for the secret
    // below would pass without proving anything.
    ASSERT_EQ(find(QStringLiteral("delete-account-password-input"))->property("text").toString(),
              QStringLiteral("pass-word-secret"));
    const std::vector<AccessibleNode> nodes = readAccessibleTree(&page.window());
    // The label has to be found, which shows that the tree was really read and includes the field.
    EXPECT_TRUE(anyNamed(nodes, QStringLiteral("当前密码")));
    EXPECT_FALSE(anyTextHolds(nodes, QStringLiteral("pass-word-secret")));
}

} // namespace
} // namespace orvane::test
