#pragma once

#include "core/auth/email_verification.h"
#include "core/errors/api_exception.h"

#include <QString>
#include <exception>
#include <optional>

namespace orvane::identity {

// Which form the main view of the sign-in page shows.
enum class AuthMode { login, registerAccount };

// A failure of a check made on this side (a malformed address, code or new
// password) kept where the service's failures are kept. Its own message is
// the main line of the error card.
class LocalCheckFailure : public ApiException {
public:
    explicit LocalCheckFailure(const QString &message) : ApiException(QStringLiteral("VALIDATION_FAILED"), message) {}
};

// The whole state of the sign-in page, shared by its three views.
struct AuthPageState {
    AuthMode mode = AuthMode::login;
    bool busy = false;
    bool passwordHidden = true;
    std::optional<QString> emailError;
    std::optional<QString> passwordError;
    std::optional<QString> displayNameError;
    std::exception_ptr formError;

    std::optional<EmailVerificationChallenge> pendingVerification;
    bool verifying = false;
    bool resending = false;
    std::optional<QString> codeError;
    std::exception_ptr verificationError;
    int resendCountdown = 0;
    bool deliveryFailed = false;

    bool resetOpen = false;
    bool resetCodeSent = false;
    bool resetBusy = false;
    std::exception_ptr resetError;

    // The five text fields.
    QString email;
    QString password;
    QString displayName;
    QString code;
    QString newPassword;

    bool operator==(const AuthPageState &) const = default;
};

// The two lines of an error card: the sentence, and "错误码 <code>[ · <request id>]"
// for a known failure or "异常类型 <type>" for anything else.
struct AuthErrorLines {
    QString message;
    QString detail;
    bool operator==(const AuthErrorLines &) const = default;
};
AuthErrorLines authErrorLines(std::exception_ptr error);

// A resend delay or cooldown from the service, as the countdown uses it: 1..900 seconds.
int clampResendSeconds(int seconds);

// The countdown texts of the verification and reset views.
QString resendLeadText(int countdown, bool reset);
QString resendButtonText(int countdown, bool resending);

} // namespace orvane::identity
