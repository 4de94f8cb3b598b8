// The reminder editor's state and saving against the fake service's own
// reminder routes: what it starts from, the quick times on a manual clock,
// the custom pick, the bodies the service receives, refusals shown as error
// toasts, and what follows a save.

#include "core/auth/auth_providers.h"
#include "core/local_notifications/fake_local_notification_service.h"
#include "core/local_notifications/local_notification_providers.h"
#include "features/live_feature_fixture.h"
#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_editor_controller.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_reminders.h"
#include "support/scoped_time_zone.h"
#include "support/test_auth_controller.h"

#include <QDateTime>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reminders;
using namespace orvane::test;
using namespace std::chrono;

namespace {

// A local wall time in the test's zone (Asia/Shanghai).
Instant localAt(int y, int mo, int d, int h, int mi, int s = 0)
{
    // Depends on the fixture's zone being in force, since Qt::LocalTime reads the process zone:
    // 09:00 here is 01:00 UTC. The result is dereferenced unchecked, so callers must pass a date
    // and time that exist.
    return *instantFromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime));
}

// Each test drives a real editor controller against the fake service. What the editor does outside
// itself is recorded here: error messages, haptics and notification calls. The clock stands at
// Friday 6 March 2026, 10:00 in Shanghai, unless a test moves it.
class ReminderEditorTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override
    {
        registerReminderProviders(registry);
        // The session carries the fixture's own token and user id, so the reminders a test plants
        // for the owner are the ones the editor's requests reach.
        AuthSession s;
        s.accessToken = session->token;
        s.user.id = owner->id;
        s.user.displayName = QStringLiteral("岚主");
        // A static value, set before the override whose factory builds the controller.
        TestAuthController::initial = s;
        container.override(authControllerProvider, [] { return std::make_unique<TestAuthController>(); });
        container.override(localNotificationServiceProvider, std::shared_ptr<LocalNotificationService>(notifications));
        // The error sink and the haptics handler are global and capture this fixture, which is why
        // TearDown sets both back to null.
        ActionFeedback::setErrorSink(
            [this](const std::exception_ptr &e) { toasts.append(ActionFeedback::userMessage(e)); });
        Haptics::setHandler([this](Haptics::Kind kind) { haptics.append(kind); });
        clock.setWallTime(localAt(2026, 3, 6, 10, 0));
        // The window's toast layer, where a refusal shows.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
    }
    void TearDown() override
    {
        // Undoes the global hooks before the base class takes the rest down, so that no later test
        // calls into a destroyed fixture.
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
        ActionFeedback::setErrorSink(nullptr);
        Haptics::setHandler(nullptr);
        LiveFeatureTest::TearDown();
    }

    // Every call makes a new editor on the same container, so several editors share one loaded
    // summary while each has its own draft.
    std::unique_ptr<ReminderEditorController> editor(ReminderEditorOptions options = {})
    {
        return std::make_unique<ReminderEditorController>(container, std::move(options));
    }
    // The service's reminder as the client reads it.
    ReminderItem stored(const QString &id)
    {
        // Reads through the client's repository, so the item has passed the same parsing as in the
        // app. It runs the event loop and sends a GET, which writes() leaves out.
        const auto repo = container.read(reminderRepositoryProvider);
        for (const ReminderItem &item : runUntil(repo->list(std::nullopt)))
            if (item.id == id)
                return item;
        ADD_FAILURE() << "no reminder " << id.toStdString();
        return {};
    }
    FakeReminders &fake() { return fakeReminders(service); }
    // What changes the service: every request since the last clearRequests() that is not a GET.
    QList<FakeRequest> writes() const
    {
        QList<FakeRequest> out;
        for (const FakeRequest &r : service.requests())
            if (r.method != "GET")
                out.append(r);
        return out;
    }
    static std::string bodyText(const FakeRequest &r)
    {
        // Parsing and writing again evens out the spacing but keeps the order of the keys, so an
        // expected body must list its fields in the order the client sends them.
        return r.body.isEmpty() ? "none" : boost::json::serialize(boost::json::parse(r.body.toStdString()));
    }
    // Waits for the editor's save to end.
    bool saved(ReminderEditorController &e)
    {
        // True as soon as the save is no longer busy, also when it failed. A test that needs
        // success must check the saved signal as well.
        return waitUntil([&] { return !e.saving()->busy(); });
    }

    // Set while the fixture is built, so it holds before SetUp and for every localAt() in the
    // tests.
    const ScopedTimeZone zone{"Asia/Shanghai"};
    // The container is given this same object, so the calls the app makes can be read here.
    std::shared_ptr<FakeLocalNotificationService> notifications = std::make_shared<FakeLocalNotificationService>();
    QStringList toasts;
    QList<Haptics::Kind> haptics;
};

TEST_F(ReminderEditorTest, StartsFromTheReminderElseFromThePagesValues)
{
    ReminderItem item;
    item.id = QStringLiteral("r1");
    item.title = QStringLiteral("交周报");
    item.notes = QStringLiteral("周五前");
    item.listId = QStringLiteral("l-work");
    item.remindAt = localAt(2026, 3, 7, 9, 0);
    item.repeatRule = ReminderRepeatRule::weekly;
    item.priority = ReminderPriority::high;
    item.flagged = true;
    const Instant page = localAt(2026, 3, 6, 18, 0);
    struct Row {
        const char *name;
        ReminderEditorOptions options;
        ReminderEditorDraft draft;
    };
    // Each copy lacks one field, to show that the page's value fills in field by field and not
    // only when there is no reminder at all.
    ReminderItem noList = item;
    noList.listId.reset();
    ReminderItem noTime = item;
    noTime.remindAt.reset();
    // The row where the reminder wins has a flagged reminder and a page that says unflagged: the
    // result stays flagged. The page's list and time step in only where the reminder has none.
    const std::vector<Row> rows{
        {"new, nothing given", {}, {}},
        {"new, the page's list, flag and time",
         {.initialListId = QStringLiteral("l-home"), .initialFlagged = true, .initialRemindAt = page},
         {.listId = QStringLiteral("l-home"), .remindAt = page, .flagged = true}},
        {"new, an empty list id is none", {.initialListId = QString()}, {}},
        {"edit: the reminder wins over the page",
         {.initial = item, .initialListId = QStringLiteral("l-home"), .initialFlagged = false, .initialRemindAt = page},
         {QStringLiteral("交周报"), QStringLiteral("周五前"), QStringLiteral("l-work"), item.remindAt,
          ReminderRepeatRule::weekly, ReminderPriority::high, true}},
        {"edit: a reminder without a list takes the page's",
         {.initial = noList, .initialListId = QStringLiteral("l-home")},
         {QStringLiteral("交周报"), QStringLiteral("周五前"), QStringLiteral("l-home"), item.remindAt,
          ReminderRepeatRule::weekly, ReminderPriority::high, true}},
        {"edit: a reminder without a time takes the page's",
         {.initial = noTime, .initialRemindAt = page},
         {QStringLiteral("交周报"), QStringLiteral("周五前"), QStringLiteral("l-work"), page,
          ReminderRepeatRule::weekly, ReminderPriority::high, true}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReminderEditorDraft::from(row.options), row.draft);
    }
    const auto edit = editor({.initial = item});
    EXPECT_TRUE(edit->editing());
    EXPECT_EQ(edit->heading(), QStringLiteral("编辑提醒"));
    // Without a reminder in the options the same class makes a new one, and the heading follows
    // from that.
    EXPECT_EQ(editor()->heading(), QStringLiteral("新建提醒"));
}

// The third quick time turns at 19:40 (20:00 must be more than 20 minutes
// away); tomorrow rolls over months and years; "15 分钟后" at 23:50 is 00:05
// of the next day.
TEST_F(ReminderEditorTest, QuickTimesFollowTheClock)
{
    struct Row {
        Instant now;
        QStringList texts;
        // The labels give an hour but no date, so the last two quick times are also compared as
        // instants.
        Instant third, fourth;
    };
    // At 19:39 the evening time is 21 minutes away and is offered; at 19:40 it is exactly 20 and
    // gives way to noon of the next day. At 21:00 on December 31st it has passed, and both later
    // times fall in the new year.
    const std::vector<Row> rows{
        {localAt(2026, 3, 6, 19, 39),
         {"15 分钟后 19:54", "1 小时后 20:39", "今晚 20:00", "明早 09:00"},
         localAt(2026, 3, 6, 20, 0),
         localAt(2026, 3, 7, 9, 0)},
        {localAt(2026, 3, 6, 19, 40),
         {"15 分钟后 19:55", "1 小时后 20:40", "明天中午 12:00", "明早 09:00"},
         localAt(2026, 3, 7, 12, 0),
         localAt(2026, 3, 7, 9, 0)},
        {localAt(2026, 3, 6, 19, 41),
         {"15 分钟后 19:56", "1 小时后 20:41", "明天中午 12:00", "明早 09:00"},
         localAt(2026, 3, 7, 12, 0),
         localAt(2026, 3, 7, 9, 0)},
        {localAt(2026, 3, 31, 23, 50),
         {"15 分钟后 00:05", "1 小时后 00:50", "明天中午 12:00", "明早 09:00"},
         localAt(2026, 4, 1, 12, 0),
         localAt(2026, 4, 1, 9, 0)},
        {localAt(2026, 12, 31, 21, 0),
         {"15 分钟后 21:15", "1 小时后 22:00", "明天中午 12:00", "明早 09:00"},
         localAt(2027, 1, 1, 12, 0),
         localAt(2027, 1, 1, 9, 0)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(toIso8601(row.now).toStdString());
        // The clock is set before the editor is built, so the first quick times already belong to
        // this row's moment.
        clock.setWallTime(row.now);
        const auto e = editor();
        // A reference into the editor's own model, valid only while the editor lives; the cast
        // must name the model's exact row type.
        const auto &pills = static_cast<KeyedListModel<ReminderPresetPill> *>(e->presets())->rows();
        QStringList texts;
        for (const ReminderPresetPill &pill : pills)
            texts.append(pill.text);
        EXPECT_EQ(texts, row.texts);
        ASSERT_EQ(e->quickPresets().size(), 4);
        EXPECT_EQ(e->quickPresets()[2].at, row.third);
        EXPECT_EQ(e->quickPresets()[3].at, row.fourth);
    }
    // 00:05 of April 1st, not of March 31st.
    clock.setWallTime(localAt(2026, 3, 31, 23, 50));
    // The label would read 00:05 for either day; only the instant shows that the month was
    // crossed.
    EXPECT_EQ(editor()->quickPresets()[0].at, localAt(2026, 4, 1, 0, 5));
}

// Within one whole minute of a quick time it is that quick time: 90 seconds
// after still is, two minutes after is not; the time row says which.
TEST_F(ReminderEditorTest, ARemindTimeMatchesAQuickTimeWithinAMinute)
{
    const Instant tomorrowNine = localAt(2026, 3, 7, 9, 0);
    struct Row {
        const char *name;
        std::optional<Instant> at;
        int matched;
        ReminderEditorController::TimeTone tone;
        const char *value;
    };
    // The distance is cut to whole minutes and may be at most one: 90 s counts as 1 and matches,
    // 120 s counts as 2 and does not. The text shows the real time all the same: 90 s before nine
    // is 08:58:30, shown as 08:58 while still matching the fourth pill.
    const std::vector<Row> rows{
        {"none", std::nullopt, -1, ReminderEditorController::TimeTone::Muted, "未设置"},
        {"exactly 明早", tomorrowNine, 3, ReminderEditorController::TimeTone::Plain, "明天 09:00"},
        {"90 s after", tomorrowNine + seconds(90), 3, ReminderEditorController::TimeTone::Plain, "明天 09:01"},
        {"90 s before", tomorrowNine - seconds(90), 3, ReminderEditorController::TimeTone::Plain, "明天 08:58"},
        {"2 min after", tomorrowNine + minutes(2), -1, ReminderEditorController::TimeTone::Accent, "明天 09:02"},
        {"an hour from now", localAt(2026, 3, 6, 11, 0), 1, ReminderEditorController::TimeTone::Plain, "今天 11:00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto e = editor({.initialRemindAt = row.at});
        EXPECT_EQ(e->matchedPreset(), row.matched);
        EXPECT_EQ(e->timeTone(), row.tone);
        EXPECT_EQ(e->timeValue(), QString::fromUtf8(row.value));
        // At most one pill is selected, the one at the matched index; with an index of -1 every
        // pill must be off.
        const auto &pills = static_cast<KeyedListModel<ReminderPresetPill> *>(e->presets())->rows();
        for (const ReminderPresetPill &pill : pills)
            EXPECT_EQ(pill.selected, pill.index == row.matched) << pill.index;
    }
}

// "15 分钟后" moves with the clock: a minute later the chosen time still
// matches, two minutes later it is a time of its own.
TEST_F(ReminderEditorTest, AChosenQuickTimeStopsMatchingOnceTheClockMovedTwoMinutes)
{
    const auto e = editor();
    ASSERT_TRUE(waitUntil([&] { return e->showsListRow(); })) << "nothing in flight while the clock moves";
    // Listens from before the tap, so that the changes caused by the clock alone are counted too.
    QSignalSpy timeChanged(e.get(), &ReminderEditorController::timeChanged);
    e->tapPreset(0);
    EXPECT_EQ(e->draft().remindAt, localAt(2026, 3, 6, 10, 15));
    EXPECT_EQ(e->matchedPreset(), 0);
    // At 10:01 the first quick time is 10:16, one minute from the chosen 10:15. The next step
    // makes it 10:17, two minutes away, and the match ends without the chosen time having moved.
    clock.advance(60'000);
    EXPECT_EQ(e->matchedPreset(), 0);
    EXPECT_EQ(e->timeTone(), ReminderEditorController::TimeTone::Plain);
    clock.advance(60'000);
    EXPECT_EQ(e->matchedPreset(), -1);
    EXPECT_EQ(e->timeTone(), ReminderEditorController::TimeTone::Accent);
    EXPECT_EQ(e->timeValue(), QStringLiteral("今天 10:15"));
    // One signal for the tap and at least one for the clock; without the second, the row would go
    // on showing the old match.
    EXPECT_GE(timeChanged.count(), 2);
}

// Tapping the selected quick time clears the time and the repeat; another
// quick time sets its moment and keeps the repeat; the clear button does
// what the selected pill does.
TEST_F(ReminderEditorTest, PresetsAndTheClearButtonSetAndClearTheTime)
{
    // Nine tomorrow is the fourth quick time, so the editor starts with a pill selected and a time
    // that allows a repeat.
    const auto e = editor({.initialRemindAt = localAt(2026, 3, 7, 9, 0)});
    e->toggleRepeatOptions();
    e->chooseRepeat(QStringLiteral("DAILY"));
    EXPECT_FALSE(e->repeatOptionsOpen()) << "choosing closes the options";
    // Opened again so that the clearing below has open options to close.
    e->toggleRepeatOptions();
    ASSERT_TRUE(e->repeatOptionsOpen());

    // Only the steps from here on are counted in the haptics checks at the end.
    haptics.clear();
    e->tapPreset(1);
    EXPECT_EQ(e->draft().remindAt, localAt(2026, 3, 6, 11, 0));
    EXPECT_EQ(e->draft().repeatRule, ReminderRepeatRule::daily) << "another pill keeps the repeat";
    EXPECT_EQ(e->matchedPreset(), 1);

    // The same call as before, now on the selected pill, so it clears instead of setting.
    e->tapPreset(1);
    EXPECT_EQ(e->draft().remindAt, std::nullopt);
    EXPECT_EQ(e->draft().repeatRule, ReminderRepeatRule::none);
    EXPECT_FALSE(e->repeatOptionsOpen());
    EXPECT_FALSE(e->hasTime());
    EXPECT_EQ(e->timeValue(), QStringLiteral("未设置"));

    e->toggleRepeatOptions();
    EXPECT_FALSE(e->repeatOptionsOpen()) << "no repeat options without a time";

    // Sets up time, repeat and open options once more, so that clearTime() has all three to undo,
    // as the pill had.
    e->tapPreset(3);
    e->chooseRepeat(QStringLiteral("MONTHLY"));
    e->toggleRepeatOptions();
    e->clearTime();
    EXPECT_EQ(e->draft().remindAt, std::nullopt);
    EXPECT_EQ(e->draft().repeatRule, ReminderRepeatRule::none);
    EXPECT_FALSE(e->repeatOptionsOpen());
    // Count equal to size means that every recorded haptic is a selection click. The number below
    // is a lower bound, since the test does not fix which steps click.
    EXPECT_EQ(haptics.count(Haptics::Kind::selectionClick), haptics.size());
    EXPECT_GE(haptics.size(), 5);
}

// The pickers' bounds and where they open; the picked day and time become
// the remind time with seconds zero.
TEST_F(ReminderEditorTest, TheCustomPickOpensOnTheStartAndSetsTheChosenMinute)
{
    // The 42 seconds are there to show that the picked time does not take them over.
    const Instant now = localAt(2026, 3, 6, 23, 30, 42);
    struct Row {
        const char *name;
        std::optional<Instant> remindAt;
        CalendarDay initial;
        int hour, minute;
    };
    // An hour after 23:30:42 is 00:30 of the next day, so the pick opens on the 7th. For a time in
    // the past only the day is moved, from 2025 to today; its 07:05 stays.
    const std::vector<Row> rows{
        {"no time: an hour from now, past midnight", std::nullopt, {2026, 3, 7}, 0, 30},
        {"a later time", localAt(2026, 5, 1, 8, 15), {2026, 5, 1}, 8, 15},
        {"a past time opens today at its hour", localAt(2025, 12, 24, 7, 5), {2026, 3, 6}, 7, 5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ReminderCustomPick pick = ReminderCustomPick::at(now, row.remindAt);
        // Every row shares the same now, so the bounds must come out the same whatever the remind
        // time is, even one in 2025.
        EXPECT_EQ(pick.first, (CalendarDay{2025, 1, 1}));
        EXPECT_EQ(pick.last, (CalendarDay{2036, 1, 1}));
        EXPECT_EQ(pick.initial, row.initial);
        EXPECT_EQ(pick.hour, row.hour);
        EXPECT_EQ(pick.minute, row.minute);
    }
    // A day or hour that does not exist gives no moment; it must not roll over to March 2nd or to
    // the next midnight.
    EXPECT_EQ(reminderPickedMoment({2026, 2, 30}, 9, 0), std::nullopt);
    EXPECT_EQ(reminderPickedMoment({2026, 3, 8}, 24, 0), std::nullopt);

    clock.setWallTime(now);
    const auto e = editor();
    // The order is begin, day, time: a time is taken only while a chosen day is waiting, and
    // taking it uses that day up.
    e->beginCustomPick();
    EXPECT_EQ(e->customPick().initial, (CalendarDay{2026, 3, 7}));
    EXPECT_FALSE(e->pickTime(9, 0)) << "no day chosen yet";
    e->pickDay({2026, 3, 8});
    EXPECT_TRUE(e->pickTime(7, 45));
    EXPECT_EQ(e->draft().remindAt, localAt(2026, 3, 8, 7, 45, 0));
    EXPECT_FALSE(e->pickTime(8, 0)) << "one time per chosen day";
}

// With two lists or more the row opens pills; with one it shows that list;
// an unknown list id shows the first list and is kept; a reload of the
// summary reaches the rows.
TEST_F(ReminderEditorTest, ListsComeFromTheSummaryAndAnUnknownListIdIsKept)
{
    const QString inbox = fake().defaultListOf(owner->id).id;
    // The summary is still loading when the editor is made, so the first check must come before
    // the event loop runs.
    const auto e = editor({.initialListId = QStringLiteral("gone")});
    EXPECT_FALSE(e->showsListRow()) << "no lists while the summary loads";
    ASSERT_TRUE(waitUntil([&] { return e->showsListRow(); }));
    // With one list the row is shown but there is nothing to choose, so the toggle below has no
    // effect.
    EXPECT_FALSE(e->listChoosable());
    EXPECT_EQ(e->listName(), QStringLiteral("提醒"));
    e->toggleListOptions();
    EXPECT_FALSE(e->listOptionsOpen()) << "a single list is not tappable";

    // Added in the service only; the client learns of it through the reload that invalidateAll()
    // starts.
    const QString work =
        fake().addList(owner->id, QStringLiteral("工作"), QStringLiteral("amber"), QStringLiteral("work")).id;
    container.read(reminderSyncProvider)->invalidateAll();
    ASSERT_TRUE(waitUntil([&] { return e->listChoosable(); }));
    EXPECT_EQ(e->listName(), QStringLiteral("提醒")) << "the first list, for an id no list has";
    EXPECT_EQ(e->draft().listId, QStringLiteral("gone"));
    // Kept as a reference and read again after chooseList() further down, where it must show the
    // new selection.
    const auto &pills = static_cast<KeyedListModel<ReminderListPill> *>(e->lists())->rows();
    ASSERT_EQ(pills.size(), 2u);
    // Only the display falls back to the first list; the draft above still holds the unknown id.
    EXPECT_TRUE(pills[0].selected);
    // The list was stored with the icon key "work", which the client turns into its own icon name.
    EXPECT_EQ(pills[1].icon, QStringLiteral("briefcase"));
    EXPECT_EQ(pills[1].colorKey, QStringLiteral("amber"));

    e->toggleListOptions();
    EXPECT_TRUE(e->listOptionsOpen());
    // A reload (a realtime change elsewhere) keeps the row and its open pills.
    const int summaries = service.requestsTo(QStringLiteral("/reminders/summary"), "GET").size();
    container.read(reminderSyncProvider)->invalidateAll();
    // Checked at once, while the reload is still under way: old lists must stay in place, or the
    // open pills would close at every change made elsewhere.
    EXPECT_TRUE(e->listOptionsOpen());
    ASSERT_TRUE(
        waitUntil([&] { return service.requestsTo(QStringLiteral("/reminders/summary"), "GET").size() > summaries; }));
    // The wait above ends when the request reaches the service. This gives the answer time to come
    // back to the editor before the row is checked again.
    runFor(50);
    EXPECT_TRUE(e->listOptionsOpen());
    EXPECT_TRUE(e->listChoosable());
    e->chooseList(work);
    EXPECT_FALSE(e->listOptionsOpen());
    EXPECT_EQ(e->draft().listId, work);
    EXPECT_EQ(e->listName(), QStringLiteral("工作"));
    EXPECT_EQ(e->listIcon(), QStringLiteral("briefcase"));
    EXPECT_TRUE(pills[1].selected);
    // An id that is no list's is ignored when it is chosen, unlike one given at the start, which
    // is kept.
    e->chooseList(QStringLiteral("nobody's"));
    EXPECT_EQ(e->draft().listId, work);
    EXPECT_NE(inbox, work);

    // The id no list has is what a save sends (the service may refuse it).
    const auto unknown = editor({.initialListId = QStringLiteral("gone")});
    // Waits for the lists, so the save is made by an editor that could know the id is not among
    // them.
    ASSERT_TRUE(waitUntil([&] { return unknown->listChoosable(); }));
    unknown->setTitle(QStringLiteral("交周报"));
    service.clearRequests();
    ASSERT_TRUE(unknown->save());
    ASSERT_TRUE(waitUntil([&] { return !unknown->saving()->busy(); }));
    const QList<FakeRequest> posts = service.requestsTo(QStringLiteral("/reminders"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_NE(posts[0].body.indexOf(R"("listId":"gone")"), -1) << posts[0].body.toStdString();
}

// What the service receives for each kind of save.
TEST_F(ReminderEditorTest, SavesSendTheBodiesOfTheirKind)
{
    const QString inbox = fake().defaultListOf(owner->id).id;
    const Instant nine = localAt(2026, 3, 7, 9, 0);
    // The three edit rows below all work on this one reminder, so each starts from what the row
    // before it saved.
    FakeReminder &daily = fake().add(owner->id, {.listId = inbox,
                                                 .title = QStringLiteral("喝水"),
                                                 .notes = QStringLiteral("八杯"),
                                                 .priority = QStringLiteral("HIGH"),
                                                 .remindAt = nine,
                                                 .repeatRule = QStringLiteral("DAILY")});
    // Copied out, so the rows do not depend on the reference into the service's data.
    const QString dailyId = daily.id;
    // Nine in the morning in Shanghai, eight hours ahead of UTC, as the service receives it.
    const std::string iso = "2026-03-07T01:00:00.000Z";
    const std::string dailyPath = "/reminders/" + dailyId.toStdString();
    const std::string inboxId = inbox.toStdString();

    struct Row {
        const char *name;
        // A function and not a value, so that stored() reads the reminder when the row runs. Read
        // while the table is built, it would miss the changes of the earlier rows.
        std::function<ReminderEditorOptions()> options;
        std::function<void(ReminderEditorController &)> edit;
        std::string path;
        std::string body;
    };
    // A new reminder leaves out an empty list, notes or time and sends the time zone. An edit
    // sends every field, changed or not, with null for emptied notes or a cleared time, and no
    // time zone. The last row expects null notes and time because the row before it saved them so;
    // the order of the edit rows matters.
    const std::vector<Row> rows{
        {"new without a time", [] { return ReminderEditorOptions{}; },
         [](ReminderEditorController &e) { e.setTitle(QStringLiteral("  交周报 ")); }, "/reminders",
         R"({"title":"交周报","priority":"NONE","flagged":false,"repeatRule":"NONE","repeatTimezone":"Asia/Shanghai"})"},
        {"new in the page's list, blank notes, flagged, a repeating quick time",
         [&] { return ReminderEditorOptions{.initialListId = inbox, .initialFlagged = true}; },
         [](ReminderEditorController &e) {
             e.setTitle(QStringLiteral("晨跑"));
             e.setNotes(QStringLiteral("   "));
             // The time is set before the repeat options are opened, since they stay shut without
             // one.
             e.tapPreset(3);
             e.toggleRepeatOptions();
             e.chooseRepeat(QStringLiteral("WEEKDAYS"));
         },
         "/reminders",
         R"({"title":"晨跑","listId":")" + inboxId + R"(","priority":"NONE","flagged":true,"remindAt":")" + iso +
             R"(","repeatRule":"WEEKDAYS","repeatTimezone":"Asia/Shanghai"})"},
        {"edit, unchanged: HIGH, notes and time kept",
         [&] { return ReminderEditorOptions{.initial = stored(dailyId)}; }, [](ReminderEditorController &) {},
         dailyPath,
         R"({"listId":")" + inboxId +
             R"(","title":"喝水","notes":"八杯","priority":"HIGH","flagged":false,"remindAt":")" + iso +
             R"(","repeatRule":"DAILY"})"},
        {"edit, time cleared and notes emptied", [&] { return ReminderEditorOptions{.initial = stored(dailyId)}; },
         [](ReminderEditorController &e) {
             // Clearing the time also resets the repeat, so the body is expected to carry NONE
             // although this row never touches the repeat.
             e.clearTime();
             e.setNotes(QStringLiteral("  "));
         },
         dailyPath,
         R"({"listId":")" + inboxId +
             R"(","title":"喝水","notes":null,"priority":"HIGH","flagged":false,"remindAt":null,"repeatRule":"NONE"})"},
        {"edit, flagged through the switch", [&] { return ReminderEditorOptions{.initial = stored(dailyId)}; },
         [](ReminderEditorController &e) { e.setFlagged(true); }, dailyPath,
         R"({"listId":")" + inboxId +
             R"(","title":"喝水","notes":null,"priority":"HIGH","flagged":true,"remindAt":null,)"
             R"("repeatRule":"NONE"})"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto e = editor(row.options());
        row.edit(*e);
        // Clears what loading the editor sent, so that the one write found below is the save's.
        service.clearRequests();
        QSignalSpy done(e.get(), &ReminderEditorController::saved);
        ASSERT_TRUE(e->save());
        ASSERT_TRUE(saved(*e));
        // The end of the save alone does not show success; the signal does. On a failure the
        // collected error messages are printed.
        ASSERT_EQ(done.count(), 1) << toasts.join('\n').toStdString();
        const QList<FakeRequest> sent = writes();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].path.toStdString(), row.path);
        EXPECT_EQ(bodyText(sent[0]), row.body);
        // Checked before it is read below: the signal's argument must be the id of the reminder
        // the service returned, also for a new one.
        ASSERT_TRUE(e->savedReminder());
        EXPECT_EQ(done[0][0].toString(), e->savedReminder()->id);
    }
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('\n').toStdString();
}

// Nothing is sent for a blank title or a repeat without a time, and the
// refusal shows as an error toast; a second tap while saving sends nothing.
TEST_F(ReminderEditorTest, RefusalsAreToastedAndASecondTapSendsNothing)
{
    // Planted in the service, since clearing the time in the editor clears the repeat too and
    // would not leave this state behind.
    FakeReminder &odd = fake().add(owner->id, {.title = QStringLiteral("无时间的重复")});
    odd.repeatRule = QStringLiteral("WEEKLY"); // as the service may return it
    const QString oddId = odd.id;
    service.clearRequests();

    // Gives the text only for an error toast without a detail line, else an empty string, so one
    // comparison covers tone, detail and message.
    const auto shownToast = [] {
        const auto &t = OrvaneToast::overlayToast();
        return t && t->tone == OrvaneTone::coral && !t->detail ? t->message : QString();
    };
    const auto blank = editor();
    blank->setTitle(QStringLiteral(" \t "));
    EXPECT_FALSE(blank->save());
    EXPECT_EQ(shownToast(), QStringLiteral("请先输入提醒内容"));
    const auto repeat = editor({.initial = stored(oddId)});
    // Makes sure the repeat reached the draft; otherwise the save would be refused for another
    // reason, or not at all.
    ASSERT_EQ(repeat->draft().repeatRule, ReminderRepeatRule::weekly);
    EXPECT_FALSE(repeat->save());
    EXPECT_EQ(shownToast(), QStringLiteral("设置重复前请先选择提醒时间"));
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_FALSE(blank->saving()->busy());

    const auto e = editor();
    e->setTitle(QStringLiteral("交周报"));
    // True means the save was started, not that it succeeded. It is busy before the event loop
    // runs, and that is what turns the second call away.
    EXPECT_TRUE(e->save());
    EXPECT_TRUE(e->saving()->busy());
    EXPECT_FALSE(e->save());
    ASSERT_TRUE(saved(*e));
    EXPECT_EQ(writes().size(), 1);
    // This list holds what passed through the error sink. The two refusals above went straight to
    // the toast layer, so it must still be empty here.
    EXPECT_TRUE(toasts.isEmpty()) << "the second tap is silent";
}

// A save asks leave for desktop notifications (new reminders only), reloads
// the summary, reschedules the coming week and plays a light impact; a
// failure keeps everything, toasts and lets "保存" be pressed again.
TEST_F(ReminderEditorTest, ASaveRefreshesTheStateAndAFailureKeepsTheSheet)
{
    const auto e = editor();
    // Lets the first summary load finish, so that the request counted after the save is the reload
    // and not this one.
    ASSERT_TRUE(waitUntil([&] { return e->showsListRow(); }));
    e->setTitle(QStringLiteral("交周报"));
    e->tapPreset(3);
    notifications->clearCalls();

    // Kept so that the route can be put back; the same editor then saves again and succeeds.
    const FakeService::Handler create = service.handler("POST", QStringLiteral("/reminders"));
    service.on("POST", QStringLiteral("/reminders"), [this](const FakeRequest &) {
        return service.error(500, QStringLiteral("INTERNAL"), QStringLiteral("服务器开小差了"));
    });
    QSignalSpy done(e.get(), &ReminderEditorController::saved);
    ASSERT_TRUE(e->save());
    // Only says that the save has ended; the missing signal and the one message below show that it
    // failed.
    ASSERT_TRUE(saved(*e));
    EXPECT_EQ(done.count(), 0);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(e->title(), QStringLiteral("交周报"));
    EXPECT_TRUE(e->hasTime());
    // Asks about the light impact only, since the tap on the quick time has already left a
    // selection click in the list.
    EXPECT_FALSE(haptics.contains(Haptics::Kind::lightImpact));

    service.on("POST", QStringLiteral("/reminders"), create);
    service.clearRequests();
    // Removes that earlier click, so the list can be compared as a whole with a single light
    // impact.
    haptics.clear();
    ASSERT_TRUE(e->save());
    ASSERT_TRUE(saved(*e));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(haptics, QList<Haptics::Kind>{Haptics::Kind::lightImpact});
    EXPECT_TRUE(notifications->calls().contains(QStringLiteral("permission")));
    // The requests were cleared before the save, so one summary request means that the save
    // reloaded it once.
    ASSERT_TRUE(waitUntil([&] { return service.requestsTo(QStringLiteral("/reminders/summary"), "GET").size() == 1; }));
    // Rescheduling shows itself as a second kind of read, a list request with the scheduled view;
    // it may come after the summary, hence a wait of its own.
    ASSERT_TRUE(waitUntil([&] {
        for (const FakeRequest &r : service.requestsTo(QStringLiteral("/reminders"), "GET"))
            if (r.rawQuery.contains("view=scheduled"))
                return true;
        return false;
    }));

    // The new reminder has already asked for permission; without this, the check at the end would
    // find that call.
    notifications->clearCalls();
    const auto edit = editor({.initial = stored(e->savedReminder()->id)});
    edit->setFlagged(true);
    ASSERT_TRUE(edit->save());
    ASSERT_TRUE(saved(*edit));
    EXPECT_FALSE(notifications->calls().contains(QStringLiteral("permission"))) << "only a new reminder asks";
}

TEST_F(ReminderEditorTest, TextsKeepToTheirLimitsWithoutSplittingACharacter)
{
    const auto e = editor();
    // The limit is 200 UTF-16 units and the emoji takes two, the 200th and 201st. A plain cut
    // would keep half of it, so the whole character goes, and the "b" after it as well.
    e->setTitle(QString(199, QLatin1Char('a')) + QStringLiteral("😀b"));
    EXPECT_EQ(e->title(), QString(199, QLatin1Char('a'))) << "the emoji would straddle the limit";
    // Plain letters take one unit each, so nothing straddles the limit and exactly 2000 of the
    // 2100 remain.
    e->setNotes(QString(2100, QLatin1Char('n')));
    EXPECT_EQ(e->notes().size(), 2000);
}

} // namespace
