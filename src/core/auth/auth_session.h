#pragma once

#include "core/auth/user_profile.h"
#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QString>
#include <chrono>

namespace orvane {

// The signed-in state: the two tokens with their expiry times and the user.
//
// Two JSON forms: the authentication response of the service
// (fromAuthResponse) and the stored form of the session file
// (fromStorageJson / toStorageJson). "Now" is always Clock::instance().now().
struct AuthSession {
    QString accessToken;
    QString refreshToken;
    Instant accessTokenExpiresAt{};
    Instant refreshTokenExpiresAt{};
    UserProfile user;

    // The stored form's version.
    static constexpr int storageVersion = 1;

    // accessTokenExpiresIn (seconds from now), accessToken, refreshToken,
    // refreshTokenExpiresAt, user — read in that order.
    static AuthSession fromAuthResponse(JsonObject object);
    // The stored form; another storageVersion fails with JsonFormatException
    // "不支持的会话文件版本：<n>".
    static AuthSession fromStorageJson(JsonObject object);
    // {storageVersion, accessToken, refreshToken, accessTokenExpiresAt,
    //  refreshTokenExpiresAt, user}, times in UTC with milliseconds.
    boost::json::object toStorageJson() const;

    // Now + margin is strictly later than the access token's expiry.
    bool accessTokenExpiringSoon(std::chrono::seconds margin) const;
    // Now is strictly later than the refresh token's expiry.
    bool refreshTokenExpired() const;

    AuthSession copyWithUser(UserProfile profile) const;

    // Every member, the user by hasSameFields (a profile change is a change).
    friend bool operator==(const AuthSession &a, const AuthSession &b)
    {
        return a.accessToken == b.accessToken && a.refreshToken == b.refreshToken &&
               a.accessTokenExpiresAt == b.accessTokenExpiresAt && a.refreshTokenExpiresAt == b.refreshTokenExpiresAt &&
               a.user.hasSameFields(b.user);
    }
};

// The current time of the process-wide clock as an Instant.
Instant currentInstant();

} // namespace orvane
