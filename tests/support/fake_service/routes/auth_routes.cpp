/*
 * Serves the account endpoints of the fake service, from registration through login and token
 * refresh to password reset. Handlers that take a body read it through AuthBody and check its
 * members with the helpers above the routes, which refuse by throwing a finished FakeResponse;
 * refusals that depend on account state are returned instead. Accounts, codes and tokens live in
 * the service's FakeAccounts, shared by the handlers. A client registers, confirms its code and
 * only then can log in.
 */
#include "support/fake_service/fake_service.h"
#include "support/fake_service/routes/route_families.h"

namespace orvane::test {

namespace {

constexpr int kResendAfterSeconds = 60;
constexpr int kResetCooldownSeconds = 60;

QString str(const char *s)
{
    return QString::fromUtf8(s);
}

// Only builds the 400 answer; the caller has to throw it. The details name one member, so a blank
// display name gives a fields list with a single entry: path displayName and one message.
FakeResponse invalidField(FakeService &service, const QString &path, const QString &message)
{
    boost::json::object field;
    field["path"] = path.toStdString();
    field["messages"] = boost::json::array{boost::json::string(message.toStdString())};
    boost::json::object details;
    details["fields"] = boost::json::array{field};
    return service.error(400, str("VALIDATION_FAILED"), str("Validation failed"), details);
}

// Reads the members of a request body, answering 400 for a missing or non-text member.
class AuthBody {
public:
    AuthBody(FakeService &service, const FakeRequest &request)
        : m_service(service), m_object(service.requireJsonObject(request))
    {}
    QString text(const char *name) const
    {
        const auto *v = m_object.if_contains(name);
        if (!v || !v->is_string())
            throw invalidField(m_service, str(name), str(name) + str(" must be a string"));
        return QString::fromStdString(std::string(v->as_string()));
    }
    std::optional<QString> optionalText(const char *name) const
    {
        const auto *v = m_object.if_contains(name);
        // An absent member and an explicit null both count as not given. Any other non-text value
        // still goes to text() and is refused, so a refreshToken of 5 answers 400.
        if (!v || v->is_null())
            return std::nullopt;
        return text(name);
    }

private:
    FakeService &m_service;
    boost::json::object m_object;
};

// The service's own password rule: 8 to 128 visible ASCII characters.
void checkPassword(FakeService &service, const QString &path, const QString &password)
{
    // Length is judged before the characters, so a short password with a space in it is told about
    // its length.
    if (password.size() < 8)
        throw invalidField(service, path, path + str(" must be longer than or equal to 8 characters"));
    if (password.size() > 128)
        throw invalidField(service, path, path + str(" must be shorter than or equal to 128 characters"));
    for (QChar c : password) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            throw invalidField(service, path, path + str(" must contain visible ASCII characters only"));
    }
}

void checkEmail(FakeService &service, const QString &email)
{
    const QString e = email.trimmed();
    const qsizetype at = e.indexOf(u'@');
    // The first @ needs something on both sides: a missing one gives -1, "@b" gives 0 and "a@"
    // gives 1, the last index of two characters, and all three are refused. Outer spaces are
    // trimmed first, so only an inner one counts.
    if (at <= 0 || at == e.size() - 1 || e.contains(u' '))
        throw invalidField(service, str("email"), str("email must be an email"));
}

void checkDisplayName(FakeService &service, const QString &displayName)
{
    // The limit applies to the trimmed name, which is also what registration stores, so outer
    // spaces neither fill an empty name nor use up the 32 characters.
    const QString n = displayName.trimmed();
    if (n.isEmpty())
        throw invalidField(service, str("displayName"), str("displayName should not be empty"));
    if (n.size() > 32)
        throw invalidField(service, str("displayName"),
                           str("displayName must be shorter than or equal to 32 characters"));
}

// Turns a failed code check into a 400, with reset choosing between the password reset codes and
// the email verification codes. Callers come here only when the check is not Ok, as Ok would leave
// the code empty.
FakeResponse codeError(FakeService &service, FakeAccounts::CodeCheck check, bool reset,
                       std::optional<int> attemptsLeft = std::nullopt)
{
    using C = FakeAccounts::CodeCheck;
    const char *code = "";
    switch (check) {
    case C::NotFound:
        code = reset ? "RESET_CODE_NOT_FOUND" : "EMAIL_VERIFICATION_CODE_NOT_FOUND";
        break;
    case C::Expired:
        code = reset ? "RESET_CODE_EXPIRED" : "EMAIL_VERIFICATION_EXPIRED";
        break;
    case C::Invalid:
        code = reset ? "RESET_CODE_INVALID" : "EMAIL_VERIFICATION_INVALID";
        break;
    case C::TooManyAttempts:
        code = reset ? "RESET_CODE_TOO_MANY_ATTEMPTS" : "EMAIL_VERIFICATION_TOO_MANY_ATTEMPTS";
        break;
    case C::Ok:
        break;
    }
    boost::json::value details = nullptr;
    // Only verify-email passes a count; without one the details stay null.
    if (attemptsLeft)
        details = boost::json::object{{"attemptsRemaining", *attemptsLeft}};
    return service.error(400, str(code), reset ? str("Reset code rejected") : str("Verification code rejected"),
                         details);
}

} // namespace

void installAuthRoutes(FakeService &service)
{
    FakeService *s = &service;

    s->on("POST", str("/auth/register"), [s](const FakeRequest &request) {
        const AuthBody body(*s, request);
        const QString email = body.text("email");
        const QString password = body.text("password");
        const QString displayName = body.text("displayName");
        // All three members are checked before any account is touched, so a refused request
        // creates nothing and starts no code.
        checkEmail(*s, email);
        checkPassword(*s, str("password"), password);
        checkDisplayName(*s, displayName);
        // Only a verified account holds its address. One that never confirmed its code does not
        // block a second registration, which goes on to createAccount and a new verification.
        if (const FakeAccount *existing = s->accounts().findByEmail(email); existing && existing->verified)
            return s->error(409, str("AUTH_EMAIL_TAKEN"), str("Email is already registered"));
        s->accounts().createAccount(email, password, displayName.trimmed(), false);
        s->accounts().startVerification(email);
        boost::json::object challenge;
        challenge["email"] = email.trimmed().toStdString();
        challenge["verificationRequired"] = true;
        challenge["resendAfterSeconds"] = kResendAfterSeconds;
        // The expiry is dereferenced here, so startVerification has to run first to give it a
        // value.
        challenge["expiresAt"] = isoUtc(*s->accounts().verificationExpiresAt(email)).toStdString();
        challenge["emailDelivery"] = "sent";
        return s->ok(challenge, 201);
    });

    s->on("POST", str("/auth/verify-email"), [s](const FakeRequest &request) {
        const AuthBody body(*s, request);
        const QString email = body.text("email");
        const QString code = body.text("code");
        FakeAccount *account = s->accounts().findByEmail(email);
        if (!account)
            return codeError(*s, FakeAccounts::CodeCheck::NotFound, false);
        const auto check = s->accounts().checkVerification(email, code);
        if (check != FakeAccounts::CodeCheck::Ok)
            return codeError(*s, check, false, s->accounts().verificationAttemptsLeft(email));
        account->verified = true;
        return s->ok(s->accounts().authResponseJson(s->accounts().issueTokens(account->id)));
    });

    s->on("POST", str("/auth/resend-verification"), [s](const FakeRequest &request) {
        const AuthBody body(*s, request);
        const QString email = body.text("email");
        // Unknown and already verified addresses start nothing yet get the same answer, so the
        // response does not show whether an account is waiting for a code.
        if (const FakeAccount *account = s->accounts().findByEmail(email); account && !account->verified)
            s->accounts().startVerification(email);
        boost::json::object resend;
        resend["email"] = email.trimmed().toStdString();
        resend["resendAfterSeconds"] = kResendAfterSeconds;
        return s->ok(resend);
    });

    s->on("POST", str("/auth/login"), [s](const FakeRequest &request) {
        const AuthBody body(*s, request);
        const QString email = body.text("email");
        const QString password = body.text("password");
        const FakeAccount *account = s->accounts().findByEmail(email);
        // An unknown address and a wrong password share one answer; the unverified state is told
        // only once the password has matched.
        if (!account || !s->accounts().passwordMatches(*account, password))
            return s->error(401, str("AUTH_INVALID_CREDENTIALS"), str("Invalid email or password"));
        if (!account->verified)
            return s->error(403, str("EMAIL_NOT_VERIFIED"), str("Email address is not verified"),
                            boost::json::object{{"email", account->email.toStdString()}});
        return s->ok(s->accounts().authResponseJson(s->accounts().issueTokens(account->id)));
    });

    s->on("POST", str("/auth/refresh"), [s](const FakeRequest &request) {
        const AuthBody body(*s, request);
        FakeTokens rotated;
        // The rotated tokens are used only in the Rotated case. Invalid leaves the switch for the
        // 401 below it, while a reused token has its own code so that a client can tell the two
        // apart.
        switch (s->accounts().refresh(body.text("refreshToken"), &rotated)) {
        case FakeAccounts::RefreshOutcome::Rotated:
            return s->ok(s->accounts().authResponseJson(rotated));
        case FakeAccounts::RefreshOutcome::Reused:
            return s->error(401, str("AUTH_REFRESH_REUSED"), str("Refresh token was already used"));
        case FakeAccounts::RefreshOutcome::Invalid:
            break;
        }
        return s->error(401, str("AUTH_REFRESH_INVALID"), str("Refresh token is invalid or expired"));
    });

    s->on("GET", str("/auth/me"), [s](const FakeRequest &request) {
        const FakeAccount &user = s->requireUser(request);
        return s->ok(s->accounts().profileJson(user));
    });

    s->on("POST", str("/auth/logout"), [s](const FakeRequest &request) {
        const FakeAccount &user = s->requireUser(request);
        // The body is optional: a blank one skips AuthBody, and a request with only the bearer
        // token still logs out.
        if (!request.body.trimmed().isEmpty()) {
            const AuthBody body(*s, request);
            if (const auto refreshToken = body.optionalText("refreshToken"))
                s->accounts().revokeRefreshToken(user.id, *refreshToken);
        }
        s->accounts().revokeAccessToken(request.bearerToken());
        return s->noContent();
    });

    s->on("POST", str("/auth/change-password"), [s](const FakeRequest &request) {
        const QString userId = s->requireUser(request).id;
        const AuthBody body(*s, request);
        const QString current = body.text("currentPassword");
        const QString next = body.text("newPassword");
        FakeAccount *account = s->accounts().findById(userId);
        if (!s->accounts().passwordMatches(*account, current))
            return s->error(400, str("AUTH_INVALID_CREDENTIALS"), str("Current password is incorrect"));
        checkPassword(*s, str("newPassword"), next);
        s->accounts().setPassword(*account, next);
        // Every other session ends with the old password.
        s->accounts().revokeAllSessions(userId);
        // Tokens are issued after the revocation; the other way round, the caller's new session
        // would end along with the old ones.
        return s->ok(s->accounts().authResponseJson(s->accounts().issueTokens(userId)));
    });

    s->on("POST", str("/auth/forgot-password"), [s](const FakeRequest &request) {
        const AuthBody body(*s, request);
        const QString email = body.text("email");
        // The answer is the same for unknown addresses, so it tells nobody who has an account.
        if (s->accounts().findByEmail(email))
            s->accounts().startReset(email);
        return s->ok(boost::json::object{{"cooldownSeconds", kResetCooldownSeconds}});
    });

    s->on("POST", str("/auth/reset-password"), [s](const FakeRequest &request) {
        const AuthBody body(*s, request);
        const QString email = body.text("email");
        const QString code = body.text("code");
        const QString next = body.text("newPassword");
        // The new password is checked before the code, so one that breaks the rule never reaches
        // checkReset.
        checkPassword(*s, str("newPassword"), next);
        FakeAccount *account = s->accounts().findByEmail(email);
        if (!account)
            return codeError(*s, FakeAccounts::CodeCheck::NotFound, true);
        const auto check = s->accounts().checkReset(email, code);
        if (check != FakeAccounts::CodeCheck::Ok)
            return codeError(*s, check, true);
        s->accounts().setPassword(*account, next);
        // No tokens are issued here: every session ends, and the user has to log in with the new
        // password.
        s->accounts().revokeAllSessions(account->id);
        return s->noContent();
    });
}

} // namespace orvane::test
