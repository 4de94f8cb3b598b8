#include "features/local_hosts/api/local_host_records.h"

#include "core/json/json_readers.h"

#include <boost/json.hpp>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::localhosts {

namespace {

using simdjson::dom::element_type;

// A defaulted text: missing or null gives the fallback, another type fails.
QString textOr(JsonObject o, std::string_view key, std::string_view path, const QString &fallback = {})
{
    return jsonStringOrNull(field(o, key), path).value_or(fallback);
}

bool isArray(JsonValue v)
{
    return !v.isMissing() && v.element().type() == element_type::ARRAY;
}

bool isBool(JsonValue v)
{
    return !v.isMissing() && v.element().type() == element_type::BOOL;
}

bool exactly(JsonValue v, bool expected)
{
    return isBool(v) && v.element().get_bool().value_unsafe() == expected;
}

// A nested list: read when the value is an array, else empty; a non-object
// element fails with "<path>[<index>]".
template <typename Reader> auto listOr(JsonObject o, std::string_view key, std::string_view path, Reader reader)
{
    const JsonValue v = field(o, key);
    using Model = std::decay_t<std::invoke_result_t<Reader &, JsonObject>>;
    if (!isArray(v))
        return QList<Model>{};
    return jsonObjectList(v, path, reader);
}

} // namespace

std::optional<int> jsonCountOrNone(JsonValue value)
{
    if (value.isMissing())
        return std::nullopt;
    const simdjson::dom::element e = value.element();
    constexpr qint64 maxInt = std::numeric_limits<int>::max();
    switch (e.type()) {
    case element_type::INT64:
        return int(std::clamp<qint64>(e.get_int64().value_unsafe(), 0, maxInt));
    case element_type::UINT64:
        return int(maxInt); // above INT64_MAX
    case element_type::DOUBLE: {
        const double d = e.get_double().value_unsafe();
        if (std::isnan(d))
            return 0;
        // Compared as doubles before any conversion: a cast of an
        // out-of-range double is undefined.
        if (d <= 0)
            return 0;
        if (d >= double(maxInt))
            return int(maxInt);
        return int(std::trunc(d));
    }
    default:
        return std::nullopt;
    }
}

std::optional<int> jsonCountOrNone(const boost::json::value &value)
{
    constexpr std::int64_t maxInt = std::numeric_limits<int>::max();
    if (const auto *i = value.if_int64())
        return int(std::clamp<std::int64_t>(*i, 0, maxInt));
    if (value.is_uint64())
        return value.get_uint64() > std::uint64_t(maxInt) ? int(maxInt) : int(value.get_uint64());
    if (const auto *d = value.if_double()) {
        if (std::isnan(*d) || *d <= 0)
            return 0;
        if (*d >= double(maxInt))
            return int(maxInt);
        return int(std::trunc(*d));
    }
    return std::nullopt;
}

LocalHostEngineInfo LocalHostEngineInfo::fromJson(JsonObject o)
{
    LocalHostEngineInfo e;
    e.engine = jsonString(field(o, "engine"), "engine.engine");
    e.installed = jsonBool(field(o, "installed"), "engine.installed");
    const JsonValue ready = field(o, "ready");
    e.ready = isBool(ready) ? ready.element().get_bool().value_unsafe() : e.installed;
    e.version = jsonStringOrNull(field(o, "version"), "engine.version");
    e.binaryPath = jsonStringOrNull(field(o, "binaryPath"), "engine.binaryPath");
    return e;
}

QString LocalHostEngineInfo::displayName() const
{
    return localEngineDisplayName(engine);
}

LocalHostWorkspace LocalHostWorkspace::fromJson(JsonObject o)
{
    LocalHostWorkspace w;
    w.path = jsonString(field(o, "path"), "workspace.path");
    const std::optional<QString> alias = jsonStringOrNull(field(o, "alias"), "workspace.alias");
    w.alias = alias && !alias->isEmpty() ? *alias : lastPathSegment(w.path).value_or(w.path);
    w.source = textOr(o, "source", "workspace.source", QStringLiteral("scanned"));
    return w;
}

LocalHostRunningBot LocalHostRunningBot::fromJson(JsonObject o)
{
    LocalHostRunningBot b;
    b.botId = jsonString(field(o, "botId"), "runningBot.botId");
    b.botUserId = jsonStringOrNull(field(o, "botUserId"), "runningBot.botUserId");
    b.orvaneId = jsonStringOrNull(field(o, "orvaneId"), "runningBot.orvaneId");
    b.orvaneName = jsonStringOrNull(field(o, "orvaneName"), "runningBot.orvaneName");
    b.botName = textOr(o, "botName", "runningBot.botName");
    b.engine = textOr(o, "engine", "runningBot.engine", QStringLiteral("qxr"));
    b.workspaceAlias = textOr(o, "workspaceAlias", "runningBot.workspaceAlias");
    b.workspacePath = textOr(o, "workspacePath", "runningBot.workspacePath");
    b.status = textOr(o, "status", "runningBot.status", QStringLiteral("running"));
    b.busy = exactly(field(o, "busy"), true);
    b.lastError = jsonStringOrNull(field(o, "lastError"), "runningBot.lastError");
    return b;
}

LocalHostBoundBot LocalHostBoundBot::fromJson(JsonObject o)
{
    LocalHostBoundBot b;
    b.id = jsonString(field(o, "id"), "boundBot.id");
    b.name = textOr(o, "name", "boundBot.name");
    b.orvaneId = textOr(o, "orvaneId", "boundBot.orvaneId");
    b.orvaneName = textOr(o, "orvaneName", "boundBot.orvaneName");
    b.localEngine = jsonStringOrNull(field(o, "localEngine"), "boundBot.localEngine");
    b.status = textOr(o, "status", "boundBot.status", QStringLiteral("ACTIVE"));
    return b;
}

LocalHostSummary LocalHostSummary::fromJson(JsonObject o)
{
    LocalHostSummary h;
    h.id = jsonString(field(o, "id"), "localHost.id");
    h.machineFingerprint = jsonStringOrNull(field(o, "machineFingerprint"), "localHost.machineFingerprint");
    h.displayName = jsonString(field(o, "displayName"), "localHost.displayName");
    h.platform = jsonString(field(o, "platform"), "localHost.platform");
    h.appVersion = textOr(o, "appVersion", "localHost.appVersion");
    h.enabled = !exactly(field(o, "enabled"), false);
    h.online = exactly(field(o, "online"), true);
    h.engines = listOr(o, "engines", "localHost.engines", &LocalHostEngineInfo::fromJson);
    h.workspaces = listOr(o, "workspaces", "localHost.workspaces", &LocalHostWorkspace::fromJson);
    h.runningBots = listOr(o, "runningBots", "localHost.runningBots", &LocalHostRunningBot::fromJson);
    h.boundBots = listOr(o, "boundBots", "localHost.boundBots", &LocalHostBoundBot::fromJson);
    h.boundBotCount = std::max(int(h.boundBots.size()), jsonCountOrNone(field(o, "boundBotCount")).value_or(0));
    h.lastSeenAt = jsonDateTimeOrNull(field(o, "lastSeenAt"), "localHost.lastSeenAt");
    h.createdAt = jsonDateTime(field(o, "createdAt"), "localHost.createdAt");
    h.updatedAt = jsonDateTime(field(o, "updatedAt"), "localHost.updatedAt");
    return h;
}

LocalHostSummary LocalHostSummary::offline() const
{
    LocalHostSummary copy = *this;
    copy.online = false;
    return copy;
}

RegisteredLocalHost RegisteredLocalHost::fromJson(JsonObject o)
{
    RegisteredLocalHost r;
    r.hostToken = jsonString(field(o, "hostToken"), "registerHost.hostToken");
    r.host = LocalHostSummary::fromJson(jsonMap(field(o, "host"), "registerHost.host"));
    return r;
}

QList<LocalHostEngineInfo> LocalHostSummary::readyEngines() const
{
    QList<LocalHostEngineInfo> out;
    for (const LocalHostEngineInfo &e : engines) {
        if (e.installed && e.ready)
            out.append(e);
    }
    return out;
}

int LocalHostSummary::activeBotCount() const
{
    int n = 0;
    for (const LocalHostRunningBot &b : runningBots)
        n += b.status == QLatin1String("running") ? 1 : 0;
    return n;
}

QList<LocalHostSummary> parseLocalHostList(JsonValue data)
{
    const JsonObject o = jsonMap(data, "localHosts");
    return jsonObjectList(field(o, "items"), "localHosts.items", &LocalHostSummary::fromJson);
}

ValidateLocalWorkspaceResult ValidateLocalWorkspaceResult::fromJson(JsonObject o)
{
    ValidateLocalWorkspaceResult r;
    r.valid = exactly(field(o, "valid"), true);
    r.resolvedPath = jsonStringOrNull(field(o, "resolvedPath"), "validateWorkspace.resolvedPath");
    r.alias = jsonStringOrNull(field(o, "alias"), "validateWorkspace.alias");
    r.message = jsonStringOrNull(field(o, "message"), "validateWorkspace.message");
    return r;
}

QString localEngineDisplayName(const QString &engine)
{
    if (engine == QLatin1String("qxr"))
        return QStringLiteral("QXR");
    if (engine == QLatin1String("agy"))
        return QStringLiteral("Antigravity (AGY)");
    if (engine == QLatin1String("codex"))
        return QStringLiteral("Codex");
    if (engine == QLatin1String("claude"))
        return QStringLiteral("Claude Code");
    return engine.toUpper();
}

QString localHostPlatformLabel(const QString &platform)
{
    if (platform == QLatin1String("macos"))
        return QStringLiteral("macOS");
    if (platform == QLatin1String("windows"))
        return QStringLiteral("Windows");
    if (platform == QLatin1String("linux"))
        return QStringLiteral("Linux");
    return platform;
}

bool isAbsoluteWorkspacePath(const QString &path)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    static const QRegularExpression unc(QStringLiteral("^\\\\\\\\[^\\\\/]+[\\\\/][^\\\\/]+"));
    const QString p = path.trimmed();
    if (p.isEmpty())
        return false;
    return p.startsWith(QLatin1Char('/')) || drive.match(p).hasMatch() || unc.match(p).hasMatch();
}

std::optional<QString> clampWorkspaceAlias(const std::optional<QString> &alias)
{
    if (!alias)
        return std::nullopt;
    const QString t = alias->trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t.size() > 80 ? t.left(80) : t;
}

std::optional<QString> lastPathSegment(const QString &path)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList parts = path.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.last();
}

} // namespace orvane::localhosts
