/*
 * Drives the fake service's /auth endpoints over HTTP and pins the statuses, error codes and JSON
 * shapes they answer with. A successful answer is read from the envelope's data, a refusal through
 * its error code. Accounts come either from the register endpoint or straight from
 * service->accounts(), which also hands out the codes a user would get by mail. Most steps feed
 * the next: a session's access token authorizes later calls, and its refresh token is traded in or
 * revoked.
 */
#include "fake_service_fixture.h"

#include "support/manual_clock.h"

#include <QDateTime>

namespace orvane::test {
namespace {

// A Boost.JSON object iterates in insertion order, so comparing this list with a literal one
// checks the order of the fields as well as their names.
std::vector<std::string> keysOf(const boost::json::value &v)
{
    std::vector<std::string> keys;
    for (const auto &kv : v.as_object())
        keys.emplace_back(kv.key());
    return keys;
}

// Throws when the key is missing or its value is not a string, so a malformed answer fails the
// test instead of passing as empty text.
std::string stringAt(const boost::json::value &v, const char *key)
{
    return std::string(v.at(key).as_string());
}

// An ISO-8601 instant in UTC ("…Z").
bool isUtcTime(const std::string &s)
{
    // Parsing alone would also take a time with an offset or with no zone at all, so the trailing
    // Z is checked separately. The test for empty must come first, as back() on an empty string is
    // undefined.
    return !s.empty() && s.back() == 'Z' &&
           QDateTime::fromString(QString::fromStdString(s), Qt::ISODateWithMs).isValid();
}

// Adds a login that yields a whole session and a way to get the access token out of it.
class AuthFlowTest : public FakeServiceTest {
protected:
    // Signs in and returns the session (the envelope's data).
    boost::json::value login(const std::string &email, const std::string &password)
    {
        const HttpResult r = sendJson("POST", "/auth/login", {{"email", email}, {"password", password}});
        // Doesn't stop on a mismatch, but at("data") below throws if the answer has no such
        // member.
        EXPECT_EQ(r.status, 200) << r.body.toStdString();
        return r.json().at("data");
    }
    QString bearer(const boost::json::value &session)
    {
        // The bare token without a scheme in front, which is the form sendJson is given.
        return QString::fromStdString(stringAt(session, "accessToken"));
    }
};

// One account's path from registration to use. The steps build on each other: login is refused
// until the code is confirmed, and the confirmation itself hands out the first session.
TEST_F(AuthFlowTest, RegistrationVerificationAndTheSessionsWireForm)
{
    // Registered in mixed case and used in lower case from then on. The answer keeps the spelling
    // as typed, while login, code lookup and the second registration must all find the same
    // account.
    const HttpResult registered = sendJson(
        "POST", "/auth/register", {{"email", "Mei@Example.com"}, {"password", "s3cret-pass"}, {"displayName", "梅"}});
    ASSERT_EQ(registered.status, 201) << registered.body.toStdString();
    const auto challenge = registered.json().at("data");
    EXPECT_EQ(stringAt(challenge, "email"), "Mei@Example.com");
    EXPECT_EQ(challenge.at("verificationRequired"), true);
    EXPECT_TRUE(challenge.at("resendAfterSeconds").is_int64());
    EXPECT_TRUE(isUtcTime(stringAt(challenge, "expiresAt")));
    EXPECT_EQ(stringAt(challenge, "emailDelivery"), "sent");

    // Not verified yet.
    const HttpResult early =
        sendJson("POST", "/auth/login", {{"email", "mei@example.com"}, {"password", "s3cret-pass"}});
    EXPECT_EQ(early.status, 403);
    EXPECT_EQ(errorCode(early), "EMAIL_NOT_VERIFIED");

    const QString code = service->accounts().verificationCode("mei@example.com");
    ASSERT_EQ(code.size(), 6);
    // Picks a code that is sure to differ: had the service drawn "000000", "111111" is sent
    // instead.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    // A wrong attempt must not use up the code, as the right one is accepted straight after.
    const HttpResult rejected = sendJson("POST", "/auth/verify-email", {{"email", "mei@example.com"}, {"code", wrong}});
    EXPECT_EQ(rejected.status, 400);
    EXPECT_EQ(errorCode(rejected), "EMAIL_VERIFICATION_INVALID");

    const HttpResult verified =
        sendJson("POST", "/auth/verify-email", {{"email", "mei@example.com"}, {"code", code.toStdString()}});
    ASSERT_EQ(verified.status, 200) << verified.body.toStdString();
    const auto session = verified.json().at("data");
    // Order matters in this comparison, so a field that is added, dropped or moved fails it.
    EXPECT_EQ(keysOf(session), (std::vector<std::string>{"accessTokenExpiresIn", "accessToken", "refreshToken",
                                                         "refreshTokenExpiresAt", "user"}));
    // In seconds, so 15 minutes.
    EXPECT_EQ(session.at("accessTokenExpiresIn"), 900);
    EXPECT_TRUE(isUtcTime(stringAt(session, "refreshTokenExpiresAt")));

    // A reference into session, which is a copy of the answer's data and lives to the end of the
    // test.
    const auto &user = session.at("user");
    EXPECT_EQ(keysOf(user), (std::vector<std::string>{"id", "email", "displayName", "createdAt", "sticker",
                                                      "avatarPreset", "notificationRetentionDays", "userCode",
                                                      "discoverable", "presenceVisibility", "proRingPreset"}));
    EXPECT_EQ(stringAt(user, "displayName"), "梅");
    EXPECT_TRUE(isUtcTime(stringAt(user, "createdAt")));
    EXPECT_TRUE(user.at("sticker").is_null());
    EXPECT_TRUE(user.at("avatarPreset").is_null());
    EXPECT_EQ(user.at("notificationRetentionDays"), 90);
    EXPECT_TRUE(user.at("userCode").is_string());
    EXPECT_EQ(user.at("discoverable"), true);
    EXPECT_EQ(stringAt(user, "presenceVisibility"), "FRIENDS");
    EXPECT_TRUE(user.at("proRingPreset").is_null());

    const HttpResult me = sendJson("GET", "/auth/me", nullptr, bearer(session));
    ASSERT_EQ(me.status, 200);
    // The same user in both places. Boost.JSON compares objects without regard to key order, so
    // this checks names and values only.
    EXPECT_EQ(me.json().at("data"), user);

    // The address is taken now.
    const HttpResult again = sendJson(
        "POST", "/auth/register", {{"email", "mei@example.com"}, {"password", "s3cret-pass"}, {"displayName", "x"}});
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(errorCode(again), "AUTH_EMAIL_TAKEN");
}

// Runs a table of refused requests. A wrong password and an unknown address share one status and
// code, so the answer doesn't tell whether an account exists.
TEST_F(AuthFlowTest, BadInputIsRefusedWithTheServicesCodes)
{
    // The account has to exist for the wrong-password row to fail on the password and not on the
    // address.
    service->accounts().createAccount("a@example.com", "right-pass", "A");
    struct Case {
        const char *path;
        boost::json::value body;
        int status;
        std::string code;
        // Left empty when the refusal concerns no single field; the details are then not looked
        // at.
        std::string field; // the path named in details.fields, when any
    };
    // Each validation row breaks one thing. "has blank 1" is 11 characters long, so it is the
    // blank that gets it refused, and "long-enough" is a valid password, so that row fails on the
    // address alone.
    const Case cases[] = {
        {"/auth/login", {{"email", "a@example.com"}, {"password", "wrong-pass"}}, 401, "AUTH_INVALID_CREDENTIALS", ""},
        {"/auth/login",
         {{"email", "nobody@example.com"}, {"password", "right-pass"}},
         401,
         "AUTH_INVALID_CREDENTIALS",
         ""},
        {"/auth/login", {{"email", "a@example.com"}}, 400, "VALIDATION_FAILED", "password"},
        {"/auth/register",
         {{"email", "b@example.com"}, {"password", "short"}, {"displayName", "B"}},
         400,
         "VALIDATION_FAILED",
         "password"},
        {"/auth/register",
         {{"email", "b@example.com"}, {"password", "has blank 1"}, {"displayName", "B"}},
         400,
         "VALIDATION_FAILED",
         "password"},
        {"/auth/register",
         {{"email", "not-an-address"}, {"password", "long-enough"}, {"displayName", "B"}},
         400,
         "VALIDATION_FAILED",
         "email"},
        {"/auth/refresh", {{"refreshToken", "rt_unknown"}}, 401, "AUTH_REFRESH_INVALID", ""},
        {"/auth/reset-password",
         {{"email", "a@example.com"}, {"code", "123456"}, {"newPassword", "new-pass-1"}},
         400,
         "RESET_CODE_NOT_FOUND",
         ""},
    };
    for (const auto &c : cases) {
        // Names the row in a failure message, as the assertions are shared by the whole table.
        SCOPED_TRACE(std::string(c.path) + " " + boost::json::serialize(c.body));
        const HttpResult r = sendJson("POST", c.path, c.body);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(errorCode(r), c.code);
        if (!c.field.empty()) {
            EXPECT_EQ(stringAt(r.json().at("error").at("details").at("fields").at(0), "path"), c.field);
        }
    }
    // A body that is not JSON at all.
    const HttpResult garbage = send("POST", "/auth/login", "not json");
    EXPECT_EQ(garbage.status, 400);
    EXPECT_EQ(errorCode(garbage), "VALIDATION_FAILED");
}

// A refresh token works once. Presenting a spent one ends the user's sessions, including those
// whose own tokens were never misused.
TEST_F(AuthFlowTest, RefreshTokensRotateAndAReusedOneEndsEverySession)
{
    service->accounts().createAccount("a@example.com", "right-pass", "A");
    const auto first = login("a@example.com", "right-pass");
    const auto other = login("a@example.com", "right-pass"); // a second device

    // Trades the first pair for a second; both tokens must be new, and the new access token must
    // work at once.
    const HttpResult rotated = sendJson("POST", "/auth/refresh", {{"refreshToken", stringAt(first, "refreshToken")}});
    ASSERT_EQ(rotated.status, 200);
    const auto second = rotated.json().at("data");
    EXPECT_NE(stringAt(second, "refreshToken"), stringAt(first, "refreshToken"));
    EXPECT_NE(stringAt(second, "accessToken"), stringAt(first, "accessToken"));
    EXPECT_EQ(sendJson("GET", "/auth/me", nullptr, bearer(second)).status, 200);

    const HttpResult reused = sendJson("POST", "/auth/refresh", {{"refreshToken", stringAt(first, "refreshToken")}});
    EXPECT_EQ(reused.status, 401);
    // A spent token gets its own code, distinct from the one for an unknown token in the table
    // above.
    EXPECT_EQ(errorCode(reused), "AUTH_REFRESH_REUSED");

    // Every session of the user is gone, the other device's too.
    for (const auto *s : {&second, &other}) {
        // Checks that the access token is dead too, well before its lifetime is over.
        const HttpResult me = sendJson("GET", "/auth/me", nullptr, bearer(*s));
        EXPECT_EQ(me.status, 401);
        EXPECT_EQ(errorCode(me), "AUTH_INVALID_TOKEN");
        // The code is INVALID and not REUSED: neither of these refresh tokens was ever spent, but
        // their sessions no longer exist.
        EXPECT_EQ(errorCode(sendJson("POST", "/auth/refresh", {{"refreshToken", stringAt(*s, "refreshToken")}})),
                  "AUTH_REFRESH_INVALID");
    }
}

TEST_F(AuthFlowTest, AccessTokensExpireOnTheServicesClock)
{
    // Made before the login, so the token is issued under the clock that the test moves forward.
    ManualClock clock;
    // Set before the login, as the session reports the lifetime it was issued with.
    service->accounts().setAccessTokenLifetime(5);
    service->accounts().createAccount("a@example.com", "right-pass", "A");
    const auto session = login("a@example.com", "right-pass");
    EXPECT_EQ(session.at("accessTokenExpiresIn"), 5);

    EXPECT_EQ(sendJson("GET", "/auth/me", nullptr, bearer(session)).status, 200);
    // The lifetime is in seconds and the clock moves in milliseconds. 5 s is 5000 ms: at 4999 the
    // token still works, and one step later, at exactly 5000, it is expired.
    clock.advance(4999);
    EXPECT_EQ(sendJson("GET", "/auth/me", nullptr, bearer(session)).status, 200);
    clock.advance(1);
    const HttpResult expired = sendJson("GET", "/auth/me", nullptr, bearer(session));
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(errorCode(expired), "AUTH_INVALID_TOKEN");
    // The refresh token still buys a new session.
    EXPECT_EQ(sendJson("POST", "/auth/refresh", {{"refreshToken", stringAt(session, "refreshToken")}}).status, 200);
}

// Three ways for a session to end, in sequence on one account. Each part leaves the password that
// the next one starts from.
TEST_F(AuthFlowTest, LogoutPasswordChangeAndReset)
{
    service->accounts().createAccount("a@example.com", "old-pass-1", "A");

    // Logout revokes the session it names.
    const auto leaving = login("a@example.com", "old-pass-1");
    // Needs both tokens: the bearer to authorize the call and the refresh token to name the
    // session. Without a bearer the answer is 401, as the last check of this part shows.
    const HttpResult out =
        sendJson("POST", "/auth/logout", {{"refreshToken", stringAt(leaving, "refreshToken")}}, bearer(leaving));
    EXPECT_EQ(out.status, 204);
    EXPECT_EQ(sendJson("GET", "/auth/me", nullptr, bearer(leaving)).status, 401);
    EXPECT_EQ(sendJson("POST", "/auth/refresh", {{"refreshToken", stringAt(leaving, "refreshToken")}}).status, 401);
    EXPECT_EQ(sendJson("POST", "/auth/logout", {{"refreshToken", "x"}}).status, 401);

    // Changing the password ends the other sessions and hands out a new one.
    const auto session = login("a@example.com", "old-pass-1");
    // Never used to change anything, so its end can only come from the change made by the first
    // session.
    const auto otherDevice = login("a@example.com", "old-pass-1");
    // A refused change must leave the session usable, as the next call sends the same bearer.
    const HttpResult wrongCurrent =
        sendJson("POST", "/auth/change-password", {{"currentPassword", "nope-nope"}, {"newPassword", "new-pass-2"}},
                 bearer(session));
    // The code is the one a failed login gives, but with 400 in place of 401.
    EXPECT_EQ(wrongCurrent.status, 400);
    EXPECT_EQ(errorCode(wrongCurrent), "AUTH_INVALID_CREDENTIALS");
    const HttpResult changed =
        sendJson("POST", "/auth/change-password", {{"currentPassword", "old-pass-1"}, {"newPassword", "new-pass-2"}},
                 bearer(session));
    ASSERT_EQ(changed.status, 200);
    // The session to go on with; the other device's token and the old password are both refused
    // from here on.
    const auto fresh = changed.json().at("data");
    EXPECT_EQ(sendJson("GET", "/auth/me", nullptr, bearer(fresh)).status, 200);
    EXPECT_EQ(sendJson("GET", "/auth/me", nullptr, bearer(otherDevice)).status, 401);
    EXPECT_EQ(sendJson("POST", "/auth/login", {{"email", "a@example.com"}, {"password", "old-pass-1"}}).status, 401);

    // Forgotten password: the code the service mailed sets a new one.
    const HttpResult forgot = sendJson("POST", "/auth/forgot-password", {{"email", "a@example.com"}});
    ASSERT_EQ(forgot.status, 200);
    EXPECT_TRUE(forgot.json().at("data").at("cooldownSeconds").is_int64());
    const QString code = service->accounts().resetCode("a@example.com");
    ASSERT_EQ(code.size(), 6);
    const HttpResult reset =
        sendJson("POST", "/auth/reset-password",
                 {{"email", "a@example.com"}, {"code", code.toStdString()}, {"newPassword", "reset-pass-3"}});
    EXPECT_EQ(reset.status, 204);
    // A reset hands out no session and ends the existing ones, even the one made by the password
    // change.
    EXPECT_EQ(sendJson("GET", "/auth/me", nullptr, bearer(fresh)).status, 401);
    // The check is inside login, which expects a 200; the session itself isn't needed.
    login("a@example.com", "reset-pass-3");
    // The code is spent.
    EXPECT_EQ(errorCode(sendJson(
                  "POST", "/auth/reset-password",
                  {{"email", "a@example.com"}, {"code", code.toStdString()}, {"newPassword", "reset-pass-4"}})),
              "RESET_CODE_NOT_FOUND");
    // An unknown address gets the same answer and no code.
    EXPECT_EQ(sendJson("POST", "/auth/forgot-password", {{"email", "nobody@example.com"}}).status, 200);
    // The request was answered like any other, so the absence of a code can be seen only on the
    // service's side.
    EXPECT_TRUE(service->accounts().resetCode("nobody@example.com").isEmpty());
}

} // namespace
} // namespace orvane::test
