// What the window compiles on the way to its first page: the modules of a
// page are asked of the type loader only once that page is reached. The
// engine's URL interceptor sees every qmldir and QML file the loader asks for.
#include "app/desktop_tray.h"
#include "app/provider_registration.h"
#include "core/platform/platform_channels.h"
#include "core/realtime/native_web_socket_host.h"
#include "features/shell/application/home_shell_controller.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "support/page/loader_requests.h"
#include "support/page/page_harness.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// The modules of what only a session shows, and of the pages pushed later.
const QStringList sessionModules = {
    QStringLiteral("Orvane.Shell"),
    QStringLiteral("Orvane.Tasks"),
    QStringLiteral("Orvane.Chat"),
    QStringLiteral("Orvane.Notifications"),
    QStringLiteral("Orvane.Bots"),
    QStringLiteral("Orvane.BotConfig"),
    QStringLiteral("Orvane.Blueprints"),
    QStringLiteral("Orvane.Schedules"),
    QStringLiteral("Orvane.LocalDirectPages"),
};

// The interceptor is in place before a test loads anything, so `requests` covers the whole load.
// The tests rely on its record being cumulative: an expected list grows from step to step, and a
// page that was left still counts.
class AppLayersLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerClientProviders(page.container().registry());
        // The engine keeps a plain pointer and does not own the interceptor, so TearDown takes it
        // back while both still exist.
        page.engine().addUrlInterceptor(&requests);
    }
    void TearDown() override { page.engine().removeUrlInterceptor(&requests); }

    // Which of `modules` the loader was asked for, space-separated.
    std::string loaded(const QStringList &modules) const
    {
        // Keeps the order of `modules`, not the order of loading. In the plaza test
        // Orvane.BotConfig is asked for last and still prints between Orvane.Chat and
        // Orvane.Schedules. With nothing loaded the result is an empty string.
        QStringList out;
        for (const QString &m : modules)
            if (requests.modules.contains(m))
                out << m;
        return out.join(QLatin1Char(' ')).toStdString();
    }
    // Null until a page is there, which is why the first wait on the depth tests the pointer too.
    OrvaneNavigator *root() const
    {
        return page.page() ? page.page()->property("navigator").value<OrvaneNavigator *>() : nullptr;
    }

    // Declared before `page`, so it is destroyed after the engine that reports to it.
    LoaderRequests requests;
    PageHarness page{QSize(1100, 760)};
    NativeWebSocketHost sockets{ChannelRegistry::instance()};
};

// Walks from the sign-in form to a legal document, back, and on to the shell, and checks at each
// stop which modules have been asked for so far.
TEST_F(AppLayersLoadingTest, SignInCompilesNeitherTheSessionNorTheDocumentsUntilReached)
{
    // The account exists but is not signed in, so the window opens at the form and the same
    // account can sign in later.
    page.service().accounts().createAccount("lazy@example.cn", "pass-word-1", "懒");
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.App"), QStringLiteral("AppLayers")))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("auth-email") != nullptr; }, 10000));
    // A control for the checks that follow: an interceptor that recorded nothing would pass them
    // all.
    ASSERT_TRUE(requests.files.contains(QStringLiteral("AuthPage.qml")))
        << "the interceptor sees the files the loader asks for";
    EXPECT_EQ(loaded(sessionModules), "");
    EXPECT_FALSE(requests.modules.contains(QStringLiteral("Orvane.Legal")));

    // A document linked from registration: its module comes with it.
    page.click(page.shown("auth-mode-register"));
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("auth-legal-terms") != nullptr; }));
    page.click(page.shown("auth-legal-terms"));
    ASSERT_TRUE(page.waitUntil([&] { return root() && root()->depth() == 2; }));
    EXPECT_TRUE(requests.modules.contains(QStringLiteral("Orvane.Legal")));
    // The document must bring its own module and none of the session's.
    EXPECT_EQ(loaded(sessionModules), "");
    page.waitUntil([] { return false; }, 400); // the page has settled
    root()->pop();
    // The form has to be uncovered again before its mode can be switched.
    ASSERT_TRUE(page.waitUntil([&] { return root()->depth() == 1; }));

    // Signing in reaches the shell and the session's banners.
    page.click(page.shown("auth-mode-login"));
    // Looked up again after the switch of mode, so the typing goes to the field now on show.
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("auth-email") != nullptr; }));
    page.typeText(page.shown("auth-email")->property("input").value<QQuickItem *>(), "lazy@example.cn");
    page.typeText(page.shown("auth-password")->property("input").value<QQuickItem *>(), "pass-word-1");
    page.click(page.shown("auth-submit"));
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("home-shell") != nullptr; }, 10000));
    // The shell and the banners are waited for separately, as the shell being visible does not say
    // that the banners exist.
    ASSERT_TRUE(page.waitUntil([&] { return page.find("notification-banners") != nullptr; }));
    EXPECT_TRUE(requests.modules.contains(QStringLiteral("Orvane.Shell")));
    EXPECT_TRUE(requests.modules.contains(QStringLiteral("Orvane.Notifications")));
}

// The tray's icon comes from a platform module that loads the widgets
// library: the window asks for neither until this computer serves as a host.
TEST_F(AppLayersLoadingTest, TheWindowLoadsTheTrayIconAndItsPlatformModuleOnlyWhileALocalHostRuns)
{
    // Declared before the window, so it outlives the window that was given a pointer to it.
    DesktopTray tray;
    // Loads the real Main.qml rather than AppLayers, but through the page's engine, so the same
    // interceptor sees its requests.
    QQmlComponent main(&page.engine(), QUrl(QStringLiteral("qrc:/Orvane/App/Main.qml")));
    // The caller owns what the component creates; the unique_ptr destroys the window at the end of
    // the test.
    std::unique_ptr<QObject> window(
        main.createWithInitialProperties({{QStringLiteral("tray"), QVariant::fromValue(&tray)}}));
    ASSERT_TRUE(window) << main.errorString().toStdString();
    // That the icon's file is missing from the record means something only once the window has
    // reached its first page.
    ASSERT_TRUE(page.waitUntil([&] { return requests.files.contains(QStringLiteral("AuthPage.qml")); }, 10000));
    auto *loader = window->findChild<QObject *>(QStringLiteral("desktop-tray-icon"));
    ASSERT_NE(loader, nullptr);
    // Reads the loader's item afresh on each call, since it is null before the icon loads and
    // again after it is dropped.
    const auto icon = [&] { return loader->property("item").value<QObject *>(); };
    EXPECT_FALSE(requests.files.contains(QStringLiteral("DesktopTrayIcon.qml")));
    EXPECT_FALSE(requests.askedForPathWith(u"/Qt/labs/platform/"));

    // The icon follows the first flag in these calls: it stays with (true, false, 0) and goes with
    // (false, false, 0). The other two values show in the tooltip.
    tray.show(true, true, 2);
    ASSERT_TRUE(page.waitUntil([&] { return icon() != nullptr; }));
    EXPECT_TRUE(requests.files.contains(QStringLiteral("DesktopTrayIcon.qml")));
    EXPECT_TRUE(requests.askedForPathWith(u"/Qt/labs/platform/"));
    EXPECT_EQ(icon()->property("tooltip").toString(), tray.tooltip());
    tray.show(true, false, 0);
    // Compared with the literal text and without a wait: the icon already on show must have
    // followed the change by the time `show` returns.
    EXPECT_EQ(icon()->property("tooltip").toString(), QStringLiteral("岚驿 · 本机引擎未连接"));

    tray.show(false, false, 0);
    EXPECT_TRUE(page.waitUntil([&] { return icon() == nullptr; }));
}

// The counterpart of the sign-in test: with a session present before the load, the form's file
// must not be asked for at all.
TEST_F(AppLayersLoadingTest, AStoredSessionOpensTheShellWithoutCompilingSignIn)
{
    ASSERT_TRUE(page.signIn());
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.App"), QStringLiteral("AppLayers")))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("home-shell") != nullptr; }, 10000));
    EXPECT_FALSE(requests.files.contains(QStringLiteral("AuthPage.qml")));
    EXPECT_FALSE(requests.files.contains(QStringLiteral("LegalDocumentPage.qml")));
}

// A stored session's first screen is the plaza: the rooms, the bots'
// settings, the schedules and the messages and 我的 tabs each come when
// first reached, and only then.
TEST_F(AppLayersLoadingTest, AStoredSessionCompilesTheRoomsSettingsSchedulesAndOtherTabsWhenReached)
{
    ASSERT_TRUE(page.signIn());
    FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    ASSERT_TRUE(me);
    // Made before the load, so the space is there when the session's first screen comes up; its id
    // is passed on to the schedules and the bot settings below.
    const QString spaceId = page.service().store().createSpace(QStringLiteral("晨星"), *me).id;
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.App"), QStringLiteral("AppLayers")))
        << page.loadErrors().toStdString();
    QQuickItem *plaza = nullptr;
    // The condition stores the pointer it finds, so the plaza is at hand later when its method is
    // called.
    ASSERT_TRUE(page.waitUntil([&] { return (plaza = page.find("TaskPlazaPage")) != nullptr; }, 10000));
    QObject *banners = nullptr;
    ASSERT_TRUE(page.waitUntil([&] { return (banners = page.find("notification-banners")) != nullptr; }));
    // Lets late requests of the first screen arrive. The empty lists below could otherwise pass
    // just by being read too early.
    page.waitUntil([] { return false; }, 400); // the page has settled
    auto *home = page.shown("home-shell")->property("controller").value<shell::HomeShellController *>();
    ASSERT_TRUE(home);

    const QStringList modules = {
        QStringLiteral("Orvane.Chat"),
        QStringLiteral("Orvane.BotConfig"),
        QStringLiteral("Orvane.Schedules"),
    };
    // The tabs' own pages, by file.
    const QStringList tabPages = {
        QStringLiteral("MessagesTab.qml"),
        QStringLiteral("OrvaneListPage.qml"),
    };
    // Does for single files what `loaded` does for modules, again in the order of its list.
    const auto pagesLoaded = [&] {
        QStringList out;
        for (const QString &f : tabPages)
            if (requests.files.contains(f))
                out << f;
        return out.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(loaded(modules), "");
    EXPECT_EQ(pagesLoaded(), "");

    home->switchTab(2);
    ASSERT_TRUE(page.waitUntil([&] { return page.find("MessagesTab") != nullptr; }));
    // The messages tab brings one module and one page file; the other two modules must still be
    // missing.
    EXPECT_EQ(loaded(modules), "Orvane.Chat");
    EXPECT_EQ(pagesLoaded(), "MessagesTab.qml");

    home->switchTab(3);
    ASSERT_TRUE(page.waitUntil([&] { return page.find("OrvaneListPage") != nullptr; }));
    EXPECT_EQ(pagesLoaded(), "MessagesTab.qml OrvaneListPage.qml");

    // Back to the plaza's tab, whose split then shows the schedules it is asked for.
    home->switchTab(0);
    ASSERT_TRUE(QMetaObject::invokeMethod(plaza, "openSchedules", Q_ARG(QString, spaceId)));
    // The selected key tells that the request arrived; the module must have been asked for by
    // then.
    ASSERT_TRUE(page.waitUntil([&] { return home->splitFor(0)->selectedKey() == u"schedules"; }));
    EXPECT_EQ(loaded(modules), "Orvane.Chat Orvane.Schedules");

    // A sender's bot card asks the banners for the bot's settings.
    ASSERT_TRUE(QMetaObject::invokeMethod(banners, "openBotSettings", Q_ARG(QString, QStringLiteral("bot-1")),
                                          Q_ARG(QString, spaceId), Q_ARG(QString, QStringLiteral("晨星"))));
    // Read straight after the call, so the module has to be requested before it returns. The test
    // makes no bot called bot-1: what counts is the load, not what the page shows.
    EXPECT_EQ(loaded(modules), "Orvane.Chat Orvane.BotConfig Orvane.Schedules");
}

// Compares the whole list after each step, so a module that comes too early fails the test as
// surely as one that never comes.
TEST_F(AppLayersLoadingTest, TheShellCompilesATabAndAHubPageWhenFirstReached)
{
    ASSERT_TRUE(page.signIn());
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.App"), QStringLiteral("AppLayers")))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return page.find("TaskPlazaPage") != nullptr; }, 10000));
    auto *home = page.shown("home-shell")->property("controller").value<shell::HomeShellController *>();
    ASSERT_TRUE(home);
    // Each step reaches one more of them, and only that one.
    const QStringList reachedLater = {
        QStringLiteral("Orvane.Blueprints"),
        QStringLiteral("Orvane.Feedback"),
        QStringLiteral("Orvane.LocalDirectPages"),
    };
    EXPECT_EQ(loaded(reachedLater), "");
    // Orvane.Tasks belongs to the first screen, so it is expected already and stays out of the
    // list.
    EXPECT_TRUE(requests.modules.contains(QStringLiteral("Orvane.Tasks")));

    home->switchTab(1);
    ASSERT_TRUE(page.waitUntil([&] { return page.find("BlueprintLibraryPage") != nullptr; }));
    EXPECT_EQ(loaded(reachedLater), "Orvane.Blueprints");

    // The hub's pages, opened as its entries open them.
    home->switchTab(3);
    QQuickItem *hub = nullptr;
    ASSERT_TRUE(page.waitUntil([&] { return (hub = page.find("OrvaneListPage")) != nullptr; }));
    // The result of the call is not checked; if the entry were not handled, the wait for the
    // selected key would fail.
    QMetaObject::invokeMethod(hub, "entryRequested", Q_ARG(QString, QStringLiteral("feedback")));
    ASSERT_TRUE(page.waitUntil([&] { return home->splitFor(3)->selectedKey() == u"feedback"; }));
    EXPECT_EQ(loaded(reachedLater), "Orvane.Blueprints Orvane.Feedback");
    QMetaObject::invokeMethod(hub, "entryRequested", Q_ARG(QString, QStringLiteral("local-direct-bots")));
    ASSERT_TRUE(page.waitUntil([&] { return home->splitFor(3)->selectedKey() == u"local-direct-bots"; }));
    // The feedback module stays in the list although its page has been replaced, as the record
    // covers all requests so far.
    EXPECT_EQ(loaded(reachedLater), "Orvane.Blueprints Orvane.Feedback Orvane.LocalDirectPages");
}

} // namespace
} // namespace orvane::test
