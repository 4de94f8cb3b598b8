// The bots page against the fake service: the cached list first and a silent
// reload, the failure states, and the default duty bot's settings change.
#include "bot_config_fixture.h"

#include "features/bot_config/application/orvane_bots_page_controller.h"
#include "features/bots/api/bot_repository.h"

#include <QAbstractItemModelTester>

namespace orvane::test {
namespace {

using botconfig::OrvaneBotsPageController;
using botconfig::orvaneBotsPageProvider;

class BotsPageTest : public BotConfigTest {
protected:
    // Fills the offline cache with the service's answer of the bot list.
    void warmCache()
    {
        runUntil(container.read(bots::botRepositoryProvider)->list(space));
        service.clearRequests();
    }
};

TEST_F(BotsPageTest, CachedListShowsAtOnceAndReloadsSilently)
{
    addBot("Alpha", "EXTERNAL");
    warmCache();
    addBot("Beta", "EXTERNAL");
    service.delayResponses(200, onRoute("GET", QStringLiteral("/orvanes/{id}/bots")), 1);

    OrvaneBotsPageController *page = open(orvaneBotsPageProvider, space);
    QAbstractItemModelTester tester(page->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(page->pageLoading());
    EXPECT_TRUE(page->refreshing());
    EXPECT_EQ(page->botCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return !page->refreshing(); }, 3000));
    ASSERT_TRUE(page->ownList().has_value());
    EXPECT_EQ(page->ownList()->items.size(), 2);
    EXPECT_FALSE(page->failed());
    // The live list, once it has its own answer, is what the rows show.
    EXPECT_TRUE(waitUntil([&] { return page->botCount() == 2; }, 3000));
}

TEST_F(BotsPageTest, FailuresShowTheErrorOnlyWithoutAList)
{
    // No cache and a failing load (the live list fails too): the error state;
    // its retry loads again.
    service.serverError(500, onRoute("GET", QStringLiteral("/orvanes/{id}/bots")), -1);
    OrvaneBotsPageController *page = open(orvaneBotsPageProvider, space);
    ASSERT_TRUE(waitUntil([&] { return page->failed(); }, 3000));
    EXPECT_FALSE(page->pageLoading());
    EXPECT_FALSE(page->hasList());
    EXPECT_EQ(page->errorInfo().code, QStringLiteral("INTERNAL_ERROR"));
    service.clearFaults();
    page->reload();
    EXPECT_TRUE(page->pageLoading());
    EXPECT_FALSE(page->failed());
    ASSERT_TRUE(waitUntil([&] { return !page->pageLoading(); }, 3000));
    EXPECT_TRUE(page->hasList());

    // With a list shown a failing reload leaves it on screen.
    addBot("Alpha", "EXTERNAL");
    page->afterChange();
    ASSERT_TRUE(waitUntil([&] { return page->botCount() == 1 && !page->pageLoading(); }, 3000));
    service.serverError(500, onRoute("GET", QStringLiteral("/orvanes/{id}/bots")), 1);
    page->reload();
    ASSERT_TRUE(waitUntil([&] { return !page->pageLoading(); }, 3000));
    EXPECT_FALSE(page->failed());
    EXPECT_EQ(page->botCount(), 1);
}

TEST_F(BotsPageTest, DefaultDutyBotIsSetAndClearedWithNull)
{
    const boost::json::object a = addBot("Alpha", "EXTERNAL");
    addBot("Beta", "EXTERNAL");
    addBot("Off", "EXTERNAL", {{"status", "DISABLED"}});
    const QString alphaUser = QString::fromUtf8(a.at("botUserId").as_string().c_str());
    watches.push_back(container.watch(orvaneDetailProvider(space)));
    OrvaneBotsPageController *page = open(orvaneBotsPageProvider, space);
    ASSERT_TRUE(waitUntil([&] { return page->hasList() && !page->pageLoading(); }, 3000));
    EXPECT_TRUE(page->showDefaultDutyRow());
    EXPECT_EQ(page->dutyChoices().size(), 2); // the disabled bot is no candidate
    EXPECT_EQ(page->defaultDutyText(), QStringLiteral("不指定（均需 @）"));

    ASSERT_TRUE(page->chooseDefaultDutyBot(alphaUser));
    ASSERT_TRUE(waitUntil([&] { return page->defaultDutyText() == QStringLiteral("Alpha"); }, 3000));
    EXPECT_EQ(lastBody(QStringLiteral("/orvanes/{id}/settings"), "PATCH").at("defaultBotUserId"),
              boost::json::value(alphaUser.toStdString()));

    ASSERT_TRUE(page->chooseDefaultDutyBot(QString::fromLatin1(OrvaneBotsPageController::noneChoice)));
    ASSERT_TRUE(waitUntil([&] { return !page->savingDefault()->busy(); }, 3000));
    EXPECT_EQ(page->savingDefault()->note(), QStringLiteral("已取消默认值班 Bot"));
    EXPECT_TRUE(lastBody(QStringLiteral("/orvanes/{id}/settings"), "PATCH").at("defaultBotUserId").is_null());
    ASSERT_TRUE(waitUntil([&] { return !page->hasDefaultDutyBot(); }, 3000));

    // A default that names a disabled bot shows as none.
    service.store().space(space)->defaultBotUserId = QStringLiteral("bu-3");
    container.invalidate(orvaneDetailProvider(space));
    settle(200);
    EXPECT_FALSE(page->hasDefaultDutyBot());
}

TEST_F(BotsPageTest, OneEnabledBotHasNoDefaultRoute)
{
    addBot("Alpha", "EXTERNAL");
    addBot("Off", "EXTERNAL", {{"status", "DISABLED"}});
    OrvaneBotsPageController *page = open(orvaneBotsPageProvider, space);
    ASSERT_TRUE(waitUntil([&] { return page->hasList() && !page->pageLoading(); }, 3000));
    EXPECT_FALSE(page->showDefaultDutyRow());
}

} // namespace
} // namespace orvane::test
