/*
 * Turns the JSON of hosts and workspace checks into records and holds the text rules for labels,
 * paths and aliases. The readers nest: parseLocalHostList hands each entry to the host reader,
 * which hands on the engines and workspaces inside it. Optional keys that are missing or null get
 * a default here, while a host's id, an engine's name and a workspace's path have none. The
 * functions work on their arguments alone and share no changing state.
 */
#include "features/local_hosts/api/local_host_records.h"

#include "core/json/json_readers.h"

#include <QRegularExpression>

namespace orvane::localhosts {

namespace {

// Missing and null both give none, so each caller picks its own default with value_or.
std::optional<bool> optBool(JsonObject o, std::string_view key, std::string_view path)
{
    const JsonValue v = field(o, key);
    if (v.isMissing() || v.isNull())
        return std::nullopt;
    return jsonBool(v, path);
}

QString textOr(JsonObject o, std::string_view key, std::string_view path, const QString &fallback = {})
{
    return jsonStringOrNull(field(o, key), path).value_or(fallback);
}

// Blank text counts as not given. Text that passes is returned untrimmed, so " a " keeps its
// spaces.
std::optional<QString> blankToNone(std::optional<QString> v)
{
    if (v && v->trimmed().isEmpty())
        return std::nullopt;
    return v;
}

} // namespace

LocalHostEngineInfo LocalHostEngineInfo::fromJson(JsonObject o)
{
    LocalHostEngineInfo e;
    e.engine = jsonString(field(o, "engine"), "engine.engine");
    e.installed = optBool(o, "installed", "engine.installed").value_or(false);
    // Needs `installed` read first: {"installed": true} without "ready" gives a ready engine, and
    // without either key both are false.
    e.ready = optBool(o, "ready", "engine.ready").value_or(e.installed);
    e.version = blankToNone(jsonStringOrNull(field(o, "version"), "engine.version"));
    return e;
}

LocalHostWorkspace LocalHostWorkspace::fromJson(JsonObject o)
{
    LocalHostWorkspace w;
    w.path = jsonString(field(o, "path"), "workspace.path");
    // Needs `path` read first. Without an alias "/home/me/app" is called "app", while "/" has no
    // segment and is called "/".
    w.alias = blankToNone(jsonStringOrNull(field(o, "alias"), "workspace.alias"))
                  .value_or(lastPathSegment(w.path).value_or(w.path));
    return w;
}

LocalHostSummary LocalHostSummary::fromJson(JsonObject o)
{
    LocalHostSummary h;
    h.id = jsonString(field(o, "id"), "host.id");
    h.displayName = textOr(o, "displayName", "host.displayName", h.id);
    h.platform = textOr(o, "platform", "host.platform");
    // A host that sends neither flag is enabled but offline, so usable() is false for it.
    h.enabled = optBool(o, "enabled", "host.enabled").value_or(true);
    h.online = optBool(o, "online", "host.online").value_or(false);
    // A missing or null list leaves the empty default; the same holds for the two lists below.
    if (const JsonValue v = field(o, "engines"); !v.isMissing() && !v.isNull())
        h.engines = jsonObjectList(v, "host.engines", &LocalHostEngineInfo::fromJson);
    if (const JsonValue v = field(o, "workspaces"); !v.isMissing() && !v.isNull())
        h.workspaces = jsonObjectList(v, "host.workspaces", &LocalHostWorkspace::fromJson);
    if (const JsonValue v = field(o, "runningBots"); !v.isMissing() && !v.isNull()) {
        h.runningBots = jsonObjectList(v, "host.runningBots", [](JsonObject b) {
            LocalHostRunningBot r;
            r.botId = textOr(b, "botId", "runningBot.botId");
            // A missing status becomes an empty string in place of the member's default "running",
            // so activeBotCount leaves that bot out.
            r.status = textOr(b, "status", "runningBot.status");
            return r;
        });
    }
    return h;
}

QList<LocalHostEngineInfo> LocalHostSummary::readyEngines() const
{
    QList<LocalHostEngineInfo> out;
    for (const LocalHostEngineInfo &e : engines) {
        // Both flags are tested because "ready" is read on its own and may be true while
        // "installed" is false.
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

QList<LocalHostSummary> parseLocalHostList(JsonValue body)
{
    // The list itself, or an object that carries it under "items".
    if (!body.isMissing() && body.element().type() == simdjson::dom::element_type::OBJECT)
        return jsonObjectList(field(jsonMap(body, "localHosts"), "items"), "localHosts.items",
                              &LocalHostSummary::fromJson);
    return jsonObjectList(body, "localHosts.items", &LocalHostSummary::fromJson);
}

ValidateLocalWorkspaceResult ValidateLocalWorkspaceResult::fromJson(JsonObject o)
{
    ValidateLocalWorkspaceResult r;
    // An answer without "valid" counts as not valid.
    r.valid = optBool(o, "valid", "validateWorkspace.valid").value_or(false);
    r.resolvedPath = blankToNone(jsonStringOrNull(field(o, "resolvedPath"), "validateWorkspace.resolvedPath"));
    r.alias = blankToNone(jsonStringOrNull(field(o, "alias"), "validateWorkspace.alias"));
    r.message = blankToNone(jsonStringOrNull(field(o, "message"), "validateWorkspace.message"));
    return r;
}

// The match is exact and case-sensitive: "codex" gives "Codex", but "Codex" falls through to
// "CODEX".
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
    // A slash must follow the colon, so "C:" and "C:work" do not pass.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    // Needs a server and a share: "\\srv\data" passes, "\\srv" does not.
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
    // Trimmed before it is measured, so outer spaces do not use up the limit; 90 units come back
    // as the first 80.
    return t.size() > 80 ? t.left(80) : t;
}

std::optional<QString> lastPathSegment(const QString &path)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Skipping empty parts makes a trailing separator harmless: "C:\work\app\" gives "app", and
    // "/" leaves no part at all.
    const QStringList parts = path.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.last();
}

} // namespace orvane::localhosts
