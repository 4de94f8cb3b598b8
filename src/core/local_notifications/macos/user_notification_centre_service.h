#pragma once

// The local notification service on macOS: the user notification centre
// (UNUserNotificationCenter) keeps the schedule. Each notification is a
// request whose identifier is the id's decimal text, triggered once at its
// absolute moment (given in UTC), in the thread "reminders", time-sensitive or
// active (macOS 12 and later), with the payload in its userInfo. While the
// client is in front a notification only goes to the list and the badge.
// Built on Apple platforms only (user_notification_centre_service.mm).

#include "core/local_notifications/local_notification_service.h"

#include <QHash>
#include <memory>

namespace orvane {

class UserNotificationCentreService : public LocalNotificationService {
    Q_OBJECT
public:
    explicit UserNotificationCentreService(QObject *parent = nullptr);
    ~UserNotificationCentreService() override;

    // Throws outside an application bundle (the centre needs one).
    QCoro::Task<> initialize() override;
    // Alert, sound and badge; the system asks the user the first time only.
    QCoro::Task<bool> requestPermission() override;
    // Throws when the centre refuses the request.
    QCoro::Task<> schedule(LocalNotification notification) override;
    // Removes the pending request and the delivered notification of the id.
    QCoro::Task<> cancel(int id) override;
    // What this run scheduled whose moment has not come yet.
    QList<int> pendingIds() const override;
    // The centre finds an earlier run's notification by its identifier: nothing to keep.
    void adoptShown(int id, const QString &handle, const QString &payload) override;

    // Called by the centre's delegate, on the event loop.
    void deliverResponse(int id, const QString &payload);
    void deliverPresented(int id);

private:
    struct Delegate;
    std::unique_ptr<Delegate> d;
    QHash<int, Instant> m_scheduled;
    bool m_initialized = false;
};

} // namespace orvane
