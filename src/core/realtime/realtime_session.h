#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// What the realtime channel needs of the signed-in session. The session
// manager stands behind it (the provider wiring adapts it); tests give their own.
class RealtimeSession {
public:
    virtual ~RealtimeSession() = default;

    // The access token, refreshed first when it expires within the margin;
    // none when nobody is signed in. Fails with ApiException when the refresh
    // fails (isAuthExpired() when the session cannot be renewed).
    virtual QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds margin) = 0;
    // The current session's access token as it stands, or none.
    virtual std::optional<QString> currentAccessToken() const = 0;
    // Starts the single-flight profile refresh without waiting for it; never fails.
    virtual void refreshProfile() = 0;
};

} // namespace orvane
