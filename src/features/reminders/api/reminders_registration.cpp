/*
 * Enters the providers of the reminders feature into a registry, from the repository and scheduler
 * up to the hub and list page.
 */
#include "features/reminders/api/reminders_face.h"

#include "core/providers/provider_registry.h"
#include "features/reminders/api/reminder_navigation.h"
#include "features/reminders/application/reminder_list_controller.h"
#include "features/reminders/application/reminders_hub_controller.h"

namespace orvane::reminders {

void registerReminderProviders(ProviderRegistry &registry)
{
    // Added without the contains() check that registerPreviewProviders makes, so a second call
    // reaches add() again.
    registry.add(reminderRepositoryProvider);
    registry.add(reminderSummaryProvider);
    registry.add(reminderItemsProvider);
    registry.add(reminderLocalSchedulerProvider);
    registry.add(reminderSyncProvider);
    registry.add(reminderNavigationProvider);
    // ---- the hub ----
    registry.add(remindersHubProvider);
    // The list page.
    registry.add(reminderListPageProvider);
}

} // namespace orvane::reminders
