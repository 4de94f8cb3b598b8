// The hall composer's bot command bar against the fake service: the commands
// of the bot the next message reaches as the live bot list, the mentions, the
// default bot and the input change; the activity strip over the realtime
// activities and this device's own streams; the tray's buttons.
#include "features/bots/api/bot_device_sessions.h"
#include "features/bots/api/bot_runtime.h"
#include "features/chat/application/room/commands/bot_activity_strip.h"
#include "features/chat/application/room/commands/bot_command_bar.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "room_fixture.h"
#include "support/fake_service/fake_bots.h"

namespace orvane::test {
namespace {

QStringList labelsOf(const QList<bots::BotSlashCommand> &commands)
{
    QStringList out;
    for (const auto &c : commands)
        out << c.label;
    return out;
}

// A device runner whose replies are set by the test. It emits the base class's streamsChanged
// after each change, which is what the strip listens to.
class TestStreams : public bots::BotDeviceSessions {
public:
    QList<bots::BotDeviceStream> streams(const QString &conversationId) const override
    {
        // An unknown conversation yields an empty list.
        return running.value(conversationId);
    }
    void stop(const QString &conversationId) override
    {
        stopped << conversationId;
        // The stream is removed before the signal goes out, so a listener that reads streams() in
        // its slot already finds it gone.
        running.remove(conversationId);
        emit streamsChanged(conversationId);
    }
    void set(const QString &conversationId, QList<bots::BotDeviceStream> list)
    {
        // Stored first and announced second, for the same reason as in stop.
        running.insert(conversationId, std::move(list));
        emit streamsChanged(conversationId);
    }
    QHash<QString, QList<bots::BotDeviceStream>> running;
    QStringList stopped;
};

class BotCommandBarTest : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        container.override(bots::botDeviceSessionsProvider, std::shared_ptr<bots::BotDeviceSessions>(device));
    }
    // Opens the composer before the bar and waits for its conversation to load. The watches are
    // kept in the fixture so that both providers stay alive for the test; composer is null until
    // this has run.
    BotCommandBarController *bar()
    {
        watches.push_back(container.watch(chatComposerProvider(hall)));
        composer = container.notifier(chatComposerProvider(hall));
        EXPECT_TRUE(waitUntil([&] { return composer->conversation().has_value(); }, 5000));
        watches.push_back(container.watch(botCommandBarProvider(hall)));
        return container.notifier(botCommandBarProvider(hall));
    }
    // Both positions are put at the end of the text, as after ordinary typing.
    void type(const QString &text) { composer->noteInput(text, int(text.size()), int(text.size())); }
    // The user id serves as the display name too, so mentions in the tests can use one string for
    // both.
    boost::json::object &addBot(const char *userId, const char *mode)
    {
        return fakeBots(service).addBot(spaceId, QString::fromLatin1(userId), QString::fromLatin1(userId),
                                        QString::fromLatin1(mode));
    }
    ChatComposerController *composer = nullptr;
    std::shared_ptr<TestStreams> device = std::make_shared<TestStreams>();
};

TEST_F(BotCommandBarTest, AManagerTypingSlashSeesTheHostedBotsCommands)
{
    addBot("bot_h", "HOSTED_BYOK");
    BotCommandBarController *b = bar();
    // The commands are loaded before anything is typed, so the hidden bar below is due to the
    // empty input and not to a missing list.
    ASSERT_TRUE(waitUntil([&] { return b->commands().size() == 7; }, 5000));
    EXPECT_FALSE(b->shown()) << "nothing until the input starts with /";

    type(QStringLiteral("/"));
    EXPECT_TRUE(b->shown());
    EXPECT_EQ(b->matches()->rowCount(), 7);
    EXPECT_DOUBLE_EQ(b->listHeight(), 232);
    // Leading blanks and letter case are ignored, so "  /S" finds the labels that start with "/s".
    type(QStringLiteral("  /S"));
    EXPECT_EQ(labelsOf(b->matchList()), (QStringList{"/stop", "/status", "/search"}));
    // Three rows give 150 while seven gave 232, so the height does not grow in proportion to the
    // rows.
    EXPECT_DOUBLE_EQ(b->listHeight(), 150);
    // The trailing blank counts: "/think " is longer than the label "/think" and so is no longer a
    // prefix of it.
    type(QStringLiteral("/think "));
    EXPECT_FALSE(b->shown()) << "after a pick that takes an argument, nothing matches";
    type(QStringLiteral("/think high now"));
    EXPECT_FALSE(b->shown());
    // A slash further into the text does not open the bar.
    type(QStringLiteral("hello /help"));
    EXPECT_FALSE(b->shown());
}

TEST_F(BotCommandBarTest, TwoBotsNeedAMentionOrTheDefaultBot)
{
    addBot("bot_h", "HOSTED_BYOK");
    boost::json::object &bridge = addBot("bot_l", "LOCAL_BRIDGE");
    // "/STOP" repeats a fixed command in other letters and has to be merged with it, while
    // "/review" is new to the list.
    bridge["localState"] = boost::json::object{
        {"engine", "claude"},
        {"nativeCommands", boost::json::array{{{"name", "/STOP"}}, {{"name", "/review"}, {"inputHint", "file"}}}}};
    BotCommandBarController *b = bar();
    // Both bots have to be listed first. With a single one the next message has an obvious target,
    // and the bar would show without a mention.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto *runtime = container.notifier(bots::orvaneBotsRuntimeProvider(spaceId));
            return runtime && runtime->state() && runtime->state()->items.size() == 2;
        },
        5000));
    type(QStringLiteral("/"));
    EXPECT_FALSE(b->shown()) << "two bots, no mention, no default bot";

    composer->addMentionTarget(QStringLiteral("bot_l"), QStringLiteral("bot_l"), true);
    ASSERT_TRUE(b->shown());
    EXPECT_EQ(b->commands().size(), 9) << "eight fixed commands and /review; /STOP repeats /stop";
    // The inserted text ends in a blank, so the argument can be typed straight after it.
    EXPECT_EQ(b->commands().last().insertText, "/review ");
    // The whole input is matched, not just its first word: "/ov t" leaves one label, and "/ov "
    // all six that begin that way.
    type(QStringLiteral("/ov t"));
    EXPECT_EQ(labelsOf(b->matchList()), QStringList{"/ov title"});
    type(QStringLiteral("/ov "));
    EXPECT_EQ(b->matchList().size(), 6);

    composer->removeMentionTarget(QStringLiteral("bot_l"));
    EXPECT_FALSE(b->shown());
    // The default bot is changed at the service, so the space's detail has to be fetched again
    // before the bar can follow it. Seven commands then show that bot_h is the target, as bot_l
    // would bring nine.
    service.store().space(spaceId)->defaultBotUserId = QStringLiteral("bot_h");
    container.invalidate(orvaneDetailProvider(spaceId));
    type(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return b->commands().size() == 7; }, 5000));
    EXPECT_TRUE(b->shown());
}

TEST(BotActivityStripRules, StreamsComeFirstAndCountTheBusyBots)
{
    using S = bots::BotDeviceStream;
    RealtimeBotActivityEvent searching;
    searching.botName = QStringLiteral("Scout");
    searching.phase = QStringLiteral("searching");
    // A copy with the same bot name and another phase. The case with both still counts two bots,
    // so entries are counted and not distinct names.
    RealtimeBotActivityEvent tool = searching;
    tool.phase = QStringLiteral("tool");
    struct Case {
        const char *name;
        QList<S> streams;
        QList<RealtimeBotActivityEvent> activities;
        const char *text, *glyph, *stop;
        bool failed;
        const char *preview = "";
    };
    // A reply of blanks still reads as thinking, and one with text as replying. A failed stream
    // wins even from second place, with its message trimmed and no count added. One stream plus
    // one activity makes two busy bots, and an activity alone offers no stop label.
    const std::vector<Case> cases{
        {"nothing", {}, {}, "", "", "", false},
        {"thinking", {S{"b", "Ada", "streaming", "  ", {}}}, {}, "Ada 正在思考…", "sparkle", "停止", false},
        {"replying",
         {S{"b", "Ada", "streaming", " 好的\n", {}}},
         {},
         "Ada 正在回复…",
         "sparkle",
         "停止",
         false,
         "好的"},
        {"compacting", {S{"b", "Ada", "compacting", "", {}}}, {}, "Ada 正在整理记忆…", "compress", "停止", false},
        {"an error wins",
         {S{"b", "Ada", "streaming", "x", {}}, S{"c", "Bo", "error", "", QString(" 超时 ")}},
         {searching},
         "Bo 回复失败：超时",
         "error",
         "关闭",
         true},
        {"two busy",
         {S{"b", "Ada", "streaming", "", {}}},
         {searching},
         "Ada 正在思考…（共 2 个 Bot 处理中）",
         "sparkle",
         "停止",
         false},
        {"activity only", {}, {searching}, "Scout 正在联网搜索…", "globe", "", false},
        {"two activities", {}, {tool, searching}, "Scout 正在调用岚驿工具…（共 2 个 Bot 处理中）", "tune", "", false},
    };
    for (const Case &c : cases) {
        const BotActivityStripView v = botActivityStripView(c.streams, c.activities);
        EXPECT_EQ(v.shown, QString(c.name) != "nothing") << c.name;
        EXPECT_EQ(v.text, QString(c.text)) << c.name;
        EXPECT_EQ(v.glyph, QString(c.glyph)) << c.name;
        EXPECT_EQ(v.stopLabel, QString(c.stop)) << c.name;
        EXPECT_EQ(v.failed, c.failed) << c.name;
        // The growing reply shows beside its bot's name, never a failed one's.
        EXPECT_EQ(v.preview, QString::fromUtf8(c.preview)) << c.name;
        // Ada is the one bot in the table with a preview, so the name can be fixed here; without a
        // preview it has to be empty.
        EXPECT_EQ(v.previewName, v.preview.isEmpty() ? QString() : QStringLiteral("Ada")) << c.name;
    }
    // A long reply shows its end; an emoji at the cut is left out whole.
    const QString emoji = QString::fromUtf8("😀");
    // 301 characters are cut to the last 240, with an ellipsis in front.
    EXPECT_EQ(streamingReplyTail(QStringLiteral("甲") + QString(300, QLatin1Char('a'))),
              QStringLiteral("…") + QString(240, QLatin1Char('a')));
    // An emoji takes two UTF-16 units, so the text has 2 × 130 + 1 = 261. The last 240 would begin
    // in the middle of an emoji; dropping that half leaves 239 units, which are 119 emojis and the
    // letter.
    EXPECT_EQ(streamingReplyTail(emoji.repeated(130) + QLatin1Char('a')),
              QStringLiteral("…") + emoji.repeated(119) + QLatin1Char('a'));
    EXPECT_EQ(streamingReplyTail(QStringLiteral("  短  ")), QStringLiteral("短"));
}

TEST_F(BotCommandBarTest, TheStripStopsThisDevicesReplies)
{
    watches.push_back(container.watch(botActivityStripProvider(hall)));
    auto *strip = container.notifier(botActivityStripProvider(hall));
    EXPECT_FALSE(strip->view().shown);
    // The view is checked right after each change without waiting, so the strip has to update
    // within the signal itself.
    device->set(hall, {bots::BotDeviceStream{"b", "Ada", "streaming", "", {}}});
    EXPECT_EQ(strip->view().text, "Ada 正在思考…");
    device->set(QStringLiteral("other"), {bots::BotDeviceStream{"c", "Bo", "streaming", "", {}}});
    EXPECT_EQ(strip->view().text, "Ada 正在思考…") << "another conversation's reply is not shown here";
    strip->stop();
    EXPECT_EQ(device->stopped, QStringList{hall});
    EXPECT_FALSE(strip->view().shown);
    // With no stream left the strip must not call the device again, so the count stays at one.
    strip->stop();
    EXPECT_EQ(device->stopped.size(), 1) << "nothing to stop";
}

TEST(ComposerTrayItems, AHallHasNoDirectTask)
{
    auto ids = [](const QList<ChatTrayItem> &items) {
        QStringList out;
        for (const auto &i : items)
            out << i.id;
        return out;
    };
    // The flag removes directTask and leaves the order of the other items as it was; comparing
    // whole lists checks both.
    EXPECT_EQ(ids(composerTrayItems(false)), (QStringList{"task", "directTask", "sticker", "image", "file"}));
    EXPECT_EQ(ids(composerTrayItems(true)), (QStringList{"task", "sticker", "image", "file"}));
}

} // namespace
} // namespace orvane::test
