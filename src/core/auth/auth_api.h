#pragma once

#include "core/auth/auth_session.h"
#include "core/auth/email_verification.h"
#include "core/auth/user_profile.h"

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

class ApiTransport;

// The client of the service's authentication resource (/auth/...). It talks
// to the transport directly: these requests are never cached, never refused
// while offline, never retried after a 401 and carry no idempotency key.
// Only the session manager calls it.
//
// Every operation fails with the transport's ApiException, or with
// INVALID_RESPONSE ("<table sentence>（<reader message>）", the reader's
// JsonFormatException nested) when the result value is malformed. A request
// in flight keeps the transport alive, so the API may go away meanwhile.
class AuthApi {
public:
    explicit AuthApi(std::shared_ptr<const ApiTransport> transport);

    QCoro::Task<AuthSession> login(QString email, QString password) const;
    // The registration ("register" in the service's vocabulary).
    QCoro::Task<EmailVerificationChallenge> registerAccount(QString displayName, QString email, QString password) const;
    QCoro::Task<AuthSession> verifyEmail(QString code, QString email) const;
    QCoro::Task<EmailVerificationResend> resendVerification(QString email) const;
    // The cool-down before another reset mail may be asked for: the result's
    // cooldownSeconds truncated, else 30.
    QCoro::Task<int> forgotPassword(QString email) const;
    QCoro::Task<> resetPassword(QString code, QString email, QString newPassword) const;
    QCoro::Task<AuthSession> refresh(QString refreshToken) const;
    QCoro::Task<UserProfile> me(QString accessToken) const;
    // Revokes the refresh token; pushToken is sent (trimmed) only when it is not blank.
    QCoro::Task<> logout(QString accessToken, std::optional<QString> pushToken, QString refreshToken) const;
    QCoro::Task<AuthSession> changePassword(QString accessToken, QString currentPassword, QString newPassword) const;

private:
    std::shared_ptr<const ApiTransport> m_transport;
};

} // namespace orvane
