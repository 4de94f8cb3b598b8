#pragma once

// The account's computers registered as local hosts, as GET /local-hosts
// lists them and the host daemon reports this one, the answer of a
// workspace check, and the labels of engines and platforms.

#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace orvane::localhosts {

struct LocalHostEngineInfo {
    QString engine;
    bool installed = false;
    bool ready = false; // defaults to installed
    std::optional<QString> version;
    std::optional<QString> binaryPath;
    bool operator==(const LocalHostEngineInfo &) const = default;
    static LocalHostEngineInfo fromJson(JsonObject o);
    QString displayName() const;
};

struct LocalHostWorkspace {
    QString alias; // the path's last segment when none is given
    QString path;
    QString source = QStringLiteral("scanned"); // "manual": added by hand
    bool operator==(const LocalHostWorkspace &) const = default;
    static LocalHostWorkspace fromJson(JsonObject o);
};

struct LocalHostRunningBot {
    QString botId;
    std::optional<QString> botUserId;
    std::optional<QString> orvaneId;
    std::optional<QString> orvaneName;
    QString botName;
    QString engine = QStringLiteral("qxr");
    QString workspaceAlias;
    QString workspacePath;
    QString status = QStringLiteral("running"); // "running", "paused", "error"; else starting
    bool busy = false;
    std::optional<QString> lastError;
    bool operator==(const LocalHostRunningBot &) const = default;
    static LocalHostRunningBot fromJson(JsonObject o);
    bool isRunning() const { return status == QLatin1String("running"); }
    bool isPaused() const { return status == QLatin1String("paused"); }
};

struct LocalHostBoundBot {
    QString id;
    QString name;
    QString orvaneId;
    QString orvaneName;
    std::optional<QString> localEngine;
    QString status = QStringLiteral("ACTIVE");
    bool operator==(const LocalHostBoundBot &) const = default;
    static LocalHostBoundBot fromJson(JsonObject o);
};

struct LocalHostSummary {
    QString id;
    std::optional<QString> machineFingerprint;
    QString displayName;
    QString platform;
    QString appVersion;
    bool enabled = true;
    bool online = false;
    QList<LocalHostEngineInfo> engines;
    QList<LocalHostWorkspace> workspaces;
    QList<LocalHostRunningBot> runningBots;
    int boundBotCount = 0;
    QList<LocalHostBoundBot> boundBots;
    std::optional<QDateTime> lastSeenAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool operator==(const LocalHostSummary &) const = default;

    static LocalHostSummary fromJson(JsonObject o);
    QList<LocalHostEngineInfo> readyEngines() const;
    int activeBotCount() const;
    bool usable() const { return online && enabled; }
    // The same host marked offline (the app is offline).
    LocalHostSummary offline() const;
};

// The answer to a registration. The token is the daemon's credential: it is
// kept in secure key storage and handed to the daemon only.
struct RegisteredLocalHost {
    QString hostToken;
    LocalHostSummary host;
    static RegisteredLocalHost fromJson(JsonObject o);
};

// One line of this computer's daemon log.
struct DesktopLocalHostLogEntry {
    QString message;
    bool operator==(const DesktopLocalHostLogEntry &) const = default;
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

} // namespace orvane::localhosts
