/*
 * Keeps the console's view in step with three sources: connectivity, this computer's host state
 * and the account's host list. build subscribes to them, the follow methods store what arrives,
 * and publish works out the view and the four row lists from those stored copies. Most user
 * actions are checked and handed to the host's notifier, and the view changes when new state comes
 * back through the listeners. Removing a host takes two steps: startRemoval stores a pending
 * removal and asks, then answerRemoval runs it. A refusal over bound bots leads to one more
 * question, and the attempt after it is forced.
 */
#include "features/local_hosts/application/console/local_host_console_controller.h"

#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "features/bots/api/bot_runtime.h"
#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "features/local_hosts/api/local_host_repository.h"
#include "features/local_hosts/api/local_hosts_controller.h"
#include "features/local_hosts/application/console/local_host_console_rules.h"
#include "features/orvanes/api/orvane_providers.h"

#include <QPointer>

namespace orvane::localhosts {

namespace {

// The error code that executeRemoval answers with a second question in place of a failure.
const QString kHasBoundBots = QStringLiteral("LOCAL_HOST_HAS_BOUND_BOTS");

template <typename Row> QVariant asRow(const Row &r)
{
    return QVariant::fromValue(r);
}

} // namespace

// Each list is keyed by the value that identifies its row while the rest changes (engine, bot id,
// path, host id), and hands the whole row out under "row".
LocalHostConsoleController::LocalHostConsoleController()
    : m_engines([](const HostEngineRow &r) { return r.engine; }, {{"row", asRow<HostEngineRow>}}),
      m_bots([](const HostBotRow &r) { return r.botId; }, {{"row", asRow<HostBotRow>}}),
      m_workspaces([](const HostWorkspaceRow &r) { return r.path; }, {{"row", asRow<HostWorkspaceRow>}}),
      m_others([](const HostRemoteRow &r) { return r.hostId; }, {{"row", asRow<HostRemoteRow>}})
{}

LocalHostConsoleController::~LocalHostConsoleController() = default;

quint64 LocalHostConsoleController::build(Ref &ref)
{
    // Turns null when the controller is destroyed, so a listener called later does nothing.
    QPointer<LocalHostConsoleController> self(this);
    // Stored before the listeners below are set up, because publish reads it whichever source
    // calls first.
    m_online = ref.read(appConnectivityOnlineProvider);
    ref.listen(appConnectivityOnlineProvider, [self](const bool &online) {
        if (self)
            self->followOnline(online);
    });
    ref.listen(
        desktopLocalHostProvider,
        [self](const DesktopLocalHostRuntimeState &state) {
            if (self)
                self->followHost(state);
        },
        true);
    ref.listen(
        localHostsProvider,
        [self](const AsyncValue<QList<LocalHostSummary>> &hosts) {
            if (self)
                self->followHosts(hosts);
        },
        true);
    // The number differs from that of the build before.
    return ++m_revision;
}

void LocalHostConsoleController::followHost(const DesktopLocalHostRuntimeState &state)
{
    m_host = state;
    publish();
}

void LocalHostConsoleController::followOnline(bool online)
{
    // An unchanged value would only rebuild the same rows.
    if (online == m_online)
        return;
    m_online = online;
    publish();
}

void LocalHostConsoleController::followHosts(const AsyncValue<QList<LocalHostSummary>> &value)
{
    // Without data in the value the stored list stays, so the hosts remain on screen through a
    // reload or a failure.
    if (const QList<LocalHostSummary> *hosts = value.valueOrNull()) {
        m_hosts = *hosts;
        m_hostsHaveData = true;
    }
    m_hostsLoading = value.isLoading();
    m_hostsFailed = value.hasError();
    // Success and failure both end the spinner; only a value that is still loading keeps it
    // turning.
    if (m_refreshing && !value.isLoading()) {
        m_refreshing = false;
        emit refreshingChanged();
    }
    publish();
}

// Rebuilds everything from the stored copies, so it can be called after any change to them, in any
// order.
void LocalHostConsoleController::publish()
{
    console::HostsSnapshot snapshot{m_hosts, m_hostsHaveData, m_hostsLoading, m_hostsFailed};
    const std::optional<LocalHostSummary> mine = console::findThisComputer(m_host, m_hosts);
    const bool removingMine = mine && m_removingIds.contains(mine->id);
    HostConsoleView next = console::consoleView(m_online, m_host, snapshot, removingMine);

    // A daemon last reported as connected does not count as such while the app is offline.
    const bool connected = m_online && m_host.connected;
    std::vector<HostEngineRow> engines;
    std::vector<HostBotRow> bots;
    std::vector<HostWorkspaceRow> workspaces;
    std::vector<HostRemoteRow> others;
    // With the details hidden the vectors stay empty, and applying them below empties the lists.
    if (next.showDetails) {
        for (const LocalHostEngineInfo &e : m_host.engines)
            engines.push_back(console::engineRow(e));
        for (const LocalHostRunningBot &b : m_host.runningBots)
            bots.push_back(console::botRow(b, connected));
        for (const LocalHostWorkspace &w : m_host.workspaces)
            workspaces.push_back(console::workspaceRow(w));
    }
    // Other hosts get rows in mode 2 alone; in any other mode their list is emptied.
    if (next.othersMode == 2)
        for (const LocalHostSummary &h : console::otherHosts(m_host, m_hosts))
            others.push_back(console::remoteRow(h, m_online, m_removingIds.contains(h.id)));
    // The lists are updated before viewChanged is emitted, so its handlers find rows and view from
    // the same state.
    m_engines.apply(std::move(engines));
    m_bots.apply(std::move(bots));
    m_workspaces.apply(std::move(workspaces));
    m_others.apply(std::move(others));
    if (next != m_view) {
        m_view = next;
        emit viewChanged();
    }
}

void LocalHostConsoleController::setHostingEnabled(bool enabled)
{
    // A switch made while the host is busy is dropped, not queued.
    if (!mounted() || !m_online || m_host.busy || !m_host.supported)
        return;
    if (auto *host = ref().notifier(desktopLocalHostProvider))
        spawnDetached(this, host->setEnabled(enabled), "switch local hosting");
}

void LocalHostConsoleController::rename(const QString &name)
{
    const QString trimmed = name.trimmed();
    // A blank name is ignored, and " Den " is passed on as "Den". Unlike the switch, renaming is
    // not held back while offline.
    if (!mounted() || trimmed.isEmpty())
        return;
    if (auto *host = ref().notifier(desktopLocalHostProvider))
        spawnDetached(this, host->renameHost(trimmed), "rename this computer");
}

void LocalHostConsoleController::refresh()
{
    if (!mounted())
        return;
    if (m_host.supported && m_host.enabled)
        rescan();
    // Set before the list is reloaded, because followHosts is what clears it. A second refresh
    // meanwhile reloads again without a second signal.
    if (!m_refreshing) {
        m_refreshing = true;
        emit refreshingChanged();
    }
    // Comes before the read below, so followHosts gets the state after the invalidation: if that
    // is loading, the spinner keeps turning, otherwise it stops at once.
    ref().invalidate(localHostsProvider);
    // The spinner stops once the list has loaded again (followHosts).
    followHosts(ref().read(localHostsProvider));
}

void LocalHostConsoleController::rescan()
{
    if (!mounted())
        return;
    if (auto *host = ref().notifier(desktopLocalHostProvider))
        host->rescan();
}

void LocalHostConsoleController::restartDaemon()
{
    if (!mounted())
        return;
    // A failure shows in the host state's error.
    if (auto *host = ref().notifier(desktopLocalHostProvider))
        spawnDetached(this, host->restartDaemon(), "restart the host daemon");
}

void LocalHostConsoleController::addWorkspace()
{
    if (!mounted())
        return;
    // Asks for a failure to be reported, which the other detached calls here do not.
    if (auto *host = ref().notifier(desktopLocalHostProvider))
        spawnDetached(this, host->pickAndAddWorkspace(), "add a workspace", DetachedFailure::Report);
}

void LocalHostConsoleController::removeWorkspace(const QString &path)
{
    if (!mounted())
        return;
    if (auto *host = ref().notifier(desktopLocalHostProvider))
        host->removeWorkspace(path);
}

void LocalHostConsoleController::pauseOrResume(const QString &botId)
{
    if (!mounted())
        return;
    auto *host = ref().notifier(desktopLocalHostProvider);
    if (!host)
        return;
    // Decides by the last host state received. A paused bot is resumed; any other one is paused,
    // including a bot in "error" or an id that is not in the list.
    for (const LocalHostRunningBot &b : m_host.runningBots)
        if (b.botId == botId && b.isPaused()) {
            host->resumeBot(botId);
            return;
        }
    host->pauseBot(botId);
}

void LocalHostConsoleController::restartBot(const QString &botId)
{
    if (!mounted())
        return;
    if (auto *host = ref().notifier(desktopLocalHostProvider))
        host->restartBot(botId);
}

void LocalHostConsoleController::toggleLog()
{
    m_logExpanded = !m_logExpanded;
    emit logExpandedChanged();
}

void LocalHostConsoleController::removeThisComputer()
{
    if (!m_online || m_host.busy)
        return;
    // The removal works on the account's entry for this computer, which carries the id and the
    // bound bots. Without a matching entry nothing happens.
    if (const std::optional<LocalHostSummary> mine = console::findThisComputer(m_host, m_hosts))
        startRemoval(*mine, true);
}

void LocalHostConsoleController::removeHost(const QString &hostId)
{
    if (!m_online)
        return;
    for (const LocalHostSummary &h : m_hosts)
        if (h.id == hostId) {
            startRemoval(h, false);
            // Leaves at once, so the loop does not go on over m_hosts after the signal was
            // emitted. An unknown id is ignored.
            return;
        }
}

void LocalHostConsoleController::startRemoval(const LocalHostSummary &host, bool thisComputer)
{
    if (m_removingIds.contains(host.id))
        return;
    const console::RemovalPlan plan = console::removalPlan(host);
    // Stored before the signal, so a handler may answer straight away. There is one slot: a new
    // request replaces an unanswered one.
    m_pending = PendingRemoval{host.id, host.displayName, thisComputer, plan.force, plan.spaces};
    emit removalConfirmationNeeded(
        console::removalPrompt(host.id, host.displayName, thisComputer, host.boundBots, plan.affected));
}

void LocalHostConsoleController::answerRemoval(bool confirmed)
{
    // Emptied whatever the answer is, so a refusal forgets the removal and a repeated answer finds
    // nothing to run.
    std::optional<PendingRemoval> pending = std::exchange(m_pending, std::nullopt);
    // The host is checked again because its removal may have begun between the question and the
    // answer.
    if (!confirmed || !pending || !mounted() || m_removingIds.contains(pending->hostId))
        return;
    runAction(m_removal, this, &LocalHostConsoleController::executeRemoval, std::move(*pending));
}

void LocalHostConsoleController::setRemoving(const QString &hostId, bool removing)
{
    // Worked out before the insert below, which would hide whether the id is new. remove() itself
    // tells whether the id was there, so publish runs on real changes only.
    const bool changed = removing ? !m_removingIds.contains(hostId) : m_removingIds.remove(hostId);
    if (removing)
        m_removingIds.insert(hostId);
    if (changed)
        publish();
}

// Takes the removal by value, so it outlives the suspension while the request runs.
QCoro::Task<> LocalHostConsoleController::executeRemoval(PendingRemoval removal)
{
    QPointer<LocalHostConsoleController> self(this);
    setRemoving(removal.hostId, true);
    std::optional<console::BoundBotsRefusal> refusal;
    int removed = 0;
    try {
        if (removal.thisComputer) {
            auto *host = ref().notifier(desktopLocalHostProvider);
            // The throw lands in the catch-all below, which takes the mark off the host before
            // passing the failure on.
            if (!host)
                throw std::runtime_error("this computer's host is not available");
            removed = co_await host->deleteCurrentHost(removal.force, removal.hostId);
        } else {
            const std::shared_ptr<LocalHostRepository> repository = ref().read(localHostRepositoryProvider);
            removed = co_await repository->remove(removal.hostId, removal.force);
        }
    } catch (const ApiException &e) {
        // The controller may be gone after the wait, so the error is passed on without touching a
        // member; `self` has to be tested before mounted().
        if (!self || !mounted())
            throw;
        // Unmarked before the second question too, since answerRemoval turns down a host that is
        // still marked.
        setRemoving(removal.hostId, false);
        // A forced attempt is not asked about again, so one removal makes two requests at most.
        if (e.code() != kHasBoundBots || removal.force)
            throw;
        refusal = console::readBoundBotsRefusal(e.details());
    } catch (...) {
        if (self && mounted())
            setRemoving(removal.hostId, false);
        throw;
    }
    if (!self || !mounted())
        co_return;
    if (refusal) {
        // Asked again with the bots the service named; the next try is forced.
        PendingRemoval again = removal;
        // The bots' spaces are merged without empty ids or duplicates: a plan with A and refused
        // bots in A, B and no space gives A and B. These are the spaces reloaded after success.
        again.force = true;
        for (const LocalHostBoundBot &b : refusal->bots)
            if (!b.orvaneId.isEmpty() && !again.spaces.contains(b.orvaneId))
                again.spaces.push_back(b.orvaneId);
        m_pending = again;
        // At least one bot is shown as affected, even if the refusal gives a count of 0.
        emit removalConfirmationNeeded(console::removalPrompt(removal.hostId, removal.displayName, removal.thisComputer,
                                                              refusal->bots, std::max(refusal->count, 1)));
        co_return;
    }
    ref().invalidate(localHostsProvider);
    // Bots and details of the affected spaces are loaded afresh, as the removal may have changed
    // them.
    for (const QString &space : removal.spaces) {
        ref().invalidate(bots::orvaneBotsRuntimeProvider(space));
        ref().invalidate(orvaneDetailProvider(space));
    }
    // A success says so only in the action's note: success toasts are not shown.
    m_removal.setNote(console::removalDoneText(removal.displayName, removed));
    setRemoving(removal.hostId, false);
}

} // namespace orvane::localhosts
