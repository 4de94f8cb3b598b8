#pragma once

#include "core/keychain/secret_store.h"

namespace orvane {

// The system keychain through QtKeychain. The plain-text fallback of
// QtKeychain stays off: without a keychain service, operations fail with
// keystore_unavailable instead of writing secrets to a settings file.
class KeychainSecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString service, QString account) override;
    QCoro::Task<> write(QString service, QString account, QString secret) override;
    QCoro::Task<> remove(QString service, QString account) override;
};

} // namespace orvane
