#pragma once

// The account's local hosts (GET /local-hosts) and the check of a workspace
// path on one of them, and the on-device credential store that a new
// on-device bot's token goes into. No state of their own.

#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "features/bot_config/domain/local_direct_stand_in.h"
#include "features/bot_config/domain/local_hosts.h"

#include <QList>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::botconfig {

class LocalHostRepository {
public:
    explicit LocalHostRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}
    QCoro::Task<QList<LocalHostSummary>> list() const;
    QCoro::Task<ValidateLocalWorkspaceResult> validateWorkspace(QString hostId, QString path) const;

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<LocalHostRepository> localHostRepositoryProvider{
    "localHostRepository",
    [](Ref &ref) { return std::make_shared<LocalHostRepository>(ref.watch(apiClientProvider)); }};

// Where the credential of an on-device bot is kept: the secrets only in the
// system keychain, per signed-in user.
class LocalDirectCredentialSink {
public:
    virtual ~LocalDirectCredentialSink() = default;
    // Fails with "请先登录后再保存端侧 Bot 配置。" when nobody is signed in.
    virtual QCoro::Task<> upsert(LocalDirectBotCredential credential) = 0;
};

// The keychain form: one item per user and bot, its JSON as the secret.
class KeychainLocalDirectCredentialSink final : public LocalDirectCredentialSink {
public:
    explicit KeychainLocalDirectCredentialSink(std::optional<QString> userId) : m_userId(std::move(userId)) {}
    QCoro::Task<> upsert(LocalDirectBotCredential credential) override;
    static QString keychainService();
    static QString keychainAccount(const QString &userId, const QString &botId);

private:
    std::optional<QString> m_userId;
};

QByteArray localDirectCredentialJson(const LocalDirectBotCredential &c);

extern const Provider<LocalDirectCredentialSink> localDirectCredentialSinkProvider;

} // namespace orvane::botconfig
