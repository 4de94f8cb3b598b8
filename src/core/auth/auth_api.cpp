/*
 * Sends the account requests to the transport and turns the answers into model values. The public
 * methods build a JSON body and headers, then pass a copy of the shared transport to one of the
 * free coroutines. Those coroutines go through post, except the profile request, which is a GET,
 * and wait for the JsonBody before reading it. Model readers run inside readResult, which gives
 * malformed answers one error form. The forgotten-password answer is read leniently instead, and
 * the answers to a password reset and a logout are not read at all.
 */
#include "core/auth/auth_api.h"

#include "core/errors/api_exception.h"
#include "core/errors/error_messages.h"
#include "core/networking/api_transport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

using Transport = std::shared_ptr<const ApiTransport>;

// Values are written as UTF-8 JSON strings, empty ones included, so a caller that wants a member
// left out must not list it. If a name is listed twice, the later value wins.
boost::json::object body(std::initializer_list<std::pair<const char *, QString>> members)
{
    boost::json::object o;
    for (const auto &[name, value] : members)
        o[name] = value.toStdString();
    return o;
}

HttpHeaders bearer(const QString &accessToken)
{
    HttpHeaders headers;
    headers.set(QStringLiteral("authorization"), QStringLiteral("Bearer ") + accessToken);
    return headers;
}

// Without a headers argument the request carries no authorization header from here; only calls
// made with an access token pass one.
ApiSendOptions withBody(boost::json::object object, HttpHeaders headers = {})
{
    ApiSendOptions options;
    options.body = boost::json::value(std::move(object));
    options.headers = std::move(headers);
    return options;
}

// Reads a result value with a model reader; a malformed value becomes
// INVALID_RESPONSE with the reader's failure nested.
template <typename Reader> auto readResult(const JsonBody &result, const char *label, Reader reader)
{
    try {
        // jsonMap runs inside the try as well, so its JsonFormatException is converted just like
        // one from the reader. Other exception types pass through unchanged.
        return reader(jsonMap(result.value(), label));
    } catch (const JsonFormatException &e) {
        const QString code = QStringLiteral("INVALID_RESPONSE");
        // This must be thrown from within the handler, because throw_with_nested captures the
        // exception being handled at that moment.
        std::throw_with_nested(ApiException(code, ErrorMessages::messageFor(code) + QStringLiteral("（") + e.message() +
                                                      QStringLiteral("）")));
    }
}

AuthSession readSession(const JsonBody &result)
{
    return readResult(result, "session", [](JsonObject o) { return AuthSession::fromAuthResponse(o); });
}

// The parameters are taken by value so that the coroutine frame owns the transport and the options
// until the answer arrives; references could dangle across the suspension.
QCoro::Task<JsonBody> post(Transport transport, QString path, ApiSendOptions options)
{
    auto sending = transport->send(QStringLiteral("POST"), path, options);
    JsonBody result = co_await sending;
    co_return result;
}

QCoro::Task<AuthSession> postForSession(Transport transport, QString path, ApiSendOptions options)
{
    auto posting = post(transport, path, options);
    const JsonBody result = co_await posting;
    co_return readSession(result);
}

QCoro::Task<EmailVerificationChallenge> registerIn(Transport transport, ApiSendOptions options)
{
    auto posting = post(transport, QStringLiteral("/auth/register"), options);
    const JsonBody result = co_await posting;
    co_return readResult(result, "verification", [](JsonObject o) { return EmailVerificationChallenge::fromJson(o); });
}

QCoro::Task<EmailVerificationResend> resendIn(Transport transport, ApiSendOptions options)
{
    auto posting = post(transport, QStringLiteral("/auth/resend-verification"), options);
    const JsonBody result = co_await posting;
    co_return readResult(result, "resendVerification",
                         [](JsonObject o) { return EmailVerificationResend::fromJson(o); });
}

// Only an unusable answer falls back to 30 seconds; a failed request still throws from the
// co_await.
QCoro::Task<int> forgotIn(Transport transport, ApiSendOptions options)
{
    auto posting = post(transport, QStringLiteral("/auth/forgot-password"), options);
    const JsonBody result = co_await posting;
    const JsonValue value = result.value();
    JsonObject object;
    // The missing test comes first, so element() is asked only of a value that is there.
    if (value.isMissing() || value.element().get(object) != simdjson::SUCCESS)
        co_return 30;
    const JsonValue cooldown = field(object, "cooldownSeconds");
    if (cooldown.isMissing() || !cooldown.element().is_number())
        co_return 30;
    double raw = 30.0;
    // get_double also converts JSON integers, so 60 and 60.0 both give 60, while the text "60" has
    // already been turned away as not a number.
    if (cooldown.element().get_double().get(raw) != simdjson::SUCCESS)
        co_return 30;
    // Truncation goes toward zero: 59.9 gives 59 and -5.7 gives -5. The clamp must precede the
    // cast, since converting a double outside the int range is undefined; 1e12 becomes 2147483647.
    const double seconds = std::trunc(raw);
    co_return int(
        std::clamp(seconds, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Completion means only that the transport reported success; its exception still reaches the
// caller through the co_await.
QCoro::Task<> postIgnoringResult(Transport transport, QString path, ApiSendOptions options)
{
    auto posting = post(transport, path, options);
    co_await posting;
}

QCoro::Task<UserProfile> meIn(Transport transport, HttpHeaders headers)
{
    ApiSendOptions options;
    options.headers = std::move(headers);
    auto sending = transport->send(QStringLiteral("GET"), QStringLiteral("/auth/me"), options);
    const JsonBody result = co_await sending;
    co_return readResult(result, "me", [](JsonObject o) { return UserProfile::fromJson(o); });
}

} // namespace

AuthApi::AuthApi(std::shared_ptr<const ApiTransport> transport) : m_transport(std::move(transport)) {}

// Like the other public methods this is no coroutine itself: it starts one that holds its own
// transport pointer, so the returned task never refers back to this object.
QCoro::Task<AuthSession> AuthApi::login(QString email, QString password) const
{
    return postForSession(m_transport, QStringLiteral("/auth/login"),
                          withBody(body({{"email", email}, {"password", password}})));
}

// All three parameters are QString, so swapped arguments would compile; the display name comes
// first here although it is last in the body.
QCoro::Task<EmailVerificationChallenge> AuthApi::registerAccount(QString displayName, QString email,
                                                                 QString password) const
{
    return registerIn(m_transport,
                      withBody(body({{"email", email}, {"password", password}, {"displayName", displayName}})));
}

QCoro::Task<AuthSession> AuthApi::verifyEmail(QString code, QString email) const
{
    return postForSession(m_transport, QStringLiteral("/auth/verify-email"),
                          withBody(body({{"email", email}, {"code", code}})));
}

QCoro::Task<EmailVerificationResend> AuthApi::resendVerification(QString email) const
{
    return resendIn(m_transport, withBody(body({{"email", email}})));
}

QCoro::Task<int> AuthApi::forgotPassword(QString email) const
{
    return forgotIn(m_transport, withBody(body({{"email", email}})));
}

QCoro::Task<> AuthApi::resetPassword(QString code, QString email, QString newPassword) const
{
    return postIgnoringResult(m_transport, QStringLiteral("/auth/reset-password"),
                              withBody(body({{"email", email}, {"code", code}, {"newPassword", newPassword}})));
}

// The refresh token travels in the body and no access token is needed. The answer must be a
// complete session, user included, or the call fails.
QCoro::Task<AuthSession> AuthApi::refresh(QString refreshToken) const
{
    return postForSession(m_transport, QStringLiteral("/auth/refresh"),
                          withBody(body({{"refreshToken", refreshToken}})));
}

QCoro::Task<UserProfile> AuthApi::me(QString accessToken) const
{
    return meIn(m_transport, bearer(accessToken));
}

QCoro::Task<> AuthApi::logout(QString accessToken, std::optional<QString> pushToken, QString refreshToken) const
{
    // The access token goes into the header and the refresh token into the body. A push token of "
    // abc " is sent as "abc"; one of only spaces leaves the member out.
    boost::json::object o = body({{"refreshToken", refreshToken}});
    if (pushToken && !pushToken->trimmed().isEmpty())
        o["pushToken"] = pushToken->trimmed().toStdString();
    return postIgnoringResult(m_transport, QStringLiteral("/auth/logout"), withBody(std::move(o), bearer(accessToken)));
}

QCoro::Task<AuthSession> AuthApi::changePassword(QString accessToken, QString currentPassword,
                                                 QString newPassword) const
{
    return postForSession(
        m_transport, QStringLiteral("/auth/change-password"),
        withBody(body({{"currentPassword", currentPassword}, {"newPassword", newPassword}}), bearer(accessToken)));
}

} // namespace orvane
