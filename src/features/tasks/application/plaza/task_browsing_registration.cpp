/*
 * Adds the providers of the four browsing pages to the registry it is given, in a single call, so
 * whoever sets up the registry needs none of the controllers' headers.
 */
#include "features/tasks/application/plaza/task_browsing_registration.h"

#include "features/tasks/application/archive/task_archive_controller.h"
#include "features/tasks/application/plaza/task_plaza_controller.h"
#include "features/tasks/application/recycle_bin/task_recycle_bin_controller.h"
#include "features/tasks/application/timeline/task_timeline_page_controller.h"

namespace orvane::tasks {

void registerTaskBrowsingProviders(ProviderRegistry &registry)
{
    registry.add(taskPlazaProvider);
    registry.add(taskArchiveProvider);
    registry.add(taskRecycleBinProvider);
    registry.add(taskTimelinePageProvider);
}

} // namespace orvane::tasks
