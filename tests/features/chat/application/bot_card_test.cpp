// A bot's card against the fake service: the card's bot facts joined with the
// space's live bot, clearing the memory (its one request and its note, a
// refusal in the error tone), the on-device reset that could not reach the
// service, compaction refusals, and the console's texts.
#include "chat_lists_fixture.h"
#include "core/errors/api_exception.h"
#include "features/bots/api/bot_device_sessions.h"
#include "features/bots/api/bot_runtime.h"
#include "features/chat/application/friends/bot_card_controller.h"
#include "features/chat/application/friends/user_card_controller.h"
#include "support/fake_service/fake_bots.h"

namespace orvane::test {
namespace {

using namespace orvane::chat;

// This device's model runner as the card sees it: one complete credential,
// a reset that reaches the service or not, a compaction that refuses.
class TestDeviceSessions : public bots::BotDeviceSessions {
public:
    bool present() const override { return true; }
    // Answers the same credential for whichever bot is asked about. The card joins its first two
    // texts into the model label "DeepSeek · deepseek-chat".
    std::optional<bots::BotDeviceCredential> credential(const QString &) const override
    {
        return bots::BotDeviceCredential{QStringLiteral("DeepSeek"), QStringLiteral("deepseek-chat"), true};
    }
    // Bot and space id are taken by value because a coroutine can outlive its caller's arguments;
    // references could dangle after a suspension.
    QCoro::Task<bool> resetBotSession(bots::OrvaneBot bot, QString orvaneId) override
    {
        resets << bot.id + "@" + orvaneId;
        // False stands for a reset done on the device that did not reach the service, which the
        // card has to report as a failure.
        co_return serviceReached;
    }
    QCoro::Task<> compactBotSession(bots::OrvaneBot bot) override
    {
        // Noted before the refusal is thrown, so refused attempts count too.
        compactions << bot.id;
        if (!refusal.isEmpty())
            throw std::runtime_error(refusal.toStdString());
        co_return;
    }
    QStringList resets, compactions;
    bool serviceReached = true;
    QString refusal;
};

// A hosted-model configuration as the service sends it.
boost::json::object byok(bool enabled = true)
{
    return {{"enabled", enabled},
            {"provider", "deepseek"},
            {"baseUrl", "https://api.deepseek.com/anthropic"},
            {"model", "deepseek-chat"},
            {"apiKeyMask", "sk-****abcd"},
            {"triggerOnMention", true},
            {"triggerOnTaskAssigned", false},
            {"maxSteps", 8},
            {"updatedAt", "2026-03-01T08:00:00Z"}};
}

// Sets up one space with one bot account. A test adds the bot in the mode it needs, then opens the
// card with card(), and runs actions through settleAction.
class BotCardTest : public ChatListsTest {
protected:
    void SetUp() override
    {
        ChatListsTest::SetUp();
        space = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        botAccount = &service.accounts().createAccount(QStringLiteral("scout@bots.cn"), QStringLiteral("password-1"),
                                                       QStringLiteral("Scout"));
        // Replaced before a card is opened, so that the controller finds this device runner when
        // it is built.
        container.override(bots::botDeviceSessionsProvider, std::shared_ptr<bots::BotDeviceSessions>(device));
    }
    // Returns the fake service's own record and not a copy, so a test can change the bot later and
    // have the service send the new state.
    boost::json::object &addBot(const char *mode, const boost::json::object &patch = {})
    {
        return fakeBots(service).addBot(space, botAccount->id, QStringLiteral("Scout"), QString::fromLatin1(mode),
                                        patch);
    }
    // Opens the user card along with the bot card and waits until both halves are there: the
    // card's bot facts and the space's live bot. Checks on the view before that could see a
    // half-joined card.
    BotCardController *card()
    {
        open(userCardProvider(botAccount->id));
        BotCardController *c = open(botCardProvider(botAccount->id));
        // EXPECT is used because ASSERT needs a function returning void.
        EXPECT_TRUE(waitUntil([&] { return c->hasBot() && c->view().hasLiveBot; }, 5000));
        return c;
    }
    // The action has already been started when this runs, as its result is the argument. A refused
    // start fails here at once, otherwise the helper waits until the controller is no longer busy.
    static void settleAction(BotCardController *c, bool started)
    {
        ASSERT_TRUE(started);
        ASSERT_TRUE(waitUntil([&] { return !c->busy(); }));
    }
    QList<FakeRequest> resets() const
    {
        // Filters by route and by POST, so it counts the reset requests the service received and
        // not the ones the device runner noted.
        return service.requestsTo(QStringLiteral("/orvanes/{orvaneId}/bots/{botId}/reset-context"), "POST");
    }

    QString space;
    FakeAccount *botAccount = nullptr;
    std::shared_ptr<TestDeviceSessions> device = std::make_shared<TestDeviceSessions>();
};

TEST_F(BotCardTest, AHostedBotIsClearedOnceAndSaysSo)
{
    addBot("HOSTED_BYOK", {{"online", true}, {"byok", byok()}});
    BotCardController *c = card();
    EXPECT_EQ(c->view().statusLabel, "在线");
    EXPECT_EQ(c->view().spaceLine, "岚驿专属 Bot · 晨星");
    EXPECT_TRUE(c->view().canReset);
    EXPECT_FALSE(c->view().canCompact) << "no on-device model";
    EXPECT_TRUE(c->consoleCommand("stop").isEmpty()) << "no console for a hosted bot";

    // Drops the requests made while the card was loading.
    service.clearRequests();
    ASSERT_TRUE(c->resetContext());
    // The first call returns while its request is still running, so the second one meets a busy
    // controller and is turned down. That is why exactly one POST is counted below.
    EXPECT_FALSE(c->resetContext()) << "one run at a time";
    ASSERT_TRUE(waitUntil([&] { return !c->busy(); }));
    EXPECT_EQ(resets().size(), 1);
    EXPECT_EQ(c->acting()->note(), "已清空「Scout」的对话记忆");
    EXPECT_TRUE(c->acting()->error().isEmpty());
    EXPECT_TRUE(device->resets.isEmpty()) << "a hosted bot is reset at the service only";
}

TEST_F(BotCardTest, ARefusedResetShowsAsAnErrorAndKeepsTheCard)
{
    addBot("HOSTED_BYOK", {{"byok", byok()}});
    BotCardController *c = card();
    // The bot disappears at the service before the user confirms.
    fakeBots(service).botsOf(space).clear();
    settleAction(c, c->resetContext());
    // Error and note exclude each other: a refusal fills the first and leaves the second empty,
    // and the card stays in place.
    EXPECT_FALSE(c->acting()->error().isEmpty());
    EXPECT_TRUE(c->acting()->note().isEmpty());
    EXPECT_TRUE(c->hasBot());
}

TEST_F(BotCardTest, AnOnDeviceResetThatMissedTheServiceIsAFailure)
{
    addBot("LOCAL_DIRECT");
    BotCardController *c = card();
    EXPECT_EQ(c->view().modePill, "端侧直连");
    EXPECT_TRUE(c->view().canCompact);
    EXPECT_EQ(c->view().modelLabel, "DeepSeek · deepseek-chat");

    device->serviceReached = false;
    settleAction(c, c->resetContext());
    // The runner was asked and did its part on the device, yet the result is shown as an error,
    // since the service still holds its memory.
    EXPECT_EQ(device->resets.size(), 1);
    EXPECT_EQ(c->acting()->error(), "本机已清空；当前网络不可用，联网后请重试服务端同步");

    // The second attempt must also clear the earlier error, not just add a note beside it.
    device->serviceReached = true;
    settleAction(c, c->resetContext());
    EXPECT_TRUE(c->acting()->error().isEmpty());
    EXPECT_EQ(c->acting()->note(), "已清空「Scout」的对话记忆");
    EXPECT_TRUE(resets().isEmpty()) << "the runner asks the service itself";
}

TEST_F(BotCardTest, CompactionRefusalsAreErrorsWithoutTheStatePrefix)
{
    addBot("LOCAL_DIRECT");
    BotCardController *c = card();
    // The controller has to cut the leading "Bad state: " from the exception's message, so the
    // user reads the sentence alone.
    device->refusal = QStringLiteral("Bad state: 当前对话上下文较短，暂无需压缩。");
    settleAction(c, c->compact());
    EXPECT_EQ(c->acting()->error(), "当前对话上下文较短，暂无需压缩。");
    EXPECT_TRUE(c->acting()->note().isEmpty());

    device->refusal.clear();
    settleAction(c, c->compact());
    // Two, because the refused attempt was noted as well.
    EXPECT_EQ(device->compactions.size(), 2);
    EXPECT_EQ(c->acting()->note(), "已压缩「Scout」的对话记忆");
}

TEST_F(BotCardTest, TheConsoleFollowsTheBridgeState)
{
    boost::json::object &bot = addBot("LOCAL_BRIDGE", {{"online", true}, {"localEngine", "claude"}});
    BotCardController *c = card();
    // The bot is online but has sent no localState yet, so the console keeps waiting. Commands can
    // be composed all the same, as the next lines show.
    EXPECT_EQ(c->view().consoleTitle, "等待本机桥接上线");
    EXPECT_EQ(c->sessions()->rowCount(), 0);
    EXPECT_EQ(c->consoleCommand("stop"), "@Scout /stop");
    EXPECT_EQ(c->consoleCommand("new"), "@Scout /ov new");
    EXPECT_EQ(c->consoleCommand("resume", "s1"), "@Scout /ov resume s1");
    // Resuming needs a session id; without one the result is empty and not a command with a gap in
    // it.
    EXPECT_TRUE(c->consoleCommand("resume").isEmpty());

    // This changes the record at the fake service. The card sees it after the runtime provider is
    // invalidated and has fetched the bots again.
    bot["localState"] = boost::json::object{
        {"engine", "codex"},
        {"busy", false},
        {"pendingInteractions", 0},
        {"currentSessionId", "s1"},
        {"recentSessions", boost::json::array{{{"id", "s1"}, {"title", "修复登录"}, {"turnCount", 3}},
                                              {{"id", "s2"}, {"title", "发布"}}}}};
    container.invalidate(bots::orvaneBotsRuntimeProvider(space));
    ASSERT_TRUE(waitUntil([&] { return c->view().consoleReady; }, 5000));
    // The engine comes from the reported localState, "codex", and not from the bot's localEngine,
    // "claude", and is shown in capitals.
    EXPECT_EQ(c->view().consoleTitle, "本机引擎：CODEX");
    EXPECT_EQ(c->view().consoleSubtitle, "空闲就绪 · 旁听中") << "a local bridge overhears unless told otherwise";
    // The second session has no turnCount and still gets its row.
    ASSERT_EQ(c->sessions()->rowCount(), 2);
}

// After the bot's profile was edited from its card, the card is fetched again
// and shows the new name.
TEST_F(BotCardTest, AnEditedProfileIsFetchedAgain)
{
    addBot("EXTERNAL", {{"online", true}});
    BotCardController *c = card();
    EXPECT_EQ(c->displayName(), "Scout");
    // Changes the account at the service alone; the card goes on showing "Scout" until
    // profileUpdated makes it fetch again.
    botAccount->displayName = QStringLiteral("Scout Pro");
    c->profileUpdated();
    EXPECT_TRUE(waitUntil([&] { return c->displayName() == QStringLiteral("Scout Pro"); }, 5000));
}

} // namespace
} // namespace orvane::test
