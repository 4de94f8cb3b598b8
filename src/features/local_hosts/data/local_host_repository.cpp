#include "features/local_hosts/api/local_host_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "features/attachments/api/api_path.h"

#include <boost/json.hpp>

namespace orvane::localhosts {

namespace {

boost::json::string str(const QString &s)
{
    const QByteArray u = s.toUtf8();
    return boost::json::string(u.constData(), std::size_t(u.size()));
}

QString hostsPath()
{
    return apiPath({PathPart("local-hosts")});
}

QString registerPath()
{
    return apiPath({"local-hosts", "register"});
}

QString validatePath(const QString &hostId)
{
    return apiPath({"local-hosts", PathPart::id(hostId), "validate-workspace"});
}

QString hostPath(const QString &id)
{
    return apiPath({"local-hosts", PathPart::id(id)});
}

// reader(data as an object), a format failure naming `path` as the answer's
// INVALID_RESPONSE.
template <typename Reader> auto readData(JsonValue data, std::string_view path, Reader reader)
{
    try {
        return reader(jsonMap(data, path));
    } catch (const JsonFormatException &e) {
        throw invalidResponseFrom(e);
    }
}

} // namespace

QString localHostPlatform()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#else
    return QStringLiteral("linux");
#endif
}

QCoro::Task<QList<LocalHostSummary>> LocalHostRepository::list() const
{
    const auto api = m_api;
    const QString target = hostsPath();
    const JsonBody body = co_await api->get(target);
    co_return readData(body.value(), "localHosts", [](JsonObject data) {
        return jsonObjectList(field(data, "items"), "localHosts.items", &LocalHostSummary::fromJson);
    });
}

std::optional<QList<LocalHostSummary>> LocalHostRepository::peekList() const
{
    const auto body = peekSafely([&] { return m_api->peek(hostsPath()); });
    if (!body)
        return std::nullopt;
    return parseCached(body->value(), [](JsonValue data) { return parseLocalHostList(data); });
}

QCoro::Task<RegisteredLocalHost> LocalHostRepository::registerHost(QString appVersion, QString displayName,
                                                                   QString machineFingerprint) const
{
    const auto api = m_api;
    const QString listPath = hostsPath();
    boost::json::object b;
    b["machineFingerprint"] = str(machineFingerprint);
    b["displayName"] = str(displayName);
    b["platform"] = str(localHostPlatform());
    b["appVersion"] = str(appVersion);
    std::optional<boost::json::value> payload = boost::json::value(std::move(b));
    const QString target = registerPath();
    const JsonBody body = co_await api->post(target, std::move(payload));
    co_await api->forgetCached(listPath);
    co_return readData(body.value(), "registerLocalHost", &RegisteredLocalHost::fromJson);
}

QCoro::Task<LocalHostSummary> LocalHostRepository::update(QString id, LocalHostUpdate changes) const
{
    const auto api = m_api;
    const QString listPath = hostsPath();
    boost::json::object b;
    if (changes.displayName)
        b["displayName"] = str(*changes.displayName);
    if (changes.enabled)
        b["enabled"] = *changes.enabled;
    const QString target = hostPath(id);
    boost::json::value payload(std::move(b));
    const JsonBody body = co_await api->patch(target, std::move(payload));
    co_await api->forgetCached(listPath);
    co_return readData(body.value(), "updateLocalHost", &LocalHostSummary::fromJson);
}

QCoro::Task<int> LocalHostRepository::remove(QString id, bool force) const
{
    const auto api = m_api;
    const QString listPath = hostsPath();
    QueryParams query;
    if (force)
        query.append({QStringLiteral("force"), QStringLiteral("true")});
    const QString target = hostPath(id);
    const JsonBody body = co_await api->del(target, std::nullopt, std::move(query));
    co_await api->forgetCached(listPath);
    const JsonValue data = body.value();
    JsonObject o;
    if (data.isMissing() || data.element().get(o) != simdjson::SUCCESS)
        co_return 0;
    co_return jsonCountOrNone(field(o, "removedBotCount")).value_or(0);
}

QCoro::Task<ValidateLocalWorkspaceResult> LocalHostRepository::validateWorkspace(QString hostId, QString path) const
{
    const auto api = m_api;
    boost::json::object b;
    b["workspacePath"] = str(path);
    std::optional<boost::json::value> payload = boost::json::value(std::move(b));
    const QString target = validatePath(hostId);
    const JsonBody body = co_await api->post(target, std::move(payload));
    co_return readData(body.value(), "validateLocalWorkspace", &ValidateLocalWorkspaceResult::fromJson);
}

} // namespace orvane::localhosts
