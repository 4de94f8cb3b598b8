// The schedule list page and a recurrence section rendered over the fake
// service: who sees switches and the create button, the seams to the
// editor, and the section's rows, rule card and preview as the user sees them.
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "features/schedules/application/schedule_registration.h"
#include "features/tasks/api/recurrence_section_controller.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::schedules;

// A shown item by its key, through the item tree (delegates and the bodies
// of cards sit below other items than their QObject parents).
QQuickItem *shownItem(QQuickItem *root, const QString &objectName)
{
    // An invisible item ends the search for its whole subtree, so a hidden match and a missing one
    // both give null. The tests rely on this and read null as "not shown". A null root, as after a
    // failed load, gives null too.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    // The search goes depth first in child order, so if two shown items carry the same name the
    // one met first is returned.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = shownItem(child, objectName))
            return found;
    }
    return nullptr;
}

// The tests share a harness, a signed-in demo account and the id of its first space. The account
// is a plain pointer that the fixture does not delete.
class SchedulePageTest : public ::testing::Test {
protected:
    QQuickItem *shown(const QString &objectName) const { return shownItem(page.page(), objectName); }
    void SetUp() override
    {
        // The registrations are made before a test loads QML or reads a provider from the
        // container.
        registerSchedulePageProviders(page.container().registry());
        me = page.signInWithDemo();
        // A fatal failure in SetUp keeps the test body from running, so neither the next line nor
        // a test dereferences a null account.
        ASSERT_TRUE(me);
        spaceId = page.firstSpaceId(*me);
    }
    PageHarness page{QSize(1100, 900)};
    FakeAccount *me = nullptr;
    QString spaceId;
};

TEST_F(SchedulePageTest, ManagersSeeSwitchesAndTheEntriesToTheEditor)
{
    QQuickItem *root = page.loadUrl(QUrl(QStringLiteral("qrc:/Orvane/Schedules/ScheduleListPage.qml")),
                                    {{QStringLiteral("orvaneId"), spaceId}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    // The test leans on the seeded order: schedule 0 starts enabled and is the one switched off,
    // schedule 2 is the paused one. The id is copied, so later changes to the record do not affect
    // the names built from it.
    const QString first = page.service().store().schedules()[0].id;
    // The list arrives after the page has loaded, so the first switch is waited for before
    // anything is clicked.
    ASSERT_TRUE(page.waitUntil([&] { return shown("schedule-toggle-" + first) != nullptr; }));
    ASSERT_TRUE(shown(QStringLiteral("schedule-create")));

    // The spies name the signals by their string signature, because root is a plain QQuickItem
    // here and has no C++ member pointer for them.
    QSignalSpy create(root, SIGNAL(createScheduleRequested(QString)));
    QSignalSpy edit(root, SIGNAL(editScheduleRequested(QString, QString, QString)));
    page.click(shown(QStringLiteral("schedule-create")));
    ASSERT_EQ(create.count(), 1);
    EXPECT_EQ(create.first().at(0).toString(), spaceId);

    const FakeSchedule &paused = page.service().store().schedules()[2];
    QQuickItem *card = shown("schedule-" + paused.id);
    ASSERT_TRUE(card);
    page.scrollIntoView(card);
    runFor(250); // taps closer than 220 ms are one tap
    page.click(card);
    ASSERT_TRUE(page.waitUntil([&] { return edit.count() == 1; }));
    // The second argument is the schedule's id, the third the blueprint this seeded schedule still
    // names.
    EXPECT_EQ(edit.first().at(1).toString(), paused.id);
    EXPECT_EQ(edit.first().at(2).toString(), QStringLiteral("bp-removed"));

    // A refused change leaves the switch as the service has it.
    const QString one = QStringLiteral("/orvanes/{id}/schedules/{scheduleId}");
    // The error is meant for one PATCH. The second click on the same switch has to reach the
    // store.
    page.service().serverError(500, onRoute("PATCH", one), 1);
    page.click(shown("schedule-toggle-" + first));
    // The request must have arrived before the switch is looked at. Otherwise the wait below could
    // be met by the state from before the click.
    ASSERT_TRUE(page.service().waitForRequests(1, 5000, one, "PATCH"));
    // The pause also outlasts the 220 ms tap filter, so the next click on the switch counts as a
    // tap of its own.
    runFor(250);
    ASSERT_TRUE(page.waitUntil(
        [&] { return !shown("schedule-toggle-busy-" + first) && shown("schedule-toggle-" + first) != nullptr; }));
    // The shown switch and the stored record are both checked: after the refusal neither may have
    // moved.
    EXPECT_TRUE(shown("schedule-toggle-" + first)->property("checked").toBool());
    EXPECT_TRUE(page.service().store().schedules()[0].enabled);

    // The switch goes out and comes back with the answer.
    QQuickItem *toggle = shown("schedule-toggle-" + first);
    page.click(toggle);
    ASSERT_TRUE(page.waitUntil([&] { return !page.service().store().schedules()[0].enabled; }));
    ASSERT_TRUE(page.waitUntil([&] {
        // The item is looked up again on every try, because the switch gives way to a busy item
        // during the change and may be null for a while.
        QQuickItem *t = shown("schedule-toggle-" + first);
        return t && !t->property("checked").toBool();
    }));
}

TEST_F(SchedulePageTest, TheSectionShowsRulePreviewAndRuns)
{
    FakeSchedule &demo = page.service().store().schedules().first();
    // The record goes through the service's JSON and the client's own reader, so the section gets
    // a schedule in the shape a real answer would give it.
    const std::string json = boost::json::serialize(page.service().store().scheduleJson(demo, me->id));
    const JsonDocument doc = JsonDocument::parse(json);
    const TaskSchedule schedule = TaskSchedule::fromJson(jsonMap(doc.root(), "schedule"));
    RecurrenceSectionController section;
    section.setup(spaceId, schedule.rule, schedule, true, true, QString());
    section.attach(page.container().read(scheduleRepositoryProvider));

    // The controller enters QML as a QObject pointer and stays owned by this test function.
    QQuickItem *root = page.load(QStringLiteral("Orvane.Schedules"), QStringLiteral("RecurrenceSection"),
                                 {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(&section)}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();

    EXPECT_FALSE(shown(QStringLiteral("recurrence-switch"))) << "an edited schedule cannot leave schedule mode";
    ASSERT_TRUE(shown(QStringLiteral("schedule-enabled")));
    // Rows are counted from zero and a preview asks for five times, so row 4 on screen means the
    // whole preview has arrived.
    ASSERT_TRUE(page.waitUntil([&] { return shown(QStringLiteral("recurrence-preview-4")) != nullptr; }));
    ASSERT_TRUE(page.waitUntil([&] { return shown(QStringLiteral("recurrence-run-2")) != nullptr; }));

    // Choosing a weekday in the rule card asks for a new preview.
    const int before = page.service().requestCount(QStringLiteral("/orvanes/{id}/schedules/preview"), "POST");
    page.click(shown(QStringLiteral("rule-weekday-3")));
    // The rule's Monday stays and Wednesday joins it: tapping a weekday adds to the choice and
    // does not replace it.
    EXPECT_EQ(section.weekdays(), (QVariantList{1, 3}));
    ASSERT_TRUE(
        page.service().waitForRequests(before + 1, 5000, QStringLiteral("/orvanes/{id}/schedules/preview"), "POST"));
    runFor(250);
    page.click(shown(QStringLiteral("rule-type-MONTHLY_DAY")));
    ASSERT_TRUE(page.waitUntil([&] { return shown(QStringLiteral("rule-day-last")) != nullptr; }));
    // No day of the month was picked, so the monthly rule starts on the 1st.
    EXPECT_EQ(section.days(), QVariantList{1});
}

// The rule's time opens the kit's 24-hour time picker over the page, titled
// 发布时刻 and at the rule's time; what it picks becomes the rule's time.
TEST_F(SchedulePageTest, TheRulesTimeIsPickedOnA24HourClock)
{
    RecurrenceSectionController section;
    ScheduleRule daily;
    daily.type = ScheduleRuleType::daily;
    daily.hour = 9;
    daily.minute = 15;
    // Without a schedule the section is set up from the bare rule, as for one not yet created.
    section.setup(spaceId, daily, std::nullopt, true, true, QString());
    section.attach(page.container().read(scheduleRepositoryProvider));
    QQuickItem *root =
        page.loadUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_SCHEDULES_TEST_QML "/RecurrenceSectionInNavigator.qml")),
                     {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(&section)}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("rule-time")));
    page.click(page.findOnScreen(QStringLiteral("rule-time")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("orvane-time-picker")));
    QQuickItem *picker = page.findOnScreen(QStringLiteral("orvane-time-picker"));
    EXPECT_EQ(picker->property("title").toString(), QStringLiteral("发布时刻"));
    QQuickItem *hours = page.findOnScreen(QStringLiteral("time-picker-hour"));
    QQuickItem *minutes = page.findOnScreen(QStringLiteral("time-picker-minute"));
    ASSERT_TRUE(hours && minutes);
    // With 24 entries an index is the hour itself: 9 stands for 09 and 21 for 21, with no half-day
    // to add. The minute wheel is read the same way.
    EXPECT_EQ(hours->property("count").toInt(), 24);
    EXPECT_EQ(hours->property("currentIndex").toInt(), 9);
    EXPECT_EQ(minutes->property("currentIndex").toInt(), 15);

    // The wheels are moved by index to 21:05, and the confirm button then hands the time over.
    hours->setProperty("currentIndex", 21);
    minutes->setProperty("currentIndex", 5);
    page.click(page.findOnScreen(QStringLiteral("time-picker-confirm")));
    // The section is read once the picker has closed, so that its result has been delivered.
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("orvane-time-picker")); }));
    EXPECT_EQ(section.ruleHour(), 21);
    EXPECT_EQ(section.ruleMinute(), 5);
}

} // namespace
} // namespace orvane::test
