/*
 * Registers the notification providers and ties the list and the unread count to the realtime
 * refresh of the notifications target, so that both are invalidated together.
 */
#include "features/notifications/application/notification_registration.h"

#include "core/realtime/realtime_sync_registry.h"
#include "features/notifications/api/push_registration.h"
#include "features/notifications/api/unread_count_controller.h"
#include "features/notifications/application/banner_host_controller.h"
#include "features/notifications/application/notifications_controller.h"
#include "features/notifications/data/notification_repository.h"

namespace orvane::notifications {

// The refresh below is held in a function-local static: it is registered on the first call and
// kept until the program ends, however many registries are filled.
void registerNotificationProviders(ProviderRegistry &registry)
{
    registry.add(notificationRepositoryProvider);
    registry.add(notificationsProvider);
    registry.add(unreadCountProvider);
    registry.add(pushRegistrationProvider);
    registry.add(bannerHostProvider);

    // A resync or a return to the foreground reloads the list and the count.
    static const RealtimeSyncRegistration sync = RealtimeSyncRegistry::instance().registerRefresh(
        RealtimeSyncTarget::notifications, [](ProviderContainer &container, const std::optional<QString> &) {
            container.invalidate(notificationsProvider);
            container.invalidate(unreadCountProvider);
        });
}

} // namespace orvane::notifications
