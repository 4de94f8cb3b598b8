#pragma once

// The detail and create pages' credential store over the on-device bots' own:
// tokens and keys in the keychain, the rest in the user's private folder.

#include "features/bot_config/application/direct_credential_store.h"
#include "features/local_direct_bots/api/local_direct_bot_models.h"

#include <QPointer>
#include <memory>

namespace orvane::localdirect {
class LocalDirectCredentialsNotifier;
class LocalDirectBotStore;
} // namespace orvane::localdirect

namespace orvane::botconfig {

DirectCredential fromLocalDirect(const localdirect::LocalDirectBotCredential &c);
localdirect::LocalDirectBotCredential toLocalDirect(const DirectCredential &c);

class LocalDirectCredentialBridge final : public DirectCredentialStore {
public:
    LocalDirectCredentialBridge(QPointer<localdirect::LocalDirectCredentialsNotifier> credentials,
                                std::shared_ptr<localdirect::LocalDirectBotStore> store, std::optional<QString> userId);

    QCoro::Task<QHash<QString, DirectCredential>> load() override;
    QCoro::Task<> upsert(DirectCredential credential) override;
    QCoro::Task<> remove(QString botId) override;
    QCoro::Task<> forgetSession(QString botId) override;
    bool keptInClearText(const QString &botId) const override;

private:
    localdirect::LocalDirectCredentialsNotifier &credentials();

    QPointer<localdirect::LocalDirectCredentialsNotifier> m_credentials;
    std::shared_ptr<localdirect::LocalDirectBotStore> m_store;
    std::optional<QString> m_userId;
};

} // namespace orvane::botconfig
