// The plaza, the recycle bin and the archive against the fake service: a
// change of space, paging near the end, a first load that fails in any way,
// restoring, and failures of later pages while rows are shown.
#include "core/actions/action_state.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/application/archive/task_archive_controller.h"
#include "features/tasks/application/plaza/task_browsing_registration.h"
#include "features/tasks/application/plaza/task_plaza_controller.h"
#include "features/tasks/application/recycle_bin/task_recycle_bin_controller.h"
#include "features/tasks/application/task_state_fixture.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

namespace orvane::test {
namespace {

using namespace std::chrono;

// Shared ground for the plaza and archive tests, and the base of the recycle bin tests. It adds
// the space and browsing providers to the inherited container and offers helpers that choose a
// space, open the plaza and put tasks straight into the fake store.
class BrowsingTest : public TaskStateTest {
protected:
    void SetUp() override
    {
        TaskStateTest::SetUp();
        registerOrvaneProviders(container.registry());
        tasks::registerTaskBrowsingProviders(container.registry());
    }

    // Builds the summary from the store's own record. The space is looked up without a check, so
    // it must have been created before.
    OrvaneSummary summaryOf(const QString &id)
    {
        OrvaneSummary s;
        s.id = id;
        s.name = service.store().space(id)->name;
        s.role = OrvaneRole::owner;
        return s;
    }
    void enter(const QString &id) { container.notifier(activeOrvaneProvider)->select(summaryOf(id)); }

    // The watch is kept in watches, so it outlasts this call. The model tester follows the plaza's
    // rows from here on and, in Fatal mode, aborts the test run when the model breaks the rules of
    // Qt's item models.
    tasks::TaskPlazaController *openPlaza()
    {
        watches.push_back(container.watch(tasks::taskPlazaProvider));
        auto *plaza = container.notifier(tasks::taskPlazaProvider);
        tester = std::make_unique<QAbstractItemModelTester>(plaza->entries(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        return plaza;
    }
    // Writes to the store without a request. The owner is both creator and sole assignee, and the
    // paging test relies on these tasks showing up in the mine list.
    QString addTaskIn(const QString &space, const QString &title)
    {
        FakeTask t;
        t.orvaneId = space;
        t.title = title;
        t.createdBy = owner->id;
        t.assigneeIds = {owner->id};
        t.items = {fakeItem("ACTION", "做"), fakeItem("FINAL_CONFIRMATION", "确认")};
        return service.store().addTask(t, owner->id).id;
    }
    // A running total, so tests take a baseline and compare against it.
    int myListGets() const { return service.requestCount(QStringLiteral("/tasks/my"), "GET"); }

    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(BrowsingTest, ChangeOfSpaceResetsThePlazaAndKeepsTheMineList)
{
    // The second space gets a task of its own, so that the all view has a row to show there later
    // on.
    const QString other = service.store().createSpace(QStringLiteral("夜航"), *owner).id;
    addTaskIn(other, QStringLiteral("夜班交接"));
    auto *plaza = openPlaza();
    enter(spaceId);
    ASSERT_TRUE(
        waitUntil([&] { return plaza->hasSpace() && plaza->mode() == tasks::TaskPlazaController::Mode::List; }));
    EXPECT_EQ(plaza->view(), u"mine");
    // The mine list is asked for under one key for all spaces, not under the space just entered.
    // That is why the change of space below can leave it alone.
    EXPECT_EQ(plaza->listQuery().orvaneId, kMyAllOrvanes);

    plaza->selectStatus(1);
    plaza->setSort(1);
    plaza->setSearchOpen(true);
    plaza->setSearchText(QStringLiteral("发布"));
    // The typed text becomes the search query only after a delay on the test clock, which this
    // advance lets pass.
    clock.advance(300);
    ASSERT_EQ(plaza->searchQuery(), u"发布");
    ASSERT_TRUE(waitUntil([&] { return plaza->mode() == tasks::TaskPlazaController::Mode::SearchEmpty; }))
        << "the one match is not started: 进行中 hides it";
    EXPECT_TRUE(plaza->emptyMessage().contains(u"「进行中」"));
    EXPECT_TRUE(plaza->filtersActive());
    // Lets requests still under way finish before the baseline is taken, or they would look like
    // reloads caused by the change of space.
    settle();
    const int mineGets = myListGets();

    enter(other);
    // The checks after this wait read the values at once, so the filters must already be reset
    // when the new space id becomes visible.
    ASSERT_TRUE(waitUntil([&] { return plaza->orvaneId() == other; }));
    EXPECT_EQ(plaza->status(), 0);
    EXPECT_EQ(plaza->sort(), 0);
    EXPECT_FALSE(plaza->searchOpen());
    EXPECT_TRUE(plaza->searchQuery().isEmpty());
    EXPECT_FALSE(plaza->filtersActive());
    EXPECT_EQ(plaza->mode(), tasks::TaskPlazaController::Mode::List)
        << "the mine list is keyed by __my_all__ and stays";
    // Gives an unwanted reload the chance to show up before the counts are compared.
    settle(50);
    EXPECT_EQ(myListGets(), mineGets) << "no new first page of the mine list";

    // In the all view a change of space shows the skeleton until the new list arrives.
    plaza->selectView(QStringLiteral("all"));
    ASSERT_TRUE(
        waitUntil([&] { return plaza->view() == u"all" && plaza->mode() == tasks::TaskPlazaController::Mode::List; }));
    // Holds the new list back, so that the state between the two spaces can be seen. The delay
    // runs on the test clock and ends with the advance by 500 below.
    service.delayResponses(500, onRoute("GET", QStringLiteral("/orvanes/{id}/tasks")));
    enter(spaceId);
    ASSERT_TRUE(waitUntil([&] { return plaza->orvaneId() == spaceId; }));
    settle();
    EXPECT_EQ(plaza->mode(), tasks::TaskPlazaController::Mode::Skeleton)
        << "the other space's rows are not shown for this one";
    clock.advance(500);
    EXPECT_TRUE(waitUntil([&] { return plaza->mode() == tasks::TaskPlazaController::Mode::List; }));
}

TEST_F(BrowsingTest, PagingAsksOnceWithin320PixelsOfTheEnd)
{
    // Enough tasks to fill more than one page, yet few enough for the second page to be the last:
    // hasMore is true at first and false after one more load.
    for (int i = 0; i < 24; ++i)
        addTaskIn(spaceId, QStringLiteral("任务 %1").arg(i));
    auto *plaza = openPlaza();
    enter(spaceId);
    ASSERT_TRUE(waitUntil([&] { return plaza->mode() == tasks::TaskPlazaController::Mode::List && plaza->hasMore(); }));
    settle();
    const int before = myListGets();
    service.delayResponses(500, onRoute("GET", QStringLiteral("/tasks/my")));

    // The arguments are the position and the end of the scroll range: 679 of 1000 leaves 321
    // pixels and asks for nothing, while 680 leaves 320 and does ask. The limit itself counts as
    // near.
    plaza->scrolled(1000 - 321, 1000);
    settle();
    EXPECT_EQ(myListGets(), before) << "321 px from the end: not yet";
    plaza->scrolled(1000 - 320, 1000);
    ASSERT_TRUE(waitUntil([&] { return myListGets() == before + 1; }));
    // Both positions are within the limit, 100 and 0 pixels from the end, so it is the page still
    // loading that holds back another request.
    plaza->scrolled(900, 1000);
    plaza->scrolled(1000, 1000);
    settle();
    EXPECT_EQ(myListGets(), before + 1) << "once while the page loads";
    EXPECT_TRUE(plaza->loadingMore());

    clock.advance(500);
    ASSERT_TRUE(waitUntil([&] { return !plaza->loadingMore(); }));
    EXPECT_FALSE(plaza->hasMore());
    service.clearFaults();
    plaza->scrolled(1000, 1000);
    settle();
    EXPECT_EQ(myListGets(), before + 1) << "at the end nothing more is asked";
}

// A list whose first load fails with something other than a service error.
class BrokenTaskList : public TaskListController {
public:
    QCoro::Task<TaskListState> build(Ref ref, TaskListQuery query) override
    {
        (void)ref;
        (void)query;
        throw std::runtime_error("reader blew up");
        // Never reached, but it makes this function a coroutine. The exception is then kept in the
        // task and raised where the task is awaited; without co_return it would be thrown straight
        // out of the call.
        co_return TaskListState();
    }
};

TEST_F(BrowsingTest, AFirstLoadFailingInAnyWayShowsTheErrorNotTheSkeleton)
{
    // The override has to come before the plaza is opened, so that its first load already uses the
    // failing controller.
    container.override(taskListProvider, [] { return std::make_shared<BrokenTaskList>(); });
    auto *plaza = openPlaza();
    enter(spaceId);
    // Waits for any mode but the skeleton, so that a wrong end state is reported by the check
    // below and not as a timeout. On a timeout the number of the mode is printed.
    ASSERT_TRUE(waitUntil(
        [&] { return plaza->hasSpace() && plaza->mode() != tasks::TaskPlazaController::Mode::Skeleton; }, 3000))
        << "stuck on " << int(plaza->mode());
    EXPECT_EQ(plaza->mode(), tasks::TaskPlazaController::Mode::Error);
    EXPECT_FALSE(plaza->errorInfo().message.isEmpty());
}

class RecycleBinTest : public BrowsingTest {
protected:
    // Sets the deletion time directly in the store, counted back from the test's Clock, so tests
    // can place a task inside or outside the bin's window without waiting.
    QString deletedTask(const QString &title, hours ago)
    {
        const QString id = addTaskIn(spaceId, title);
        task(id).deletedAt = Clock::instance().now() - ago;
        return id;
    }
    // The bin is opened per space, here for spaceId. Its tester takes the place of any earlier one
    // in the same member.
    tasks::TaskRecycleBinController *openBin()
    {
        watches.push_back(container.watch(tasks::taskRecycleBinProvider(spaceId)));
        auto *bin = container.notifier(tasks::taskRecycleBinProvider(spaceId));
        tester = std::make_unique<QAbstractItemModelTester>(bin->rows(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        return bin;
    }
};

TEST_F(RecycleBinTest, RestoreSendsOnceAndReloadsBothOverviews)
{
    const QString id = deletedTask(QStringLiteral("误删的任务"), hours(2));
    deletedTask(QStringLiteral("很久以前"), hours(24 * 31));
    // Both overviews are open before the restore and have made their first requests by the time
    // the baselines are taken, so a higher count later on means a reload.
    watches.push_back(container.watch(taskOverviewProvider(spaceId)));
    watches.push_back(container.watch(taskOverviewProvider(kMyAllOrvanes)));
    auto *bin = openBin();
    ASSERT_TRUE(waitUntil([&] { return bin->mode() == tasks::TaskRecycleBinController::Mode::List; }));
    EXPECT_EQ(bin->count(), 1) << "31 days ago is out of the window";
    settle();
    const QString spaceOverview = "/orvanes/" + spaceId + "/tasks/overview";
    const int spaceCounts = service.requestCount(spaceOverview, "GET");
    const int mineCounts = service.requestCount(QStringLiteral("/tasks/my/overview"), "GET");

    // A row's own flag changes the row only: the page's content and busy
    // bindings re-run when what they show changes.
    QSignalSpy content(bin, &tasks::TaskRecycleBinController::contentChanged);
    QSignalSpy loading(bin, &tasks::TaskRecycleBinController::loadingChanged);
    // Nothing waits between here and the spy checks, so they see the state while the restore is
    // still running: the row is marked, and neither signal has fired.
    EXPECT_TRUE(bin->restore(id));
    EXPECT_FALSE(bin->restore(id)) << "a second tap while it runs sends nothing";
    EXPECT_TRUE(bin->isRestoring(id));
    EXPECT_TRUE(bin->restoring()->busy());
    EXPECT_EQ(content.count(), 0);
    EXPECT_EQ(loading.count(), 0);
    ASSERT_TRUE(waitUntil([&] { return bin->count() == 0; }));
    EXPECT_EQ(content.count(), 1) << "the row went: once";
    EXPECT_FALSE(bin->restoring()->busy());
    EXPECT_FALSE(bin->isRestoring(id));
    // Confirms from the service's side that the second tap was turned away before a request was
    // made.
    EXPECT_EQ(service.requestCount("/tasks/" + id + "/restore", "POST"), 1);
    // The overviews may reload after the row has gone, so both counts are waited for instead of
    // read once.
    EXPECT_TRUE(waitUntil([&] {
        return service.requestCount(spaceOverview, "GET") > spaceCounts &&
               service.requestCount(QStringLiteral("/tasks/my/overview"), "GET") > mineCounts;
    })) << "the space's counts and the mine view's counts both reload";
}

TEST_F(RecycleBinTest, ARefusedRestoreKeepsTheRowAndShowsTheErrorToast)
{
    const QString id = deletedTask(QStringLiteral("误删的任务"), hours(2));
    auto *bin = openBin();
    ASSERT_TRUE(waitUntil([&] { return bin->mode() == tasks::TaskRecycleBinController::Mode::List; }));
    OrvaneToast::attachHost(); // the toasts arrive as activeToast()
    // Clears a toast left from before, so that the one read below comes from this restore.
    OrvaneToast::dismiss();
    // Failures of actions reach the toasts as they do in the client.
    ActionFeedback::setErrorSink([](const std::exception_ptr &error) { OrvaneToast::error(error); });
    service.serverError(409, onRoute("POST", QStringLiteral("/tasks/{id}/restore")));
    ASSERT_TRUE(bin->restore(id));
    // The row's flag is cleared on failure too; otherwise the row would stay marked as restoring
    // after the refusal.
    ASSERT_TRUE(waitUntil([&] { return !bin->isRestoring(id); }));
    EXPECT_EQ(bin->count(), 1);
    const auto toast = OrvaneToast::activeToast().value();
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->tone, OrvaneTone::coral) << "the error tone";
    // The sink is set on the class, not on an object of this test, so it is emptied here to keep
    // it from serving later tests.
    ActionFeedback::setErrorSink({});
    OrvaneToast::dismiss();
    OrvaneToast::detachHost();
}

TEST_F(RecycleBinTest, AFailedLoadMoreOrRefreshKeepsTheRowsAndSaysSo)
{
    // 33 tasks deleted 1 to 33 hours ago, all within the window: 30 fill the first page and 3 are
    // left for the second.
    for (int i = 0; i < 33; ++i)
        deletedTask(QStringLiteral("删除 %1").arg(i), hours(1 + i));
    auto *bin = openBin();
    ASSERT_TRUE(waitUntil([&] { return bin->mode() == tasks::TaskRecycleBinController::Mode::List; }));
    ASSERT_EQ(bin->count(), 30);
    ASSERT_TRUE(bin->hasMore());

    service.serverError(500, onRoute("GET", QStringLiteral("/orvanes/{id}/tasks")));
    bin->loadMore();
    // Waits for both conditions, because an empty failure line alone cannot tell a load that is
    // still running from one that went well.
    ASSERT_TRUE(waitUntil([&] { return !bin->loading() && !bin->failureLine().isEmpty(); }));
    EXPECT_EQ(bin->count(), 30) << "the rows stay";
    EXPECT_EQ(bin->mode(), tasks::TaskRecycleBinController::Mode::List);
    EXPECT_TRUE(bin->failureLine().startsWith(u"加载失败：")) << bin->failureLine().toStdString();
    // The failed page still counts as outstanding, so the same call can be made again.
    EXPECT_TRUE(bin->hasMore());

    // The fault set above answered one request and is used up, so this retry succeeds without
    // clearing anything. It adds the 3 missing rows and does not repeat the 30 already shown.
    bin->loadMore();
    ASSERT_TRUE(waitUntil([&] { return bin->count() == 33; }));
    EXPECT_TRUE(bin->failureLine().isEmpty()) << "a load that succeeds clears the line";

    service.serverError(500, onRoute("GET", QStringLiteral("/orvanes/{id}/tasks")));
    bin->refresh();
    ASSERT_TRUE(waitUntil([&] { return !bin->loading() && !bin->failureLine().isEmpty(); }));
    EXPECT_EQ(bin->count(), 33) << "a failed refresh keeps what was shown";
}

TEST_F(BrowsingTest, ArchiveKeepsItsRowsWhenALaterPageFails)
{
    // The tasks are marked as completed directly in the store. 32 of them leave 2 for a second
    // page after the 30 rows of the first.
    for (int i = 0; i < 32; ++i)
        task(addTaskIn(spaceId, QStringLiteral("完成 %1").arg(i))).completedAt = Clock::instance().now();
    enter(spaceId);
    settle();
    watches.push_back(container.watch(tasks::taskArchiveProvider(spaceId)));
    auto *archive = container.notifier(tasks::taskArchiveProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return archive->mode() == tasks::TaskArchiveController::Mode::List; }));
    EXPECT_EQ(archive->count(), 30);
    // The archive uses the same route as the space's other task lists, and the scope in the query
    // is what selects the completed tasks.
    EXPECT_TRUE(service.requestsTo(QStringLiteral("/orvanes/{id}/tasks"), "GET").last().queryValue("scope") ==
                QStringLiteral("receipts"));

    service.serverError(503, onRoute("GET", QStringLiteral("/orvanes/{id}/tasks")));
    archive->loadMore();
    ASSERT_TRUE(waitUntil([&] { return !archive->loading() && !archive->failureLine().isEmpty(); }));
    EXPECT_EQ(archive->count(), 30);
    // A failed later page is told through the failure line and the mode stays List. The Error mode
    // is what the plaza shows when its first load fails and there are no rows to keep.
    EXPECT_EQ(archive->mode(), tasks::TaskArchiveController::Mode::List);
}

} // namespace
} // namespace orvane::test
