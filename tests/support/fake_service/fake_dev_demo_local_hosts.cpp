/*
 * Fills the fakes with the demo user's computers and the LOCAL_BRIDGE bots that run on them. One
 * function gives the bot-creation fake a single host. The other adds an offline computer to the
 * local-hosts fake, puts bots in the user's spaces and installs a callback there. That callback
 * runs later, from registerHost, and ties bot_desk to the computer that registers. The spaces have
 * to be seeded first, since bots go only into those found at that moment.
 */
#include "core/time/clock.h"
#include "core/time/iso8601.h"
#include "support/fake_service/fake_bot_create.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_local_hosts.h"
#include "support/fake_service/fake_service.h"

namespace orvane::test {

namespace {

std::string isoAgo(std::chrono::hours ago)
{
    return toIso8601Utf8(std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now() - ago));
}

} // namespace

void seedDemoLocalHost(FakeService &service)
{
    FakeBotCreate &fake = fakeBotCreate(service);
    // Does nothing when a host is already there, so repeated calls add no duplicate.
    if (fake.hosts().isEmpty())
        fake.addHost(QStringLiteral("host-demo"), QStringLiteral("我的 Mac"));
}

void seedDemoLocalHosts(FakeService &service, const QString &demoUserId)
{
    FakeLocalHosts &hosts = fakeLocalHosts(service);
    FakeBots &bots = fakeBots(service);
    const QList<FakeSpace *> spaces = service.store().spacesOf(demoUserId);
    const QString studio = QStringLiteral("lh_demo_studio");
    // The patch replaces addHost's defaults member by member: online would otherwise be true, and
    // the engines array here displaces the default codex one.
    hosts.addHost(
        studio, QStringLiteral("书房的 Mac"),
        {{"machineFingerprint", "demo-studio-mac"},
         {"platform", "macos"},
         {"appVersion", "1.0.0"},
         {"online", false},
         {"engines",
          boost::json::array{
              boost::json::object{{"engine", "claude"}, {"installed", true}, {"ready", true}, {"version", "2.0.14"}},
              boost::json::object{{"engine", "qxr"}, {"installed", true}, {"ready", true}, {"version", "1.4.2"}}}},
         {"workspaces", boost::json::array{boost::json::object{
                            {"alias", "site"}, {"path", "/Users/demo/Projects/site"}, {"source", "scanned"}}}},
         {"lastSeenAt", isoAgo(std::chrono::hours(26))},
         {"createdAt", isoAgo(std::chrono::hours(24 * 30))}},
        demoUserId);
    // One record per space, all with the same botUserId. The patch has no localHostId, which is
    // what the callback below looks for.
    for (FakeSpace *space : spaces) {
        // The bot pages' local-bridge bot; it is bound to this computer when it registers.
        bots.addBot(space->id, QStringLiteral("bot_desk"), QStringLiteral("工位助手"), QStringLiteral("LOCAL_BRIDGE"),
                    {{"description", "在这台电脑的工作区里写代码"},
                     {"localEngine", "codex"},
                     {"localWorkspaceAlias", "orvane"},
                     {"localWorkspacePath", "/work/orvane"}});
    }
    if (!spaces.isEmpty()) {
        const QString first = spaces.first()->id;
        bots.addBot(first, QStringLiteral("bot_nightly"), QStringLiteral("夜间构建"), QStringLiteral("LOCAL_BRIDGE"),
                    {{"description", "每晚在书房的电脑上跑构建"},
                     {"localEngine", "claude"},
                     {"localWorkspaceAlias", "site"},
                     {"localWorkspacePath", "/Users/demo/Projects/site"},
                     {"localHostId", studio.toStdString()}});
        // boundBots does not filter by status, so this disabled bot is listed for the studio
        // computer beside bot_nightly.
        bots.addBot(first, QStringLiteral("bot_docs"), QStringLiteral("文档整理"), QStringLiteral("LOCAL_BRIDGE"),
                    {{"description", "整理项目文档"},
                     {"status", "DISABLED"},
                     {"localEngine", "qxr"},
                     {"localWorkspaceAlias", "site"},
                     {"localWorkspacePath", "/Users/demo/Projects/site"},
                     {"localHostId", studio.toStdString()}});
    }
    FakeService *s = &service;
    // The callback outlives this call, so it holds a pointer to the service and its own copy of
    // the user id.
    hosts.registered = [s, demoUserId](const QString &hostId, const QString &ownerId) {
        if (ownerId != demoUserId)
            return;
        for (FakeSpace *space : s->store().spacesOf(demoUserId)) {
            for (boost::json::object &b : fakeBots(*s).botsOf(space->id)) {
                // Only a bot without a host is bound: the first computer to register gets
                // bot_desk, and a second one does not take it over.
                if (b.at("botUserId") == "bot_desk" && !b.contains("localHostId"))
                    b["localHostId"] = hostId.toStdString();
            }
        }
    };
}

} // namespace orvane::test
