// The reminder list page over the development service: its cards and their
// chips, completing and reopening, the busy circle, which actions reschedule
// the local notifications, the completed view, the source chip, the refresh,
// and the page itself in a window with its actions sheet.
#include "features/reminders/api/reminder_navigation.h"
#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_list_controller.h"
#include "support/fake_service/fake_reminders.h"
#include "support/page/page_harness.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::reminders;
using std::chrono::hours;
using std::chrono::minutes;

// Checks the reminder list page in three layers. The first tests the free rules behind the cards,
// notes, actions and editor options; the next drives the list controller against the fake service;
// the last opens the page in a window and clicks it. Many tests change the service's records
// directly and then invalidate the sync, which makes open pages reload. Actions run
// asynchronously, so tests wait until an action's state is idle before reading its note or error.
// The schedule refresh uses the same address as the page's listing, so requests are told apart by
// their view.
Instant now()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

// Builds the route of a view page. An empty view gives a page without a view filter; a test that
// wants a list sets listId on the result.
ReminderListRoute routeOf(const QString &view, const QString &title = QStringLiteral("全部"))
{
    ReminderListRoute route;
    route.title = title;
    route.accent = QColor(QStringLiteral("#6366f1"));
    route.view = view;
    route.routeName = QStringLiteral("reminders-") + view;
    return route;
}

// The fixture for controller tests, running in a page harness so that error toasts are collected.
// It signs in a plain account without demo data: what a listing shows is what the test added.
class ReminderListPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerReminderProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
    }
    // Releases the subscriptions while the page and its container still exist.
    void TearDown() override { watches.clear(); }

    FakeReminders &service() { return fakeReminders(page.service()); }
    // Stores the reminder without a request and returns the service's own record. Tests write to
    // it directly and later read from it what an action changed, but the reference must not be
    // used once the reminder has been deleted.
    FakeReminder &add(const QString &title, std::optional<Instant> at = std::nullopt,
                      const QString &repeat = QStringLiteral("NONE"))
    {
        FakeReminderDraft d;
        d.title = title;
        d.remindAt = at;
        d.repeatRule = repeat;
        return service().add(me->id, std::move(d));
    }
    // The page's controller once its first listing has arrived.
    ReminderListController *open(const ReminderListRoute &route)
    {
        // The subscription keeps the controller in use for the rest of the test. Provider and
        // notifier are asked for with the same route, since the route decides which controller is
        // meant.
        watches.push_back(page.container().watch(reminderListPageProvider(route)));
        auto *controller = page.container().notifier(reminderListPageProvider(route));
        EXPECT_TRUE(controller);
        if (controller) {
            // Waits for loading to end, not for success, so the result may be listed, empty or
            // failed. The test of a failing first load relies on that.
            EXPECT_TRUE(page.waitUntil([&] { return controller->phase() != ReminderListController::Phase::Loading; }));
        }
        return controller;
    }
    // Looks the row up in the keyed model behind the controller's plain model pointer, giving null
    // when the reminder is not listed. Tests call it afresh after a reload and do not keep the
    // pointer.
    const ReminderCardRow *card(ReminderListController *c, const QString &id)
    {
        return static_cast<KeyedListModel<ReminderCardRow> *>(c->cards())->find(id);
    }
    // Runs of the local schedule refresh: each lists the scheduled view.
    int scheduledListings()
    {
        int n = 0;
        // A matching request adds one and any other adds zero, as the comparison's bool is summed.
        for (const FakeRequest &r : page.service().requestsTo(QStringLiteral("/reminders"), "GET"))
            n += r.queryValue(QStringLiteral("view")) == QStringLiteral("scheduled");
        return n;
    }
    // Counts the listings of one view, so a page's own reloads are not mixed up with the schedule
    // refresh that goes to the same address.
    int listingsOf(const QString &view)
    {
        int n = 0;
        for (const FakeRequest &r : page.service().requestsTo(QStringLiteral("/reminders"), "GET"))
            n += r.queryValue(QStringLiteral("view")) == view;
        return n;
    }
    // Waits for the action to end, however it ends; whether it worked is read from its note and
    // error afterwards.
    bool idle(ActionState *state)
    {
        return page.waitUntil([&] { return !state->busy(); });
    }
    // Lets the schedule refresh a change started run to its end.
    void settle()
    {
        // The condition is never true, so the wait runs its full 250 ms while the event loop
        // works.
        page.waitUntil([] { return false; }, 250);
    }

    PageHarness page{QSize(480, 900)};
    FakeAccount *me = nullptr;
    // Declared after the page and so destroyed before it, which keeps subscriptions from outliving
    // their container.
    std::vector<Subscription> watches;
};

TEST(ReminderListRules, EntranceNotesAndSourceLine)
{
    // The entrance starts at 220 ms and grows by 24 ms with each position up to a ceiling of 360.
    // Position 5 gives 220 + 5 × 24 = 340; position 6 would give 364 and is held at 360, as is
    // position 40.
    struct {
        int position;
        int ms;
    } entrances[] = {{0, 220}, {1, 244}, {5, 340}, {6, 360}, {40, 360}};
    for (const auto &c : entrances)
        EXPECT_EQ(reminderCardEntranceMs(c.position), c.ms) << c.position;

    // Below an hour the note speaks of minutes; 60 and 120 minutes become 1 and 2 hours.
    EXPECT_EQ(reminderSnoozeNote(15), QStringLiteral("已延后 15 分钟"));
    EXPECT_EQ(reminderSnoozeNote(60), QStringLiteral("已延后 1 小时"));
    EXPECT_EQ(reminderSnoozeNote(120), QStringLiteral("已延后 2 小时"));

    ReminderSourceSnapshot snapshot;
    snapshot.senderName = QStringLiteral("阿岚");
    snapshot.conversationTitle = QStringLiteral("大厅");
    snapshot.preview = QStringLiteral("明天交稿");
    EXPECT_EQ(reminderSourceLine(snapshot), QStringLiteral("阿岚 · 大厅：明天交稿"));
}

TEST(ReminderListRules, TheCompletionNoteNeedsARepeatShownAndATimeReturned)
{
    const Instant t = now();
    // The items differ in one respect each: next has a rule and a time, oneOff a time without a
    // rule, and timeless a rule without a time.
    ReminderItem daily;
    daily.repeatRule = ReminderRepeatRule::daily;
    ReminderItem next = daily;
    next.remindAt = t + hours(24);
    ReminderItem oneOff;
    oneOff.remindAt = t;
    ReminderItem timeless = daily;

    // The rule is read from the reminder as it was shown and the time from the one that came back.
    // A one-off gives no note even if the returned item repeats, and a repeating one gives none
    // without a next time.
    EXPECT_EQ(reminderCompletionNote(daily, next, t),
              QStringLiteral("已完成本次 · 下次 ") + formatReminderTime(*next.remindAt, t));
    EXPECT_EQ(reminderCompletionNote(oneOff, next, t), std::nullopt);
    EXPECT_EQ(reminderCompletionNote(daily, timeless, t), std::nullopt);
}

TEST(ReminderListRules, TheActionsSheetOffersSnoozesOnlyWhilePending)
{
    // Flagged, so its flag entry must offer to take the flag away, while the unflagged completed
    // one offers to add it.
    ReminderItem pending;
    pending.flagged = true;
    ReminderItem completed;
    completed.status = ReminderStatus::completed;
    const QList<ReminderItemAction> forPending{{QStringLiteral("snooze:15"), QStringLiteral("延后 15 分钟")},
                                               {QStringLiteral("snooze:60"), QStringLiteral("延后 1 小时")},
                                               {QStringLiteral("flag"), QStringLiteral("取消旗标")},
                                               {QStringLiteral("edit"), QStringLiteral("编辑详情")},
                                               {QStringLiteral("delete"), QStringLiteral("删除提醒"), true}};
    const QList<ReminderItemAction> forCompleted{{QStringLiteral("flag"), QStringLiteral("添加旗标")},
                                                 {QStringLiteral("edit"), QStringLiteral("编辑详情")},
                                                 {QStringLiteral("delete"), QStringLiteral("删除提醒"), true}};
    // The whole lists are compared, so the order of the entries counts too, with delete last.
    EXPECT_EQ(reminderItemActions(pending), forPending);
    EXPECT_EQ(reminderItemActions(completed), forCompleted);
}

TEST(ReminderListRules, TheEditorStartsFromThePagesViewAndList)
{
    const Instant t = now();
    // An empty view with a list id is how a list's page is described, as opposed to a view's page.
    ReminderListRoute list = routeOf(QString(), QStringLiteral("工作"));
    list.listId = QStringLiteral("list-1");
    ReminderItem shown;
    shown.id = QStringLiteral("r1");
    struct {
        const char *name;
        ReminderListRoute route;
        std::optional<ReminderItem> reminder;
        std::optional<QString> listId;
        bool flagged;
        // A time is proposed just when creating in 今天, one hour from now. Editing there proposes
        // none, as the reminder brings its own.
        std::optional<Instant> remindAt;
    } cases[] = {
        {"create in today", routeOf(QStringLiteral("today")), std::nullopt, std::nullopt, false, t + hours(1)},
        {"edit in today", routeOf(QStringLiteral("today")), shown, std::nullopt, false, std::nullopt},
        {"create in flagged", routeOf(QStringLiteral("flagged")), std::nullopt, std::nullopt, true, std::nullopt},
        {"edit in a list", list, shown, QStringLiteral("list-1"), false, std::nullopt},
        {"create in all", routeOf(QStringLiteral("all")), std::nullopt, std::nullopt, false, std::nullopt},
    };
    for (const auto &c : cases) {
        // The time is passed in, so the proposal can be compared with exactly t plus one hour.
        const ReminderEditorOptions o = reminderEditorOptions(c.route, c.reminder, t);
        EXPECT_EQ(o.initial.has_value(), c.reminder.has_value()) << c.name;
        // The page's list is handed over when editing too, not just when creating.
        EXPECT_EQ(o.initialListId, c.listId) << c.name;
        EXPECT_EQ(o.initialFlagged, c.flagged) << c.name;
        EXPECT_EQ(o.initialRemindAt, c.remindAt) << c.name;
    }
}

// Follows two reminders through reloads given the rows already shown. A card may be reused while
// its reminder, its overdue state and the local day are unchanged; busy and entrance are set anew
// each time.
TEST(ReminderListRules, AReloadReusesACardOnlyWhileNothingItShowsCanHaveChanged)
{
    // Builds instants from local calendar time, because 今天 and 明天 depend on the local day. The
    // expected texts then hold in whatever time zone the test runs.
    const auto local = [](int day, int hour, int minute) {
        const QDateTime t(QDate(2026, 12, day), QTime(hour, minute));
        return Instant(std::chrono::milliseconds(t.toMSecsSinceEpoch()));
    };
    ReminderItem soon;
    soon.id = QStringLiteral("soon");
    soon.title = QStringLiteral("站会");
    soon.remindAt = local(30, 9, 45);
    ReminderItem tomorrow;
    tomorrow.id = QStringLiteral("tomorrow");
    tomorrow.title = QStringLiteral("交房租");
    tomorrow.remindAt = local(31, 9, 0);
    KeyedListModel<ReminderCardRow> shown([](const ReminderCardRow &r) { return r.reminderId; }, {});
    // The first rows are made at 09:40, five minutes before the earlier reminder is due, so
    // neither card is overdue yet.
    shown.apply(reminderCardRows({soon, tomorrow}, local(30, 9, 40), {}));
    ASSERT_FALSE(shown.find(QStringLiteral("soon"))->overdue);
    ASSERT_EQ(shown.find(QStringLiteral("tomorrow"))->timeText, QStringLiteral("明天 09:00"));

    // Overdue since: that card is made again; the other is taken as it was, in its new place and busy.
    std::vector<ReminderCardRow> rows =
        reminderCardRows({tomorrow, soon}, local(30, 9, 50), {QStringLiteral("tomorrow")}, &shown);
    // At 09:50 the reminder of 09:45 has passed, so its old card can no longer be taken over.
    EXPECT_TRUE(rows[1].overdue);
    EXPECT_EQ(rows[0].timeText, QStringLiteral("明天 09:00"));
    EXPECT_TRUE(rows[0].busy);
    // The two have changed places, so the entrance follows the new position, 220 ms for the first
    // and 244 for the second, even on a reused card.
    EXPECT_EQ(rows[0].entranceMs, 220);
    EXPECT_EQ(rows[1].entranceMs, 244);
    // The next rows are compared with what the model shows, so these have to be applied first.
    shown.apply(std::move(rows));

    // A new local day names the days again.
    rows = reminderCardRows({tomorrow, soon}, local(31, 0, 5), {}, &shown);
    // Five minutes into the 31st neither reminder has changed, yet both time texts must: 明天
    // becomes 今天, and the one of the 30th now reads 昨天.
    EXPECT_EQ(rows[0].timeText, QStringLiteral("今天 09:00"));
    EXPECT_EQ(rows[1].timeText, QStringLiteral("昨天 09:45"));
    // The busy set passed in is empty this time, so the mark must not survive from the reused
    // card.
    EXPECT_FALSE(rows[0].busy);

    // A changed reminder is made again.
    tomorrow.title = QStringLiteral("交房租和水电");
    shown.apply(std::move(rows));
    // One minute later on the same day, so the changed title is the one reason to make the card
    // again.
    rows = reminderCardRows({tomorrow, soon}, local(31, 0, 6), {}, &shown);
    EXPECT_EQ(rows[0].title, QStringLiteral("交房租和水电"));
}

TEST_F(ReminderListPageTest, CardsShowTheirChipsAndAReloadPatchesThemByKey)
{
    // The record is still written to after being added. This works because the page is opened
    // later and lists the finished state.
    FakeReminder &high = add(QStringLiteral("交周报"), now() - hours(2));
    high.priority = QStringLiteral("HIGH");
    high.flagged = true;
    high.notes = QStringLiteral("附上数据");
    FakeReminder &snoozed = add(QStringLiteral("回电话"), now() - hours(1));
    // Due an hour ago, then snoozed by 60 minutes: the snooze time, not the passed one, must
    // decide whether the card is overdue.
    service().snooze(snoozed, 60);
    FakeReminder &daily = add(QStringLiteral("喝水"), now() + hours(3), QStringLiteral("DAILY"));
    daily.priority = QStringLiteral("LOW");
    FakeReminder &chat = add(QStringLiteral("看消息"));
    chat.sourceConversationId = QStringLiteral("conv-1");
    // The conversation is known but no message id is set, which is the case of a source chip that
    // shows but does not open.
    chat.sourceSnapshot =
        boost::json::object{{"senderName", "阿岚"}, {"conversationTitle", "大厅"}, {"preview", "在吗"}};

    ReminderListController *c = open(routeOf(QStringLiteral("all")));
    ASSERT_TRUE(c);
    // Aborts on a broken model signal, so the patching reload further down is checked as well.
    QAbstractItemModelTester tester(c->cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(c->phase(), ReminderListController::Phase::Listed);
    EXPECT_EQ(c->count(), 4);

    const ReminderCardRow *h = card(c, high.id);
    ASSERT_TRUE(h);
    // HIGH gives three marks in coral and LOW a single one without it.
    EXPECT_EQ(h->mark, QStringLiteral("!!!"));
    EXPECT_TRUE(h->markCoral);
    EXPECT_TRUE(h->flagged);
    EXPECT_TRUE(h->overdue);
    EXPECT_EQ(h->notes, QStringLiteral("附上数据"));
    EXPECT_EQ(h->timeText, formatReminderTime(*high.remindAt));
    EXPECT_FALSE(h->snoozed);

    // Snoozed: the snooze time, not yet overdue.
    const ReminderCardRow *s = card(c, snoozed.id);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->snoozed);
    EXPECT_FALSE(s->overdue);
    EXPECT_EQ(s->timeText, formatReminderTime(*snoozed.snoozedUntil));

    const ReminderCardRow *d = card(c, daily.id);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mark, QStringLiteral("!"));
    EXPECT_FALSE(d->markCoral);
    EXPECT_EQ(d->repeatText, QStringLiteral("每天"));
    EXPECT_TRUE(d->hasMeta);

    // From a chat message whose id is not known: the chip shows but does not open.
    const ReminderCardRow *m = card(c, chat.id);
    ASSERT_TRUE(m);
    // This reminder has no time, repeat or priority, so the line of chips stays away even though
    // the source chip shows.
    EXPECT_FALSE(m->hasMeta);
    EXPECT_TRUE(m->hasSource);
    EXPECT_EQ(m->sourceText, QStringLiteral("阿岚 · 大厅：在吗"));
    EXPECT_FALSE(m->sourceOpens);

    // One reminder changes elsewhere: its row changes in place, nothing resets.
    QSignalSpy resets(c->cards(), &QAbstractItemModel::modelReset);
    // The spies are attached after the first listing, so they see the reload alone.
    QSignalSpy removals(c->cards(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(c->cards(), &QAbstractItemModel::dataChanged);
    daily.title = QStringLiteral("多喝水");
    service().touched(daily, false);
    // The record was changed behind the page's back; invalidating the sync makes the open page
    // list again.
    page.container().read(reminderSyncProvider)->invalidateAll();
    ASSERT_TRUE(page.waitUntil([&] { return card(c, daily.id)->title == QStringLiteral("多喝水"); }));
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(removals.size(), 0);
    // Of four cards one differs, so one change signal is expected. More would mean that untouched
    // cards were written again.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(c->count(), 4);
}

TEST_F(ReminderListPageTest, CompletingNotesTheNextTimeOnlyForARepeatingReminderAndTheCircleReopens)
{
    // Already due, so completing it has to move its time on to a later one.
    FakeReminder &daily = add(QStringLiteral("喝水"), now() - minutes(5), QStringLiteral("DAILY"));
    FakeReminder &once = add(QStringLiteral("交房租"), now() + hours(2));
    ReminderListController *c = open(routeOf(QStringLiteral("all")));
    ASSERT_TRUE(c);

    ASSERT_TRUE(c->toggleCompletion(daily.id));
    ASSERT_TRUE(idle(c->completing()));
    ASSERT_TRUE(daily.remindAt);
    EXPECT_GT(*daily.remindAt, now());
    EXPECT_EQ(c->completing()->note(), QStringLiteral("已完成本次 · 下次 ") + formatReminderTime(*daily.remindAt));
    // Completing a repeating reminder leaves it pending and moves its time; the one-off below is
    // really marked completed.
    EXPECT_FALSE(daily.completed);

    ASSERT_TRUE(c->toggleCompletion(once.id));
    ASSERT_TRUE(idle(c->completing()));
    EXPECT_TRUE(once.completed);
    // The empty note also proves that the one left by the daily reminder was cleared.
    EXPECT_EQ(c->completing()->note(), QString());

    // The completed one, in the completed view, reopens from its circle.
    ReminderListController *done = open(routeOf(QStringLiteral("completed"), QStringLiteral("已完成")));
    ASSERT_TRUE(done);
    ASSERT_TRUE(page.waitUntil([&] { return card(done, once.id) != nullptr; }));
    EXPECT_TRUE(card(done, once.id)->completed);
    // The same call is used as for completing; the card's completed state decides that it reopens.
    ASSERT_TRUE(done->toggleCompletion(once.id));
    ASSERT_TRUE(idle(done->completing()));
    EXPECT_FALSE(once.completed);
    EXPECT_EQ(done->completing()->note(), QStringLiteral("已重新打开"));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(ReminderListPageTest, ASecondTapWhileBusyDoesNothingAndAFailureStillFreesTheCircle)
{
    FakeReminder &r = add(QStringLiteral("交房租"), now() + hours(2));
    ReminderListController *c = open(routeOf(QStringLiteral("all")));
    ASSERT_TRUE(c);
    const QString completePath = QStringLiteral("/reminders/{id}/complete");

    // Holds the answer so that the second tap falls while the first is still under way.
    page.service().delayResponses(300, onRoute("POST", completePath), 1);
    ASSERT_TRUE(c->toggleCompletion(r.id));
    // The circle has to be busy as soon as the call returns, before the service has answered, or a
    // quick second tap would get through.
    EXPECT_TRUE(card(c, r.id)->busy);
    EXPECT_FALSE(c->toggleCompletion(r.id));
    ASSERT_TRUE(idle(c->completing()));
    EXPECT_EQ(page.service().requestCount(completePath, "POST"), 1);
    // Busy is lifted on success; the failures below must lift it too.
    EXPECT_FALSE(c->isBusy(r.id));

    // Reopened, then a failing completion: the error toast, and the circle reacts again.
    r.completed = false;
    // Puts the record back to pending on the service and announces the change, so that the next
    // tap completes again and does not reopen.
    service().touched(r, true);
    page.container().read(reminderSyncProvider)->invalidateAll();
    // The completed reminder may have left the listing already: wait for it to come back pending.
    ASSERT_TRUE(page.waitUntil([&] { return card(c, r.id) && !card(c, r.id)->completed; }));
    // One server error, which must give one toast, an error text and a free circle.
    page.service().serverError(500, onRoute("POST", completePath), 1);
    ASSERT_TRUE(c->toggleCompletion(r.id));
    ASSERT_TRUE(idle(c->completing()));
    EXPECT_EQ(page.errorToasts.size(), 1);
    EXPECT_FALSE(c->isBusy(r.id));
    EXPECT_FALSE(card(c, r.id)->busy);
    EXPECT_FALSE(c->completing()->error().isEmpty());

    // A failure that is not the service's answer (the connection drops) frees it too.
    page.service().dropConnection(onRoute("POST", completePath), 2);
    ASSERT_TRUE(c->toggleCompletion(r.id));
    ASSERT_TRUE(idle(c->completing()));
    EXPECT_FALSE(c->isBusy(r.id));
    EXPECT_FALSE(c->completing()->error().isEmpty());
    // That another tap is accepted is the proof that the dropped connection left nothing locked.
    EXPECT_TRUE(c->toggleCompletion(r.id));
    // Lets the last action end before the fixture and its service go away.
    ASSERT_TRUE(idle(c->completing()));
}

// Runs each action on a reminder of its own and looks for a fresh listing of the scheduled view,
// the sign that local notifications were scheduled again.
TEST_F(ReminderListPageTest, OnlyTheFlagLeavesTheLocalNotificationsAsTheyAre)
{
    ReminderListController *c = nullptr;
    struct Case {
        const char *name;
        bool completed;
        std::function<bool(ReminderListController *, const QString &)> act;
        // A pointer to the accessor of the action's own state. Waiting on another action's state
        // would end at once, as that one is not busy.
        ActionState *(ReminderListController::*state)();
        bool reschedules;
    } cases[] = {
        {"flag", false, [](ReminderListController *l, const QString &id) { return l->toggleFlag(id); },
         &ReminderListController::flagging, false},
        {"complete", false, [](ReminderListController *l, const QString &id) { return l->toggleCompletion(id); },
         &ReminderListController::completing, true},
        {"reopen", true, [](ReminderListController *l, const QString &id) { return l->toggleCompletion(id); },
         &ReminderListController::completing, true},
        {"snooze", false, [](ReminderListController *l, const QString &id) { return l->snooze(id, 15); },
         &ReminderListController::snoozing, true},
        {"delete", false, [](ReminderListController *l, const QString &id) { return l->remove(id); },
         &ReminderListController::deleting, true},
    };
    // Without a view or list the listing holds pending and completed reminders alike, which the
    // reopen case needs in order to find its card.
    c = open(routeOf(QString(), QStringLiteral("所有提醒")));
    ASSERT_TRUE(c);
    for (const Case &k : cases) {
        FakeReminder &r = add(QString::fromLatin1(k.name), now() + hours(2));
        if (k.completed)
            service().complete(r);
        page.container().read(reminderSyncProvider)->invalidateAll();
        ASSERT_TRUE(page.waitUntil([&] { return card(c, r.id) != nullptr; })) << k.name;
        // Adding and invalidating may start a schedule refresh too; it must be over before the
        // baseline is read, or it would be credited to the action.
        settle();
        const int before = scheduledListings();
        ASSERT_TRUE(k.act(c, r.id)) << k.name;
        ASSERT_TRUE(idle((c->*k.state)())) << k.name;
        // The refresh comes after the action has ended, and for the flag this wait shows that none
        // follows.
        settle();
        // Asks whether listings were added, not how many, since the rule is about rescheduling at
        // all.
        EXPECT_EQ(scheduledListings() > before, k.reschedules) << k.name;
    }
    // The flag's body is the flag alone.
    const std::optional<FakeRequest> patch = page.service().lastRequest(QStringLiteral("/reminders/{id}"), "PATCH");
    // The flag is the one case that sends a PATCH, so the last such request is still its own after
    // the loop.
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->body, QByteArray(R"({"flagged":true})"));
    // Each action keeps its own note, so later actions have not overwritten these. The flag has
    // none, as its effect shows on the card.
    EXPECT_EQ(c->flagging()->note(), QString());
    EXPECT_EQ(c->snoozing()->note(), QStringLiteral("已延后 15 分钟"));
    EXPECT_EQ(c->deleting()->note(), QStringLiteral("已删除提醒"));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(ReminderListPageTest, TheCompletedViewOffersNoSnoozeAndSaysWhenEmpty)
{
    ReminderListController *c = open(routeOf(QStringLiteral("completed"), QStringLiteral("已完成")));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->completedView());
    EXPECT_EQ(c->phase(), ReminderListController::Phase::Empty);
    EXPECT_EQ(c->emptyTitle(), QStringLiteral("暂无已完成提醒"));
    EXPECT_EQ(c->emptyIcon(), QStringLiteral("check-circle"));
    EXPECT_EQ(c->count(), 0);

    FakeReminder &r = add(QStringLiteral("订会议室"), now() - hours(1));
    // Completed on the service before the reload, so the view goes straight from empty to listed.
    service().complete(r);
    page.container().read(reminderSyncProvider)->invalidateAll();
    ASSERT_TRUE(page.waitUntil([&] { return c->phase() == ReminderListController::Phase::Listed; }));
    QStringList values;
    // The entries reach QML as a list of maps; collecting their values checks both the choice and
    // the order.
    for (const QVariant &entry : c->actionItems(r.id))
        values << entry.toMap().value(QStringLiteral("value")).toString();
    EXPECT_EQ(values, QStringList({QStringLiteral("flag"), QStringLiteral("edit"), QStringLiteral("delete")}));
    // A snooze the sheet did not offer is not run.
    c->runItemAction(r.id, QStringLiteral("snooze:15"));
    // Gives a wrongly sent snooze time to arrive before counting none.
    settle();
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/reminders/{id}/snooze"), "POST"), 0);

    ReminderListController *all = open(routeOf(QStringLiteral("all")));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->emptyTitle(), QStringLiteral("暂无提醒"));
    EXPECT_EQ(all->emptyIcon(), QStringLiteral("bell"));
}

TEST_F(ReminderListPageTest, TheSourceChipOpensTheRoomAtTheMessageOnlyWithBothIds)
{
    FakeReminder &known = add(QStringLiteral("回复"));
    known.sourceConversationId = QStringLiteral("conv-1");
    known.sourceMessageId = QStringLiteral("msg-9");
    // An empty snapshot still marks a source. Its missing parts are replaced by general words,
    // giving 成员 · 会话：[消息].
    known.sourceSnapshot = boost::json::object{};
    FakeReminder &unknown = add(QStringLiteral("跟进"));
    unknown.sourceConversationId = QStringLiteral("conv-1");
    unknown.sourceSnapshot = boost::json::object{};
    FakeReminder &plain = add(QStringLiteral("自己的"));

    ReminderListController *c = open(routeOf(QStringLiteral("all")));
    ASSERT_TRUE(c);
    // The navigation comes from the page's container, so it is the object the controller signals
    // through.
    ReminderNavigation *navigation = page.container().read(reminderNavigationProvider).get();
    QSignalSpy opened(navigation, &ReminderNavigation::sourceMessageRequested);
    EXPECT_EQ(card(c, known.id)->sourceText, QStringLiteral("成员 · 会话：[消息]"));

    c->openSource(unknown.id);
    c->openSource(plain.id);
    // One reminder lacks the message id and the other has no source at all; neither may ask for a
    // room.
    EXPECT_EQ(opened.size(), 0);
    c->openSource(known.id);
    ASSERT_EQ(opened.size(), 1);
    // The signal carries the conversation first and the message second.
    EXPECT_EQ(opened[0][0].toString(), QStringLiteral("conv-1"));
    EXPECT_EQ(opened[0][1].toString(), QStringLiteral("msg-9"));
}

TEST_F(ReminderListPageTest, ASecondRefreshWhileOneRunsIsIgnoredAndAFailedReloadKeepsTheCards)
{
    add(QStringLiteral("交房租"), now() + hours(2));
    ReminderListController *c = open(routeOf(QStringLiteral("all")));
    ASSERT_TRUE(c);
    const int before = listingsOf(QStringLiteral("all"));

    page.service().delayResponses(300, onRoute("GET", QStringLiteral("/reminders")), 1);
    c->refresh();
    // Must be set as soon as refresh returns, since that is what turns the next call away.
    EXPECT_TRUE(c->refreshing());
    c->refresh();
    ASSERT_TRUE(page.waitUntil([&] { return !c->refreshing(); }));
    // Two calls, one more listing: the second was dropped and not queued.
    EXPECT_EQ(listingsOf(QStringLiteral("all")), before + 1);

    page.service().serverError(500, onRoute("GET", QStringLiteral("/reminders")), 1);
    c->refresh();
    ASSERT_TRUE(page.waitUntil([&] { return !c->refreshing(); }));
    // The failed listing counts as a request too, which proves the reload was really tried before
    // the cards are found unchanged.
    EXPECT_EQ(listingsOf(QStringLiteral("all")), before + 2);
    EXPECT_EQ(c->phase(), ReminderListController::Phase::Listed);
    EXPECT_EQ(c->count(), 1);
    // Swallowed: the page's display shows it, no toast.
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(ReminderListPageTest, AFirstLoadThatFailsShowsTheErrorAndItsReloadRecovers)
{
    // Due already: in 今天 at every hour (a later time may fall on the
    // service zone's next day).
    add(QStringLiteral("交房租"), now() - minutes(30));
    page.service().serverError(500, onRoute("GET", QStringLiteral("/reminders")), 1);
    // Returns once loading has ended, here in failure.
    ReminderListController *c = open(routeOf(QStringLiteral("today"), QStringLiteral("今天")));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->phase(), ReminderListController::Phase::Failed);
    EXPECT_EQ(c->count(), 0);
    // One error was armed, so this listing is answered normally and the page leaves its failed
    // phase.
    c->refresh();
    ASSERT_TRUE(page.waitUntil([&] { return !c->refreshing(); }));
    EXPECT_EQ(c->phase(), ReminderListController::Phase::Listed);
}

// Adds a real window to the controller fixture: the list page is pushed from a small opener page,
// and entries of the actions sheet are found by their label.
class ReminderListWindowTest : public ReminderListPageTest {
protected:
    // Loads the navigator with the route, calls the opener's openList by name and waits for the
    // page's title. It returns null if either step does not come, so callers assert on it before
    // touching the page.
    QQuickItem *show(const ReminderListRoute &route)
    {
        QQuickItem *root = page.loadUrl(QUrl(QStringLiteral("qrc:/reminders-test/ListPageInNavigator.qml")),
                                        {{QStringLiteral("route"), QVariant::fromValue(route)}});
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        if (!root || !page.waitOnScreen(QStringLiteral("reminder-list-opener")))
            return nullptr;
        QMetaObject::invokeMethod(page.findOnScreen(QStringLiteral("reminder-list-opener")), "openList");
        return page.waitOnScreen(QStringLiteral("reminder-list-title")) ? root : nullptr;
    }
    // The shown entry of the actions sheet with this label.
    QQuickItem *entry(const QString &label) { return entryIn(page.window().contentItem(), label); }
    static QQuickItem *entryIn(QQuickItem *item, const QString &label)
    {
        // A hidden item ends the search of its whole branch, so a sheet that is no longer shown
        // cannot supply an entry.
        if (!item->isVisible())
            return nullptr;
        // The rows share one object name, so the label has to tell them apart.
        if (item->objectName() == QLatin1String("action-sheet-row") && item->property("label").toString() == label)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = entryIn(child, label))
                return found;
        return nullptr;
    }
};

TEST_F(ReminderListWindowTest, TheActionsSheetSendsNothingUntilAnEntryIsChosen)
{
    // The service forgets the reminder once it is deleted: keep its id.
    const QString id = add(QStringLiteral("交房租"), now() + hours(2)).id;
    ASSERT_TRUE(show(routeOf(QStringLiteral("all"))));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminder-more-") + id));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("reminder-list-new")));
    // Taken once the card is on screen, so the page's own listing is already in the count.
    const int before = page.service().requests().size();

    page.click(page.findOnScreen(QStringLiteral("reminder-more-") + id));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("orvane-action-sheet")));
    // The sheet can be on screen before its rows are, so the entry is waited for separately.
    ASSERT_TRUE(page.waitUntil([&] { return entry(QStringLiteral("删除提醒")) != nullptr; }));
    page.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("orvane-action-sheet")); }));
    settle();
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/reminders/{id}"), "DELETE"), 0);
    // Compares the total number of requests, so opening and dismissing the sheet must not send
    // anything of another kind either.
    EXPECT_EQ(page.service().requests().size(), before);

    page.click(page.findOnScreen(QStringLiteral("reminder-more-") + id));
    ASSERT_TRUE(page.waitUntil([&] { return entry(QStringLiteral("删除提醒")) != nullptr; }));
    page.click(entry(QStringLiteral("删除提醒")));
    ASSERT_TRUE(page.service().waitForRequests(1, 5000, QStringLiteral("/reminders/{id}"), "DELETE"));
    // The card going away and the empty state coming are waited for in turn, as both follow from
    // the reload after the deletion.
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("reminder-card-") + id); }));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminder-list-empty")));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(ReminderListWindowTest, ASecondClickOnABusyCircleNeitherCompletesAgainNorOpensTheEditor)
{
    FakeReminder &r = add(QStringLiteral("交房租"), now() + hours(2));
    const QString completePath = QStringLiteral("/reminders/{id}/complete");
    ASSERT_TRUE(show(routeOf(QStringLiteral("all"))));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminder-complete-") + r.id));

    // The answer is held long enough for the second click to land on a busy circle.
    page.service().delayResponses(600, onRoute("POST", completePath), 1);
    page.click(page.findOnScreen(QStringLiteral("reminder-complete-") + r.id));
    // Once the request has arrived the first click has surely been handled, so the next one meets
    // the busy state.
    ASSERT_TRUE(page.service().waitForRequests(1, 5000, completePath, "POST"));
    page.click(page.findOnScreen(QStringLiteral("reminder-complete-") + r.id));
    ASSERT_TRUE(page.waitUntil([&] { return r.completed; }));
    settle();
    EXPECT_EQ(page.service().requestCount(completePath, "POST"), 1);
    // The circle sits on a card that opens the editor when tapped. A busy circle must still
    // swallow the click, not let it through to the card.
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("reminder-editor-sheet")));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(ReminderListWindowTest, TheCompletedViewHasNoNewButtonAndItsCircleReopens)
{
    FakeReminder &r = add(QStringLiteral("订会议室"), now() - hours(1));
    service().complete(r);
    ASSERT_TRUE(show(routeOf(QStringLiteral("completed"), QStringLiteral("已完成"))));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminder-complete-") + r.id));
    // A new reminder would be pending and so not belong in this view; refreshing is still offered.
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("reminder-list-new")));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("v2-bottom-refresh-btn")));
    // Pushed with its route: its title, and the count beside it.
    QQuickItem *title = page.findOnScreen(QStringLiteral("reminder-list-title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("title").toString(), QStringLiteral("已完成"));
    EXPECT_EQ(title->property("count").toInt(), 1);

    page.click(page.findOnScreen(QStringLiteral("reminder-complete-") + r.id));
    ASSERT_TRUE(page.service().waitForRequests(1, 5000, QStringLiteral("/reminders/{id}/reopen"), "POST"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminder-list-empty")));
    // Reopening keeps the record, so the reference is still valid here, unlike after a deletion.
    EXPECT_FALSE(r.completed);
}

TEST_F(ReminderListWindowTest, ATapOnACardEditsItAndTheNewButtonCreatesInThePagesList)
{
    FakeReminder &r = add(QStringLiteral("交房租"), now() + hours(2));
    ReminderListRoute inbox = routeOf(QString(), QStringLiteral("提醒"));
    // The page is tied to the default list by id, so that the editor can be checked for taking its
    // list from the page.
    inbox.listId = service().defaultListOf(me->id).id;
    ASSERT_TRUE(show(inbox));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminder-card-open-") + r.id));
    // Waits for the sheet and takes the editor controller from its property, or null if no sheet
    // appears.
    const auto openedEditor = [&]() -> ReminderEditorController * {
        if (!page.waitOnScreen(QStringLiteral("reminder-editor-sheet")))
            return nullptr;
        return page.findOnScreen(QStringLiteral("reminder-editor-sheet"))
            ->property("editor")
            .value<ReminderEditorController *>();
    };
    // Waits until the sheet is really gone. Both editors use the same sheet name, so the next
    // lookup could otherwise find the one being closed.
    const auto closeEditor = [&] {
        page.pressKey(Qt::Key_Escape);
        return page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("reminder-editor-sheet")); });
    };

    page.click(page.findOnScreen(QStringLiteral("reminder-card-open-") + r.id));
    ReminderEditorController *editing = openedEditor();
    ASSERT_TRUE(editing);
    EXPECT_TRUE(editing->editing());
    EXPECT_EQ(editing->title(), QStringLiteral("交房租"));
    ASSERT_TRUE(closeEditor());

    page.click(page.findOnScreen(QStringLiteral("reminder-list-new")));
    ReminderEditorController *creating = openedEditor();
    ASSERT_TRUE(creating);
    EXPECT_FALSE(creating->editing());
    // This is a list's page, not 今天, so no time is proposed.
    EXPECT_FALSE(creating->hasTime());
    EXPECT_EQ(creating->listName(), service().defaultListOf(me->id).name);
    ASSERT_TRUE(closeEditor());
    // Opening an editor and leaving it with Escape must not create a reminder.
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/reminders"), "POST"), 0);
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

} // namespace
} // namespace orvane::test
