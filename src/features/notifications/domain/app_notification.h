#pragma once

// One notification of the signed-in user as the service keeps it, a page of
// the list, and the getters the list, the sheet and the banners read.

#include "core/json/json_fwd.h"
#include "core/json/shared_json_object.h"
#include "core/time/iso8601.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::notifications {

// The title and body of a notification, both never empty.
struct NotificationText {
    QString title;
    QString body;
    friend bool operator==(const NotificationText &, const NotificationText &) = default;
};

struct AppNotification {
    QString id;
    QString type; // any text; unknown types take the default texts
    std::optional<QString> orvaneId;
    std::optional<QString> taskId;
    SharedJsonObject payload; // always an object (possibly empty)
    std::optional<Instant> readAt;
    Instant createdAt{};

    bool unread() const { return !readAt.has_value(); }
    // The payload as an object (empty when there is none).
    const boost::json::object &payloadObject() const;

    std::optional<QString> actorDisplayName() const;
    std::optional<QString> actorAvatarPreset() const;
    std::optional<QString> applicantAvatarPreset() const;
    std::optional<QString> resolverAvatarPreset() const;
    // The first of the three avatar presets that is present.
    std::optional<QString> avatarPreset() const;
    // Announcements only: the label of the action, trimmed.
    std::optional<QString> announcementActionLabel() const;
    // Announcements only: the link of the action when it is https with a host.
    std::optional<QString> announcementActionUrl() const;
    NotificationText describe(const std::optional<QString> &viewerUserId) const;

    // Field paths "notification.<key>".
    static AppNotification fromJson(JsonObject object);

    friend bool operator==(const AppNotification &, const AppNotification &) = default;
};

struct NotificationListPage {
    QList<AppNotification> items;
    std::optional<QString> nextCursor;

    static NotificationListPage fromJson(JsonObject object);
};

// The payload value under key when it is a string that is not empty, as it
// stands (not trimmed).
std::optional<QString> payloadNonEmpty(const boost::json::object &payload, const char *key);
// The payload value under key when it is a string whose trimmed form is not
// empty, trimmed; otherwise none.
std::optional<QString> payloadText(const boost::json::object &payload, const char *key);

// An address from outside when it is https with a host, written out again.
std::optional<QString> httpsLink(const QString &text);

} // namespace orvane::notifications
