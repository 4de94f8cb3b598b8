// Overview counts, the timeline with gap filling, and the timeline merge.
#include "task_state_fixture.h"

namespace orvane::test {
namespace {

// The type doubles as a mark of origin: held entries are made with "HELD", incoming ones keep the
// default, and a merged entry then tells which side it came from.
TimelineEvent entry(qint64 sequence, const char *type = "TASK_UPDATED")
{
    TimelineEvent e;
    e.sequence = sequence;
    e.type = QString::fromLatin1(type);
    return e;
}

QList<qint64> sequences(const QList<TimelineEvent> &events)
{
    QList<qint64> out;
    for (const auto &e : events)
        out << e.sequence;
    return out;
}

// Sequence 11 is on both sides. With true the held entry stays, at index 3 of 15, 13, 12, 11, 10,
// 9; with false the incoming one replaces it, at index 1 of 12, 11, 10. The missing 14 is left as
// a gap, since merging only joins what it is given.
TEST(MergeTimeline, NewestFirstOncePerSequence)
{
    const QList<TimelineEvent> held{entry(12, "HELD"), entry(11, "HELD"), entry(10, "HELD")};
    const auto merged = mergeTimeline(held, {entry(13), entry(11), entry(15), entry(9)}, true);
    EXPECT_EQ(sequences(merged), (QList<qint64>{15, 13, 12, 11, 10, 9}));
    EXPECT_EQ(merged[3].type, QStringLiteral("HELD"));
    EXPECT_EQ(mergeTimeline(held, {entry(11)}, false)[1].type, QStringLiteral("TASK_UPDATED"));
    EXPECT_TRUE(mergeTimeline({}, {}, true).isEmpty());
}

// An answer is read leniently up to a point: 3.7 is cut to 3, absent or null counts become 0 and
// the cancelled count is ignored, but a string throws. Counting rows leaves cancelled tasks out of
// the total too, so three rows give a total of 2.
TEST(TaskOverviewCounts, AnswersAndRows)
{
    const auto fromText = [](const char *json) {
        return TaskOverview::fromAnswer(boost::json::parse(json).as_object());
    };
    EXPECT_EQ(fromText(R"({"total":3.7})"), (TaskOverview{3, 0, 0, 0}));
    EXPECT_EQ(fromText(R"({"total":4,"inProgress":1,"notStarted":null,"completed":3,"cancelled":2})"),
              (TaskOverview{4, 1, 0, 3}));
    EXPECT_THROW(fromText(R"({"total":"4"})"), ApiException);

    TaskListItem a, b, c;
    a.executionStatus = ExecutionStatus::inProgress;
    b.executionStatus = ExecutionStatus::completed;
    c.lifecycleStatus = QStringLiteral("CANCELLED");
    EXPECT_EQ(TaskOverview::fromItems({a, b, c}), (TaskOverview{2, 1, 0, 1}));
}

using TaskOverviewTest = TaskStateTest;

// With the route gone the counts come from the two task lists. The fixture's task is assigned to
// the owner, so both lists can hold it, yet the total is 1: it counts once and the cancelled task
// not at all.
TEST_F(TaskOverviewTest, WithoutTheCountsResourceTheListsAreCountedOnce)
{
    service.removeRoute("GET", "/orvanes/{id}/tasks/overview");
    const QString cancelled = addTask("作废");
    task(cancelled).lifecycleStatus = QStringLiteral("CANCELLED");
    watches.push_back(container.watch(taskOverviewProvider(spaceId)));
    auto *c = container.notifier(taskOverviewProvider(spaceId));
    // Waiting for a value or an error lets a failed load end the wait at once and print its text
    // below.
    ASSERT_TRUE(waitUntil([&] { return c->state().hasValue() || c->state().hasError(); }));
    ASSERT_TRUE(c->state().hasValue()) << c->error().toStdString();
    EXPECT_EQ(c->total(), 1);
    EXPECT_EQ(c->notStarted(), 1);
    EXPECT_EQ(listGets(), 2); // mine, then all
}

// The ITEM_REMOVED events fall at 0, 400 and 800 ms, so the reload is due at 1800. TASK_UPDATED at
// 1200 does not start the wait over; if it did, the reload would come at 2200 and the request
// awaited after the last millisecond would be missing.
TEST_F(TaskOverviewTest, ABurstOfCountEventsReloadsOnceASecondAfterTheLast)
{
    connectRealtime();
    watches.push_back(container.watch(taskOverviewProvider(spaceId)));
    auto *c = container.notifier(taskOverviewProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return c->state().hasValue(); }));
    const QString path = "/orvanes/" + spaceId + "/tasks/overview";
    const int gets = service.requestCount(path, "GET");
    for (int i = 0; i < 3; ++i) {
        service.store().recordEvent(task(), QStringLiteral("ITEM_REMOVED"), member->id, QStringLiteral("x"));
        settle(30);
        clock.advance(400);
    }
    service.store().recordEvent(task(), QStringLiteral("TASK_UPDATED"), member->id, std::nullopt);
    settle(30);
    clock.advance(599);
    settle(30);
    EXPECT_EQ(service.requestCount(path, "GET"), gets);
    clock.advance(1);
    ASSERT_TRUE(service.waitForRequests(gets + 1, 5000, path, "GET"));
    // Moving well past another full wait shows that the burst leaves no second reload behind.
    clock.advance(2000);
    settle(50);
    EXPECT_EQ(service.requestCount(path, "GET"), gets + 1);
}

using TimelineTest = TaskStateTest;

TEST_F(TimelineTest, AGapAsksForTheEventsAfterTheNewestHeld)
{
    for (int i = 0; i < 11; ++i)
        service.store().recordEvent(task(), QStringLiteral("TASK_UPDATED"), member->id, std::nullopt);
    // Adding the task recorded event 1, and the loop above brings the count to 12.
    ASSERT_EQ(task().lastEventSequence, 12);
    connectRealtime();
    watches.push_back(container.watch(timelineProvider(taskId)));
    auto *c = container.notifier(timelineProvider(taskId));
    ASSERT_TRUE(waitUntil([&] { return c->value() != nullptr; }));
    EXPECT_EQ(sequences(c->value()->events).mid(0, 3), (QList<qint64>{12, 11, 10}));

    // 13 applies at once; 12 and 9 are ignored.
    service.store().recordEvent(task(), QStringLiteral("TASK_UPDATED"), member->id, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return c->value()->events.first().sequence == 13; }));
    sendTaskFrame(12, "TASK_UPDATED");
    sendTaskFrame(9, "TASK_UPDATED");
    settle(50);
    // Events 1 to 13 are held once each: the repeated 12 adds nothing and the old 9 is no reason
    // to ask for events.
    EXPECT_EQ(c->value()->events.size(), 13);
    EXPECT_EQ(service.requestCount("/tasks/{id}/events", "GET"), 0);
}

TEST_F(TimelineTest, EventFifteenAfterTwelveFetchesTheEventsAfterTwelve)
{
    for (int i = 0; i < 11; ++i)
        service.store().recordEvent(task(), QStringLiteral("TASK_UPDATED"), member->id, std::nullopt);
    connectRealtime();
    watches.push_back(container.watch(timelineProvider(taskId)));
    auto *c = container.notifier(timelineProvider(taskId));
    ASSERT_TRUE(waitUntil([&] { return c->value() != nullptr; }));
    ASSERT_EQ(c->value()->events.first().sequence, 12);
    // 13 and 14 happen without reaching the client; 15 does.
    for (int i = 0; i < 2; ++i) {
        // Appending a copy straight to the store skips recordEvent, so no frame goes out. The
        // task's counter has to move along with the copy, to 13 and then 14, so that the next
        // recorded event becomes 15.
        FakeEvent e = task().events.last();
        e.sequence = ++task().lastEventSequence;
        e.eventId = QString::number(5000 + e.sequence);
        task().events.append(e);
    }
    service.store().recordEvent(task(), QStringLiteral("TASK_UPDATED"), member->id, std::nullopt);
    ASSERT_EQ(task().lastEventSequence, 15);
    ASSERT_TRUE(service.waitForRequests(1, 5000, "/tasks/{id}/events", "GET"));
    const FakeRequest r = *service.lastRequest("/tasks/{id}/events");
    // The client asks from the newest event it holds, 12, and not from the frame that revealed the
    // gap. The answer then covers 13 and 14, and 15 still appears once in the list.
    EXPECT_EQ(r.query, (QList<QPair<QString, QString>>{{"afterSequence", "12"}}));
    ASSERT_TRUE(waitUntil([&] { return c->value()->events.first().sequence == 15; }));
    EXPECT_EQ(sequences(c->value()->events).mid(0, 4), (QList<qint64>{15, 14, 13, 12}));
}

} // namespace
} // namespace orvane::test
