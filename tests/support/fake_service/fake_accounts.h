#pragma once

#include "core/time/clock.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <boost/json.hpp>

namespace orvane::test {

// One account of the fake service, with the profile members the service sends.
struct FakeAccount {
    QString id;
    QString email;
    // "pbkdf2-sha256$<iterations>$<salt>$<key>" (base64): never the password itself.
    QString passwordHash;
    QString displayName;
    Clock::TimePoint createdAt;
    bool verified = false;
    boost::json::value sticker = nullptr; // an object or null
    std::optional<QString> avatarPreset;
    int notificationRetentionDays = 90;
    QString userCode;
    bool discoverable = true;
    QString presenceVisibility = QStringLiteral("FRIENDS");
    std::optional<QString> proRingPreset;
};

// A token pair handed out by sign-in, verification, refresh or password change.
struct FakeTokens {
    QString userId;
    QString accessToken;
    QString refreshToken;
    int accessTokenExpiresIn = 0; // seconds, as the service announces it
    Clock::TimePoint accessTokenExpiresAt;
    Clock::TimePoint refreshTokenExpiresAt;
};

// The in-memory accounts behind /auth. Times come from the process-wide clock,
// so a test with a ManualClock expires tokens by advancing it.
class FakeAccounts {
public:
    FakeAccounts();

    void setAccessTokenLifetime(int seconds) { m_accessLifetime = seconds; }
    int accessTokenLifetime() const { return m_accessLifetime; }
    void setRefreshTokenLifetime(int seconds) { m_refreshLifetime = seconds; }

    // PBKDF2 rounds for passwords set from now on (a stored hash keeps its own).
    void setPasswordIterations(int iterations) { m_passwordIterations = iterations; }
    void setPassword(FakeAccount &account, const QString &password) const;
    bool passwordMatches(const FakeAccount &account, const QString &password) const;

    // Adds an account (verified unless told otherwise); an existing e-mail is replaced.
    FakeAccount &createAccount(const QString &email, const QString &password, const QString &displayName,
                               bool verified = true);
    FakeAccount *findByEmail(const QString &email);
    FakeAccount *findById(const QString &id);
    const std::vector<std::unique_ptr<FakeAccount>> &all() const { return m_accounts; }

    // The last e-mail verification or password-reset code sent to an address (empty when none).
    QString verificationCode(const QString &email) const;
    QString resetCode(const QString &email) const;
    // When the pending verification code of an address stops being accepted.
    std::optional<Clock::TimePoint> verificationExpiresAt(const QString &email) const;

    // Starts a new session (token family) for a user.
    FakeTokens issueTokens(const QString &userId);
    // The account an access token belongs to, or nullptr (unknown, revoked or expired).
    const FakeAccount *userForAccessToken(const QString &token) const;

    enum class RefreshOutcome { Rotated, Invalid, Reused };
    // Rotates a refresh token. A token used before ends every session of its user.
    RefreshOutcome refresh(const QString &refreshToken, FakeTokens *rotated);
    // Ends the session of a refresh token when it belongs to the user.
    void revokeRefreshToken(const QString &userId, const QString &refreshToken);
    // Ends the session an access token belongs to.
    void revokeAccessToken(const QString &accessToken);
    // Ends every session of a user.
    void revokeAllSessions(const QString &userId);

    // Codes: a new six-digit code per request, valid for a while.
    QString startVerification(const QString &email);
    QString startReset(const QString &email);
    enum class CodeCheck { Ok, NotFound, Expired, Invalid, TooManyAttempts };
    // Wrong tries a code takes before it is spent.
    static constexpr int kCodeAttempts = 5;
    // Tries left for the pending verification code of an address (none without one).
    std::optional<int> verificationAttemptsLeft(const QString &email) const;
    CodeCheck checkVerification(const QString &email, const QString &code);
    CodeCheck checkReset(const QString &email, const QString &code);

    // Called with (address, "verification" or "reset", code) whenever a code would be mailed.
    void setMailObserver(std::function<void(const QString &, const QString &, const QString &)> observer)
    {
        m_mailObserver = std::move(observer);
    }

    // The accounts and their live sessions (tokens not yet expired or revoked)
    // as a file (JSON, mode 0600, replaced in one step), without pending codes.
    // load() replaces the accounts and sessions held; a missing file loads none.
    // Both return false with *error set on failure.
    bool save(const QString &path, QString *error = nullptr) const;
    bool load(const QString &path, QString *error = nullptr);

    // Wire forms.
    boost::json::object profileJson(const FakeAccount &account) const;
    boost::json::object authResponseJson(const FakeTokens &tokens) const;

private:
    struct Code {
        QString code;
        Clock::TimePoint expiresAt;
        int attemptsLeft = kCodeAttempts;
    };
    struct AccessRecord {
        QString userId;
        QString family;
        Clock::TimePoint expiresAt;
    };
    struct RefreshRecord {
        QString userId;
        QString family;
        Clock::TimePoint expiresAt;
        bool used = false;
    };
    FakeTokens issueInFamily(const QString &userId, const QString &family);
    void revokeFamily(const QString &family);
    CodeCheck check(QHash<QString, Code> &codes, const QString &email, const QString &code);

    int m_passwordIterations = 1000;
    int m_accessLifetime = 900;
    int m_refreshLifetime = 30 * 24 * 3600;
    std::vector<std::unique_ptr<FakeAccount>> m_accounts;
    QHash<QString, Code> m_verification; // by normalised e-mail
    QHash<QString, Code> m_reset;
    QHash<QString, AccessRecord> m_access;
    QHash<QString, RefreshRecord> m_refresh;
    QHash<QString, bool> m_revokedFamilies;
    std::function<void(const QString &, const QString &, const QString &)> m_mailObserver;
};

// "2026-03-07T09:05:00.123Z": the instant in UTC with milliseconds.
QString isoUtc(Clock::TimePoint time);
// A lower-case, trimmed e-mail address.
QString normaliseEmail(const QString &email);

} // namespace orvane::test
