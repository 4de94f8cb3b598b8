/*
 * Sends the account calls through the real transport to the fake service and checks both ends: the
 * value or exception the caller gets, and the request the service recorded. Accounts and tokens
 * live in the service for the length of a test, so later calls depend on earlier ones. Where a
 * test needs an answer the service would not give by itself, it installs a handler for that path
 * first.
 */
#include "auth_fixture.h"

#include "core/auth/password_policy.h"
#include "core/errors/error_messages.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class AuthApiTest : public AuthServiceTest {};

// Returns a copy, and throws if the body is not a JSON object, which fails the test.
boost::json::object bodyOf(const FakeRequest &request)
{
    return request.json()->as_object();
}

} // namespace

// The order matters: the account must be registered before it is verified, and the reset code
// exists only after forgotPassword has asked for it.
TEST_F(AuthApiTest, RegistrationVerificationAndPasswordResetAgainstTheService)
{
    const QString email = QStringLiteral("bea@example.com");
    const EmailVerificationChallenge challenge =
        runUntil(api->registerAccount(QStringLiteral("Bea"), email, QStringLiteral("password-2")));
    EXPECT_EQ(challenge.email, email);
    EXPECT_EQ(challenge.resendAfterSeconds, 60);
    EXPECT_TRUE(challenge.expiresAt);
    // Boost.JSON compares objects by keys and values, not by key order, but an extra or missing
    // field fails.
    EXPECT_EQ(bodyOf(*service.lastRequest(QStringLiteral("/auth/register"))),
              (boost::json::object{{"email", "bea@example.com"}, {"password", "password-2"}, {"displayName", "Bea"}}));

    EXPECT_EQ(runUntil(api->resendVerification(email)).resendAfterSeconds, 60);
    // The code is read straight from the service's accounts, which stands in for opening the mail.
    const AuthSession verified = runUntil(api->verifyEmail(service.accounts().verificationCode(email), email));
    EXPECT_EQ(verified.user.displayName, QStringLiteral("Bea"));
    EXPECT_EQ(runUntil(api->me(verified.accessToken)).email, email);

    EXPECT_EQ(runUntil(api->forgotPassword(email)), 60);
    runUntil(api->resetPassword(service.accounts().resetCode(email), email, QStringLiteral("password-3")));
    // The old password must stop working; checking only the new one would miss a reset that left
    // both valid.
    EXPECT_EQ(apiFailureOf(api->login(email, QStringLiteral("password-2"))).code(),
              QStringLiteral("AUTH_INVALID_CREDENTIALS"));
    const AuthSession again = runUntil(api->login(email, QStringLiteral("password-3")));
    // The same user id shows that the reset kept the account rather than making another.
    EXPECT_EQ(again.user.id, verified.user.id);

    // The authentication resource is never sent an idempotency key.
    for (const FakeRequest &r : service.requests())
        EXPECT_FALSE(r.hasHeader("idempotency-key")) << r.path.toStdString();
}

TEST_F(AuthApiTest, ServiceErrorsArriveAsTheirCodes)
{
    EXPECT_EQ(apiFailureOf(api->login(QStringLiteral("amy@example.com"), QStringLiteral("wrong-pass"))).code(),
              QStringLiteral("AUTH_INVALID_CREDENTIALS"));
    EXPECT_EQ(apiFailureOf(api->refresh(QStringLiteral("rt_unknown"))).code(), QStringLiteral("AUTH_REFRESH_INVALID"));
    const ApiException me = apiFailureOf(api->me(QStringLiteral("at_unknown")));
    // Only the status is checked here, since an unknown access token is recognised by 401.
    EXPECT_EQ(me.httpStatus(), 401);
}

TEST_F(AuthApiTest, MalformedResultIsInvalidResponseNamingTheField)
{
    // Starts from a genuine login answer and removes one field, so the missing user is the sole
    // reason for the failure.
    service.on("POST", QStringLiteral("/auth/login"), [this](const FakeRequest &) {
        boost::json::object session = service.accounts().authResponseJson(service.accounts().issueTokens(amy().id));
        session.erase("user");
        return service.ok(session);
    });
    const ApiException e = apiFailureOf(api->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
    EXPECT_EQ(e.code(), QStringLiteral("INVALID_RESPONSE"));
    // The HTTP exchange itself succeeded and the failure arose while reading the body, so there is
    // neither a status nor a network error.
    EXPECT_FALSE(e.httpStatus());
    EXPECT_FALSE(e.isNetwork());
    const QString sentence = ErrorMessages::messageFor(QStringLiteral("INVALID_RESPONSE"));
    // The message is the general sentence followed by the detail in full-width brackets, which
    // names the field.
    EXPECT_TRUE(e.message().startsWith(sentence + QStringLiteral("（")));
    EXPECT_TRUE(e.message().endsWith(QStringLiteral("）")));
    EXPECT_TRUE(e.message().contains(QStringLiteral("字段 user ")));
    // The reader's failure stays attached.
    bool nested = false;
    // Catches the exception as it was thrown. apiFailureOf returns a plain ApiException copy,
    // which can lose a nested exception attached by a derived type.
    try {
        runUntil(api->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
    } catch (const ApiException &original) {
        try {
            // Returns quietly if nothing is nested, leaving the flag false; a nested exception of
            // another type would escape and fail the test.
            std::rethrow_if_nested(original);
        } catch (const JsonFormatException &) {
            nested = true;
        }
    }
    EXPECT_TRUE(nested);

    // An empty result names the label.
    service.on("POST", QStringLiteral("/auth/refresh"), [this](const FakeRequest &) { return service.noContent(); });
    EXPECT_TRUE(apiFailureOf(api->refresh(QStringLiteral("x")))
                    .message()
                    .contains(QStringLiteral("字段 session 应为对象，实际为 null")));
}

// A usable number is cut to whole seconds, so 59.9 gives 59. An empty body, a number sent as text
// or a body that is not an object gives the default of 30 instead of an error.
TEST_F(AuthApiTest, ForgotPasswordCooldown)
{
    struct Case {
        const char *name;
        std::function<FakeResponse()> answer;
        int expected;
    };
    const std::vector<Case> cases = {
        {"empty body", [this] { return service.noContent(); }, 30},
        {"fraction",
         [this] {
             return service.ok(boost::json::object{{"cooldownSeconds", 59.9}});
         },
         59},
        {"text",
         [this] {
             return service.ok(boost::json::object{{"cooldownSeconds", "59"}});
         },
         30},
        {"not an object", [this] { return service.ok(boost::json::array{1}); }, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass replaces the handler of the pass before.
        service.on("POST", QStringLiteral("/auth/forgot-password"), [&c](const FakeRequest &) { return c.answer(); });
        EXPECT_EQ(runUntil(api->forgotPassword(QStringLiteral("amy@example.com"))), c.expected);
    }
}

// The token is trimmed first: " push-1 " is sent as "push-1", while three spaces leave nothing and
// the field is omitted, not sent empty.
TEST_F(AuthApiTest, LogoutSendsThePushTokenOnlyWhenItIsNotBlank)
{
    struct Case {
        std::optional<QString> pushToken;
        boost::json::object expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {{"refreshToken", "rt"}}},
        {QStringLiteral("   "), {{"refreshToken", "rt"}}},
        {QStringLiteral(" push-1 "), {{"refreshToken", "rt"}, {"pushToken", "push-1"}}},
    };
    for (const Case &c : cases) {
        // A fresh login for each case, so the bearer check compares against that case's own access
        // token.
        const AuthSession s = runUntil(api->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
        runUntil(api->logout(s.accessToken, c.pushToken, QStringLiteral("rt")));
        const FakeRequest request = *service.lastRequest(QStringLiteral("/auth/logout"));
        EXPECT_EQ(request.bearerToken(), s.accessToken);
        EXPECT_EQ(bodyOf(request), c.expected);
    }
}

TEST_F(AuthApiTest, ChangePasswordReturnsTheNewSession)
{
    const AuthSession s = runUntil(api->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
    const AuthSession next =
        runUntil(api->changePassword(s.accessToken, QStringLiteral("password-1"), QStringLiteral("password-9")));
    // Changing the password replaces the tokens. The caller must store the returned session,
    // because the old refresh token is refused with 401 from then on.
    EXPECT_NE(next.refreshToken, s.refreshToken);
    EXPECT_EQ(bodyOf(*service.lastRequest(QStringLiteral("/auth/change-password"))),
              (boost::json::object{{"currentPassword", "password-1"}, {"newPassword", "password-9"}}));
    EXPECT_EQ(apiFailureOf(api->refresh(s.refreshToken)).httpStatus(), 401);
    EXPECT_EQ(runUntil(api->refresh(next.refreshToken)).user.id, s.user.id);
}
