// The in-memory service that the reminder tests schedule on: what it shows
// when, what it records, and how it fails.

#include "core/local_notifications/fake_local_notification_service.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QSignalSpy>
#include <chrono>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// The id goes into title and payload, so a payload alone tells which notification it came from: id
// 2 gives r2.
LocalNotification fakeNote(int id, Instant at)
{
    LocalNotification n;
    n.id = id;
    n.title = QStringLiteral("提醒 %1").arg(id);
    n.at = at;
    n.payload = QStringLiteral("{\"reminderId\":\"r%1\"}").arg(id);
    return n;
}

class FakeLocalNotificationTest : public ::testing::Test {
protected:
    Instant now() const { return std::chrono::time_point_cast<std::chrono::microseconds>(clock.now()); }
    // Declared before the fake, so it exists before the service is built and is destroyed after
    // it.
    test::ManualClock clock;
    FakeLocalNotificationService fake;
};

// Counted from the start, 2 is due at 30 s and 1 at 60 s. Once shown, 2 is scheduled again for 90
// s, so the shown signals come as 2, 1, 2.
TEST_F(FakeLocalNotificationTest, ShowsOnTheProcessClockAndKeepsTheHandleWhenReplaced)
{
    QSignalSpy shown(&fake, &LocalNotificationService::shown);
    QSignalSpy responded(&fake, &LocalNotificationService::responded);
    test::runUntil(fake.initialize());
    test::runUntil(fake.schedule(fakeNote(1, now() + 60s)));
    test::runUntil(fake.schedule(fakeNote(2, now() + 30s)));

    // One millisecond short of the 30 s, then the last one, so showing too early is caught as well
    // as too late.
    clock.advance(29'999);
    EXPECT_TRUE(shown.isEmpty());
    clock.advance(1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].toInt(), 2);
    // Being shown takes 2 off the pending list.
    EXPECT_EQ(fake.pendingIds(), QList<int>{1});
    const QString handle = shown[0][1].toString();

    // Replaced at a later moment: still on screen until then, then under the same handle.
    test::runUntil(fake.schedule(fakeNote(2, now() + 60s)));
    EXPECT_TRUE(fake.shownNow().contains(2));
    clock.advance(30'000);
    ASSERT_EQ(shown.size(), 2); // 1 at its moment
    clock.advance(30'000);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[2][0].toInt(), 2);
    EXPECT_EQ(shown[2][1].toString(), handle);

    fake.click(2);
    fake.click(5); // not on screen
    ASSERT_EQ(responded.size(), 1);
    EXPECT_EQ(responded[0][1].toString(), u"{\"reminderId\":\"r2\"}");

    test::runUntil(fake.cancel(2));
    EXPECT_FALSE(fake.shownNow().contains(2));
    // A cancelled notification is off the screen, so this click adds no response.
    fake.click(2);
    EXPECT_EQ(responded.size(), 1);
}

TEST_F(FakeLocalNotificationTest, FailsOnDemandAndBeforeItIsSetUp)
{
    // Fails because initialize() has not run yet, without any failure being asked for.
    EXPECT_THROW(test::runUntil(fake.schedule(fakeNote(1, now()))), std::runtime_error);
    fake.failNext(FakeLocalNotificationService::Call::initialize);
    EXPECT_THROW(test::runUntil(fake.initialize()), std::runtime_error);
    test::runUntil(fake.initialize());

    // Failures are counted for each kind of call: the next two schedules fail and the third
    // succeeds, while the one set for cancel waits for the first cancel.
    fake.failNext(FakeLocalNotificationService::Call::schedule, 2);
    fake.failNext(FakeLocalNotificationService::Call::cancel);
    EXPECT_THROW(test::runUntil(fake.schedule(fakeNote(1, now() + 1h))), std::runtime_error);
    EXPECT_THROW(test::runUntil(fake.schedule(fakeNote(2, now() + 1h))), std::runtime_error);
    test::runUntil(fake.schedule(fakeNote(3, now() + 1h)));
    EXPECT_THROW(test::runUntil(fake.cancel(3)), std::runtime_error);
    // The failed cancel must leave the notification pending, so that a second try can still remove
    // it.
    EXPECT_EQ(fake.pendingIds(), QList<int>{3});
    test::runUntil(fake.cancel(3));
    EXPECT_TRUE(fake.pendingIds().isEmpty());

    // Calls are recorded whether or not they succeed, even the schedule made before set-up.
    EXPECT_EQ(fake.calls(), (QStringList{"schedule 1", "initialize", "initialize", "schedule 1", "schedule 2",
                                         "schedule 3", "cancel 3", "cancel 3"}));
}

TEST_F(FakeLocalNotificationTest, AnAdoptedNotificationAnswersClicksAndCancels)
{
    QSignalSpy responded(&fake, &LocalNotificationService::responded);
    test::runUntil(fake.initialize());
    // Puts 8 on screen without a schedule, as if left from an earlier run; click and cancel then
    // find it by its id.
    fake.adoptShown(8, QStringLiteral("41"), QStringLiteral("{\"reminderId\":\"r8\"}"));
    fake.click(8);
    ASSERT_EQ(responded.size(), 1);
    EXPECT_EQ(responded[0][1].toString(), u"{\"reminderId\":\"r8\"}");
    test::runUntil(fake.cancel(8));
    EXPECT_TRUE(fake.shownNow().isEmpty());
    EXPECT_EQ(fake.calls().last(), u"cancel 8");
}

} // namespace
} // namespace orvane
