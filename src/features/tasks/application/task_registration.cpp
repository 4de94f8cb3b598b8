/*
 * Adds the feature's providers to the registry it is given and ties four of them to the realtime
 * sync's targets. The sync registrations are function-local statics, so they are made on the first
 * call only and last until the program ends, while the providers are added on each call.
 */
#include "features/tasks/application/task_registration.h"

#include "core/realtime/realtime_sync_registry.h"
#include "features/tasks/api/task_list_controller.h"
#include "features/tasks/api/task_repository.h"
#include "features/tasks/application/item_revisions_controller.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_overview_controllers.h"

namespace orvane {

void registerTaskProviders(ProviderRegistry &registry)
{
    registry.add(taskRepositoryProvider);
    registry.add(tasks::taskDetailProvider);
    registry.add(itemRevisionsProvider);
    registry.add(taskListProvider);
    registry.add(taskViewModeProvider);
    registry.add(taskOverviewProvider);
    registry.add(timelineProvider);
    registry.add(taskSearchProvider);

    // A resync or a return to the foreground refreshes what is open; a reconnect
    // resumes the feed from its cursor and needs no refresh here.
    static const RealtimeSyncRegistration detailSync =
        RealtimeSyncRegistry::instance().registerFamily(RealtimeSyncTarget::taskDetail, tasks::taskDetailProvider);
    // Uses a callback where the other three hand over their family. The optional string is
    // ignored, so taskListProvider is invalidated as a whole whatever the sync passes.
    static const RealtimeSyncRegistration listSync = RealtimeSyncRegistry::instance().registerRefresh(
        RealtimeSyncTarget::taskList,
        [](ProviderContainer &container, const std::optional<QString> &) { container.invalidate(taskListProvider); });
    static const RealtimeSyncRegistration overviewSync =
        RealtimeSyncRegistry::instance().registerFamily(RealtimeSyncTarget::taskOverview, taskOverviewProvider);
    static const RealtimeSyncRegistration timelineSync =
        RealtimeSyncRegistry::instance().registerFamily(RealtimeSyncTarget::timeline, timelineProvider);
}

} // namespace orvane
