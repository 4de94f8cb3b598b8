#pragma once

// The notifications of the fake service: a list per user, newest first, with
// read marks; the important announcements each user has not read yet; the
// push devices. Every new notification is published to its user over the
// realtime websocket ("notification"), every change of the list of someone
// else's doing as "notifications_changed". The resource is
// routes/notification_routes.cpp; the other resources create notifications
// where they act (join requests and their decisions, task assignments, a
// task completed by its last confirmation).

#include "core/time/clock.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;
struct FakeSpace;
struct FakeTask;
struct FakeJoinRequest;

struct FakeNotification {
    QString id;
    QString userId;
    QString type;
    std::optional<QString> orvaneId;
    std::optional<QString> taskId;
    boost::json::object payload;
    std::optional<Clock::TimePoint> readAt;
    Clock::TimePoint createdAt;

    bool importantAnnouncement() const;
};

class FakeNotifications {
public:
    explicit FakeNotifications(FakeService &service) : m_service(service) {}

    // Adds a notification for the user and publishes it.
    FakeNotification &create(const QString &userId, const QString &type, boost::json::object payload,
                             std::optional<QString> orvaneId = std::nullopt,
                             std::optional<QString> taskId = std::nullopt);
    // A system announcement to every account; returns its announcement id.
    QString announce(const QString &title, const QString &body, bool important,
                     std::optional<QString> actionUrl = std::nullopt);

    // The user's notifications, newest first.
    QList<FakeNotification *> of(const QString &userId);
    FakeNotification *find(const QString &userId, const QString &id);
    int unreadCount(const QString &userId);
    void publishChanged(const QString &userId, std::optional<QString> announcementId = std::nullopt);

    QSet<QString> &pushDevices() { return m_pushDevices; }

    // Ids of this start's own from now on ("ntf_<tag>_1", "ann_<tag>_2"): a
    // read mark kept from an earlier start never lands on a new notification.
    void setStartTag(const QString &tag) { m_idPrefix = tag + QLatin1Char('_'); }
    // The ids of the user's read notifications, oldest first.
    QStringList readIds(const QString &userId);
    // Marks these notifications of the user read (ids it does not have are
    // skipped); how many it marked.
    int markRead(const QString &userId, const QStringList &ids);

    // The resource's hooks in the other resources.
    void joinRequested(const FakeSpace &space, const FakeJoinRequest &request);
    void joinDecided(const FakeSpace &space, const FakeJoinRequest &request, bool approved,
                     const QString &resolverName);
    void assigned(const FakeTask &task, const QStringList &newAssignees, const QString &actorId);
    void completed(const FakeTask &task);

private:
    boost::json::object frame(const FakeNotification &n) const;
    void publishTo(const QString &userId, const boost::json::object &frame);

    FakeService &m_service;
    QList<FakeNotification> m_items; // oldest first
    quint64 m_next = 1;
    QString m_idPrefix;
    QSet<QString> m_pushDevices;
};

// The notification state of a service (made with it, gone with it).
FakeNotifications &fakeNotifications(FakeService &service);

// Demo notifications for the account (after FakeStore::seedDemo): one of
// every type that leads somewhere, about the demo space and its tasks, a few
// that do not, unread and read ones over four days, and one important
// announcement still to be read. Their ids are the same at every start
// ("ntf_demo_…"), so that read marks kept across restarts find them.
void seedDemoNotifications(FakeService &service, const QString &userId);

} // namespace orvane::test
