#include "features/notifications/data/notification_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/networking/with_timeout.h"
#include "features/attachments/api/api_path.h"

#include <limits>

#include <boost/json.hpp>

namespace orvane::notifications {

QCoro::Task<NotificationListPage> NotificationRepository::list(std::optional<QString> cursor) const
{
    const auto api = m_api;
    QueryParams query{{QStringLiteral("limit"), QString::number(pageSize)}};
    if (cursor)
        query.append({QStringLiteral("cursor"), *cursor});
    query.append({QStringLiteral("unreadOnly"), QStringLiteral("false")});
    const JsonBody body = co_await api->get(QStringLiteral("/notifications"), query);
    NotificationListPage page = parseApiObject(body.value(), &NotificationListPage::fromJson);
    co_return page;
}

QCoro::Task<> NotificationRepository::markRead(QString id) const
{
    const auto api = m_api;
    const QString path = apiPath({"notifications", PathPart::id(id), "read"});
    co_await api->post(path);
}

QCoro::Task<> NotificationRepository::markAllRead() const
{
    const auto api = m_api;
    co_await api->post(QStringLiteral("/notifications/read-all"));
}

QCoro::Task<int> NotificationRepository::unreadCount() const
{
    const auto api = m_api;
    const JsonBody body = co_await api->get(QStringLiteral("/notifications/unread-count"));
    const qint64 count = parseApiObject(body.value(), [](JsonObject o) { return jsonInt(field(o, "count"), "count"); });
    co_return int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
}

QCoro::Task<QList<AppNotification>> NotificationRepository::listPendingImportantAnnouncements() const
{
    const auto api = m_api;
    const JsonBody body = co_await api->get(QStringLiteral("/notifications/announcements/pending"));
    QList<AppNotification> items = parseApiObject(body.value(), [](JsonObject o) {
        return jsonObjectList(field(o, "items"), "pendingAnnouncements.items", &AppNotification::fromJson);
    });
    co_return items;
}

QCoro::Task<> NotificationRepository::unregisterPushDevice(QString token, qint64 timeoutMs) const
{
    const auto api = m_api;
    const QString path = apiPath({"users", "me", "push-devices", PathPart::id(token)});
    co_await withTimeout(api->del(path), timeoutMs, QStringLiteral("push device removal timed out"));
}

} // namespace orvane::notifications
