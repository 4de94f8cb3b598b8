/*
 * Defines the provider that creates the object relaying requests to open a reminder's message.
 */
#include "features/reminders/api/reminder_navigation.h"

namespace orvane::reminders {

const Provider<ReminderNavigation> reminderNavigationProvider{
    QStringLiteral("reminderNavigation"), [](Ref &) { return std::make_shared<ReminderNavigation>(); }};

} // namespace orvane::reminders
