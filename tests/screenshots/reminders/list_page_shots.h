#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The default list of a signed-in user with a card of every kind: the three
// priority marks, a flag, notes, an overdue time, a snoozed time, a repeat,
// a chat message's source chip and a completed reminder.
void prepareReminderListPage(test::PageHarness &page);
// The page's route: the default list "提醒" in its accent.
QVariantMap reminderListPageRoute(test::PageHarness &page);

} // namespace orvane::screenshots
