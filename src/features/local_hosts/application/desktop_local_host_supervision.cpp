// The host daemon as a supervised child: the binding to the signed-in user,
// the launch, its output turned into the live state, its exit, the probe,
// the start-up back-off, the return of the network, the tray and the quit.
#include "features/local_hosts/api/desktop_local_host_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"
#include "core/networking/networking_providers.h"
#include "core/platform/desktop_tray_channel.h"
#include "core/platform/platform_channels.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"
#include "features/local_hosts/api/local_host_repository.h"
#include "features/local_hosts/api/local_hosts_controller.h"
#include "features/local_hosts/application/desktop_local_host_internal.h"
#include "features/local_hosts/application/host_daemon_process.h"
#include "features/local_hosts/domain/daemon_launch.h"
#include "features/local_hosts/domain/daemon_output.h"
#include "features/local_hosts/domain/host_prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <variant>

namespace orvane::localhosts {

namespace {

// Daemons being stopped by a controller that let go of them (another user,
// the app going): the quit waits for them too.
QList<QPointer<HostDaemonProcess>> &stoppingDaemons()
{
    static QList<QPointer<HostDaemonProcess>> list;
    return list;
}

bool anyDaemonStopping()
{
    QList<QPointer<HostDaemonProcess>> &list = stoppingDaemons();
    list.removeIf([](const QPointer<HostDaemonProcess> &p) { return p.isNull(); });
    return !list.isEmpty();
}

// Stops the daemon and deletes it afterwards; owns it from here on.
QCoro::Task<> stopAndDelete(HostDaemonProcess *process)
{
    QPointer<HostDaemonProcess> guard(process);
    process->setParent(nullptr);
    stoppingDaemons().append(guard);
    auto stopping = process->stop();
    co_await stopping;
    if (guard)
        guard->deleteLater();
}

QCoro::Task<> reportToTray(QVariantMap report)
{
    try {
        auto calling = ChannelRegistry::instance().invokeMethod(desktoptray::channelName(),
                                                                QStringLiteral("setKeepAlive"), report);
        co_await calling;
    } catch (...) {
        // The tray is a courtesy; without one nothing is shown.
    }
}

QString absoluteAgainst(const QString &path, const QString &directory)
{
    return QFileInfo(path).isAbsolute() ? path : QDir(directory).absoluteFilePath(path);
}

} // namespace

DesktopLocalHostController::DesktopLocalHostController() = default;

DesktopLocalHostController::~DesktopLocalHostController()
{
    dispose();
}

DesktopLocalHostRuntimeState DesktopLocalHostController::build(Ref &ref)
{
    const std::shared_ptr<std::optional<QString>> watchedUser = ref.watch(sessionUserIdProvider);
    const std::optional<QString> userId = watchedUser ? *watchedUser : std::nullopt;

    m_building = true;
    m_disposed = false;
    m_fingerprint.clear();
    m_hostToken.reset();
    m_tokenOnlyInFile = false;
    m_lastAppVersion.clear();
    m_prefsFile.clear();
    m_userDirectory.clear();
    m_recentStderr.clear();
    m_retriesScheduled = 0;
    m_probeTimer = Clock::instance().createTimer();
    m_probeTimer->setSingleShot(true);
    m_retryTimer = Clock::instance().createTimer();
    m_retryTimer->setSingleShot(true);
    m_publishTimer = Clock::instance().createTimer();
    m_publishTimer->setSingleShot(true);
    m_publishTimer->setCallback([this] { commit(); });
    m_repository = ref.read(localHostRepositoryProvider);

    QPointer<DesktopLocalHostController> self(this);
    ref.onDispose([self] {
        if (self)
            self->dispose();
    });
    bindTrayChannel();

    m_live = DesktopLocalHostRuntimeState{};
    m_live.displayName = displayNameFromHostName(QHostInfo::localHostName());
    if (userId && !userId->isEmpty()) {
        m_userId = *userId;
        m_lastOnline = ref.read(appConnectivityOnlineProvider);
        ref.listen(appConnectivityOnlineProvider, [self](const bool &online) {
            if (self)
                self->onOnlineChanged(online);
        });
        spawnDetached(this, initPrefsAndMaybeStart(), "load local host");
    } else {
        m_userId.clear();
        m_live.initialized = true;
    }
    m_building = false;
    m_bound = true;
    return m_live;
}

void DesktopLocalHostController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    cancelStartupRetry();
    if (m_probeTimer)
        m_probeTimer->stop();
    if (m_publishTimer)
        m_publishTimer->stop();
    desktoptray::clearClientHandler();
    if (HostDaemonProcess *process = m_daemon.data()) {
        m_daemon = nullptr;
        process->disconnect(this);
        spawnDetached(process, stopAndDelete(process), "stop host daemon");
    }
    // Nothing runs for this binding any more.
    spawnDetached(nullptr,
                  reportToTray(QVariantMap{{QStringLiteral("enabled"), false},
                                           {QStringLiteral("online"), false},
                                           {QStringLiteral("runningBots"), 0}}),
                  "report to tray");
}

void DesktopLocalHostController::commit()
{
    if (m_publishTimer)
        m_publishTimer->stop();
    if (m_building || m_disposed)
        return;
    m_lastPublishMs = Clock::instance().monotonicMs();
    setState(m_live);
}

void DesktopLocalHostController::commitSoon()
{
    if (m_building || m_disposed || !m_publishTimer || m_publishTimer->isActive())
        return;
    const qint64 since = Clock::instance().monotonicMs() - m_lastPublishMs;
    m_publishTimer->start(std::max<qint64>(0, detail::kFrameMs - since));
}

void DesktopLocalHostController::adoptPublishedState()
{
    if (!m_bound)
        m_live = state();
}

std::shared_ptr<LocalHostRepository> DesktopLocalHostController::repository()
{
    if (!m_repository && mounted())
        m_repository = ref().read(localHostRepositoryProvider);
    if (!m_repository)
        throw StateError(QStringLiteral("本机主机尚未就绪"));
    return m_repository;
}

bool DesktopLocalHostController::online() const
{
    return m_lastOnline;
}

void DesktopLocalHostController::invalidateHosts()
{
    if (!m_disposed && mounted())
        ref().invalidate(localHostsProvider);
}

QCoro::Task<> DesktopLocalHostController::ensureRegisteredAndStart()
{
    QPointer<DesktopLocalHostController> self(this);
    if (m_disposed)
        co_return;
    m_live.busy = true;
    m_live.error.reset();
    commit();
    try {
        co_await registerHost();
        if (!self || m_disposed)
            co_return;
        co_await startProcess();
        if (!self || m_disposed)
            co_return;
    } catch (...) {
        if (self && !m_disposed) {
            m_live.busy = false;
            commit();
        }
        throw;
    }
    invalidateHosts();
    m_live.busy = false;
    commit();
}

QCoro::Task<> DesktopLocalHostController::startProcess()
{
    QPointer<DesktopLocalHostController> self(this);
    co_await stopProcess(false);
    if (!self || m_disposed)
        co_return;
    if (!m_hostToken || m_hostToken->isEmpty())
        throw StateError(QStringLiteral("缺少主机连接凭证，请重新开启本机遥控。"));

    const QString apiBase = mounted() ? ref().read(appConfigProvider)->apiBase() : QString();
    const DaemonEnvironment environment(QProcess::systemEnvironment());
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString currentDirectory = QDir::currentPath();
    const FileExists exists = [](const QString &path) { return QFileInfo::exists(path); };
    const LinkResolver resolveLinks = [](const QString &path) {
        const QFileInfo info(path);
        return info.exists() ? info.canonicalFilePath() : path;
    };
    const WorkingFolderSearch workingFolder =
        detail::isDevelopmentService(apiBase) ? WorkingFolderSearch::Search : WorkingFolderSearch::Skip;

    const std::optional<QString> bridge =
        resolveDesktopBridgeEntryScript(currentDirectory, environment, executable, exists, workingFolder);
    if (!bridge)
        throw StateError(
            QStringLiteral("未找到内置 local-agent-bridge 运行文件，请先构建 packages/local-agent-bridge。"));
    if (m_userDirectory.isEmpty())
        throw StateError(QStringLiteral("本机主机状态目录尚未初始化，请重新开启本机遥控。"));

    const QString node = resolveDesktopNodeBinary(environment, executable, exists);
    const std::optional<QString> mcp =
        resolveDesktopMcpEntryScript(currentDirectory, environment, executable, exists, workingFolder);
    HostDaemonLaunch launch;
    launch.program = node;
    launch.arguments = {absoluteAgainst(*bridge, currentDirectory),
                        QStringLiteral("host-daemon"),
                        QStringLiteral("--server"),
                        apiBase,
                        QStringLiteral("--config"),
                        m_userDirectory + QStringLiteral("/bots-config.json"),
                        QStringLiteral("--state-dir"),
                        m_userDirectory,
                        QStringLiteral("--app-version"),
                        m_lastAppVersion.isEmpty() ? QStringLiteral("unknown") : m_lastAppVersion};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_HOST_TOKEN"), *m_hostToken);
    if (mcp)
        env.insert(QStringLiteral("ORVANE_MCP_ENTRY_PATH"), absoluteAgainst(*mcp, currentDirectory));
    else
        env.remove(QStringLiteral("ORVANE_MCP_ENTRY_PATH")); // an override that led nowhere
    env.insert(QStringLiteral("PATH"), buildDesktopDaemonPath(environment, node, resolveLinks));
    env.remove(QStringLiteral("NODE_USE_ENV_PROXY"));
    launch.environment = env;

    auto *process = new HostDaemonProcess(this);
    QPointer<HostDaemonProcess> child(process);
    connect(process, &HostDaemonProcess::stdoutLine, this,
            [this, child](const QString &line) { handleDaemonLine(child.data(), line); });
    connect(process, &HostDaemonProcess::stderrLine, this,
            [this, child](const QString &line) { handleDaemonStderr(child.data(), line); });
    connect(process, &HostDaemonProcess::lineTruncated, this,
            [this](bool fromStderr) { m_nextLineCut[fromStderr ? 1 : 0] = true; });
    connect(process, &HostDaemonProcess::exited, this, [this, child](int code) { handleExit(child.data(), code); });
    m_nextLineCut[0] = m_nextLineCut[1] = false;
    if (!process->start(launch)) {
        const QString reason = process->errorText();
        delete process;
        throw StateError(QStringLiteral("本机引擎启动失败：") + maskSecret(reason, *m_hostToken));
    }
    m_daemon = process;
    cancelStartupRetry();
    m_recentStderr.clear();
    m_probeTimer->setCallback([this, child] { onProbe(child.data()); });
    m_probeTimer->start(detail::kProbeMs);
    syncTray();
}

QCoro::Task<> DesktopLocalHostController::stopProcess(bool syncTrayAfter)
{
    QPointer<DesktopLocalHostController> self(this);
    if (m_probeTimer)
        m_probeTimer->stop();
    HostDaemonProcess *process = m_daemon.data();
    m_daemon = nullptr;
    if (process) {
        // What it says while it goes is still logged; its exit is not reported.
        QPointer<HostDaemonProcess> stopped(process);
        auto stopping = stopAndDelete(process);
        co_await stopping;
        if (!self)
            co_return;
        if (stopped)
            stopped->disconnect(this);
    }
    if (syncTrayAfter && !m_disposed)
        syncTray();
}

void DesktopLocalHostController::handleDaemonLine(HostDaemonProcess *from, const QString &line)
{
    if (m_disposed)
        return;
    const bool cut = std::exchange(m_nextLineCut[0], false);
    if (cut) {
        appendLog(QStringLiteral("[host-daemon] 输出行超过 1 MiB，已截断：") + line.left(200));
        return;
    }
    const DaemonMessage message = readDaemonLine(line);
    if (const auto *state = std::get_if<DaemonHostState>(&message)) {
        if (!from || from != m_daemon)
            return;
        m_probeTimer->stop();
        m_live.connected = state->connected;
        if (state->engines)
            m_live.engines = *state->engines;
        if (state->workspaces)
            m_live.workspaces = *state->workspaces;
        if (state->runningBots)
            m_live.runningBots = *state->runningBots;
        m_live.error.reset();
        commitSoon();
        syncTray();
    } else if (const auto *log = std::get_if<DaemonLog>(&message)) {
        appendLog(log->message);
    } else if (const auto *raw = std::get_if<DaemonRawLine>(&message)) {
        appendLog(raw->text);
    }
}

void DesktopLocalHostController::handleDaemonStderr(HostDaemonProcess *, const QString &line)
{
    if (m_disposed)
        return;
    const bool cut = std::exchange(m_nextLineCut[1], false);
    const QString masked = maskSecret(cut ? line.left(200) : line, m_hostToken.value_or(QString()));
    const QString trimmed = masked.trimmed();
    if (!trimmed.isEmpty()) {
        m_recentStderr.append(trimmed);
        while (m_recentStderr.size() > 6)
            m_recentStderr.removeFirst();
    }
    AppLogger::instance().info(QStringLiteral("[host-daemon] [stderr] ") + masked);
    appendLog(QStringLiteral("[stderr] ") + masked);
}

void DesktopLocalHostController::appendLog(const QString &message)
{
    if (m_disposed)
        return;
    m_live.logs.append(DesktopLocalHostLogEntry{maskSecret(message, m_hostToken.value_or(QString()))});
    if (m_live.logs.size() > 120)
        m_live.logs.remove(0, m_live.logs.size() - 120);
    commitSoon();
}

void DesktopLocalHostController::handleExit(HostDaemonProcess *from, int code)
{
    if (!from || from != m_daemon)
        return;
    m_daemon = nullptr;
    m_probeTimer->stop();
    from->disconnect(this);
    from->deleteLater();
    if (m_disposed)
        return;
    const QString line = QStringLiteral("[host-daemon] 进程已退出（code=%1）").arg(code);
    AppLogger::instance().info(line);
    appendLog(line);
    if (code != 0)
        m_live.error = abnormalExitMessage(code, m_recentStderr);
    m_live.connected = false;
    commit();
    syncTray();
}

void DesktopLocalHostController::onProbe(HostDaemonProcess *from)
{
    if (m_disposed || !from || from != m_daemon || !m_live.enabled || !m_live.engines.isEmpty() || m_live.error)
        return;
    m_live.error = QStringLiteral("本机引擎探测超时，请检查日志或点击「重新探测引擎与工作区」。");
    commit();
}

void DesktopLocalHostController::scheduleStartupRetry()
{
    if (m_disposed || !m_live.enabled || m_daemon || m_retriesScheduled >= kMaxStartupRetries || !m_retryTimer)
        return;
    QPointer<DesktopLocalHostController> self(this);
    m_retryTimer->setCallback([self] {
        if (!self || self->m_disposed || !self->m_live.enabled || self->m_live.busy || self->m_daemon)
            return;
        spawnDetached(self, self->retryStartupIfStillNeeded(), "retry local host start");
    });
    m_retryTimer->start(startupRetryDelayMs(m_retriesScheduled));
    ++m_retriesScheduled;
}

void DesktopLocalHostController::cancelStartupRetry()
{
    if (m_retryTimer)
        m_retryTimer->stop();
    m_retriesScheduled = 0;
}

QCoro::Task<> DesktopLocalHostController::retryStartupIfStillNeeded()
{
    QPointer<DesktopLocalHostController> self(this);
    std::exception_ptr failure;
    try {
        co_await ensureRegisteredAndStart();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self)
        co_return;
    AppLogger::instance().warn(QStringLiteral("桌面端本机主机自动重试启动失败"),
                               maskSecret(NetworkFailure::describe(failure), m_hostToken.value_or(QString())));
    if (m_disposed)
        co_return;
    m_live.error = detail::failureText(failure);
    commit();
    scheduleStartupRetry();
}

void DesktopLocalHostController::onOnlineChanged(bool nowOnline)
{
    const bool wasOnline = std::exchange(m_lastOnline, nowOnline);
    if (wasOnline || !nowOnline || m_disposed)
        return;
    if (!m_live.initialized || !m_live.enabled || m_live.busy)
        return;
    if (m_daemon && m_live.connected)
        return;
    cancelStartupRetry();
    spawnDetached(this, retryStartupIfStillNeeded(), "restart local host");
}

void DesktopLocalHostController::syncTray()
{
    if (m_disposed)
        return;
    spawnDetached(this,
                  reportToTray(QVariantMap{{QStringLiteral("enabled"), m_live.enabled},
                                           {QStringLiteral("online"), m_live.connected},
                                           {QStringLiteral("runningBots"), m_live.activeBotCount()}}),
                  "report to tray");
}

void DesktopLocalHostController::bindTrayChannel()
{
    QPointer<DesktopLocalHostController> self(this);
    desktoptray::setClientHandler([self](QString method, QVariantMap) { return answerTray(self, std::move(method)); });
}

QCoro::Task<QVariant> DesktopLocalHostController::answerTray(QPointer<DesktopLocalHostController> self, QString method)
{
    if (method == QLatin1String("requestQuit")) {
        if (self) {
            auto stopping = self->stopProcess(true);
            co_await stopping;
        }
        // Daemons let go of by an earlier binding may still be on their way.
        while (anyDaemonStopping())
            co_await sleepFor(20);
    }
    co_return QVariant();
}

} // namespace orvane::localhosts
