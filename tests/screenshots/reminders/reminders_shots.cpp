/*
 * Prepares the account and data for the reminder shots and picks the list that the editor shot
 * edits. The properties can find that list only after prepareRemindersHub has signed in and seeded
 * the same page.
 */
#include "reminders_shots.h"

#include "features/reminders/api/reminders_face.h"
#include "support/fake_service/fake_reminders.h"
#include "support/page/page_harness.h"

namespace orvane::screenshots {

void prepareRemindersHub(test::PageHarness &page)
{
    reminders::registerReminderProviders(page.container().registry());
    test::FakeAccount *me = page.signInWithDemo();
    if (me)
        test::seedDemoReminders(page.service(), me->id);
}

QVariantMap reminderListEditorProperties(test::PageHarness &page)
{
    test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return {};
    // Matches by exact name; with no such list the editor gets no listId.
    for (test::FakeReminderList *list : test::fakeReminders(page.service()).listsOf(me->id))
        if (list->name == QStringLiteral("工作"))
            return {{QStringLiteral("listId"), list->id}};
    return {};
}

} // namespace orvane::screenshots
