#pragma once

// The signed-in user's coming week on the desktop's notification service: the
// 32 soonest pending reminders that fire between 5 s and 7 days from now,
// scheduled at their nextFireAt; those no longer wanted are cancelled. What
// this user's runs scheduled and the desktop showed is kept in a per-user
// table in the support folder, so that a later run cancels what an earlier
// one left behind and a sign-out removes all of it. A click publishes the
// notification's payload on `opened`.
//
// One sync runs at a time; a sync asked for while one runs waits as the one
// pending re-run, and the newest listing handed in decides.

#include "features/reminders/domain/reminder_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <qcoro/qcorotask.h>

namespace orvane {
class LocalNotificationService;
}

namespace orvane::reminders {

inline constexpr int kScheduledNotificationLimit = 32;
inline constexpr qint64 kScheduleWindowOpensSeconds = 5;
inline constexpr qint64 kScheduleWindowClosesSeconds = 604'800;

// FNV-1a 32 of the id's UTF-8, AND 0x7FFFFFFF: the same in every run and on every machine.
int reminderNotificationId(const QString &reminderId);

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
    // Cancels and closes everything the user's table holds, and empties it. Never fails.
    QCoro::Task<> cancelAll(QString userId);
    // The ids this run holds scheduled.
    QList<int> scheduledIds() const;

signals:
    // A clicked notification's decoded payload (a JSON object).
    void opened(const QVariantMap &payload);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace orvane::reminders
