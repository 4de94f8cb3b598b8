/*
 * Reads the answers to a registration and to a resend request, strict about required members and
 * lenient about some optional ones.
 */
#include "core/auth/email_verification.h"

#include "core/auth/json_type_error.h"
#include "core/auth/model_fields.h"

#include <algorithm>
#include <limits>

namespace orvane {

EmailVerificationChallenge EmailVerificationChallenge::fromJson(JsonObject o)
{
    EmailVerificationChallenge c;
    c.email = jsonString(field(o, "email"), "verification.email");
    const JsonValue required = field(o, "verificationRequired");
    // Called for its type check alone; the value is dropped.
    if (!required.isNull())
        jsonBool(required, "verification.verificationRequired");
    c.resendAfterSeconds =
        detail::truncatedInt(field(o, "resendAfterSeconds"), "verification.resendAfterSeconds").value_or(30);
    // A value that is not text leaves expiresAt unset, but any text must pass jsonDateTime.
    if (detail::textIfText(field(o, "expiresAt")))
        c.expiresAt = jsonDateTime(field(o, "expiresAt"), "verification.expiresAt");
    // Blank or non-text values keep the default "sent".
    if (const auto delivery = detail::textIfText(field(o, "emailDelivery")); delivery && !delivery->trimmed().isEmpty())
        c.emailDelivery = delivery->trimmed();
    return c;
}

EmailVerificationChallenge EmailVerificationChallenge::fromEmail(QString email)
{
    EmailVerificationChallenge c;
    c.email = std::move(email);
    // Replaces the default of 30, so a resend can be offered at once.
    c.resendAfterSeconds = 0;
    return c;
}

EmailVerificationResend EmailVerificationResend::fromJson(JsonObject o)
{
    EmailVerificationResend r;
    const qint64 seconds = jsonInt(field(o, "resendAfterSeconds"), "resend.resendAfterSeconds");
    // Clamped before narrowing, so a huge number becomes the largest int instead of wrapping.
    r.resendAfterSeconds =
        int(std::clamp<qint64>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    jsonString(field(o, "email"), "resend.email");
    return r;
}

} // namespace orvane
