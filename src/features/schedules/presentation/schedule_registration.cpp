/*
 * Adds the schedule list's provider to the registry that the caller passes in.
 */
#include "features/schedules/presentation/schedule_registration.h"

#include "features/schedules/presentation/list/schedule_list_controller.h"

namespace orvane {

void registerSchedulePageProviders(ProviderRegistry &registry)
{
    registry.add(scheduleListProvider);
}

} // namespace orvane
