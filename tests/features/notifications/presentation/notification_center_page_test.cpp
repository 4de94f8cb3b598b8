// The notification center in a window over the development service: its day
// groups, what a tap marks and opens, mark-all, the paging control, and
// failures shown in the error tone.
#include "features/notifications/application/notification_registration.h"
#include "features/orvanes/api/orvane_providers.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/fake_service/fake_notifications.h"
#include "support/page/loader_requests.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Shows the notification center in a window and compares what it displays with what the fake
// service holds. SetUp registers the providers and signs in; tests then seed notifications through
// add, and openCenter loads the page that fetches them. Taps go through row, which scrolls the
// entry into view first. Results are checked on both sides: labels and sheets on the page, readAt
// at the service, and the root item's properties for tasks that were opened. Requests are
// asynchronous, so most outcomes are polled.
class NotificationCenterPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        notifications::registerNotificationProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
    }
    // Creates an entry for the signed-in user and gives back a reference to the stored object, so
    // a test can take its id or set readAt on it directly. The space id is left null; the test
    // that needs one calls create itself.
    FakeNotification &add(const char *type, boost::json::object payload, std::chrono::minutes ago,
                          std::optional<QString> taskId = std::nullopt)
    {
        FakeNotification &n = fakeNotifications(page.service())
                                  .create(me->id, QString::fromLatin1(type), std::move(payload), std::nullopt, taskId);
        // The creation time is moved back by hand, since entries made in a row would otherwise
        // share almost the same moment and could not fall into different days.
        n.createdAt = Clock::instance().now() - ago;
        return n;
    }
    QQuickItem *openCenter()
    {
        QQuickItem *root = page.loadUrl(QUrl(QStringLiteral("qrc:/notifications-test/CenterInNavigator.qml")));
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        return root;
    }
    QString text(const QString &objectName) const
    {
        // A missing item yields an empty string, so a comparison with an expected label fails with
        // a readable message instead of dereferencing null. An empty result therefore does not
        // tell a missing item from an empty one.
        QQuickItem *item = page.findOnScreen(objectName);
        return item ? item->property("text").toString() : QString();
    }
    QQuickItem *row(const QString &id)
    {
        QQuickItem *r = page.findOnScreen(QStringLiteral("notification-row-") + id);
        // A click goes to a place in the window, so a row below the visible part has to be
        // scrolled in before it is returned. Null is passed on when the row is not loaded.
        if (r)
            page.scrollIntoView(r);
        return r;
    }
    bool readInService(const QString &id)
    {
        const FakeNotification *n = fakeNotifications(page.service()).find(me->id, id);
        return n && n->readAt.has_value();
    }

    PageHarness page{QSize(480, 900)};
    FakeAccount *me = nullptr;
};

using std::chrono::hours;
using std::chrono::minutes;

TEST_F(NotificationCenterPageTest, ShowsTheServicesListInDayGroupsWithItsUnreadCount)
{
    // Local midnight today, so that "yesterday" and "earlier" are calendar days.
    const QDateTime midnight = QDateTime(QDate::currentDate(), QTime(0, 0));
    // Whole minutes, rounded down. At 10:30:45 it is 37845 s / 60 = 630, so an entry 631 minutes
    // old falls on 23:59:45 yesterday. The extra minute below is what carries it over midnight.
    const auto sinceMidnight = minutes(midnight.secsTo(QDateTime::currentDateTime()) / 60);
    add("TASK_PUBLISHED", {{"actorDisplayName", "王五"}, {"taskTitle", "周报"}}, minutes(0));
    add("TASK_COMPLETED", {{"taskTitle", "周报"}}, sinceMidnight + minutes(1)); // 23:59 yesterday
    // 49 hours before midnight is about 23:00 three days back, well clear of yesterday. The entry
    // is already read, which is why three entries give an unread count of 2.
    add("ORVANE_DELETED", {{"orvaneName", "晨光合租屋"}}, sinceMidnight + hours(49)).readAt = Clock::instance().now();
    openCenter();
    // This group holds the oldest entry, so once it is on screen the groups of the newer entries
    // can be checked without further waiting.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notifications-group-更早")));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("notifications-group-今天")));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("notifications-group-昨天")));
    EXPECT_EQ(text(QStringLiteral("notifications-unread-count")), QStringLiteral("2 条未读"));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("notifications-mark-all")));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("notifications-load-more")));
}

TEST_F(NotificationCenterPageTest, ATapMarksReadAndOpensTheTaskOrElseShowsTheDetailSheet)
{
    const QString task = add("TASK_COMPLETED", {{"taskTitle", "周报"}}, minutes(1), QStringLiteral("task-1")).id;
    const QString gone = add("ORVANE_DELETED", {{"orvaneName", "晨光合租屋"}}, minutes(2)).id;
    QQuickItem *root = openCenter();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notification-row-") + task));
    const auto opened = [root] { return root->property("tasksOpened").toInt(); };

    // This entry carries a task id, so the tap has two effects to wait for: the task opens through
    // the root item and the service records the read. The unread label then drops from 2 to 1.
    page.click(row(task));
    ASSERT_TRUE(page.waitUntil([&] { return opened() == 1; }));
    EXPECT_EQ(root->property("openedTask").toString(), QStringLiteral("task-1"));
    ASSERT_TRUE(page.waitUntil([&] { return readInService(task); }));
    EXPECT_EQ(text(QStringLiteral("notifications-unread-count")), QStringLiteral("1 条未读"));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("notification-detail-sheet")));

    // A deleted space leads nowhere: the sheet opens without "前往查看".
    runFor(250);
    page.click(row(gone));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notification-detail-body")));
    // Still 1 from the first tap: the second entry has no task id, so its tap must show the sheet
    // and leave the counter alone.
    EXPECT_EQ(opened(), 1);
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("notification-detail-action")));
    ASSERT_TRUE(page.waitUntil([&] { return readInService(gone); }));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// The pages of other features a notification leads to come when it first
// leads there: the center compiles none of them.
TEST_F(NotificationCenterPageTest, ASpacesNoticeOpensItsManagementPageCompiledOnlyThen)
{
    LoaderRequests requests;
    page.engine().addUrlInterceptor(&requests);
    // The engine belongs to the fixture and outlives this test body, while the interceptor is a
    // local. The guard is declared after it and so runs first, also when an ASSERT returns early,
    // and the engine never keeps a dangling pointer.
    const auto removeInterceptor = qScopeGuard([&] { page.engine().removeUrlInterceptor(&requests); });
    const QString spaceId = page.service().store().createSpace(QStringLiteral("晨星"), *me).id;
    // Created without the add helper because this entry needs a space id, which decides the page
    // it leads to.
    const QString notice =
        fakeNotifications(page.service()).create(me->id, QStringLiteral("ORVANE_STORAGE_WARNING"), {}, spaceId).id;
    auto *navigator = qobject_cast<OrvaneNavigator *>(openCenter());
    ASSERT_TRUE(navigator);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notification-row-") + notice));
    // A positive control: if the interceptor recorded nothing at all, the checks for absent files
    // below would pass without proving anything.
    ASSERT_TRUE(requests.files.contains(QStringLiteral("NotificationCenterPage.qml")))
        << "the interceptor sees the files the loader asks for";
    for (const char *file :
         {"OrvaneManagePage.qml", "OrvaneJoinRequestsPage.qml", "ComputeUsagePage.qml", "RemindersHubPage.qml"})
        EXPECT_FALSE(requests.files.contains(QString::fromLatin1(file))) << file;

    page.click(row(notice));
    // Depth 2 means the center with one page pushed over it. The management page is now among the
    // requested files, while the compute page is still not, so the tap loaded what it needed and
    // not the whole group.
    ASSERT_TRUE(page.waitUntil([&] { return navigator->depth() == 2; }));
    EXPECT_EQ(navigator->currentRoute()->name(), u"orvane-manage");
    EXPECT_TRUE(requests.files.contains(QStringLiteral("OrvaneManagePage.qml")));
    EXPECT_FALSE(requests.files.contains(QStringLiteral("ComputeUsagePage.qml")));
}

TEST_F(NotificationCenterPageTest, TheDetailSheetsActionClosesItAndGoesWhereTheNotificationLeads)
{
    const QString task = add("TASK_COMPLETED", {{"taskTitle", "周报"}}, minutes(1), QStringLiteral("task-7")).id;
    QQuickItem *root = openCenter();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notification-detail-btn-") + task));
    // The detail button is a separate target inside the row. A tap on the row itself would open
    // the task at once, as this entry has a task id.
    page.click(page.findOnScreen(QStringLiteral("notification-detail-btn-") + task));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notification-detail-action")));
    EXPECT_EQ(root->property("tasksOpened").toInt(), 0) << "the detail opens nothing by itself";

    runFor(250);
    page.click(page.findOnScreen(QStringLiteral("notification-detail-action")));
    ASSERT_TRUE(page.waitUntil([&] { return root->property("tasksOpened").toInt() == 1; }));
    EXPECT_EQ(root->property("openedTask").toString(), QStringLiteral("task-7"));
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("notification-detail-sheet")); }));
}

TEST_F(NotificationCenterPageTest, MarkAllReadsEverythingAndLoadMoreAddsTheNextPage)
{
    // The ages run from 40 minutes for the first entry down to 6 for the last, so the order is
    // definite. With 35 entries the first page holds 30 and leaves 5 for the next.
    for (int i = 0; i < 35; ++i)
        add("TASK_PUBLISHED", {{"taskTitle", "采购"}}, minutes(40 - i));
    openCenter();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notifications-load-more")));
    // The label counts unread rows loaded so far, not the total at the service: 30 now, and 35
    // once the second page has been added.
    EXPECT_EQ(text(QStringLiteral("notifications-unread-count")), QStringLiteral("30 条未读"));
    const QList<FakeNotification *> all = fakeNotifications(page.service()).of(me->id);
    // The last entry of the service's list lies beyond the first page. Its absence here gives the
    // later wait for the same row its meaning.
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("notification-row-") + all.last()->id));

    QQuickItem *more = page.findOnScreen(QStringLiteral("notifications-load-more"));
    page.scrollIntoView(more);
    page.click(more);
    ASSERT_TRUE(
        page.waitUntil([&] { return page.findOnScreen(QStringLiteral("notification-row-") + all.last()->id); }));
    EXPECT_EQ(text(QStringLiteral("notifications-unread-count")), QStringLiteral("35 条未读"));
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("notifications-load-more")); }));

    QQuickItem *markAll = page.findOnScreen(QStringLiteral("notifications-mark-all"));
    page.scrollIntoView(markAll);
    page.click(markAll);
    ASSERT_TRUE(page.waitUntil(
        [&] { return text(QStringLiteral("notifications-unread-count")) == QStringLiteral("全部已读"); }));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("notifications-mark-all")));
    EXPECT_EQ(fakeNotifications(page.service()).unreadCount(me->id), 0);
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(NotificationCenterPageTest, FailuresShowInTheErrorToneAndKeepTheList)
{
    const QString id = add("TASK_PUBLISHED", {{"taskTitle", "采购"}}, minutes(1)).id;
    add("TASK_UPDATED", {{"taskTitle", "采购"}}, minutes(2));
    openCenter();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notification-row-") + id));

    // Set before the tap, and for one matching request, so later calls to the service are answered
    // normally again.
    page.service().serverError(500, onRoute("POST", "/notifications/read-all"), 1);
    page.click(page.findOnScreen(QStringLiteral("notifications-mark-all")));
    // The harness collects toasts over the whole test, so the first failure brings the size to 1
    // and the second one below to 2.
    ASSERT_TRUE(page.waitUntil([&] { return page.errorToasts.size() == 1; }));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notifications-soft-error")));
    EXPECT_EQ(text(QStringLiteral("notifications-unread-count")), QStringLiteral("2 条未读"));

    // A failed mark-read on a tap turns the row unread again and says so.
    page.service().serverError(500, onRoute("POST", "/notifications/{id}/read"), 1);
    runFor(250);
    page.click(row(id));
    ASSERT_TRUE(page.waitUntil([&] { return page.errorToasts.size() == 2; }));
    // Polled because the count may read 1 for a moment while the tapped row is shown as read, and
    // returns to 2 when the failure arrives.
    ASSERT_TRUE(page.waitUntil(
        [&] { return text(QStringLiteral("notifications-unread-count")) == QStringLiteral("2 条未读"); }));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("notification-row-") + id));
}

} // namespace
} // namespace orvane::test
