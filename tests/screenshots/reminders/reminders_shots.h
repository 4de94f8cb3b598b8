#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// Signed in with the development service's demo reminders: the smart views
// with something overdue, completed ones and five lists in their colours.
void prepareRemindersHub(test::PageHarness &page);
// The list editor over the hub, editing the demo's 工作 list.
QVariantMap reminderListEditorProperties(test::PageHarness &page);

} // namespace orvane::screenshots
