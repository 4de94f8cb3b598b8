// The window's layers against the fake service: the banner's open-task
// action and the legal documents linked from registration.
#include "app/app_frame.h"
#include "app/provider_registration.h"
#include "core/platform/platform_channels.h"
#include "core/realtime/native_web_socket_host.h"
#include "core/storage/ui_prefs.h"
#include "features/shell/application/home_shell_controller.h"
#include "features/shell/presentation/active_task_detail.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/fake_service/fake_bots.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace orvane::shell;

namespace orvane::test {
namespace {

// Checks how the window stacks pages over the home shell and over the sign-in form. A table test
// covers the plain decision from open task, tapped task and navigator to a banner action. The
// layer tests load the AppLayers page in a harness with a fake service behind it, then drive it by
// method calls, clicks and keys. They read the outcome from the root navigator: depth 1 means
// nothing is pushed, depth 2 means one page lies above, and the current route's name tells which.
// A test that needs the shell signs in before it loads; the others start at the form.
TEST(BannerTaskAction, NothingWhileThatTasksDetailIsOpen)
{
    using appframe::BannerTaskAction;
    // One row of inputs with the action expected. An empty `active` means no detail is open, an
    // empty `task` a banner without a task. The third and fourth rows differ just in the
    // navigator: with the same ids, pushDetail turns to none when there is nothing to push on.
    struct Case {
        const char *active, *task;
        bool navigator;
        BannerTaskAction action;
    } cases[] = {
        {"t1", "t1", true, BannerTaskAction::none},     {"t1", "t2", true, BannerTaskAction::pushDetail},
        {"", "t2", true, BannerTaskAction::pushDetail}, {"", "t2", false, BannerTaskAction::none},
        {"", "", true, BannerTaskAction::none},
    };
    // Rows have no names, so the two ids are streamed to tell which one failed.
    for (const Case &c : cases)
        EXPECT_EQ(appframe::bannerTaskAction(QString::fromUtf8(c.active), QString::fromUtf8(c.task), c.navigator),
                  c.action)
            << c.active << " / " << c.task;
}

// googletest builds a new fixture for each test, so no page, route or account carries over through
// these members.
class AppLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered before a test loads its page, since the page's providers come from this
        // container.
        registerClientProviders(page.container().registry());
        // The permission guide was shown at an earlier launch: nothing comes over the shell.
        runUntil(UiPrefs::writeMacOsSetupGuideSeen(true));
    }

    // Gives the first item of that object name which is in a window and visible, or null. Several
    // items may share a name, and findChildren returns hidden ones too. Visibility in Qt Quick
    // takes in the parents, so an item within a hidden layer does not count.
    QQuickItem *shown(const QString &name) const
    {
        if (!page.page())
            return nullptr;
        for (QQuickItem *item : page.page()->findChildren<QQuickItem *>(name)) {
            if (item->window() && item->isVisible())
                return item;
        }
        return nullptr;
    }
    // Null while there is no page, and also when the property holds no navigator, as the variant
    // then converts to a null pointer.
    OrvaneNavigator *root() const
    {
        return page.page() ? page.page()->property("navigator").value<OrvaneNavigator *>() : nullptr;
    }
    // Calls the host's method by name, so no banner has to be on screen. The fatal assertions need
    // a void function and leave just this helper, not the test that called it.
    void tapTaskBanner(const QString &taskId)
    {
        QObject *host = page.page()->findChild<QObject *>(QStringLiteral("notification-banner-host"));
        ASSERT_TRUE(host);
        ASSERT_TRUE(QMetaObject::invokeMethod(host, "taskBannerTapped", Q_ARG(QString, taskId)));
    }

    PageHarness page{QSize(1100, 760)};
    // Declared after `page`, so it is built later and destroyed first.
    NativeWebSocketHost sockets{ChannelRegistry::instance()};
};

// The shell shows t1 in its own pane, which leaves the depth at 1; a tap for another task pushes a
// route. The active id follows the detail on top: t1, then t2, then t1 again after the pop.
TEST_F(AppLayersTest, ATaskBannerOpensItsDetailAboveTheShellUnlessItIsOpen)
{
    ASSERT_TRUE(page.signIn());
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.App"), QStringLiteral("AppLayers")))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return shown("home-shell") != nullptr; }, 10000));
    auto *shell = shown("home-shell")->property("controller").value<HomeShellController *>();
    ASSERT_TRUE(shell && root());

    shell->openTask(QStringLiteral("t1"), 0);
    // The tap below is ignored just because this id reads t1. With the id still empty the decision
    // would be to push.
    ASSERT_TRUE(page.waitUntil([&] { return ActiveTaskDetail::instance()->activeTaskDetailId() == u"t1"; }));
    tapTaskBanner(QStringLiteral("t1"));
    EXPECT_EQ(root()->depth(), 1) << "that task's detail is open already";

    tapTaskBanner(QStringLiteral("t2"));
    // Read without waiting: the route must be on the stack when the call returns.
    ASSERT_EQ(root()->depth(), 2);
    EXPECT_EQ(root()->currentRoute()->name(), u"notification-banner-task");
    // The route counts at once, but the detail may report its id later, and the second tap on t2
    // depends on that id.
    ASSERT_TRUE(page.waitUntil([&] { return ActiveTaskDetail::instance()->activeTaskDetailId() == u"t2"; }));
    tapTaskBanner(QStringLiteral("t2"));
    EXPECT_EQ(root()->depth(), 2) << "nothing for the detail on screen";

    root()->pop();
    EXPECT_TRUE(page.waitUntil([&] { return ActiveTaskDetail::instance()->activeTaskDetailId() == u"t1"; }))
        << "the pane's detail counts again";
}

// What the room a banner opened asks of the frame (its direct chat's tray, a
// sender's card): the pages open over the whole window, as from the home shell.
TEST_F(AppLayersTest, TheBannerRoomsRequestsOpenTheirPagesOverTheWindow)
{
    ASSERT_TRUE(page.signIn());
    // The space below is created for this account, the one the page is signed in with.
    FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    ASSERT_TRUE(me);
    // The bot ends up with two ids. openDirectTask takes this account's id, openBotSettings the
    // one that addBot returns.
    FakeAccount &bot = page.service().accounts().createAccount(QStringLiteral("scout@bots.cn"),
                                                               QStringLiteral("password-1"), QStringLiteral("Scout"));
    const QString spaceId = page.service().store().createSpace(QStringLiteral("晨星"), *me).id;
    const boost::json::object &added =
        fakeBots(page.service()).addBot(spaceId, bot.id, QStringLiteral("Scout"), QStringLiteral("EXTERNAL"));
    const QString botId = QString::fromUtf8(added.at("id").as_string().c_str());
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.App"), QStringLiteral("AppLayers")))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return shown("home-shell") != nullptr; }, 10000));
    QObject *banners = page.page()->findChild<QObject *>(QStringLiteral("notification-banners"));
    ASSERT_TRUE(banners && root());

    ASSERT_TRUE(QMetaObject::invokeMethod(banners, "openBotSettings", Q_ARG(QString, botId), Q_ARG(QString, spaceId),
                                          Q_ARG(QString, QStringLiteral("晨星"))));
    ASSERT_TRUE(page.waitUntil([&] { return root()->depth() == 2; }, 8000));
    EXPECT_EQ(root()->currentRoute()->name(), u"orvane-bot-detail");
    // The condition is never true, so this runs for the whole timeout and its result is ignored.
    page.waitUntil([] { return false; }, 400); // the page has settled
    root()->pop();
    // Without this wait the next check for depth 2 could pass on the page just popped.
    ASSERT_TRUE(page.waitUntil([&] { return root()->depth() == 1; }));

    ASSERT_TRUE(QMetaObject::invokeMethod(banners, "openDirectTask", Q_ARG(QString, bot.id)));
    ASSERT_TRUE(page.waitUntil([&] { return root()->depth() == 2; }));
    EXPECT_EQ(root()->currentRoute()->name(), u"create-direct-task");
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(',').toStdString();
}

// There is no sign-in here, so the window starts at the form and the documents are pushed over it.
TEST_F(AppLayersTest, TappingTheTermsInRegistrationOpensTheDocument)
{
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.App"), QStringLiteral("AppLayers")))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return shown("auth-mode-register") != nullptr; }, 10000));
    page.click(shown("auth-mode-register"));
    ASSERT_TRUE(page.waitUntil([&] { return shown("auth-legal-terms") != nullptr; }));
    page.click(shown("auth-legal-terms"));
    ASSERT_TRUE(page.waitUntil([&] { return root()->depth() == 2; }));
    EXPECT_EQ(root()->currentRoute()->name(), u"legal-terms");
    // Waits for the item to exist, not to be seen: `shown` passes over hidden items, and here the
    // item has to be present and hidden.
    ASSERT_TRUE(page.waitUntil(
        [&] { return root()->currentRoute()->findChild<QQuickItem *>(QStringLiteral("legal-licences")) != nullptr; }));
    EXPECT_FALSE(root()->currentRoute()->findChild<QQuickItem *>(QStringLiteral("legal-licences"))->isVisible())
        << "only the credits offer the licences";

    page.waitUntil([] { return false; }, 400); // the page has settled
    root()->pop();
    // Waits for the document itself to go, so that the next click lands on the form and not on a
    // page still leaving.
    ASSERT_TRUE(page.waitUntil([&] { return shown("legal-document-page") == nullptr; }))
        << "the document leaves on back";
    EXPECT_EQ(root()->depth(), 1);
    page.click(shown("auth-legal-privacy"));
    ASSERT_TRUE(page.waitUntil([&] { return root()->depth() == 2; }));
    EXPECT_EQ(root()->currentRoute()->name(), u"legal-privacy");
}

TEST_F(AppLayersTest, APushedPageTakesTheKeysFromTheFormBelow)
{
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.App"), QStringLiteral("AppLayers")))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return shown("auth-mode-register") != nullptr; }, 10000));
    page.click(shown("auth-mode-register"));
    // The named item wraps the field; focus and text belong to the item in its `input` property.
    QQuickItem *email = shown("auth-email")->property("input").value<QQuickItem *>();
    ASSERT_TRUE(email);
    page.typeText(email, QStringLiteral("me@example.cn"));
    // Shows that the field had the focus, without which losing it below would prove nothing.
    ASSERT_TRUE(email->hasActiveFocus());

    page.click(shown("auth-legal-terms"));
    ASSERT_TRUE(page.waitUntil([&] { return root()->depth() == 2; }));
    EXPECT_FALSE(email->hasActiveFocus());
    QQuickItem *focused = page.window().activeFocusItem();
    // Losing the focus is not enough: it has to land inside the pushed route, or Escape and other
    // keys would have no receiver there.
    EXPECT_TRUE(focused && root()->currentRoute()->isAncestorOf(focused))
        << (focused ? focused->metaObject()->className() : "nothing");
    page.pressKey(Qt::Key_X);
    EXPECT_EQ(email->property("text").toString(), u"me@example.cn") << "no typing into the hidden field";

    page.waitUntil([] { return false; }, 400); // the page has settled
    page.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(page.waitUntil([&] { return root()->depth() == 1; })) << "Escape leaves the document";
}

} // namespace
} // namespace orvane::test
