// Routing a notification: one row per type, with and without a navigator,
// and whether the detail sheet offers "前往查看".
#include "features/notifications/application/notification_detail.h"
#include "features/notifications/application/notification_routing.h"
#include "features/notifications/application/notifications_controller.h"
#include "features/notifications/domain/notification_rules.h"
#include "features/notifications/domain/notification_texts.h"
#include "notifications_fixture.h"
#include "support/fake_service/fake_dev_demo.h"
#include "support/scoped_time_zone.h"

namespace orvane::test {
namespace {

using namespace orvane::notifications;

// Checks where a notification leads, what its detail sheet offers, how list rows are grouped by
// day, and how copies of the item list stay apart. The routing tests pass a Recorder as the
// navigator and a lambda that collects task ids, so a pushed screen shows up as a string and an
// opened task as an id. The sheet's offer is asked with the same ids, which lets the offer and the
// taken route be compared. The day tests set the time zone first, because the expected labels
// depend on it.
class Recorder : public NotificationNavigator {
public:
    void push(const QString &routeName, const QVariantMap &properties) override
    {
        // A route pushed without an orvaneId leaves a bare colon at the end, as in
        // "compute-usage:", since a missing key reads as an empty string.
        pushed << routeName + QStringLiteral(":") + properties.value(QStringLiteral("orvaneId")).toString();
    }
    // Holds the pushes in order. The tests compare the whole list, so an extra push fails them
    // too.
    QStringList pushed;
};

class NotificationRoutingTest : public NotificationsTest {};

// Asks about each type three times: with a navigator and both ids, without a navigator, and
// without ids. Task types go through the open callback and so return true without a navigator,
// while types that push a screen return false then.
TEST_F(NotificationRoutingTest, EveryTypeRoutesWithAndWithoutANavigator)
{
    struct Row {
        const char *type;
        bool withNavigator;    // handled with a navigator, a space id and a task id
        // Empty means that nothing was pushed, not that nothing was handled: ORVANE_JOIN_APPROVED
        // returns true and neither pushes a route nor opens a task.
        const char *pushed;    // what it pushed then
        bool withoutNavigator; // handled without a navigator
        bool canRoute;         // the sheet's "前往查看", with a space and a task id
    };
    // clang-format off
    const Row rows[] = {
        {"ORVANE_JOIN_REQUESTED", true, "orvane-join-requests:o1", false, true},
        {"ORVANE_JOIN_APPROVED", true, "", true, true},
        {"ORVANE_JOIN_REJECTED", false, "", false, false},
        {"ORVANE_STORAGE_WARNING", true, "orvane-manage:o1", false, true},
        {"COMPUTE_CREDITS_LOW", true, "compute-usage:", false, true},
        {"HOSTED_BOT_PAUSED", true, "compute-usage:", false, true},
        {"ORVANE_DELETED", false, "", false, false},
        {"ORVANE_MEMBER_REMOVED", false, "", false, false},
        {"REPORT_BOT_HANDLED", false, "", false, false},
        {"REPORT_RESOLVED", false, "", false, false},
        {"SYSTEM_ANNOUNCEMENT", false, "", false, false},
        {"TASK_PUBLISHED", true, "", true, true},
        {"TASK_URGENT", true, "", true, true},
        {"TASK_UPDATED", true, "", true, true},
        {"TASK_ASSIGNEE_ADDED", true, "", true, true},
        {"TASK_ASSIGNEE_REMOVED", true, "", true, true},
        {"ITEM_ADDED", true, "", true, true},
        {"ITEM_MODIFIED", true, "", true, true},
        {"ITEM_REMOVED", true, "", true, true},
        {"ITEM_CONFIRMATION_REVOKED", true, "", true, true},
        {"TASK_COMPLETED", true, "", true, true},
        {"TASK_CANCELLED", true, "", true, true},
        {"SOMETHING_ELSE", true, "", true, true},
    };
    // clang-format on
    const std::optional<QString> space = QStringLiteral("o1");
    // Each row gets both ids, even where its type uses neither, so a false in the table comes from
    // the type and not from a missing id.
    const std::optional<QString> task = QStringLiteral("t1");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        const QString type = QString::fromLatin1(row.type);
        // Tells the rows that must call open once with t1 from those that must not call it at all.
        // SOMETHING_ELSE pushes nothing and still returns true.
        const bool taskType = routeKindForType(type) == RouteKind::task;
        Recorder navigator;
        QStringList opened;
        const OpenTask open = [&](const QString &id) { opened << id; };
        EXPECT_EQ(routeNotification(container, &navigator, space, type, task, open), row.withNavigator);
        // Joined with commas, so a second push would show in the failure text beside the expected
        // one.
        EXPECT_EQ(navigator.pushed.join(QLatin1Char(',')).toStdString(), row.pushed);
        EXPECT_EQ(opened, taskType ? QStringList{QStringLiteral("t1")} : QStringList());
        opened.clear();
        EXPECT_EQ(routeNotification(container, nullptr, space, type, task, open), row.withoutNavigator);
        EXPECT_EQ(canDirectlyRouteNotification(task, space, type), row.canRoute);
        // Without ids: only the compute types still lead somewhere.
        const bool idless = routeKindForType(type) == RouteKind::computeUsage;
        // The task id is an empty string here, not nullopt, and must count as no id:
        // TASK_PUBLISHED returns true with t1 and false with this.
        EXPECT_EQ(routeNotification(container, &navigator, std::nullopt, type, QString(), open), idless);
        EXPECT_EQ(canDirectlyRouteNotification(QString(), std::nullopt, type), idless);
    }
    // Makes a newly known type fail until it has a row: 22 known types and the one unknown name
    // make 23 rows. Only the numbers are compared, so a row given twice could hide a missing one.
    EXPECT_EQ(std::size(rows), size_t(knownNotificationTypes().size() + 1));
}

// Follows each seeded notification that leads somewhere down to the record it names. The table
// above uses made-up ids, so it cannot notice an id that belongs to no task or to another space.
TEST_F(NotificationRoutingTest, TheDemoHasOneOfEveryTypeThatLeadsSomewhereAndEachLeadsToItsOwnData)
{
    // Seeded before the list is opened, because the wait below ends at the first loaded value and
    // that value must already hold the seeded rows.
    seedDevelopmentDemo(service, *owner, QStringLiteral("t1"));
    NotificationsController *list = open(notificationsProvider);
    ASSERT_TRUE(waitUntil([&] { return list->state().hasValue(); }));
    const QList<FakeSpace *> spaces = service.store().spacesOf(owner->id);
    // The cases below compare with spaces[0], so the test stops here unless there is exactly one
    // space.
    ASSERT_EQ(spaces.size(), 1);

    QSet<QString> leading;
    // A copy: showing a detail marks its row read, which replaces the list.
    const NotificationItems items = list->state().value().items;
    for (const AppNotification &n : items) {
        SCOPED_TRACE(n.type.toStdString());
        const bool leads = canDirectlyRouteNotification(n.taskId, n.orvaneId, n.type);
        // The center's detail icon offers "前往查看" exactly then.
        EXPECT_EQ(list->detail(n.id, true).navigates, leads);
        if (!leads)
            continue;
        leading.insert(n.type);
        Recorder navigator;
        QStringList opened;
        // Must agree with canDirectlyRouteNotification: if this returned false for a type that
        // passed the check above, the sheet would offer a button that does nothing.
        EXPECT_TRUE(routeNotification(container, &navigator, n.orvaneId, n.type, n.taskId,
                                      [&](const QString &id) { opened << id; }));
        switch (routeKindForType(n.type)) {
        case RouteKind::task: {
            // An ASSERT leaves the whole test, so first() below is never called on an empty list.
            ASSERT_EQ(opened.size(), 1);
            const FakeTask *task = service.store().task(opened.first());
            ASSERT_TRUE(task) << "a task of this start";
            // Finding the task by its id is not enough: it must also be visible to the owner and
            // not marked as deleted.
            EXPECT_TRUE(service.store().canSee(*task, owner->id));
            EXPECT_FALSE(task->deletedAt.has_value());
            // The texts name the task by the payload's title while the tap uses taskId. If the two
            // differed, a row would name one task and open another.
            EXPECT_EQ(n.payloadObject().at("taskTitle"), boost::json::value(task->title.toStdString()));
            break;
        }
        case RouteKind::joinRequests:
            EXPECT_EQ(navigator.pushed, QStringList{QStringLiteral("orvane-join-requests:") + spaces[0]->id});
            break;
        case RouteKind::manage:
            EXPECT_EQ(navigator.pushed, QStringList{QStringLiteral("orvane-manage:") + spaces[0]->id});
            break;
        // This kind pushes nothing that could be compared, so the space id on the notification
        // itself is checked.
        case RouteKind::joinApproved:
            EXPECT_EQ(n.orvaneId, spaces[0]->id);
            break;
        // Kinds that lead nowhere were skipped above, which leaves compute usage. A new kind that
        // leads somewhere also lands here and fails until it has a case, unless it pushes this
        // same route.
        default:
            EXPECT_EQ(navigator.pushed, QStringList{QStringLiteral("compute-usage:")});
        }
    }
    // Every type that can lead somewhere is there.
    QSet<QString> routable;
    // Both ids are present for each type, so the answer depends on the type alone.
    for (const QString &type : knownNotificationTypes())
        if (canDirectlyRouteNotification(QStringLiteral("t"), QStringLiteral("o"), type))
            routable.insert(type);
    // Works in both directions: a routable type missing from the demo fails, and so does a seeded
    // type that leads somewhere but is not a known type.
    EXPECT_EQ(leading, routable);
    // 11 task and item types, the join request, the join approval, the storage warning and the two
    // compute types: 11 + 5 = 16.
    EXPECT_EQ(routable.size(), 16);
}

// The last argument of from allows or forbids navigation. It turns "前往查看" on and off for a storage
// warning, while an announcement's link is offered as an action of its own and leaves navigates
// false.
TEST_F(NotificationRoutingTest, TheSheetOffersTheLinkOverNavigationAndNavigationOnlyWhenAllowed)
{
    // Sets a space but no task id, which is enough for the storage warning to have somewhere to
    // go.
    auto notification = [](const char *type, boost::json::object payload) {
        AppNotification n;
        n.id = QStringLiteral("n1");
        n.type = QString::fromLatin1(type);
        n.orvaneId = QStringLiteral("o1");
        n.payload = SharedJsonObject(std::move(payload));
        return n;
    };
    const NotificationDetail link = NotificationDetail::from(
        notification("SYSTEM_ANNOUNCEMENT", {{"actionUrl", "https://orvane.test/a"}, {"actionLabel", "去看看"}}),
        std::nullopt, true);
    EXPECT_TRUE(link.hasAction);
    EXPECT_FALSE(link.navigates);
    EXPECT_EQ(link.actionLabel, QStringLiteral("去看看"));
    EXPECT_EQ(link.actionUrl, QStringLiteral("https://orvane.test/a"));
    const NotificationDetail unlabelled = NotificationDetail::from(
        notification("SYSTEM_ANNOUNCEMENT", {{"actionUrl", "https://orvane.test/a"}}), std::nullopt, false);
    // A link without a label of its own gets this default text.
    EXPECT_EQ(unlabelled.actionLabel, QStringLiteral("查看详情"));
    const NotificationDetail http = NotificationDetail::from(
        notification("SYSTEM_ANNOUNCEMENT", {{"actionUrl", "http://orvane.test/a"}}), std::nullopt, false);
    // A plain http address is no link, and an announcement has no screen to go to instead, so no
    // action is left.
    EXPECT_FALSE(http.hasAction);
    const NotificationDetail storage =
        NotificationDetail::from(notification("ORVANE_STORAGE_WARNING", {{"orvaneName", " 家 "}}), std::nullopt, true);
    EXPECT_TRUE(storage.navigates);
    EXPECT_EQ(storage.actionLabel, QStringLiteral("前往查看"));
    EXPECT_EQ(storage.spaceName, QStringLiteral("家"));
    // The name is trimmed before it goes into the title, and since the payload has no percent, the
    // text falls back to 75%.
    EXPECT_EQ(storage.title, QStringLiteral("「家」的存储空间已用 75%"));
    // Same type and space as above with navigation forbidden, so the flag alone takes the action
    // away.
    const NotificationDetail rowTap =
        NotificationDetail::from(notification("ORVANE_STORAGE_WARNING", {}), std::nullopt, false);
    EXPECT_FALSE(rowTap.hasAction);
    EXPECT_FALSE(rowTap.hasActor);
    EXPECT_TRUE(rowTap.spaceName.isEmpty());
}

Instant at(const char *iso)
{
    // Dereferences the result directly, so it is meant for well-formed literals. They end in Z,
    // which keeps the instant the same in whichever zone is set.
    return *parseIso8601(std::string_view(iso));
}

// Yesterday must be found by calendar date, not by subtracting 24 hours. On 9 March New York's day
// starts at 04:00Z; 24 hours earlier is 23:00 on the 7th, so 04:30Z on the 8th (23:30 on the 7th)
// would wrongly become yesterday. On 2 November the day starts at 05:00Z; 24 hours earlier is
// 01:00 on the 1st, and 00:30 on the 1st would wrongly become older.
TEST(NotificationDayGroupsTest, DaysAreCalendarDatesOfTheMachinesZone)
{
    struct Case {
        const char *zone;
        const char *now;
        const char *created;
        const char *label;
    } cases[] = {
        {"Asia/Shanghai", "2026-03-10T02:00:00Z", "2026-03-09T15:59:00Z", "昨天"}, // 23:59 yesterday
        {"Asia/Shanghai", "2026-03-10T02:00:00Z", "2026-03-09T16:00:00Z", "今天"}, // 00:00 today
        {"Asia/Shanghai", "2026-03-10T02:00:00Z", "2026-03-08T10:00:00Z", "更早"},
        {"Asia/Shanghai", "2026-03-10T02:00:00Z", "2026-03-12T10:00:00Z", "今天"}, // a future day
        // The day the clocks go forward has 23 hours: yesterday is still yesterday.
        {"America/New_York", "2026-03-09T14:00:00Z", "2026-03-08T17:00:00Z", "昨天"},
        {"America/New_York", "2026-03-09T14:00:00Z", "2026-03-08T04:30:00Z", "更早"}, // 23:30 on the 7th
        // The day the clocks go back has 25 hours.
        {"America/New_York", "2026-11-02T14:00:00Z", "2026-11-01T04:30:00Z", "昨天"}, // 00:30 on the 1st
        {"America/New_York", "2026-11-02T14:00:00Z", "2026-11-02T04:30:00Z", "昨天"}, // 23:30 on the 1st
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.created);
        // Lives for one round of the loop and must exist before the label is computed, because the
        // same instant falls on different dates in the two zones.
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(dayGroupLabel(at(c.created), at(c.now)).toStdString(), c.label);
    }
}

// Groups come in the order in which their first items appear, not by date: b (older) stands before
// c (yesterday) in the list, so 更早 comes before 昨天. Later items join their group, which moves d up
// behind a and e behind b.
TEST(NotificationDayGroupsTest, GroupsFollowTheirFirstItemAndKeepTheListOrder)
{
    ScopedTimeZone zone("Asia/Shanghai");
    auto item = [](const char *id, const char *created) {
        AppNotification n;
        n.id = QString::fromLatin1(id);
        n.type = QStringLiteral("TASK_PUBLISHED");
        n.createdAt = at(created);
        return n;
    };
    // At 10:00 on the 10th in Shanghai, a and d are today, c is yesterday, and b and e are older.
    // The second c would be today, so its row would show at once if it were not dropped.
    const QList<AppNotification> items{item("a", "2026-03-10T01:00:00Z"), item("b", "2026-03-01T01:00:00Z"),
                                       item("c", "2026-03-09T01:00:00Z"), item("d", "2026-03-10T00:30:00Z"),
                                       item("e", "2026-02-01T01:00:00Z"),
                                       // a repeated id keeps its first item's row only
                                       item("c", "2026-03-10T01:30:00Z")};
    const auto rows = groupedEntries(NotificationItems(items), DayGroupBounds(at("2026-03-10T02:00:00Z")));
    QStringList order;
    // Writes each row as id, group label and a star where a group starts, so one string checks
    // order, grouping and headers together.
    for (const NotificationEntry &r : rows)
        order << r.notification.id + r.dayGroup + (r.groupStart ? QStringLiteral("*") : QString());
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("a今天* d今天 b更早* e更早 c昨天*"));
}

TEST(NotificationItemsTest, CopiesShareTheirPagesAndEachSeesOnlyItsOwnIds)
{
    auto item = [](const char *id) {
        AppNotification n;
        n.id = QString::fromLatin1(id);
        n.type = QStringLiteral("TASK_PUBLISHED");
        return n;
    };
    const auto idsOf = [](const NotificationItems &items) {
        QStringList out;
        for (const AppNotification &n : items)
            out << n.id;
        return out.join(QLatin1Char(' '));
    };
    NotificationItems first(QList<AppNotification>{item("a"), item("b")});
    // Copied before anything is appended. From here on, neither list may show what the other one
    // gains.
    NotificationItems grown = first;
    // Repeats of held ids and within the page are left out.
    EXPECT_EQ(grown.appendNew({item("b"), item("c"), item("c"), item("d")}), 2);
    EXPECT_EQ(idsOf(grown), QStringLiteral("a b c d"));
    EXPECT_EQ(idsOf(first), QStringLiteral("a b"));
    EXPECT_FALSE(first.containsId(QStringLiteral("c")));
    // The older copy grows on a line of its own: it takes "c" afresh, and
    // the newer copy does not see its "e".
    EXPECT_EQ(first.appendNew({item("c"), item("e")}), 2);
    EXPECT_EQ(idsOf(first), QStringLiteral("a b c e"));
    EXPECT_FALSE(grown.containsId(QStringLiteral("e")));
    // The e held by the older copy must not make this one look like a repeat.
    EXPECT_EQ(grown.appendNew({item("e")}), 1);
    EXPECT_EQ(idsOf(grown), QStringLiteral("a b c d e"));
    // A patch changes only this copy.
    grown.patch([](const AppNotification &n) { return n.id == QLatin1String("a"); },
                [](AppNotification &n) { n.type = QStringLiteral("TASK_URGENT"); });
    // Item a was in the list before the copy was made, so it is the row where a patch of shared
    // data would show in both.
    EXPECT_EQ(grown.find(QStringLiteral("a"))->type, QStringLiteral("TASK_URGENT"));
    EXPECT_EQ(first.find(QStringLiteral("a"))->type, QStringLiteral("TASK_PUBLISHED"));
    // A patch replaces items in place and adds none, so the count stays at a to e.
    EXPECT_EQ(grown.size(), 5);
    EXPECT_TRUE(NotificationItems().isEmpty());
}

} // namespace
} // namespace orvane::test
