// The rail's host button: this computer's running bots while the app is
// online and the daemon connected, followed from the host's state.
#include "core/offline/offline_state.h"
#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using localhosts::DesktopLocalHostRuntimeState;

// This computer's host with a state the test sets; nothing is started.
class RailLocalHost final : public localhosts::DesktopLocalHostController {
public:
    // The host starts from a default state, so the test's first checks see no connection and no
    // bots until show() is called.
    DesktopLocalHostRuntimeState build(Ref &) override { return {}; }
    void show(DesktopLocalHostRuntimeState next) { setState(std::move(next)); }
};

// Builds a state with one bot per status. Ids come from the list size before the push, so three
// statuses give bot-0, bot-1 and bot-2, and two bots with the same status stay distinct.
DesktopLocalHostRuntimeState hostWith(bool connected, const QStringList &statuses)
{
    DesktopLocalHostRuntimeState s;
    s.initialized = true;
    s.enabled = true;
    s.connected = connected;
    for (const QString &status : statuses) {
        localhosts::LocalHostRunningBot b;
        b.botId = QStringLiteral("bot-%1").arg(s.runningBots.size());
        b.status = status;
        s.runningBots.push_back(b);
    }
    return s;
}

TEST(LocalHostRail, CountsRunningBotsWhileOnlineAndConnected)
{
    // The online flag is set through a static call and outlives a single test, so it is put in a
    // known state first.
    OfflineState::markOnline();
    ShellFixture f;
    // The override comes before open(), so that the shell finds this host when it loads. The
    // static_cast below also relies on it.
    f.page.container().override(localhosts::desktopLocalHostProvider, [] { return std::make_unique<RailLocalHost>(); });
    ASSERT_TRUE(f.open());
    auto *host = static_cast<RailLocalHost *>(f.page.container().notifier(localhosts::desktopLocalHostProvider));
    ASSERT_TRUE(host) << "the shell reads this computer's host, which starts its supervision";
    EXPECT_FALSE(f.shell->hostConnected());
    EXPECT_EQ(f.shell->runningBots(), 0);

    host->show(hostWith(true, {QStringLiteral("running"), QStringLiteral("paused"), QStringLiteral("running")}));
    EXPECT_TRUE(f.shell->hostConnected());
    EXPECT_EQ(f.shell->runningBots(), 2) << "paused bots are not counted";

    // The bot is still listed as running, so the zero comes from the lost connection alone.
    host->show(hostWith(false, {QStringLiteral("running")}));
    EXPECT_FALSE(f.shell->hostConnected());
    EXPECT_EQ(f.shell->runningBots(), 0);

    host->show(hostWith(true, {QStringLiteral("running")}));
    // The host's state is left as it was, connected with one running bot. That is why going online
    // again brings the count back to 1 without another show().
    OfflineState::markOffline();
    ASSERT_TRUE(f.page.waitUntil([&] { return !f.shell->hostConnected(); }));
    EXPECT_EQ(f.shell->runningBots(), 0) << "offline: no count whatever the daemon says";
    OfflineState::markOnline();
    ASSERT_TRUE(f.page.waitUntil([&] { return f.shell->hostConnected(); }));
    EXPECT_EQ(f.shell->runningBots(), 1);
}

} // namespace
} // namespace orvane::test
