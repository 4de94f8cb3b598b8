// The reminders hub: its tiles, routes and list actions as rules, and its
// controller against the fake service (the summary, the refresh, deleting a
// list, opening pages and the search).

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/local_notifications/fake_local_notification_service.h"
#include "core/local_notifications/local_notification_providers.h"
#include "features/live_feature_fixture.h"
#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_list_editor_controller.h"
#include "features/reminders/application/reminders_hub_controller.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/motion/haptics.h"
#include "support/fake_service/fake_reminders.h"
#include "support/test_auth_controller.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reminders;
using namespace orvane::test;
using namespace std::chrono;
using Tone = ReminderHubTile::Tone;

namespace {

// Tests the hub first as rules, then as a live controller. The rule tests pass hand-made summaries
// and lists to free functions and compare the tiles, routes and actions that come back, taking the
// expected colours from the current reminder palette. The controller tests open the hub in a
// container wired to a fake service, wait for its first summary, then act on it and watch its
// models, signals, haptics and the requests that reached the service. Delayed responses are
// released by advancing the test clock, so a request can be held in flight while a second action
// is tried.
const AppV2Palette &palette()
{
    return currentReminderPalette();
}

// Runs the same counts with 0, 1 and 3 overdue. With 0 the today tile is Accent without a note;
// with 3 it is Danger with 含 3 项逾期. The other three tiles must stay the same throughout, 计划 being
// Danger even when nothing is overdue.
TEST(RemindersHubRulesTest, TilesFollowTheCountsAndTodayTurnsDangerWhileAnythingIsOverdue)
{
    struct Case {
        int overdue;
        Tone todayTone;
        const char *note;
    } cases[] = {{0, Tone::Accent, ""}, {1, Tone::Danger, "含 1 项逾期"}, {3, Tone::Danger, "含 3 项逾期"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.overdue);
        ReminderSummary summary;
        // Each count is a different number, so a tile that took its neighbour's count would be
        // noticed.
        summary.todayCount = 5;
        summary.overdueCount = c.overdue;
        summary.scheduledCount = 7;
        summary.allPendingCount = 11;
        summary.flaggedCount = 2;
        const QList<ReminderHubTile> tiles = reminderHubTiles(summary, palette());
        // The size has to be right before the loop indexes the tiles.
        ASSERT_EQ(tiles.size(), 4);
        // Row one 今天 and 计划, row two 全部 and 旗标.
        const struct {
            const char *key, *label, *icon;
            int count;
            Tone tone;
            const char *route;
        } expected[] = {{"smart-today", "今天", "today", 5, c.todayTone, "reminder-view-today"},
                        {"smart-scheduled", "计划", "calendar", 7, Tone::Danger, "reminder-view-scheduled"},
                        {"smart-all", "全部", "inbox", 11, Tone::Accent, "reminder-view-all"},
                        {"smart-flagged", "旗标", "flag", 2, Tone::Warning, "reminder-view-flagged"}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(expected[i].key);
            const ReminderHubTile &t = tiles[i];
            EXPECT_EQ(t.key, QString::fromUtf8(expected[i].key));
            EXPECT_EQ(t.label, QString::fromUtf8(expected[i].label));
            EXPECT_EQ(t.icon, QString::fromUtf8(expected[i].icon));
            EXPECT_EQ(t.count, expected[i].count);
            EXPECT_EQ(t.tone, expected[i].tone);
            EXPECT_EQ(t.color, reminderToneColor(palette(), expected[i].tone));
            // Today is the first tile and the one tile that may carry a note.
            EXPECT_EQ(t.note, i == 0 ? QString::fromUtf8(c.note) : QString());
            // The page opens in the tile's colour of the moment.
            const ReminderListRoute route = reminderTileRoute(t);
            // The route copies title and colour from the tile it is given. A today tile in the
            // danger colour therefore opens a page in the danger colour, with no second look at
            // the summary.
            EXPECT_EQ(route.title, t.label);
            EXPECT_EQ(route.accent, t.color);
            EXPECT_EQ(route.routeName, QString::fromUtf8(expected[i].route));
            EXPECT_TRUE(route.listId.isEmpty());
            EXPECT_TRUE(route.search.isEmpty());
        }
    }
    // Keeps the colour checks above meaningful: if both tones gave one colour, a tile with the
    // wrong tone would still pass them.
    EXPECT_NE(reminderToneColor(palette(), Tone::Danger), reminderToneColor(palette(), Tone::Accent));
}

TEST(RemindersHubRulesTest, CompletedListAndSearchRoutes)
{
    const ReminderListRoute completed = reminderCompletedRoute(palette());
    EXPECT_EQ(completed.title, QStringLiteral("已完成"));
    EXPECT_EQ(completed.accent, palette().success);
    EXPECT_TRUE(completed.completedView());
    EXPECT_EQ(completed.routeName, QStringLiteral("reminder-view-completed"));

    ReminderList list;
    list.id = QStringLiteral("lst_7");
    list.name = QStringLiteral("购物清单");
    // A list stores a colour key, not a colour. The palette turns mint into its success colour,
    // which the route then carries as accent.
    list.color = QStringLiteral("mint");
    const ReminderListRoute ofList = reminderListRouteOf(list, palette());
    EXPECT_EQ(ofList.title, QStringLiteral("购物清单"));
    EXPECT_EQ(ofList.accent, palette().success);
    // A list's page is chosen by its id and leaves the view empty, the reverse of a tile's route,
    // which has a view and no list id.
    EXPECT_TRUE(ofList.view.isEmpty());
    EXPECT_EQ(ofList.listId, QStringLiteral("lst_7"));
    EXPECT_EQ(ofList.routeName, QStringLiteral("reminder-list-lst_7"));

    // Tabs and line breaks count as blank too, and a blank search has no route at all, not a route
    // with an empty search.
    for (const char *blank : {"", "   ", "\t \n"})
        EXPECT_FALSE(reminderSearchRoute(QString::fromUtf8(blank), palette())) << blank;
    // Trimming touches the ends alone: two leading spaces and one trailing go, while the space
    // inside stays, so the search is 报销 单.
    const std::optional<ReminderListRoute> search = reminderSearchRoute(QStringLiteral("  报销 单 "), palette());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->title, QStringLiteral("搜索：报销 单"));
    EXPECT_EQ(search->search, QStringLiteral("报销 单"));
    // A search looks through the all view, so it is not bound to the list or tile last opened.
    EXPECT_EQ(search->view, QStringLiteral("all"));
    EXPECT_EQ(search->accent, palette().accent);
    EXPECT_EQ(search->routeName, QStringLiteral("reminder-search"));
    // The trimmed text must also reach the query sent for the listing, not just the title.
    EXPECT_EQ(search->query().search, std::optional<QString>(QStringLiteral("报销 单")));
}

// The default list takes in the reminders of deleted lists, as the delete action's note says, so
// it is offered no delete action itself.
TEST(RemindersHubRulesTest, TheDefaultListOffersOnlyEditing)
{
    ReminderList list;
    list.isDefault = true;
    const QList<ReminderListAction> own = reminderListActions(list);
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0].value, QStringLiteral("edit"));
    EXPECT_EQ(own[0].label, QStringLiteral("编辑列表"));
    EXPECT_FALSE(own[0].destructive);

    list.isDefault = false;
    const QList<ReminderListAction> other = reminderListActions(list);
    ASSERT_EQ(other.size(), 2);
    // Editing is the same action for both kinds of list; the other list merely gains delete after
    // it.
    EXPECT_EQ(other[0], own[0]);
    EXPECT_EQ(other[1].value, QStringLiteral("delete"));
    EXPECT_EQ(other[1].label, QStringLiteral("删除列表"));
    EXPECT_EQ(other[1].note, QStringLiteral("其下提醒会保留并自动迁入默认列表"));
    EXPECT_TRUE(other[1].destructive);
}

// The live fixture for the hub controller. It signs in through a test auth controller, swaps in a
// fake notification service and records haptics, so the tests see the controller's effects without
// touching the device.
class RemindersHubTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override
    {
        registerReminderProviders(registry);
        // The session carries the token and user id the base fixture already holds, so the hub's
        // requests are accepted by the fake service as coming from the owner.
        AuthSession s;
        s.accessToken = session->token;
        s.user.id = owner->id;
        // The test auth controller takes its starting session from this static member, so it is
        // set before the provider can build one.
        TestAuthController::initial = s;
        container.override(authControllerProvider, [] { return std::make_unique<TestAuthController>(); });
        // The container receives the same object the fixture keeps in local, not a second fake.
        container.override(localNotificationServiceProvider, std::shared_ptr<LocalNotificationService>(local));
        // The handler captures this fixture and is set through a static function, so it must be
        // removed before the fixture goes; TearDown does that.
        Haptics::setHandler([this](Haptics::Kind kind) { haptics.push_back(kind); });
    }
    void TearDown() override
    {
        // Both handlers would outlive the test and may refer to its objects, so they are cleared
        // before the base fixture is torn down.
        Haptics::setHandler({});
        ActionFeedback::setErrorSink({});
        LiveFeatureTest::TearDown();
    }

    FakeReminders &reminders() { return fakeReminders(service); }
    // Stores a reminder directly in the service, without a request, and returns the service's own
    // record. Without a list id the draft names no list, which leaves the choice to the service.
    FakeReminder &addReminder(const QString &title, std::optional<Instant> at = std::nullopt,
                              std::optional<QString> listId = std::nullopt)
    {
        FakeReminderDraft d;
        d.title = title;
        d.listId = std::move(listId);
        FakeReminder &r = reminders().add(owner->id, std::move(d));
        // The time is written onto the stored record after it was added, so the service has to be
        // told through touched that the record changed.
        if (at) {
            r.remindAt = at;
            reminders().touched(r, true);
        }
        return r;
    }
    // The hub, open, with its first summary.
    RemindersHubController *openHub()
    {
        RemindersHubController *hub = open(remindersHubProvider);
        // A function that returns a value cannot use the ASSERT macros. A missing hub is recorded
        // here and returned as null, which is why callers assert on the result again.
        EXPECT_TRUE(hub);
        if (hub) {
            EXPECT_TRUE(waitUntil([&] { return hub->phase() == RemindersHubController::Phase::Loaded; }));
        }
        return hub;
    }
    // Counts summary loads since the start of the test. Tests compare it with an earlier reading,
    // because opening the hub has already made one.
    int summaryRequests() const { return service.requestCount(QStringLiteral("/reminders/summary"), "GET"); }

    std::shared_ptr<FakeLocalNotificationService> local = std::make_shared<FakeLocalNotificationService>();
    std::vector<Haptics::Kind> haptics;
};

TEST_F(RemindersHubTest, ShowsTheSummaryWithItsListsAndOpensTheTodayTileInTheColourOfTheMoment)
{
    // The clock's time is cast to microseconds, the precision of the service's instants, so that
    // offsets from it can be stored unchanged.
    const Instant now = time_point_cast<microseconds>(clock.now());
    const QString work =
        reminders().addList(owner->id, QStringLiteral("工作"), QStringLiteral("coral"), QStringLiteral("work")).id;
    addReminder(QStringLiteral("明天的事"), now + hours(30), work);
    RemindersHubController *hub = openHub();
    ASSERT_TRUE(hub);
    // The testers stay attached for the whole test and abort on a broken model signal or index, so
    // the refresh below is covered as well as the first fill.
    QAbstractItemModelTester tilesTester(hub->tiles(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester listsTester(hub->lists(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(hub->titleCount(), 1);
    EXPECT_EQ(hub->tileRows().rows()[0].tone, Tone::Accent);
    EXPECT_TRUE(hub->tileRows().rows()[0].note.isEmpty());

    // The default list first, in the service's order; counts only from 1.
    ASSERT_EQ(hub->listCount(), 2);
    const auto &rows = hub->listRows().rows();
    EXPECT_TRUE(rows[0].isDefault);
    EXPECT_TRUE(rows[0].first);
    EXPECT_EQ(rows[0].pendingCount, 0);
    // The service sends icon and colour as keys. The row translates them: the list stored with
    // work and coral shows briefcase and the danger colour.
    EXPECT_EQ(rows[0].icon, QStringLiteral("checklist"));
    EXPECT_EQ(rows[0].accent, palette().accent);
    EXPECT_EQ(rows[1].listId, work);
    EXPECT_FALSE(rows[1].first);
    EXPECT_EQ(rows[1].pendingCount, 1);
    EXPECT_EQ(rows[1].icon, QStringLiteral("briefcase"));
    EXPECT_EQ(rows[1].accent, palette().danger);

    // Three overdue: the tile turns and its page opens in the danger colour.
    for (int i = 0; i < 3; ++i)
        addReminder(QStringLiteral("逾期 %1").arg(i), now - minutes(5 + i));
    hub->refresh();
    // Waits for the new count and for the end of the refresh, so that the tile is read once the
    // reload has settled.
    ASSERT_TRUE(waitUntil([&] { return hub->summary().overdueCount == 3 && !hub->refreshing(); }));
    EXPECT_EQ(hub->tileRows().rows()[0].note, QStringLiteral("含 3 项逾期"));
    QSignalSpy routes(hub, &RemindersHubController::routeRequested);
    // Drops what was recorded so far, leaving the haptics of the five calls below.
    haptics.clear();
    hub->openTile(QStringLiteral("smart-today"));
    hub->openList(work);
    hub->openCompleted();
    // An unknown tile key and a list id that is not in the summary request no route. Five calls
    // therefore give three routes, and three haptics.
    hub->openTile(QStringLiteral("smart-nothing"));
    hub->openList(QStringLiteral("lst_gone"));
    ASSERT_EQ(routes.size(), 3);
    const auto today = routes[0][0].value<ReminderListRoute>();
    EXPECT_EQ(today.accent, palette().danger);
    EXPECT_EQ(today.view, QStringLiteral("today"));
    EXPECT_EQ(routes[1][0].value<ReminderListRoute>().routeName, QStringLiteral("reminder-list-") + work);
    EXPECT_EQ(routes[2][0].value<ReminderListRoute>().routeName, QStringLiteral("reminder-view-completed"));
    // A selection haptic before each push, none for what opens nothing.
    EXPECT_EQ(haptics, std::vector<Haptics::Kind>(3, Haptics::Kind::selectionClick));
}

TEST_F(RemindersHubTest, WithoutListsOrPendingRemindersTheTitleHasNoCountAndNoListRows)
{
    // A summary as the service may send it: no lists at all.
    service.on("GET", QStringLiteral("/reminders/summary"), [this](const FakeRequest &r) {
        // The replaced handler still demands a signed-in user, as the service's other routes do
        // for the hub.
        service.requireUser(r);
        return service.ok(boost::json::object{{"todayCount", 0},
                                              {"overdueCount", 0},
                                              {"scheduledCount", 0},
                                              {"flaggedCount", 0},
                                              {"allPendingCount", 0},
                                              {"completedCount", 4},
                                              {"lists", boost::json::array{}}});
    });
    // The hub is opened after the handler is in place, because opening it already loads the
    // summary.
    RemindersHubController *hub = openHub();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->titleCount(), 0);
    EXPECT_EQ(hub->listCount(), 0);
    EXPECT_EQ(hub->lists()->rowCount(), 0);
    EXPECT_EQ(hub->completedCount(), 4);
    // The tiles do not depend on the lists: four remain even when their counts are zero.
    EXPECT_EQ(hub->tiles()->rowCount(), 4);
}

TEST_F(RemindersHubTest, AFailedFirstLoadIsAnErrorAndAFailedReloadKeepsTheSummary)
{
    // One failure is armed, so the first load fails and the reload after it reaches the normal
    // handler.
    service.serverError(500, onRoute("GET", QStringLiteral("/reminders/summary")), 1);
    RemindersHubController *hub = open(remindersHubProvider);
    ASSERT_TRUE(waitUntil([&] { return hub->phase() == RemindersHubController::Phase::Failed; }));
    EXPECT_FALSE(hub->errorInfo().message.isEmpty());
    // The error state's reload.
    hub->refresh();
    ASSERT_TRUE(waitUntil([&] { return hub->phase() == RemindersHubController::Phase::Loaded && !hub->refreshing(); }));
    // Added before the failing reload. If that reload had brought a summary, the title would count
    // 1; the 0 checked at the end shows that the earlier summary is still there.
    addReminder(QStringLiteral("一件事"));
    service.serverError(500, onRoute("GET", QStringLiteral("/reminders/summary")), 1);
    hub->refresh();
    // This wait needs refresh() to raise refreshing() before it returns; otherwise it could end
    // before the reload had begun.
    ASSERT_TRUE(waitUntil([&] { return !hub->refreshing(); }));
    EXPECT_EQ(hub->phase(), RemindersHubController::Phase::Loaded);
    EXPECT_EQ(hub->titleCount(), 0);
}

TEST_F(RemindersHubTest, ASecondRefreshWhileOneRunsIsIgnoredAndTheWeekIsScheduledAfterIt)
{
    RemindersHubController *hub = openHub();
    ASSERT_TRUE(hub);
    // Reading the sync provider creates it, and the short settle lets listings it may start
    // finish, so they fall into the baselines taken next.
    container.read(reminderSyncProvider);
    settle(100);
    const int before = summaryRequests();
    const int listings = service.requestCount(QStringLiteral("/reminders"), "GET");
    // Holds the next summary response until the test clock has moved on by 500 ms, which keeps the
    // refresh running while further ones are tried.
    service.delayResponses(500, onRoute("GET", QStringLiteral("/reminders/summary")), 1);
    QSignalSpy refreshing(hub, &RemindersHubController::refreshingChanged);
    hub->refresh();
    hub->refresh();
    // The request must have reached the service before the third refresh, so that refreshes are
    // tried both before and after its arrival.
    ASSERT_TRUE(service.waitForRequests(before + 1, 5000, QStringLiteral("/reminders/summary"), "GET"));
    settle(50);
    hub->refresh();
    EXPECT_TRUE(hub->refreshing());
    // The schedule starts only after the summary came.
    EXPECT_EQ(service.requestCount(QStringLiteral("/reminders"), "GET"), listings);
    // Moves the clock past the 500 ms delay and so releases the held summary.
    clock.advance(600);
    ASSERT_TRUE(waitUntil([&] { return !hub->refreshing(); }));
    EXPECT_EQ(summaryRequests(), before + 1);
    // Two changes, on and off, belong to one refresh; an ignored call must not signal anything.
    EXPECT_EQ(refreshing.size(), 2);
    EXPECT_TRUE(waitUntil([&] { return service.requestCount(QStringLiteral("/reminders"), "GET") == listings + 1; }));
}

TEST_F(RemindersHubTest, DeletingAListSendsDeleteReloadsAndLeavesItsNote)
{
    const QString trip =
        reminders().addList(owner->id, QStringLiteral("旅行"), QStringLiteral("sky"), QStringLiteral("star")).id;
    addReminder(QStringLiteral("订机票"), std::nullopt, trip);
    RemindersHubController *hub = openHub();
    ASSERT_TRUE(hub);
    ASSERT_EQ(hub->listCount(), 2);
    // The default list comes first in the rows, so row zero gives its id.
    const QString inbox = hub->listRows().rows()[0].listId;

    // Not offered for the default list, and refused if asked.
    EXPECT_FALSE(hub->deleteList(inbox));
    EXPECT_EQ(hub->listActionItems(inbox).size(), 1);
    EXPECT_EQ(hub->listActionItems(trip).size(), 2);

    hub->chooseListAction(trip, QStringLiteral("delete"));
    // Both parts are needed: the action ends when the deletion has, while the list count drops
    // once the reloaded summary is in.
    ASSERT_TRUE(waitUntil([&] { return !hub->deleting()->busy() && hub->listCount() == 1; }));
    EXPECT_EQ(service.requestCount(QStringLiteral("/reminder-lists/") + trip, "DELETE"), 1);
    // The refused deletion above must not have sent a request either.
    EXPECT_EQ(service.requestCount(QStringLiteral("/reminder-lists/") + inbox, "DELETE"), 0);
    EXPECT_EQ(hub->deleting()->note(), QStringLiteral("已删除「旅行」"));
    // Its reminder went to the default list.
    EXPECT_EQ(hub->listRows().rows()[0].pendingCount, 1);
}

TEST_F(RemindersHubTest, AnotherListMayBeDeletedWhileTheFirstIsOnItsWay)
{
    const QString trip =
        reminders().addList(owner->id, QStringLiteral("旅行"), QStringLiteral("sky"), QStringLiteral("star")).id;
    const QString books =
        reminders().addList(owner->id, QStringLiteral("读书"), QStringLiteral("plum"), QStringLiteral("idea")).id;
    RemindersHubController *hub = openHub();
    ASSERT_TRUE(hub);
    ASSERT_EQ(hub->listCount(), 3);
    // Just the first DELETE is held, so the second list's deletion can overtake it.
    service.delayResponses(500, onRoute("DELETE", QStringLiteral("/reminder-lists/{id}")), 1);
    ASSERT_TRUE(hub->deleteList(trip));
    // Makes sure the first deletion is really on its way before the repeat is tried.
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/reminder-lists/{id}"), "DELETE"));
    // The same list once; another one at once.
    EXPECT_FALSE(hub->deleteList(trip));
    // Busy is kept for each list, not for the hub as a whole, so a different list is accepted
    // while the first still runs.
    EXPECT_TRUE(hub->deleteList(books));
    clock.advance(600);
    // Starting from three lists, both deletions must have taken effect for one to be left.
    ASSERT_TRUE(waitUntil([&] { return !hub->deleting()->busy() && hub->listCount() == 1; }));
    EXPECT_EQ(service.requestCount(QStringLiteral("/reminder-lists/") + trip, "DELETE"), 1);
    EXPECT_EQ(service.requestCount(QStringLiteral("/reminder-lists/") + books, "DELETE"), 1);
    // Once gone, asking again opens nothing.
    EXPECT_FALSE(hub->deleteList(trip));
}

TEST_F(RemindersHubTest, AFailedDeletionShowsTheErrorAndKeepsTheList)
{
    const QString trip =
        reminders().addList(owner->id, QStringLiteral("旅行"), QStringLiteral("sky"), QStringLiteral("star")).id;
    RemindersHubController *hub = openHub();
    ASSERT_TRUE(hub);
    QStringList reported;
    // The sink writes into a local list by reference, so it has to be cleared before that list
    // goes out of scope; this happens as soon as the action has ended.
    ActionFeedback::setErrorSink([&](const std::exception_ptr &e) { reported << ActionFeedback::userMessage(e); });
    service.serverError(500, onRoute("DELETE", QStringLiteral("/reminder-lists/{id}")), 1);
    const int before = summaryRequests();
    ASSERT_TRUE(hub->deleteList(trip));
    EXPECT_FALSE(hub->deleteList(trip)); // one at a time
    ASSERT_TRUE(waitUntil([&] { return !hub->deleting()->busy(); }));
    ActionFeedback::setErrorSink({});
    EXPECT_EQ(reported.size(), 1);
    EXPECT_FALSE(hub->deleting()->error().isEmpty());
    EXPECT_TRUE(hub->deleting()->note().isEmpty());
    settle(50);
    // A failed deletion changed nothing on the service, so the hub must not spend a summary
    // request on it.
    EXPECT_EQ(summaryRequests(), before);
    EXPECT_EQ(hub->listCount(), 2);
    // The failure leaves the list free for another try.
    ASSERT_TRUE(hub->deleteList(trip));
    EXPECT_TRUE(waitUntil([&] { return hub->listCount() == 1; }));
}

TEST_F(RemindersHubTest, TheSearchOpensTrimmedAndClosingClearsIt)
{
    RemindersHubController *hub = openHub();
    ASSERT_TRUE(hub);
    QSignalSpy routes(hub, &RemindersHubController::routeRequested);
    EXPECT_FALSE(hub->searchOpen());
    hub->toggleSearch();
    EXPECT_TRUE(hub->searchOpen());
    // A blank search is refused: submitSearch returns false and no page is requested.
    hub->setSearchText(QStringLiteral("   "));
    haptics.clear();
    EXPECT_FALSE(hub->submitSearch());
    EXPECT_EQ(routes.size(), 0);
    hub->setSearchText(QStringLiteral("  报销  "));
    EXPECT_TRUE(hub->submitSearch());
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes[0][0].value<ReminderListRoute>().title, QStringLiteral("搜索：报销"));
    // No haptic for a search; the field keeps its text.
    EXPECT_TRUE(haptics.empty());
    // The route gets the trimmed text while the field keeps what was typed, spaces included.
    EXPECT_EQ(hub->searchText(), QStringLiteral("  报销  "));
    hub->toggleSearch();
    EXPECT_FALSE(hub->searchOpen());
    EXPECT_TRUE(hub->searchText().isEmpty());
    // Opening it again must show an empty field, which proves the text was cleared and not merely
    // hidden.
    hub->toggleSearch();
    EXPECT_TRUE(hub->searchText().isEmpty());
}

TEST_F(RemindersHubTest, EditorsComeWithoutInitialValuesOrWithTheList)
{
    const QString work =
        reminders().addList(owner->id, QStringLiteral("工作"), QStringLiteral("amber"), QStringLiteral("work")).id;
    RemindersHubController *hub = openHub();
    ASSERT_TRUE(hub);
    QSignalSpy asked(hub, &RemindersHubController::listEditorRequested);
    // The edit action opens nothing by itself. It hands a prepared editor to the page through
    // listEditorRequested.
    hub->chooseListAction(work, QStringLiteral("edit"));
    ASSERT_EQ(asked.size(), 1);
    auto *editor = asked[0][0].value<ReminderListEditorController *>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->editing());
    EXPECT_EQ(editor->name(), QStringLiteral("工作"));
    // The editor holds the colour key as the service stores it, not the palette colour, since the
    // key is what gets saved.
    EXPECT_EQ(editor->colorKey(), QStringLiteral("amber"));
    ReminderListEditorController *fresh = hub->newListEditor();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->editing());
    EXPECT_TRUE(hub->newReminderEditor());
    // An id that is not among the hub's lists gives no editor.
    EXPECT_FALSE(hub->listEditor(QStringLiteral("lst_gone")));
}

} // namespace
