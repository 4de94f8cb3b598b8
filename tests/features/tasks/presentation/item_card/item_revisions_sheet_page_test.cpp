// The revisions sheet against the fake service, through the task repository
// of the page's own container.
#include "features/tasks/application/item_revisions_controller.h"
#include "features/tasks/application/task_registration.h"
#include "support/page/page_harness.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// The store is filled before the page loads, and the test then follows one list through both
// pages: 20 rows first, the other 5 after the button is pressed.
TEST(ItemRevisionsSheetPageTest, LoadsNewestFirstAndAppendsOlderPagesOnDemand)
{
    PageHarness page;
    registerTaskProviders(page.container().registry());
    const FakeAccount *me = page.signInWithDemo();
    ASSERT_TRUE(me);
    ASSERT_FALSE(page.service().store().tasks().isEmpty());
    FakeTask &task = page.service().store().tasks().first();
    ASSERT_FALSE(task.items.isEmpty());
    // A reference into the fake store, as `task` is, so the edits below change what the service
    // holds. They have to come before page.load for the first request to find them.
    FakeItem &item = task.items.first();
    // 24 more edits: 25 revisions, the newest current.
    for (qint64 v = 2; v <= 25; ++v)
        item.revisions.append(FakeRevision{
            v, std::nullopt, QStringLiteral("第%1稿").arg(v), {}, me->id, item.revisions.first().changedAt});
    // Matches the last version the loop appended; the newest row is expected to be marked current
    // below.
    item.version = 25;
    item.edited = true;

    QQuickItem *sheet = page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("ItemRevisionsSheet"),
                                  {{"taskId", task.id}, {"itemId", item.id}, {"itemTitle", QStringLiteral("  ")}});
    ASSERT_TRUE(sheet) << page.loadErrors().toStdString();
    auto *controller = sheet->property("controller").value<ItemRevisionsController *>();
    ASSERT_TRUE(controller);
    // Attached before the wait, so that the later append is checked as well as the first page; a
    // broken model signal aborts the run at once.
    QAbstractItemModelTester tester(controller->revisions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(page.waitFor(controller, "loading", false));
    EXPECT_EQ(controller->body(), ItemRevisionsController::Body::Content);
    // The title passed in is only blanks, and the sheet is expected to show its general line
    // instead.
    EXPECT_EQ(sheet->property("subtitle").toString(), "最新的修订排在最前");
    ASSERT_EQ(controller->revisions()->rowCount(), 20);
    const ItemRevisionEntry newest = controller->rows()->rows().at(0);
    EXPECT_EQ(newest.version, 25);
    EXPECT_TRUE(newest.isCurrent);
    EXPECT_TRUE(controller->hasMore());

    // The button that ends the list runs its action as a press would.
    QQuickItem *more = page.find(QStringLiteral("revisions-more"));
    ASSERT_TRUE(more);
    ASSERT_TRUE(page.waitUntil([&] { return more->isVisible(); }));
    EXPECT_EQ(more->property("text").toString(), "加载更早修订");
    ASSERT_TRUE(QMetaObject::invokeMethod(more, "clicked"));
    // Read straight after the click, with no wait between, so the label must change before any
    // answer arrives.
    EXPECT_EQ(more->property("text").toString(), "正在加载…");
    ASSERT_TRUE(page.waitUntil([&] { return controller->revisions()->rowCount() == 25; }));
    EXPECT_FALSE(controller->hasMore());
    // Row 24 holds version 25 - 24 = 1: the older page went in after the first one, still in
    // descending order.
    EXPECT_EQ(controller->rows()->rows().at(24).version, 1);
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// Neither id exists in the store, so loading has to end in the error body with a message and a way
// to retry, not in an empty list.
TEST(ItemRevisionsSheetPageTest, AnUnknownItemShowsTheErrorAndRetry)
{
    PageHarness page;
    registerTaskProviders(page.container().registry());
    ASSERT_TRUE(page.signIn());
    QQuickItem *sheet = page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("ItemRevisionsSheet"),
                                  {{"taskId", QStringLiteral("no-such-task")}, {"itemId", QStringLiteral("x")}});
    ASSERT_TRUE(sheet) << page.loadErrors().toStdString();
    auto *controller = sheet->property("controller").value<ItemRevisionsController *>();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitFor(controller, "loading", false));
    EXPECT_EQ(controller->body(), ItemRevisionsController::Body::Error);
    EXPECT_FALSE(controller->error().isEmpty());
    EXPECT_TRUE(page.waitUntil([&] { return page.shown(QStringLiteral("revisions-retry")) != nullptr; }));
}

} // namespace
