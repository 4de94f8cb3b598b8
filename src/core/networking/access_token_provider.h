#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// What the API client needs from the signed-in session. The session manager
// implements it; the client depends on nothing else of it.
class AccessTokenProvider {
public:
    virtual ~AccessTokenProvider() = default;

    // The access token of the signed-in session, refreshed first when it
    // expires within `margin`; none without a session. A failed refresh fails.
    virtual QCoro::Task<std::optional<QString>>
    ensureFreshAccessToken(std::chrono::seconds margin = std::chrono::seconds(60)) = 0;

    // Refreshes the session after the service rejected its access token and
    // returns the new access token. Single-flight: concurrent callers share
    // one refresh. Fails with the refresh's ApiException (an expired refresh
    // token also clears the session), or AUTH_REQUIRED without a session.
    virtual QCoro::Task<QString> refreshAccessToken() = 0;

    // The signed-in user's id, or none.
    virtual std::optional<QString> currentUserId() const = 0;

    // Goes up whenever a session begins or ends (sign-in, sign-out, restore;
    // not a token refresh), so that an answer can tell it outlived the
    // session it was asked for.
    virtual quint64 sessionEpoch() const { return 0; }
};

} // namespace orvane
