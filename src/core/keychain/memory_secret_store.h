#pragma once

#include "core/keychain/secret_store.h"

#include <QHash>
#include <QPair>

namespace orvane {

// A keychain held in memory, for tests. Operations complete at once, with the
// same results as the system keychain: reading a missing item gives none,
// writing replaces, removing a missing item succeeds.
class MemorySecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString service, QString account) override;
    QCoro::Task<> write(QString service, QString account, QString secret) override;
    QCoro::Task<> remove(QString service, QString account) override;

    // Makes every later operation fail with SecretStoreException(code) and
    // change nothing, until called again with none.
    void setFailure(std::optional<QString> code);

    // Direct look at the stored items, for assertions.
    std::optional<QString> peek(const QString &service, const QString &account) const;
    qsizetype size() const { return m_items.size(); }

private:
    void throwIfFailing() const;

    QHash<QPair<QString, QString>, QString> m_items;
    std::optional<QString> m_failure;
};

// Installs a MemorySecretStore as the process-wide store for its lifetime.
class ScopedMemorySecretStore {
public:
    ScopedMemorySecretStore() { SecretStore::setInstance(&store); }
    ~ScopedMemorySecretStore() { SecretStore::setInstance(nullptr); }
    ScopedMemorySecretStore(const ScopedMemorySecretStore &) = delete;
    ScopedMemorySecretStore &operator=(const ScopedMemorySecretStore &) = delete;

    MemorySecretStore store;
};

} // namespace orvane
