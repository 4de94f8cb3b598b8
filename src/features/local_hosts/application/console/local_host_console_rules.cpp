/*
 * Turns this computer's host state, the account's host list and the app's online flag into
 * finished view and row values, and prepares the plan, question and result text of a host removal.
 * The functions keep no state between calls, so the same input gives the same rows.
 * findThisComputer decides which record is this computer; consoleView and otherHosts both rely on
 * it, so the record behind the removal row is also the one left out of the other computers. For a
 * removal, removalPlan supplies the force flag and spaces, while readBoundBotsRefusal yields bots
 * and a count in the form removalPrompt takes.
 */
#include "features/local_hosts/application/console/local_host_console_rules.h"

#include "core/json/json_document.h"
#include "core/json/json_readers.h"

#include <boost/json.hpp>

#include <algorithm>

namespace orvane::localhosts::console {

namespace {

const QString kDot = QStringLiteral(" · ");

bool isSupported(const DesktopLocalHostRuntimeState &s)
{
    return s.supported;
}

// Appends the engine id only when it is in the fixed list: "codex" gives "请先在本机安装并登录 codex". An
// unlisted id gets the general sentence, so a raw unknown id does not reach the page.
QString notReadyHint(const QString &engine)
{
    static const QStringList known{QStringLiteral("agy"), QStringLiteral("codex"), QStringLiteral("qxr"),
                                   QStringLiteral("claude")};
    if (known.contains(engine))
        return QStringLiteral("请先在本机安装并登录 ") + engine;
    return QStringLiteral("请先在本机安装并登录");
}

// Keeps first-seen order while dropping empty and repeated ids: "a", "", "b", "a" leaves a, b.
void addSpace(QStringList &spaces, const QString &id)
{
    if (!id.isEmpty() && !spaces.contains(id))
        spaces.push_back(id);
}

} // namespace

// The order of the tests is the priority. Offline hides everything else, and busy hides connected,
// so a connected host that is busy still reads "正在连接控制通道…". The enabled test comes after
// connected, which is why it can mean reconnecting.
QString switchStatusText(bool online, const DesktopLocalHostRuntimeState &state)
{
    if (!online)
        return QStringLiteral("本机已离线 · 未连接");
    if (state.busy)
        return QStringLiteral("正在连接控制通道…");
    if (state.connected)
        return QStringLiteral("已在线 · 运行中 %1 只 Bot").arg(state.activeBotCount());
    if (state.enabled)
        return QStringLiteral("未连接 · 重连中");
    return QStringLiteral("当前已关闭");
}

std::optional<LocalHostSummary> findThisComputer(const DesktopLocalHostRuntimeState &state,
                                                 const QList<LocalHostSummary> &hosts)
{
    if (!isSupported(state))
        return std::nullopt;
    // A known host id settles the search. If it is not in the list the answer is none, even when a
    // record has the same fingerprint, so a record under another id is not taken for this
    // computer.
    if (state.hostId) {
        for (const LocalHostSummary &h : hosts)
            if (h.id == *state.hostId)
                return h;
        return std::nullopt;
    }
    // An absent or empty fingerprint is not compared, because it would match a record whose own
    // fingerprint is just as empty. The first match wins.
    if (state.machineFingerprint && !state.machineFingerprint->isEmpty())
        for (const LocalHostSummary &h : hosts)
            if (h.machineFingerprint == state.machineFingerprint)
                return h;
    return std::nullopt;
}

// The reported count and the list can disagree, so neither is used alone: count 3 with one bot
// listed gives 3, count 0 with two listed gives 2.
int boundBotTotal(const LocalHostSummary &host)
{
    return std::max(host.boundBotCount, int(host.boundBots.size()));
}

HostConsoleView consoleView(bool online, const DesktopLocalHostRuntimeState &state, const HostsSnapshot &hosts,
                            bool removingThisComputer)
{
    HostConsoleView v;
    // The state's own connected flag does not count while the app is offline; otherwise the
    // success tone could stand beside an offline status text.
    const bool connected = online && state.connected;
    v.supported = state.supported;
    v.enabled = state.enabled;
    v.online = online;
    v.connected = connected;
    v.statusText = switchStatusText(online, state);
    v.switchEnabled = online && !state.busy;
    v.hostTone = connected ? ConsoleTone::Success : (state.enabled ? ConsoleTone::GreyLight : ConsoleTone::Grey);
    v.displayName = state.displayName.isEmpty() ? QStringLiteral("未命名") : state.displayName;

    const std::optional<LocalHostSummary> mine = findThisComputer(state, hosts.hosts);
    v.showRemoveRow = mine.has_value();
    if (mine) {
        const int n = boundBotTotal(*mine);
        v.removeSubtitle =
            n > 0 ? QStringLiteral("已关联 %1 只本地 Bot").arg(n) : QStringLiteral("从当前账号中解绑这台电脑");
    }
    // Busy or a running removal blocks the button, but the danger colour below follows the online
    // flag alone, so it stays while the button is briefly disabled.
    v.removeEnabled = online && !state.busy && !removingThisComputer;
    v.removeDanger = online;
    v.error = state.error.value_or(QString());

    v.showDetails = state.supported && state.enabled;
    const int ready = int(std::count_if(state.engines.begin(), state.engines.end(),
                                        [](const LocalHostEngineInfo &e) { return e.ready; }));
    v.engineHeader = QStringLiteral("本机引擎状态（%1/%2 就绪）").arg(ready).arg(state.engines.size());
    // Listed engines win over an error. With none listed, the presence of an error, whatever its
    // text, selects 2, and its absence 1.
    v.enginePlaceholder = !state.engines.isEmpty() ? 0 : (state.error ? 2 : 1);
    v.botHeader = QStringLiteral("当前运行中的本地 Bot（%1）").arg(state.runningBots.size());
    v.hasBots = !state.runningBots.isEmpty();
    v.workspaceHeader = QStringLiteral("可用本机工作区（%1）").arg(state.workspaces.size());
    v.hasWorkspaces = !state.workspaces.isEmpty();
    v.logTitle = QStringLiteral("查看最近 %1 条本机日志").arg(state.logs.size());
    QStringList lines;
    lines.reserve(state.logs.size());
    for (const DesktopLocalHostLogEntry &e : state.logs)
        lines.push_back(e.message);
    v.logText = lines.join(u'\n');
    v.hasLogs = !state.logs.isEmpty();

    // Data is tested before loading and failed, so a list already held stays visible through a
    // reload or an error. An empty result hides the section on a supported computer, but an
    // unsupported one gets mode 2 with othersEmpty set. Without data, only a load that has not
    // failed shows as loading.
    if (hosts.hasData) {
        const QList<LocalHostSummary> others = otherHosts(state, hosts.hosts);
        if (state.supported && others.isEmpty()) {
            v.othersMode = 0;
        } else {
            v.othersMode = 2;
            v.othersHeader =
                (state.supported ? QStringLiteral("其他电脑主机（%1）") : QStringLiteral("已绑定电脑主机（%1）"))
                    .arg(others.size());
            v.othersEmpty = others.isEmpty();
        }
    } else {
        v.othersMode = hosts.loading && !hosts.failed ? 1 : 0;
    }
    return v;
}

HostEngineRow engineRow(const LocalHostEngineInfo &engine)
{
    HostEngineRow r;
    r.engine = engine.engine;
    r.title = localEngineDisplayName(engine.engine);
    r.ready = engine.ready;
    if (engine.ready) {
        // The subtitle takes the first non-empty of version, binary path and the plain ready text,
        // so a ready engine always has one.
        if (engine.version && !engine.version->isEmpty())
            r.subtitle = *engine.version;
        else if (engine.binaryPath && !engine.binaryPath->isEmpty())
            r.subtitle = *engine.binaryPath;
        else
            r.subtitle = QStringLiteral("已就绪");
        r.trailing = QStringLiteral("已就绪");
    } else {
        r.subtitle = notReadyHint(engine.engine);
        r.trailing = QStringLiteral("未安装");
    }
    return r;
}

HostBotRow botRow(const LocalHostRunningBot &bot, bool connected)
{
    HostBotRow r;
    r.botId = bot.botId;
    r.name = bot.botName;
    r.engineLabel = localEngineDisplayName(bot.engine);
    r.paused = bot.isPaused();
    // The connection is tested first because a bot's status says nothing current without it. The
    // paused flag is set above this chain, so the row's first button keeps its meaning while
    // offline.
    if (!connected) {
        r.statusText = QStringLiteral("离线");
        r.tone = ConsoleTone::Grey;
    } else if (bot.isRunning()) {
        r.statusText = bot.busy ? QStringLiteral("执行中") : QStringLiteral("在线");
        r.tone = bot.busy ? ConsoleTone::Accent : ConsoleTone::Success;
    } else if (bot.isPaused()) {
        r.statusText = QStringLiteral("已暂停");
        r.tone = ConsoleTone::Grey;
    } else if (bot.status == QLatin1String("error")) {
        r.statusText = QStringLiteral("异常");
        r.tone = ConsoleTone::Danger;
    } else {
        // Any status not recognised above lands here and reads as starting, not as an error.
        r.statusText = QStringLiteral("启动中");
        r.tone = ConsoleTone::Accent;
    }
    QStringList place;
    if (bot.orvaneName && !bot.orvaneName->isEmpty())
        place.push_back(*bot.orvaneName);
    // The alias stands in for the path when there is one. Space "A" with no alias and path "/w"
    // gives "A · /w"; empty parts are skipped, so no stray separator appears.
    const QString where = bot.workspaceAlias.isEmpty() ? bot.workspacePath : bot.workspaceAlias;
    if (!where.isEmpty())
        place.push_back(where);
    r.place = place.join(kDot);
    r.lastError = bot.lastError.value_or(QString());
    return r;
}

HostWorkspaceRow workspaceRow(const LocalHostWorkspace &workspace)
{
    // The values follow the member order of HostWorkspaceRow. Path and alias have the same type,
    // so reordering the members would swap them without a compile error.
    return {workspace.path, workspace.alias, workspace.source == QLatin1String("manual")};
}

HostRemoteRow remoteRow(const LocalHostSummary &host, bool online, bool removing)
{
    HostRemoteRow r;
    r.hostId = host.id;
    r.title = host.displayName + QStringLiteral("（") + localHostPlatformLabel(host.platform) + QStringLiteral("）");
    // The app's own connection comes before the host's online flag, so while offline every remote
    // row gives the same text whatever the list last said.
    if (!online) {
        r.subtitle = QStringLiteral("本机已离线");
    } else if (host.online) {
        QStringList labels;
        for (const LocalHostEngineInfo &e : host.readyEngines())
            labels.push_back(localEngineDisplayName(e.engine));
        r.subtitle = (labels.isEmpty() ? QStringLiteral("无就绪引擎") : labels.join(kDot)) +
                     QStringLiteral(" · 运行 %1 只").arg(host.activeBotCount());
    } else {
        // An offline host is described by its bound bots, where an online one shows its active
        // count.
        const int n = boundBotTotal(host);
        r.subtitle = n > 0 ? QStringLiteral("当前离线 · 关联 %1 只 Bot").arg(n) : QStringLiteral("当前离线");
    }
    r.reachable = online && host.online;
    r.removing = removing;
    r.deleteEnabled = online && !removing;
    r.deleteDanger = online;
    return r;
}

QList<LocalHostSummary> otherHosts(const DesktopLocalHostRuntimeState &state, const QList<LocalHostSummary> &hosts)
{
    const std::optional<LocalHostSummary> mine = findThisComputer(state, hosts);
    // A record matched by fingerprint is excluded through its own id. Without a match the state's
    // host id still applies, which matters when the state is unsupported: findThisComputer then
    // returns none, yet this computer's record stays out of the list. With neither, all hosts are
    // returned.
    const std::optional<QString> excluded = mine ? std::optional<QString>(mine->id) : state.hostId;
    QList<LocalHostSummary> out;
    for (const LocalHostSummary &h : hosts)
        if (!excluded || h.id != *excluded)
            out.push_back(h);
    return out;
}

RemovalPlan removalPlan(const LocalHostSummary &host)
{
    RemovalPlan p;
    // Takes the largest of three numbers: 1 active, a bound count of 0 and two bound bots listed
    // give 2, and the removal is forced.
    p.affected = std::max(host.activeBotCount(), boundBotTotal(host));
    p.force = p.affected >= 1 || !host.boundBots.isEmpty();
    for (const LocalHostBoundBot &b : host.boundBots)
        addSpace(p.spaces, b.orvaneId);
    // Bound bots' spaces come first, then those of running bots not yet seen. A running bot
    // without a space becomes an empty id, which addSpace drops.
    for (const LocalHostRunningBot &b : host.runningBots)
        addSpace(p.spaces, b.orvaneId.value_or(QString()));
    return p;
}

HostRemovalPrompt removalPrompt(const QString &hostId, const QString &displayName, bool thisComputer,
                                const QList<LocalHostBoundBot> &bots, int count)
{
    constexpr int kListed = 6;
    HostRemovalPrompt p;
    p.hostId = hostId;
    p.withBots = count >= 1 || !bots.isEmpty();
    p.title = thisComputer ? QStringLiteral("移除本机记录") : QStringLiteral("删除电脑主机");
    if (p.withBots) {
        // Eight bots with count 8 give a subtitle of 8, six lines and a remainder of 2. Count 3
        // with no bots gives a subtitle of 3 and no lines.
        const int shown = std::max(count, int(bots.size()));
        p.subtitle = QStringLiteral("将同步移除关联的 %1 只本地 Bot。").arg(shown);
        for (int i = 0; i < std::min(kListed, int(bots.size())); ++i) {
            const LocalHostBoundBot &b = bots[i];
            p.lines.push_back((b.orvaneName.isEmpty() ? QStringLiteral("岚驿") : b.orvaneName) + kDot + b.name);
        }
        if (bots.size() > kListed)
            p.remainder = QStringLiteral("以及其余 %1 只本地 Bot").arg(bots.size() - kListed);
        p.body = QStringLiteral("移除后无法恢复，岚驿列表会同步更新。");
        p.confirmLabel = QStringLiteral("一并删除");
        p.confirmKey = QStringLiteral("confirm-force-delete-host-btn");
    } else {
        p.subtitle =
            thisComputer ? QStringLiteral("移除后将关闭本机遥控。") : QStringLiteral("可随时在该电脑重新开启。");
        p.body = QStringLiteral("确定删除「%1」吗？").arg(displayName);
        p.confirmLabel = QStringLiteral("确认删除");
        p.confirmKey = QStringLiteral("confirm-delete-remote-host-btn");
    }
    return p;
}

BoundBotsRefusal readBoundBotsRefusal(const boost::json::object *details)
{
    BoundBotsRefusal r;
    if (!details)
        return r;
    // A missing or non-array boundBots leaves the list empty without ending the read, so the count
    // below can still be taken.
    if (const boost::json::value *bots = details->if_contains("boundBots"); bots && bots->is_array()) {
        for (const boost::json::value &item : bots->get_array()) {
            if (!item.is_object())
                continue;
            try {
                // One reader for bound bots, wherever they come from.
                const JsonDocument doc = JsonDocument::parse(boost::json::serialize(item));
                r.bots.push_back(LocalHostBoundBot::fromJson(jsonMap(doc.root(), "boundBot")));
            } catch (...) {
                // An unreadable bot is left out.
            }
        }
    }
    // The number of bots read is set first as the fallback. Two readable bots out of three give 2
    // without a usable count, and 3 when the details say 3.
    r.count = int(r.bots.size());
    if (const boost::json::value *count = details->if_contains("count"))
        r.count = jsonCountOrNone(*count).value_or(r.count);
    return r;
}

QString removalDoneText(const QString &displayName, int removedBots)
{
    // Zero or a negative number selects the plain text, so the message never claims bots that were
    // not removed.
    if (removedBots <= 0)
        return QStringLiteral("已删除主机「%1」").arg(displayName);
    return QStringLiteral("已删除「%1」并移除 %2 只本地 Bot").arg(displayName).arg(removedBots);
}

} // namespace orvane::localhosts::console
