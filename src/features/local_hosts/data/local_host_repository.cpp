#include "features/local_hosts/api/local_host_repository.h"

#include "core/auth/auth_providers.h"
#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/keychain/secret_store.h"
#include "features/attachments/api/api_path.h"

#include <boost/json.hpp>

namespace orvane::localhosts {

namespace {

boost::json::string str(const QString &s)
{
    const QByteArray u = s.toUtf8();
    return boost::json::string(u.constData(), std::size_t(u.size()));
}

template <typename T> boost::json::value orNull(const std::optional<T> &v)
{
    if (!v)
        return nullptr;
    return boost::json::value(*v);
}

} // namespace

QCoro::Task<QList<LocalHostSummary>> LocalHostRepository::list() const
{
    const auto api = m_api;
    const QString path = apiPath({PathPart("local-hosts")});
    const JsonBody body = co_await api->get(path);
    co_return parseApiObject(body.value(), [](JsonObject o) { return parseLocalHostList(field(o, "items")); });
}

QCoro::Task<RegisteredLocalHost> LocalHostRepository::registerHost(QString appVersion, QString displayName,
                                                                   QString machineFingerprint) const
{
    const auto api = m_api;
    boost::json::object b;
    b["machineFingerprint"] = str(machineFingerprint);
    b["displayName"] = str(displayName);
    b["platform"] = "linux";
    b["appVersion"] = str(appVersion);
    std::optional<boost::json::value> payload = boost::json::value(b);
    const QString target = apiPath({"local-hosts", "register"});
    auto posting = api->post(target, payload);
    const JsonBody body = co_await posting;
    auto forgetting = api->forgetCached(QStringLiteral("/local-hosts"));
    co_await forgetting;
    co_return parseApiObject(body.value(), &RegisteredLocalHost::fromJson);
}

QCoro::Task<LocalHostSummary> LocalHostRepository::update(QString id, LocalHostUpdate update) const
{
    const auto api = m_api;
    boost::json::object b;
    if (update.displayName)
        b["displayName"] = str(*update.displayName);
    if (update.enabled)
        b["enabled"] = *update.enabled;
    const QString target = apiPath({"local-hosts", PathPart::id(id)});
    auto patching = api->patch(target, boost::json::value(b));
    const JsonBody body = co_await patching;
    auto forgetting = api->forgetCached(QStringLiteral("/local-hosts"));
    co_await forgetting;
    co_return parseApiObject(body.value(), &LocalHostSummary::fromJson);
}

QCoro::Task<int> LocalHostRepository::remove(QString id, bool force) const
{
    const auto api = m_api;
    QueryParams query;
    if (force)
        query.append({QStringLiteral("force"), QStringLiteral("true")});
    const QString target = apiPath({"local-hosts", PathPart::id(id)});
    auto deleting = api->del(target, std::nullopt, query);
    const JsonBody body = co_await deleting;
    auto forgetting = api->forgetCached(QStringLiteral("/local-hosts"));
    co_await forgetting;
    const JsonValue data = body.value();
    if (data.isNull() || !data.element().is_object())
        co_return 0;
    const JsonValue count = field(data.element().get_object().value_unsafe(), "removedBotCount");
    if (count.isNull() || !count.element().is_number())
        co_return 0;
    const double n = count.element().get_double().value_unsafe();
    co_return n >= 0 && n < 1e9 ? int(n) : 0;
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

} // namespace orvane::localhosts
