#pragma once

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QString>
#include <optional>

namespace orvane {

// The result of a registration: where the code went and when to offer a resend.
struct EmailVerificationChallenge {
    QString email;
    int resendAfterSeconds = 30;
    std::optional<Instant> expiresAt;
    // "sent" unless the service said otherwise ("failed", …).
    QString emailDelivery = QStringLiteral("sent");

    bool emailDeliveryFailed() const { return emailDelivery == QStringLiteral("failed"); }

    // email is required ("verification.email"); verificationRequired, when
    // present, must be a boolean (not kept).
    static EmailVerificationChallenge fromJson(JsonObject object);
    // A challenge for an address without asking the service (a login refused
    // because the address is not verified yet): sent, no wait, no expiry.
    static EmailVerificationChallenge fromEmail(QString email);

    bool operator==(const EmailVerificationChallenge &) const = default;
};

// The result of asking for a new verification code.
struct EmailVerificationResend {
    int resendAfterSeconds = 0;

    // resendAfterSeconds ("resend.resendAfterSeconds") and email
    // ("resend.email", not kept) are required.
    static EmailVerificationResend fromJson(JsonObject object);

    bool operator==(const EmailVerificationResend &) const = default;
};

} // namespace orvane
