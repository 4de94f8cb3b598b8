/*
 * Checks which providers the realtime sync controller refreshes, by counting how often fake ones
 * are built. The fakes are registered as refresh targets and kept watched, so an invalidation
 * shows up as a rebuild. Tests send frames through the fake service, move a manual clock or hide
 * and show a fake lifecycle, then compare the counts with a baseline taken before the event. The
 * counters and the current orvane are globals, cleared whenever the fixture is constructed.
 */
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_sync_controller.h"
#include "core/realtime/realtime_sync_registry.h"
#include "realtime_test_support.h"
#include "support/fake_lifecycle.h"

#include <map>

namespace orvane::test {
namespace {

// Stand-ins for the providers of other subsystems; each counts its builds.
std::map<QString, int> g_builds;
// Read by the callback registered as the current orvane. It stays empty unless a test sets it.
std::optional<QString> g_currentOrvane;

// A name not seen before starts at 0, so its first build returns 1 and the next 2. The provider's
// value therefore changes with every build.
int built(const QString &name)
{
    return ++g_builds[name];
}

const Provider<int> fakeOrvaneList{"fakeOrvaneList", [](Ref &) { return built("orvaneList"); }};
const Provider<int> fakeMyJoinRequests{"fakeMyJoinRequests", [](Ref &) { return built("myJoinRequests"); }};
const Provider<int> fakeBlueprintFavorites{"fakeBlueprintFavorites", [](Ref &) { return built("blueprintFavorites"); }};
const Provider<int> fakeLocalHosts{"fakeLocalHosts", [](Ref &) { return built("localHosts"); }};
const Provider<int> fakeNotifications{"fakeNotifications", [](Ref &) { return built("notifications"); }};
const Provider<int> fakeUnreadCount{"fakeUnreadCount", [](Ref &) { return built("unreadCount"); }};
// The id is part of the counter's name, so orvaneDetail:o1 and orvaneDetail:o2 are counted apart
// and a test can tell which member of a family was refreshed.
const ProviderFamily<int, QString> fakeOrvaneDetail{
    "fakeOrvaneDetail", [](Ref &, const QString &id) { return built("orvaneDetail:" + id); }};
const ProviderFamily<int, QString> fakeBlueprintList{
    "fakeBlueprintList", [](Ref &, const QString &id) { return built("blueprintList:" + id); }};
const ProviderFamily<int, QString> fakeBlueprintDetail{
    "fakeBlueprintDetail", [](Ref &, const QString &id) { return built("blueprintDetail:" + id); }};
const ProviderFamily<int, QString> fakeTaskList{"fakeTaskList",
                                                [](Ref &, const QString &id) { return built("taskList:" + id); }};
const ProviderFamily<int, QString> fakeTaskDetail{"fakeTaskDetail",
                                                  [](Ref &, const QString &id) { return built("taskDetail:" + id); }};
const ProviderFamily<int, QString> fakeTimeline{"fakeTimeline",
                                                [](Ref &, const QString &id) { return built("timeline:" + id); }};

// Starts signed out. The environment override below watches it, so setting it swaps the user, and
// with it the session, as a sign-in would.
const StateProvider<std::optional<QString>> testSignedInUser{"testSignedInUser", std::optional<QString>()};

// The providers as the client wires them, over the fake service: the signed-in
// user comes from a test state provider, the session of each user is a fake.
class RealtimeProvidersTest : public RealtimeFixture {
protected:
    RealtimeProvidersTest()
    {
        // Both globals outlive a single test, so counts or an orvane left by the previous one
        // would otherwise show up here.
        g_builds.clear();
        g_currentOrvane.reset();
        const auto &other = fake.accounts().createAccount(QStringLiteral("other@example.com"),
                                                          QStringLiteral("right-pass"), QStringLiteral("Other"));
        otherUserId = other.id;
        otherSession->token = fake.accounts().issueTokens(otherUserId).accessToken;
        sessions[userId] = session;
        sessions[otherUserId] = otherSession;

        // The registry is a shared instance while the container belongs to one fixture, so the
        // returned registrations are kept in a member for as long as the fixture lives.
        auto &registry = RealtimeSyncRegistry::instance();
        namespace T = RealtimeSyncTarget;
        registrations.push_back(registry.registerProvider(T::orvaneList, fakeOrvaneList));
        registrations.push_back(registry.registerProvider(T::myJoinRequests, fakeMyJoinRequests));
        registrations.push_back(registry.registerProvider(T::blueprintFavorites, fakeBlueprintFavorites));
        registrations.push_back(registry.registerProvider(T::localHosts, fakeLocalHosts));
        registrations.push_back(registry.registerProvider(T::notifications, fakeNotifications));
        registrations.push_back(registry.registerProvider(T::unreadCount, fakeUnreadCount));
        registrations.push_back(registry.registerFamily(T::orvaneDetail, fakeOrvaneDetail));
        registrations.push_back(registry.registerFamily(T::blueprintList, fakeBlueprintList));
        registrations.push_back(registry.registerFamily(T::blueprintDetail, fakeBlueprintDetail));
        registrations.push_back(registry.registerFamily(T::taskList, fakeTaskList));
        registrations.push_back(registry.registerFamily(T::taskDetail, fakeTaskDetail));
        registrations.push_back(registry.registerFamily(T::timeline, fakeTimeline));
        // The global is read when the callback runs, not at registration, so a test can choose the
        // orvane after the fixture is built.
        registrations.push_back(registry.registerCurrentOrvane([](ProviderContainer &) { return g_currentOrvane; }));

        const auto cfg = std::make_shared<const AppConfig>(config());
        // Watching the user makes the environment rebuild on sign-in and sign-out. Without a user
        // the session stays null; a user id missing from the sessions map makes at() throw.
        container.override(realtimeEnvironmentProvider, [this, cfg](Ref &ref) {
            RealtimeEnvironment env;
            env.userId = ref.watch(testSignedInUser);
            env.config = cfg;
            if (env.userId)
                env.session = sessions.at(*env.userId);
            return env;
        });
        container.override(appLifecycleProvider, lifecycle);

        // Pages that keep the stand-ins on screen.
        watches.push_back(container.watch(fakeOrvaneList));
        watches.push_back(container.watch(fakeMyJoinRequests));
        watches.push_back(container.watch(fakeBlueprintFavorites));
        watches.push_back(container.watch(fakeLocalHosts));
        watches.push_back(container.watch(fakeNotifications));
        watches.push_back(container.watch(fakeUnreadCount));
        // Two ids in each family separate a refresh aimed at one id from one that covers the whole
        // family.
        for (const QString &id : {QStringLiteral("o1"), QStringLiteral("o2")}) {
            watches.push_back(container.watch(fakeOrvaneDetail(id)));
            watches.push_back(container.watch(fakeBlueprintList(id)));
            watches.push_back(container.watch(fakeBlueprintDetail(id)));
            watches.push_back(container.watch(fakeTaskList(id)));
            watches.push_back(container.watch(fakeTaskDetail(id)));
            watches.push_back(container.watch(fakeTimeline(id)));
        }
    }

    // An empty optional signs out. Settling afterwards lets the rebuilds that follow from the
    // change run before the caller looks at the result.
    void signIn(const std::optional<QString> &user)
    {
        container.notifier(testSignedInUser)->set(user);
        settle();
    }
    // Handling one event can post another, hence several passes. This neither moves the manual
    // clock nor waits for network traffic still under way; tests use clock.advance and waitUntil
    // for those.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Reads the provider anew on each call, so after a change of user it gives the current
    // service, or null when signed out.
    std::shared_ptr<RealtimeService> service() { return container.read(realtimeServiceProvider); }
    RealtimeSyncState syncState() { return container.read(realtimeSyncProvider); }

    // Signs in, watches the sync controller and waits for the service's hello.
    void connectWatched()
    {
        // The order matters: the user gives the service, the watch brings up the controller, and
        // the baseline comes last, so builds made during start-up do not count in rebuilt().
        signIn(userId);
        syncWatch = container.watch(realtimeSyncProvider);
        ASSERT_TRUE(service());
        ASSERT_TRUE(waitForPhase(*service(), RealtimePhase::connected));
        settle();
        baseline = g_builds;
    }
    // Builds since the baseline, by name; names without builds are left out.
    std::map<QString, int> rebuilt()
    {
        settle();
        std::map<QString, int> out;
        for (const auto &[name, n] : g_builds) {
            // A name missing from the baseline counts from 0. With 1 in the baseline and 3 now,
            // the result is 2. The baseline itself is not moved, so repeated calls keep adding up
            // until resetBaseline().
            const int d = n - (baseline.count(name) ? baseline.at(name) : 0);
            if (d)
                out[name] = d;
        }
        return out;
    }
    void resetBaseline()
    {
        // Settling first puts rebuilds that are still pending on the old side of the baseline.
        settle();
        baseline = g_builds;
    }
    // The connection is looked up at each call, so after a reconnect the frame goes to the new
    // one.
    void send(const boost::json::object &frame) { realtime().sendTo(realtime().latestOpenId(), frame); }

    // The builds expected after a reconnect. Both ids appear because the families are refreshed
    // whole; tasks, timelines and notifications are not part of it.
    static std::map<QString, int> spaceScope()
    {
        return {{"orvaneList", 1},         {"orvaneDetail:o1", 1},    {"orvaneDetail:o2", 1},
                {"myJoinRequests", 1},     {"blueprintList:o1", 1},   {"blueprintList:o2", 1},
                {"blueprintDetail:o1", 1}, {"blueprintDetail:o2", 1}, {"blueprintFavorites", 1},
                {"localHosts", 1}};
    }
    // The builds expected after a resync, which are not all the fakes: blueprints, join requests,
    // local hosts and orvane details are missing. The orvane list is the one name shared with
    // spaceScope().
    static std::map<QString, int> everything()
    {
        return {{"taskList:o1", 1}, {"taskList:o2", 1}, {"taskDetail:o1", 1}, {"taskDetail:o2", 1}, {"timeline:o1", 1},
                {"timeline:o2", 1}, {"orvaneList", 1},  {"notifications", 1}, {"unreadCount", 1}};
    }

    QString otherUserId;
    std::shared_ptr<FakeRealtimeSession> otherSession = std::make_shared<FakeRealtimeSession>();
    std::map<QString, std::shared_ptr<FakeRealtimeSession>> sessions;
    std::shared_ptr<FakeLifecycle> lifecycle = std::make_shared<FakeLifecycle>();
    std::vector<RealtimeSyncRegistration> registrations;
    std::map<QString, int> baseline;
    // Declared before the watches so that it outlives them: members are destroyed in reverse,
    // syncWatch first, then watches, then the container.
    ProviderContainer container;
    std::vector<Subscription> watches;
    Subscription syncWatch;
};

TEST_F(RealtimeProvidersTest, WithoutAUserThereIsNoServiceAndEverythingIsIdle)
{
    auto status = container.watch(realtimeStatusProvider);
    auto changes = container.read(orvaneChangesProvider);
    EXPECT_FALSE(service());
    EXPECT_EQ(status.read(), RealtimeStatus{});
    // Signed out, the provider still gives a stream, one that is already closed, so a listener
    // needs no null check.
    EXPECT_TRUE(changes->isClosed());
    EXPECT_EQ(syncState(), RealtimeSyncState{});
    EXPECT_TRUE(lifecycle->listeners.isEmpty()); // nothing to listen for
    // Gives a connection attempt time to reach the fake service before the count is checked.
    runFor(20);
    EXPECT_EQ(fake.requestCount("/realtime"), 0);
}

TEST_F(RealtimeProvidersTest, AResyncRefreshesEachRegisteredProviderOnce)
{
    connectWatched();
    LogCapture capture;
    send({{"kind", "resync_required"}, {"latestEventId", "77"}, {"reason", "REPLAY_GAP"}});
    ASSERT_TRUE(waitUntil([&] { return syncState().resyncCount == 1; }));
    EXPECT_EQ(rebuilt(), everything());
    // No task event was sent: the resync itself sets this time.
    EXPECT_TRUE(syncState().lastTaskEventAt.has_value());
    EXPECT_EQ(syncState().status.phase, RealtimePhase::connected);
    // A resync leaves the profile alone, unlike a return to connected.
    EXPECT_EQ(session->profileRefreshes, 0);
    AppLogger::instance().flush();
    bool logged = false;
    for (const QString &t : capture.texts())
        logged |= t == "实时事件积压，执行全量刷新（latestEventId=77 reason=REPLAY_GAP）";
    EXPECT_TRUE(logged);
}

TEST_F(RealtimeProvidersTest, OnlyAReturnToConnectedRefreshesTheSpaceScope)
{
    connectWatched();
    EXPECT_TRUE(rebuilt().empty()); // the first connection after sign-in
    EXPECT_EQ(session->profileRefreshes, 0);

    realtime().drop(realtime().latestOpenId());
    ASSERT_TRUE(waitForPhase(*service(), RealtimePhase::reconnecting));
    EXPECT_TRUE(rebuilt().empty());
    // The reconnect waits on the manual clock, so nothing happens until it moves; 1250 ms is
    // enough for the first attempt.
    clock.advance(1250);
    ASSERT_TRUE(waitForPhase(*service(), RealtimePhase::connected));
    EXPECT_EQ(rebuilt(), spaceScope());
    EXPECT_EQ(session->profileRefreshes, 1);
    EXPECT_EQ(syncState().status.label(), "已同步");

    // A task event only notes the time.
    resetBaseline();
    send(taskEventFrame(QStringLiteral("10")));
    ASSERT_TRUE(waitUntil([&] { return syncState().lastTaskEventAt.has_value(); }));
    EXPECT_TRUE(rebuilt().empty());
}

TEST_F(RealtimeProvidersTest, SpaceChangesAreDebouncedIntoOneRefreshPerProvider)
{
    connectWatched();
    Recorder<RealtimeOrvaneChange> changes(*container.read(orvaneChangesProvider));
    auto change = [&](const char *scope, const char *id) {
        // Waiting until the change has been delivered fixes its place on the manual clock.
        // Otherwise the clock could move on while the frame is still in transit.
        const auto before = changes.values.size();
        send({{"kind", "orvane_changed"}, {"scope", scope}, {"orvaneId", id}});
        ASSERT_TRUE(waitUntil([&] { return changes.values.size() == before + 1; }));
    };
    change("orvane", "o1");
    clock.advance(100);
    change("members", "o1");
    clock.advance(100);
    change("blueprints", "o1");
    // The changes came at 0, 100 and 200 ms, so this is 439 ms, 239 after the last one, and still
    // too early. The next step reaches 559 ms after it, when the refresh has run.
    clock.advance(239);
    EXPECT_TRUE(rebuilt().empty());
    clock.advance(320);
    // The orvane and members changes both concern orvaneDetail:o1, yet it is built once. The
    // blueprint list is refreshed for o1 alone, the blueprint details for both ids.
    EXPECT_EQ(rebuilt(), (std::map<QString, int>{{"orvaneList", 1},
                                                 {"orvaneDetail:o1", 1},
                                                 {"blueprintList:o1", 1},
                                                 {"blueprintDetail:o1", 1},
                                                 {"blueprintDetail:o2", 1},
                                                 {"blueprintFavorites", 1}}));

    // Schedule changes touch nothing, not even the pending timer.
    resetBaseline();
    change("members", "o2");
    // Schedule changes arrive at 100 to 500 ms. Had they restarted the timer, only 60 ms would
    // have passed since the last one at the check below, and nothing would have been rebuilt.
    for (int i = 0; i < 5; ++i) {
        clock.advance(100);
        change("schedules", "o2");
    }
    clock.advance(60); // 560 ms after the members change
    EXPECT_EQ(rebuilt(), (std::map<QString, int>{{"orvaneDetail:o2", 1}}));
    resetBaseline();
    change("schedules", "o1");
    clock.advance(2000);
    EXPECT_TRUE(rebuilt().empty());
}

TEST_F(RealtimeProvidersTest, MembershipNotificationsRefreshAtOnce)
{
    connectWatched();
    Recorder<RealtimeNotificationEvent> notes(service()->notificationEvents());
    auto notify = [&](const char *type) {
        const auto before = notes.values.size();
        send({{"kind", "notification"},
              {"notificationId", "n1"},
              {"type", type},
              {"createdAt", "2026-03-07T09:05:00Z"}});
        ASSERT_TRUE(waitUntil([&] { return notes.values.size() == before + 1; }));
    };
    notify("TASK_ASSIGNED");
    EXPECT_TRUE(rebuilt().empty());
    // The clock is not moved between this notification and the check, so the refresh cannot be
    // waiting on a timer as it does for space changes.
    notify("ORVANE_JOIN_APPROVED");
    EXPECT_EQ(rebuilt(), (std::map<QString, int>{{"orvaneList", 1}, {"myJoinRequests", 1}}));
}

TEST_F(RealtimeProvidersTest, CreditChangesRefreshTheProfileOnceAfterTheBurst)
{
    connectWatched();
    // Decides which orvane detail is refreshed along with the list: o2 is rebuilt below and o1 is
    // not.
    g_currentOrvane = QStringLiteral("o2");
    Recorder<std::optional<QString>> credits(service()->entitlementChanges());
    auto credit = [&] {
        const auto before = credits.values.size();
        send({{"kind", "entitlement_changed"}, {"reason", "USAGE"}});
        ASSERT_TRUE(waitUntil([&] { return credits.values.size() == before + 1; }));
    };
    credit();
    clock.advance(100);
    credit();
    // This is 319 ms after the first change and 219 after the second, with no refresh yet. The
    // next step brings it to 479 ms after the second, and the two changes have led to one refresh.
    clock.advance(219);
    EXPECT_EQ(session->profileRefreshes, 0);
    EXPECT_TRUE(rebuilt().empty());
    clock.advance(260);
    EXPECT_EQ(session->profileRefreshes, 1);
    EXPECT_EQ(rebuilt(), (std::map<QString, int>{{"orvaneList", 1}, {"orvaneDetail:o2", 1}}));
}

TEST_F(RealtimeProvidersTest, ComingBackAfterThirtySecondsRefreshesWhatIsOnScreen)
{
    connectWatched();
    ASSERT_EQ(lifecycle->listeners.size(), 1);
    realtime().setHeartbeatInterval(10000); // keeps the connection up while hidden
    struct Case {
        qint64 hiddenMs;
        bool refreshes;
    };
    // The two cases sit on either side of the limit: 29000 ms hidden refreshes nothing, exactly
    // 30000 does.
    for (const Case c : {Case{29000, false}, Case{30000, true}}) {
        SCOPED_TRACE(c.hiddenMs);
        resetBaseline();
        // The session is shared by both cases, so its refreshes are compared with the count at the
        // start of the case.
        const int profiles = session->profileRefreshes;
        lifecycle->hide();
        // Steps of 1000 ms let the heartbeats, due every 10000 ms, go over the socket in turn; a
        // single jump would leave no time for them between timers.
        advanceSettled(clock, c.hiddenMs, 1000);
        lifecycle->show();
        if (!c.refreshes) {
            EXPECT_TRUE(rebuilt().empty());
            EXPECT_EQ(session->profileRefreshes, profiles);
            continue;
        }
        // A long absence counts as a resync and a reconnect together. The orvane list belongs to
        // both sets and is still expected once, and the profile is refreshed once.
        std::map<QString, int> expected = everything();
        for (const auto &[name, n] : spaceScope())
            expected[name] = 1; // invalidated twice in one turn: built once
        EXPECT_EQ(rebuilt(), expected);
        EXPECT_EQ(session->profileRefreshes, profiles + 1);
    }
    // Shown without having been hidden: nothing.
    resetBaseline();
    lifecycle->show();
    EXPECT_TRUE(rebuilt().empty());
}

TEST_F(RealtimeProvidersTest, SigningOutAndInAsAnotherUserReplacesTheService)
{
    connectWatched();
    auto status = container.watch(realtimeStatusProvider);
    EXPECT_EQ(status.read().label(), "已同步");
    // Gives the first service a cursor, which the resync moves to 42. That makes the empty since
    // of the second user's connection below mean something.
    send(taskEventFrame(QStringLiteral("41")));
    send({{"kind", "resync_required"}, {"latestEventId", "42"}, {"reason", "GAP"}});
    ASSERT_TRUE(waitUntil([&] { return syncState().resyncCount == 1; }));
    ASSERT_EQ(service()->cursor(), QString("42"));
    // Kept now because latestOpenId() gives a different connection once this one has closed.
    const int firstConnection = realtime().latestOpenId();
    // Weak, so that the test does not itself keep the old service alive and expired() can show
    // when the last holder lets go.
    std::weak_ptr<RealtimeService> first = service();
    Recorder<RealtimeOrvaneChange> changes(*container.read(orvaneChangesProvider));

    signIn(std::nullopt);
    EXPECT_FALSE(service());
    EXPECT_TRUE(changes.ended); // the old service's streams ended
    ASSERT_FALSE(first.expired());
    EXPECT_TRUE(first.lock()->isDisposed());
    // Its last holder was the stream provider's old value, which goes at its next read.
    EXPECT_TRUE(container.read(orvaneChangesProvider)->isClosed());
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(syncState(), RealtimeSyncState{});
    EXPECT_EQ(status.read(), RealtimeStatus{});
    ASSERT_TRUE(realtime().waitForClosed(firstConnection));

    signIn(otherUserId);
    ASSERT_TRUE(service());
    ASSERT_TRUE(waitForPhase(*service(), RealtimePhase::connected));
    const FakeRealtimeConnection &latest = realtime().connections().last();
    EXPECT_EQ(latest.userId, otherUserId);
    // The new user's connection asks for no replay position: the first user's cursor of 42 was not
    // carried over.
    EXPECT_FALSE(latest.since.has_value());
    settle();
    EXPECT_EQ(status.read().label(), "已同步");
    EXPECT_EQ(container.notifier(realtimeStatusProvider)->label(), "已同步"); // what QML binds to
    EXPECT_TRUE(container.notifier(realtimeStatusProvider)->connected());
    EXPECT_EQ(syncState().resyncCount, 0);
    EXPECT_EQ(syncState().status.phase, RealtimePhase::connected);
    // One lifecycle listener lives: the current controller's.
    EXPECT_EQ(std::count_if(lifecycle->listeners.begin(), lifecycle->listeners.end(),
                            [](const QPointer<AppLifecycleListener> &l) { return !l.isNull(); }),
              1);
}

} // namespace
} // namespace orvane::test
