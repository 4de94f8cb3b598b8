/*
 * Keeps secrets in a hash keyed by the (service, account) pair. The three keychain operations pass
 * one failure check before they touch the hash, while peek() skips it and so still sees the items
 * during a set failure.
 */
#include "core/keychain/memory_secret_store.h"

namespace orvane {

void MemorySecretStore::throwIfFailing() const
{
    if (m_failure)
        throw SecretStoreException(*m_failure, QStringLiteral("keychain failure set by the test"));
}

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString service, QString account)
{
    // Thrown inside the coroutine, so the caller gets the exception at co_await and not at the
    // call itself.
    throwIfFailing();
    auto it = m_items.constFind({service, account});
    if (it == m_items.constEnd())
        co_return std::nullopt;
    co_return it.value();
}

QCoro::Task<> MemorySecretStore::write(QString service, QString account, QString secret)
{
    throwIfFailing();
    m_items.insert({service, account}, secret);
    co_return;
}

QCoro::Task<> MemorySecretStore::remove(QString service, QString account)
{
    throwIfFailing();
    m_items.remove({service, account});
    co_return;
}

void MemorySecretStore::setFailure(std::optional<QString> code)
{
    m_failure = std::move(code);
}

std::optional<QString> MemorySecretStore::peek(const QString &service, const QString &account) const
{
    auto it = m_items.constFind({service, account});
    if (it == m_items.constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace orvane
