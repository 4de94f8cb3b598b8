#pragma once

// What other features use of reminders: the records and the one time
// formatter, the repository, the summary and listings, the sync controller
// (after a change: invalidateAll, then startSyncLocalSchedule when the change
// can move a reminder's time or state), the scheduler's clicks and the
// quick times a reminder can be set to in one tap.

#include "features/reminders/api/reminder_navigation.h"
#include "features/reminders/application/reminder_quick_preset.h"
#include "features/reminders/application/reminder_state.h"
#include "features/reminders/data/reminder_repository.h"
#include "features/reminders/domain/reminder_models.h"

namespace orvane {
class ProviderRegistry;
}

namespace orvane::reminders {

void registerReminderProviders(ProviderRegistry &registry);

} // namespace orvane::reminders
