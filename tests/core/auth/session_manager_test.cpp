/*
 * Drives a session manager through sign-in, restore, refresh, profile changes and sign-out, and
 * checks what it holds, publishes, stores, logs and sends to the service. The overlap tests share
 * a pattern: start a task without awaiting it, wait until the service has received the request, do
 * something that overtakes it, let the delay pass, then collect the result. That wait matters,
 * since otherwise the second action could come before the request it is meant to overtake.
 * Managers in one test share the same home, key store and service, so a second one can pick up
 * what the first one stored.
 */
#include "auth_fixture.h"

#include "core/networking/api_client.h"

#include <QFile>
#include <qcoro/qcorotimer.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono;

namespace {

// Adds an event list and a way to place the clock relative to a token's expiry. Tests that start
// from a signed-in manager call record afterwards, so the sign-in does not count among the events.
class SessionManagerTest : public AuthServiceTest {
protected:
    // Records what the manager publishes from now on.
    void record(SessionManager &manager)
    {
        // The subscription appends to the fixture's list and takes in sign-outs too, which arrive
        // as an empty optional.
        manager.changes().subscribe([this](const std::optional<AuthSession> &s) { events.push_back(s); });
    }
    // Moves the wall clock so that the access token has `left` before it expires.
    void leaveOnToken(const AuthSession &s, seconds left)
    {
        // Subtracts the remaining time from the expiry: with an expiry at 12:15:00 and 59 seconds
        // left, the clock is set to 12:14:01.
        clock.setWallTime(Clock::TimePoint(s.accessTokenExpiresAt.time_since_epoch()) - left);
    }

    std::vector<std::optional<AuthSession>> events;
};

// A keychain whose writes wait until released, as one does while it asks the
// user to unlock it.
class HeldSecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString service, QString account) override
    {
        return inner.read(service, account);
    }
    QCoro::Task<> write(QString service, QString account, QString secret) override
    {
        // Counted before the wait begins, so a test can tell that a write has arrived while
        // nothing is stored yet.
        ++pendingWrites;
        // Polls on a real timer and not on the test's manual clock, so clearing the flag is enough
        // to let the write go on.
        while (held)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        --pendingWrites;
        // The secret reaches the inner store after the release, so until then a read finds what
        // was there before.
        co_await inner.write(service, account, secret);
    }
    QCoro::Task<> remove(QString service, QString account) override { return inner.remove(service, account); }

    // Public so that a test can look at the stored secret without going through the waiting write.
    MemorySecretStore inner;
    bool held = true;
    int pendingWrites = 0;
};

} // namespace

TEST_F(SessionManagerTest, ASignInIsPublishedWhileTheKeychainStillHoldsTheWrite)
{
    HeldSecretStore keychain;
    // Installed before the manager is made, so that the sign-in's write goes to the held store.
    SecretStore::setInstance(&keychain);
    auto manager = makeManager();
    record(*manager);

    auto login = manager->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1"));
    // Waits for the event and not for the login task, which cannot finish while the write is held.
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(keychain.pendingWrites, 1);
    // The session file is not there while the keychain write is pending, although the session is
    // already current.
    EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));
    ASSERT_TRUE(manager->current());
    EXPECT_EQ(events.back(), manager->current());

    // A sign-out issued meanwhile is newer than the write it waits behind.
    auto signOut = manager->logout();
    // Released after the sign-out has been issued. The write now completes with a newer sign-out
    // behind it, and must not leave a session on disk or in the keychain.
    keychain.held = false;
    // The login still returns its session to its caller, even though the manager has moved on to
    // the signed-out state.
    const AuthSession s = runUntil(std::move(login));
    runUntil(std::move(signOut));
    EXPECT_FALSE(manager->current());
    EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));
    EXPECT_FALSE(keychain.inner.peek(SessionTokenKeychain::service,
                                     SessionTokenKeychain(AppPaths::sessionFilePath()).account()));
    // One event for the sign-in and one for the sign-out; the late write adds none.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FALSE(events.back());
    EXPECT_FALSE(s.refreshToken.isEmpty());
    // Puts the fixture's store back, because the held one is a local and ends with this test.
    SecretStore::setInstance(&secrets.store);
}

TEST_F(SessionManagerTest, LoginPublishesStoresAndBindsTheDrafts)
{
    auto manager = makeManager();
    record(*manager);
    LogCapture log;

    // A refused password is tried first, to show that a failed sign-in leaves no current session
    // and publishes nothing.
    EXPECT_EQ(apiFailureOf(manager->login(QStringLiteral("amy@example.com"), QStringLiteral("nope-nope"))).code(),
              QStringLiteral("AUTH_INVALID_CREDENTIALS"));
    EXPECT_FALSE(manager->current());
    EXPECT_TRUE(events.empty());

    const AuthSession s = runUntil(manager->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
    EXPECT_EQ(manager->current(), s);
    EXPECT_EQ(manager->currentUserId(), amy().id);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], s);
    // The tokens are kept out of the session file; the refresh token is looked for in the keychain
    // item instead.
    EXPECT_FALSE(sessionFile().contains(s.accessToken.toUtf8()));
    EXPECT_FALSE(sessionFile().contains(s.refreshToken.toUtf8()));
    ASSERT_TRUE(keychainItem());
    EXPECT_TRUE(keychainItem()->contains(s.refreshToken));
    // Saving and reading back works because the sign-in has bound the drafts to the user. After a
    // forced sign-out the same read gives nothing.
    ChatDrafts::save(QStringLiteral("c1"), QStringLiteral("hi"));
    EXPECT_EQ(ChatDrafts::read(QStringLiteral("c1")), QStringLiteral("hi"));
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("登录成功 userId=") + amy().id));
    EXPECT_FALSE(log.anyContains(s.refreshToken));
}

TEST_F(SessionManagerTest, SecondManagerOverTheSameHomeRestoresTheSession)
{
    AuthSession s;
    {
        auto first = signedIn();
        s = *first->current();
    }
    // Forgets the requests of the first sign-in, so the counts below belong to the second manager.
    service.clearRequests();

    auto second = makeManager();
    record(*second);
    EXPECT_EQ(runUntil(second->restore()), s);
    EXPECT_EQ(second->current(), s);
    EXPECT_TRUE(events.empty()); // a restore is not published
    EXPECT_EQ(service.requestCount(QStringLiteral("/auth/refresh")), 0);
    // The profile is refreshed in the background (joined here: it is single-flight).
    EXPECT_TRUE(runUntil(second->refreshProfile()));
    EXPECT_EQ(service.requestCount(QStringLiteral("/auth/me")), 1);
    EXPECT_EQ(ChatDrafts::read(QStringLiteral("c1")), std::nullopt); // bound, nothing saved yet
    ChatDrafts::save(QStringLiteral("c1"), QStringLiteral("draft"));
    EXPECT_EQ(ChatDrafts::read(QStringLiteral("c1")), QStringLiteral("draft"));

    const QByteArray text = sessionFile();
    EXPECT_FALSE(text.contains(s.accessToken.toUtf8()));
    EXPECT_FALSE(text.contains(s.refreshToken.toUtf8()));
    std::vector<std::string> keys;
    const boost::json::value parsed = boost::json::parse(text.toStdString());
    for (const auto &m : parsed.as_object())
        keys.emplace_back(m.key());
    // The file holds the version, the expiries, the user and the fingerprint, but no token
    // members. This differs from toStorageJson, which includes both tokens.
    EXPECT_EQ(keys, (std::vector<std::string>{"storageVersion", "accessTokenExpiresAt", "refreshTokenExpiresAt", "user",
                                              "installFingerprint"}));
    // Read and write for the owner, nothing for group or others.
    EXPECT_EQ(fileMode(AppPaths::sessionFilePath()), 0600);
}

TEST_F(SessionManagerTest, TwentyConcurrentCallersShareOneRefresh)
{
    auto manager = signedIn();
    const AuthSession before = *manager->current();
    // One second under the minute at which a token counts as expiring soon, so each caller finds a
    // refresh due.
    leaveOnToken(before, seconds(59));
    service.clearRequests();

    std::vector<QCoro::Task<std::optional<QString>>> callers;
    // All twenty calls are made before the first one is awaited, so they overlap and have to join
    // the same refresh.
    for (int i = 0; i < 20; ++i)
        callers.push_back(manager->ensureFreshAccessToken());
    std::set<QString> tokens;
    // The set folds equal tokens together, so a size of one means that all callers got the same
    // answer. A caller left without a token would add an empty string and show up as well.
    for (auto &caller : callers)
        tokens.insert(runUntil(std::move(caller)).value_or(QString()));

    EXPECT_EQ(service.requestCount(QStringLiteral("/auth/refresh")), 1);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_NE(*tokens.begin(), before.accessToken);
    EXPECT_EQ(*tokens.begin(), manager->current()->accessToken);
    // With a minute left nobody refreshes.
    EXPECT_EQ(runUntil(manager->ensureFreshAccessToken()), manager->current()->accessToken);
    EXPECT_EQ(service.requestCount(QStringLiteral("/auth/refresh")), 1);
}

TEST_F(SessionManagerTest, RestoreRefreshesFirstOnlyWhenTheTokenIsAboutToExpire)
{
    struct Case {
        seconds left;
        bool refreshes;
    };
    // The values lie on either side of the restore limit: 31 seconds left is enough to go on
    // without a refresh, 29 is not. Restoring is less eager than ensureFreshAccessToken, which
    // already refreshes at 59 seconds.
    for (const Case c : {Case{seconds(31), false}, Case{seconds(29), true}}) {
        SCOPED_TRACE(c.left.count());
        AuthSession s;
        {
            auto first = signedIn();
            s = *first->current();
        }
        leaveOnToken(s, c.left);
        service.clearRequests();
        auto second = makeManager();
        const std::optional<AuthSession> restored = runUntil(second->restore());
        ASSERT_TRUE(restored);
        EXPECT_EQ(service.requestCount(QStringLiteral("/auth/refresh")), c.refreshes ? 1 : 0);
        // The service hands out a new refresh token with each refresh, so the token changes in
        // just the case that refreshes.
        EXPECT_EQ(restored->refreshToken != s.refreshToken, c.refreshes);
        EXPECT_EQ(second->current(), restored);
        runUntil(second->refreshProfile()); // joins the background one, if any
    }
}

TEST_F(SessionManagerTest, RestoreWithARevokedSessionSignsOut)
{
    AuthSession s;
    {
        auto first = signedIn();
        s = *first->current();
    }
    // Revokes on the service alone. The session file and the keychain still hold the session, so
    // the second manager starts out believing in it.
    service.accounts().revokeAllSessions(amy().id);
    // Ten seconds left forces a refresh during the restore, and that is where the revocation comes
    // to light.
    leaveOnToken(s, seconds(10));
    LogCapture log;
    auto second = makeManager();
    EXPECT_FALSE(runUntil(second->restore()));
    EXPECT_FALSE(second->current());
    EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("启动续期失败，会话已失效：AUTH_REFRESH_INVALID")));
}

TEST_F(SessionManagerTest, ReusedRefreshTokenClearsEverythingLocal)
{
    auto manager = signedIn();
    const QString userId = amy().id;
    // Someone else used the refresh token first.
    FakeTokens stolen;
    // Spends the manager's refresh token behind its back. The manager's own attempt then presents
    // a used token, which the service answers with AUTH_REFRESH_REUSED.
    service.accounts().refresh(manager->current()->refreshToken, &stolen);
    // Cache keys start with the user id. One entry belongs to the signed-in user and one to
    // somebody else, to show that the clean-up goes by that prefix.
    runUntil(OfflineCache::write(userId + QStringLiteral("|/tasks"), JsonBody::parse(std::string_view("{}"))));
    runUntil(OfflineCache::write(QStringLiteral("other|/tasks"), JsonBody::parse(std::string_view("{}"))));
    OfflineState::markOffline();
    ChatDrafts::save(QStringLiteral("c1"), QStringLiteral("hi"));
    record(*manager);

    EXPECT_EQ(apiFailureOf(manager->refresh()).code(), QStringLiteral("AUTH_REFRESH_REUSED"));
    EXPECT_FALSE(manager->current());
    EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));
    EXPECT_FALSE(keychainItem());
    EXPECT_FALSE(OfflineState::isOffline());
    EXPECT_FALSE(OfflineCache::peek(userId + QStringLiteral("|/tasks")));
    EXPECT_TRUE(OfflineCache::peek(QStringLiteral("other|/tasks")));
    EXPECT_EQ(ChatDrafts::read(QStringLiteral("c1")), std::nullopt); // unbound
    // A single event announces the sign-out, however many local stores were cleared.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::nullopt);
}

TEST_F(SessionManagerTest, RefreshThatTimesOutKeepsTheSession)
{
    AuthSession s;
    {
        auto first = signedIn();
        s = *first->current();
    }
    leaveOnToken(s, seconds(10));
    // Far longer than the request time-out, so the client gives up before an answer comes.
    service.delayResponses(120'000, onRoute("POST", QStringLiteral("/auth/refresh")));
    LogCapture log;

    auto second = makeManager();
    auto restoring = second->restore();
    // The request has to be under way before the clock moves, or the time-out would not yet be
    // running when the time passes.
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/auth/refresh")));
    clock.advance(25'001); // past the request time-out
    // A time-out says nothing about the credentials, so the restore returns the old session and
    // keeps its file. Contrast this with the revoked session above, which is removed.
    EXPECT_EQ(runUntil(std::move(restoring)), s);
    EXPECT_EQ(second->current(), s);
    EXPECT_TRUE(QFile::exists(AppPaths::sessionFilePath()));
    EXPECT_TRUE(log.has(QtWarningMsg, QStringLiteral("刷新 access token 失败（非凭据原因）：NETWORK_")));
    EXPECT_TRUE(log.has(QtWarningMsg, QStringLiteral("启动续期失败（保留本地会话，稍后重试）：NETWORK_")));
}

TEST_F(SessionManagerTest, ProfileRefreshPublishesAndWritesOnlyNews)
{
    auto manager = signedIn();
    record(*manager);
    // Without news nothing is written: the deleted file stays deleted.
    QFile::remove(AppPaths::sessionFilePath());
    const auto same = runUntil(manager->refreshProfile());
    ASSERT_TRUE(same);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));

    // Changes the account on the service, so the next profile answer differs from the one in the
    // session.
    amy().displayName = QStringLiteral("Amy Li");
    const auto changed = runUntil(manager->refreshProfile());
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->displayName, QStringLiteral("Amy Li"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->user.displayName, QStringLiteral("Amy Li"));
    EXPECT_TRUE(sessionFile().contains("Amy Li"));
}

TEST_F(SessionManagerTest, ProfileRefreshRetriesOnceAfterA401)
{
    auto manager = signedIn();
    service.clearRequests();
    service.unauthorizedOnce(onRoute("GET", QStringLiteral("/auth/me")));
    EXPECT_TRUE(runUntil(manager->refreshProfile()));
    EXPECT_EQ(service.requestCount(QStringLiteral("/auth/refresh")), 1);
    // The rejected request and its retry. A second rejection would not be covered by this count.
    EXPECT_EQ(service.requestCount(QStringLiteral("/auth/me")), 2);
    // Index 1 is the retry, which must carry the token from the refresh and not the rejected one.
    EXPECT_EQ(service.requestsTo(QStringLiteral("/auth/me"))[1].bearerToken(), manager->current()->accessToken);
}

TEST_F(SessionManagerTest, LateProfileAnswersFallSilent)
{
    auto manager = signedIn();
    amy().displayName = QStringLiteral("Changed");
    service.delayResponses(1000, onRoute("GET", QStringLiteral("/auth/me")));

    // After a sign-out.
    auto late = manager->refreshProfile();
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/auth/me")));
    runUntil(manager->logout());
    // Recording starts after the sign-out, so its event is not counted and the list stays empty
    // unless the late answer publishes something.
    record(*manager);
    pass(1000);
    // The caller gets no profile, as the session it was asked for has ended.
    EXPECT_FALSE(runUntil(std::move(late)));
    EXPECT_FALSE(manager->current());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));

    // After a newer profile change.
    runUntil(manager->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
    // Without this, the wait below would be satisfied by the request from the first half of the
    // test.
    service.clearRequests();
    auto stale = manager->refreshProfile();
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/auth/me")));
    UserProfile edited = manager->current()->user;
    edited.displayName = QStringLiteral("Newest");
    // The local edit is newer than the request already on its way, so the answer "Changed" must
    // not overwrite "Newest".
    runUntil(manager->applyProfile(edited));
    pass(1000);
    EXPECT_FALSE(runUntil(std::move(stale)));
    EXPECT_EQ(manager->current()->user.displayName, QStringLiteral("Newest"));
}

TEST_F(SessionManagerTest, SignOutDuringARefreshStaysSignedOutAndRevokesTheLateTokens)
{
    auto manager = signedIn();
    // The late answer is a session of its own on the service, so that only the
    // client's revocation can end it.
    FakeTokens late;
    // The handler fills the outer variable when the request arrives, which gives the test the very
    // tokens that the delayed answer will carry.
    service.on("POST", QStringLiteral("/auth/refresh"), [&](const FakeRequest &) {
        late = service.accounts().issueTokens(amy().id);
        return service.ok(service.accounts().authResponseJson(late)).withDelay(1000);
    });
    auto refreshing = manager->refresh();
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/auth/refresh")));
    runUntil(manager->logout());
    record(*manager);
    pass(1000);

    const ApiException e = apiFailureOf(std::move(refreshing));
    // The refresh itself succeeded on the service, but with nobody signed in any more the caller
    // is told to sign in.
    EXPECT_EQ(e.code(), QStringLiteral("AUTH_REQUIRED"));
    EXPECT_FALSE(manager->current());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));
    EXPECT_FALSE(keychainItem());

    // Two calls are expected: the first from the sign-out itself, the second from the manager
    // giving back the tokens that came too late.
    ASSERT_TRUE(service.waitForRequests(2, 5000, QStringLiteral("/auth/logout")));
    const FakeRequest revocation = service.requestsTo(QStringLiteral("/auth/logout"))[1];
    // Authorised with the late access token, because the revocation is for the late session and
    // not for the one that was signed out.
    EXPECT_EQ(revocation.bearerToken(), late.accessToken);
    EXPECT_EQ(revocation.json()->as_object().at("refreshToken").as_string(), late.refreshToken.toStdString());
    FakeTokens rotated;
    // Both late tokens are dead on the service: the refresh token is refused and the access token
    // no longer leads to a user.
    EXPECT_EQ(service.accounts().refresh(late.refreshToken, &rotated), FakeAccounts::RefreshOutcome::Invalid);
    EXPECT_EQ(service.accounts().userForAccessToken(late.accessToken), nullptr);
}

TEST_F(SessionManagerTest, SignInDuringARefreshKeepsTheNewSession)
{
    auto manager = signedIn();
    service.delayResponses(1000, onRoute("POST", QStringLiteral("/auth/refresh")));
    auto refreshing = manager->refresh();
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/auth/refresh")));
    runUntil(manager->logout());
    // The new sign-in finishes while the old refresh is still delayed, so the late answer meets a
    // session that it does not belong to.
    const AuthSession fresh = runUntil(manager->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
    pass(1000);
    // The caller gets the session that is current now; the late one is dropped.
    EXPECT_EQ(runUntil(std::move(refreshing)), fresh);
    EXPECT_EQ(manager->current(), fresh);
    // Lifts the delay, so that the following refresh gets its answer without the clock being
    // moved.
    service.clearFaults();
    runUntil(manager->refresh()); // the kept refresh token still works
}

TEST_F(SessionManagerTest, ProfileAppliedDuringARefreshKeepsTheRotatedTokens)
{
    auto manager = signedIn();
    const AuthSession before = *manager->current();
    service.delayResponses(1000, onRoute("POST", QStringLiteral("/auth/refresh")));
    auto refreshing = manager->refresh();
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/auth/refresh")));
    UserProfile edited = before.user;
    edited.displayName = QStringLiteral("Edited");
    // This profile change is applied while the old tokens are still current. Writing back a whole
    // session from either side would lose something: the edit if the refresh won, the new tokens
    // if the edit won.
    runUntil(manager->applyProfile(edited));
    pass(1000);
    const AuthSession after = runUntil(std::move(refreshing));

    EXPECT_NE(after.refreshToken, before.refreshToken);
    EXPECT_EQ(manager->current(), after);
    // The refresh result takes its tokens from the answer and its profile from the edit, and the
    // returned session equals the current one.
    EXPECT_EQ(after.user.displayName, QStringLiteral("Edited"));
    // Had the spent refresh token been kept, this would be answered AUTH_REFRESH_REUSED.
    service.clearFaults();
    EXPECT_NO_THROW(runUntil(manager->refresh()));
    EXPECT_TRUE(manager->current());
}

TEST_F(SessionManagerTest, LogoutRevokesOrOnlyLogsWhenTheServiceIsAway)
{
    {
        auto manager = signedIn();
        const AuthSession s = *manager->current();
        record(*manager);
        LogCapture log;
        // The spaces around the push token are there to be removed; the request is checked for
        // "push-1" without them.
        runUntil(manager->logout(QStringLiteral(" push-1 ")));
        EXPECT_FALSE(manager->current());
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], std::nullopt);
        EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("已吊销 refresh token")));
        FakeTokens t;
        // A refresh with the old token is refused, which confirms that the service ended the
        // session.
        EXPECT_EQ(service.accounts().refresh(s.refreshToken, &t), FakeAccounts::RefreshOutcome::Invalid);
        EXPECT_EQ(service.lastRequest(QStringLiteral("/auth/logout"))->json()->as_object().at("pushToken"), "push-1");
    }
    {
        auto manager = signedIn();
        LogCapture log;
        // With the service stopped the revocation cannot be delivered. Signing out still completes
        // locally and leaves a warning in the log.
        service.stop();
        runUntil(manager->logout());
        EXPECT_FALSE(manager->current());
        EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));
        EXPECT_TRUE(log.has(QtWarningMsg, QStringLiteral("本地已登出，但服务端吊销 refresh token 失败：NETWORK_")));
    }
}

TEST_F(SessionManagerTest, ChangePasswordAdoptsTheNewSession)
{
    auto signedOut = makeManager();
    // Without a session the call fails with AUTH_REQUIRED, before the signed-in case is tried.
    EXPECT_EQ(apiFailureOf(signedOut->changePassword(QStringLiteral("a"), QStringLiteral("b"))).code(),
              QStringLiteral("AUTH_REQUIRED"));

    auto manager = signedIn();
    const AuthSession before = *manager->current();
    record(*manager);
    LogCapture log;
    runUntil(manager->changePassword(QStringLiteral("password-1"), QStringLiteral("password-9")));
    ASSERT_EQ(events.size(), 1u);
    // Changing the password brings a new session, so the manager must take over its tokens and
    // store them in the keychain.
    EXPECT_NE(manager->current()->refreshToken, before.refreshToken);
    EXPECT_TRUE(keychainItem()->contains(manager->current()->refreshToken));
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("密码已修改，其它设备的登录已失效")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("password-9")));
}

TEST_F(SessionManagerTest, SignedOutManagerHasNothingToRefreshOrApply)
{
    auto manager = makeManager();
    record(*manager);
    const ApiException e = apiFailureOf(manager->refresh());
    EXPECT_EQ(e.code(), QStringLiteral("AUTH_REQUIRED"));
    EXPECT_EQ(e.message(), QStringLiteral("请先登录。"));
    EXPECT_EQ(e.httpStatus(), 401);
    // Asking for a token while signed out gives an empty result and no exception, unlike an
    // explicit refresh.
    EXPECT_EQ(runUntil(manager->ensureFreshAccessToken()), std::nullopt);
    EXPECT_FALSE(runUntil(manager->refreshProfile()));
    UserProfile p;
    p.id = QStringLiteral("x");
    // The profile comes straight back to the caller, without being stored or published.
    EXPECT_EQ(runUntil(manager->applyProfile(p)).id, QStringLiteral("x"));
    EXPECT_FALSE(manager->current());
    EXPECT_TRUE(events.empty());
    // None of the calls above reached the service; the signed-out state is recognised locally.
    EXPECT_EQ(service.requestCount(), 0);
}

TEST_F(SessionManagerTest, SessionThatCannotBeStoredStaysValidForTheRun)
{
    auto manager = makeManager();
    record(*manager);
    // From here on the key store refuses to work, so the tokens of the coming sign-in have nowhere
    // to go.
    secrets.store.setFailure(SecretStoreException::unavailable);
    LogCapture log;
    const AuthSession s = runUntil(manager->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
    EXPECT_EQ(manager->current(), s);
    EXPECT_EQ(events.size(), 1u);
    // No session file is left behind when the tokens could not be stored, but the session stays
    // current in memory and is published as usual.
    EXPECT_FALSE(QFile::exists(AppPaths::sessionFilePath()));
    EXPECT_TRUE(log.has(QtCriticalMsg, QStringLiteral("会话文件写入失败（本次登录仍有效）")));

    UserProfile edited = s.user;
    edited.displayName = QStringLiteral("Edited");
    // A later profile change runs into the same storage failure. The new name must still take
    // effect, and the failure is logged with a message of its own.
    runUntil(manager->applyProfile(edited));
    EXPECT_EQ(manager->current()->user.displayName, QStringLiteral("Edited"));
    EXPECT_TRUE(log.has(QtCriticalMsg, QStringLiteral("资料更新成功但会话文件写入失败")));
}

TEST_F(SessionManagerTest, AccountDeletionAndDisposal)
{
    auto manager = signedIn();
    LogCapture log;
    runUntil(manager->clearAfterAccountDeletion());
    EXPECT_FALSE(manager->current());
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("账号已注销，本地会话与缓存已清除")));
    // Deleting the account sends no sign-out request, in contrast to logout, which asks the
    // service to revoke the refresh token.
    EXPECT_EQ(service.requestCount(QStringLiteral("/auth/logout")), 0);

    record(*manager);
    manager->dispose();
    // Disposal drops the listener that record has just added, so the sign-in that follows
    // completes without an event.
    EXPECT_EQ(manager->changes().listenerCount(), 0u);
    runUntil(manager->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(runUntil(manager->refreshProfile()));
}

TEST_F(SessionManagerTest, ManagerDestroyedWhileARefreshRuns)
{
    auto manager = signedIn();
    service.delayResponses(1000, onRoute("POST", QStringLiteral("/auth/refresh")));
    auto refreshing = manager->refresh();
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/auth/refresh")));
    // Destroys the manager while its request is still waiting for an answer. The task has to hold
    // what it needs by itself, because it resumes when the delay passes and the manager no longer
    // exists.
    manager.reset();
    pass(1000);
    // The answer still reaches the caller; nothing touches the gone manager.
    EXPECT_NO_THROW(runUntil(std::move(refreshing)));
}

TEST_F(SessionManagerTest, ApiClientRefreshesThroughTheManagerOnce)
{
    // Held as a shared pointer because the client is handed the manager too, and the test goes on
    // reading the current session from it.
    std::shared_ptr<SessionManager> manager = signedIn();
    const AuthSession before = *manager->current();
    ApiClient client(manager, transport);
    service.clearRequests();

    // A 401 on a fresh token: one refresh, one retry with the new token.
    service.unauthorizedOnce(onRoute("GET", QStringLiteral("/auth/me")));
    const JsonBody me = runUntil(client.get(QStringLiteral("/auth/me")));
    EXPECT_FALSE(me.isNone());
    EXPECT_EQ(service.requestCount(QStringLiteral("/auth/refresh")), 1);
    const auto calls = service.requestsTo(QStringLiteral("/auth/me"));
    // The refused request and one retry, with the old token on the first and the refreshed one on
    // the second.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].bearerToken(), before.accessToken);
    EXPECT_EQ(calls[1].bearerToken(), manager->current()->accessToken);
    EXPECT_NE(manager->current()->accessToken, before.accessToken);
}
