// The task detail controller over the fake service and its websocket: events
// in sequence apply without a request, a gap loads once, a load never takes
// the task backwards, a confirmation ends authoritative.
#include "support/log_capture.h"
#include "task_state_fixture.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>

namespace orvane::test {
namespace {

using TaskDetailTest = TaskStateTest;

TEST_F(TaskDetailTest, EventsInSequenceApplyAndAGapLoadsOnce)
{
    connectRealtime();
    TaskDetailController *c = openDetail(taskId);
    ASSERT_TRUE(waitUntil([&] { return loaded(c); }));
    EXPECT_FALSE(c->state().value().fromCache);
    EXPECT_EQ(c->state().value().machines.size(), 4);
    const int gets = taskGets();
    const qint64 seq = c->currentSnapshot()->lastEventSequence;

    // The member confirms: the event N+1 arrives and applies, no GET.
    runUntil(memberRepo->confirm(taskId, itemId(0), {}, task().items[0].version));
    ASSERT_TRUE(waitUntil([&] { return c->currentSnapshot()->lastEventSequence == seq + 1; }));
    EXPECT_TRUE(c->currentSnapshot()->items[0].isDone());
    EXPECT_TRUE(c->currentSnapshot()->gates.preconditionsComplete);
    settle();
    EXPECT_EQ(taskGets(), gets);

    // An event that changes nothing still moves the sequence on, so the next
    // real one is not taken for a gap.
    service.store().recordEvent(task(), QStringLiteral("ITEM_REMOVED"), member->id, QStringLiteral("gone"));
    ASSERT_TRUE(waitUntil([&] { return c->currentSnapshot()->lastEventSequence == seq + 2; }));
    task().title = QStringLiteral("新标题");
    service.store().recordEvent(task(), QStringLiteral("TASK_UPDATED"), member->id, std::nullopt,
                                boost::json::object{{"title", "新标题"}});
    ASSERT_TRUE(waitUntil([&] { return c->title() == QStringLiteral("新标题"); }));
    settle();
    EXPECT_EQ(taskGets(), gets);

    // A gap (three events the client never got): exactly one GET, and the
    // service's task is shown.
    task().title = QStringLiteral("跳号");
    task().lastEventSequence += 3;
    sendTaskFrame(task().lastEventSequence, "TASK_UPDATED", {{"title", "跳号"}});
    ASSERT_TRUE(service.waitForRequests(gets + 1, 5000, "/tasks/" + taskId, "GET"));
    ASSERT_TRUE(waitUntil([&] { return c->currentSnapshot()->lastEventSequence == task().lastEventSequence; }));
    EXPECT_EQ(c->title(), QStringLiteral("跳号"));
    settle();
    EXPECT_EQ(taskGets(), gets + 1);
}

// A realtime event patches the rows it changed and no other; a full load
// still diffs the whole list.
TEST_F(TaskDetailTest, AnEventOnOneItemChangesOnlyThatRow)
{
    connectRealtime();
    TaskDetailController *c = openDetail(taskId);
    ASSERT_TRUE(waitUntil([&] { return loaded(c); }));
    QAbstractItemModelTester tester(c->items(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int gets = taskGets();
    QSignalSpy changed(c->items(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(c->items(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(c->items(), &QAbstractItemModel::rowsRemoved);
    const qint64 seq = c->currentSnapshot()->lastEventSequence;

    // The precondition first: it opens the actions (their rows change too).
    runUntil(memberRepo->confirm(taskId, itemId(0), {}, task().items[0].version));
    ASSERT_TRUE(waitUntil([&] { return c->currentSnapshot()->lastEventSequence == seq + 1; }));
    changed.clear();
    // The first action changes nothing but its own row.
    runUntil(memberRepo->confirm(taskId, itemId(1), {}, task().items[1].version));
    ASSERT_TRUE(waitUntil([&] { return c->currentSnapshot()->lastEventSequence == seq + 2; }));
    settle();
    ASSERT_EQ(changed.size(), 1);
    const auto top = changed[0][0].value<QModelIndex>();
    const auto bottom = changed[0][1].value<QModelIndex>();
    EXPECT_EQ(top.row(), 1);
    EXPECT_EQ(bottom.row(), 1);
    EXPECT_TRUE(c->items()->data(top, c->items()->roleNames().key("done")).toBool());
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(taskGets(), gets) << "applied, not loaded";
}

TEST_F(TaskDetailTest, ACachedTaskShowsAtOnceThenLoadsOnceInTheBackground)
{
    runUntil(TaskRepository(api).get(taskId)); // fills the cache
    const int gets = taskGets();
    TaskDetailController *c = openDetail(taskId);
    settle(0);
    ASSERT_TRUE(c->currentSnapshot());
    EXPECT_TRUE(c->state().value().fromCache);
    ASSERT_TRUE(waitUntil([&] { return !c->state().value().fromCache; }));
    settle();
    EXPECT_EQ(taskGets(), gets + 1);
}

TEST_F(TaskDetailTest, AStaleLoadNeverTakesTheTaskBackwards)
{
    connectRealtime();
    TaskDetailController *c = openDetail(taskId);
    ASSERT_TRUE(waitUntil([&] { return loaded(c); }));
    const qint64 seq = c->currentSnapshot()->lastEventSequence;

    const QString answered = task().items[0].id;
    runUntil(memberRepo->confirm(taskId, answered, {}, task().items[0].version));
    ASSERT_TRUE(waitUntil([&] { return c->currentSnapshot()->lastEventSequence == seq + 1; }));
    EXPECT_TRUE(c->currentSnapshot()->itemById(answered)->isDone());

    // A load that left before the event answers with the task as it was then:
    // the shown task stays.
    service.on("GET", "/tasks/{id}", [this, seq](const FakeRequest &) {
        FakeTask copy = task();
        copy.lastEventSequence = seq;
        for (FakeItem &i : copy.items)
            i.confirmations.clear();
        return service.ok(service.store().taskJson(copy, owner->id));
    });
    (void)c->refreshSilently();
    ASSERT_TRUE(waitUntil([&] { return !c->state().value().syncing; }));
    settle();
    EXPECT_EQ(c->currentSnapshot()->lastEventSequence, seq + 1);
    EXPECT_TRUE(c->currentSnapshot()->itemById(answered)->isDone());
}

TEST_F(TaskDetailTest, AConfirmationEndsAuthoritativeAndStaysSo)
{
    connectRealtime();
    TaskDetailController *c = openDetail(taskId);
    ASSERT_TRUE(waitUntil([&] { return loaded(c); }));
    const QString first = itemId(0);
    c->pressStart(first);
    EXPECT_EQ(c->state().value().machineFor(first)->phase(), ConfirmPhase::pressing);
    runUntil(c->submitConfirmation(first));
    settle(100);
    const auto machine = c->state().value().machineFor(first);
    EXPECT_EQ(machine->phase(), ConfirmPhase::authoritativeConfirmed);
    EXPECT_TRUE(c->currentSnapshot()->itemById(first)->myConfirmationId);
    EXPECT_EQ(c->currentSnapshot()->lastEventSequence, task().lastEventSequence);

    // A second release while nothing is pressed sends nothing.
    const int posts = service.requestCount("/tasks/{id}/items/{itemId}/confirm", "POST");
    runUntil(c->submitConfirmation(first));
    EXPECT_EQ(service.requestCount("/tasks/{id}/items/{itemId}/confirm", "POST"), posts);

    // Another load and a resync keep it.
    runUntil(c->refreshSilently());
    EXPECT_EQ(machine->phase(), ConfirmPhase::authoritativeConfirmed);

    // Revoking mine resets the machine and loads once more.
    const auto fresh = runUntil(c->revokeOwn(first));
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->itemById(first)->isDone());
    EXPECT_EQ(machine->phase(), ConfirmPhase::idle);
    try {
        runUntil(c->revokeOwn(first));
        ADD_FAILURE() << "nothing to revoke";
    } catch (const ApiException &e) {
        EXPECT_EQ(e.code(), QStringLiteral("CONFIRMATION_NOT_FOUND"));
        EXPECT_EQ(e.message(), QStringLiteral("没有可撤销的确认"));
    }
}

TEST_F(TaskDetailTest, AResyncReconnectAndForegroundEachRefreshAnOpenTaskAndListOnce)
{
    connectRealtime();
    auto sync = container.watch(realtimeSyncProvider);
    TaskDetailController *c = openDetail(taskId);
    TaskListController *list = openList({spaceId, TaskView::all});
    auto timeline = container.watch(timelineProvider(taskId));
    ASSERT_TRUE(waitUntil([&] {
        return loaded(c) && list->state().hasValue() && container.notifier(timelineProvider(taskId))->hasValue();
    }));
    settle(100);
    const int gets = taskGets();
    const int lists = listGets();
    const int timelines = timelineGets();

    service.realtime().sendTo(
        service.realtime().latestOpenId(),
        boost::json::object{{"kind", "resync_required"}, {"latestEventId", "999"}, {"reason", "gap"}});
    ASSERT_TRUE(service.waitForRequests(gets + 1, 5000, "/tasks/" + taskId, "GET"));
    settle(200);
    EXPECT_EQ(taskGets(), gets + 1);
    EXPECT_EQ(listGets(), lists + 1);
    EXPECT_EQ(timelineGets(), timelines + 1);
    EXPECT_EQ(container.notifier(taskDetailProvider(taskId)), c) << "reloaded in place";
    EXPECT_TRUE(c->currentSnapshot());
}

// Stand-in for the space scope that a return to connected refreshes; counts its builds.
int g_spaceScopeBuilds = 0;
const Provider<int> spaceScopeStandIn{"spaceScopeStandIn", [](Ref &) { return ++g_spaceScopeBuilds; }};

// A reconnect resumes the feed where it stood: what changed while the
// connection was down arrives as events, nothing open loads again, and the
// space scope is refreshed once. With and without a task event before the
// drop (without one, the feed resumes from where it stood when it joined).
class TaskReconnectTest : public TaskStateTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TaskReconnectTest, AReconnectResumesTheFeedAndReloadsOnlyTheSpaceScope)
{
    const bool eventBeforeDrop = GetParam();
    g_spaceScopeBuilds = 0;
    const RealtimeSyncRegistration spaceSync =
        RealtimeSyncRegistry::instance().registerProvider(RealtimeSyncTarget::orvaneList, spaceScopeStandIn);
    auto sync = container.watch(realtimeSyncProvider); // as the home shell does, before the first connection
    connectRealtime();
    auto space = container.watch(spaceScopeStandIn);
    TaskDetailController *c = openDetail(taskId);
    TaskListController *list = openList({spaceId, TaskView::all});
    auto timeline = container.watch(timelineProvider(taskId));
    ASSERT_TRUE(waitUntil([&] {
        return loaded(c) && list->state().hasValue() && container.notifier(timelineProvider(taskId))->hasValue();
    }));
    if (eventBeforeDrop) {
        const int before = listGets();
        runUntil(memberRepo->confirm(taskId, itemId(0), {}, task().items[0].version));
        ASSERT_TRUE(waitUntil([&] { return c->currentSnapshot()->lastEventSequence == task().lastEventSequence; }));
        // The list fetches its page once for the row's new counts.
        clock.advance(TaskListController::debounceMs);
        ASSERT_TRUE(waitUntil([&] { return listGets() == before + 1; }));
    }
    settle(100);
    const int gets = taskGets();
    const int lists = listGets();
    const int timelines = timelineGets();
    const int spaces = *space.read();

    // While the connection is down the member renames the task.
    service.realtime().drop(service.realtime().latestOpenId());
    ASSERT_TRUE(waitUntil([&] { return rt->status().phase != RealtimePhase::connected; }));
    task().title = QStringLiteral("断线时改名");
    service.store().recordEvent(task(), QStringLiteral("TASK_UPDATED"), member->id, std::nullopt,
                                boost::json::object{{"title", "断线时改名"}});
    clock.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return rt->status().phase == RealtimePhase::connected; }));
    ASSERT_TRUE(waitUntil([&] { return c->title() == QStringLiteral("断线时改名"); }));
    settle(200);
    EXPECT_EQ(c->currentSnapshot()->lastEventSequence, task().lastEventSequence);
    EXPECT_EQ(list->state().value().items.value(0).title, QStringLiteral("断线时改名"));
    EXPECT_EQ(taskGets(), gets);
    EXPECT_EQ(listGets(), lists);
    EXPECT_EQ(timelineGets(), timelines);
    EXPECT_EQ(*space.read(), spaces + 1);
    EXPECT_EQ(g_spaceScopeBuilds, spaces + 1);
}

INSTANTIATE_TEST_SUITE_P(Resume, TaskReconnectTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "AfterAnEvent" : "BeforeAnyEvent"; });

TEST_F(TaskDetailTest, DisposedDuringARequestPublishesNothing)
{
    connectRealtime();
    LogCapture log;
    int published = 0;
    service.delayResponses(1000, onRoute("GET", "/tasks/{id}"), 1);
    QPointer<TaskDetailController> gone;
    {
        auto watch = container.watch(taskDetailProvider(taskId));
        gone = container.notifier(taskDetailProvider(taskId));
        QObject::connect(gone.data(), &NotifierObject::changed, [&] { ++published; });
        ASSERT_TRUE(service.waitForRequests(1, 5000, "/tasks/{id}", "GET"));
    }
    settle();
    published = 0;
    clock.advance(1000);
    settle(100);
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(log.find(QStringLiteral("任务快照已加载")));
    EXPECT_FALSE(log.find(QStringLiteral("加载任务快照失败")));

    // And with a confirmation out.
    TaskDetailController *c = openDetail(taskId);
    ASSERT_TRUE(waitUntil([&] { return loaded(c); }));
    QObject::connect(c, &NotifierObject::changed, [&] { ++published; });
    c->pressStart(itemId(0));
    service.delayResponses(1000, onRoute("POST", "/tasks/{id}/items/{itemId}/confirm"), 1);
    auto pending = c->submitConfirmation(itemId(0));
    settle();
    watches.clear();
    settle();
    published = 0;
    clock.advance(1000);
    settle(100);
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(log.find(QStringLiteral("确认成功")));
    EXPECT_FALSE(log.find(QStringLiteral("确认失败")));
}

// Revoking mine answers the snapshot the forced load brought, or, when that
// load fails, the snapshot still shown; the log says which.
TEST_F(TaskDetailTest, ARevokeAnswersTheFreshOrTheShownSnapshot)
{
    struct Case {
        const char *name;
        bool loadFails;
    };
    for (const Case &k : {Case{"fresh", false}, Case{"load fails", true}}) {
        SCOPED_TRACE(k.name);
        const QString id = addTask(k.name);
        watches.clear();
        settle();
        TaskDetailController *c = openDetail(id);
        ASSERT_TRUE(waitUntil([&] { return loaded(c); }));
        const QString first = task(id).items[0].id;
        c->pressStart(first);
        runUntil(c->submitConfirmation(first));
        settle(100);
        ASSERT_TRUE(c->currentSnapshot()->itemById(first)->myConfirmationId);

        LogCapture log;
        if (k.loadFails)
            service.serverError(500, onRoute("GET", "/tasks/{id}"), 10);
        const auto answer = runUntil(c->revokeOwn(first));
        ASSERT_TRUE(answer) << "never none while a snapshot is shown";
        // The shown snapshot (which the revocation's event may already have reached).
        EXPECT_EQ(answer->lastEventSequence, c->currentSnapshot()->lastEventSequence);
        if (!k.loadFails) {
            EXPECT_FALSE(answer->itemById(first)->isDone());
        }
        const QString line = QStringLiteral("已撤销确认 itemId=%1 fresh=%2")
                                 .arg(first, k.loadFails ? QStringLiteral("false") : QStringLiteral("true"));
        EXPECT_TRUE(log.has(QtInfoMsg, line)) << log.joined().toStdString();
    }
}

} // namespace
} // namespace orvane::test
