// Task lists over the fake service: rows patched live, a debounced re-fetch
// when rows may have appeared, re-fetches merged into the list as it is.
#include "task_state_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace orvane::test {
namespace {

using TaskListTest = TaskStateTest;

// Each event starts the wait over: the tasks arrive at 0, 1000 and 2000 ms of the manual clock, so
// the one fetch is due at 4000. A wait counted from the first event would end at 2000, inside the
// loop, and raise the count checked after it. The four rows at the end are the fixture's task and
// the three added here.
TEST_F(TaskListTest, ThreePublishedTasksASecondApartGiveOneFetchTwoSecondsAfterTheLast)
{
    connectRealtime();
    TaskListController *list = openList({spaceId, TaskView::all});
    QAbstractItemModelTester tester(list->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return list->state().hasValue(); }));
    // Requests that follow the opening must be over before the baseline is taken, or they would
    // pass for the debounced fetch.
    settle(100);
    const int lists = listGets();
    for (const char *title : {"一", "二", "三"}) {
        addTask(title);
        // The event travels over the websocket in real time. It has to arrive before the clock
        // moves, or its wait would start at a later moment.
        settle(50);
        clock.advance(1000);
        settle(20);
    }
    EXPECT_EQ(listGets(), lists) << "one second after the last: nothing yet";
    clock.advance(999);
    settle(50);
    EXPECT_EQ(listGets(), lists);
    clock.advance(1);
    ASSERT_TRUE(service.waitForRequests(lists + 1, 5000, "/orvanes/" + spaceId + "/tasks", "GET"));
    ASSERT_TRUE(waitUntil([&] { return list->rows()->rowCount() == 4; }));
    settle(50);
    EXPECT_EQ(listGets(), lists + 1);
}

// A failed refresh keeps the value as it stands when the failure arrives and reports through
// softError instead of the state. The title is therefore checked after the failure both in the
// state and in the model.
TEST_F(TaskListTest, ARowPatchedDuringAFailedRefreshStaysPatched)
{
    connectRealtime();
    TaskListController *list = openList({spaceId, TaskView::all});
    ASSERT_TRUE(waitUntil([&] { return list->state().hasValue(); }));
    settle(100);
    // The next list answer is held for 2000 ms of manual time and is also turned into a 500. The
    // count of 1 leaves the later refresh untouched.
    service.delayResponses(2000, onRoute("GET", "/orvanes/{id}/tasks"), 1);
    service.serverError(500, onRoute("GET", "/orvanes/{id}/tasks"), 1);
    auto refreshing = list->refresh();
    settle(50);
    EXPECT_TRUE(list->syncing());
    // Meanwhile the member renames the task: the row is patched.
    runUntil(TaskRepository(api).updateTask(
        taskId, {task().taskVersion, QStringLiteral("改名了"), std::nullopt, std::nullopt}));
    // The patch has to be in before the clock releases the failure, otherwise the test would not
    // show that the failure leaves it alone.
    ASSERT_TRUE(waitUntil([&] { return list->state().value().items.value(0).title == QStringLiteral("改名了"); }));
    clock.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return !list->syncing(); }));
    EXPECT_FALSE(list->softError().isEmpty());
    EXPECT_EQ(list->state().value().items.value(0).title, QStringLiteral("改名了"));
    EXPECT_EQ(list->rows()->data(list->rows()->index(0, 0), list->rows()->roleNames().key("title")).toString(),
              QStringLiteral("改名了"));

    // A later successful refresh clears the soft error.
    runUntil(list->refresh());
    EXPECT_TRUE(list->softError().isEmpty());
}

// The order of sending decides, not the order of arrival: the slow answer finds that a request
// sent after it has already been applied.
TEST_F(TaskListTest, AnOlderAnswerThanALaterRequestIsDropped)
{
    connectRealtime();
    TaskListController *list = openList({spaceId, TaskView::all});
    ASSERT_TRUE(waitUntil([&] { return list->state().hasValue(); }));
    settle(100);
    // The first re-fetch is slow; the second, sent after a new task, is fast.
    service.delayResponses(3000, onRoute("GET", "/orvanes/{id}/tasks"), 1);
    auto slow = list->silentRefresh();
    settle(50);
    addTask("新任务");
    settle(50);
    runUntil(list->silentRefresh());
    EXPECT_EQ(list->state().value().items.size(), 2);
    // The slow one answers later with the one row it saw: dropped.
    qsizetype fewest = list->state().value().items.size();
    // Looking at each publication catches a list that falls to one row and is filled again by a
    // later fetch; the final size alone would not show that.
    QObject::connect(list, &NotifierObject::changed, list,
                     [&] { fewest = std::min(fewest, list->state().value().items.size()); });
    clock.advance(3000);
    settle(200);
    EXPECT_EQ(fewest, 2);
    EXPECT_EQ(list->state().value().items.size(), 2);
}

TEST_F(TaskListTest, DeletedRowsGoWithoutARequestAndSpaceKeysFilter)
{
    connectRealtime();
    const QString second = addTask("另一个");
    TaskListController *list = openList({spaceId, TaskView::all});
    TaskListController *mine = openList({kMyAllOrvanes, TaskView::mine});
    const QString elsewhere = service.store().createSpace(QStringLiteral("别处"), *owner).id;
    TaskListController *other = openList({elsewhere, TaskView::all});
    ASSERT_TRUE(
        waitUntil([&] { return list->state().hasValue() && mine->state().hasValue() && other->state().hasValue(); }));
    settle(100);
    const int lists = listGets();
    ASSERT_EQ(list->state().value().items.size(), 2);
    FakeTask &t = task(second);
    // The store is changed in place, without a delete request, and the mark comes before the event
    // so that a reader of the event finds the task deleted. The clock stands still from here on,
    // so the rows leave through the event and not through a debounced fetch.
    t.deletedAt = clock.now();
    service.store().recordEvent(t, QStringLiteral("TASK_DELETED"), owner->id, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return list->state().value().items.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return mine->state().value().items.size() == 1; }));
    settle(50);
    EXPECT_EQ(listGets(), lists);
    EXPECT_TRUE(other->state().value().items.isEmpty());
}

TEST_F(TaskListTest, AnEventOnOneTaskTouchesOnlyItsRow)
{
    connectRealtime();
    const QString second = addTask("第二个");
    addTask("第三个");
    TaskListController *list = openList({spaceId, TaskView::all});
    QAbstractItemModelTester tester(list->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return list->rows()->rowCount() == 3; }));
    settle(100);
    auto *rows = list->rows();
    // The spies separate the kinds of model change: the rename may give one dataChanged, the
    // deletion one rowsRemoved, and neither may insert, move or reset rows.
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy structure(rows, &QAbstractItemModel::layoutChanged);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(rows, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    const int titleRole = rows->roleNames().key("title");
    int at = -1;
    // The row is looked up by id so that the test does not depend on the order of the list.
    for (int i = 0; i < rows->rowCount(); ++i)
        if (rows->data(rows->index(i, 0), rows->roleNames().key("taskId")).toString() == second)
            at = i;
    ASSERT_GE(at, 0);

    runUntil(TaskRepository(api).updateTask(
        second, {task(second).taskVersion, QStringLiteral("改名"), std::nullopt, std::nullopt}));
    ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; }));
    settle(50);
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the top left index, the bottom right index and the roles; the same row in
    // both indexes means that one row was touched.
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), at);
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>().row(), at);
    EXPECT_TRUE(changed.at(0).at(2).value<QList<int>>().contains(titleRole));
    EXPECT_EQ(rows->data(rows->index(at, 0), titleRole).toString(), QStringLiteral("改名"));

    // A deleted task leaves its row alone; the others stay as they were.
    changed.clear();
    FakeTask &gone = task(second);
    gone.deletedAt = clock.now();
    service.store().recordEvent(gone, QStringLiteral("TASK_DELETED"), owner->id, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return removed.count() == 1; }));
    settle(50);
    EXPECT_EQ(removed.at(0).at(1).toInt(), at);
    EXPECT_EQ(removed.at(0).at(2).toInt(), at);
    EXPECT_EQ(changed.count(), 0);
    // These spies were not cleared after the rename, so the sum of 0 covers both events.
    EXPECT_EQ(inserted.count() + moved.count() + reset.count() + structure.count(), 0);
    EXPECT_EQ(list->state().value().items.size(), 2);
}

// The precondition count goes 0, 1, 0. Each step needs the clock moved by debounceMs, because the
// new count comes with the re-fetched page.
TEST_F(TaskListTest, ARowsCountsFollowAConfirmation)
{
    connectRealtime();
    TaskListController *list = openList({spaceId, TaskView::all});
    QAbstractItemModelTester tester(list->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return list->state().hasValue(); }));
    settle(100);
    ASSERT_EQ(list->state().value().items.value(0).counts.preconditionsConfirmed, 0);
    const int lists = listGets();

    // The member confirms the precondition.
    runUntil(memberRepo->confirm(taskId, itemId(0), {}, task().items[0].version));
    clock.advance(TaskListController::debounceMs);
    ASSERT_TRUE(service.waitForRequests(lists + 1, 5000, "/orvanes/" + spaceId + "/tasks", "GET"))
        << "the confirmation's event brings the page again";
    ASSERT_TRUE(waitUntil([&] { return list->state().value().items.value(0).counts.preconditionsConfirmed == 1; }));

    // Revoking it brings the count back.
    const QString confirmation = task().items[0].confirmations.value(0).id;
    // value(0) gives a default confirmation for an empty list, so an empty id here means that the
    // store holds no confirmation.
    ASSERT_FALSE(confirmation.isEmpty());
    runUntil(memberRepo->revoke(taskId, confirmation));
    clock.advance(TaskListController::debounceMs);
    ASSERT_TRUE(waitUntil([&] { return list->state().value().items.value(0).counts.preconditionsConfirmed == 0; }));
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

TEST_F(TaskListTest, ACachedFirstPageShowsAtOnceAndIsFetchedOnceMore)
{
    TaskRepository::ListOptions options;
    // The controller's own page size is used so that the cached answer fits the first page it asks
    // for.
    options.limit = TaskListController::pageSize;
    runUntil(TaskRepository(api).list(spaceId, TaskView::all, options));
    const int lists = listGets();
    TaskListController *list = openList({spaceId, TaskView::all});
    // The event loop does not run between the opening and this check, so the value cannot come
    // from the network.
    ASSERT_TRUE(list->state().hasValue()) << "the cached page, before any answer";
    EXPECT_EQ(list->state().value().items.size(), 1);
    ASSERT_TRUE(service.waitForRequests(lists + 1, 5000, "/orvanes/" + spaceId + "/tasks", "GET"));
    settle(50);
    EXPECT_EQ(listGets(), lists + 1);
}

// The held answer is released after the last watch has gone, once during the first load and once
// during a silent refresh. Nothing is left to read by then, so each half passes when the late
// answer runs through without a crash.
TEST_F(TaskListTest, DisposedDuringARefetchPublishesNothing)
{
    service.delayResponses(1000, onRoute("GET", "/orvanes/{id}/tasks"), 1);
    {
        auto watch = container.watch(taskListProvider({spaceId, TaskView::all}));
        ASSERT_TRUE(service.waitForRequests(1, 5000, "/orvanes/{id}/tasks", "GET"));
    }
    settle();
    clock.advance(1000);
    settle(100);

    TaskListController *list = openList({spaceId, TaskView::mine});
    ASSERT_TRUE(waitUntil([&] { return list->state().hasValue(); }));
    service.delayResponses(1000, onRoute("GET", "/orvanes/{id}/tasks"), 1);
    auto pending = list->silentRefresh();
    settle();
    watches.clear();
    settle();
    clock.advance(1000);
    settle(100);
}

// Selecting the current view emits nothing, while a real change emits once. The notifier speaks in
// strings and the provider's value is the enum, so "all" has to read back as TaskView::all.
TEST(TaskViewMode, SelectPublishesOnlyAChange)
{
    ProviderContainer container;
    auto watch = container.watch(taskViewModeProvider);
    auto *mode = container.notifier(taskViewModeProvider);
    int changes = 0;
    QObject::connect(mode, &NotifierObject::changed, mode, [&] { ++changes; });
    EXPECT_EQ(mode->view(), QStringLiteral("mine"));
    mode->select(TaskView::mine);
    EXPECT_EQ(changes, 0);
    mode->selectView(QStringLiteral("all"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(container.read(taskViewModeProvider), TaskView::all);
}

} // namespace
} // namespace orvane::test
