/*
 * Talks to the local-hosts endpoints and writes on-device bot credentials to the keychain. The
 * repository methods build a path, await the API client and parse the JSON body into domain types.
 * On the credential side, upsert checks the user, derives the account name, serializes the
 * credential and awaits the secret store.
 */
#include "features/bot_config/data/local_host_repository.h"

#include "core/auth/auth_providers.h"
#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/keychain/secret_store.h"
#include "features/attachments/data/api_path.h"

#include <boost/json.hpp>

namespace orvane::botconfig {

namespace {

boost::json::string str(const QString &s)
{
    const QByteArray u = s.toUtf8();
    return boost::json::string(u.constData(), std::size_t(u.size()));
}

template <typename T> boost::json::value orNull(const std::optional<T> &v)
{
    // An absent value becomes JSON null, so its key is still written to the credential.
    if (!v)
        return nullptr;
    return boost::json::value(*v);
}

} // namespace

QCoro::Task<QList<LocalHostSummary>> LocalHostRepository::list() const
{
    // The local copy of the shared pointer keeps the client alive in the coroutine frame, even if
    // the repository goes away while the request is suspended.
    const auto api = m_api;
    const QString path = apiPath({PathPart("local-hosts")});
    const JsonBody body = co_await api->get(path);
    co_return parseApiObject(body.value(), [](JsonObject o) { return parseLocalHostList(field(o, "items")); });
}

QCoro::Task<ValidateLocalWorkspaceResult> LocalHostRepository::validateWorkspace(QString hostId, QString path) const
{
    const auto api = m_api;
    boost::json::object b;
    b["workspacePath"] = str(path);
    const QString target = apiPath({"local-hosts", PathPart::id(hostId), "validate-workspace"});
    std::optional<boost::json::value> payload = boost::json::value(b);
    const JsonBody body = co_await api->post(target, payload);
    co_return parseApiObject(body.value(), &ValidateLocalWorkspaceResult::fromJson);
}

QByteArray localDirectCredentialJson(const LocalDirectBotCredential &c)
{
    boost::json::object o;
    o["botId"] = str(c.botId);
    o["botToken"] = str(c.botToken);
    o["provider"] = str(bots::byokProviderWire(c.provider));
    o["baseUrl"] = str(c.baseUrl);
    o["apiKey"] = str(c.apiKey);
    o["model"] = str(c.model);
    o["reasoningEffort"] = str(bots::reasoningEffortWire(c.reasoningEffort));
    o["maxOutputTokens"] = c.maxOutputTokens;
    o["temperature"] = orNull(c.temperature);
    o["contextWindowOverride"] = orNull(c.contextWindowOverride);
    o["apiDeclaredContextWindow"] = orNull(c.apiDeclaredContextWindow);
    // Converted to UTC first, so 10:00 at +08:00 is written as 02:00:00.000Z whatever the
    // machine's time zone.
    o["updatedAt"] = str(c.updatedAt.toUTC().toString(Qt::ISODateWithMs));
    return QByteArray::fromStdString(writeJson(o));
}

QString KeychainLocalDirectCredentialSink::keychainService()
{
    return QStringLiteral("orvane_client.local_direct_bots");
}

QString KeychainLocalDirectCredentialSink::keychainAccount(const QString &userId, const QString &botId)
{
    // User "u1" and bot "b2" give "u1/credential/b2"; the user part keeps two accounts on one
    // computer apart.
    return userId + QStringLiteral("/credential/") + botId;
}

QCoro::Task<> KeychainLocalDirectCredentialSink::upsert(LocalDirectBotCredential credential)
{
    // An empty id is refused like a missing one, before any keychain call; otherwise the account
    // would begin with "/credential/" and belong to no user.
    if (!m_userId || m_userId->isEmpty())
        throw ApiException(QStringLiteral("LOCAL_DIRECT_SIGNED_OUT"),
                           QStringLiteral("请先登录后再保存端侧 Bot 配置。"));
    const QString account = keychainAccount(*m_userId, credential.botId);
    const QString service = keychainService();
    const QString secret = QString::fromUtf8(localDirectCredentialJson(credential));
    auto writing = SecretStore::instance().write(service, account, secret);
    co_await writing;
}

const Provider<LocalDirectCredentialSink> localDirectCredentialSinkProvider{
    "localDirectCredentialSink", [](Ref &ref) -> std::shared_ptr<LocalDirectCredentialSink> {
        // The sink keeps the id it was built with, and upsert uses that copy instead of asking the
        // session again.
        return std::make_shared<KeychainLocalDirectCredentialSink>(*ref.watch(sessionUserIdProvider));
    }};

} // namespace orvane::botconfig
