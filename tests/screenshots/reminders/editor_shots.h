#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// Signed in with three reminder lists.
void prepareReminderEditor(test::PageHarness &page);
// An editor of a daily reminder at 09:00 tomorrow, flagged, in "工作".
QVariantMap reminderEditorProperties(test::PageHarness &page);

} // namespace orvane::screenshots
