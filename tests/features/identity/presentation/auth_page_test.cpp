// The sign-in page as a person uses it: loaded by module URI against the
// fake service, driven by mouse and keyboard.
#include "core/auth/auth_providers.h"
#include "core/platform/platform_channels.h"
#include "features/identity/application/auth_page_controller.h"
#include "support/accessible_tree.h"
#include "support/fake_channels.h"
#include "support/page/page_harness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace orvane::test {
namespace {

// The fixture pairs a page harness, which owns the window, the fake service and the container,
// with a fake for the "orvane/macos_setup" channel. Tests load the page, find items by name, act
// on them through the harness and wait with waitUntil, because the page may react a few event-loop
// turns later.
class AuthPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes before the page is loaded, so the page's providers are already in the
        // registry when its controller is built.
        identity::registerIdentityPageProviders(page.container().registry());
        // Answering true completes the call; the fake records it as well, and secureCalls() reads
        // that record.
        secure.on("setSecureTextInput", [](const QVariantMap &) { return QVariant(true); });
    }
    // The page goes after the fake host: its password field's last call then finds no host.
    ~AuthPageTest() override { ChannelRegistry::instance().removeMethodHandler("orvane/macos_setup"); }
    QQuickItem *load()
    {
        QQuickItem *root = page.load("Orvane.Identity", "AuthPage");
        // EXPECT instead of ASSERT, because ASSERT can't be used in a function that returns a
        // value. A failed load prints the QML errors here, and the caller's ASSERT_TRUE(load())
        // then stops the test.
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        return root;
    }
    QQuickItem *input(const char *field)
    {
        // The named item wraps the real editor and exposes it as its "input" property. Focus, text
        // and cursor position have to be read from that inner item.
        QQuickItem *f = page.shown(field);
        return f ? f->property("input").value<QQuickItem *>() : nullptr;
    }
    QString message(const char *field)
    {
        // The message item's name is the field's plus a suffix, such as "auth-email-message". A
        // missing item and a hidden one both give an empty string, so a test can wait on isEmpty()
        // alone.
        QQuickItem *m = page.shown(QString(field) + "-message");
        return m && m->isVisible() ? m->property("text").toString() : QString();
    }
    QList<bool> secureCalls() const
    {
        // The flags are kept in call order, so a test can check the sequence as well as the count.
        // A call without "enabled" would count as false.
        QList<bool> calls;
        for (const auto &call : secure.calls())
            calls << call.args.value("enabled").toBool();
        return calls;
    }

    // A width of 420 is below the 820 at which the split card appears, so tests start in the
    // narrow layout.
    PageHarness page{QSize(420, 820)};
    FakeMethodChannel secure{ChannelRegistry::instance(), "orvane/macos_setup"};
};

TEST_F(AuthPageTest, RegisteringWithBadInputShowsTheThreeMessagesAndSendsNothing)
{
    ASSERT_TRUE(load());
    page.click(page.shown("auth-mode-register"));
    auto *controller = page.page()->property("controller").value<identity::AuthPageController *>();
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->registerMode());
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("auth-display-name")->isVisible(); }));
    EXPECT_EQ(page.shown("auth-submit")->property("shownText").toString(), "创建账号");
    EXPECT_TRUE(page.shown("auth-legal-consent")->isVisible());
    page.typeText(page.shown("auth-email"), "no-at-sign");
    // Seven characters, one short of the required eight.
    page.typeText(page.shown("auth-password"), "seven77");
    page.click(page.shown("auth-submit"));

    // Only the e-mail message is waited for. The other two are read straight after it, so one
    // submit has to bring up all three together.
    ASSERT_TRUE(page.waitUntil([&] { return !message("auth-email").isEmpty(); }));
    EXPECT_EQ(message("auth-email"), "请输入有效的邮箱地址。");
    EXPECT_EQ(message("auth-password"), "密码至少 8 位。");
    EXPECT_EQ(message("auth-display-name"), "请输入显示名。");
    EXPECT_EQ(page.service().requestCount("/auth/register"), 0);
}

// What an assistive client finds: every field by its label, and nowhere the
// typed password (neither as a node's value nor as its text).
TEST_F(AuthPageTest, EveryFieldIsAnnouncedByItsLabelAndThePasswordByNoText)
{
    ASSERT_TRUE(load());
    page.typeText(input("auth-email"), QStringLiteral("me@example.cn"));
    page.typeText(input("auth-password"), QStringLiteral("pass-word-1"));
    // The tree is copied once, after the typing. The pointers that named() returns point into this
    // vector and need it to stay unchanged.
    const std::vector<AccessibleNode> nodes = readAccessibleTree(&page.window());
    const auto named = [&](const QString &name) {
        for (const AccessibleNode &n : nodes)
            if (n.role == QAccessible::EditableText && n.name == name)
                return &n;
        // The cast gives both return statements the same type, which a lambda with a deduced
        // return type requires.
        return static_cast<const AccessibleNode *>(nullptr);
    };
    ASSERT_TRUE(named(QStringLiteral("邮箱")));
    EXPECT_TRUE(named(QStringLiteral("邮箱"))->text.contains(QStringLiteral("me@example.cn")));
    const AccessibleNode *password = named(QStringLiteral("密码"));
    ASSERT_TRUE(password) << "the password field has its name";
    // All nodes are searched, not just the password field, so the text can't leak through a parent
    // or a helper item either.
    for (const AccessibleNode &n : nodes)
        EXPECT_FALSE(n.text.contains(QStringLiteral("pass-word-1"))) << n.name.toStdString();
    QQuickItem *eye = page.shown("auth-password-eye");
    ASSERT_TRUE(eye);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(eye)->text(QAccessible::Name), QStringLiteral("显示密码"));
}

TEST_F(AuthPageTest, TabGoesFromEmailToPasswordToSubmitAndEnterSignsIn)
{
    page.service().accounts().createAccount("tab@example.cn", "pass-word-1", "键盘");
    ASSERT_TRUE(load());
    page.typeText(page.shown("auth-email"), "tab@example.cn");
    ASSERT_TRUE(input("auth-email")->hasActiveFocus());
    page.pressKey(Qt::Key_Tab);
    EXPECT_TRUE(input("auth-password")->hasActiveFocus());
    page.pressKey(Qt::Key_Tab);
    // Tab goes straight from the password to the button, so the eye button is no stop on the way.
    EXPECT_TRUE(page.shown("auth-submit")->hasActiveFocus());

    // Typing puts the focus back into the password field, so Return is pressed in the field and
    // not on the button.
    page.typeText(page.shown("auth-password"), "pass-word-1");
    page.pressKey(Qt::Key_Return);
    EXPECT_TRUE(page.waitUntil([&] { return page.container().read(sessionUserIdProvider)->has_value(); }));
    // Exactly one request: Enter must not submit twice.
    EXPECT_EQ(page.service().requestCount("/auth/login"), 1);
}

TEST_F(AuthPageTest, SecureEntryIsAskedForExactlyWhileAPasswordFieldHasFocus)
{
    ASSERT_TRUE(load());
    input("auth-email")->forceActiveFocus();
    // A call that should not happen can't be waited for, so pending events are run first to give a
    // wrong one the chance to arrive.
    QCoreApplication::processEvents();
    EXPECT_TRUE(secureCalls().isEmpty()) << "the e-mail field never calls";
    input("auth-password")->forceActiveFocus();
    ASSERT_TRUE(page.waitUntil([&] { return secureCalls().size() == 1; }));
    input("auth-email")->forceActiveFocus();
    ASSERT_TRUE(page.waitUntil([&] { return secureCalls().size() == 2; }));
    EXPECT_EQ(secureCalls(), (QList<bool>{true, false}));
    EXPECT_EQ(secure.calls().first().method, "setSecureTextInput");

    // A tap on the empty page takes the focus away, and secure entry with it.
    input("auth-password")->forceActiveFocus();
    ASSERT_TRUE(page.waitUntil([&] { return secureCalls().size() == 3; }));
    // The point lies in the window's corner, away from the fields.
    QTest::mouseClick(&page.window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    ASSERT_TRUE(page.waitUntil([&] { return secureCalls().size() == 4; }));
    EXPECT_FALSE(input("auth-password")->hasActiveFocus());
    EXPECT_EQ(secureCalls().last(), false);
}

TEST_F(AuthPageTest, APasswordFieldDropsSpacesAndChineseAndShowsItsHint)
{
    ASSERT_TRUE(load());
    page.typeText(page.shown("auth-password"), QString::fromUtf8("abc 中"));
    QQuickItem *field = input("auth-password");
    EXPECT_EQ(field->property("text").toString(), "abc");
    // Five characters were typed and two dropped, so the caret stands at 3, the end of "abc".
    EXPECT_EQ(field->property("cursorPosition").toInt(), 3);
    EXPECT_EQ(message("auth-password"), "密码仅支持英文、数字与符号，不能包含空格或中文。");
    auto *controller = page.page()->property("controller").value<identity::AuthPageController *>();
    ASSERT_TRUE(controller);
    // The controller holds the filtered text too, so what is submitted matches what the field
    // shows.
    EXPECT_EQ(controller->password(), "abc");
}

TEST_F(AuthPageTest, AnUnverifiedAccountOpensTheVerificationViewAndTheWideLayoutStartsAt820)
{
    // The last argument creates the account unverified, so a correct password leads to the
    // verification view and not to a session.
    page.service().accounts().createAccount("late@example.cn", "pass-word-1", "迟", false);
    page.service().accounts().startVerification("late@example.cn");
    ASSERT_TRUE(load());
    EXPECT_FALSE(page.shown("desktop-auth-split-card"));
    page.typeText(page.shown("auth-email"), "late@example.cn");
    page.typeText(page.shown("auth-password"), "pass-word-1");
    page.click(page.shown("auth-submit"));
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("auth-verify") != nullptr; }));
    EXPECT_FALSE(page.shown("auth-main"));
    EXPECT_EQ(page.shown("auth-resend")->property("enabledState").toBool(), true);
    EXPECT_EQ(input("auth-verification-code")->property("text").toString(), "");

    page.resize(QSize(820, 700));
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("desktop-auth-split-card") != nullptr; }));
    EXPECT_TRUE(page.shown("auth-verify")) << "the view survives the change of layout";
    // One pixel below 820 brings the narrow layout back, which pins the limit from both sides.
    page.resize(QSize(819, 700));
    EXPECT_TRUE(page.waitUntil([&] { return page.shown("desktop-auth-split-card") == nullptr; }));
}

TEST_F(AuthPageTest, AFocusedFieldLowDownIsScrolledIntoView)
{
    // The window is made low before loading, so that the registration form doesn't fit and has to
    // scroll.
    page.resize(QSize(420, 420));
    ASSERT_TRUE(load());
    page.click(page.shown("auth-mode-register"));
    QQuickItem *scroll = page.shown("auth-scroll");
    ASSERT_TRUE(scroll);
    // Switching mode makes the form taller. Focusing before it has grown would leave too little
    // content to scroll.
    ASSERT_TRUE(page.waitUntil([&] { return scroll->property("contentHeight").toDouble() > 600; }));
    EXPECT_DOUBLE_EQ(scroll->property("contentY").toDouble(), 0);
    input("auth-password")->forceActiveFocus();
    EXPECT_TRUE(page.waitUntil([&] { return scroll->property("contentY").toDouble() > 100; }))
        << scroll->property("contentY").toDouble();
}

TEST_F(AuthPageTest, TheSplashPageLoadsWithoutProperties)
{
    QQuickItem *splash = page.load("Orvane.Identity", "AuthSplashPage");
    ASSERT_TRUE(splash) << page.loadErrors().toStdString();
    // The animation has to land on exactly 1.0; a value that merely came close would time out.
    EXPECT_TRUE(page.waitUntil([&] { return splash->property("progress").toDouble() == 1.0; }));
}

} // namespace
} // namespace orvane::test
