/*
 * Pins down the in-memory store that stands in for the system keychain in tests, and the error and
 * instance rules around it. Store operations are asynchronous, so runUntil drives each to its
 * result, or to its exception, before the next step; later checks build on what earlier writes
 * left behind. A failure set on the store holds until it is cleared, and any of its codes has to
 * reach the error model as a storage failure, not a network one.
 */
#include "core/errors/network_failure.h"
#include "core/keychain/memory_secret_store.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

TEST(MemorySecretStore, BehavesLikeTheKeychain)
{
    MemorySecretStore store;
    EXPECT_EQ(runUntil(store.read("svc", "a")), std::nullopt);

    runUntil(store.write("svc", "a", "one"));
    runUntil(store.write("svc", "b", "two"));
    runUntil(store.write("other", "a", "three"));
    EXPECT_EQ(runUntil(store.read("svc", "a")), "one");
    EXPECT_EQ(runUntil(store.read("other", "a")), "three");

    // Writing replaces; service and account together name an item.
    runUntil(store.write("svc", "a", "uno"));
    EXPECT_EQ(runUntil(store.read("svc", "a")), "uno");
    // Four writes but three items: the second write to svc/a took the place of the first, leaving
    // svc/a, svc/b and other/a.
    EXPECT_EQ(store.size(), 3);

    runUntil(store.remove("svc", "a"));
    EXPECT_EQ(runUntil(store.read("svc", "a")), std::nullopt);
    EXPECT_EQ(runUntil(store.read("svc", "b")), "two");
    // Removing what is not there is no error.
    EXPECT_NO_THROW(runUntil(store.remove("svc", "a")));

    // An empty secret is a secret, not "no item".
    runUntil(store.write("svc", "empty", ""));
    EXPECT_EQ(runUntil(store.read("svc", "empty")), QString(""));
}

TEST(MemorySecretStore, FailureChangesNothingAndCountsAsStorageFailure)
{
    MemorySecretStore store;
    runUntil(store.write("svc", "a", "kept"));
    // Stays in force until cleared with nullopt, so all three operations below fail, not just the
    // first.
    store.setFailure(SecretStoreException::unavailable);

    auto expectKeystoreFailure = [](auto &&operation) {
        try {
            operation();
            ADD_FAILURE() << "expected a keychain failure";
        } catch (const SecretStoreException &e) {
            EXPECT_EQ(e.code, SecretStoreException::unavailable);
        }
    };
    expectKeystoreFailure([&] { runUntil(store.read("svc", "a")); });
    expectKeystoreFailure([&] { runUntil(store.write("svc", "a", "lost")); });
    expectKeystoreFailure([&] { runUntil(store.remove("svc", "a")); });

    store.setFailure(std::nullopt);
    // Neither the failed write of "lost" nor the failed remove may have touched the item.
    EXPECT_EQ(runUntil(store.read("svc", "a")), "kept");
}

TEST(SecretStoreException, EveryCodeIsAStorageFailureForTheErrorModel)
{
    for (const QString &code :
         {SecretStoreException::unavailable, SecretStoreException::accessDenied, SecretStoreException::failed}) {
        SCOPED_TRACE(code.toStdString());
        std::exception_ptr error = std::make_exception_ptr(SecretStoreException(code, "backend text"));
        const std::optional<ApiException> classified = NetworkFailure::classifyKnownClientError(error);
        // Has to stop the test when empty, as the next lines dereference the optional.
        ASSERT_TRUE(classified.has_value());
        EXPECT_EQ(classified->code(), "CLIENT_STORAGE_FAILED");
        EXPECT_FALSE(classified->isNetwork());
    }
}

TEST(SecretStore, ProcessWideStoreIsSwappable)
{
    // Taken before the scope opens, so the last check can tell that the same object is back.
    SecretStore *system = &SecretStore::instance();
    {
        ScopedMemorySecretStore scoped;
        EXPECT_EQ(&SecretStore::instance(), &scoped.store);
        runUntil(SecretStore::instance().write("svc", "a", "x"));
        EXPECT_EQ(scoped.store.peek("svc", "a"), "x");
    }
    EXPECT_EQ(&SecretStore::instance(), system);
}
