/*
 * Checks how the auth controller presents the session manager to the rest of the app. The provider
 * container builds both from the fixture's API and session store; the controller first restores
 * the stored session, then follows the manager's changes and publishes them as a loading, value or
 * error state. The user id provider derives from that state. Tests watch the controller and wait
 * for the restore to settle before they read or sign in.
 */
#include "auth_fixture.h"

#include "core/auth/auth_providers.h"
#include "core/auth/json_type_error.h"

#include <QDir>
#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono;

namespace {

using AuthState = AsyncValue<std::optional<AuthSession>>;

class AuthControllerTest : public AuthServiceTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the API object that the override below passes on.
        AuthServiceTest::SetUp();
        container = std::make_unique<ProviderContainer>();
        container->override(authApiProvider, api);
        // The store uses the fixture's session file, so what a test leaves there beforehand is
        // what the controller restores.
        container->override(sessionStoreProvider, [this](Ref &) { return makeStore(); });
    }
    void TearDown() override
    {
        // Goes before the base teardown, so the controller and manager are gone when the fixture
        // lets delayed answers out.
        container.reset();
        AuthServiceTest::TearDown();
    }

    AuthState state() { return container->read(authControllerProvider); }
    std::shared_ptr<SessionManager> manager() { return container->read(sessionManagerProvider); }
    // True once the restore has ended, whether with a value or an error; false if it is still
    // loading when the wait runs out.
    bool settled()
    {
        return waitUntil([this] { return !state().isLoading(); });
    }

    std::unique_ptr<ProviderContainer> container;
};

} // namespace

TEST_F(AuthControllerTest, RestoresThenFollowsTheManager)
{
    auto watching = container->watch(authControllerProvider);
    std::vector<std::optional<QString>> userIds;
    // Records changes only: the signed-out id at the start is not delivered, so the first entry
    // comes from the login.
    auto ids = container->listen(sessionUserIdProvider,
                                 [&](const std::shared_ptr<std::optional<QString>> &id) { userIds.push_back(*id); });
    ASSERT_TRUE(settled());
    ASSERT_TRUE(state().hasValue());
    EXPECT_FALSE(state().value());
    EXPECT_FALSE(*container->read(sessionUserIdProvider));
    EXPECT_FALSE(container->notifier(authControllerProvider)->signedIn());
    // The page properties notify by their own concern, and only when they read differently.
    QSignalSpy signedInSpy(container->notifier(authControllerProvider), &AuthController::signedInChanged);
    QSignalSpy userIdSpy(container->notifier(authControllerProvider), &AuthController::userIdChanged);

    runUntil(manager()->login(QStringLiteral("amy@example.com"), QStringLiteral("password-1")));
    ASSERT_TRUE(state().value());
    EXPECT_EQ(state().value()->user.id, amy().id);
    EXPECT_EQ(container->notifier(authControllerProvider)->userId(), amy().id);
    // The state can be read right after the login, but the id listener is told later, so this has
    // to wait.
    ASSERT_TRUE(waitUntil([&] { return userIds.size() == 1; }));
    EXPECT_EQ(userIds[0], amy().id);

    // A profile change is published, but the user id stays the same.
    UserProfile edited = state().value()->user;
    edited.displayName = QStringLiteral("Edited");
    runUntil(manager()->applyProfile(edited));
    EXPECT_EQ(state().value()->user.displayName, QStringLiteral("Edited"));
    // Gives an unwanted notification time to arrive; without it the unchanged count would prove
    // nothing.
    runFor(20);
    EXPECT_EQ(userIds.size(), 1u);
    EXPECT_EQ(signedInSpy.count(), 1);
    EXPECT_EQ(userIdSpy.count(), 1);

    runUntil(manager()->logout());
    EXPECT_FALSE(state().value());
    ASSERT_TRUE(waitUntil([&] { return userIds.size() == 2; }));
    EXPECT_EQ(userIds[1], std::nullopt);
    EXPECT_EQ(signedInSpy.count(), 2);
    EXPECT_EQ(userIdSpy.count(), 2);
}

TEST_F(AuthControllerTest, StoredSessionIsTheFirstValue)
{
    AuthSession s;
    {
        // This manager only writes the session file. The block releases it before the container
        // creates its own, so the two do not work on the file together.
        auto first = signedIn();
        s = *first->current();
    }
    auto watching = container->watch(authControllerProvider);
    ASSERT_TRUE(settled());
    EXPECT_EQ(state().value(), s);
    EXPECT_EQ(*container->read(sessionUserIdProvider), amy().id);
    runUntil(manager()->refreshProfile()); // the background one
}

TEST_F(AuthControllerTest, RestoreThatFailsIsAnError)
{
    // A session file whose sticker is text cannot be read into a profile.
    AuthSession s;
    {
        auto first = signedIn();
        s = *first->current();
    }
    // Starts from the valid stored form, so the sticker is the one field that cannot be read.
    boost::json::object stored = s.toStorageJson();
    stored["user"].as_object()["sticker"] = "star";
    // The same fingerprint makeStore uses, so a mismatch is not what makes the restore fail.
    stored["installFingerprint"] = "fp-1";
    writeFile(AppPaths::sessionFilePath(), QByteArray::fromStdString(boost::json::serialize(stored)));

    auto watching = container->watch(authControllerProvider);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state().hasError());
    EXPECT_FALSE(state().hasValue());
    // A failed restore has no user, so the id reads the same as when signed out.
    EXPECT_FALSE(*container->read(sessionUserIdProvider));
    EXPECT_THROW(std::rethrow_exception(state().error()), JsonTypeError);
}

TEST_F(AuthControllerTest, DisposingTheContainerDisposesTheManager)
{
    auto watching = container->watch(authControllerProvider);
    ASSERT_TRUE(settled());
    // An extra owner keeps the manager alive past the container, so its state can still be
    // examined.
    const std::shared_ptr<SessionManager> kept = manager();
    // The one listener is the controller's subscription; its removal is checked at the end.
    EXPECT_EQ(kept->changes().listenerCount(), 1u);
    watching.close();
    container.reset();
    // Disposal comes from the container, not from the last pointer going away, since this test
    // still holds one.
    EXPECT_TRUE(kept->isDisposed());
    EXPECT_EQ(kept->changes().listenerCount(), 0u);
}
