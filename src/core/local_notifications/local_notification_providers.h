#pragma once

// The one local notification service of the process (tests override it with
// a FakeLocalNotificationService).

#include "core/local_notifications/local_notification_service.h"
#include "core/providers/provider.h"

namespace orvane {

inline const Provider<LocalNotificationService> localNotificationServiceProvider{
    QStringLiteral("localNotificationService"), [](Ref &) { return createPlatformLocalNotificationService(); }};

} // namespace orvane
