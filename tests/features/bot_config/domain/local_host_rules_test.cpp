/*
 * Checks the pure rules around local computers: which workspace paths and aliases are accepted,
 * which computer counts as active, how a service answer is read and what texts rows and banners
 * show. The tests build hosts in memory or parse a small JSON answer, then compare the result with
 * a fixed value or a table. A computer is usable only when it is both online and enabled, a
 * condition that the active-host and banner cases share.
 */
#include "core/json/json_document.h"
#include "features/bot_config/domain/create_bot_form.h"
#include "features/bot_config/domain/local_host_rules.h"

#include <gtest/gtest.h>

namespace orvane::botconfig {
namespace {

using localhosts::parseLocalHostList;

LocalHostRunningBot runningBot(QString id, QString status)
{
    LocalHostRunningBot b;
    b.botId = std::move(id);
    b.status = std::move(status);
    return b;
}

// Builds a computer with the given number of running bots. Without the last argument it has no
// engines at all.
LocalHostSummary host(const char *id, bool online, bool enabled, int running, QList<LocalHostEngineInfo> engines = {})
{
    LocalHostSummary h;
    h.id = QString::fromUtf8(id);
    h.displayName = QStringLiteral("电脑") + h.id;
    h.platform = QStringLiteral("macos");
    h.online = online;
    h.enabled = enabled;
    h.engines = std::move(engines);
    for (int i = 0; i < running; ++i)
        h.runningBots.append(runningBot(QString::number(i), QStringLiteral("running")));
    // One stopped bot is added to every host, so a count that ignored the status would come out
    // one too high.
    h.runningBots.append(runningBot(QStringLiteral("idle"), QStringLiteral("stopped")));
    return h;
}

// Both Unix and Windows forms count as absolute whatever system the test runs on. A bare drive
// such as "C:" or a server without a share does not, and surrounding spaces are ignored.
TEST(WorkspaceRules, AbsolutePathsAndAliases)
{
    const struct {
        const char *path;
        bool absolute;
    } paths[] = {
        {"/Users/me/Projects/Orvane", true},
        {"  /srv/x  ", true},
        {"D:\\work\\project", true},
        {"d:/work", true},
        {"\\\\server\\share", true},
        {"\\\\server/share/x", true},
        {"~/project", false},
        {"project/x", false},
        {"C:", false},
        {"   ", false},
        {"\\\\server", false},
        {"", false},
    };
    for (const auto &c : paths)
        EXPECT_EQ(isAbsoluteWorkspacePath(QString::fromUtf8(c.path)), c.absolute) << c.path;

    // A blank alias becomes no alias, the same result as giving none.
    EXPECT_EQ(clampWorkspaceAlias(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(clampWorkspaceAlias(std::nullopt), std::nullopt);
    EXPECT_EQ(clampWorkspaceAlias(QStringLiteral("  项目  ")), QStringLiteral("项目"));
    // A long alias is cut to 80 characters rather than refused; exactly 80 passes unchanged.
    EXPECT_EQ(clampWorkspaceAlias(QString(81, QLatin1Char('a'))), QString(80, QLatin1Char('a')));
    EXPECT_EQ(clampWorkspaceAlias(QString(80, QLatin1Char('a'))), QString(80, QLatin1Char('a')));
    // The closing separator is skipped, so the segment before it is found. A path made of the root
    // alone has no segment.
    EXPECT_EQ(lastPathSegment(QStringLiteral("C:\\work\\proj\\")), QStringLiteral("proj"));
    EXPECT_EQ(lastPathSegment(QStringLiteral("/")), std::nullopt);
}

TEST(WorkspaceRules, NamesAndRowTexts)
{
    EXPECT_EQ(localEngineDisplayName(QStringLiteral("qxr")), QStringLiteral("QXR"));
    EXPECT_EQ(localEngineDisplayName(QStringLiteral("agy")), QStringLiteral("Antigravity (AGY)"));
    EXPECT_EQ(localEngineDisplayName(QStringLiteral("codex")), QStringLiteral("Codex"));
    EXPECT_EQ(localEngineDisplayName(QStringLiteral("claude")), QStringLiteral("Claude Code"));
    // An engine without a name of its own is shown in capitals, while an unknown platform further
    // down is shown as received.
    EXPECT_EQ(localEngineDisplayName(QStringLiteral("gemini")), QStringLiteral("GEMINI"));
    EXPECT_EQ(localHostPlatformLabel(QStringLiteral("windows")), QStringLiteral("Windows"));
    EXPECT_EQ(localHostPlatformLabel(QStringLiteral("freebsd")), QStringLiteral("freebsd"));
    const LocalHostSummary h = host("a", true, true, 2);
    EXPECT_EQ(hostRowTitle(h), QStringLiteral("电脑a（macOS）"));
    // The host holds three bots, two running and the stopped one, and only the running ones are
    // counted.
    EXPECT_EQ(hostRowSubtitle(h), QStringLiteral("运行中 2 只 Bot"));
    // The version is shown when there is one; the word for ready takes its place when there is
    // none.
    EXPECT_EQ(engineRowSubtitle({QStringLiteral("codex"), true, true, QStringLiteral("1.2")}), QStringLiteral("1.2"));
    EXPECT_EQ(engineRowSubtitle({QStringLiteral("codex"), true, true, std::nullopt}), QStringLiteral("已就绪"));
    EXPECT_EQ(engineRowSubtitle({QStringLiteral("codex"), true, false, QStringLiteral("1.2")}),
              QStringLiteral("未安装"));
}

TEST(WorkspaceRules, ActiveHostSkipsHostsThatAreNotUsable)
{
    // The two unusable hosts come first, so the answer "a" shows that they were skipped and not
    // just that the first entry was taken.
    const QList<LocalHostSummary> hosts{host("off", false, true, 0), host("disabled", true, false, 0),
                                        host("a", true, true, 0), host("b", true, true, 0)};
    EXPECT_EQ(activeHost(hosts, std::nullopt)->id, QStringLiteral("a"));
    EXPECT_EQ(activeHost(hosts, QStringLiteral("b"))->id, QStringLiteral("b"));
    // A preferred computer that is disabled is passed over in favour of the first usable one. The
    // create form is stricter and refuses a chosen computer that is unavailable.
    EXPECT_EQ(activeHost(hosts, QStringLiteral("disabled"))->id, QStringLiteral("a"));
    EXPECT_FALSE(activeHost({host("disabled", true, false, 0)}, std::nullopt));
}

TEST(WorkspaceRules, TheBannerTable)
{
    const LocalHostEngineInfo codex{QStringLiteral("codex"), true, true, std::nullopt};
    const LocalHostEngineInfo claude{QStringLiteral("claude"), true, true, std::nullopt};
    // The running bots of both hosts are added, 1 + 2 = 3. The engine text still says none is
    // ready, because a has none and the codex on b does not enter the wording.
    const QList<LocalHostSummary> two{host("a", true, true, 1), host("b", true, true, 2, {codex})};
    const QList<LocalHostSummary> one{host("a", true, true, 3, {codex, claude})};
    const struct {
        bool online, loading;
        // No value means the list has not arrived yet. Only then does loading show the checking
        // text; with a list at hand the third row shows it even while loading.
        std::optional<QList<LocalHostSummary>> hosts;
        LocalHostBanner expected;
    } cases[] = {
        {false, false, two, {"本机已离线", "联网后自动同步", "离线", LocalHostBannerTone::muted}},
        {true, true, std::nullopt, {"本机引擎", "正在检查…", "检测中", LocalHostBannerTone::secondary}},
        {true, true, two, {"2 台电脑在线", "无就绪引擎 · 运行中 3", "在线", LocalHostBannerTone::success}},
        {true, false, one, {"电脑a", "Codex · Claude Code · 运行中 3", "在线", LocalHostBannerTone::success}},
        {true,
         false,
         QList<LocalHostSummary>{host("x", true, false, 0)},
         {"本机引擎未连接", "请在桌面端开启遥控", "离线", LocalHostBannerTone::muted}},
    };
    // The rows also fix precedence: being offline wins over a known list, and a disabled computer
    // that is online gives the not-connected text.
    for (const auto &c : cases)
        EXPECT_EQ(localHostBanner(c.online, c.loading, c.hosts), c.expected) << c.expected.title.toStdString();
}

// Keys left out of the answer must not make a computer unusable.
TEST(WorkspaceRules, HostListReadsDefaultsLeniently)
{
    const auto doc = JsonDocument::parse(QByteArrayLiteral(
        R"({"items":[{"id":"h1","displayName":"工作站","platform":"linux","online":true,
            "engines":[{"engine":"codex","installed":true},{"engine":"qxr","installed":true,"ready":false}],
            "workspaces":[{"path":"/srv/proj/"},{"path":"/a","alias":"甲"}],
            "runningBots":[{"botId":"b","status":"running"}]}]})"));
    const QList<LocalHostSummary> hosts = parseLocalHostList(doc.root());
    ASSERT_EQ(hosts.size(), 1);
    // The answer has no such key, so a missing value reads as true.
    EXPECT_TRUE(hosts[0].enabled);
    // Codex is installed and says nothing about being ready, which counts as ready. Qxr says false
    // and is left out.
    ASSERT_EQ(hosts[0].readyEngines().size(), 1);
    EXPECT_EQ(hosts[0].readyEngines()[0].engine, QStringLiteral("codex"));
    // The first workspace has no alias, so the last segment of "/srv/proj/" is used; an alias that
    // is given is kept.
    EXPECT_EQ(hosts[0].workspaces[0].alias, QStringLiteral("proj"));
    EXPECT_EQ(hosts[0].workspaces[1].alias, QStringLiteral("甲"));
    EXPECT_EQ(hosts[0].activeBotCount(), 1);
}

TEST(ContextWindowFormat, Table)
{
    // Thousands are counted by 1000, not 1024: 131072 gives 131K, not 128K. Rounding takes 500 up
    // to 1K and leaves 999499 at 999K. The step from 1M to 2M lies at 1.9 × 1048576 = 1992294.4,
    // hence the two neighbouring values on either side of it.
    const struct {
        qint64 tokens;
        const char *text;
    } cases[] = {{8192, "8K"},    {131072, "131K"}, {200000, "200K"}, {999499, "999K"}, {1000000, "1M"},
                 {1048576, "1M"}, {1992294, "1M"},  {1992295, "2M"},  {2000000, "2M"},  {500, "1K"}};
    for (const auto &c : cases)
        EXPECT_EQ(formatContextWindow(c.tokens), QString::fromUtf8(c.text)) << c.tokens;
}

} // namespace
} // namespace orvane::botconfig
