/*
 * Hands out the process-wide store: a pointer set through setInstance(), which is not owned here,
 * wins over a keychain store that is built on the first call of instance().
 */
#include "core/keychain/secret_store.h"

#include "core/keychain/keychain_secret_store.h"

namespace orvane {

SecretStoreException::SecretStoreException(QString code, QString message)
    : PlatformException(std::move(code), std::move(message))
{}

namespace {
SecretStore *g_store = nullptr;
}

SecretStore &SecretStore::instance()
{
    static KeychainSecretStore systemKeychain;
    return g_store ? *g_store : systemKeychain;
}

void SecretStore::setInstance(SecretStore *store)
{
    g_store = store;
}

} // namespace orvane
