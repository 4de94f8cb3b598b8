// The reminder state and its sync controller against the fake service: the
// reminder listings over HTTP, the realtime events over the websocket, the
// desktop's notifications in memory, the authentication state set by the test.

#include "core/auth/auth_providers.h"
#include "core/local_notifications/fake_local_notification_service.h"
#include "core/local_notifications/local_notification_providers.h"
#include "core/offline/offline_state.h"
#include "features/live_feature_fixture.h"
#include "features/reminders/api/reminders_face.h"
#include "notification_ids.h"
#include "support/fake_service/routes/route_helpers.h"
#include "support/test_auth_controller.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reminders;
using namespace orvane::test;
using namespace std::chrono;

namespace {

// Joins the reminder providers to the fake service, a test authentication state and the in-memory
// notifications. A test changes upcoming, overdue or listingFault to decide the next answer, and
// reads listings and summaries to see what was asked.
class ReminderSyncTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override
    {
        registerReminderProviders(registry);
        installRoutes();
        // Set before the factory below can run, so that the controller starts out signed in.
        TestAuthController::initial = sessionFor(QStringLiteral("岚主"));
        container.override(authControllerProvider, [] { return std::make_unique<TestAuthController>(); });
        container.override(localNotificationServiceProvider, std::shared_ptr<LocalNotificationService>(fake));
    }

    // Token and user id are the same whatever the name, so publishing another of these sessions
    // changes the value but not the user.
    AuthSession sessionFor(const QString &displayName) const
    {
        AuthSession s;
        s.accessToken = session->token;
        s.user.id = owner->id;
        s.user.displayName = displayName;
        return s;
    }
    // The unchecked cast relies on the override in registerFeature, which builds the controller as
    // this type.
    TestAuthController *auth() { return static_cast<TestAuthController *>(container.notifier(authControllerProvider)); }

    // The service's side: the scheduled listing and the summary, counted.
    void installRoutes()
    {
        // The handlers read the fixture's members when a request arrives, so a test can change the
        // next answer at any time. A listing is recorded before a fault is chosen, which makes
        // failed ones count as well.
        service.on("GET", QStringLiteral("/reminders"), [this](const FakeRequest &r) {
            service.requireUser(r);
            listings.append(r.rawQuery);
            // The request itself succeeds here; a number in place of the array shows up only when
            // the answer is decoded.
            if (listingFault == 1)
                return service.ok(boost::json::object{{"items", 3}});
            if (listingFault == 2)
                return service.error(500, QStringLiteral("INTERNAL"), QStringLiteral("boom"));
            boost::json::array items;
            for (const auto &[id, ahead] : upcoming)
                items.push_back(reminderJson(id, ahead));
            return service.ok(boost::json::object{{"items", items}});
        });
        service.on("GET", QStringLiteral("/reminders/summary"), [this](const FakeRequest &r) {
            service.requireUser(r);
            ++summaries;
            return service.ok(boost::json::object{{"todayCount", 1},
                                                  {"overdueCount", overdue},
                                                  {"scheduledCount", int(upcoming.size())},
                                                  {"flaggedCount", 0},
                                                  {"allPendingCount", 4},
                                                  {"completedCount", 0},
                                                  {"lists", boost::json::array{}}});
        });
    }
    boost::json::object reminderJson(const QString &id, minutes ahead) const
    {
        // Counted from the manual clock when the answer is built. A reminder listed again after
        // the clock has moved therefore gets a later moment.
        const std::string at = toIso8601StoredUtf8(time_point_cast<microseconds>(clock.now()) + ahead);
        return {{"id", routes::u8(id)},
                {"title", routes::u8(QStringLiteral("提醒 ") + id)},
                {"status", "PENDING"},
                {"priority", "NONE"},
                {"flagged", false},
                {"remindAt", at},
                {"nextFireAt", at},
                {"repeatRule", "NONE"},
                {"sourceType", "STANDALONE"},
                {"createdAt", "2026-12-01T00:00:00.000Z"},
                {"updatedAt", "2026-12-01T00:00:00.000Z"}};
    }

    QList<int> pending() const { return fixtures::pendingIds(*fake); }
    static QList<int> idsOf(std::initializer_list<const char *> reminderIds)
    {
        return fixtures::notificationIdsOf(reminderIds);
    }
    // Starts the controller as the shell does, with the hub's summary open.
    void start()
    {
        // The watch is kept in watches so that the summary stays in use, and is loaded again when
        // it is invalidated, for the rest of the test.
        watches.push_back(container.watch(reminderSummaryProvider));
        container.read(reminderSyncProvider);
        // Each test goes on from a finished first sync, with r1 pending. A failed assertion leaves
        // this helper but not the test that called it.
        ASSERT_TRUE(waitUntil([&] { return pending() == idsOf({"r1"}); }));
    }
    // Null as long as there is no value, so the waits test the pointer before they read a count.
    const ReminderSummary *summary() { return container.read(reminderSummaryProvider).valueOrNull(); }

    std::shared_ptr<FakeLocalNotificationService> fake = std::make_shared<FakeLocalNotificationService>();
    QList<std::pair<QString, minutes>> upcoming{{QStringLiteral("r1"), minutes(30)}};
    int overdue = 2;
    int listingFault = 0; // 1: a wrongly shaped answer, 2: a server error
    QList<QByteArray> listings;
    int summaries = 0;
};

TEST_F(ReminderSyncTest, StartsBySchedulingTheScheduledViewOf64)
{
    start();
    ASSERT_EQ(listings.size(), 1);
    // The whole query is compared, the order of its parameters included. The limit is above the 32
    // reminders that the scheduler takes at most.
    EXPECT_EQ(listings[0], QByteArray("timezone=Asia%2FShanghai&limit=64&view=scheduled"));
    ASSERT_TRUE(waitUntil([&] { return summary() != nullptr; }));
    EXPECT_EQ(summary()->overdueCount, 2);
}

TEST_F(ReminderSyncTest, AnEventOfEitherKindReloadsAndReschedules)
{
    connectRealtime();
    start();
    // Lets the first summary arrive, so that the counts in the loop start from one listing and one
    // summary.
    ASSERT_TRUE(waitUntil([&] { return summaries == 1; }));
    struct Case {
        const char *kind;
        const char *added;
    } cases[] = {{"reminder.changed", "r2"}, {"reminder.due", "r3"}};
    int round = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        upcoming.append({QString::fromUtf8(c.added), minutes(60)});
        // The listing and the summary both get something new, 11 overdue in the first round and 12
        // in the second, so that a reload of just one of them would be noticed.
        overdue = 10 + round;
        boost::json::object frame{{"kind", c.kind}};
        // The due event carries the reminder with it; the other one is sent with its kind alone.
        if (QByteArray(c.kind) == "reminder.due")
            frame["reminder"] = reminderJson(QStringLiteral("r1"), minutes(0));
        push(frame);
        // From here round is the number of requests expected of each sort: 2 after the first
        // event, 3 after the second.
        ++round;
        ASSERT_TRUE(waitUntil([&] { return listings.size() == round && summaries == round; }));
        ASSERT_TRUE(
            waitUntil([&] { return fake->pendingIds().contains(reminderNotificationId(QString::fromUtf8(c.added))); }));
        ASSERT_TRUE(waitUntil([&] { return summary() && summary()->overdueCount == overdue; }));
    }
}

TEST_F(ReminderSyncTest, ANewSessionValueReschedulesWithoutCancelling)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return summaries == 1; }));
    fake->clearCalls();
    upcoming.append({QStringLiteral("r2"), minutes(45)});
    auth()->publish(sessionFor(QStringLiteral("新名字")));
    ASSERT_TRUE(waitUntil([&] { return pending() == idsOf({"r1", "r2"}); }));
    EXPECT_EQ(listings.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return summaries == 2; }));
    // Cancelling everything and scheduling it again would end in the same pending list, so the
    // calls are checked and not just the result.
    EXPECT_TRUE(fake->calls().filter(QStringLiteral("cancel")).isEmpty()) << fake->calls().join(", ").toStdString();
}

TEST_F(ReminderSyncTest, SigningOutCancelsEverythingAndZeroesTheSummaryWithoutRequests)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return summary() && summary()->overdueCount == 2; }));
    auth()->publish(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return fake->pendingIds().isEmpty(); }));
    // Signed out, the summary is a value with all its counts at zero, not an error or a lasting
    // load.
    ASSERT_TRUE(waitUntil([&] { return summary() && *summary() == ReminderSummary{}; }));
    const ReminderListQuery all{ReminderViewFilter::all, {}, {}};
    // This listing is opened for the first time after the sign-out, so its empty result cannot be
    // left over from the session.
    watches.push_back(container.watch(reminderItemsProvider(all)));
    ASSERT_TRUE(waitUntil([&] { return container.read(reminderItemsProvider(all)).hasValue(); }));
    EXPECT_TRUE(container.read(reminderItemsProvider(all)).value().isEmpty());
    // Both counts still stand where start() left them.
    EXPECT_EQ(summaries, 1);
    EXPECT_EQ(listings.size(), 1);
}

// A listing is keyed by view, list and search together: equal keys share one
// request and one result, and invalidateAll reloads every listing held.
TEST_F(ReminderSyncTest, EqualQueriesShareOneListingAndInvalidateAllReloadsEvery)
{
    const ReminderListQuery all{ReminderViewFilter::all, {}, {}};
    // An absent search and an empty one make different keys, and the same holds for the list id,
    // so the two must not be folded together when keys are compared.
    struct Case {
        const char *what;
        ReminderListQuery a, b;
        bool equal;
    } keys[] = {
        {"the same view", all, {ReminderViewFilter::all, {}, {}}, true},
        {"a search of the view", all, {ReminderViewFilter::all, {}, QStringLiteral("周报")}, false},
        {"an empty search is a search", all, {ReminderViewFilter::all, {}, QString()}, false},
        {"another view", all, {ReminderViewFilter::today, {}, {}}, false},
        {"a list, not a view",
         {std::nullopt, QStringLiteral("L1"), {}},
         {std::nullopt, QStringLiteral("L1"), {}},
         true},
        {"an empty list id is an id", {std::nullopt, QString(), {}}, {std::nullopt, {}, {}}, false},
    };
    for (const Case &c : keys) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.equal);
        if (c.equal) {
            // Equal keys have to hash alike under one seed, or a lookup could miss the listing
            // already held. Different keys may collide, so nothing is checked for them.
            EXPECT_EQ(qHash(c.a, 7), qHash(c.b, 7));
        }
    }

    start();
    // Pages ask for 100 reminders and the scheduling sync for 64, which tells the two apart in the
    // one record of queries.
    const auto pageListings = [&] {
        return std::count_if(listings.cbegin(), listings.cend(),
                             [](const QByteArray &q) { return q.contains("limit=100"); });
    };
    const ReminderListQuery searched{ReminderViewFilter::all, {}, QStringLiteral("周报")};
    const ReminderListQuery list{std::nullopt, QStringLiteral("L1"), {}};
    for (const ReminderListQuery &q : {all, all, searched, list})
        watches.push_back(container.watch(reminderItemsProvider(q)));
    ASSERT_TRUE(waitUntil([&] {
        return container.read(reminderItemsProvider(all)).hasValue() &&
               container.read(reminderItemsProvider(searched)).hasValue() &&
               container.read(reminderItemsProvider(list)).hasValue();
    }));
    ASSERT_TRUE(waitUntil([&] { return summaries == 1; }));
    // Leaves time for a surplus request to show up; a wait for the count of 3 alone would end
    // before a fourth could arrive.
    runFor(50);
    EXPECT_EQ(pageListings(), 3) << "two pages on the view all share one request";
    EXPECT_EQ(container.read(reminderItemsProvider(all)).value().size(), 1);

    container.read(reminderSyncProvider)->invalidateAll();
    // The three listings held are each asked for once more, 3 + 3, and the summary for the second
    // time.
    ASSERT_TRUE(waitUntil([&] { return pageListings() == 6 && summaries == 2; }));
    runFor(50);
    EXPECT_EQ(pageListings(), 6);
    // Six page listings and the one with limit=64 from start() make seven.
    EXPECT_EQ(listings.size(), 7) << "invalidating reschedules nothing by itself";
}

// The user signs out while a listing is on its way: what it brings back is
// no longer anybody's to schedule.
TEST_F(ReminderSyncTest, AListingThatReturnsAfterSignOutSchedulesNothing)
{
    start();
    const int before = service.requestCount(QStringLiteral("/reminders"), "GET");
    // Holds back one answer of the listing by a second of the manual clock, so that the sign-out
    // can fall between the request and its answer.
    service.delayResponses(1000, onRoute("GET", QStringLiteral("/reminders")), 1);
    upcoming.append({QStringLiteral("r2"), minutes(45)});
    container.read(reminderSyncProvider)->startSyncLocalSchedule();
    // The request has reached the service, and its answer is still held back.
    ASSERT_TRUE(waitUntil([&] { return service.requestCount(QStringLiteral("/reminders"), "GET") == before + 1; }));
    auth()->publish(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return fake->pendingIds().isEmpty(); }));
    // Drops the cancels of the sign-out, so that whatever is recorded from here on is the work of
    // the late answer.
    fake->clearCalls();
    // Releases the answer; the run after it gives the sync time to act on it.
    clock.advance(1000);
    runFor(100);
    EXPECT_TRUE(fake->calls().isEmpty()) << fake->calls().join(", ").toStdString();
    EXPECT_TRUE(fake->pendingIds().isEmpty());
}

TEST_F(ReminderSyncTest, CallsWhileARunListsCoalesceIntoOneMore)
{
    start();
    auto *sync = container.read(reminderSyncProvider).get();
    // The first call starts a run, and the other 99 find it busy and share a single run after it.
    // With the listing from start() that makes 1 + 1 + 1 = 3.
    for (int i = 0; i < 100; ++i)
        sync->startSyncLocalSchedule();
    ASSERT_TRUE(waitUntil([&] { return listings.size() == 3; }));
    runFor(100);
    EXPECT_EQ(listings.size(), 3);
}

TEST_F(ReminderSyncTest, OfflineTheScheduleIsRebuiltFromTheCachedListing)
{
    start();
    auto *sync = container.read(reminderSyncProvider).get();
    runUntil(sync->syncLocalSchedule()); // an answer in the offline cache
    const int before = int(listings.size());
    // While offline the service is not asked; r1 comes back from the cached listing.
    upcoming = {{QStringLiteral("r9"), minutes(30)}};
    OfflineState::markOffline();
    // r1 is taken away by hand, so that finding it pending again proves that the sync restored it.
    // Had the service been asked, r9 would be there instead.
    runUntil(fake->cancel(reminderNotificationId(QStringLiteral("r1"))));
    runUntil(sync->syncLocalSchedule());
    EXPECT_EQ(listings.size(), before);
    EXPECT_EQ(pending(), idsOf({"r1"}));
}

TEST_F(ReminderSyncTest, AFailedListingLeavesTheScheduleAsItWas)
{
    start();
    auto *sync = container.read(reminderSyncProvider).get();
    // If one of the answers below got through as a listing, r9 would appear and r1 would be
    // cancelled.
    upcoming = {{QStringLiteral("r9"), minutes(30)}};
    struct Case {
        const char *what;
        int fault;
        bool offline;
    } cases[] = {{"a wrongly shaped answer", 1, false},
                 {"a server error", 2, false},
                 {"offline, nothing cached, the service out of reach", 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        listingFault = c.fault;
        if (c.offline) {
            // The listing from start() may be in the cache, and offline it would be used. The
            // cache is emptied first so that this sync has no source left.
            OfflineCache::resetForTesting();
            runUntil(OfflineCache::ensureLoaded());
            OfflineState::markOffline();
            service.stop();
        }
        fake->clearCalls();
        runUntil(sync->syncLocalSchedule()); // never fails
        // A failed listing must not be taken for an empty one, which would cancel r1, still half
        // an hour ahead.
        EXPECT_TRUE(fake->calls().isEmpty()) << fake->calls().join(", ").toStdString();
        EXPECT_EQ(pending(), idsOf({"r1"}));
    }
}

} // namespace
