/*
 * Holds the current session in memory and keeps the store, the draft binding and the change
 * listeners in step with it. Sign-in answers go through adoptSignIn to applyNewSession; sign-out,
 * account deletion and an expired refresh go through clearSession. Code that resumes after a wait
 * compares the counters with values it kept, to learn whether something newer took over. Token and
 * profile refreshes are shared flights, and a profile refresh may itself start or join a token
 * refresh. After a wait, a coroutine checks its weak handle before it touches members, or works
 * only with locals.
 */
#include "core/auth/session_manager.h"

#include "core/auth/auth_api.h"
#include "core/auth/local_sign_out.h"
#include "core/auth/session_store.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/storage/chat_drafts.h"

namespace orvane {

namespace {

ApiException authRequired()
{
    return ApiException(QStringLiteral("AUTH_REQUIRED"), QStringLiteral("请先登录。"), 401);
}

// Rethrows the stored exception to find its type, since an exception_ptr cannot be inspected
// directly. Whatever is neither an ApiException nor a std::exception ends as a fixed text.
QString failureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Ends the service session of tokens that nobody will use: a refresh answer
// that arrived after its session was signed out or replaced.
QCoro::Task<> revokeOrphanedTokens(std::shared_ptr<const AuthApi> api, AppLogger *logger, AuthSession orphan)
{
    // The parameters are taken by value, so the coroutine frame keeps the API and the tokens even
    // if the manager is destroyed before the service answers.
    AppLogger &log = logger ? *logger : AppLogger::instance();
    std::exception_ptr failure;
    std::optional<QString> requestId;
    try {
        auto revoking = api->logout(orphan.accessToken, std::nullopt, orphan.refreshToken);
        co_await revoking;
    } catch (const ApiException &e) {
        requestId = e.requestId();
        failure = std::current_exception();
    } catch (...) {
        // Kept for the log line only: the caller does not await this task and would never see an
        // exception.
        failure = std::current_exception();
    }
    if (failure)
        log.warn(QStringLiteral("迟到的续期结果已作废，但吊销其 refresh token 失败"), failureText(failure),
                 std::nullopt, requestId);
    else
        log.info(QStringLiteral("迟到的续期结果已作废，其 refresh token 已吊销"));
}

} // namespace

// ---- SessionChangeStream ----

int SessionChangeStream::subscribe(Listener listener)
{
    // Real tokens start at 1, so 0 matches no listener and has no effect in unsubscribe().
    if (m_closed)
        return 0;
    const int token = ++m_nextToken;
    m_listeners.emplace(token, std::move(listener));
    return token;
}

void SessionChangeStream::unsubscribe(int token)
{
    m_listeners.erase(token);
}

void SessionChangeStream::add(const std::optional<AuthSession> &session)
{
    if (m_closed)
        return;
    // A copy, so that listeners may unsubscribe (or subscribe) while we deliver.
    const auto listeners = m_listeners;
    for (const auto &[token, listener] : listeners) {
        // Looked up again for each delivery: a listener removed earlier in this round, or by
        // close(), is skipped. One added during the round is not in the copy and first hears the
        // next event.
        if (m_listeners.count(token))
            listener(session);
    }
}

void SessionChangeStream::close()
{
    m_closed = true;
    m_listeners.clear();
}

// ---- SessionManager ----

SessionManager::SessionManager(std::shared_ptr<SessionStore> store, std::shared_ptr<const AuthApi> api,
                               AppLogger *logger)
    : m_store(std::move(store)), m_api(std::move(api)), m_logger(logger)
{}

SessionManager::~SessionManager()
{
    // Expires the weak handles, so that a coroutine resumed later sees the manager gone and leaves
    // its members alone.
    m_alive.reset();
    dispose();
}

AppLogger &SessionManager::log() const
{
    return m_logger ? *m_logger : AppLogger::instance();
}

void SessionManager::dispose()
{
    // The session itself stays in m_current. Token refreshes and sign-outs still work, but nothing
    // is published and a profile refresh begun later yields none.
    m_disposed = true;
    m_changes.close();
}

void SessionManager::publish(const std::optional<AuthSession> &session)
{
    if (!m_disposed)
        m_changes.add(session);
}

std::optional<QString> SessionManager::currentUserId() const
{
    if (!m_current)
        return std::nullopt;
    return m_current->user.id;
}

QCoro::Task<> SessionManager::applyNewSession(AuthSession session)
{
    const Alive alive = m_alive;
    // All three counters rise before the first wait, so a token or profile answer still on its way
    // finds its remembered value out of date.
    ++m_generation;
    ++m_tokenGeneration;
    ++m_sessionEpoch;
    m_current = session;
    // Listeners run inside publish(), so the draft binding has to change before it.
    ChatDrafts::bindUser(session.user.id);
    // The session is valid from here on, whatever the keychain does: a keychain
    // that asks the user to unlock it (or never answers) must not hold the
    // window on the sign-in form. The store's operations keep their call
    // order, so a sign-out issued while this write runs still wins.
    publish(m_current);
    std::exception_ptr failure;
    try {
        auto writing = m_store->write(session);
        co_await writing;
    } catch (...) {
        // Only kept here: log() reads a member, so the report has to wait for the check that the
        // manager still exists.
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    if (failure)
        log().error(QStringLiteral("会话文件写入失败（本次登录仍有效）"), failureText(failure));
}

QCoro::Task<> SessionManager::clearSession()
{
    const Alive alive = m_alive;
    // Kept to recognise a sign-in that happens during the waits below. It raises m_generation
    // again, and this clean-up must then not undo its draft binding or announce that there is no
    // session.
    const quint64 generation = ++m_generation;
    ++m_tokenGeneration;
    ++m_sessionEpoch;
    // Read before the reset, since the clean-up further down needs the id. When nobody was signed
    // in it stays empty: the store is still cleared, but the per-user work is skipped.
    const QString userId = m_current ? m_current->user.id : QString();
    m_current.reset();
    auto clearing = m_store->clear();
    co_await clearing;
    if (alive.expired())
        co_return;
    if (m_generation == generation) {
        ChatDrafts::bindUser(std::nullopt);
        OfflineState::markOnline();
    }
    if (!userId.isEmpty()) {
        // The separator ends the id: the prefix "12|" leaves the entries of user 123 alone, which
        // "12" would match too.
        auto forgetting = OfflineCache::forgetPrefix(userId + QLatin1Char('|'));
        co_await forgetting;
        if (alive.expired())
            co_return;
        // The user's local bookkeeping (push registration, scheduled local
        // work) ends here for every way out: sign-out and account deletion alike.
        auto cleaning = LocalSignOut::run(userId);
        co_await cleaning;
        if (alive.expired())
            co_return;
    }
    // Comes last, so listeners hear of the sign-out only after the user's cache and local steps
    // are done, although current() has been empty since the start.
    if (m_generation == generation)
        publish(std::nullopt);
}

QCoro::Task<std::optional<AuthSession>> SessionManager::restore()
{
    const Alive alive = m_alive;
    AppLogger &logger = log();
    const quint64 generation = m_generation;
    auto reading = m_store->read();
    const std::optional<AuthSession> stored = co_await reading;
    if (alive.expired())
        co_return stored;
    // Someone signed in or out while the file was read: that state is newer.
    if (m_generation != generation) {
        const std::optional<AuthSession> newer = m_current;
        co_return newer;
    }
    if (!stored) {
        logger.info(QStringLiteral("未发现本地会话，需要登录"));
        co_return std::nullopt;
    }
    m_current = stored;
    ++m_sessionEpoch;
    ChatDrafts::bindUser(stored->user.id);

    // The margin here is 30 seconds, while ensureFreshAccessToken defaults to 60. A token with 45
    // seconds left is returned at once, and the background profile refresh then renews it.
    if (!stored->accessTokenExpiringSoon(restoreMargin)) {
        // In the background; it never fails.
        auto profile = refreshProfile();
        // QCoro runs a task from the call on, and the coroutine carries on when the unawaited Task
        // object is destroyed here.
        co_return stored;
    }

    std::optional<AuthSession> refreshed;
    std::optional<ApiException> apiFailure;
    try {
        auto refreshing = refresh();
        refreshed = co_await refreshing;
    } catch (const ApiException &e) {
        apiFailure = e;
    }
    if (refreshed)
        co_return refreshed;
    // Without a result there must be an apiFailure, because any other exception has already left
    // this function. Clearing an expired session was runRefresh's work, so here it is only
    // reported as none.
    if (apiFailure->isAuthExpired()) {
        logger.info(QStringLiteral("启动续期失败，会话已失效：") + apiFailure->code());
        co_return std::nullopt;
    }
    logger.warn(QStringLiteral("启动续期失败（保留本地会话，稍后重试）：") + apiFailure->code(), apiFailure->toString(),
                std::nullopt, apiFailure->requestId());
    co_return stored;
}

// Waits for a sign-in answer (login, verification, password change), adopts
// the session it brings and logs the line (with the user's id when asked).
QCoro::Task<AuthSession> SessionManager::adoptSignIn(QCoro::Task<AuthSession> request, QString logLine,
                                                     bool appendUserId)
{
    const Alive alive = m_alive;
    AppLogger &logger = log();
    // A failed request throws here, before anything has changed, so the current session survives
    // it.
    const AuthSession session = co_await request;
    if (alive.expired())
        co_return session;
    auto applying = applyNewSession(session);
    co_await applying;
    logger.info(appendUserId ? logLine + session.user.id : logLine);
    co_return session;
}

QCoro::Task<AuthSession> SessionManager::login(QString email, QString password)
{
    auto api = m_api;
    // Not a coroutine itself: it starts the request and hands the task to adoptSignIn, which does
    // the waiting.
    return adoptSignIn(api->login(email, password), QStringLiteral("登录成功 userId="), true);
}

QCoro::Task<EmailVerificationChallenge> SessionManager::registerAccount(QString displayName, QString email,
                                                                        QString password)
{
    // The local copy keeps the API object alive during the wait. Only locals are used afterwards,
    // so no check of the manager's lifetime is needed.
    auto api = m_api;
    AppLogger &logger = log();
    auto registering = api->registerAccount(displayName, email, password);
    const EmailVerificationChallenge challenge = co_await registering;
    logger.info(QStringLiteral("注册成功，等待邮箱验证 email=") + challenge.email);
    co_return challenge;
}

QCoro::Task<AuthSession> SessionManager::verifyEmail(QString code, QString email)
{
    auto api = m_api;
    return adoptSignIn(api->verifyEmail(code, email), QStringLiteral("邮箱验证成功 userId="), true);
}

QCoro::Task<EmailVerificationResend> SessionManager::resendVerification(QString email)
{
    log().info(QStringLiteral("申请重发邮箱验证码 email=") + email);
    auto api = m_api;
    auto resending = api->resendVerification(email);
    const EmailVerificationResend resend = co_await resending;
    co_return resend;
}

QCoro::Task<int> SessionManager::forgotPassword(QString email)
{
    log().info(QStringLiteral("申请密码重置邮件 email=") + email);
    auto api = m_api;
    auto asking = api->forgotPassword(email);
    const int cooldown = co_await asking;
    co_return cooldown;
}

QCoro::Task<> SessionManager::resetPassword(QString code, QString email, QString newPassword)
{
    log().info(QStringLiteral("提交密码重置 email=") + email);
    auto api = m_api;
    auto resetting = api->resetPassword(code, email, newPassword);
    co_await resetting;
}

QCoro::Task<> SessionManager::changePassword(QString currentPassword, QString newPassword)
{
    const Alive alive = m_alive;
    auto api = m_api;
    // An ageing token is renewed before it is used. If that refresh fails, its exception leaves
    // here and the password request is never sent.
    auto fresh = ensureFreshAccessToken();
    const std::optional<QString> token = co_await fresh;
    if (!token || alive.expired())
        throw authRequired();
    // The answer is a whole new session and is adopted like a sign-in, which also makes a token
    // refresh still running stale.
    auto adopting = adoptSignIn(api->changePassword(*token, currentPassword, newPassword),
                                QStringLiteral("密码已修改，其它设备的登录已失效"), false);
    co_await adopting;
}

QCoro::Task<std::optional<QString>> SessionManager::ensureFreshAccessToken(std::chrono::seconds margin)
{
    if (!m_current)
        co_return std::nullopt;
    if (!m_current->accessTokenExpiringSoon(margin)) {
        // A copy: co_return of a member lvalue would move out of it.
        const QString token = m_current->accessToken;
        co_return token;
    }
    // A failed refresh reaches the caller as an exception; none is returned only when nobody is
    // signed in.
    auto refreshing = refresh();
    const AuthSession session = co_await refreshing;
    co_return session.accessToken;
}

QCoro::Task<QString> SessionManager::refreshAccessToken()
{
    // Renews the token however long it has left, or joins a refresh already running.
    auto refreshing = refresh();
    const AuthSession session = co_await refreshing;
    co_return session.accessToken;
}

QCoro::Task<AuthSession> SessionManager::refresh()
{
    if (!m_refreshFlight) {
        if (!m_current)
            throw authRequired();
        const Alive alive = m_alive;
        // Ties the end callback to its own flight. Should flight 1 report its end after flight 2
        // was stored, the ids differ and flight 2 stays in place.
        const quint64 id = ++m_refreshFlightId;
        auto flight = detail::SharedFlight<AuthSession>::start(runRefresh(*m_current), [this, alive, id] {
            if (!alive.expired() && m_refreshFlightId == id)
                m_refreshFlight.reset();
        });
        // A refresh that ended at once has nothing left to share.
        if (!flight.isDone())
            m_refreshFlight = flight;
        // Waits on the local handle, since the callback may reset the member while this caller is
        // still suspended.
        auto waiting = flight.wait();
        const AuthSession session = co_await waiting;
        co_return session;
    }
    auto waiting = m_refreshFlight->wait();
    const AuthSession session = co_await waiting;
    co_return session;
}

QCoro::Task<AuthSession> SessionManager::runRefresh(AuthSession session)
{
    const Alive alive = m_alive;
    auto api = m_api;
    AppLogger *logger = m_logger;
    // Two marks, because a new profile must not void a token refresh. Say the refresh starts at
    // generation 4 and token generation 2, and applyProfile runs meanwhile: the generation is 5
    // but the token generation still 2, so the tokens are adopted with the newer profile and the
    // counters go to 6 and 3.
    const quint64 generation = m_generation;
    const quint64 tokenGeneration = m_tokenGeneration;

    std::optional<AuthSession> next;
    std::optional<ApiException> apiFailure;
    std::exception_ptr apiError;
    try {
        auto refreshing = api->refresh(session.refreshToken);
        next = co_await refreshing;
    } catch (const ApiException &e) {
        apiFailure = e;
        apiError = std::current_exception();
    }
    // With the manager gone nothing can be adopted, so the waiting callers get the answer or the
    // failure as it came.
    if (alive.expired()) {
        if (apiError)
            std::rethrow_exception(apiError);
        co_return *next;
    }

    // Handled outside the catch block because clearSession() must be awaited, and C++ forbids
    // co_await inside a handler.
    if (apiFailure) {
        if (apiFailure->isAuthExpired()) {
            log().warn(QStringLiteral("刷新令牌失效，清除本机会话：") + apiFailure->code(), std::nullopt, std::nullopt,
                       apiFailure->requestId());
            // Only the session this refresh was for: a newer one stays.
            if (m_tokenGeneration == tokenGeneration) {
                auto clearing = clearSession();
                co_await clearing;
            }
        } else {
            log().warn(QStringLiteral("刷新 access token 失败（非凭据原因）：") + apiFailure->code(), std::nullopt,
                       std::nullopt, apiFailure->requestId());
        }
        // Thrown after the clean-up, so callers that learn of an expired sign-in find that session
        // already cleared.
        std::rethrow_exception(apiError);
    }

    if (m_tokenGeneration != tokenGeneration) {
        // Signed out or replaced meanwhile: the answer is stale and its tokens
        // would otherwise stay valid on the service with nobody to revoke them.
        auto revoking = revokeOrphanedTokens(api, logger, *next);
        // The revocation is not awaited, so it does not delay the callers. They get an error if
        // the user signed out, or else the session that replaced theirs.
        if (!m_current)
            throw authRequired();
        const AuthSession newer = *m_current;
        co_return newer;
    }

    // m_current is set here: emptying it raises m_tokenGeneration, which has just been compared.
    const UserProfile previousUser = m_current->user;
    AuthSession adopted = *next;
    // A profile adopted while the request ran is newer than the one it brought.
    if (m_generation != generation)
        adopted.user = m_current->user;
    // The session epoch is left alone, because the same user stays signed in.
    const quint64 mine = ++m_generation;
    ++m_tokenGeneration;
    m_current = adopted;

    std::exception_ptr failure;
    try {
        auto writing = m_store->write(adopted);
        co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return adopted;
    if (failure)
        log().error(QStringLiteral("续期成功但会话文件写入失败"), failureText(failure));
    // New tokens alone are not announced. Listeners hear of a renewal only when the user's fields
    // changed and nothing replaced the session during the write.
    if (m_generation == mine && !adopted.user.hasSameFields(previousUser))
        publish(m_current);
    log().debug(QStringLiteral("access token 已续期"));
    co_return adopted;
}

QCoro::Task<std::optional<UserProfile>> SessionManager::refreshProfile()
{
    if (!m_profileFlight) {
        const Alive alive = m_alive;
        const quint64 id = ++m_profileFlightId;
        auto flight = detail::SharedFlight<std::optional<UserProfile>>::start(runProfileRefresh(), [this, alive, id] {
            if (!alive.expired() && m_profileFlightId == id)
                m_profileFlight.reset();
        });
        if (!flight.isDone())
            m_profileFlight = flight;
        auto waiting = flight.wait();
        const std::optional<UserProfile> profile = co_await waiting;
        co_return profile;
    }
    auto waiting = m_profileFlight->wait();
    const std::optional<UserProfile> profile = co_await waiting;
    co_return profile;
}

QCoro::Task<std::optional<UserProfile>> SessionManager::runProfileRefresh()
{
    const Alive alive = m_alive;
    auto api = m_api;
    AppLogger &logger = log();
    std::exception_ptr failure;
    std::optional<ApiException> apiFailure;
    try {
        if (!m_current || m_disposed)
            co_return std::nullopt;
        auto fresh = ensureFreshAccessToken();
        const std::optional<QString> token = co_await fresh;
        if (alive.expired() || m_disposed || !token)
            co_return std::nullopt;
        // Taken only once the token is fresh, since a refresh raises the generation itself and
        // would make the later comparison fail.
        quint64 generation = m_generation;

        std::optional<UserProfile> profile;
        bool unauthorized = false;
        try {
            auto asking = api->me(*token);
            profile = co_await asking;
        } catch (const ApiException &e) {
            if (e.httpStatus() != 401)
                throw;
            // Only a flag, as the retry needs co_await, which a handler cannot contain. A second
            // 401 is not retried and ends in the outer handler.
            unauthorized = true;
        }
        if (alive.expired())
            co_return std::nullopt;
        if (unauthorized) {
            if (!m_current)
                co_return std::nullopt;
            auto refreshing = refresh();
            const AuthSession renewed = co_await refreshing;
            if (alive.expired())
                co_return std::nullopt;
            // The refresh just awaited has raised the generation, so the earlier value would
            // reject the new answer.
            generation = m_generation;
            auto asking = api->me(renewed.accessToken);
            profile = co_await asking;
            if (alive.expired())
                co_return std::nullopt;
        }

        // The profile counts only if the same user is signed in and nothing replaced the session
        // since the request, such as a newer profile set through applyProfile.
        if (!m_disposed && m_current && m_current->user.id == profile->id && m_generation == generation) {
            // An unchanged profile is returned without a store write or an event.
            if (!profile->hasSameFields(m_current->user)) {
                auto applying = applyProfile(*profile);
                co_await applying;
            }
            co_return profile;
        }
        co_return std::nullopt;
    } catch (const ApiException &e) {
        apiFailure = e;
    } catch (...) {
        failure = std::current_exception();
    }
    if (apiFailure)
        logger.warn(QStringLiteral("刷新当前用户资料失败：") + apiFailure->code(), apiFailure->toString(), std::nullopt,
                    apiFailure->requestId());
    else if (failure)
        logger.warn(QStringLiteral("刷新当前用户资料失败"), failureText(failure));
    co_return std::nullopt;
}

QCoro::Task<UserProfile> SessionManager::applyProfile(UserProfile profile)
{
    if (!m_current)
        co_return profile;
    const Alive alive = m_alive;
    // m_tokenGeneration stays as it is: the tokens are the same, and a running refresh must still
    // be able to adopt its answer.
    const quint64 mine = ++m_generation;
    m_current = m_current->copyWithUser(profile);
    const AuthSession session = *m_current;
    std::exception_ptr failure;
    try {
        auto writing = m_store->write(session);
        co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return profile;
    if (failure)
        log().error(QStringLiteral("资料更新成功但会话文件写入失败"), failureText(failure));
    if (m_generation == mine)
        publish(m_current);
    co_return profile;
}

QCoro::Task<> SessionManager::logout(std::optional<QString> pushToken)
{
    // Copied first, because clearSession() empties m_current and the tokens are needed for the
    // revocation. The local part runs before the request, so a slow or failing service cannot hold
    // up the sign-out.
    const std::optional<AuthSession> previous = m_current;
    auto api = m_api;
    AppLogger &logger = log();
    auto clearing = clearSession();
    co_await clearing;
    // Without a session the store was still cleared, but there are no tokens to revoke.
    if (!previous)
        co_return;
    std::optional<ApiException> apiFailure;
    try {
        auto revoking = api->logout(previous->accessToken, pushToken, previous->refreshToken);
        co_await revoking;
    } catch (const ApiException &e) {
        apiFailure = e;
    }
    if (apiFailure)
        logger.warn(QStringLiteral("本地已登出，但服务端吊销 refresh token 失败：") + apiFailure->code(),
                    apiFailure->toString(), std::nullopt, apiFailure->requestId());
    else
        logger.info(QStringLiteral("已吊销 refresh token"));
}

QCoro::Task<> SessionManager::clearAfterAccountDeletion()
{
    // Unlike logout(), this sends no request to the service. The logger is taken before the wait,
    // because the manager may be gone afterwards.
    AppLogger &logger = log();
    auto clearing = clearSession();
    co_await clearing;
    logger.info(QStringLiteral("账号已注销，本地会话与缓存已清除"));
}

} // namespace orvane
