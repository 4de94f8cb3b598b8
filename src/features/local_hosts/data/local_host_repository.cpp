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
