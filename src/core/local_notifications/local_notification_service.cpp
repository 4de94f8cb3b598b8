/*
 * Picks the notification backend at compile time, so a build includes one platform's header and
 * callers hold just the abstract service; the freedesktop one gets both the session and the system
 * bus.
 */
#include "core/local_notifications/local_notification_service.h"

#if defined(Q_OS_MACOS)
#include "core/local_notifications/macos/user_notification_centre_service.h"
#else
#include "core/local_notifications/freedesktop/freedesktop_notification_service.h"
#endif

namespace orvane {

std::shared_ptr<LocalNotificationService> createPlatformLocalNotificationService()
{
#if defined(Q_OS_MACOS)
    return std::make_shared<UserNotificationCentreService>();
#else
    return std::make_shared<FreedesktopNotificationService>(QDBusConnection::sessionBus(),
                                                            QDBusConnection::systemBus());
#endif
}

} // namespace orvane
