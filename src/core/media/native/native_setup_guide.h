#pragma once

#include "core/platform/platform_channels.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QMediaDevices>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

#include <qcoro/qcorotask.h>

namespace orvane {

// This desktop's answers to the permission guide's methods on the set-up
// channel (setupguide::channelName(); the install fingerprint's handler
// forwards them here). The application is installed, never run from a disk
// image; the local network needs no permission; full disk access is optional;
// there are no system settings panes to open.
//   getStatus -> {isRunningFromDmg: false, isInApplications: true, microphone,
//                 notifications, localNetwork: "granted",
//                 fullDiskAccess: "optional", appPath}
//   requestMicrophone -> the microphone's state
//   requestNotifications -> the notifications' state
//   requestLocalNetwork -> "granted"
//   openSystemSettings {pane}, openFullDiskAccessGuide -> false
//   dismissPermissionGuide -> true
// The notifications are "granted" while a notification server answers on the
// session bus (org.freedesktop.Notifications, without starting one), else
// "denied"; the microphone is "granted" while Qt Multimedia lists an audio
// input, else "denied".
//
// When the notification server comes or goes, or the audio inputs change,
// every listener of the event stream (setupguide::eventChannelName()) gets
// the event "statusChanged". A listener tells itself apart by its listen
// arguments, which must be its own (a unique id).
class NativeSetupGuide : public QObject {
    Q_OBJECT
public:
    explicit NativeSetupGuide(QDBusConnection bus = QDBusConnection::sessionBus());
    ~NativeSetupGuide() override;

    QCoro::Task<QVariant> handle(QString method, QVariantMap args);

    // The method handler and the event stream, for as long as the guide lives.
    static MethodHandler methods(std::weak_ptr<NativeSetupGuide> guide);
    static StreamHandler events(std::weak_ptr<NativeSetupGuide> guide);

    // Tells every listener that the status may have changed.
    void announceChange();
    qsizetype listenerCount() const { return m_sinks.size(); }

private:
    QCoro::Task<QString> notificationState();
    QString microphoneState() const;
    void watchInputs();

    QDBusConnection m_bus;
    QDBusServiceWatcher m_notificationServer;
    std::unique_ptr<QMediaDevices> m_devices;
    QList<std::pair<QVariant, EventSink *>> m_sinks;
};

// Serves the guide's event stream on `registry`; its methods go to the
// set-up channel's handler (NativeSetupGuide::methods).
std::shared_ptr<NativeSetupGuide> registerNativeSetupGuide(ChannelRegistry &registry,
                                                           QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace orvane
