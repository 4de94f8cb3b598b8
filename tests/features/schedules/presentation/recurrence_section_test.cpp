// The recurrence section against the fake service: rule edits, the preview
// asked 280 ms after the last edit, only the newest request's answer shown,
// failures and malformed answers settled into the card's error, and the
// recent runs of an existing schedule.
#include "features/tasks/api/recurrence_section_controller.h"
#include "features/tasks/api/schedule_texts.h"
#include "schedule_pages_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace orvane::test {
namespace {

using namespace orvane::schedules;

// These are the fake service's route patterns, placeholders included, and faults, waits and
// request counts are all looked up by them. previews() in the fixture spells out the same preview
// pattern, so the two have to stay equal.
const QString kPreview = QStringLiteral("/orvanes/{id}/schedules/preview");
const QString kRuns = QStringLiteral("/orvanes/{id}/schedules/{scheduleId}/runs");

// The section is a member of the derived class, so it is destroyed before the clock, service and
// repository in the base class that it works with. Both helpers call setup first and attach
// second, so the section already holds its rule when it gets the repository.
class RecurrenceSectionTest : public SchedulePagesTest {
protected:
    // A new schedule's section, switched on, attached to the service.
    void open(ScheduleRule rule, bool recurring = true)
    {
        // The missing schedule marks this as a new one, which leaves the recurring switch usable;
        // the closing text is the subtitle shown while recurring is off.
        section.setup(spaceId, std::move(rule), std::nullopt, recurring, true,
                      QStringLiteral("到点按本页内容自动发布。"));
        section.attach(repo);
    }
    // An existing schedule's section.
    void openSchedule(int index)
    {
        // The index follows the order of the seeded demo schedules: 0 has three past runs, and 2
        // is the one paused because its blueprint is gone.
        const TaskSchedule s = runUntil(repo->list(spaceId)).at(index);
        section.setup(spaceId, s.rule, s, true, s.enabled, QString());
        section.attach(repo);
    }
    // Holds as soon as nothing is loading and some preview exists, so an answer already shown
    // satisfies it during the wait after an edit. Call it only after the clock has passed the 280
    // ms, when loading is set, or it may return on the older times.
    bool answered()
    {
        return waitUntil([&] { return !section.previewLoading() && section.preview().has_value(); });
    }

    RecurrenceSectionController section;
};

TEST_F(RecurrenceSectionTest, ABurstOfEditsAsksOnceAfterTheLastAndShowsFiveTimes)
{
    open(defaultScheduleRule());
    EXPECT_EQ(section.ruleType(), QStringLiteral("WEEKLY"));
    EXPECT_EQ(section.weekdays(), QVariantList{7}) << "today is a Sunday";
    EXPECT_EQ(section.previewNote(), QStringLiteral("暂时无法计算，请检查网络。")) << "nothing before the first answer";
    EXPECT_FALSE(section.previewFailed());

    // The edits are 200 ms apart, less than the 280 ms wait, so each one arrives before the
    // previous wait ends. By the check below 879 ms have passed since opening, but only 279 since
    // the last edit.
    clock.advance(200);
    section.toggleWeekday(1);
    clock.advance(200);
    section.toggleWeekday(3);
    clock.advance(200);
    section.setTime(8, 30);
    clock.advance(279);
    runFor(30);
    EXPECT_EQ(previews(), 0) << "each edit restarts the wait";
    EXPECT_FALSE(section.previewLoading());

    // The 280th millisecond starts the request within advance itself, so loading is visible at
    // once, without running the event loop.
    clock.advance(1);
    EXPECT_TRUE(section.previewLoading());
    ASSERT_TRUE(service.waitForRequests(1, 5000, kPreview, "POST"));
    ASSERT_TRUE(answered());
    EXPECT_EQ(previews(), 1);
    // The weekdays were switched on in the order 7, 1, 3 and are sent sorted.
    EXPECT_EQ(lastPreviewRule(), QStringLiteral(R"({"type":"WEEKLY","time":"08:30","weekdays":[1,3,7]})"));
    const QStringList lines = section.previewLines();
    ASSERT_EQ(lines.size(), 5);
    // It is Sunday 10:00, so today's 08:30 has passed and the first time is Monday the 2nd. The
    // next ones are the 4th, 8th, 9th and 11th, which makes Wednesday the 11th the fifth.
    EXPECT_EQ(lines.first(), QStringLiteral("3月2日 周一 08:30"));
    EXPECT_EQ(lines.last(), QStringLiteral("3月11日 周三 08:30"));
    EXPECT_TRUE(section.previewNote().isEmpty());
    EXPECT_EQ(section.ruleSentence(), QStringLiteral("每周一、三、日 08:30"));
    EXPECT_EQ(section.toggleSubtitle(), section.ruleSentence());

    // An edit after an answer keeps the card on the last times until the next
    // answer replaces them: no network note while nothing failed.
    service.delayResponses(200, onRoute("POST", kPreview), 1);
    section.setTime(9, 15);
    // The steps add up to 279 ms, one short of the wait, so every check in the loop sees the old
    // answer before a new request has started.
    for (int step : {0, 140, 139}) {
        clock.advance(step);
        EXPECT_TRUE(section.previewNote().isEmpty()) << "during the wait";
        EXPECT_EQ(section.previewLines(), lines);
    }
    clock.advance(1);
    ASSERT_TRUE(service.waitForRequests(2, 5000, kPreview, "POST"));
    EXPECT_TRUE(section.previewLoading());
    EXPECT_TRUE(section.previewNote().isEmpty()) << "nor while the request runs";
    EXPECT_EQ(section.previewLines(), lines);
    clock.advance(200);
    // The lines must differ from the old ones, because a preview alone has been there since the
    // first answer.
    ASSERT_TRUE(waitUntil([&] { return !section.previewLoading() && section.previewLines() != lines; }));
    EXPECT_EQ(section.previewLines().first(), QStringLiteral("3月2日 周一 09:15"));
}

TEST_F(RecurrenceSectionTest, AnOlderAnswerIsNeverShownUnderANewerRule)
{
    open(defaultScheduleRule());
    // The first request's answer is held back for a second.
    service.delayResponses(1000, onRoute("POST", kPreview), 1);
    clock.advance(280);
    ASSERT_TRUE(service.waitForRequests(1, 5000, kPreview, "POST"));
    EXPECT_TRUE(section.previewLoading());

    // The first request is still held back here, so from now on two rules compete for the card.
    // Loading goes off because a request that no longer matches the rule does not count as
    // loading.
    section.chooseType(QStringLiteral("DAILY"));
    EXPECT_FALSE(section.previewLoading()) << "the running request answers an older rule";
    clock.advance(280);
    ASSERT_TRUE(service.waitForRequests(2, 5000, kPreview, "POST"));
    ASSERT_TRUE(answered());
    const QStringList daily = section.previewLines();
    ASSERT_EQ(daily.size(), 5);
    // 09:00 is past on Sunday at 10:00, so the daily times start on Monday the 2nd and the second
    // one is Tuesday the 3rd.
    EXPECT_EQ(daily[1], QStringLiteral("3月3日 周二 09:00"));

    // The held answer (Sundays) arrives last and is dropped.
    clock.advance(1000);
    runFor(100);
    EXPECT_EQ(section.previewLines(), daily);
    EXPECT_FALSE(section.previewLoading());

    // An answer that arrives while the newer rule still waits is dropped too.
    service.delayResponses(200, onRoute("POST", kPreview), 1);
    section.chooseType(QStringLiteral("WEEKLY"));
    clock.advance(280);
    ASSERT_TRUE(service.waitForRequests(3, 5000, kPreview, "POST"));
    // The edit comes after the third request has reached the service but before its answer, held
    // for 200 ms, is let go. That answer therefore lands 80 ms before the new rule is asked about.
    section.toggleWeekday(2);
    clock.advance(200);
    runFor(100);
    EXPECT_EQ(section.previewLines(), daily) << "the last shown times stay, never the Sunday ones";
    EXPECT_EQ(previews(), 3);
    // These 80 ms complete the 280 since the toggle, so the dropped answer neither restarted nor
    // cancelled the wait.
    clock.advance(80);
    ASSERT_TRUE(service.waitForRequests(4, 5000, kPreview, "POST"));
    ASSERT_TRUE(answered());
    // The rule now has Tuesday and Sunday, and Tuesday the 3rd comes first.
    EXPECT_EQ(section.previewLines().first(), QStringLiteral("3月3日 周二 09:00"));
    EXPECT_EQ(lastPreviewRule(), QStringLiteral(R"({"type":"WEEKLY","time":"09:00","weekdays":[2,7]})"));
}

TEST_F(RecurrenceSectionTest, FailuresAndMalformedAnswersBecomeTheCardsErrorAndClearOlderTimes)
{
    open(defaultScheduleRule());
    clock.advance(280);
    ASSERT_TRUE(answered());
    ASSERT_EQ(section.previewLines().size(), 5);

    struct Case {
        const char *name;
        // Each fault is a function so that it is installed only when its own case begins; set up
        // together they would all act on the same route.
        std::function<void()> fault;
    };
    const std::vector<Case> cases = {
        {"a malformed time",
         [&] {
             service.on("POST", kPreview, [&](const FakeRequest &) {
                 return service.ok(boost::json::parse(R"({"upcoming":["later"]})"));
             });
         }},
        {"no list at all",
         [&] { service.on("POST", kPreview, [&](const FakeRequest &) { return service.ok(boost::json::object()); }); }},
        {"a server error", [&] { service.serverError(500, onRoute("POST", kPreview), 1); }},
        {"a proxy's html page", [&] { service.htmlBadGateway(onRoute("POST", kPreview), 1); }},
        {"a body cut in half", [&] { service.dropMidBody(onRoute("POST", kPreview), 1); }},
    };
    // Every pass picks a new hour, from 10:00 to 14:00, so each case really edits the rule and
    // starts a request of its own.
    int hour = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        // Counting from here keeps the wait tied to this pass, whatever number of requests the
        // earlier cases made.
        const int before = previews();
        section.setTime(hour++, 0);
        clock.advance(280);
        ASSERT_TRUE(service.waitForRequests(before + 1, 5000, kPreview, "POST"));
        ASSERT_TRUE(waitUntil([&] { return section.previewFailed(); }));
        EXPECT_FALSE(section.previewLoading()) << "never loading for good";
        EXPECT_TRUE(section.previewLines().isEmpty()) << "no times of the older rule";
        EXPECT_EQ(section.previewNote(), QStringLiteral("暂时无法计算，请检查网络。"));
        // The first two cases replace the route's handler for good, unlike the faults limited to
        // one request. The handler is removed and the normal schedule routes are installed again,
        // or the next case would meet the old answer first.
        service.removeRoute("POST", kPreview);
        installScheduleRoutes(service);
        // A cut answer counts as a network failure, which marks the client offline.
        OfflineState::markOnline();
    }
    EXPECT_FALSE(OrvaneToast::overlayToast()) << "the card itself shows the failure";

    // The next edit asks again and recovers.
    section.setTime(7, 0);
    clock.advance(280);
    // The failures emptied the list, so five lines can only come from the new answer.
    ASSERT_TRUE(waitUntil([&] { return !section.previewFailed() && section.previewLines().size() == 5; }));
}

TEST_F(RecurrenceSectionTest, AnInvalidRuleAsksNothingAndSaysSo)
{
    open(defaultScheduleRule());
    // Sunday is the only weekday in the default rule, so switching it off leaves none.
    section.toggleWeekday(7);
    EXPECT_FALSE(section.ruleValid());
    EXPECT_EQ(section.ruleSentence(), QStringLiteral("请至少选择一天"));
    EXPECT_EQ(section.toggleSubtitle(), QStringLiteral("请至少选择一天"));
    EXPECT_EQ(section.previewNote(), QStringLiteral("选择日期后显示。"));
    // An empty preview differs from no preview: empty means there is nothing to calculate, while
    // none means no answer has come yet and gives the network note.
    EXPECT_TRUE(section.preview().has_value() && section.preview()->isEmpty());
    // Opening the section had already started a wait for the valid rule. 1000 ms is well past its
    // end, so the count of 0 also shows that this wait no longer leads to a request.
    clock.advance(1000);
    runFor(50);
    EXPECT_EQ(previews(), 0);

    section.toggleWeekday(5);
    clock.advance(280);
    ASSERT_TRUE(answered());
    EXPECT_EQ(previews(), 1);
    // Friday is now the only weekday, and the first one after Sunday the 1st is the 6th.
    EXPECT_EQ(section.previewLines().first(), QStringLiteral("3月6日 周五 09:00"));
}

TEST_F(RecurrenceSectionTest, RuleEditsKeepTheOtherTypesFields)
{
    ScheduleRule rule = defaultScheduleRule();
    rule.weekdays = {1, 3};
    open(rule, false);
    EXPECT_EQ(section.toggleSubtitle(), QStringLiteral("到点按本页内容自动发布。"));
    QSignalSpy changed(&section, &RecurrenceSectionController::settingsChanged);
    clock.advance(500);
    EXPECT_EQ(previews(), 0) << "off: no preview";

    // No edit is made after this, so the request comes from the switch alone, again after the full
    // 280 ms.
    section.setRecurring(true);
    clock.advance(280);
    ASSERT_TRUE(answered());
    EXPECT_EQ(previews(), 1) << "switching on asks";

    section.chooseType(QStringLiteral("DAILY"));
    clock.advance(280);
    ASSERT_TRUE(answered());
    EXPECT_EQ(lastPreviewRule(), QStringLiteral(R"({"type":"DAILY","time":"09:00"})"));
    // Weekdays are not sent while daily: changing them asks nothing.
    section.toggleWeekday(5);
    clock.advance(300);
    runFor(30);
    EXPECT_EQ(previews(), 2);
    // 1 and 3 were set before the change to daily and 5 during it. The section keeps the weekdays
    // even while they are left out of the rule it sends.
    section.chooseType(QStringLiteral("WEEKLY"));
    EXPECT_EQ(section.weekdays(), (QVariantList{1, 3, 5})) << "the weekdays come back";
    clock.advance(280);
    ASSERT_TRUE(answered());
    EXPECT_EQ(previews(), 3);

    section.chooseType(QStringLiteral("MONTHLY_DAY"));
    EXPECT_EQ(section.days(), QVariantList{1}) << "month day without days starts on day 1";
    // The days begin as 1, then 30 and -1 are added and 1 is taken out. -1 stands for the last day
    // of the month and sorts first, both in the sentence and in the rule sent.
    section.toggleDay(30);
    section.toggleDay(-1);
    section.toggleDay(1);
    EXPECT_EQ(section.days(), (QVariantList{-1, 30}));
    EXPECT_TRUE(section.dayHintShown());
    EXPECT_EQ(section.ruleSentence(), QStringLiteral("每月最后一天、30日 09:00"));
    clock.advance(280);
    ASSERT_TRUE(answered());
    EXPECT_EQ(lastPreviewRule(), QStringLiteral(R"({"type":"MONTHLY_DAY","time":"09:00","days":[-1,30]})"));
    section.toggleDay(30);
    EXPECT_FALSE(section.dayHintShown()) << "the last day alone needs no hint";

    section.chooseType(QStringLiteral("MONTHLY_NTH_WEEKDAY"));
    EXPECT_EQ(section.nth(), 1);
    EXPECT_EQ(section.weekday(), 1);
    section.chooseNth(-1);
    section.chooseWeekday(5);
    section.chooseWeekday(5);
    EXPECT_EQ(section.weekday(), 5) << "tapping the chosen day keeps it";
    EXPECT_EQ(section.ruleSentence(), QStringLiteral("每月最后一个周五 09:00"));
    // Four bad values in a row: a fifth occurrence, weekday 0, hour 24 and an unknown type. The
    // sentence is built from all four fields, so one comparison shows that none of them got
    // through.
    section.chooseNth(5);
    section.chooseWeekday(0);
    section.setTime(24, 0);
    section.chooseType(QStringLiteral("HOURLY"));
    EXPECT_EQ(section.ruleSentence(), QStringLiteral("每月最后一个周五 09:00")) << "values out of range are ignored";

    // Switching to weekly with no weekday left takes today's.
    ScheduleRule empty = section.rule();
    empty.weekdays.clear();
    section.setRule(empty);
    section.chooseType(QStringLiteral("WEEKLY"));
    EXPECT_EQ(section.weekdays(), QVariantList{7});
    // Only a lower bound is checked, so a change that signals more than once does not break the
    // test.
    EXPECT_GT(changed.count(), 10);

    EXPECT_EQ(RecurrenceSectionController::nthLabel(2), QStringLiteral("第二个"));
    EXPECT_EQ(RecurrenceSectionController::nthLabel(-1), QStringLiteral("最后一个"));
}

TEST_F(RecurrenceSectionTest, RunsOfAnExistingScheduleLoadOnceAndAlwaysSettle)
{
    openSchedule(0);
    // The tester is attached before the runs arrive, so it sees the rows being filled in, and
    // Fatal stops the test at the first breach of the model rules.
    QAbstractItemModelTester tester(section.runsModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(section.recurringSwitchShown());
    EXPECT_EQ(section.runsState(), RecurrenceSectionController::RunsState::loading);
    ASSERT_TRUE(waitUntil([&] { return section.runsState() == RecurrenceSectionController::RunsState::list; }));
    ASSERT_EQ(section.runsModel()->rowCount(), 3);
    // roleNames maps numbers to names, so key() searches it backwards and the test need not know
    // the role numbers.
    auto role = [&](int row, const char *name) {
        const QModelIndex i = section.runsModel()->index(row, 0);
        return section.runsModel()->data(i, section.runsModel()->roleNames().key(name)).toString();
    };
    EXPECT_EQ(role(0, "statusLabel"), QStringLiteral("已发布"));
    EXPECT_EQ(role(1, "statusLabel"), QStringLiteral("已跳过：服务暂停期间错过"));
    EXPECT_EQ(
        role(2, "statusLabel"),
        QStringLiteral("发布失败：创建者已不能在本岚驿发布任务，计划已自动暂停。请重新启用或交由其他管理员创建。"));
    EXPECT_EQ(role(0, "occurrenceLabel"), QStringLiteral("2月15日 周日 10:00"));

    // Editing only the time asks for a preview, not for the runs again.
    clock.advance(280);
    ASSERT_TRUE(answered());
    section.setTime(11, 15);
    clock.advance(280);
    ASSERT_TRUE(waitUntil([&] { return previews() == 2; }));
    runFor(30);
    EXPECT_EQ(service.requestCount(kRuns, "GET"), 1);

    struct Case {
        const char *name;
        std::function<void()> fault;
    };
    const std::vector<Case> cases = {
        {"a server error", [&] { service.serverError(500, onRoute("GET", kRuns), 1); }},
        {"a malformed run",
         [&] {
             service.on("GET", kRuns, [&](const FakeRequest &) {
                 return service.ok(boost::json::parse(R"({"runs":[{"occurrenceAt":"soon","status":"PUBLISHED"}]})"));
             });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        // The runs are loaded once per section, so each failure needs a new one.
        RecurrenceSectionController other;
        // The fault is already active but covers only the runs route, so reading the schedules
        // still works.
        const TaskSchedule s = runUntil(repo->list(spaceId)).at(0);
        other.setup(spaceId, s.rule, s, true, true, QString());
        other.attach(repo);
        ASSERT_TRUE(waitUntil([&] { return other.runsState() != RecurrenceSectionController::RunsState::loading; }));
        EXPECT_EQ(other.runsState(), RecurrenceSectionController::RunsState::failed);
        // Only the fixed beginning is compared, since the rest depends on the error.
        EXPECT_TRUE(other.runsFailure().startsWith(QStringLiteral("发布记录加载失败：")));
        EXPECT_EQ(other.runsModel()->rowCount(), 0);
        service.removeRoute("GET", kRuns);
        installScheduleRoutes(service);
    }
}

TEST_F(RecurrenceSectionTest, PausedScheduleAndLeavingTheScreen)
{
    openSchedule(2);
    EXPECT_EQ(section.pausedNotice(), QStringLiteral("所用蓝图已不可用，计划已自动暂停。"));
    EXPECT_FALSE(section.scheduleEnabled());
    EXPECT_EQ(section.enabledSubtitle(), QStringLiteral("已暂停，不会发布"));
    section.setScheduleEnabled(true);
    EXPECT_EQ(section.enabledSubtitle(), QStringLiteral("到点自动发布"));
    section.setRecurring(false);
    EXPECT_TRUE(section.recurring()) << "an existing schedule stays in schedule mode";

    // Leaving while a request runs drops its answer.
    service.delayResponses(300, onRoute("POST", kPreview), 1);
    // The wait began when the section was attached, and the clock has not moved since, so the full
    // 280 ms are still to go.
    clock.advance(280);
    ASSERT_TRUE(service.waitForRequests(1, 5000, kPreview, "POST"));
    section.detach();
    // This is the moment the held answer is let go, with the section already detached. No answer
    // came before it, so a preview here could only be the dropped one.
    clock.advance(300);
    runFor(100);
    EXPECT_FALSE(section.preview().has_value());
    EXPECT_FALSE(section.previewLoading());
    section.setTime(6, 0);
    clock.advance(1000);
    runFor(30);
    EXPECT_EQ(previews(), 1) << "a detached section asks nothing";
}

} // namespace
} // namespace orvane::test
