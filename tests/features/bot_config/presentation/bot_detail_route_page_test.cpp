// Opening a bot's detail page when only its id is known: the bot is looked up
// in the space's list (the cache, else the service) before anything is
// pushed; a bot that is gone, a failed load and an opener that left the
// window open nothing.
#include "core/providers/provider_container.h"
#include "features/bot_config/application/bot_config_registration.h"
#include "features/bot_config/application/orvane_bot_detail_controller.h"
#include "features/bots/api/bot_repository.h"
#include "features/bots/api/bots_registration.h"
#include "features/orvanes/api/orvane_providers.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/fake_service/fake_bots.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

class BotDetailRouteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        bots::registerBotProviders(page.container().registry());
        botconfig::registerBotConfigProviders(page.container().registry());
        me = page.signInWithDemo();
        ASSERT_TRUE(me);
        space = page.service().store().createSpace(QStringLiteral("Bots"), *me).id;
        root = page.loadUrl(QUrl(QStringLiteral("qrc:/bot-config-test/BotRouteInNavigator.qml")));
        ASSERT_TRUE(root) << page.loadErrors().toStdString();
        navigator = qobject_cast<OrvaneNavigator *>(root);
        ASSERT_TRUE(navigator);
        ASSERT_TRUE(page.waitUntil([&] { return host() != nullptr; }));
    }

    QQuickItem *host() const { return page.find(QStringLiteral("route-host")); }
    QString addBot(const char *name)
    {
        const auto &bot = fakeBots(page.service())
                              .addBot(space, QStringLiteral("bu-%1").arg(++bots), QString::fromUtf8(name),
                                      QStringLiteral("EXTERNAL"));
        return QString::fromUtf8(bot.at("id").as_string().c_str());
    }
    void warmCache()
    {
        runUntil(page.container().read(bots::botRepositoryProvider)->list(space));
        page.service().clearRequests();
    }
    void openBot(const QString &botId)
    {
        QMetaObject::invokeMethod(host(), "openBot", Q_ARG(QVariant, botId), Q_ARG(QVariant, space));
    }
    int answers() const { return root->property("answers").toInt(); }
    QVariant lastResult() const { return root->property("lastResult"); }
    QString topRoute() const { return navigator->currentRoute() ? navigator->currentRoute()->name() : QString(); }
    int listRequests() { return page.service().requestCount(QStringLiteral("/orvanes/{id}/bots"), "GET"); }

    PageHarness page;
    FakeAccount *me = nullptr;
    QString space;
    int bots = 0;
    QQuickItem *root = nullptr;
    OrvaneNavigator *navigator = nullptr;
};

TEST_F(BotDetailRouteTest, ACachedBotOpensAtOnceAndThePageAnswersWhetherItChangedSomething)
{
    const QString botId = addBot("Alpha");
    warmCache();
    openBot(botId);
    ASSERT_TRUE(page.waitUntil([&] { return topRoute() == QStringLiteral("orvane-bot-detail"); }));
    EXPECT_EQ(navigator->depth(), 2);
    // The list is asked for again (a refresh of the cached answer, or the answer itself), behind the page.
    EXPECT_TRUE(page.waitUntil([&] { return listRequests() >= 1; }));
    EXPECT_EQ(answers(), 0);

    QMetaObject::invokeMethod(navigator, "popWith", Q_ARG(QVariant, QVariant(true)));
    ASSERT_TRUE(page.waitUntil([&] { return answers() == 1; }));
    EXPECT_EQ(lastResult(), QVariant(true));

    ASSERT_TRUE(page.waitUntil([&] { return navigator->depth() == 1; }));
    openBot(botId);
    ASSERT_TRUE(page.waitUntil([&] { return navigator->depth() == 2; }));
    QMetaObject::invokeMethod(navigator, "popWith", Q_ARG(QVariant, QVariant()));
    ASSERT_TRUE(page.waitUntil([&] { return answers() == 2; }));
    EXPECT_EQ(lastResult(), QVariant(false));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

TEST_F(BotDetailRouteTest, ABotMissingFromTheCacheIsAskedOfTheServiceBeforeItCountsAsGone)
{
    addBot("Alpha");
    warmCache();
    // Added after the cached answer: found by the service's list.
    const QString later = addBot("Beta");
    openBot(later);
    ASSERT_TRUE(page.waitUntil([&] { return topRoute() == QStringLiteral("orvane-bot-detail"); }));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
    navigator->pop();
    ASSERT_TRUE(page.waitUntil([&] { return answers() == 1 && navigator->depth() == 1; }));

    // Not in the service's list either: the toast, false, nothing pushed.
    page.service().clearRequests();
    openBot(QStringLiteral("bot-gone"));
    ASSERT_TRUE(page.waitUntil([&] { return answers() == 2; }));
    EXPECT_GE(listRequests(), 1);
    EXPECT_EQ(lastResult(), QVariant(false));
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_EQ(page.errorToasts, QStringList{QStringLiteral("该 Bot 已不存在或已被移除")});
}

TEST_F(BotDetailRouteTest, AFailedLoadOrAnOpenerThatLeftTheWindowOpensNothing)
{
    const QString botId = addBot("Alpha");
    // No cache and the list fails: its error toast and false.
    page.service().serverError(500, onRoute("GET", QStringLiteral("/orvanes/{id}/bots")), 1);
    openBot(botId);
    ASSERT_TRUE(page.waitUntil([&] { return answers() == 1; }));
    EXPECT_EQ(lastResult(), QVariant(false));
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_EQ(page.errorToasts.size(), 1);

    // The opener leaves the window while the list loads: no page, no toast.
    page.errorToasts.clear();
    page.service().delayResponses(300, onRoute("GET", QStringLiteral("/orvanes/{id}/bots")), 1);
    openBot(botId);
    QQuickItem *opener = host();
    QQuickItem *parent = opener->parentItem();
    opener->setParentItem(nullptr);
    ASSERT_TRUE(page.waitUntil([&] { return answers() == 2; }));
    EXPECT_EQ(lastResult(), QVariant(false));
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
    opener->setParentItem(parent);
}

// The duty sheet opens over a page with the page's controller, shows its
// trays, templates and rules, and its confirm button switches the duty on.
TEST_F(BotDetailRouteTest, TheDutySheetOpensWithTheDetailPagesControllerAndConfirmsTheDuty)
{
    using botconfig::OrvaneBotDetailController;
    const QString botId = addBot("Relay");
    const auto key = OrvaneBotDetailController::keyOf(space, botId);
    auto watch = page.container().watch(botconfig::orvaneBotDetailProvider(key));
    OrvaneBotDetailController *c = page.container().notifier(botconfig::orvaneBotDetailProvider(key));
    ASSERT_TRUE(page.waitUntil([&] { return c->state().hasValue(); }));
    c->capabilities()->toggleDuty(QStringLiteral("JOIN_REVIEW"), true);
    ASSERT_FALSE(c->capabilities()->view().duties.contains(QStringLiteral("JOIN_REVIEW")));

    QQuickItem *sheetHost = page.loadUrl(QUrl(QStringLiteral("qrc:/bot-config-test/DutySheetHost.qml")));
    ASSERT_TRUE(sheetHost) << page.loadErrors().toStdString();
    sheetHost->setProperty("duty", QVariant::fromValue(c->capabilities()->dutySheet()));
    ASSERT_TRUE(page.waitUntil([&] { return page.find(QStringLiteral("duty-host")) != nullptr; }));
    QMetaObject::invokeMethod(page.find(QStringLiteral("duty-host")), "openSheet");
    ASSERT_TRUE(page.waitUntil([&] { return page.findOnScreen(QStringLiteral("duty-config-confirm")) != nullptr; }))
        << page.loadErrors().toStdString();
    EXPECT_TRUE(page.find(QStringLiteral("duty-preset-JOIN_REVIEW-0")));
    EXPECT_TRUE(page.find(QStringLiteral("duty-rules-input-JOIN_REVIEW")));

    // Without rules the sheet stays open; with a template it closes with true.
    QQuickItem *confirm = page.find(QStringLiteral("duty-config-confirm"));
    QMetaObject::invokeMethod(confirm, "triggered");
    runFor(50);
    EXPECT_EQ(sheetHost->property("answers").toInt(), 0);
    c->capabilities()->dutySheet()->applyPreset(0);
    QMetaObject::invokeMethod(confirm, "triggered");
    ASSERT_TRUE(page.waitUntil([&] { return sheetHost->property("answers").toInt() == 1; }));
    EXPECT_EQ(sheetHost->property("answer"), QVariant(true));
    EXPECT_TRUE(c->capabilities()->view().duties.contains(QStringLiteral("JOIN_REVIEW")));
}

// The subpages read the form, the connection and the capabilities of the
// page's controller, and follow every change the controller makes.
TEST_F(BotDetailRouteTest, TheSubpagesFollowTheFormAndTheSectionsOfThePagesController)
{
    using botconfig::OrvaneBotDetailController;
    using Field = OrvaneBotDetailController::Field;
    const QString botId = addBot("Relay");
    const auto key = OrvaneBotDetailController::keyOf(space, botId);
    auto watch = page.container().watch(botconfig::orvaneBotDetailProvider(key));
    OrvaneBotDetailController *c = page.container().notifier(botconfig::orvaneBotDetailProvider(key));
    ASSERT_TRUE(page.waitUntil([&] { return c->state().hasValue(); }));

    const auto openSubpage = [&](const char *kind) -> QQuickItem * {
        QQuickItem *host = page.loadUrl(QUrl(QStringLiteral("qrc:/bot-config-test/DetailSubpageHost.qml")));
        if (!host)
            return nullptr;
        host->setProperty("kind", QString::fromUtf8(kind));
        host->setProperty("controller", QVariant::fromValue(c));
        return host;
    };

    // Wake-up and safety: an external bot's overhear switch follows the form.
    ASSERT_TRUE(openSubpage("behavior")) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return page.findOnScreen(QStringLiteral("bot-overhear-switch")) != nullptr; }));
    QQuickItem *overhear = page.find(QStringLiteral("bot-overhear-switch"));
    const bool before = c->form().overhearEnabled;
    EXPECT_EQ(overhear->property("checked").toBool(), before);
    c->setFlag(Field::Overhear, !before);
    EXPECT_TRUE(page.waitUntil([&] { return overhear->property("checked").toBool() == !before; }));

    // The model connection: the fetch's answer for a plain-http endpoint
    // (the status line shows only once there is one).
    ASSERT_TRUE(openSubpage("model")) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return page.findOnScreen(QStringLiteral("byok-base-url-input")) != nullptr; }));
    c->setText(Field::BaseUrl, QStringLiteral("http://api.example.com"));
    ASSERT_TRUE(c->connection()->fetchModels());
    EXPECT_TRUE(page.waitUntil([&] {
        QQuickItem *status = page.findOnScreen(QStringLiteral("byok-fetch-status"));
        return status && status->property("text").toString() == QStringLiteral("接口地址必须以 https:// 开头");
    }));

    // The duties: a row's subtitle is the capabilities' own.
    ASSERT_TRUE(openSubpage("duties")) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return page.findOnScreen(QStringLiteral("bot-duty-JOIN_REVIEW")) != nullptr; }));
    const QStringList subtitles = c->capabilities()->view().dutySubtitles;
    ASSERT_EQ(subtitles.size(), 3);
    EXPECT_EQ(page.findOnScreen(QStringLiteral("bot-duty-JOIN_REVIEW"))->property("subtitle").toString(),
              subtitles.at(1));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

} // namespace
} // namespace orvane::test
