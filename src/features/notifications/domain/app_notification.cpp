#include "features/notifications/domain/app_notification.h"

#include "core/json/json_convert.h"
#include "core/json/json_readers.h"
#include "features/notifications/domain/notification_texts.h"

#include <QUrl>

#include <boost/json.hpp>

namespace orvane::notifications {

namespace {

const boost::json::object &emptyObject()
{
    static const boost::json::object empty;
    return empty;
}

QString textOf(const boost::json::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

std::optional<QString> payloadNonEmpty(const boost::json::object &payload, const char *key)
{
    const auto *v = payload.if_contains(key);
    if (!v || !v->is_string() || v->as_string().empty())
        return std::nullopt;
    return textOf(v->as_string());
}

std::optional<QString> payloadText(const boost::json::object &payload, const char *key)
{
    const auto *v = payload.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    QString text = textOf(v->as_string()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> httpsLink(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty())
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

const boost::json::object &AppNotification::payloadObject() const
{
    return payload ? *payload : emptyObject();
}

std::optional<QString> AppNotification::actorDisplayName() const
{
    return payloadNonEmpty(payloadObject(), "actorDisplayName");
}

std::optional<QString> AppNotification::actorAvatarPreset() const
{
    return payloadNonEmpty(payloadObject(), "actorAvatarPreset");
}

std::optional<QString> AppNotification::applicantAvatarPreset() const
{
    return payloadNonEmpty(payloadObject(), "applicantAvatarPreset");
}

std::optional<QString> AppNotification::resolverAvatarPreset() const
{
    return payloadNonEmpty(payloadObject(), "resolverAvatarPreset");
}

std::optional<QString> AppNotification::avatarPreset() const
{
    if (auto p = actorAvatarPreset())
        return p;
    if (auto p = applicantAvatarPreset())
        return p;
    return resolverAvatarPreset();
}

std::optional<QString> AppNotification::announcementActionLabel() const
{
    if (type != QLatin1String("SYSTEM_ANNOUNCEMENT"))
        return std::nullopt;
    return payloadText(payloadObject(), "actionLabel");
}

std::optional<QString> AppNotification::announcementActionUrl() const
{
    if (type != QLatin1String("SYSTEM_ANNOUNCEMENT"))
        return std::nullopt;
    const auto *v = payloadObject().if_contains("actionUrl");
    if (!v || !v->is_string())
        return std::nullopt;
    return httpsLink(textOf(v->as_string()));
}

NotificationText AppNotification::describe(const std::optional<QString> &viewerUserId) const
{
    return describeNotification(type, payloadObject(), viewerUserId);
}

AppNotification AppNotification::fromJson(JsonObject o)
{
    AppNotification n;
    n.id = jsonString(field(o, "id"), "notification.id");
    n.type = jsonString(field(o, "type"), "notification.type");
    n.orvaneId = jsonStringOrNull(field(o, "orvaneId"), "notification.orvaneId");
    n.taskId = jsonStringOrNull(field(o, "taskId"), "notification.taskId");
    n.payload = toBoostObject(jsonMap(field(o, "payload"), "notification.payload"));
    n.readAt = jsonDateTimeOrNull(field(o, "readAt"), "notification.readAt");
    n.createdAt = jsonDateTime(field(o, "createdAt"), "notification.createdAt");
    return n;
}

NotificationListPage NotificationListPage::fromJson(JsonObject o)
{
    NotificationListPage page;
    page.items = jsonObjectList(field(o, "items"), "notificationList.items", &AppNotification::fromJson);
    page.nextCursor = jsonStringOrNull(field(o, "nextCursor"), "notificationList.nextCursor");
    return page;
}

} // namespace orvane::notifications
