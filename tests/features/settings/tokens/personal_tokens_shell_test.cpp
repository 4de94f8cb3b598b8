// The tokens page as the client reaches it: the privacy page's entry pushes
// it in the 我的 tab's pane. A created token shows at once on the window's
// root navigator while the list reloads behind it; leaving the page then
// loses nothing, "我已保存" closes the dialog offline too, and nothing of the
// token reaches the log.

#include "core/offline/offline_state.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/tokens/personal_tokens_controller.h"
#include "features/shell/shell_fixture.h"
#include "support/fake_service/fake_dev_demo.h"
#include "support/log_capture.h"
#include "support/run_until.h"
#include "token_test_support.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

const QString kTokenList = QStringLiteral("/users/me/tokens");

TEST(PersonalTokensShellTest, TheCreatedTokenOutlivesThePageAndClosesOffline)
{
    ShellFixture f(QSize(1100, 800));
    ASSERT_TRUE(f.open());
    FakeAccount *me = f.page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    ASSERT_TRUE(me);
    seedDemoTokens(f.page.service(), me->id);

    f.shell->switchTab(3);
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("account-privacy")));
    QQuickItem *privacy = f.page.findOnScreen(QStringLiteral("account-privacy"));
    f.page.scrollIntoView(privacy);
    f.page.click(privacy);
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("account-personal-tokens")));
    f.page.click(f.page.findOnScreen(QStringLiteral("account-personal-tokens")));
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("PersonalTokensPage")));
    OrvaneNavigator *pane = f.split(3)->navigator();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(f.page.waitUntil([&] { return pane->currentRoute()->isSettled(); }));
    EXPECT_EQ(pane->currentRoute()->name(), u"personal-tokens");
    EXPECT_EQ(pane->routeAt(pane->depth() - 2)->name(), u"privacy-security") << "pushed over the privacy page";
    ASSERT_TRUE(f.page.waitUntil([&] { return !!f.page.findOnScreen(QStringLiteral("personal-tokens-list")); }));

    LogCapture log;
    // The reload after the creation is held back for a while.
    f.page.service().delayResponses(1500, onRoute("GET", kTokenList));
    const int reads = f.page.service().requestCount(kTokenList, "GET");
    f.page.click(f.page.findOnScreen(QStringLiteral("create-pat-button")));
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("pat-name-input")));
    QQuickItem *line = textInputIn(f.page.findOnScreen(QStringLiteral("pat-name-input")));
    ASSERT_TRUE(line);
    f.page.typeText(line, QStringLiteral("终端"));
    f.page.click(f.page.findOnScreen(QStringLiteral("pat-create-submit")));
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("created-pat-plaintext"), 1200));
    const QString token = f.page.service().store().tokens().last().token;
    ASSERT_FALSE(token.isEmpty());
    // Shown before the held reload answered.
    ASSERT_TRUE(f.page.service().waitForRequests(reads + 1, 1000, kTokenList, "GET"));
    auto *controller = f.page.container().notifier(settings::personalTokensProvider);
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->loading());

    // Leaving the page while its reload runs: the dialog and its token stay.
    ASSERT_TRUE(pane->pop());
    ASSERT_TRUE(f.page.waitUntil([&] { return !f.page.findOnScreen(QStringLiteral("PersonalTokensPage")); }));
    runFor(1800);
    QQuickItem *plaintext = f.page.findOnScreen(QStringLiteral("created-pat-plaintext"));
    ASSERT_TRUE(plaintext);
    EXPECT_EQ(plaintext->property("text").toString(), token);

    // Offline, "我已保存" still closes it.
    OfflineState::markOffline();
    f.page.click(f.page.findOnScreen(QStringLiteral("created-pat-done")));
    const bool closed = f.page.waitUntil([&] { return !f.page.findOnScreen(QStringLiteral("created-pat-done")); });
    OfflineState::markOnline();
    EXPECT_TRUE(closed);

    for (const char *category : {"orvane", "qml", "js", "default"})
        for (const QString &text : log.texts(QString::fromLatin1(category)))
            EXPECT_FALSE(text.contains(token) || text.contains(token.mid(12)))
                << category << ": " << text.toStdString();
}

} // namespace
} // namespace orvane::test
