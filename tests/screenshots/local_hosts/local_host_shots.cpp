/*
 * Shows a console for two computers without starting a daemon. The local one comes from a
 * controller override that returns a fixed runtime state; the account's host list comes from a
 * route on the fake service. The two sources meet in the host id and display name of this
 * computer, which have to stay the same in both. The override is placed before the providers are
 * registered and the user signs in.
 */
#include "local_hosts/local_host_shots.h"

#include "features/bots/api/bots_registration.h"
#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "features/local_hosts/api/local_host_registration.h"
#include "features/orvanes/api/orvane_providers.h"
#include "support/page/page_harness.h"

#include <boost/json.hpp>

namespace orvane::screenshots {

using namespace orvane::localhosts;

namespace {

// This computer's host as its daemon reports it while it runs; nothing is
// started.
class ShownLocalHost final : public DesktopLocalHostController {
public:
    // Reads nothing through the Ref, so the state depends on no other provider and is the same on
    // every build.
    DesktopLocalHostRuntimeState build(Ref &) override
    {
        DesktopLocalHostRuntimeState s;
        s.initialized = true;
        s.enabled = true;
        s.connected = true;
        // Must equal the id of the first host in the served list, or the two would no longer
        // describe one computer.
        s.hostId = QStringLiteral("h-this");
        s.displayName = QStringLiteral("我的电脑");
        // The three entries differ on purpose in what is known: codex has a version and no path,
        // claude a path and no version, and the last has neither, with both flags false.
        s.engines = {{QStringLiteral("codex"), true, true, QStringLiteral("codex-cli 0.9.1"), std::nullopt},
                     {QStringLiteral("claude"), true, true, std::nullopt, QStringLiteral("/usr/local/bin/claude")},
                     {QStringLiteral("agy"), false, false, std::nullopt, std::nullopt}};
        s.workspaces = {{QStringLiteral("orvane"), QStringLiteral("/home/lin/code/orvane"), QStringLiteral("scanned")},
                        {QStringLiteral("周报"), QStringLiteral("/home/lin/文档/周报"), QStringLiteral("manual")}};
        LocalHostRunningBot writer;
        writer.botId = QStringLiteral("bot-writer");
        writer.botName = QStringLiteral("写作助手");
        writer.orvaneId = QStringLiteral("o-1");
        writer.orvaneName = QStringLiteral("晨星岚驿");
        writer.engine = QStringLiteral("claude");
        writer.workspaceAlias = QStringLiteral("周报");
        writer.busy = true;
        // Starts as a copy, so both bots share the same orvane. A field that should differ has to
        // be set again below; the status and error are set on this copy only, and the first bot
        // keeps their defaults.
        LocalHostRunningBot tester = writer;
        tester.botId = QStringLiteral("bot-tester");
        tester.botName = QStringLiteral("测试巡检");
        tester.engine = QStringLiteral("codex");
        tester.workspaceAlias = QStringLiteral("orvane");
        tester.busy = false;
        tester.status = QStringLiteral("paused");
        tester.lastError = QStringLiteral("上次运行超时，已暂停");
        s.runningBots = {writer, tester};
        const char *lines[] = {"[host-daemon] 已连接控制通道",
                               "[host-daemon] 检测到引擎 codex-cli 0.9.1",
                               "[host-daemon] 检测到引擎 claude（/usr/local/bin/claude）",
                               "[host-daemon] 工作区 /home/lin/code/orvane",
                               "[stderr] (node:4242) ExperimentalWarning: fetch is experimental",
                               "[host-daemon] 写作助手 开始执行：整理本周周报",
                               "[host-daemon] 测试巡检 已暂停"};
        // The literals hold Chinese text, so they are decoded as UTF-8. The order of the array is
        // the order of the log.
        for (const char *line : lines)
            s.logs.push_back({QString::fromUtf8(line)});
        return s;
    }
};

// Describes one host as the service would list it. The platform follows from the online flag,
// linux when online and macos when not, and the bot count is taken from the array, so three bound
// bots always give a count of 3.
boost::json::object shotHost(const char *id, const char *name, bool online, const boost::json::array &bound)
{
    return {{"id", id},
            {"machineFingerprint", nullptr},
            {"displayName", name},
            {"platform", online ? "linux" : "macos"},
            {"appVersion", "1.0.0"},
            {"enabled", true},
            {"online", online},
            {"engines", boost::json::array{}},
            {"workspaces", boost::json::array{}},
            {"runningBots", boost::json::array{}},
            {"boundBotCount", int(bound.size())},
            {"boundBots", bound},
            {"lastSeenAt", nullptr},
            {"createdAt", "2026-12-01T08:00:00Z"},
            {"updatedAt", "2026-12-01T08:00:00Z"}};
}

} // namespace

void prepareLocalHostConsole(test::PageHarness &page)
{
    page.container().override(desktopLocalHostProvider, [] { return std::make_unique<ShownLocalHost>(); });
    registerOrvaneProviders(page.container().registry());
    bots::registerBotProviders(page.container().registry());
    registerLocalHostProviders(page.container().registry());
    page.signIn();
    boost::json::array bound;
    const char *names[] = {"周报助手", "代码评审", "家务提醒"};
    // Gives the ids bb-0 to bb-2; the bound must match the number of names.
    for (int i = 0; i < 3; ++i)
        bound.push_back({{"id", "bb-" + std::to_string(i)},
                         {"name", names[i]},
                         {"orvaneId", "o-1"},
                         {"orvaneName", i == 2 ? "家务分工" : "晨星岚驿"}});
    const boost::json::array items{shotHost("h-this", "我的电脑", true, {}),
                                   shotHost("h-study", "书房 MacBook", false, bound)};
    test::FakeService *s = &page.service();
    // The handler runs after this function has returned, so it holds its own copy of the items.
    // The pointer it captures is to the very service it is registered on. The user check comes
    // before the reply.
    s->on("GET", QStringLiteral("/local-hosts"), [s, items](const test::FakeRequest &r) {
        s->requireUser(r);
        return s->ok(boost::json::object{{"items", items}});
    });
}

} // namespace orvane::screenshots
