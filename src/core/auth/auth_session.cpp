/*
 * Builds sessions from the service's answer or the stored form, writes the stored form and judges
 * token expiry against the process clock. The service gives the access token's life as a duration,
 * which becomes a point in time on arrival; the stored form keeps both expiries as points in time,
 * so reading it back needs no clock.
 */
#include "core/auth/auth_session.h"

#include "core/auth/model_fields.h"
#include "core/time/clock.h"

#include <algorithm>

namespace orvane {

Instant currentInstant()
{
    return std::chrono::floor<std::chrono::microseconds>(Clock::instance().now());
}

AuthSession AuthSession::fromAuthResponse(JsonObject o)
{
    const Instant now = currentInstant();
    AuthSession s;
    // Clamped to about 30,000 years either way, so that the sum cannot overflow.
    constexpr qint64 limit = 1'000'000'000'000;
    const qint64 expiresIn =
        std::clamp(jsonInt(field(o, "accessTokenExpiresIn"), "accessTokenExpiresIn"), -limit, limit);
    // 3600 gives an expiry one hour after now; a negative number gives one already past.
    s.accessTokenExpiresAt = now + std::chrono::seconds(expiresIn);
    s.accessToken = jsonString(field(o, "accessToken"), "accessToken");
    s.refreshToken = jsonString(field(o, "refreshToken"), "refreshToken");
    s.refreshTokenExpiresAt = jsonDateTime(field(o, "refreshTokenExpiresAt"), "refreshTokenExpiresAt");
    s.user = UserProfile::fromJson(jsonMap(field(o, "user"), "user"));
    return s;
}

AuthSession AuthSession::fromStorageJson(JsonObject o)
{
    const qint64 version = jsonInt(field(o, "storageVersion"), "storageVersion");
    // Checked before the other members are read, so a different layout is reported as a version
    // problem and not as a bad field.
    if (version != storageVersion)
        throw JsonFormatException(QStringLiteral("不支持的会话文件版本：") + QString::number(version));
    AuthSession s;
    s.accessToken = jsonString(field(o, "accessToken"), "accessToken");
    s.refreshToken = jsonString(field(o, "refreshToken"), "refreshToken");
    s.accessTokenExpiresAt = jsonDateTime(field(o, "accessTokenExpiresAt"), "accessTokenExpiresAt");
    s.refreshTokenExpiresAt = jsonDateTime(field(o, "refreshTokenExpiresAt"), "refreshTokenExpiresAt");
    s.user = UserProfile::fromJson(jsonMap(field(o, "user"), "user"));
    return s;
}

boost::json::object AuthSession::toStorageJson() const
{
    boost::json::object o;
    o["storageVersion"] = storageVersion;
    o["accessToken"] = accessToken.toStdString();
    o["refreshToken"] = refreshToken.toStdString();
    o["accessTokenExpiresAt"] = detail::storedDateTime(accessTokenExpiresAt);
    o["refreshTokenExpiresAt"] = detail::storedDateTime(refreshTokenExpiresAt);
    o["user"] = user.toJson();
    return o;
}

bool AuthSession::accessTokenExpiringSoon(std::chrono::seconds margin) const
{
    // With a margin of 60 seconds and an expiry at 12:00:00, exactly 11:59:00 is still false and
    // any later moment is true.
    return currentInstant() + margin > accessTokenExpiresAt;
}

bool AuthSession::refreshTokenExpired() const
{
    return currentInstant() > refreshTokenExpiresAt;
}

AuthSession AuthSession::copyWithUser(UserProfile profile) const
{
    AuthSession s = *this;
    // Only the user is replaced; tokens and expiries stay as they were.
    s.user = std::move(profile);
    return s;
}

} // namespace orvane
