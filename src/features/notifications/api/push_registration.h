#pragma once

// The remote-push bookkeeping of the signed-in user: the app badge (unread
// notifications plus unread chat messages), the conversation on screen for
// the native bridge, and the removal of the device's push token at sign-out.
// A removal that fails is kept in the pending-removal file, a list of
// {userId, token}, and tried again when the client starts and when that user
// signs in. On this platform the bridge has no token, so nothing is ever
// registered or removed; the bookkeeping runs all the same.

#include "core/providers/provider.h"
#include "core/providers/provider_container.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace orvane::notifications {

struct PendingPushRemoval {
    std::optional<QString> userId;
    QString token;
    friend bool operator==(const PendingPushRemoval &, const PendingPushRemoval &) = default;
};

// The pending-removal file in the application folder.
QString pendingPushUnregisterPath();
// Unreadable or missing: an empty list. The single-object form of earlier
// versions reads as a list of one.
QList<PendingPushRemoval> readPendingPushRemovals();
// Written atomically (600); an empty list removes the file.
bool writePendingPushRemovals(const QList<PendingPushRemoval> &entries);

class PushRegistration : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 unregisterTimeoutMs = 3000;

    explicit PushRegistration(ProviderContainer &container);
    ~PushRegistration() override;

    void start(const QString &userId);
    // Returns the token that was registered, or none; never fails, and
    // returns within the time-out.
    QCoro::Task<std::optional<QString>> unregister();
    QCoro::Task<> clearNativeState();
    // Tries the pending removals of the signed-in user (or of nobody) again;
    // each one that succeeds leaves the file.
    QCoro::Task<> retryPending();

    // For a bridge that delivers a token.
    void setRegisteredToken(std::optional<QString> token) { m_token = std::move(token); }
    std::optional<QString> userId() const { return m_userId; }
    // The last badge handed to the bridge.
    std::optional<int> lastBadge() const { return m_lastBadge; }

    void syncBadge();

private:
    ProviderContainer &m_container;
    std::optional<QString> m_token;
    std::optional<QString> m_userId;
    std::optional<int> m_lastBadge;
    std::vector<Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Built again when the signed-in user changes.
extern const Provider<PushRegistration> pushRegistrationProvider;

} // namespace orvane::notifications
