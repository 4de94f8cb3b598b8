/*
 * Picks the computer a bot page works with and words its rows and status banner. usableHosts is
 * the shared filter: activeHost and localHostBanner both go through it, so a host that is offline
 * or disabled is neither selected nor counted. The functions work on the list passed in and keep
 * nothing themselves.
 */
#include "features/bot_config/domain/local_host_rules.h"

#include <QStringList>

namespace orvane::botconfig {

QList<LocalHostSummary> usableHosts(const QList<LocalHostSummary> &hosts)
{
    QList<LocalHostSummary> out;
    for (const LocalHostSummary &h : hosts) {
        if (h.usable())
            out.append(h);
    }
    return out;
}

std::optional<LocalHostSummary> activeHost(const QList<LocalHostSummary> &hosts,
                                           const std::optional<QString> &selectedHostId)
{
    const QList<LocalHostSummary> usable = usableHosts(hosts);
    if (usable.isEmpty())
        return std::nullopt;
    // A selected host that has gone offline or been disabled is not found here, so the choice
    // moves to the first usable host without an error.
    if (selectedHostId) {
        for (const LocalHostSummary &h : usable) {
            if (h.id == *selectedHostId)
                return h;
        }
    }
    return usable.first();
}

QString hostRowSubtitle(const LocalHostSummary &host)
{
    return QStringLiteral("运行中 %1 只 Bot").arg(host.activeBotCount());
}

QString hostRowTitle(const LocalHostSummary &host)
{
    return host.displayName + QStringLiteral("（") + localHostPlatformLabel(host.platform) + QStringLiteral("）");
}

QString engineRowSubtitle(const LocalHostEngineInfo &engine)
{
    // An engine that is installed but not ready also reads as not installed.
    if (!(engine.installed && engine.ready))
        return QStringLiteral("未安装");
    return engine.version.value_or(QStringLiteral("已就绪"));
}

// The cases are tested in order of precedence: app offline, first load, usable hosts, nothing
// connected. No list and no load under way ends in the last case.
LocalHostBanner localHostBanner(bool appOnline, bool loading, const std::optional<QList<LocalHostSummary>> &hosts)
{
    if (!appOnline)
        return {QStringLiteral("本机已离线"), QStringLiteral("联网后自动同步"), QStringLiteral("离线"),
                LocalHostBannerTone::muted};
    // A reload while an earlier list is known skips this case, so the banner keeps showing that
    // list instead of flickering to "checking".
    if (loading && !hosts)
        return {QStringLiteral("本机引擎"), QStringLiteral("正在检查…"), QStringLiteral("检测中"),
                LocalHostBannerTone::secondary};
    const QList<LocalHostSummary> usable = usableHosts(hosts.value_or(QList<LocalHostSummary>{}));
    if (!usable.isEmpty()) {
        QStringList engines;
        // Engines come from the first usable host, while the bot count below sums all of them. Two
        // hosts with 1 and 2 active bots, the first with Codex ready, give "2 台电脑在线" and "Codex ·
        // 运行中 3".
        for (const LocalHostEngineInfo &e : usable.first().readyEngines())
            engines.append(localEngineDisplayName(e.engine));
        int running = 0;
        for (const LocalHostSummary &h : usable)
            running += h.activeBotCount();
        const QString title = usable.size() == 1 ? usable.first().displayName
                                                 : QString::number(usable.size()) + QStringLiteral(" 台电脑在线");
        const QString subtitle =
            (engines.isEmpty() ? QStringLiteral("无就绪引擎") : engines.join(QStringLiteral(" · "))) +
            QStringLiteral(" · 运行中 ") + QString::number(running);
        return {title, subtitle, QStringLiteral("在线"), LocalHostBannerTone::success};
    }
    return {QStringLiteral("本机引擎未连接"), QStringLiteral("请在桌面端开启遥控"), QStringLiteral("离线"),
            LocalHostBannerTone::muted};
}

} // namespace orvane::botconfig
