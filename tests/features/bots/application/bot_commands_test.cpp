// The command bar's commands: which bot the next message reaches, its
// commands by bridge mode, and what typing shows.
#include "features/bots/api/bot_commands.h"

#include <gtest/gtest.h>

namespace orvane::bots {
namespace {

// Resolves the commands for hand-made bots and filters them by typed text, comparing labels and
// counts. resolveBotCommands first settles on one target bot from the list, the mentions and the
// default id, then gathers the commands that fit its mode; matchBotCommands narrows such a list. A
// missing bot list means still loading and is not the same as an empty one.
OrvaneBot botOf(const char *userId, BotBridgeMode mode, OrvaneBotStatus status = OrvaneBotStatus::active)
{
    OrvaneBot b;
    b.botUserId = userId;
    b.bridgeMode = mode;
    b.status = status;
    return b;
}

// Keeps order and repeats, so comparing the result also checks both.
QStringList labels(const QList<BotSlashCommand> &commands)
{
    QStringList out;
    for (const BotSlashCommand &c : commands)
        out << c.label;
    return out;
}

TEST(BotCommands, TheTargetBotByMentionDefaultAndCount)
{
    const OrvaneBot hosted = botOf("h", BotBridgeMode::hostedByok);
    const OrvaneBot other = botOf("e", BotBridgeMode::external);
    const QList<OrvaneBot> one{hosted};
    const QList<OrvaneBot> two{hosted, other};
    // The only bot needs no mention. The last flag decides between these two commands and the full
    // seven.
    EXPECT_EQ(labels(resolveBotCommands(one, {}, std::nullopt, false)), (QStringList{"/help", "/stop"}));
    EXPECT_EQ(resolveBotCommands(one, {}, std::nullopt, true).size(), 7);
    // With two bots and neither mention nor default the target is open, so nothing is offered;
    // either of the two settles it below.
    EXPECT_TRUE(resolveBotCommands(two, {}, std::nullopt, true).isEmpty());
    EXPECT_EQ(resolveBotCommands(two, {{"h", true}}, std::nullopt, true).size(), 7);
    EXPECT_EQ(resolveBotCommands(two, {}, QString("h"), true).size(), 7);
    EXPECT_TRUE(resolveBotCommands(QList<OrvaneBot>{}, {}, std::nullopt, true).isEmpty());
    // A mentioned bot that is switched off gives nothing once the list is there...
    const QList<OrvaneBot> disabled{botOf("h", BotBridgeMode::hostedByok, OrvaneBotStatus::disabled)};
    // The first mention carries false and is passed over; the second finds the bot, which is
    // disabled.
    EXPECT_TRUE(resolveBotCommands(disabled, {{"u", false}, {"h", true}}, std::nullopt, true).isEmpty());
    // ...and the built-in commands while the list is loading.
    EXPECT_EQ(labels(resolveBotCommands(std::nullopt, {{"h", true}}, std::nullopt, false)),
              (QStringList{"/help", "/stop"}));
}

TEST(BotCommands, LocalBridgeAddsTheEngineCommandsWithoutRepeats)
{
    OrvaneBot bridge = botOf("l", BotBridgeMode::localBridge);
    bridge.localState = BotLocalRuntimeState{};
    // "/STOP" differs from the built-in command only in case and must be dropped.
    bridge.localState->nativeCommands = {{"/STOP", "", std::nullopt}, {"/review", "", QString("file")}};
    const auto commands = resolveBotCommands(QList<OrvaneBot>{bridge}, {}, std::nullopt, false);
    // Eight commands without the engine's, plus "/review"; a kept "/STOP" would make ten.
    ASSERT_EQ(commands.size(), 9);
    // The second field ends in a space, ready for the argument, and the empty description is
    // replaced by a general text.
    EXPECT_EQ(commands.last(), (BotSlashCommand{"/review", "/review ", "本机引擎原生命令", false}));

    OrvaneBot external = botOf("x", BotBridgeMode::external);
    external.localState = BotLocalRuntimeState{};
    external.localState->nativeCommands = {{"/stop", "停", std::nullopt}, {"/stop", "", std::nullopt}};
    const auto own = resolveBotCommands(QList<OrvaneBot>{external}, {}, std::nullopt, false);
    // An external bot offers just its own list, without the built-in commands.
    EXPECT_EQ(labels(own), (QStringList{"/stop", "/stop"})); // no de-duplication outside local bridges
    EXPECT_EQ(own[1].description, "外部 Bot 命令");
}

TEST(BotCommands, WhatTypingShowsAndTheBarHeight)
{
    OrvaneBot bridge = botOf("l", BotBridgeMode::localBridge);
    const auto commands = resolveBotCommands(QList<OrvaneBot>{bridge}, {}, std::nullopt, false);
    // Case and leading blanks do not matter, but the slash must come first. The typed text must be
    // the start of a label, so "/ov title x", already at its argument, matches nothing.
    const std::pair<const char *, QStringList> rows[] = {
        {"/ov t", {"/ov title"}},
        {"  /OV T", {"/ov title"}},
        {"/ov title x", {}},
        {"/ov ", {"/ov status", "/ov new", "/ov sessions", "/ov title", "/ov commands", "/ov mode"}},
        {"/pull ", {}},
        {"hello /ov", {}},
    };
    for (const auto &[typed, expected] : rows)
        EXPECT_EQ(labels(matchBotCommands(commands, typed)), expected) << typed;
    // The bar has a height even without rows. The values are not on one line: 46 more for two rows
    // would give 242 for eight, not 232.
    EXPECT_EQ(botCommandBarHeight(0), 58);
    EXPECT_EQ(botCommandBarHeight(2), 104);
    EXPECT_EQ(botCommandBarHeight(8), 232);
}

} // namespace
} // namespace orvane::bots
