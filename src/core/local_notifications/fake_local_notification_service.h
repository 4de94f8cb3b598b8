#pragma once

// An in-memory local notification service: it keeps what was scheduled and
// shows a notification when the process clock reaches its moment, records
// every call in order, fails the next call of a kind on demand, and clicks a
// shown notification on request. One instance may outlive a client run, as
// the desktop's service outlives the process.
//
// As the desktop's services do, it schedules and cancels only once
// initialize() has succeeded (it throws before), and a shown notification
// keeps its handle when a re-schedule replaces it.

#include "core/local_notifications/local_notification_service.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace orvane {

class ClockTimer;

class FakeLocalNotificationService : public LocalNotificationService {
    Q_OBJECT
public:
    enum class Call { initialize, requestPermission, schedule, cancel };

    explicit FakeLocalNotificationService(QObject *parent = nullptr);
    ~FakeLocalNotificationService() override;

    QCoro::Task<> initialize() override;
    QCoro::Task<bool> requestPermission() override;
    QCoro::Task<> schedule(LocalNotification notification) override;
    QCoro::Task<> cancel(int id) override;
    QList<int> pendingIds() const override;
    void adoptShown(int id, const QString &handle, const QString &payload) override;

    // The next call of this kind throws (initialize: "no notification server").
    void failNext(Call call, int times = 1);
    // Whether requestPermission grants.
    void setPermission(bool granted) { m_permission = granted; }

    // What is pending (by id) and what is on screen (by id).
    QHash<int, LocalNotification> pending() const { return m_pending; }
    QHash<int, LocalNotification> shownNow() const { return m_shown; }
    // Every call, in order: "initialize", "permission", "schedule 12", "cancel 12",
    // "adopt 12 <handle>" (calls that failed included).
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // Shows every pending notification whose moment is at or before the process clock's now.
    void deliverDue();
    // Clicks the shown notification of id (emits responded with its payload).
    void click(int id);

private:
    bool take(Call call);
    void arm();

    QHash<int, LocalNotification> m_pending;
    QHash<int, LocalNotification> m_shown;
    QHash<int, QString> m_handles; // of the shown ones
    QHash<Call, int> m_failures;
    QStringList m_calls;
    bool m_permission = true;
    bool m_initialized = false;
    int m_lastHandle = 0;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace orvane
