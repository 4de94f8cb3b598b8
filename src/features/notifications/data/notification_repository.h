#pragma once

#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "features/notifications/domain/app_notification.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::notifications {

// The notifications resource of the service, over the one API client. Ids go into the path
// as one percent-encoded segment each; every failure is an ApiException.
class NotificationRepository {
public:
    static constexpr int pageSize = 30;

    explicit NotificationRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

    QCoro::Task<NotificationListPage> list(std::optional<QString> cursor = std::nullopt) const;
    QCoro::Task<> markRead(QString id) const;
    QCoro::Task<> markAllRead() const;
    QCoro::Task<int> unreadCount() const;
    QCoro::Task<QList<AppNotification>> listPendingImportantAnnouncements() const;

    // DELETE of a push device, bounded by the time-out (TimeoutException).
    QCoro::Task<> unregisterPushDevice(QString token, qint64 timeoutMs) const;

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<NotificationRepository> notificationRepositoryProvider{
    "notificationRepository",
    [](Ref &ref) { return std::make_shared<NotificationRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::notifications
