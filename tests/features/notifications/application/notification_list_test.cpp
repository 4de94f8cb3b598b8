// The notification list and the unread count against the development
// service: bursts of realtime events, paging, and marking read while other
// answers arrive in between.
#include "core/errors/api_exception.h"
#include "features/notifications/api/unread_count_controller.h"
#include "features/notifications/application/notifications_controller.h"
#include "notifications_fixture.h"
#include "support/scoped_time_zone.h"

#include <QAbstractItemModelTester>

namespace orvane::test {
namespace {

using namespace orvane::notifications;

class NotificationListTest : public NotificationsTest {
protected:
    NotificationsController *openList()
    {
        NotificationsController *list = open(notificationsProvider);
        EXPECT_TRUE(waitUntil([&] { return list->state().hasValue(); }));
        tester = std::make_unique<QAbstractItemModelTester>(list->rows(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        return list;
    }
    UnreadCountController *openCount()
    {
        UnreadCountController *count = open(unreadCountProvider);
        EXPECT_TRUE(waitUntil([&] { return count->state().hasValue() && !count->state().isLoading(); }));
        return count;
    }
    QStringList ids(NotificationsController *list) const
    {
        QStringList out;
        for (const AppNotification &n : list->state().value().items)
            out << n.id;
        return out;
    }
    // The rows as patched equal the rows a rebuild of the same list gives.
    void expectRowsAsRebuilt(NotificationsController *list) const
    {
        const auto *model = static_cast<const KeyedListModel<NotificationEntry> *>(list->rows());
        const auto rebuilt = groupedEntries(
            list->state().value().items,
            DayGroupBounds(std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now())));
        ASSERT_EQ(model->rows().size(), rebuilt.size());
        for (size_t i = 0; i < rebuilt.size(); ++i)
            EXPECT_TRUE(model->rows()[i] == rebuilt[i]) << "row " << i;
    }
    bool isRead(NotificationsController *list, const QString &id) const
    {
        const auto n = list->find(id);
        return n && !n->unread();
    }
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(NotificationListTest, ABurstOfEventsReloadsOnce220msAfterTheLastAndRaisesTheCount)
{
    add("TASK_PUBLISHED");
    add("TASK_PUBLISHED");
    connectRealtime();
    NotificationsController *list = openList();
    UnreadCountController *count = openCount();
    EXPECT_EQ(count->count(), 2);
    const int before = listGets();

    for (int i = 0; i < 5; ++i) {
        add("TASK_UPDATED", {{"actorDisplayName", "乙"}});
        settle();
        clock.advance(i < 4 ? 45 : 0); // five events within 200 ms
    }
    EXPECT_EQ(count->count(), 7);
    clock.advance(219);
    settle(50);
    EXPECT_EQ(listGets(), before);
    clock.advance(1);
    ASSERT_TRUE(service.waitForRequests(before + 1, 5000, "/notifications", "GET"));
    ASSERT_TRUE(waitUntil([&] { return list->state().value().items.size() == 7; }));
    clock.advance(1000);
    settle(50);
    EXPECT_EQ(listGets(), before + 1);
    EXPECT_EQ(list->unreadCount(), 7);
    EXPECT_EQ(list->rows()->rowCount(), 7);
}

TEST_F(NotificationListTest, AnEventBeforeTheCountHasLoadedChangesNothing)
{
    connectRealtime();
    service.delayResponses(5000, onRoute("GET", "/notifications/unread-count"), 1);
    UnreadCountController *count = open(unreadCountProvider);
    ASSERT_TRUE(service.waitForRequests(1, 5000, "/notifications/unread-count", "GET"));
    add("TASK_PUBLISHED");
    settle();
    EXPECT_FALSE(count->state().hasValue());
    clock.advance(5000);
    ASSERT_TRUE(waitUntil([&] { return count->state().hasValue(); }));
    EXPECT_EQ(count->count(), 0);
    // Once a count is known, events raise it.
    add("TASK_PUBLISHED");
    settle();
    EXPECT_EQ(count->count(), 1);
}

TEST_F(NotificationListTest, LoadMoreAppendsOnlyNewIdsAndDropsAPageOfAReplacedList)
{
    for (int i = 0; i < 35; ++i)
        add("TASK_PUBLISHED", {{"taskTitle", "t"}}, 100 - i);
    NotificationsController *list = openList();
    ASSERT_EQ(ids(list).size(), 30);
    EXPECT_TRUE(list->hasMore());

    // A newer one shifts the service's pages by one: the next page repeats the last held id.
    add("TASK_URGENT");
    runUntil(list->loadMore());
    QStringList got = ids(list);
    EXPECT_EQ(got.size(), 35);
    EXPECT_EQ(QSet<QString>(got.begin(), got.end()).size(), 35);
    EXPECT_FALSE(list->hasMore());
    expectRowsAsRebuilt(list);
    // With no cursor it sends nothing.
    const int before = listGets();
    runUntil(list->loadMore());
    EXPECT_EQ(listGets(), before);

    // A refresh lands while a further page is on its way: that page belonged to
    // the old list and is dropped.
    runUntil(list->refresh());
    ASSERT_EQ(ids(list).size(), 30);
    service.delayResponses(2000, onRoute("GET", "/notifications"), 1);
    auto more = list->loadMore();
    settle();
    EXPECT_TRUE(list->loadingMore());
    // A second request while one is loading sends nothing.
    runUntil(list->loadMore());
    EXPECT_EQ(listGets(), before + 2);
    add("ITEM_ADDED");
    runUntil(list->refresh());
    const QStringList refreshed = ids(list);
    clock.advance(2000);
    runUntil(std::move(more));
    EXPECT_EQ(ids(list), refreshed);
    EXPECT_TRUE(list->hasMore());
    EXPECT_FALSE(list->loadingMore());
}

TEST_F(NotificationListTest, AFurtherPageJoinsTheEndsOfItsDayGroupsAsARebuildWould)
{
    // The service's order is its own: the second page brings rows of today
    // (a group in the middle), of an older day (the last group) and of
    // yesterday (a group the first page does not have).
    const int day = 60 * 24;
    for (const int minutesAgo : {1, day + 1, 5 * day, 2})
        add("ITEM_ADDED", {}, minutesAgo);
    for (int i = 0; i < 30; ++i)
        add("TASK_PUBLISHED", {}, i % 2 ? 3 * day : 5 + i);
    NotificationsController *list = openList();
    expectRowsAsRebuilt(list);
    runUntil(list->loadMore());
    EXPECT_EQ(ids(list).size(), 34);
    expectRowsAsRebuilt(list);
    // Marking one of them read words that row anew.
    runUntil(list->markRead(ids(list).last()));
    expectRowsAsRebuilt(list);
}

TEST_F(NotificationListTest, TheDayGroupsMoveOnAtLocalMidnightWithoutALoad)
{
    ScopedTimeZone zone("Asia/Shanghai");
    // 23:50 local time on the day before the clock's start, so that the
    // session issued at the start is still valid.
    const auto msOf = [](Clock::TimePoint t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    };
    const QDate day = QDateTime::fromMSecsSinceEpoch(msOf(clock.now()), Qt::LocalTime).date().addDays(-1);
    clock.setWallTime(Clock::TimePoint(std::chrono::milliseconds(QDateTime(day, QTime(23, 50)).toMSecsSinceEpoch())));
    add("TASK_UPDATED", {}, 24 * 60);   // 23:50 the day before
    add("TASK_COMPLETED", {}, 20 * 60); // 03:50
    add("TASK_PUBLISHED", {}, 5);       // 23:45, the first row
    NotificationsController *list = openList();
    const auto groups = [list] {
        QStringList out;
        for (const NotificationEntry &e : static_cast<const KeyedListModel<NotificationEntry> *>(list->rows())->rows())
            out << e.dayGroup;
        return out.join(QLatin1Char(' ')).toStdString();
    };
    const int gets = listGets();
    EXPECT_EQ(groups(), "今天 今天 昨天");
    clock.advance(9 * 60 * 1000 + 59 * 1000); // 23:59:59
    EXPECT_EQ(groups(), "今天 今天 昨天");
    clock.advance(2000); // past midnight
    EXPECT_EQ(groups(), "昨天 昨天 更早");
    expectRowsAsRebuilt(list);
    // And the next midnight too.
    clock.advance(24 * 3600 * 1000);
    EXPECT_EQ(groups(), "更早 更早 更早");
    EXPECT_EQ(listGets(), gets);
}

TEST_F(NotificationListTest, AFailedMarkReadRevertsOnlyThatItemInTheListAsItIsNow)
{
    const QString a = add("TASK_PUBLISHED", {}, 3).id;
    const QString b = add("TASK_PUBLISHED", {}, 2).id;
    const QString c = add("TASK_PUBLISHED", {}, 1).id;
    connectRealtime();
    NotificationsController *list = openList();
    EXPECT_EQ(list->unreadCount(), 3);

    service.delayResponses(1000, onRoute("POST", "/notifications/{id}/read"), 1);
    service.serverError(500, onRoute("POST", "/notifications/{id}/read"), 1);
    auto marking = list->markRead(a);
    settle();
    EXPECT_TRUE(isRead(list, a));
    EXPECT_TRUE(list->marking());
    // Meanwhile b was read elsewhere and the list was refreshed.
    store().find(owner->id, b)->readAt = Clock::instance().now();
    add("ITEM_REMOVED");
    settle();
    clock.advance(NotificationsController::refreshDelayMs);
    ASSERT_TRUE(waitUntil([&] { return ids(list).size() == 4; }));
    clock.advance(1000);
    EXPECT_THROW(runUntil(std::move(marking)), ApiException);
    EXPECT_FALSE(isRead(list, a));
    EXPECT_TRUE(isRead(list, b));
    EXPECT_FALSE(isRead(list, c));
    EXPECT_EQ(ids(list).size(), 4);
    EXPECT_FALSE(list->softError().isEmpty());
    EXPECT_FALSE(list->marking());
    expectRowsAsRebuilt(list);

    // Read or unknown ids send nothing.
    const int posts = service.requestCount("/notifications/{id}/read", "POST");
    runUntil(list->markRead(b));
    runUntil(list->markRead(QStringLiteral("nope")));
    EXPECT_EQ(service.requestCount("/notifications/{id}/read", "POST"), posts);
    // A success clears the soft error only at the next page load; the item stays read.
    runUntil(list->markRead(c));
    EXPECT_TRUE(isRead(list, c));
}

TEST_F(NotificationListTest, AMarkReadStaysOverARefreshThatAnsweredWhileItRan)
{
    const QString a = add("TASK_PUBLISHED", {}, 2).id;
    add("TASK_PUBLISHED", {}, 1);
    NotificationsController *list = openList();

    // The refresh reads the list before the service marks a, and answers after.
    service.delayResponses(500, onRoute("GET", "/notifications"), 1);
    auto refreshing = list->refresh();
    settle();
    service.delayResponses(1000, onRoute("POST", "/notifications/{id}/read"), 1);
    auto marking = list->markRead(a);
    settle();
    clock.advance(500);
    runUntil(std::move(refreshing));
    clock.advance(1000);
    runUntil(std::move(marking));
    EXPECT_TRUE(isRead(list, a));
    EXPECT_EQ(list->unreadCount(), 1);
    EXPECT_FALSE(list->marking());
    expectRowsAsRebuilt(list);
}

TEST_F(NotificationListTest, MarkAllReadPatchesTheListAsItIsWhenItAnswers)
{
    add("TASK_PUBLISHED", {}, 2);
    add("TASK_PUBLISHED", {}, 1);
    connectRealtime();
    NotificationsController *list = openList();

    // A failure leaves every item as it was, and keeps what a realtime refresh brought meanwhile.
    service.delayResponses(1000, onRoute("POST", "/notifications/read-all"), 1);
    service.serverError(500, onRoute("POST", "/notifications/read-all"), 1);
    auto failing = list->markAllRead();
    settle();
    add("ITEM_ADDED");
    settle();
    clock.advance(NotificationsController::refreshDelayMs);
    ASSERT_TRUE(waitUntil([&] { return ids(list).size() == 3; }));
    clock.advance(1000);
    EXPECT_THROW(runUntil(std::move(failing)), ApiException);
    EXPECT_EQ(ids(list).size(), 3);
    EXPECT_EQ(list->unreadCount(), 3);
    EXPECT_FALSE(list->softError().isEmpty());
    EXPECT_FALSE(list->marking());

    // A success marks what the list held; one that arrived after the request stays unread.
    service.delayResponses(1000, onRoute("POST", "/notifications/read-all"), 1);
    auto marking = list->markAllRead();
    settle();
    EXPECT_TRUE(list->marking());
    const QString late = add("TASK_URGENT").id;
    settle();
    clock.advance(NotificationsController::refreshDelayMs);
    ASSERT_TRUE(waitUntil([&] { return ids(list).size() == 4; }));
    EXPECT_TRUE(list->marking());
    clock.advance(1000);
    runUntil(std::move(marking));
    EXPECT_EQ(ids(list).size(), 4);
    EXPECT_EQ(list->unreadCount(), 1);
    EXPECT_FALSE(isRead(list, late));
    EXPECT_FALSE(list->marking());
    expectRowsAsRebuilt(list);
}

TEST_F(NotificationListTest, AFailedFirstLoadIsTheErrorAndRefreshLoadsAfresh)
{
    service.serverError(500, onRoute("GET", "/notifications"), 1);
    NotificationsController *list = open(notificationsProvider);
    ASSERT_TRUE(waitUntil([&] { return !list->error().isEmpty(); }));
    add("TASK_PUBLISHED");
    runUntil(list->refresh());
    ASSERT_TRUE(waitUntil([&] { return list->state().hasValue() && !list->state().isLoading(); }));
    EXPECT_EQ(ids(list).size(), 1);
    // A later failure keeps the list and sets the soft error.
    service.serverError(500, onRoute("GET", "/notifications"), 1);
    EXPECT_THROW(runUntil(list->refresh()), ApiException);
    EXPECT_EQ(ids(list).size(), 1);
    EXPECT_FALSE(list->softError().isEmpty());
}

} // namespace
} // namespace orvane::test
