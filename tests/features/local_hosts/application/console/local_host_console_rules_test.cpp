#include "features/local_hosts/application/console/local_host_console_rules.h"

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include <climits>

using namespace orvane::localhosts;
using namespace orvane::localhosts::console;

namespace {

DesktopLocalHostRuntimeState consoleState(bool enabled, bool busy, bool connected)
{
    DesktopLocalHostRuntimeState s;
    s.initialized = true;
    s.enabled = enabled;
    s.busy = busy;
    s.connected = connected;
    s.displayName = QStringLiteral("我的电脑");
    return s;
}

LocalHostRunningBot runningBot(const QString &id, const QString &status, bool busy = false)
{
    LocalHostRunningBot b;
    b.botId = id;
    b.botName = QStringLiteral("Bot ") + id;
    b.status = status;
    b.busy = busy;
    return b;
}

LocalHostBoundBot boundBot(int i, const QString &space = QStringLiteral("岚驿A"))
{
    LocalHostBoundBot b;
    b.id = QStringLiteral("b%1").arg(i);
    b.name = QStringLiteral("助手%1").arg(i);
    b.orvaneId = QStringLiteral("o%1").arg(i % 2);
    b.orvaneName = space;
    return b;
}

LocalHostSummary consoleHost(const QString &id, bool online = false)
{
    LocalHostSummary h;
    h.id = id;
    h.displayName = QStringLiteral("电脑 ") + id;
    h.platform = QStringLiteral("linux");
    h.online = online;
    return h;
}

} // namespace

TEST(LocalHostConsoleRules, StatusTextFollowsOnlineBusyConnectedAndEnabled)
{
    struct Case {
        bool online, enabled, busy, connected;
        const char16_t *text;
    } cases[] = {
        {false, true, false, true, u"本机已离线 · 未连接"}, // whatever the daemon says
        {false, false, true, false, u"本机已离线 · 未连接"},
        {true, true, true, true, u"正在连接控制通道…"},
        {true, true, false, true, u"已在线 · 运行中 2 只 Bot"},
        {true, true, false, false, u"未连接 · 重连中"},
        {true, false, false, false, u"当前已关闭"},
    };
    for (const Case &c : cases) {
        DesktopLocalHostRuntimeState s = consoleState(c.enabled, c.busy, c.connected);
        s.runningBots = {runningBot("a", "running"), runningBot("b", "running", true), runningBot("c", "paused")};
        EXPECT_EQ(switchStatusText(c.online, s), QString::fromUtf16(c.text))
            << c.online << c.enabled << c.busy << c.connected;
    }
}

TEST(LocalHostConsoleRules, OfflineDisablesTheSwitchAndTheRemovalWhateverTheDaemonSays)
{
    DesktopLocalHostRuntimeState s = consoleState(true, false, true);
    s.hostId = QStringLiteral("h-me");
    const HostsSnapshot hosts{{consoleHost("h-me", true)}, true, false, false};

    const HostConsoleView off = consoleView(false, s, hosts, false);
    EXPECT_FALSE(off.switchEnabled);
    EXPECT_TRUE(off.showRemoveRow);
    EXPECT_FALSE(off.removeEnabled);
    EXPECT_FALSE(off.removeDanger);
    EXPECT_FALSE(off.connected);
    EXPECT_EQ(off.hostTone, ConsoleTone::GreyLight);

    const HostConsoleView on = consoleView(true, s, hosts, false);
    EXPECT_TRUE(on.switchEnabled);
    EXPECT_TRUE(on.removeEnabled);
    EXPECT_EQ(on.hostTone, ConsoleTone::Success);
    EXPECT_FALSE(consoleView(true, s, hosts, true).removeEnabled) << "already removing";
    s.busy = true;
    EXPECT_FALSE(consoleView(true, s, hosts, false).switchEnabled);
    EXPECT_FALSE(consoleView(true, s, hosts, false).removeEnabled);
}

TEST(LocalHostConsoleRules, ThisComputerIsFoundByHostIdElseByFingerprint)
{
    LocalHostSummary byId = consoleHost("h-1");
    LocalHostSummary byPrint = consoleHost("h-2");
    byPrint.machineFingerprint = QStringLiteral("hw2_abc");
    const QList<LocalHostSummary> hosts{byId, byPrint, consoleHost("h-3")};

    DesktopLocalHostRuntimeState s = consoleState(true, false, false);
    s.machineFingerprint = QStringLiteral("hw2_abc");
    ASSERT_TRUE(findThisComputer(s, hosts));
    EXPECT_EQ(findThisComputer(s, hosts)->id, u"h-2");
    EXPECT_EQ(otherHosts(s, hosts).size(), 2);

    s.hostId = QStringLiteral("h-1");
    EXPECT_EQ(findThisComputer(s, hosts)->id, u"h-1");
    s.hostId = QStringLiteral("h-gone");
    EXPECT_FALSE(findThisComputer(s, hosts)) << "a set host id is the only key";
    EXPECT_EQ(otherHosts(s, hosts).size(), 3) << "the unlisted host id excludes nothing";

    s.supported = false;
    s.hostId = QStringLiteral("h-1");
    EXPECT_FALSE(findThisComputer(s, hosts));
    EXPECT_EQ(otherHosts(s, hosts).size(), 2) << "still excluded by the state's host id";
}

TEST(LocalHostConsoleRules, RemovalRowCountsTheLargerOfCountAndBots)
{
    DesktopLocalHostRuntimeState s = consoleState(true, false, true);
    s.hostId = QStringLiteral("h-me");
    LocalHostSummary me = consoleHost("h-me", true);
    EXPECT_EQ(consoleView(true, s, {{me}, true, false, false}, false).removeSubtitle, u"从当前账号中解绑这台电脑");
    me.boundBotCount = 1;
    me.boundBots = {boundBot(1), boundBot(2)};
    EXPECT_EQ(consoleView(true, s, {{me}, true, false, false}, false).removeSubtitle, u"已关联 2 只本地 Bot");
    me.boundBotCount = 5;
    EXPECT_EQ(consoleView(true, s, {{me}, true, false, false}, false).removeSubtitle, u"已关联 5 只本地 Bot");
}

TEST(LocalHostConsoleRules, SectionsFollowTheDaemonState)
{
    DesktopLocalHostRuntimeState s = consoleState(true, false, true);
    LocalHostEngineInfo ready{QStringLiteral("codex"), true, true, QStringLiteral("0.9.1"), std::nullopt};
    LocalHostEngineInfo notReady{QStringLiteral("claude"), true, false, std::nullopt, std::nullopt};
    s.engines = {ready, notReady};
    s.logs = {{QStringLiteral("one")}, {QStringLiteral("two")}, {QStringLiteral("three")}};
    HostConsoleView v = consoleView(true, s, {}, false);
    EXPECT_TRUE(v.showDetails);
    EXPECT_EQ(v.engineHeader, u"本机引擎状态（1/2 就绪）");
    EXPECT_EQ(v.enginePlaceholder, 0);
    EXPECT_EQ(v.botHeader, u"当前运行中的本地 Bot（0）");
    EXPECT_EQ(v.workspaceHeader, u"可用本机工作区（0）");
    EXPECT_EQ(v.logTitle, u"查看最近 3 条本机日志");
    EXPECT_EQ(v.logText, u"one\ntwo\nthree") << "oldest first, newest last";

    s.engines.clear();
    EXPECT_EQ(consoleView(true, s, {}, false).enginePlaceholder, 1) << "still detecting";
    s.error = QStringLiteral("本机引擎异常退出（code=1）：A · B");
    v = consoleView(true, s, {}, false);
    EXPECT_EQ(v.enginePlaceholder, 2) << "the daemon is down";
    EXPECT_EQ(v.error, *s.error);

    s.enabled = false;
    EXPECT_FALSE(consoleView(true, s, {}, false).showDetails);
    s.displayName.clear();
    EXPECT_EQ(consoleView(true, s, {}, false).displayName, u"未命名");
}

TEST(LocalHostConsoleRules, EngineRows)
{
    struct Case {
        const char *engine;
        bool installed, ready;
        std::optional<QString> version, binary;
        const char16_t *subtitle, *trailing;
    } cases[] = {
        {"codex", true, true, QStringLiteral("0.9.1"), QStringLiteral("/usr/bin/codex"), u"0.9.1", u"已就绪"},
        {"codex", true, true, std::nullopt, QStringLiteral("/usr/bin/codex"), u"/usr/bin/codex", u"已就绪"},
        {"qxr", true, true, std::nullopt, std::nullopt, u"已就绪", u"已就绪"},
        // Installed but not ready counts as not ready.
        {"claude", true, false, QStringLiteral("1.0"), std::nullopt, u"请先在本机安装并登录 claude", u"未安装"},
        {"agy", false, false, std::nullopt, std::nullopt, u"请先在本机安装并登录 agy", u"未安装"},
        {"qxr", false, false, std::nullopt, std::nullopt, u"请先在本机安装并登录 qxr", u"未安装"},
        {"codex", false, false, std::nullopt, std::nullopt, u"请先在本机安装并登录 codex", u"未安装"},
        {"gemini", false, false, std::nullopt, std::nullopt, u"请先在本机安装并登录", u"未安装"},
    };
    for (const Case &c : cases) {
        const HostEngineRow r = engineRow({QString::fromLatin1(c.engine), c.installed, c.ready, c.version, c.binary});
        EXPECT_EQ(r.subtitle, QString::fromUtf16(c.subtitle)) << c.engine;
        EXPECT_EQ(r.trailing, QString::fromUtf16(c.trailing)) << c.engine;
        EXPECT_EQ(r.title, localEngineDisplayName(QString::fromLatin1(c.engine)));
    }
}

TEST(LocalHostConsoleRules, BotRowStatusAndPlace)
{
    struct Case {
        bool connected;
        const char *status;
        bool busy;
        const char16_t *text;
        ConsoleTone tone;
    } cases[] = {
        {false, "running", true, u"离线", ConsoleTone::Grey},
        {true, "running", false, u"在线", ConsoleTone::Success},
        {true, "running", true, u"执行中", ConsoleTone::Accent},
        {true, "paused", false, u"已暂停", ConsoleTone::Grey},
        {true, "error", false, u"异常", ConsoleTone::Danger},
        {true, "booting", false, u"启动中", ConsoleTone::Accent},
    };
    for (const Case &c : cases) {
        const HostBotRow r = botRow(runningBot("x", QString::fromLatin1(c.status), c.busy), c.connected);
        EXPECT_EQ(r.statusText, QString::fromUtf16(c.text)) << c.status << c.connected;
        EXPECT_EQ(r.tone, c.tone) << c.status << c.connected;
        EXPECT_EQ(r.paused, QLatin1String(c.status) == QLatin1String("paused"));
    }

    LocalHostRunningBot b = runningBot("y", "running");
    b.engine = QStringLiteral("claude");
    b.orvaneName = QStringLiteral("晨星岚驿");
    b.workspacePath = QStringLiteral("/work/app");
    EXPECT_EQ(botRow(b, true).place, u"晨星岚驿 · /work/app") << "the path without an alias";
    EXPECT_EQ(botRow(b, true).engineLabel, u"Claude Code");
    b.workspaceAlias = QStringLiteral("app");
    b.orvaneName = QString();
    b.lastError = QStringLiteral("boom");
    EXPECT_EQ(botRow(b, true).place, u"app");
    EXPECT_EQ(botRow(b, true).lastError, u"boom");
}

TEST(LocalHostConsoleRules, OnlyManualWorkspacesCanBeRemoved)
{
    EXPECT_FALSE(workspaceRow({QStringLiteral("app"), QStringLiteral("/a/app"), QStringLiteral("scanned")}).manual);
    EXPECT_TRUE(workspaceRow({QStringLiteral("x"), QStringLiteral("/a/x"), QStringLiteral("manual")}).manual);
}

TEST(LocalHostConsoleRules, OtherHostRows)
{
    LocalHostSummary h = consoleHost("h-9", true);
    h.platform = QStringLiteral("macos");
    h.engines = {{QStringLiteral("codex"), true, true, {}, {}},
                 {QStringLiteral("claude"), true, true, {}, {}},
                 {QStringLiteral("qxr"), true, false, {}, {}}};
    h.runningBots = {runningBot("a", "running"), runningBot("b", "paused")};
    HostRemoteRow r = remoteRow(h, true, false);
    EXPECT_EQ(r.title, u"电脑 h-9（macOS）");
    EXPECT_EQ(r.subtitle, u"Codex · Claude Code · 运行 1 只");
    EXPECT_TRUE(r.reachable);
    EXPECT_TRUE(r.deleteEnabled);

    h.engines.clear();
    EXPECT_EQ(remoteRow(h, true, false).subtitle, u"无就绪引擎 · 运行 1 只");
    EXPECT_EQ(remoteRow(h, false, false).subtitle, u"本机已离线");
    EXPECT_FALSE(remoteRow(h, false, false).reachable);
    EXPECT_FALSE(remoteRow(h, false, false).deleteEnabled);
    EXPECT_FALSE(remoteRow(h, true, true).deleteEnabled) << "while its removal runs";

    h.online = false;
    h.platform = QStringLiteral("beos");
    EXPECT_EQ(remoteRow(h, true, false).title, u"电脑 h-9（beos）");
    EXPECT_EQ(remoteRow(h, true, false).subtitle, u"当前离线");
    h.boundBots = {boundBot(1), boundBot(2)};
    EXPECT_EQ(remoteRow(h, true, false).subtitle, u"当前离线 · 关联 2 只 Bot");
    EXPECT_FALSE(remoteRow(h, true, false).reachable);
}

TEST(LocalHostConsoleRules, OtherHostsSectionByListStateAndSupport)
{
    DesktopLocalHostRuntimeState s = consoleState(true, false, true);
    s.hostId = QStringLiteral("h-me");
    EXPECT_EQ(consoleView(true, s, {{}, false, true, false}, false).othersMode, 1) << "first load";
    EXPECT_EQ(consoleView(true, s, {{}, false, false, true}, false).othersMode, 0) << "failed: nothing";
    EXPECT_EQ(consoleView(true, s, {{consoleHost("h-me")}, true, false, false}, false).othersMode, 0)
        << "only this computer";
    HostConsoleView v = consoleView(true, s, {{consoleHost("h-me"), consoleHost("h-2")}, true, true, false}, false);
    EXPECT_EQ(v.othersMode, 2) << "a reload keeps the list";
    EXPECT_EQ(v.othersHeader, u"其他电脑主机（1）");

    s.supported = false;
    v = consoleView(true, s, {{}, true, false, false}, false);
    EXPECT_EQ(v.othersMode, 2);
    EXPECT_EQ(v.othersHeader, u"已绑定电脑主机（0）");
    EXPECT_TRUE(v.othersEmpty);
}

TEST(LocalHostConsoleRules, RemovalPlanAndPrompt)
{
    // Two bound bots, a count of 0 and nothing running: forced, counting 2.
    LocalHostSummary h = consoleHost("h-2");
    h.boundBots = {boundBot(1, QString()), boundBot(2)};
    RemovalPlan plan = removalPlan(h);
    EXPECT_TRUE(plan.force);
    EXPECT_EQ(plan.affected, 2);
    EXPECT_EQ(plan.spaces, (QStringList{QStringLiteral("o1"), QStringLiteral("o0")}));
    HostRemovalPrompt p = removalPrompt(h.id, h.displayName, false, h.boundBots, plan.affected);
    EXPECT_TRUE(p.withBots);
    EXPECT_EQ(p.title, u"删除电脑主机");
    EXPECT_EQ(p.subtitle, u"将同步移除关联的 2 只本地 Bot。");
    EXPECT_EQ(p.lines, (QStringList{QStringLiteral("岚驿 · 助手1"), QStringLiteral("岚驿A · 助手2")}));
    EXPECT_TRUE(p.remainder.isEmpty());
    EXPECT_EQ(p.body, u"移除后无法恢复，岚驿列表会同步更新。");
    EXPECT_EQ(p.confirmLabel, u"一并删除");
    EXPECT_EQ(p.confirmKey, u"confirm-force-delete-host-btn");

    // Running bots count too, and their spaces reload.
    LocalHostSummary busy = consoleHost("h-3");
    LocalHostRunningBot rb = runningBot("r", "running");
    rb.orvaneId = QStringLiteral("o9");
    busy.runningBots = {rb, runningBot("p", "paused")};
    plan = removalPlan(busy);
    EXPECT_TRUE(plan.force);
    EXPECT_EQ(plan.affected, 1);
    EXPECT_EQ(plan.spaces, QStringList{QStringLiteral("o9")});
    p = removalPrompt(busy.id, busy.displayName, true, {}, plan.affected);
    EXPECT_TRUE(p.withBots) << "a count without bots still asks the forced form";
    EXPECT_TRUE(p.lines.isEmpty());
    EXPECT_EQ(p.title, u"移除本机记录");

    // Nothing bound: the plain question.
    const LocalHostSummary bare = consoleHost("h-4");
    plan = removalPlan(bare);
    EXPECT_FALSE(plan.force);
    p = removalPrompt(bare.id, bare.displayName, false, {}, plan.affected);
    EXPECT_FALSE(p.withBots);
    EXPECT_EQ(p.subtitle, u"可随时在该电脑重新开启。");
    EXPECT_EQ(p.body, u"确定删除「电脑 h-4」吗？");
    EXPECT_EQ(p.confirmLabel, u"确认删除");
    EXPECT_EQ(p.confirmKey, u"confirm-delete-remote-host-btn");
    EXPECT_EQ(removalPrompt(bare.id, bare.displayName, true, {}, 0).subtitle, u"移除后将关闭本机遥控。");
}

TEST(LocalHostConsoleRules, NineBoundBotsShowSixLinesAndTheRemainder)
{
    QList<LocalHostBoundBot> bots;
    for (int i = 1; i <= 9; ++i)
        bots.push_back(boundBot(i));
    const HostRemovalPrompt p = removalPrompt(QStringLiteral("h"), QStringLiteral("h"), false, bots, 0);
    ASSERT_EQ(p.lines.size(), 6);
    EXPECT_EQ(p.lines.front(), u"岚驿A · 助手1");
    EXPECT_EQ(p.lines.back(), u"岚驿A · 助手6");
    EXPECT_EQ(p.remainder, u"以及其余 3 只本地 Bot");
    EXPECT_EQ(p.subtitle, u"将同步移除关联的 9 只本地 Bot。") << "the larger of count and bots";
}

TEST(LocalHostConsoleRules, BoundBotsRefusalReadsBotsAndARangeCheckedCount)
{
    const auto details = [](const char *json) { return boost::json::parse(json).as_object(); };
    struct Case {
        const char *json;
        int bots;
        int count;
    } cases[] = {
        {R"({"count":0})", 0, 0},
        {R"({"count":2.9,"boundBots":[{"id":"a","name":"A"}]})", 1, 2},
        // Held within 0 and INT_MAX, as every count the service sends.
        {R"({"count":-3})", 0, 0},
        {R"({"count":1e300,"boundBots":[{"id":"a"},{"id":"b"}]})", 2, INT_MAX},
        // Not a number: the bots read.
        {R"({"count":"7","boundBots":[{"id":"a"}]})", 1, 1},
        // Unreadable bots are skipped: no id, a wrong type, not an object.
        {R"({"boundBots":[{"name":"x"},{"id":5},3,{"id":"ok","orvaneName":"岚驿B"}]})", 1, 1},
        {R"({"boundBots":{"id":"a"}})", 0, 0},
    };
    for (const Case &c : cases) {
        const boost::json::object d = details(c.json);
        const BoundBotsRefusal r = readBoundBotsRefusal(&d);
        EXPECT_EQ(r.bots.size(), c.bots) << c.json;
        EXPECT_EQ(r.count, c.count) << c.json;
    }
    EXPECT_EQ(readBoundBotsRefusal(nullptr).count, 0);
}

TEST(LocalHostConsoleRules, RemovalDoneText)
{
    EXPECT_EQ(removalDoneText(QStringLiteral("旧电脑"), 0), u"已删除主机「旧电脑」");
    EXPECT_EQ(removalDoneText(QStringLiteral("旧电脑"), 2), u"已删除「旧电脑」并移除 2 只本地 Bot");
}
