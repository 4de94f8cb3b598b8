#pragma once

// The notification types the client knows and their texts: one table row per
// type (and a default row for any other type) with the banner title, the
// icon label, the colour role and icon, and the function that words the
// title and body from the payload. Every function here accepts any type and
// never fails.

#include "features/notifications/domain/app_notification.h"
#include "features/reminders/api/reminders_face.h"

#include <QString>
#include <optional>

#include <boost/json/fwd.hpp>

namespace orvane::notifications {

// The palette roles a type is drawn in.
enum class NotificationTone { accent, accentSoft, success, danger, warning };

struct NotificationVisual {
    NotificationTone tone = NotificationTone::accentSoft;
    QString icon; // a kit icon name
    friend bool operator==(const NotificationVisual &, const NotificationVisual &) = default;
};

NotificationText describeNotification(const QString &type, const boost::json::object &payload,
                                      const std::optional<QString> &viewerUserId);
QString notificationBannerTitle(const QString &type);
// The due-reminder banner's second line: the source snapshot's sender and
// conversation when the reminder has one, else its notes when not empty,
// else "提醒时间到了".
QString dueReminderDetailLine(const reminders::ReminderItem &reminder);
QString iconLabelForNotificationType(const QString &type);
NotificationVisual notificationVisualForType(const QString &type);

// The wire names of the known types, in table order.
QStringList knownNotificationTypes();

} // namespace orvane::notifications
