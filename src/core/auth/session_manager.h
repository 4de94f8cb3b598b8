#pragma once

#include "core/auth/async_flow.h"
#include "core/auth/auth_session.h"
#include "core/auth/email_verification.h"
#include "core/auth/user_profile.h"
#include "core/networking/access_token_provider.h"

#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

class AppLogger;
class AuthApi;
class SessionStore;

// A broadcast of session-or-none. Listeners run synchronously, in the order
// they subscribed, when an event is added; a listener may unsubscribe itself.
class SessionChangeStream {
public:
    using Listener = std::function<void(const std::optional<AuthSession> &)>;

    // A token for unsubscribe(); nothing is delivered once the stream is closed.
    int subscribe(Listener listener);
    void unsubscribe(int token);
    std::size_t listenerCount() const { return m_listeners.size(); }

    void add(const std::optional<AuthSession> &session);
    // Drops every listener; later events go nowhere.
    void close();
    bool isClosed() const { return m_closed; }

private:
    std::map<int, Listener> m_listeners;
    int m_nextToken = 0;
    bool m_closed = false;
};

// Owns the signed-in session for the whole process: restores it at start-up,
// signs in, verifies addresses, changes passwords, refreshes the access token
// and the profile (each single-flight: concurrent callers share one request)
// and signs out. Every change is written through the SessionStore and
// published on changes().
//
// A generation counter goes up whenever the session is replaced (sign-in,
// refresh, profile change, sign-out). Answers that arrive after the session
// they were asked for was cleared or replaced change nothing: a late profile
// is dropped, and a late token refresh is dropped too — its tokens are then
// revoked on the service, since nobody else knows them. A profile adopted
// while a token refresh runs does not count as a replacement: the refresh's
// new tokens are kept with the newer profile (the old refresh token is spent).
//
// Everything runs on the one event loop. The manager may be destroyed while
// its operations run; they then stop touching it.
class SessionManager : public AccessTokenProvider {
public:
    static constexpr std::chrono::seconds requestMargin{60};
    static constexpr std::chrono::seconds restoreMargin{30};

    // logger: null means AppLogger::instance().
    SessionManager(std::shared_ptr<SessionStore> store, std::shared_ptr<const AuthApi> api,
                   AppLogger *logger = nullptr);
    ~SessionManager() override;
    SessionManager(const SessionManager &) = delete;
    SessionManager &operator=(const SessionManager &) = delete;

    const std::optional<AuthSession> &current() const { return m_current; }
    SessionChangeStream &changes() { return m_changes; }

    // Start-up: the stored session (refreshed first when its access token
    // expires within 30 seconds), or none. Not published.
    QCoro::Task<std::optional<AuthSession>> restore();

    QCoro::Task<AuthSession> login(QString email, QString password);
    // The registration; no session yet.
    QCoro::Task<EmailVerificationChallenge> registerAccount(QString displayName, QString email, QString password);
    QCoro::Task<AuthSession> verifyEmail(QString code, QString email);
    QCoro::Task<EmailVerificationResend> resendVerification(QString email);
    QCoro::Task<int> forgotPassword(QString email);
    QCoro::Task<> resetPassword(QString code, QString email, QString newPassword);
    // Changes the password and adopts the new session.
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword);

    // AccessTokenProvider.
    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds margin = requestMargin) override;
    QCoro::Task<QString> refreshAccessToken() override;
    std::optional<QString> currentUserId() const override;
    quint64 sessionEpoch() const override { return m_sessionEpoch; }

    // Single-flight token refresh. Fails with AUTH_REQUIRED "请先登录。" (401)
    // without a session, or with the refresh's failure (an expired
    // authentication also signs out).
    QCoro::Task<AuthSession> refresh();
    // Single-flight profile refresh; never fails (none on any failure, or when
    // the session changed meanwhile).
    QCoro::Task<std::optional<UserProfile>> refreshProfile();
    // Adopts a profile another part of the client received from the service.
    // Returns the profile; without a session nothing happens.
    QCoro::Task<UserProfile> applyProfile(UserProfile profile);

    // Signs out locally, then revokes the refresh token on the service (a
    // failed revocation is only logged).
    QCoro::Task<> logout(std::optional<QString> pushToken = std::nullopt);
    QCoro::Task<> clearAfterAccountDeletion();

    // Stops publishing and closes the change stream.
    void dispose();
    bool isDisposed() const { return m_disposed; }

private:
    using Alive = std::weak_ptr<char>;

    AppLogger &log() const;
    void publish(const std::optional<AuthSession> &session);
    QCoro::Task<AuthSession> adoptSignIn(QCoro::Task<AuthSession> request, QString logLine, bool appendUserId);
    QCoro::Task<> applyNewSession(AuthSession session);
    QCoro::Task<> clearSession();
    QCoro::Task<AuthSession> runRefresh(AuthSession session);
    QCoro::Task<std::optional<UserProfile>> runProfileRefresh();

    std::shared_ptr<SessionStore> m_store;
    std::shared_ptr<const AuthApi> m_api;
    AppLogger *m_logger;

    std::optional<AuthSession> m_current;
    SessionChangeStream m_changes;
    // Up on every replacement of `current`.
    quint64 m_generation = 0;
    quint64 m_sessionEpoch = 0; // sign-ins, restores and sign-outs
    // Up only when the tokens change hands (sign-in, refresh, sign-out).
    quint64 m_tokenGeneration = 0;
    bool m_disposed = false;

    std::optional<detail::SharedFlight<AuthSession>> m_refreshFlight;
    quint64 m_refreshFlightId = 0;
    std::optional<detail::SharedFlight<std::optional<UserProfile>>> m_profileFlight;
    quint64 m_profileFlightId = 0;

    // Expires when the manager is destroyed; coroutines check it after each co_await.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace orvane
