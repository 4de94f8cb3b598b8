#pragma once

// The rules the computer, engine and workspace picker and the local host
// banner of the bot pages are drawn by.

#include "features/local_hosts/api/local_host_records.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::botconfig {

using localhosts::clampWorkspaceAlias;
using localhosts::isAbsoluteWorkspacePath;
using localhosts::lastPathSegment;
using localhosts::localEngineDisplayName;
using localhosts::LocalHostEngineInfo;
using localhosts::localHostPlatformLabel;
using localhosts::LocalHostRunningBot;
using localhosts::LocalHostSummary;
using localhosts::LocalHostWorkspace;
using localhosts::ValidateLocalWorkspaceResult;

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
