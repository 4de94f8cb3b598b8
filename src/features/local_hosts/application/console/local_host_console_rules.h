#pragma once

// The host console's rules, from this computer's host state, the account's
// hosts and the app's online flag to what the page shows; and the removal
// of a host record: who is affected, what is asked, what a refusal says.

#include "core/json/json_fwd.h"
#include "features/local_hosts/api/desktop_local_host_state.h"
#include "features/local_hosts/api/local_host_records.h"
#include "features/local_hosts/application/console/local_host_console_rows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace boost::json {
class object;
}

namespace orvane::localhosts::console {

// The account list as the console reads it: the hosts known (the last data,
// also while reloading or after an error), whether a first answer is still
// awaited, whether the last load failed.
struct HostsSnapshot {
    QList<LocalHostSummary> hosts;
    bool hasData = false;
    bool loading = false;
    bool failed = false;
};

// "本机已离线 · 未连接", "正在连接控制通道…", "已在线 · 运行中 n 只 Bot",
// "未连接 · 重连中", "当前已关闭".
QString switchStatusText(bool online, const DesktopLocalHostRuntimeState &state);

// This computer's record in the account list: by the state's host id, else
// by its non-empty fingerprint; none unless the state is supported.
std::optional<LocalHostSummary> findThisComputer(const DesktopLocalHostRuntimeState &state,
                                                 const QList<LocalHostSummary> &hosts);

// The larger of a host's bound-bot count and its number of bound bots.
int boundBotTotal(const LocalHostSummary &host);

HostConsoleView consoleView(bool online, const DesktopLocalHostRuntimeState &state, const HostsSnapshot &hosts,
                            bool removingThisComputer);

HostEngineRow engineRow(const LocalHostEngineInfo &engine);
HostBotRow botRow(const LocalHostRunningBot &bot, bool connected);
HostWorkspaceRow workspaceRow(const LocalHostWorkspace &workspace);
HostRemoteRow remoteRow(const LocalHostSummary &host, bool online, bool removing);
// The account's hosts but this computer's (by its record, else by the
// state's host id).
QList<LocalHostSummary> otherHosts(const DesktopLocalHostRuntimeState &state, const QList<LocalHostSummary> &hosts);

// How a removal starts: the number of bots it affects, whether it is forced,
// and the spaces whose bots and details reload afterwards.
struct RemovalPlan {
    int affected = 0;
    bool force = false;
    QStringList spaces;
};
RemovalPlan removalPlan(const LocalHostSummary &host);

// The confirmation of a removal: with bots when `count` is at least 1 or
// bots are given; the count shown is the larger of the two.
HostRemovalPrompt removalPrompt(const QString &hostId, const QString &displayName, bool thisComputer,
                                const QList<LocalHostBoundBot> &bots, int count);

// What a refusal for bound bots (LOCAL_HOST_HAS_BOUND_BOTS) carries in its
// details: the readable bound bots and the count, range-checked as every
// count read from the service is; without a number, the number of bots read.
struct BoundBotsRefusal {
    QList<LocalHostBoundBot> bots;
    int count = 0;
};
BoundBotsRefusal readBoundBotsRefusal(const boost::json::object *details);

// "已删除主机「name」", or "已删除「name」并移除 n 只本地 Bot".
QString removalDoneText(const QString &displayName, int removedBots);

} // namespace orvane::localhosts::console
