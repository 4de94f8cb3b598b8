#pragma once

// The notification ids the reminder tests compare, sorted.

#include "core/local_notifications/fake_local_notification_service.h"
#include "features/reminders/application/reminder_local_scheduler.h"

#include <QList>
#include <algorithm>
#include <initializer_list>

namespace orvane::reminders::fixtures {

// What the fake holds pending.
inline QList<int> pendingIds(const FakeLocalNotificationService &fake)
{
    QList<int> ids = fake.pendingIds();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The notification ids of these reminder ids.
inline QList<int> notificationIdsOf(std::initializer_list<const char *> reminderIds)
{
    QList<int> ids;
    for (const char *id : reminderIds)
        ids.append(reminderNotificationId(QString::fromUtf8(id)));
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace orvane::reminders::fixtures
