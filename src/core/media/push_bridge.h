#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The client's interface to native push notifications. This platform has no
// push service: every operation completes without effect, and `opened` never
// fires. Callers use it as if a push service were present.
class PushBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static PushBridge &instance();

    // The device's push token; always none here.
    QCoro::Task<std::optional<QString>> currentToken();
    QCoro::Task<> unregister();
    QCoro::Task<> setBadge(int count);
    QCoro::Task<> setActiveConversation(std::optional<QString> conversationId);
    // The payload of the push that launched the app, once; none here unless
    // one was handed over with holdInitialOpen.
    QCoro::Task<std::optional<QVariantMap>> takeInitialOpen();
    // Keeps a launch payload for the next takeInitialOpen (what a platform
    // with push would hand over at launch).
    void holdInitialOpen(const QVariantMap &payload) { m_initialOpen = payload; }

Q_SIGNALS:
    // A push notification was opened (a broadcast to every listener).
    void opened(const QVariantMap &payload);

private:
    std::optional<QVariantMap> m_initialOpen;
};

} // namespace orvane
