/*
 * Fills a fake service with three bots of different kinds and brings the hall's composer to the
 * state where its command bar shows. prepareBotCards has to run first: it registers the providers,
 * signs in, seeds the demo chat and leaves the bots' user ids in g_botUsers. botCards then finds
 * the hall again, mentions the first of those bots, enters a slash and waits for the bar. The
 * subscriptions it takes stay in g_keep after it returns, so the page finds the same controllers.
 */
#include "bots/bot_card_shots.h"

#include "features/bots/api/bot_device_sessions.h"
#include "features/chat/application/chat_registration.h"
#include "features/chat/application/room/commands/bot_command_bar.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_service.h"
#include "support/page/page_harness.h"

namespace orvane::screenshots {

namespace {

// Two bots replying on this device in every conversation.
class ShotDeviceSessions : public bots::BotDeviceSessions {
public:
    // The conversation id is ignored. One stream already has some text and the other has none yet,
    // so both states of a running reply appear.
    QList<bots::BotDeviceStream> streams(const QString &) const override
    {
        return {
            {QStringLiteral("b"), QStringLiteral("值班助手"), QStringLiteral("streaming"), QStringLiteral("好的"),
             std::nullopt},
            {QStringLiteral("c"), QStringLiteral("本机助手"), QStringLiteral("streaming"), QString(), std::nullopt}};
    }
};

// Keeps the watched providers in use after botCards returns; the next call clears it.
std::vector<Subscription> g_keep;
// The order matters: botCards mentions the first entry, which must be the hosted bot.
QStringList g_botUsers;

// The settings the hosted bot carries under "byok". The key appears only in masked form.
boost::json::object hostedConfig()
{
    return {{"enabled", true},
            {"provider", "deepseek"},
            {"baseUrl", "https://api.deepseek.com/anthropic"},
            {"model", "deepseek-chat"},
            {"apiKeyMask", "sk-****abcd"},
            {"triggerOnMention", true},
            {"triggerOnTaskAssigned", false},
            {"maxSteps", 8},
            {"updatedAt", "2026-03-01T08:00:00Z"}};
}

} // namespace

void prepareBotCards(test::PageHarness &page)
{
    registerOrvaneProviders(page.container().registry());
    test::FakeAccount *me = page.signInWithDemo();
    test::seedDemoChat(page.service());
    page.container().override(bots::botDeviceSessionsProvider, std::make_shared<ShotDeviceSessions>());
    chat::registerChatProviders(page.container().registry());
    // Without an account there is no space to add bots to.
    if (!me)
        return;
    test::FakeService &service = page.service();
    const QString space = service.store().spacesOf(me->id).first()->id;
    // Returns a reference to the service's own account, whose id links the bot to its user. Names
    // go through fromUtf8 because they are Chinese, while the addresses are plain ASCII.
    auto account = [&](const char *email, const char *name) -> test::FakeAccount & {
        return service.accounts().createAccount(QString::fromLatin1(email), QStringLiteral("password-1"),
                                                QString::fromUtf8(name));
    };
    test::FakeBots &fake = test::fakeBots(service);
    test::FakeAccount &hosted = account("card-hosted@bots.test", "值班助手");
    // The figures are chosen to agree: 48200 of 128000 tokens is about 0.38, below the 0.5
    // threshold.
    fake.addBot(space, hosted.id, hosted.displayName, QStringLiteral("HOSTED_BYOK"),
                {{"description", "大厅值班，回答常见问题"},
                 {"online", true},
                 {"byok", hostedConfig()},
                 {"runtimeMetrics",
                  {{"contextUsedTokens", 48200},
                   {"contextWindowTokens", 128000},
                   {"compactionThresholdRatio", 0.5},
                   {"lastCacheHitRatio", 0.62},
                   {"cumulativeCacheHitRatio", 0.48},
                   {"turnCount", 14}}}});
    test::FakeAccount &bridge = account("card-bridge@bots.test", "本机桥接");
    // The current session "s1" is also the first recent one. The other two leave things out on
    // purpose: "s2" has no turn count and "s3" has an empty title, so the console has to cope with
    // both.
    fake.addBot(space, bridge.id, bridge.displayName, QStringLiteral("LOCAL_BRIDGE"),
                {{"online", true},
                 {"localEngine", "claude"},
                 {"localModel", "opus"},
                 {"overhearEnabled", true},
                 {"localState",
                  {{"engine", "claude"},
                   {"busy", true},
                   {"pendingInteractions", 1},
                   {"workspace", {{"alias", "web"}, {"path", "/home/lin/code/web"}}},
                   {"currentSessionId", "s1"},
                   {"recentSessions", boost::json::array{{{"id", "s1"}, {"title", "修复登录页"}, {"turnCount", 5}},
                                                         {{"id", "s2"}, {"title", "发布清单"}},
                                                         {{"id", "s3"}, {"title", ""}}}}}}});
    test::FakeAccount &direct = account("card-direct@bots.test", "端侧助手");
    // The sparsest bot: a description, and no online flag, engine or metrics.
    fake.addBot(space, direct.id, direct.displayName, QStringLiteral("LOCAL_DIRECT"), {{"description", "在本机运行"}});
    g_botUsers = {hosted.id, bridge.id, direct.id};
}

QVariantMap botCards(test::PageHarness &page)
{
    // Looks the account up afresh, since prepareBotCards passes on nothing but the bot ids. If it
    // is missing, the shot gets an empty map.
    test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return {};
    const QString space = page.service().store().spacesOf(me->id).first()->id;
    const QString hall = test::fakeChat(page.service()).hallOf(space).id;
    // Subscriptions from an earlier call are dropped before new ones are taken.
    g_keep.clear();
    g_keep.push_back(page.container().watch(chat::chatComposerProvider(hall)));
    auto *composer = page.container().notifier(chat::chatComposerProvider(hall));
    // The conversation arrives asynchronously; the mention and the input below are made only once
    // the composer has it.
    page.waitUntil([composer] { return composer->conversation().has_value(); });
    // Three bots and no default one: the hosted bot is mentioned.
    if (!g_botUsers.isEmpty())
        composer->addMentionTarget(g_botUsers.first(), QStringLiteral("值班助手"), true);
    // A lone slash brings up the commands. It comes after the mention, so the bar already has a
    // bot to show commands for.
    composer->noteInput(QStringLiteral("/"), 1, 1);
    g_keep.push_back(page.container().watch(chat::botCommandBarProvider(hall)));
    auto *bar = page.container().notifier(chat::botCommandBarProvider(hall));
    // The bar also fills asynchronously, so returning earlier could capture the page without it.
    page.waitUntil([bar] { return bar->shown(); });
    return {{QStringLiteral("botUserIds"), g_botUsers}, {QStringLiteral("hallId"), hall}};
}

} // namespace orvane::screenshots
