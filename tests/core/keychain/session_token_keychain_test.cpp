/*
 * Checks how a session's two tokens are kept as one text item in the secret store, under a fixed
 * service name and the session file's absolute path as account. Tokens are encoded on write and
 * decoded on read; text that doesn't decode into two strings reads as no tokens, while a failure
 * of the store itself is thrown to the caller. The item works on the process-wide store, swapped
 * here for a scoped one, unless a store is passed in.
 */
#include "core/keychain/memory_secret_store.h"
#include "core/keychain/session_token_keychain.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {
// Quotes, a backslash and non-ASCII letters make the round trip depend on proper escaping and
// encoding.
const SessionTokens tokens{"access.\"quoted\"\\令牌", "refresh-1"};
}

TEST(SessionTokenKeychain, KeepsBothTokensInOneItemPerSessionFile)
{
    ScopedMemorySecretStore scoped;
    TempHome home;
    const QString path = home.appDir() + "/session.json";
    SessionTokenKeychain item(path);

    EXPECT_EQ(runUntil(item.read()), std::nullopt);
    runUntil(item.write(tokens));
    EXPECT_EQ(scoped.store.size(), 1);
    EXPECT_EQ(item.account(), path);
    ASSERT_TRUE(scoped.store.peek(SessionTokenKeychain::service, path).has_value());
    EXPECT_EQ(runUntil(item.read()), tokens);

    // Another application folder (another HOME) has an item of its own.
    SessionTokenKeychain other(home.path() + "/elsewhere/session.json");
    EXPECT_EQ(runUntil(other.read()), std::nullopt);
    runUntil(other.write({"a2", "r2"}));
    EXPECT_EQ(runUntil(item.read()), tokens);

    // A relative spelling of the same file names the same item.
    const QString relative = QDir::current().relativeFilePath(path);
    // The relative path has to be resolved against the current directory to arrive at the same
    // account.
    EXPECT_EQ(runUntil(SessionTokenKeychain(relative).read()), tokens);

    runUntil(item.write({"a3", "r3"}));
    EXPECT_EQ(runUntil(item.read()), (SessionTokens{"a3", "r3"}));
    runUntil(item.remove());
    EXPECT_EQ(runUntil(item.read()), std::nullopt);
    EXPECT_NO_THROW(runUntil(item.remove()));
    // What is left is the item of the other session file, which neither remove may touch.
    EXPECT_EQ(scoped.store.size(), 1);
}

TEST(SessionTokenKeychain, AnItemOfAnotherFormGivesNoTokens)
{
    const struct {
        const char *text;
    } cases[] = {
        {"not json"},
        {"[\"a\", \"r\"]"},
        {"{\"accessToken\": \"a\"}"},
        {"{\"accessToken\": \"a\", \"refreshToken\": 7}"},
        {"{\"accessToken\": null, \"refreshToken\": \"r\"}"},
        {""},
    };
    ScopedMemorySecretStore scoped;
    SessionTokenKeychain item("/tmp/orvane-test/session.json");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Written past encode(), under the very service and account that read() looks up.
        runUntil(scoped.store.write(SessionTokenKeychain::service, item.account(), c.text));
        EXPECT_EQ(runUntil(item.read()), std::nullopt);
    }
    EXPECT_EQ(SessionTokenKeychain::decode(SessionTokenKeychain::encode(tokens)), tokens);
}

TEST(SessionTokenKeychain, KeychainFailuresReachTheCaller)
{
    MemorySecretStore store;
    SessionTokenKeychain item("/tmp/orvane-test/session.json", &store);
    runUntil(item.write(tokens));
    store.setFailure(SecretStoreException::accessDenied);
    EXPECT_THROW(runUntil(item.read()), SecretStoreException);
    EXPECT_THROW(runUntil(item.write({"x", "y"})), SecretStoreException);
    EXPECT_THROW(runUntil(item.remove()), SecretStoreException);
    store.setFailure(std::nullopt);
    // The failed write and remove must have left the stored tokens as they were.
    EXPECT_EQ(runUntil(item.read()), tokens);
}
