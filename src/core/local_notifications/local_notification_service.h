#pragma once

// The desktop's local notification service, as the client schedules on it.
//
// A notification is scheduled for an absolute moment and shown once at it;
// scheduling an id again replaces its pending (or shown) notification, and
// cancelling an id removes it whether pending or shown. A click on a shown
// notification reaches `responded` with its payload text. Everything runs on
// the one event loop.

#include "core/time/iso8601.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

struct LocalNotification {
    int id = 0; // non-negative, below 2^31
    QString title;
    QString body;
    Instant at;       // shown once, at this moment
    QString threadId; // groups the notifications of one kind
    bool timeSensitive = false;
    QString payload; // handed back on a click
    bool operator==(const LocalNotification &) const = default;
};

class LocalNotificationService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~LocalNotificationService() override = default;

    // Sets the service up; throws when it cannot be (no notification server).
    // Scheduling and cancelling throw until it has succeeded.
    virtual QCoro::Task<> initialize() = 0;
    // Asks for permission to notify; the answer (true: granted).
    virtual QCoro::Task<bool> requestPermission() = 0;
    // Schedules, or replaces the notification of the same id. Throws on failure.
    virtual QCoro::Task<> schedule(LocalNotification notification) = 0;
    // Removes the pending notification of the id and closes its shown one.
    virtual QCoro::Task<> cancel(int id) = 0;
    // The ids scheduled and not yet shown, in no order.
    virtual QList<int> pendingIds() const = 0;

    // A notification an earlier run showed, by the handle `shown` gave for it:
    // cancelling or re-scheduling its id then reaches it, and a click on it
    // reaches `responded` with `payload`.
    virtual void adoptShown(int id, const QString &handle, const QString &payload = {}) = 0;

signals:
    // The notification of `id` is on screen; `handle` finds it again in a
    // later run (adoptShown).
    void shown(int id, const QString &handle);
    // The user clicked a shown notification.
    void responded(int id, const QString &payload);
};

// The platform's service: the freedesktop notification server over the
// session bus on Linux, the user notification centre on macOS.
std::shared_ptr<LocalNotificationService> createPlatformLocalNotificationService();

} // namespace orvane
