#pragma once

// The signed-in user's coming week on the desktop's notification service: the
// 32 soonest pending reminders that fire between 5 s and 7 days from now,
// scheduled at their nextFireAt; those no longer wanted are cancelled. What
// this user's runs scheduled and the desktop showed is kept in a per-user
// table in the support folder, so that a later run cancels what an earlier
// one left behind and a sign-out removes all of it. A click publishes the
// notification's payload on `opened`.
//
// A notification the desktop already showed stays on screen when its reminder
// drops out of the week (a sync leaves it alone), until the user dismisses it
// or signs out.
//
// One sync (or cancelAll) runs at a time; one asked for while it runs waits
// as the one pending re-run, replacing any that waited before: the newest
// listing handed in decides.

#include "core/local_notifications/local_notification_service.h"
#include "features/reminders/domain/reminder_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <qcoro/qcorotask.h>

namespace orvane::reminders {

inline constexpr int kScheduledNotificationLimit = 32;
inline constexpr qint64 kScheduleWindowOpensSeconds = 5;
inline constexpr qint64 kScheduleWindowClosesSeconds = 604'800;

// FNV-1a 32 of the id's UTF-8, AND 0x7FFFFFFF: the same in every run and on every machine.
int reminderNotificationId(const QString &reminderId);

// The reminders a sync schedules, earliest first: pending, with a nextFireAt
// strictly between now + 5 s and now + 7 days, the first 32 of them.
QList<ReminderItem> pickUpcomingReminders(const QList<ReminderItem> &reminders, Instant now);

// The reminder's notification: its title; its notes when not empty, else the
// snapshot's "sender：preview", else "提醒时间到了"; at nextFireAt; thread
// "reminders"; time-sensitive for high priority; the payload {type,
// reminderId, conversationId?, messageId?} in that order.
LocalNotification reminderNotificationOf(const ReminderItem &reminder);

class ReminderLocalScheduler : public QObject {
    Q_OBJECT
public:
    // tableFolder: where the per-user tables live (the support folder's reminder folder).
    ReminderLocalScheduler(std::shared_ptr<LocalNotificationService> service, QString tableFolder,
                           QObject *parent = nullptr);
    ~ReminderLocalScheduler() override;

    QCoro::Task<> ensureInitialized();
    bool initialized() const;
    bool initFailed() const;
    // Never fails.
    QCoro::Task<> requestPermissionIfNeeded();
    // The listing of the scheduled view for the user `userId`. Never fails.
    QCoro::Task<> syncUpcoming(QString userId, QList<ReminderItem> reminders);
    // Signed out (`userId` the user who was signed in, or empty): cancels and
    // closes everything the tables hold, this user's and any another left,
    // and empties them. Never fails.
    QCoro::Task<> cancelAll(QString userId);
    // The ids scheduled and not yet shown, of the user whose table is loaded.
    QList<int> scheduledIds() const;

signals:
    // A clicked notification's decoded payload (a JSON object).
    void opened(const QVariantMap &payload);

private:
    void handleResponse(const QString &payload);
    QCoro::Task<> enqueue(bool cancel, QString userId, QList<ReminderItem> reminders);
    QCoro::Task<> runSync(QString userId, QList<ReminderItem> reminders);
    QCoro::Task<> runCancelAll();
    QCoro::Task<> adoptUser(QString userId);
    QCoro::Task<> cancelTables(QStringList paths);

    struct State;
    std::unique_ptr<State> d;
};

} // namespace orvane::reminders
