/*
 * Lets the bot pages use the on-device bots' storage through the DirectCredentialStore interface.
 * Loading, saving and removing go to the credentials notifier, with each credential converted
 * field by field on the way, while forgetting a session goes straight to the bot store under the
 * user's id. makeDirectCredentialStore() chooses this bridge or the refusing store by whether
 * there is a user id.
 */
#include "features/bot_config/application/local_direct_credential_bridge.h"

#include "core/auth/auth_providers.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_bot_store.h"

namespace orvane::botconfig {

// Copies field by field, so a field added to either struct must be added here and in
// toLocalDirect(), or it is lost when a loaded credential is saved again.
DirectCredential fromLocalDirect(const localdirect::LocalDirectBotCredential &c)
{
    DirectCredential d;
    d.botId = c.botId;
    d.botToken = c.botToken;
    d.provider = localdirect::providerWireId(c.provider);
    d.baseUrl = c.baseUrl;
    d.apiKey = c.apiKey;
    d.model = c.model;
    d.reasoningEffort = c.reasoningEffort;
    d.maxOutputTokens = c.maxOutputTokens;
    d.temperature = c.temperature;
    d.contextWindowOverride = c.contextWindowOverride;
    d.apiDeclaredContextWindow = c.apiDeclaredContextWindow;
    d.updatedAt = c.updatedAt;
    return d;
}

localdirect::LocalDirectBotCredential toLocalDirect(const DirectCredential &d)
{
    localdirect::LocalDirectBotCredential c;
    c.botId = d.botId;
    c.botToken = d.botToken;
    // The provider is the one field whose type differs: a wire id string on the page side, an enum
    // in the store.
    c.provider = localdirect::parseLocalDirectProvider(d.provider);
    c.baseUrl = d.baseUrl;
    c.apiKey = d.apiKey;
    c.model = d.model;
    c.reasoningEffort = d.reasoningEffort;
    c.maxOutputTokens = d.maxOutputTokens;
    c.temperature = d.temperature;
    c.contextWindowOverride = d.contextWindowOverride;
    c.apiDeclaredContextWindow = d.apiDeclaredContextWindow;
    c.updatedAt = d.updatedAt;
    return c;
}

LocalDirectCredentialBridge::LocalDirectCredentialBridge(
    QPointer<localdirect::LocalDirectCredentialsNotifier> credentials,
    std::shared_ptr<localdirect::LocalDirectBotStore> store, std::optional<QString> userId)
    : m_credentials(std::move(credentials)), m_store(std::move(store)), m_userId(std::move(userId))
{}

// The notifier is held by a QPointer, which turns null once the object is destroyed, so it is
// checked at every use. Called inside the coroutines below, the exception reaches the caller when
// it awaits the task.
localdirect::LocalDirectCredentialsNotifier &LocalDirectCredentialBridge::credentials()
{
    if (!m_credentials)
        throw ApiException(QStringLiteral("CLIENT_STORAGE_FAILED"), QStringLiteral("本机暂不能保存端侧 Bot 凭证。"));
    return *m_credentials;
}

QCoro::Task<QHash<QString, DirectCredential>> LocalDirectCredentialBridge::load()
{
    const localdirect::LocalDirectCredentialMap map = co_await credentials().currentMap();
    QHash<QString, DirectCredential> out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), fromLocalDirect(it.value()));
    co_return out;
}

QCoro::Task<> LocalDirectCredentialBridge::upsert(DirectCredential credential)
{
    co_await credentials().upsert(toLocalDirect(credential));
}

QCoro::Task<> LocalDirectCredentialBridge::remove(QString botId)
{
    co_await credentials().remove(botId);
}

QCoro::Task<> LocalDirectCredentialBridge::forgetSession(QString botId)
{
    // Without a user id or a store there is no session to address, so this ends quietly, whereas
    // the credential calls throw when their notifier is gone.
    if (!m_userId || m_userId->isEmpty() || !m_store)
        co_return;
    co_await m_store->deleteSession(*m_userId, botId);
}

std::shared_ptr<DirectCredentialStore> makeDirectCredentialStore(Ref &ref)
{
    const std::optional<QString> userId = *ref.watch(sessionUserIdProvider);
    // An empty id is treated like a missing one, so the bridge is never made for a blank user.
    if (!userId || userId->isEmpty())
        return std::make_shared<UnsuppliedDirectCredentialStore>();
    return std::make_shared<LocalDirectCredentialBridge>(ref.notifier(localdirect::localDirectCredentialsProvider),
                                                         ref.watch(localdirect::localDirectBotStoreProvider), userId);
}

// Does not go through credentials(), so a vanished notifier answers false here and does not throw.
bool LocalDirectCredentialBridge::keptInClearText(const QString &botId) const
{
    return m_credentials && m_credentials->migrationFailed(botId);
}

} // namespace orvane::botconfig
