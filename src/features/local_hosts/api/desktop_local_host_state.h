#pragma once

// This computer's host as the console and the navigation rail watch it: the
// switch, the daemon's connection and what it reports, its log and the
// message shown to the user.

#include "features/local_hosts/api/local_host_records.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::localhosts {

struct DesktopLocalHostRuntimeState {
    bool supported = true;
    bool initialized = false;
    bool enabled = false;
    bool busy = false;
    bool connected = false;
    std::optional<QString> hostId;
    std::optional<QString> machineFingerprint;
    QString displayName;
    QList<LocalHostEngineInfo> engines;
    QList<LocalHostWorkspace> workspaces;
    QList<LocalHostRunningBot> runningBots;
    QList<DesktopLocalHostLogEntry> logs; // the last 120 lines, oldest first
    std::optional<QString> error;

    bool operator==(const DesktopLocalHostRuntimeState &) const = default;

    // Running bots whose status is "running".
    int activeBotCount() const
    {
        int n = 0;
        for (const LocalHostRunningBot &b : runningBots)
            n += b.isRunning() ? 1 : 0;
        return n;
    }
};

// The name this computer goes by until the user gives it one.
inline QString defaultLocalHostDisplayName()
{
    return QStringLiteral("我的电脑");
}

} // namespace orvane::localhosts
