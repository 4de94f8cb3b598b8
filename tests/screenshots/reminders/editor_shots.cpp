/*
 * Sets up reminder lists on the fake service and builds an editor over a filled-in reminder. The
 * preparation keeps the id of one list in a file-level variable, which the reminder then uses, so
 * it has to run before the properties are asked for. The reminder itself is handed straight to the
 * editor and is not added to the service here.
 */
#include "reminders/editor_shots.h"

#include "core/time/clock.h"
#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_editor_controller.h"
#include "support/fake_service/fake_reminders.h"
#include "support/page/page_harness.h"

#include <QDateTime>

namespace orvane::screenshots {

namespace {
QString g_workList;
}

void prepareReminderEditor(test::PageHarness &page)
{
    reminders::registerReminderProviders(page.container().registry());
    page.signIn();
    const auto *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return;
    test::FakeReminders &fake = test::fakeReminders(page.service());
    // Called for its effect, as the result is dropped; with the two lists below it makes three.
    fake.defaultListOf(me->id);
    g_workList = fake.addList(me->id, QStringLiteral("工作"), QStringLiteral("amber"), QStringLiteral("work")).id;
    fake.addList(me->id, QStringLiteral("家务"), QStringLiteral("mint"), QStringLiteral("home"));
}

QVariantMap reminderEditorProperties(test::PageHarness &page)
{
    reminders::ReminderItem item;
    item.id = QStringLiteral("rem_demo");
    item.title = QStringLiteral("提交周报");
    item.notes = QStringLiteral("附上本周的三个进展");
    item.listId = g_workList;
    item.flagged = true;
    item.repeatRule = reminders::ReminderRepeatRule::daily;
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // Nine o'clock is meant in the machine's local time zone and is converted to an instant here.
    item.remindAt = instantFromQDateTime(QDateTime(tomorrow, QTime(9, 0), Qt::LocalTime));
    // Owned by the engine, as a page's controller owns the editors it makes.
    auto *editor = new reminders::ReminderEditorController(page.container(), {.initial = item}, &page.engine());
    return {{QStringLiteral("editor"), QVariant::fromValue<QObject *>(editor)}};
}

} // namespace orvane::screenshots
