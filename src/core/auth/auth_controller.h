#pragma once

#include "core/auth/auth_session.h"
#include "core/providers/concern_signals.h"
#include "core/providers/provider.h"

#include <QString>
#include <optional>

namespace orvane {

// The signed-in state the pages watch: the session, or none. Loading while the
// start-up restore runs (the root gate's splash), an error when the restore
// fails, and afterwards every session the manager publishes (sign-in, profile
// changes, refreshes that bring a changed profile, sign-out).
class AuthController : public AsyncNotifier<std::optional<AuthSession>> {
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY userIdChanged)

public:
    AuthController() { m_concerns.follow(this); }
    QCoro::Task<std::optional<AuthSession>> build(Ref ref) override;

    // A session is held (also while loading again or after a failure).
    bool signedIn() const;
    // The signed-in user's id; empty when signed out.
    QString userId() const;

signals:
    void signedInChanged();
    void userIdChanged();

private:
    ConcernSignals m_concerns;
};

} // namespace orvane
