// The local scheduler on the in-memory notification service, with the manual
// clock and a temporary HOME for the per-user tables.

#include "core/local_notifications/fake_local_notification_service.h"
#include "core/networking/latch.h"
#include "core/time/clock.h"
#include "features/reminders/application/reminder_local_scheduler.h"
#include "notification_ids.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace orvane;
using namespace orvane::reminders;
using namespace orvane::test;
using namespace std::chrono;

namespace {

// A service whose schedule and cancel calls wait a clock tick, so that two
// syncs can interleave at their waits.
class SlowNotificationService : public FakeLocalNotificationService {
public:
    QCoro::Task<> schedule(LocalNotification notification) override
    {
        // The base class records the call after the wait, so a call that is still waiting has left
        // no trace in the service yet.
        co_await sleepFor(10);
        co_await FakeLocalNotificationService::schedule(std::move(notification));
    }
    QCoro::Task<> cancel(int id) override
    {
        co_await sleepFor(10);
        co_await FakeLocalNotificationService::cancel(id);
    }
};

// Lets a test start several tasks and see which of them have ended without waiting for one. The
// coroutine holds its own share of the flag, which therefore outlives the test's copy if need be.
// If the task throws, the flag stays false.
QCoro::Task<> markDone(QCoro::Task<> task, std::shared_ptr<bool> done)
{
    co_await task;
    *done = true;
}

// Holds what outlives a scheduler: the notification service, the manual clock and the folder of
// the tables under the temporary home. A test can destroy one scheduler and make another over the
// same state, which is how a restart is played.
class ReminderSchedulerTest : public TempHomeTest {
protected:
    void SetUp() override { fake = std::make_shared<FakeLocalNotificationService>(); }

    QString folder() const { return home.appDir() + QStringLiteral("/reminder_notifications"); }
    // The table files by name, without their folder. A folder that does not exist gives an empty
    // list, so this can be asked before anything was written.
    QStringList tables() const { return QDir(folder()).entryList({QStringLiteral("*.json")}, QDir::Files); }

    // Without an argument the scheduler gets the service that fake points to at this moment, so a
    // test that replaces fake has to do so before it calls this.
    std::unique_ptr<ReminderLocalScheduler> makeScheduler(std::shared_ptr<FakeLocalNotificationService> service = {})
    {
        return std::make_unique<ReminderLocalScheduler>(service ? service : fake, folder());
    }

    // Cut to whole microseconds, so that a boundary such as seconds(5) + microseconds(1) is exact.
    Instant now() const { return time_point_cast<microseconds>(clock.now()); }
    // A reminder that fires the given time after the manual clock's now; a negative value puts it
    // in the past. The status keeps its default, with which the tests expect it to be scheduled.
    ReminderItem item(const QString &id, microseconds ahead) const
    {
        ReminderItem r;
        r.id = id;
        r.title = QStringLiteral("标题 ") + id;
        r.nextFireAt = now() + ahead;
        return r;
    }

    // Drives one sync to its end, so that its effects can be checked right after the call.
    void sync(ReminderLocalScheduler &s, const QString &user, QList<ReminderItem> items)
    {
        runUntil(s.syncUpcoming(user, std::move(items)));
    }
    QList<int> pending() const { return fixtures::pendingIds(*fake); }
    static QList<int> idsOf(std::initializer_list<const char *> reminderIds)
    {
        return fixtures::notificationIdsOf(reminderIds);
    }

    ManualClock clock;
    std::shared_ptr<FakeLocalNotificationService> fake;
};

TEST(ReminderNotificationId, IsFnv1aOfTheUtf8BelowTwoToThe31)
{
    // The same number in every run and on every machine (no seeded hash).
    EXPECT_EQ(reminderNotificationId(QString()), 18652613);
    // The 32-bit FNV-1a of this letter is 3826002220; taking off 2^31 leaves 1678518572, which
    // fits a signed int.
    EXPECT_EQ(reminderNotificationId(QStringLiteral("a")), 1678518572);
    EXPECT_EQ(reminderNotificationId(QStringLiteral("foobar")), 1067252072);
    // Text outside ASCII pins the encoding: the hash runs over the UTF-8 bytes, and hashing UTF-16
    // units would give another number.
    EXPECT_EQ(reminderNotificationId(QStringLiteral("提醒-42")), 1713211294);
}

TEST_F(ReminderSchedulerTest, SchedulesOnlyPendingOnesStrictlyInsideTheWeek)
{
    auto s = makeScheduler();
    ReminderItem done = item(QStringLiteral("done"), minutes(30));
    // Its moment lies well inside the window, so the status alone keeps it out.
    done.status = ReminderStatus::completed;
    ReminderItem unscheduled = item(QStringLiteral("no-fire"), minutes(30));
    unscheduled.nextFireAt.reset();
    // remindAt is inside the window on purpose: the item would be scheduled if the scheduler fell
    // back on it when nextFireAt is missing.
    unscheduled.remindAt = now() + minutes(30);
    // Both ends of the window are open. Exactly 5 s and exactly 604800 s, which is 7 days, are
    // left out, while one microsecond further in is enough at either end.
    sync(*s, QStringLiteral("u1"),
         {item(QStringLiteral("at-5s"), seconds(5)), item(QStringLiteral("after-5s"), seconds(5) + microseconds(1)),
          item(QStringLiteral("before-7d"), seconds(604'800) - microseconds(1)),
          item(QStringLiteral("at-7d"), seconds(604'800)), item(QStringLiteral("past"), -minutes(1)), done,
          unscheduled});
    EXPECT_EQ(pending(), idsOf({"after-5s", "before-7d"}));
}

TEST_F(ReminderSchedulerTest, SchedulesThe32EarliestOfForty)
{
    auto s = makeScheduler();
    QList<ReminderItem> items;
    // Handed in latest first, so that the order comes from the moments.
    for (int i = 40; i >= 1; --i)
        items.append(item(QStringLiteral("r%1").arg(i), hours(i)));
    sync(*s, QStringLiteral("u1"), items);
    // r33 to r40 fire 33 to 40 hours ahead, far inside the week, so it is the limit of 32 that
    // drops them and not the window.
    QList<int> expected;
    for (int i = 1; i <= 32; ++i)
        expected.append(reminderNotificationId(QStringLiteral("r%1").arg(i)));
    // The pending ids are compared in ascending order of the id, which has nothing to do with the
    // order of the moments.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(pending(), expected);
    // Scheduled earliest first.
    QStringList order = fake->calls().filter(QStringLiteral("schedule"));
    ASSERT_EQ(order.size(), 32);
    EXPECT_EQ(order.first(), QStringLiteral("schedule %1").arg(reminderNotificationId(QStringLiteral("r1"))));
    EXPECT_EQ(order.last(), QStringLiteral("schedule %1").arg(reminderNotificationId(QStringLiteral("r32"))));
}

TEST_F(ReminderSchedulerTest, NotificationCarriesTitleBodyToneAndPayload)
{
    ReminderSourceSnapshot snapshot;
    snapshot.senderName = QStringLiteral("阿岚");
    snapshot.preview = QStringLiteral("周五交稿");
    // The body comes from the notes if they hold any character, then from the sender and preview
    // of the snapshot, then from a fixed text. Two blanks count as notes, an empty string does
    // not. An id that is absent is left out of the payload and not written as null, and of the
    // four priorities tried here only the high one is time-sensitive.
    struct Case {
        const char *name;
        std::optional<QString> notes;
        std::optional<ReminderSourceSnapshot> snapshot;
        ReminderPriority priority;
        std::optional<QString> conversationId, messageId;
        QString body;
        bool timeSensitive;
        QString payload;
    } cases[] = {
        {"notes", QStringLiteral("带上合同"), snapshot, ReminderPriority::high, QStringLiteral("c1"),
         QStringLiteral("m1"), QStringLiteral("带上合同"), true,
         QStringLiteral(R"({"type":"REMINDER_DUE","reminderId":"r","conversationId":"c1","messageId":"m1"})")},
        {"blank notes are text", QStringLiteral("  "), snapshot, ReminderPriority::medium, std::nullopt, std::nullopt,
         QStringLiteral("  "), false, QStringLiteral(R"({"type":"REMINDER_DUE","reminderId":"r"})")},
        {"empty notes, a snapshot", QString(), snapshot, ReminderPriority::low, QStringLiteral("c1"), std::nullopt,
         QStringLiteral("阿岚：周五交稿"), false,
         QStringLiteral(R"({"type":"REMINDER_DUE","reminderId":"r","conversationId":"c1"})")},
        {"nothing", std::nullopt, std::nullopt, ReminderPriority::none, std::nullopt, QStringLiteral("m1"),
         QStringLiteral("提醒时间到了"), false,
         QStringLiteral(R"({"type":"REMINDER_DUE","reminderId":"r","messageId":"m1"})")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh service and a user of its own, because all of them use the same
        // reminder id and so the same notification id.
        fake = std::make_shared<FakeLocalNotificationService>();
        auto s = makeScheduler();
        ReminderItem r = item(QStringLiteral("r"), hours(2));
        r.notes = c.notes;
        r.sourceSnapshot = c.snapshot;
        r.priority = c.priority;
        r.sourceConversationId = c.conversationId;
        r.sourceMessageId = c.messageId;
        sync(*s, QStringLiteral("u-") + QString::fromUtf8(c.name), {r});
        // If the id is not pending, value gives a default notification, and the checks below fail
        // on its contents.
        const LocalNotification n = fake->pending().value(reminderNotificationId(QStringLiteral("r")));
        EXPECT_EQ(n.title, QStringLiteral("标题 r"));
        EXPECT_EQ(n.body, c.body);
        EXPECT_EQ(n.at, *r.nextFireAt);
        EXPECT_EQ(n.threadId, QStringLiteral("reminders"));
        EXPECT_EQ(n.timeSensitive, c.timeSensitive);
        // Compared as text, so the order of the keys and the absence of spaces count too.
        EXPECT_EQ(n.payload, c.payload);
    }
}

TEST_F(ReminderSchedulerTest, ADeletedReminderIsCancelledAtTheNextSync)
{
    auto s = makeScheduler();
    sync(*s, QStringLiteral("u1"), {item(QStringLiteral("a"), hours(1)), item(QStringLiteral("b"), hours(2))});
    // Forgets the calls of the first sync, so that the cancel found below can only come from the
    // second.
    fake->clearCalls();
    sync(*s, QStringLiteral("u1"), {item(QStringLiteral("a"), hours(1))});
    EXPECT_EQ(pending(), idsOf({"a"}));
    EXPECT_TRUE(fake->calls().contains(QStringLiteral("cancel %1").arg(reminderNotificationId(QStringLiteral("b")))));
    // The scheduler keeps its own list beside the service's, and the two have to agree after a
    // cancel.
    EXPECT_EQ(s->scheduledIds(), idsOf({"a"}));
}

TEST_F(ReminderSchedulerTest, AFailedScheduleIsLoggedAndTheOthersGoOn)
{
    LogCapture log;
    auto s = makeScheduler();
    // Schedules go out earliest first, so the failure falls on a, and b shows that the loop went
    // on after it.
    fake->failNext(FakeLocalNotificationService::Call::schedule);
    sync(*s, QStringLiteral("u1"), {item(QStringLiteral("a"), hours(1)), item(QStringLiteral("b"), hours(2))});
    EXPECT_EQ(pending(), idsOf({"b"}));
    // A reminder whose schedule failed must not be listed as scheduled.
    EXPECT_EQ(s->scheduledIds(), idsOf({"b"}));
    EXPECT_TRUE(log.has(QtWarningMsg, QStringLiteral("本地提醒排期失败 id=a：scheduling failed")));
}

TEST_F(ReminderSchedulerTest, AFailedSetUpMakesEveryOperationANoOp)
{
    LogCapture log;
    auto s = makeScheduler();
    fake->failNext(FakeLocalNotificationService::Call::initialize);
    sync(*s, QStringLiteral("u1"), {item(QStringLiteral("a"), hours(1))});
    EXPECT_TRUE(s->initFailed());
    EXPECT_TRUE(log.has(QtWarningMsg, QStringLiteral("本地提醒通知初始化跳过：no notification server")));
    // The failure was set for one call, so a second attempt to initialize would succeed. That none
    // is made shows that the scheduler remembers the first result.
    sync(*s, QStringLiteral("u1"), {item(QStringLiteral("a"), hours(1))});
    runUntil(s->cancelAll(QStringLiteral("u1")));
    runUntil(s->requestPermissionIfNeeded());
    // Set up once, tried never again, nothing else asked of the service.
    EXPECT_EQ(fake->calls(), QStringList{QStringLiteral("initialize")});
    // With nothing handed to the service there is nothing to remember for a later run, so no table
    // is written.
    EXPECT_TRUE(tables().isEmpty());
}

TEST_F(ReminderSchedulerTest, PermissionIsAskedEveryTimeAndFailuresAreSwallowed)
{
    auto s = makeScheduler();
    runUntil(s->requestPermissionIfNeeded());
    // The first request succeeded and this one fails, yet it ends like the first for the caller.
    // The list below holds one initialize for both requests: the set-up is done once, while the
    // permission is asked afresh.
    fake->failNext(FakeLocalNotificationService::Call::requestPermission);
    runUntil(s->requestPermissionIfNeeded());
    EXPECT_EQ(fake->calls(),
              (QStringList{QStringLiteral("initialize"), QStringLiteral("permission"), QStringLiteral("permission")}));
}

TEST_F(ReminderSchedulerTest, OnlyAClickedObjectIsPublished)
{
    auto s = makeScheduler();
    QSignalSpy opened(s.get(), &ReminderLocalScheduler::opened);
    // None of these is a JSON object: nothing at all, an array, a bare string and broken text.
    // They have to be dropped, not published as an empty map.
    for (const char *payload : {"", "[1,2]", "\"text\"", "{not json"})
        emit fake->responded(1, QString::fromUtf8(payload));
    EXPECT_EQ(opened.count(), 0);

    ReminderItem r = item(QStringLiteral("a"), seconds(30));
    r.sourceConversationId = QStringLiteral("c1");
    sync(*s, QStringLiteral("u1"), {r});
    // One second past the moment of the reminder, so that its notification is on screen and can be
    // clicked.
    clock.advance(31'000);
    fake->click(reminderNotificationId(QStringLiteral("a")));
    ASSERT_EQ(opened.count(), 1);
    const QVariantMap payload = opened.at(0).at(0).toMap();
    EXPECT_EQ(payload.value(QStringLiteral("type")).toString(), QStringLiteral("REMINDER_DUE"));
    EXPECT_EQ(payload.value(QStringLiteral("reminderId")).toString(), QStringLiteral("a"));
    EXPECT_EQ(payload.value(QStringLiteral("conversationId")).toString(), QStringLiteral("c1"));
}

TEST_F(ReminderSchedulerTest, OverlappingSyncsEndOnTheNewestListing)
{
    // The first sync waits at its schedules while two more arrive: the second
    // is replaced by the third, which alone decides what stays.
    auto slow = std::make_shared<SlowNotificationService>();
    auto s = makeScheduler(slow);
    auto first = std::make_shared<bool>(false), second = std::make_shared<bool>(false),
         third = std::make_shared<bool>(false);
    // The clock stands still during these three calls, so the first sync cannot get past its first
    // slow call before the other two arrive.
    auto t1 = markDone(s->syncUpcoming(QStringLiteral("u1"),
                                       {item(QStringLiteral("a"), hours(1)), item(QStringLiteral("b"), hours(2))}),
                       first);
    auto t2 = markDone(s->syncUpcoming(QStringLiteral("u1"), {item(QStringLiteral("c"), hours(3))}), second);
    auto t3 = markDone(s->syncUpcoming(QStringLiteral("u1"), {item(QStringLiteral("d"), hours(4))}), third);
    // Each turn lets a wait of 10 ms run out. The limit of 100 turns keeps a sync that does not
    // end from hanging the test, and the assertion after the loop reports it.
    for (int i = 0; i < 100 && !(*first && *second && *third); ++i)
        clock.advance(10);
    ASSERT_TRUE(*first && *second && *third);
    QList<int> left = slow->pendingIds();
    EXPECT_EQ(left, idsOf({"d"}));
    // An empty place for c in the pending list is not enough: the replaced listing must be skipped
    // altogether, not scheduled and then cancelled.
    EXPECT_FALSE(
        slow->calls().contains(QStringLiteral("schedule %1").arg(reminderNotificationId(QStringLiteral("c")))));
    EXPECT_EQ(s->scheduledIds(), idsOf({"d"}));

    // A sign-out that arrives during a sync is the last word.
    auto syncing = std::make_shared<bool>(false), cancelled = std::make_shared<bool>(false);
    auto t4 = markDone(s->syncUpcoming(QStringLiteral("u1"), {item(QStringLiteral("e"), hours(1))}), syncing);
    auto t5 = markDone(s->cancelAll(QStringLiteral("u1")), cancelled);
    for (int i = 0; i < 100 && !(*syncing && *cancelled); ++i)
        clock.advance(10);
    ASSERT_TRUE(*syncing && *cancelled);
    // d was still pending from the part above, so an empty list shows that the sign-out reached it
    // as well as the sync of e that it overtook.
    EXPECT_TRUE(slow->pendingIds().isEmpty());
    EXPECT_TRUE(tables().isEmpty());
}

TEST_F(ReminderSchedulerTest, TheTableOfAnEarlierRunIsReconciled)
{
    const int a = reminderNotificationId(QStringLiteral("a"));
    {
        // A run that ends without signing out: a is on screen, b and c pending.
        auto s = makeScheduler();
        sync(*s, QStringLiteral("amy"),
             {item(QStringLiteral("a"), seconds(10)), item(QStringLiteral("b"), hours(1)),
              item(QStringLiteral("c"), hours(2))});
        // Eleven seconds pass the moment of a, at 10 s, and leave b and c an hour or more ahead.
        clock.advance(11'000);
        ASSERT_TRUE(fake->shownNow().contains(a));
        ASSERT_EQ(tables().size(), 1);
        // Only the owner of the file may read or write it.
        EXPECT_EQ(fileMode(folder() + QLatin1Char('/') + tables().first()), 0600);
    }
    fake->clearCalls();
    {
        // c was deleted meanwhile: the next run cancels it, keeps b and leaves
        // the shown a on screen (adopted, so that a sign-out still reaches it).
        auto s = makeScheduler();
        // Neither a nor c is in this listing. What separates them is the moment: that of c is
        // still to come, that of a has passed.
        sync(*s, QStringLiteral("amy"), {item(QStringLiteral("b"), hours(1))});
        EXPECT_TRUE(
            fake->calls().contains(QStringLiteral("cancel %1").arg(reminderNotificationId(QStringLiteral("c")))));
        EXPECT_TRUE(fake->calls().contains(QStringLiteral("adopt %1 1").arg(a)));
        EXPECT_FALSE(fake->calls().contains(QStringLiteral("cancel %1").arg(a)));
        EXPECT_EQ(pending(), idsOf({"b"}));
        EXPECT_TRUE(fake->shownNow().contains(a));
    }
    fake->clearCalls();
    {
        // Another user signs in on this computer: all of amy's goes, pending and shown.
        auto s = makeScheduler();
        sync(*s, QStringLiteral("bo/../x"), {item(QStringLiteral("x"), hours(1))});
        EXPECT_TRUE(fake->calls().contains(QStringLiteral("cancel %1").arg(a)));
        EXPECT_EQ(pending(), idsOf({"x"}));
        EXPECT_FALSE(fake->shownNow().contains(a));
        // One table, under a file name the id cannot steer out of the folder.
        EXPECT_EQ(tables(), QStringList{QStringLiteral("bo%2F..%2Fx.json")});
    }
}

TEST_F(ReminderSchedulerTest, SignOutCancelsAndClosesEverythingThenSchedulesAfresh)
{
    auto s = makeScheduler();
    sync(*s, QStringLiteral("amy"), {item(QStringLiteral("a"), seconds(10)), item(QStringLiteral("b"), hours(1))});
    // Now a is on screen and b is pending, so the sign-out has to deal with both kinds.
    clock.advance(11'000);
    ASSERT_EQ(fake->shownNow().size(), 1);
    runUntil(s->cancelAll(QStringLiteral("amy")));
    EXPECT_TRUE(fake->pendingIds().isEmpty());
    EXPECT_TRUE(fake->shownNow().isEmpty());
    EXPECT_TRUE(s->scheduledIds().isEmpty());
    EXPECT_TRUE(tables().isEmpty());

    // The same scheduler is used again: cancelAll ends the user's schedule but leaves the object
    // able to sync.
    sync(*s, QStringLiteral("amy"), {item(QStringLiteral("b"), hours(1))});
    EXPECT_EQ(pending(), idsOf({"b"}));
}

TEST_F(ReminderSchedulerTest, AShownReminderThatLeavesTheWeekStaysOnScreen)
{
    auto s = makeScheduler();
    const int a = reminderNotificationId(QStringLiteral("a"));
    sync(*s, QStringLiteral("amy"), {item(QStringLiteral("a"), seconds(10))});
    clock.advance(11'000);
    fake->clearCalls();
    // A reminder that has fired is no longer upcoming, so its absence from the listing does not
    // mean that it was deleted. The notification stays, and a leaves only the scheduler's own
    // list.
    sync(*s, QStringLiteral("amy"), {});
    EXPECT_FALSE(fake->calls().contains(QStringLiteral("cancel %1").arg(a)));
    EXPECT_TRUE(fake->shownNow().contains(a));
    EXPECT_TRUE(s->scheduledIds().isEmpty());
}

TEST_F(ReminderSchedulerTest, AReminderWhoseMomentHasComeIsLeftToTheDesktop)
{
    // The service's due event (and the sync it starts) can arrive a little
    // before the desktop has shown the notification: that sync must not take
    // it away. Further off, a reminder that left the listing is cancelled.
    auto s = makeScheduler();
    const int soon = reminderNotificationId(QStringLiteral("soon"));
    const int later = reminderNotificationId(QStringLiteral("later"));
    sync(*s, QStringLiteral("amy"),
         {item(QStringLiteral("soon"), seconds(30)), item(QStringLiteral("later"), minutes(2))});
    fake->clearCalls();
    // The clock has not moved, so soon is 30 s ahead and later is 2 minutes ahead. Both are
    // missing from the listing, but the first is near enough to be left alone.
    sync(*s, QStringLiteral("amy"), {});
    EXPECT_FALSE(fake->calls().contains(QStringLiteral("cancel %1").arg(soon)));
    EXPECT_TRUE(fake->calls().contains(QStringLiteral("cancel %1").arg(later)));
    EXPECT_EQ(pending(), QList<int>{soon});

    clock.advance(31'000);
    EXPECT_TRUE(fake->shownNow().contains(soon));
    // Once its moment has passed, soon drops out of the scheduled ids without another sync.
    EXPECT_TRUE(s->scheduledIds().isEmpty());
    // Shown, it is this user's to close at sign-out.
    fake->clearCalls();
    runUntil(s->cancelAll(QStringLiteral("amy")));
    EXPECT_TRUE(fake->calls().contains(QStringLiteral("cancel %1").arg(soon)));
    EXPECT_TRUE(fake->shownNow().isEmpty());
}

} // namespace
