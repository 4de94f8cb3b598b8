#pragma once

// The account's computers registered as local hosts, as GET /local-hosts
// lists them, the answer of a workspace check, and the rules the computer,
// engine and workspace picker and the local host banner are drawn by.

#include "core/json/json_fwd.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::botconfig {

struct LocalHostEngineInfo {
    QString engine;
    bool installed = false;
    bool ready = false; // defaults to installed
    std::optional<QString> version;
    bool operator==(const LocalHostEngineInfo &) const = default;
    static LocalHostEngineInfo fromJson(JsonObject o);
};

struct LocalHostWorkspace {
    QString alias; // the path's last segment when the service gives none
    QString path;
    bool operator==(const LocalHostWorkspace &) const = default;
    static LocalHostWorkspace fromJson(JsonObject o);
};

struct LocalHostRunningBot {
    QString botId;
    QString status;
    bool operator==(const LocalHostRunningBot &) const = default;
};

struct LocalHostSummary {
    QString id;
    QString displayName;
    QString platform;
    bool enabled = true;
    bool online = false;
    QList<LocalHostEngineInfo> engines;
    QList<LocalHostWorkspace> workspaces;
    QList<LocalHostRunningBot> runningBots;
    bool operator==(const LocalHostSummary &) const = default;

    static LocalHostSummary fromJson(JsonObject o);
    QList<LocalHostEngineInfo> readyEngines() const;
    int activeBotCount() const;
    bool usable() const { return online && enabled; }
};

QList<LocalHostSummary> parseLocalHostList(JsonValue body);

struct ValidateLocalWorkspaceResult {
    bool valid = false;
    std::optional<QString> resolvedPath;
    std::optional<QString> alias;
    std::optional<QString> message;
    static ValidateLocalWorkspaceResult fromJson(JsonObject o);
};

// "QXR", "Antigravity (AGY)", "Codex", "Claude Code", else upper case.
QString localEngineDisplayName(const QString &engine);
// "macOS", "Windows", "Linux", else unchanged.
QString localHostPlatformLabel(const QString &platform);

// "/…", "C:\…" or "C:/…", "\\server\share…"; never blank, "~/…" or relative.
bool isAbsoluteWorkspacePath(const QString &path);
// Trimmed, at most 80 UTF-16 code units; none when blank.
std::optional<QString> clampWorkspaceAlias(const std::optional<QString> &alias);
// The last non-empty part of a path split at slashes and backslashes.
std::optional<QString> lastPathSegment(const QString &path);

// Hosts both online and enabled, in list order.
QList<LocalHostSummary> usableHosts(const QList<LocalHostSummary> &hosts);
// The usable host with the id, else the first usable one, else none.
std::optional<LocalHostSummary> activeHost(const QList<LocalHostSummary> &hosts,
                                           const std::optional<QString> &selectedHostId);

// "运行中 <n> 只 Bot".
QString hostRowSubtitle(const LocalHostSummary &host);
// "<displayName>（<platform>）".
QString hostRowTitle(const LocalHostSummary &host);
// The version, else "已就绪", for a ready engine; "未安装" otherwise.
QString engineRowSubtitle(const LocalHostEngineInfo &engine);

// The one-row status of this account's local hosts.
enum class LocalHostBannerTone { muted, secondary, success };
struct LocalHostBanner {
    QString title;
    QString subtitle;
    QString status;
    LocalHostBannerTone tone = LocalHostBannerTone::muted;
    bool operator==(const LocalHostBanner &) const = default;
};
// hosts: the last known list, none while nothing has been loaded yet.
LocalHostBanner localHostBanner(bool appOnline, bool loading, const std::optional<QList<LocalHostSummary>> &hosts);

} // namespace orvane::botconfig
