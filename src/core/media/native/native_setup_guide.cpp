/*
 * Reports what the desktop offers for the setup steps and signals listeners when that may have
 * changed. Two watchers, one for the owner of the notification service and one for audio inputs,
 * both lead to announceChange, which sends a bare event; the state itself comes from getStatus.
 * The handlers reach the guide through weak pointers, so its owner may destroy it even while a
 * status call is waiting.
 */
#include "core/media/native/native_setup_guide.h"

#include "core/platform/setup_guide_channel.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>

#include <qcoro/qcorodbuspendingcall.h>

namespace orvane {

namespace {

const QString kNotificationServer = QStringLiteral("org.freedesktop.Notifications");
// A server that owns the name but does not answer within this counts as none.
constexpr int kServerAnswerMs = 2000;

} // namespace

// The watcher is built from m_bus because bus has already been moved from, so m_bus has to be
// declared before m_notificationServer.
NativeSetupGuide::NativeSetupGuide(QDBusConnection bus)
    : m_bus(std::move(bus)), m_notificationServer(kNotificationServer, m_bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    connect(&m_notificationServer, &QDBusServiceWatcher::serviceOwnerChanged, this, &NativeSetupGuide::announceChange);
}

void NativeSetupGuide::watchInputs()
{
    // Qt Multimedia's audio backend starts only once a guide listens, not
    // with the application.
    if (m_devices)
        return;
    m_devices = std::make_unique<QMediaDevices>();
    // Connected once, since later calls return above; a second connection would announce each
    // change twice.
    connect(m_devices.get(), &QMediaDevices::audioInputsChanged, this, &NativeSetupGuide::announceChange);
}

NativeSetupGuide::~NativeSetupGuide()
{
    // The list is emptied before the sinks are told, so code reached from endOfStream finds no
    // entry left.
    const auto sinks = std::exchange(m_sinks, {});
    for (const auto &entry : sinks)
        entry.second->endOfStream();
}

void NativeSetupGuide::announceChange()
{
    // A listener may leave (and another with it) while it is told: each one
    // still listening is looked up again before it is told.
    QVariantList ids;
    for (const auto &entry : std::as_const(m_sinks))
        ids.append(entry.first);
    for (const QVariant &id : std::as_const(ids)) {
        for (const auto &entry : std::as_const(m_sinks)) {
            if (entry.first == id) {
                entry.second->success(setupguide::statusChangedEvent());
                // Leaving at once is required: success may have changed m_sinks, and the loop's
                // iterators may no longer be valid.
                break;
            }
        }
    }
}

QString NativeSetupGuide::microphoneState() const
{
    // Tests for a device, not for a permission: with no audio input the answer is denied.
    return QMediaDevices::audioInputs().isEmpty() ? QStringLiteral("denied") : QStringLiteral("granted");
}

QCoro::Task<QString> NativeSetupGuide::notificationState()
{
    QDBusMessage ask =
        QDBusMessage::createMethodCall(kNotificationServer, QStringLiteral("/org/freedesktop/Notifications"),
                                       kNotificationServer, QStringLiteral("GetServerInformation"));
    // Asking must not start a server the bus knows how to activate.
    ask.setAutoStartService(false);
    QDBusPendingCall pending = m_bus.asyncCall(ask, kServerAnswerMs);
    // An error reply, a timeout included, counts as denied. m_bus is not used after this wait, so
    // the coroutine can finish even if the guide is gone.
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage ? QStringLiteral("granted") : QStringLiteral("denied");
}

QCoro::Task<QVariant> NativeSetupGuide::handle(QString method, QVariantMap args)
{
    Q_UNUSED(args);
    QPointer<NativeSetupGuide> self(this);
    if (method == u"getStatus") {
        const QString notifications = co_await notificationState();
        // The guide may have been destroyed during the wait, so self is checked before a member is
        // called again.
        if (!self)
            co_return QVariant();
        // Only microphone, notifications and appPath are looked up; the other entries are constant
        // here.
        QVariantMap status{
            {QStringLiteral("isRunningFromDmg"), false},
            {QStringLiteral("isInApplications"), true},
            {QStringLiteral("microphone"), microphoneState()},
            {QStringLiteral("notifications"), notifications},
            {QStringLiteral("localNetwork"), QStringLiteral("granted")},
            {QStringLiteral("fullDiskAccess"), QStringLiteral("optional")},
            {QStringLiteral("appPath"), QCoreApplication::applicationFilePath()},
        };
        co_return status;
    }
    if (method == u"requestMicrophone")
        co_return microphoneState();
    if (method == u"requestNotifications") {
        const QString notifications = co_await notificationState();
        co_return notifications;
    }
    if (method == u"requestLocalNetwork")
        co_return QStringLiteral("granted");
    if (method == u"openSystemSettings" || method == u"openFullDiskAccessGuide")
        co_return false;
    if (method == u"dismissPermissionGuide")
        co_return true;
    notImplemented(setupguide::channelName(), method);
}

MethodHandler NativeSetupGuide::methods(std::weak_ptr<NativeSetupGuide> guide)
{
    return [guide](QString method, QVariantMap args) -> QCoro::Task<QVariant> {
        // g holds the guide only until handle returns its task, which can be at the first wait;
        // this is why handle keeps a QPointer of its own.
        if (auto g = guide.lock())
            return g->handle(std::move(method), std::move(args));
        notImplemented(setupguide::channelName(), method);
    };
}

StreamHandler NativeSetupGuide::events(std::weak_ptr<NativeSetupGuide> guide)
{
    StreamHandler handler;
    handler.onListen = [guide](const QVariant &arguments, EventSink *sink) {
        if (auto g = guide.lock()) {
            g->watchInputs();
            g->m_sinks.append({arguments, sink});
        } else
            sink->endOfStream();
    };
    handler.onCancel = [guide](const QVariant &arguments) {
        auto g = guide.lock();
        if (!g)
            return;
        for (qsizetype i = 0; i < g->m_sinks.size(); ++i) {
            // The arguments given to onListen serve as the listener's id. Unknown ones are
            // ignored.
            if (g->m_sinks.at(i).first == arguments) {
                g->m_sinks.removeAt(i);
                return;
            }
        }
    };
    return handler;
}

std::shared_ptr<NativeSetupGuide> registerNativeSetupGuide(ChannelRegistry &registry, QDBusConnection bus)
{
    auto guide = std::make_shared<NativeSetupGuide>(std::move(bus));
    // The stream handler holds just a weak pointer, so the caller must keep the returned one:
    // dropping it destroys the guide and ends its streams. Method calls are not attached here;
    // methods supplies that handler.
    registry.setStreamHandler(setupguide::eventChannelName(), NativeSetupGuide::events(guide));
    return guide;
}

} // namespace orvane
