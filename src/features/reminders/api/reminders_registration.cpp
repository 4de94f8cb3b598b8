#include "features/reminders/api/reminders_face.h"

#include "core/providers/provider_registry.h"

namespace orvane::reminders {

void registerReminderProviders(ProviderRegistry &registry)
{
    registry.add(reminderRepositoryProvider);
    registry.add(reminderSummaryProvider);
    registry.add(reminderItemsProvider);
    registry.add(reminderLocalSchedulerProvider);
    registry.add(reminderSyncProvider);
}

} // namespace orvane::reminders
