// The live bots of a space: the offline view, the realtime patches, reloads
// that keep the patches made while they ran, and the metrics to show.
#include "bots_fixture.h"
#include "features/bots/api/bot_runtime.h"

namespace orvane::test {
namespace {

using namespace orvane::bots;

// Seeds the space with three bots before a test opens the list: one online with a local state, one
// online without, and one with no runtime fields given.
class BotRuntimeTest : public BotsTest {
protected:
    void SetUp() override
    {
        // Has to come first, since it creates the space that the bots are added to.
        BotsTest::SetUp();
        auto &bots = fakeBots(service);
        bots.addBot(space, "bu-1", "Bridge", "LOCAL_BRIDGE", {{"online", true}, {"localState", {{"engine", "codex"}}}});
        bots.addBot(space, "bu-2", "Hosted", "EXTERNAL", {{"online", true}});
        bots.addBot(space, "bu-3", "Quiet", "EXTERNAL");
    }
    // Returns a pointer into the notifier's current list, or null if no list is loaded or the bot
    // is not in it. A patch may replace the list, so the tests look the bot up again after each
    // event instead of keeping the pointer.
    const OrvaneBot *find(OrvaneBotsRuntimeNotifier *n, const char *userId)
    {
        if (!n->state())
            return nullptr;
        for (const OrvaneBot &b : n->state()->items) {
            if (b.botUserId == QLatin1String(userId))
                return &b;
        }
        return nullptr;
    }
    void localState(const char *bot, std::optional<boost::json::object> state)
    {
        boost::json::object frame{{"kind", "bot_local_state"}, {"orvaneId", space.toStdString()}, {"botUserId", bot}};
        // Sends an explicit null when there is no state, so the key is present in both cases. The
        // tests use the null to take a bot offline.
        frame["state"] = state ? boost::json::value(*state) : boost::json::value(nullptr);
        push(frame);
    }
    void metrics(const char *bot, std::optional<boost::json::object> m)
    {
        boost::json::object frame{
            {"kind", "bot_metrics_updated"}, {"orvaneId", space.toStdString()}, {"botUserId", bot}};
        // Here the null clears the metrics pushed earlier.
        frame["metrics"] = m ? boost::json::value(*m) : boost::json::value(nullptr);
        push(frame);
    }
};

// Checks the pure function on its own, without service or container. Going offline may change only
// the online flag and the local state; the role and the order of the bots stay.
TEST(BotRuntimeOffline, OfflineNoBotIsOnlineAndNoneShowsALocalState)
{
    OrvaneBotList list;
    OrvaneBot a;
    a.online = true;
    // Present though empty, so the check below proves that the state was removed and not merely
    // unset from the start.
    a.localState = BotLocalRuntimeState{};
    OrvaneBot b;
    list.items = {a, b};
    list.myRole = QStringLiteral("OWNER");
    const OrvaneBotList offline = applyConnectivity(list, false);
    EXPECT_FALSE(offline.items[0].online);
    EXPECT_FALSE(offline.items[0].localState);
    EXPECT_EQ(offline.items[1], b);
    EXPECT_EQ(offline.myRole, list.myRole);
    EXPECT_EQ(applyConnectivity(list, true), list);
}

TEST_F(BotRuntimeTest, RealtimePatchesAndReloads)
{
    connectRealtime();
    auto *n = open(orvaneBotsRuntimeProvider(space));
    ASSERT_TRUE(waitUntil([&] { return n->state().has_value(); }, 3000));
    ASSERT_EQ(n->state()->items.size(), 3);
    // One null state has two effects: the local state goes, and the bot counts as offline although
    // the list said online.
    localState("bu-1", std::nullopt);
    EXPECT_FALSE(find(n, "bu-1")->online);
    EXPECT_FALSE(find(n, "bu-1")->localState);
    localState("bu-3", boost::json::object{{"engine", "claude"}, {"busy", true}});
    EXPECT_TRUE(find(n, "bu-3")->online);
    EXPECT_TRUE(find(n, "bu-3")->localState->busy);
    metrics("bu-2", boost::json::object{{"contextWindowTokens", 100}, {"contextUsedTokens", 50}});
    // The ratio is derived from the two token counts: 50 used of 100 gives 0.5.
    EXPECT_EQ(find(n, "bu-2")->runtimeMetrics->contextRatio, 0.5);
    metrics("bu-2", std::nullopt);
    EXPECT_FALSE(find(n, "bu-2")->runtimeMetrics);

    // A local state of a bot that is not listed loads the list once; metrics of one do nothing.
    auto loads = [&] {
        // Counts only GET requests on the list's path, so other calls do not disturb the
        // comparison with the earlier count.
        int count = 0;
        for (const FakeRequest &r : service.requests())
            count += r.method == "GET" && r.path == BotRepository::listPath(space);
        return count;
    };
    const int before = loads();
    metrics("nobody", boost::json::object{{"contextWindowTokens", 1}});
    settle(50);
    EXPECT_EQ(loads(), before);
    // An empty object is still a state, unlike null. The unknown bot can't be patched, so the list
    // is fetched again.
    localState("nobody", boost::json::object{});
    ASSERT_TRUE(waitUntil([&] { return loads() == before + 1; }, 3000));
    // A change in the schedules scope does not concern this list, so the count stays at one load
    // more than before.
    push({{"kind", "orvane_changed"}, {"orvaneId", space.toStdString()}, {"scope", "schedules"}});
    settle(50);
    EXPECT_EQ(loads(), before + 1);
}

TEST_F(BotRuntimeTest, APatchDuringAReloadSurvivesIt)
{
    connectRealtime();
    auto *n = open(orvaneBotsRuntimeProvider(space));
    ASSERT_TRUE(waitUntil([&] { return n->state().has_value(); }, 3000));
    // The next list answer is slow; meanwhile the bridge bot goes offline.
    const QString path = QStringLiteral("/orvanes/{orvaneId}/bots");
    // Builds the answer when the request arrives and delivers it 1000 ms later. The fake's bots
    // are never changed, so this snapshot still has the bridge bot online.
    service.on("GET", path, [&](const FakeRequest &r) {
        boost::json::array items;
        for (const boost::json::object &b : fakeBots(service).botsOf(space))
            items.push_back(b);
        FakeResponse answer = service.ok(boost::json::object{{"myRole", "OWNER"}, {"items", items}});
        answer.delayMs = 1000;
        (void)r;
        return answer;
    });
    spawnDetached(n->refresh());
    // Lets the request go out before the patch. Sent the other way round, the patch would not fall
    // within the reload and the test would prove nothing about merging.
    settle();
    localState("bu-1", std::nullopt);
    EXPECT_FALSE(find(n, "bu-1")->online);
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return n->state()->myRole == QStringLiteral("OWNER"); }, 3000));
    EXPECT_FALSE(find(n, "bu-1")->online); // the snapshot said online; the newer event wins
}

TEST_F(BotRuntimeTest, TheDevicesOwnMetricsWinThenThePushedThenTheListed)
{
    connectRealtime();
    const QString key = effectiveMetricsKey(space, "bu-2");
    // Keeps the provider watched for the whole test, so the reads below see one live value that
    // follows its sources.
    watches.push_back(container.watch(botEffectiveMetricsProvider(key)));
    auto *runtime = container.notifier(orvaneBotsRuntimeProvider(space));
    ASSERT_TRUE(waitUntil([&] { return runtime->state().has_value(); }, 3000));
    // The outer star opens the result of the read; the value inside is an empty optional, as the
    // bot has no metrics from any source yet.
    EXPECT_FALSE(*container.read(botEffectiveMetricsProvider(key)));
    metrics("bu-2", boost::json::object{{"contextWindowTokens", 100}, {"contextUsedTokens", 10}});
    EXPECT_EQ(container.read(botEffectiveMetricsProvider(key))->value().contextUsedTokens, 10);
    bots::BotRuntimeMetrics local;
    local.contextUsedTokens = 77;
    // The pushed metrics with 10 used tokens are still there, so reading 77 afterwards shows that
    // the device's own value takes precedence.
    container.notifier(botLocalDirectMetricsProvider)->update("bu-2", local);
    settle();
    EXPECT_EQ(container.read(botEffectiveMetricsProvider(key))->value().contextUsedTokens, 77);
}

} // namespace
} // namespace orvane::test
