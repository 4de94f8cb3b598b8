// What a bot's card shows from its facts and the live bot: the status label
// and tone, the pills, the memory actions, the console and its sessions.
#include "features/bots/api/bot_card.h"

#include <gtest/gtest.h>

namespace orvane::bots {
namespace {

// Feeds hand-made facts and live bots to botCardView and the console helpers and compares the
// resulting texts, tones and flags, with no service and no waiting. The facts are the card's own
// data and the live bot is optional: where it is given it decides mode and status, and where it is
// missing the facts step in. The metrics, the device credential and the app's online state
// complete the input. Times are measured from a fixed moment passed in, so the results do not
// depend on the clock.
BotCardFacts factsOf(std::optional<BotBridgeMode> mode, bool canManage = true, const char *status = "ACTIVE",
                     bool online = false)
{
    BotCardFacts f;
    f.botUserId = "bu";
    f.displayName = "Scout";
    f.botId = "b1";
    f.orvaneId = "o1";
    f.orvaneName = "晨星";
    f.status = status;
    f.online = online;
    f.canManage = canManage;
    f.bridgeMode = mode;
    return f;
}

// Uses the same ids and name as factsOf, so that both describe one bot. No hosting config, local
// state or model is set; tests add what they need.
OrvaneBot liveOf(BotBridgeMode mode, bool online, OrvaneBotStatus status = OrvaneBotStatus::active)
{
    OrvaneBot b;
    b.id = "b1";
    b.botUserId = "bu";
    b.name = "Scout";
    b.bridgeMode = mode;
    b.online = online;
    b.status = status;
    return b;
}

// Provider and model are fixed, so a test varies only whether hosting is switched on.
BotByokConfig byokOf(bool enabled)
{
    BotByokConfig c;
    c.enabled = enabled;
    c.provider = BotByokProvider::deepseek;
    c.model = "deepseek-chat";
    return c;
}

// Each row gives one combination of live bot, facts and app state. The facts' own status and
// online flag matter only in the rows without a live bot.
TEST(BotCardRules, StatusLabelAndToneFollowTheTable)
{
    struct Case {
        const char *name;
        std::optional<OrvaneBot> live;
        BotCardFacts facts;
        bool appOnline;
        const char *label;
        const char *tone;
    };
    // This bot is online, yet its switched-off config must win: the label says paused, not online.
    OrvaneBot pausedHosted = liveOf(BotBridgeMode::hostedByok, true);
    pausedHosted.byok = byokOf(false);
    // Used in two rows that differ only in the app's state: the same online bot reads "在线" with
    // the app online and "离线" without.
    OrvaneBot hostedOn = liveOf(BotBridgeMode::hostedByok, true);
    hostedOn.byok = byokOf(true);
    // The order of the rules shows in the overlaps. A disabled bot that is online is still "已停用",
    // and an external bot keeps "令牌接入" whether it is the bot or the app that is offline, while a
    // local bridge that is not online falls to "离线".
    const std::vector<Case> cases{
        {"direct online", liveOf(BotBridgeMode::localDirect, true), factsOf(std::nullopt), true, "端侧就绪",
         "positive"},
        {"direct offline", liveOf(BotBridgeMode::localDirect, false), factsOf(std::nullopt), true, "端侧", "tertiary"},
        {"hosted online", hostedOn, factsOf(std::nullopt), true, "在线", "positive"},
        {"hosted, app offline", hostedOn, factsOf(std::nullopt), false, "离线", "tertiary"},
        {"external not online", liveOf(BotBridgeMode::external, false), factsOf(std::nullopt), true, "令牌接入",
         "tertiary"},
        {"external, app offline", liveOf(BotBridgeMode::external, true), factsOf(std::nullopt), false, "令牌接入",
         "tertiary"},
        {"bridge not online", liveOf(BotBridgeMode::localBridge, false), factsOf(std::nullopt), true, "离线",
         "tertiary"},
        {"no live bot, card online", std::nullopt, factsOf(BotBridgeMode::external, true, "ACTIVE", true), true, "在线",
         "positive"},
        {"no live bot, no mode", std::nullopt, factsOf(std::nullopt), true, "离线", "tertiary"},
        {"no live bot, disabled", std::nullopt, factsOf(std::nullopt, true, "DISABLED"), true, "已停用", "danger"},
        {"hosted paused", pausedHosted, factsOf(std::nullopt), true, "已暂停", "danger"},
        {"disabled live", liveOf(BotBridgeMode::external, true, OrvaneBotStatus::disabled), factsOf(std::nullopt), true,
         "已停用", "danger"},
    };
    for (const Case &c : cases) {
        // Metrics and credential stay empty throughout, so a row's label can come only from the
        // facts, the live bot and the app's state.
        const BotCardView v = botCardView(c.facts, c.live, std::nullopt, std::nullopt, c.appOnline);
        EXPECT_EQ(v.statusLabel, QString(c.label)) << c.name;
        EXPECT_EQ(v.statusTone, QString(c.tone)) << c.name;
    }
}

TEST(BotCardRules, PillsMetricsAndMemoryActions)
{
    // The space list not loaded yet: the card's own status and mode, the pill
    // "Bot", no console and no memory actions.
    const BotCardView early =
        botCardView(factsOf(BotBridgeMode::localBridge), std::nullopt, std::nullopt, std::nullopt, true);
    // The facts already name the local bridge, and the mode below reports it, but the pill waits
    // for the live bot.
    EXPECT_EQ(early.modePill, "Bot");
    EXPECT_EQ(early.mode, "LOCAL_BRIDGE");
    EXPECT_FALSE(early.console);
    EXPECT_FALSE(early.metricsCard);
    EXPECT_FALSE(early.canReset);
    EXPECT_FALSE(early.canCompact);

    // An enabled on-device bot: its pill and no status pill; compaction needs
    // a complete credential and not the right to manage.
    const OrvaneBot direct = liveOf(BotBridgeMode::localDirect, false);
    // The facts deny the right to manage and the credential is incomplete, so both memory actions
    // are off, each for its own reason.
    const BotCardView noCredential = botCardView(factsOf(std::nullopt, false), direct, std::nullopt,
                                                 BotDeviceCredential{"DeepSeek", "chat", false}, true);
    EXPECT_EQ(noCredential.modePill, "端侧直连");
    EXPECT_FALSE(noCredential.statusPill);
    // The metrics card shows although no metrics were passed, unlike for a plain external bot.
    EXPECT_TRUE(noCredential.metricsCard);
    EXPECT_FALSE(noCredential.canCompact);
    EXPECT_FALSE(noCredential.canReset) << "resetting needs the right to manage";
    // The label is joined from the credential's first two fields even while the credential is
    // incomplete.
    EXPECT_EQ(noCredential.modelLabel, "DeepSeek · chat");
    // Only the last credential field differs from the case before, so it alone turns compaction
    // on.
    const BotCardView complete = botCardView(factsOf(std::nullopt, false), direct, std::nullopt,
                                             BotDeviceCredential{"DeepSeek", "chat", true}, true);
    EXPECT_TRUE(complete.canCompact);

    // A hosted bot: the provider's short label and model; reset for managers only.
    OrvaneBot hosted = liveOf(BotBridgeMode::external, true);
    // The bridge mode stays external; the enabled config is what makes the card treat the bot as
    // hosted. That is why it shows the metrics card without metrics, which the external bot at the
    // end does not.
    hosted.byok = byokOf(true);
    const BotCardView manager = botCardView(factsOf(std::nullopt, true), hosted, std::nullopt, std::nullopt, true);
    EXPECT_TRUE(manager.canReset);
    EXPECT_TRUE(manager.metricsCard);
    // The expected text takes the provider's label from the function itself, so a changed label
    // does not break this test.
    EXPECT_EQ(manager.modelLabel, byokProviderShortLabel(BotByokProvider::deepseek) + " · deepseek-chat");
    EXPECT_TRUE(manager.hint.isEmpty());
    // The same bot seen without the right to manage: reset goes away and the hint, empty for the
    // manager, tells how to call the bot.
    const BotCardView member = botCardView(factsOf(std::nullopt, false), hosted, std::nullopt, std::nullopt, true);
    EXPECT_FALSE(member.canReset);
    EXPECT_EQ(member.hint, "在大厅输入 @Scout 即可唤醒它协作。");

    // An external bot shows the metrics card only with metrics.
    const OrvaneBot external = liveOf(BotBridgeMode::external, true);
    EXPECT_FALSE(botCardView(factsOf(std::nullopt), external, std::nullopt, std::nullopt, true).metricsCard);
    // An empty metrics value is enough: its presence counts, not its content.
    EXPECT_TRUE(botCardView(factsOf(std::nullopt), external, BotRuntimeMetrics{}, std::nullopt, true).metricsCard);
}

// One bridge bot is changed step by step, so each block builds on the state left by the one
// before: no local state, then busy, then idle.
TEST(BotCardRules, TheLocalBridgeConsole)
{
    OrvaneBot bridge = liveOf(BotBridgeMode::localBridge, true);
    bridge.localEngine = "claude";
    // An empty model adds nothing to the label, not even the separator: it is just "claude".
    bridge.localModel = "";
    // The bot is online, but without a local state the console is shown as not ready and the
    // sessions stay hidden.
    const BotCardView waiting = botCardView(factsOf(std::nullopt), bridge, std::nullopt, std::nullopt, true);
    EXPECT_EQ(waiting.modePill, "本地遥控");
    EXPECT_EQ(waiting.modePillTone, "positive");
    EXPECT_TRUE(waiting.console);
    EXPECT_FALSE(waiting.consoleReady);
    EXPECT_EQ(waiting.consoleTitle, "等待本机桥接上线");
    EXPECT_EQ(waiting.consoleSubtitle, "等待电脑端引擎上线同步");
    EXPECT_FALSE(waiting.sessions);
    EXPECT_EQ(waiting.modelLabel, "claude");

    bridge.localState = BotLocalRuntimeState{};
    // Differs from localEngine on purpose: the title must take the engine from the running state,
    // in capitals.
    bridge.localState->engine = "codex";
    bridge.localState->busy = true;
    bridge.localState->pendingInteractions = 2;
    bridge.localState->workspace = BotLocalCwdEntry{"web", "/srv/web"};
    BotCardView busy = botCardView(factsOf(std::nullopt), bridge, std::nullopt, std::nullopt, true);
    EXPECT_EQ(busy.consoleTitle, "本机引擎：CODEX");
    EXPECT_EQ(busy.consoleSubtitle, "执行中 · 2 项待审批");
    EXPECT_TRUE(busy.workspace);
    EXPECT_EQ(busy.workspaceTitle, "绑定工作区：web");
    EXPECT_EQ(busy.workspacePath, "/srv/web");
    // The session area appears with the local state, although no session has been added.
    EXPECT_TRUE(busy.sessions);

    // The two pending interactions are still set. Their count is part of the busy subtitle only,
    // so the idle one shows just the overhearing.
    bridge.localState->busy = false;
    bridge.overhearEnabled = true;
    EXPECT_EQ(botCardView(factsOf(std::nullopt), bridge, std::nullopt, std::nullopt, true).consoleSubtitle,
              "空闲就绪 · 旁听中");

    // Each command begins with the mention, so that the message is addressed to this bot.
    EXPECT_EQ(botConsoleStopCommand("Scout"), "@Scout /stop");
    EXPECT_EQ(botConsoleNewSessionCommand("Scout"), "@Scout /ov new");
    EXPECT_EQ(botConsoleResumeCommand("Scout", "s-9"), "@Scout /ov resume s-9");
}

TEST(BotCardRules, RecentSessionsAndTheirSubtitles)
{
    const QDateTime now = QDateTime::fromString("2026-03-01T12:00:00Z", Qt::ISODate);
    // Builds a timestamp the given number of seconds before the fixed moment; a negative number
    // gives one in the future.
    auto at = [&](qint64 secondsAgo) { return now.addSecs(-secondsAgo).toString(Qt::ISODateWithMs); };
    struct Case {
        std::optional<qint64> turns;
        std::optional<QString> updated, created;
        const char *expected;
    };
    // Ages are rounded down: 3599 seconds is 59 minutes and two days plus 5 seconds is two days.
    // Zero turns are left out like an unknown count. The creation time steps in when there is no
    // update time, and with neither turns nor a readable time the general session name is all that
    // remains.
    const std::vector<Case> cases{
        {0, at(30), std::nullopt, "刚刚"},
        {5, at(3 * 3600), std::nullopt, "5 轮 · 3 小时前"},
        {std::nullopt, QString("not a time"), std::nullopt, "岚驿会话"},
        {std::nullopt, std::nullopt, std::nullopt, "岚驿会话"},
        {std::nullopt, std::nullopt, at(59 * 60 + 59), "59 分钟前"},
        {2, at(-120), std::nullopt, "2 轮 · 刚刚"},          // a time ahead of the clock
        {std::nullopt, at(2 * 86400 + 5), at(10), "2 天前"}, // updatedAt wins
        {std::nullopt, QString("  "), std::nullopt, "岚驿会话"},
    };
    for (const Case &c : cases) {
        BotLocalSessionSummary s;
        s.turnCount = c.turns;
        s.updatedAt = c.updated;
        s.createdAt = c.created;
        EXPECT_EQ(botSessionSubtitle(s, now), QString(c.expected));
    }

    OrvaneBot bridge = liveOf(BotBridgeMode::localBridge, true);
    bridge.localState = BotLocalRuntimeState{};
    // Twelve sessions, s0 to s11, are more than the console lists.
    for (int i = 0; i < 12; ++i)
        bridge.localState->recentSessions.append({QString("s%1").arg(i), QString("会话 %1").arg(i), {}, {}, {}});
    bridge.localState->currentSessionId = "s3";
    const auto rows = botConsoleSessions(bridge, now);
    // The first eight are kept in their order, so the last is s7 at position 7, counted from zero.
    // The check is fatal because last() needs a list that is not empty.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.last().sessionId, "s7");
    EXPECT_EQ(rows.last().position, 7);
    for (const auto &row : rows)
        EXPECT_EQ(row.current, row.sessionId == "s3");
}

// The prefix is removed once and only from the start, so a second one inside the message survives,
// and a text without it passes unchanged.
TEST(BotCardRules, CompactionFailureLosesOnlyTheFirstStatePrefix)
{
    EXPECT_EQ(botCompactionFailureText("Bad state: 当前对话上下文较短，暂无需压缩。"),
              "当前对话上下文较短，暂无需压缩。");
    EXPECT_EQ(botCompactionFailureText("Bad state: a Bad state: b"), "a Bad state: b");
    EXPECT_EQ(botCompactionFailureText("网络不可用"), "网络不可用");
}

} // namespace
} // namespace orvane::bots
