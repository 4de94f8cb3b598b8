/*
 * Adds the schedule list's provider family to the registry that the caller passes in.
 */
#include "features/schedules/application/schedule_registration.h"

#include "features/schedules/application/list/schedule_list_controller.h"

namespace orvane::schedules {

void registerSchedulePageProviders(ProviderRegistry &registry)
{
    registry.add(scheduleListProvider);
}

} // namespace orvane::schedules
