#pragma once

// The local notification service on a freedesktop desktop: the client keeps
// the schedule itself and, at each moment, hands the notification to the
// notification server on the session bus (org.freedesktop.Notifications).
//
// Moments are kept on the process clock. The due timer is armed for the
// interval to the nearest moment; since that interval runs on the monotonic
// clock, a short periodic tick compares the wall clock with the monotonic one
// and re-arms from the wall clock when they moved apart (the user set the
// time, the machine slept), and so does logind's PrepareForSleep(false).
// A notification whose moment has passed is shown at once.
//
// The server knows nothing of our ids: each id remembers the server id it was
// last shown under, which a later Notify replaces and CloseNotification
// closes; the server's NotificationClosed forgets it.

#include "core/local_notifications/local_notification_service.h"

#include <QDBusConnection>
#include <QHash>
#include <memory>
#include <optional>

namespace orvane {

class ClockTimer;

class FreedesktopNotificationService : public LocalNotificationService {
    Q_OBJECT
public:
    static constexpr qint64 kJumpCheckMs = 5'000;
    // How far the wall clock may drift from the monotonic one between two
    // ticks before it counts as a jump.
    static constexpr qint64 kJumpToleranceMs = 2'000;
    // The longest the due timer is armed for; it re-arms from the wall clock.
    static constexpr qint64 kMaxArmMs = 3'600'000;
    static constexpr int kCallTimeoutMs = 10'000;

    // session: where the notification server is; systemBus: where logind
    // announces sleep and resume (none: the tick alone notices a resume).
    explicit FreedesktopNotificationService(QDBusConnection session,
                                            std::optional<QDBusConnection> systemBus = std::nullopt,
                                            QObject *parent = nullptr);
    ~FreedesktopNotificationService() override;

    // Throws when there is no session bus or no notification server on it
    // (none running and none that the bus can start).
    QCoro::Task<> initialize() override;
    // The freedesktop service asks no permission: true once set up.
    QCoro::Task<bool> requestPermission() override;
    // Throws before a successful initialize().
    QCoro::Task<> schedule(LocalNotification notification) override;
    // Throws before a successful initialize(), and when the server cannot be
    // reached to close a shown one (a notification already gone is no error).
    QCoro::Task<> cancel(int id) override;
    QList<int> pendingIds() const override;
    void adoptShown(int id, const QString &handle, const QString &payload) override;

    // What the server said it is (GetServerInformation's name), once set up.
    QString serverName() const { return m_serverName; }

private slots:
    void onActionInvoked(uint serverId, const QString &actionKey);
    void onNotificationClosed(uint serverId, uint reason);
    void onPrepareForSleep(bool sleeping);

private:
    struct Entry {
        std::optional<LocalNotification> pending;
        uint serverId = 0; // 0: not on screen
        QString payload;   // of the one on screen
        int inFlight = 0;  // Notify calls not answered yet
        // Each schedule and cancel counts one up; a Notify answered for a
        // schedule at or before the last cancel is closed at once.
        quint64 generation = 0;
        quint64 pendingGeneration = 0;
        quint64 cancelledGeneration = 0;
    };

    void rearm();
    void fireDue();
    void checkClock();
    qint64 skewMs() const;
    QCoro::Task<> show(LocalNotification notification, quint64 generation);
    void forget(int id, uint serverId);
    void dropIfEmpty(int id);
    void requireInitialized() const;

    QDBusConnection m_bus;
    std::optional<QDBusConnection> m_systemBus;
    QHash<int, Entry> m_entries;
    QHash<uint, int> m_byServerId;
    std::unique_ptr<ClockTimer> m_dueTimer;
    std::unique_ptr<ClockTimer> m_tick;
    qint64 m_skewMs = 0;
    bool m_initialized = false;
    bool m_signalsConnected = false;
    bool m_bodyMarkup = false;
    QString m_serverName;
};

} // namespace orvane
