// The reminder editor sheet as the client shows it: opened by its opener over
// a page, filled in and saved through its own controls, refused saves as
// error toasts, and the editor released when the sheet goes.

#include "core/providers/provider_container.h"
#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_editor_controller.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_reminders.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reminders;
using namespace orvane::test;

namespace {

// Each test runs against a signed-in page and its fake service. SetUp makes the account and two
// lists, whose ids a test may need for its options, then open() puts an editor in the host page
// and brings its sheet up. From there a test works through shown() and tap(), and judges by the
// items on screen, the requests the fake service received, and whether the editor pointer has gone
// null.
class ReminderEditorSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerReminderProviders(page.container().registry());
        // A fatal failure here makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(page.signIn());
        const FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        userId = me->id;
        inbox = fakeReminders(page.service()).defaultListOf(userId).id;
        // A second list, so that a choice of list can be told from the default one: this shows as
        // 工作, the default as 提醒.
        work = fakeReminders(page.service())
                   .addList(userId, QStringLiteral("工作"), QStringLiteral("amber"), QStringLiteral("work"))
                   .id;
        // The window's toast layer, where a refused save shows.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
    }
    void TearDown() override
    {
        // The toast state is not held by the fixture, so it is cleared on both sides of a test to
        // keep one test's toast out of the next.
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
    }

    // Opens a sheet for a new editor and waits until its lists are shown.
    void open(ReminderEditorOptions options = {})
    {
        // Owned by the engine, as a page's controller owns the editors it makes.
        editor = new ReminderEditorController(page.container(), std::move(options), &page.engine());
        // The macro must expand to a string literal, because it is joined to the file name at
        // compile time.
        host = page.loadUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_REMINDER_EDITOR_TEST_QML "/EditorSheetHost.qml")),
                            {{QStringLiteral("editor"), QVariant::fromValue<QObject *>(editor.data())}});
        ASSERT_TRUE(host) << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitUntil([&] { return page.find(QStringLiteral("editor-host")) != nullptr; }));
        bool opened = false;
        // opened starts false, so a call that cannot be made fails the assertion below just as an
        // opener that refuses does.
        QMetaObject::invokeMethod(page.find(QStringLiteral("editor-host")), "openEditor", Q_RETURN_ARG(bool, opened));
        ASSERT_TRUE(opened);
        ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminder-list-row")));
        runFor(400); // the sheet has come up
    }
    // Looks once without waiting, so an item that appears late needs waitOnScreen first. A miss is
    // recorded as a non-fatal failure and null is returned.
    QQuickItem *shown(const QString &name)
    {
        QQuickItem *item = page.findOnScreen(name);
        EXPECT_TRUE(item) << name.toStdString();
        return item;
    }
    void tap(const QString &name)
    {
        QQuickItem *item = shown(name);
        // The miss is already recorded by shown(), so there is nothing more to report.
        if (!item)
            return;
        page.click(item);
        runFor(250); // past the kit's filter of a second tap
    }
    QString timeValue() { return shown("reminder-time-value")->property("text").toString(); }

    PageHarness page;
    QString userId, inbox, work;
    // Goes null by itself when the editor is destroyed, which is how the tests see that the sheet
    // let go of it.
    QPointer<ReminderEditorController> editor;
    QQuickItem *host = nullptr;
};

TEST_F(ReminderEditorSheetTest, ANewReminderIsFilledInAndSavedThroughTheSheet)
{
    open({.initialListId = work});
    // Both testers stay attached while the steps below change the models; a broken model rule
    // aborts the process instead of failing one expectation.
    QAbstractItemModelTester presets(editor->presets(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester lists(editor->lists(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QQuickItem *sheet = shown("reminder-editor-sheet");
    ASSERT_TRUE(sheet);
    // Apart from 10 units of its height, the sheet may take at most 88 percent of the window, with
    // half a unit of slack for rounding. In a window 800 high the limit is 704.5, so the sheet may
    // be 714.5 high.
    EXPECT_LE(sheet->height() - 10, page.window().height() * 0.88 + 0.5);
    QQuickItem *title = shown("reminder-title-input");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->hasActiveFocus()) << "a new reminder's title takes the focus";
    EXPECT_EQ(timeValue(), QStringLiteral("未设置"));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("reminder-repeat-row"))) << "no repeat without a time";
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("reminder-clear-time")));
    EXPECT_EQ(shown("reminder-list-value")->property("text").toString(), QStringLiteral("工作"));

    // A save with no title is refused where the user sees it.
    tap("reminder-editor-save");
    ASSERT_TRUE(OrvaneToast::overlayToast());
    EXPECT_EQ(OrvaneToast::overlayToast()->message, QStringLiteral("请先输入提醒内容"));
    EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);
    // The refusal happens before anything is sent, which also lets the count of one POST further
    // down stand for the second save alone.
    EXPECT_EQ(page.service().requestsTo(QStringLiteral("/reminders"), "POST").size(), 0);

    page.typeText(title, QStringLiteral("交周报"));
    tap("reminder-notes-input");
    page.typeText(shown("reminder-notes-input"), QStringLiteral("周五前"));
    // The row of quick times scrolls sideways on a narrow window.
    QMetaObject::invokeMethod(shown("reminder-presets"), "positionViewAtEnd");
    tap("reminder-preset-3");
    // The text names the day relative to today, so the expected string needs no calendar date.
    EXPECT_EQ(timeValue(), QStringLiteral("明天 09:00"));
    EXPECT_TRUE(shown("reminder-preset-3")->property("selected").toBool());
    tap("reminder-repeat-row");
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminder-repeat-DAILY")));
    tap("reminder-repeat-DAILY");
    // Choosing a rule closes the options; the next tap waits until they are gone.
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("reminder-repeat-options")); }));
    tap("reminder-list-row");
    // The editor was opened on the other list, so picking this one proves that the choice reaches
    // the request and not just the initial value.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminder-list-pill-") + inbox));
    tap(QStringLiteral("reminder-list-pill-") + inbox);
    EXPECT_EQ(shown("reminder-list-value")->property("text").toString(), QStringLiteral("提醒"));
    tap("reminder-flag-row");
    EXPECT_TRUE(shown("reminder-flag-switch")->property("checked").toBool());

    tap("reminder-editor-save");
    ASSERT_TRUE(page.waitUntil([&] { return host->property("saves").toInt() == 1; }))
        << page.errorToasts.join('\n').toStdString();
    const QList<FakeRequest> posts = page.service().requestsTo(QStringLiteral("/reminders"), "POST");
    ASSERT_EQ(posts.size(), 1);
    // Held by value, because parse returns a temporary and a reference into it would dangle.
    const boost::json::object body = boost::json::parse(posts[0].body.toStdString()).as_object();
    EXPECT_EQ(body.at("title").as_string(), "交周报");
    EXPECT_EQ(body.at("notes").as_string(), "周五前");
    EXPECT_EQ(body.at("listId").as_string(), inbox.toStdString());
    EXPECT_EQ(body.at("repeatRule").as_string(), "DAILY");
    EXPECT_TRUE(body.at("flagged").as_bool());
    // Only its presence is checked, since the value depends on the day the test runs.
    EXPECT_TRUE(body.contains("remindAt"));
    // Looked up by the id the host was given, which ties the reported save to the stored reminder.
    const FakeReminder *made = fakeReminders(page.service()).find(userId, host->property("savedId").toString());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->title, QStringLiteral("交周报"));
    ASSERT_TRUE(page.waitUntil([&] { return editor.isNull(); })) << "the closed sheet releases its editor";
    EXPECT_TRUE(page.errorToasts.isEmpty()) << "nothing failed";
}

TEST_F(ReminderEditorSheetTest, CancellingSavesNothingAndReleasesTheEditor)
{
    // This reminder is never added to the fake service; the editor works from the item it is
    // handed.
    ReminderItem item;
    item.id = QStringLiteral("rem_x");
    item.title = QStringLiteral("喝水");
    item.listId = inbox;
    open({.initial = item});
    EXPECT_FALSE(shown("reminder-title-input")->hasActiveFocus()) << "editing does not take the focus";
    // Leaves a changed draft, so that cancelling has something to discard.
    page.typeText(shown("reminder-title-input"), QStringLiteral("多"));
    tap("reminder-editor-cancel");
    ASSERT_TRUE(page.waitUntil([&] { return editor.isNull(); }));
    EXPECT_EQ(host->property("saves").toInt(), 0);
    // An existing reminder would be saved by PATCH, not by the POST a new one uses.
    EXPECT_EQ(page.service().requestsTo(QStringLiteral("/reminders/{id}"), "PATCH").size(), 0);
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// The time row opens the date picker on the reminder's day, then the time
// picker at its hour and minute; cancelling changes nothing.
TEST_F(ReminderEditorSheetTest, TheTimeRowPicksADayAndThenATime)
{
    const QDate day = QDate::currentDate().addDays(3);
    ReminderItem item;
    item.id = QStringLiteral("rem_x");
    item.title = QStringLiteral("喝水");
    item.remindAt = instantFromQDateTime(QDateTime(day, QTime(8, 30), Qt::LocalTime));
    open({.initial = item});

    tap(QStringLiteral("reminder-time-row"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("date-picker-cancel")));
    tap(QStringLiteral("date-picker-cancel"));
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("orvane-date-picker")); }));
    EXPECT_EQ(editor->draft().remindAt, item.remindAt);

    // Day cells are named by day number alone, so the other day must lie in the same month. From
    // the 15th this gives the 14th; from the 1st, stepping back would leave the month, so it gives
    // the 2nd.
    const QDate other = day.day() > 1 ? day.addDays(-1) : day.addDays(1);
    tap(QStringLiteral("reminder-time-row"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("date-picker-day-%1").arg(other.day())));
    tap(QStringLiteral("date-picker-day-%1").arg(other.day()));
    tap(QStringLiteral("date-picker-confirm"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("time-picker-confirm")));
    tap(QStringLiteral("time-picker-confirm"));
    ASSERT_TRUE(page.waitUntil([&] { return editor->draft().remindAt != item.remindAt; }));
    // The time picker was confirmed untouched, so 08:30 carries over to the new day.
    EXPECT_EQ(editor->draft().remindAt, instantFromQDateTime(QDateTime(other, QTime(8, 30), Qt::LocalTime)));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// Reminder changes made elsewhere reload the summary while a timed reminder
// is being edited: the sheet keeps its rows (and the client keeps running)
// through every reload.
TEST_F(ReminderEditorSheetTest, ReloadsOfTheSummaryWhileEditingKeepTheRows)
{
    ReminderItem item;
    item.id = QStringLiteral("rem_x");
    item.title = QStringLiteral("喝水");
    item.listId = work;
    // The repeat row needs a time to be shown, and the loop below checks that row.
    item.remindAt = instantFromQDateTime(QDateTime::currentDateTime().addDays(1));
    open({.initial = item});
    const auto sync = page.container().read(reminderSyncProvider);
    // Opening the sheet may already have loaded the summary, so reloads are counted from here.
    const int before = page.service().requestCount(QStringLiteral("/reminders/summary"), "GET");
    for (int i = 1; i <= 8; ++i) {
        sync->invalidateAll();
        // Round i needs at least i requests beyond the starting count: from 2, the third round
        // waits for 5. Waiting each time keeps the reloads from merging into one.
        ASSERT_TRUE(page.waitUntil(
            [&] { return page.service().requestCount(QStringLiteral("/reminders/summary"), "GET") >= before + i; }));
        // The count shows that a request arrived, not that its answer was applied, so the rows get
        // a moment to change before they are checked.
        runFor(60);
        ASSERT_TRUE(page.findOnScreen(QStringLiteral("reminder-list-row"))) << "reload " << i;
        ASSERT_TRUE(page.findOnScreen(QStringLiteral("reminder-repeat-row"))) << "reload " << i;
    }
    EXPECT_EQ(shown("reminder-list-value")->property("text").toString(), QStringLiteral("工作"));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

} // namespace
