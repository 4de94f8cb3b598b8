#pragma once

// Opening what a notification points at: a space's join requests or manage
// page, the compute usage page, or a task. True when it handled the
// notification; otherwise the caller shows the notification itself.

#include "core/providers/provider_container.h"
#include "features/notifications/domain/notification_rules.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace orvane::notifications {

// Where routing pushes pages (a pane's navigator, or the root one).
class NotificationNavigator {
public:
    virtual ~NotificationNavigator() = default;
    // Pushes the page named by its route ("orvane-join-requests",
    // "orvane-manage", "compute-usage"); the push is not awaited.
    virtual void push(const QString &routeName, const QVariantMap &properties) = 0;
};

using OpenTask = std::function<void(const QString &taskId)>;

bool routeNotification(ProviderContainer &container, NotificationNavigator *navigator,
                       const std::optional<QString> &orvaneId, const QString &type,
                       const std::optional<QString> &taskId, const OpenTask &onOpenTask);

} // namespace orvane::notifications
