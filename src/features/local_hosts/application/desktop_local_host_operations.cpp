// What the console and the bot pages ask of this computer's host: the
// switch, the name, the removal of its record, the daemon's commands, a
// folder to work in and a manual restart.
#include "features/local_hosts/api/desktop_local_host_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/errors/client_errors.h"
#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"
#include "core/media/media_bridge.h"
#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/bots/api/bot_repository.h"
#include "features/bots/api/bot_runtime.h"
#include "features/local_hosts/api/local_host_repository.h"
#include "features/local_hosts/application/desktop_local_host_internal.h"
#include "features/local_hosts/application/host_daemon_process.h"
#include "features/local_hosts/domain/host_prefs.h"

#include <QUrl>
#include <boost/json.hpp>

namespace orvane::localhosts {

namespace {

// A file URL becomes its local path, any other URL its path part.
QString folderPathOf(const QString &answer)
{
    const QString text = answer.trimmed();
    if (!text.contains(QLatin1String("://")))
        return text;
    const QUrl url(text);
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

// The tray's folder dialog; any failure counts as no choice.
QCoro::Task<std::optional<QString>> askTray(QString title)
{
    QVariant answer;
    try {
        auto asking = ChannelRegistry::instance().invokeMethod(DesktopLocalHostController::trayChannelName(),
                                                               QStringLiteral("pickDirectory"),
                                                               QVariantMap{{QStringLiteral("title"), title}});
        answer = co_await asking;
    } catch (...) {
        co_return std::nullopt;
    }
    const std::optional<QString> text = variantString(answer);
    if (!text || text->trimmed().isEmpty())
        co_return std::nullopt;
    co_return *text;
}

struct EnableFailure {
    bool enabled;
    QString error;
};

// A refusal the service gave while it could be reached switches hosting
// off; a failure to reach it keeps hosting on until the network returns.
EnableFailure enableFailure(const std::exception_ptr &failure, bool online)
{
    const EnableFailure offline{true, QStringLiteral("当前网络离线，恢复联网后将自动上线本机引擎。")};
    if (!online)
        return offline;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        if (e.httpStatus() && e.code() != QLatin1String("NETWORK_ERROR"))
            return {false, e.userMessage()};
        return offline;
    } catch (const SocketException &) {
        return offline;
    } catch (...) {
        return {false, detail::failureText(failure)};
    }
}

} // namespace

QString DesktopLocalHostController::pickTitle()
{
    return QStringLiteral("选择本地工作区目录");
}

QString DesktopLocalHostController::trayChannelName()
{
    return QStringLiteral("orvane/desktop_tray");
}

void DesktopLocalHostController::sendCommand(const QString &cmd, const QString &key, const QString &value)
{
    boost::json::object command;
    command["cmd"] = cmd.toStdString();
    if (!key.isEmpty())
        command[key.toStdString()] = value.toStdString();
    const QByteArray line = QByteArray::fromStdString(boost::json::serialize(command));
    if (m_commandTap)
        m_commandTap(line);
    if (m_daemon)
        m_daemon->writeLine(line);
}

QCoro::Task<> DesktopLocalHostController::setEnabled(bool enabled)
{
    QPointer<DesktopLocalHostController> self(this);
    adoptPublishedState();
    if (!m_live.supported || m_live.busy || m_disposed)
        co_return;
    m_live.busy = true;
    m_live.error.reset();
    commit();
    std::exception_ptr failure;
    try {
        if (!enabled) {
            cancelStartupRetry();
            co_await stopProcess(true);
            if (!self || m_disposed)
                co_return;
            if (const std::optional<QString> hostId = m_live.hostId) {
                try {
                    const std::shared_ptr<LocalHostRepository> repository = this->repository();
                    auto updating = repository->update(*hostId, LocalHostUpdate{.displayName = {}, .enabled = false});
                    co_await updating;
                } catch (...) {
                    // The service learns it at the next check-in at the latest.
                }
                if (!self || m_disposed)
                    co_return;
            }
            m_live.enabled = false;
            m_live.connected = false;
            m_live.busy = false;
            m_live.runningBots.clear();
            commit();
            co_await savePrefs();
            if (!self || m_disposed)
                co_return;
            invalidateHosts();
        } else {
            m_live.enabled = true;
            commit();
            co_await savePrefs();
            if (!self || m_disposed)
                co_return;
            co_await ensureRegisteredAndStart();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self || m_disposed)
        co_return;
    const EnableFailure outcome = enableFailure(failure, online());
    m_live.enabled = outcome.enabled;
    m_live.busy = false;
    m_live.error = outcome.error;
    commit();
    co_await savePrefs();
}

QCoro::Task<> DesktopLocalHostController::renameHost(QString name)
{
    QPointer<DesktopLocalHostController> self(this);
    adoptPublishedState();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kMaxHostNameLength || m_disposed)
        co_return;
    m_live.displayName = trimmed;
    commit();
    co_await savePrefs();
    if (!self || m_disposed)
        co_return;
    const std::optional<QString> hostId = m_live.hostId;
    if (!hostId)
        co_return;
    try {
        const std::shared_ptr<LocalHostRepository> repository = this->repository();
        auto updating = repository->update(*hostId, LocalHostUpdate{.displayName = trimmed, .enabled = {}});
        co_await updating;
    } catch (...) {
        // The name stays here; the next registration carries it.
    }
    if (self)
        self->invalidateHosts();
}

QCoro::Task<int> DesktopLocalHostController::deleteCurrentHost(bool force, QString hostId)
{
    QPointer<DesktopLocalHostController> self(this);
    adoptPublishedState();
    if (!m_live.supported || m_live.busy || m_disposed)
        co_return 0;
    cancelStartupRetry();
    m_live.busy = true;
    m_live.error.reset();
    commit();
    co_await stopProcess(false);
    if (!self || m_disposed)
        co_return 0;
    int removed = 0;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<LocalHostRepository> repository = this->repository();
        auto removing = repository->remove(hostId, force);
        removed = co_await removing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return 0;
    if (failure) {
        if (m_disposed)
            std::rethrow_exception(failure);
        m_live.busy = false;
        commit();
        // The record stays and so does hosting: the daemon goes on working.
        if (m_live.enabled) {
            std::exception_ptr startFailure;
            try {
                co_await ensureRegisteredAndStart();
            } catch (...) {
                startFailure = std::current_exception();
            }
            if (self && !m_disposed && startFailure) {
                m_live.error = detail::failureText(startFailure);
                commit();
                scheduleStartupRetry();
            }
        }
        std::rethrow_exception(failure);
    }
    co_await forgetHostToken();
    if (!self || m_disposed)
        co_return removed;
    m_live.enabled = false;
    m_live.connected = false;
    m_live.busy = false;
    m_live.hostId.reset();
    m_live.engines.clear();
    m_live.workspaces.clear();
    m_live.runningBots.clear();
    commit();
    co_await savePrefs();
    if (!self || m_disposed)
        co_return removed;
    syncTray();
    invalidateHosts();
    co_return removed;
}

void DesktopLocalHostController::syncRemoteBotStatus(const QString &botId, bool active)
{
    adoptPublishedState();
    if (!mounted())
        return;
    std::optional<QString> orvaneId;
    for (const LocalHostRunningBot &bot : m_live.runningBots) {
        if (bot.botId == botId) {
            orvaneId = bot.orvaneId;
            break;
        }
    }
    if (!orvaneId || orvaneId->isEmpty())
        return;
    const std::shared_ptr<bots::BotRepository> repository = ref().read(bots::botRepositoryProvider);
    spawnDetached(this,
                  reportBotStatus(QPointer<DesktopLocalHostController>(this), repository, *orvaneId, botId, active),
                  "sync local bot status");
}

QCoro::Task<> DesktopLocalHostController::reportBotStatus(QPointer<DesktopLocalHostController> self,
                                                          std::shared_ptr<bots::BotRepository> repository,
                                                          QString orvaneId, QString botId, bool active)
{
    try {
        bots::BotUpdateRequest request;
        request.status = active ? bots::OrvaneBotStatus::active : bots::OrvaneBotStatus::disabled;
        auto updating = repository->update(orvaneId, botId, request);
        co_await updating;
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("同步本地 Bot 状态到服务端失败：") +
                                   NetworkFailure::describe(std::current_exception()));
        co_return;
    }
    if (self && !self->m_disposed && self->mounted())
        self->ref().invalidate(bots::orvaneBotsRuntimeProvider(orvaneId));
}

void DesktopLocalHostController::pauseBot(const QString &botId)
{
    syncRemoteBotStatus(botId, false);
    sendCommand(QStringLiteral("pause_bot"), QStringLiteral("botId"), botId);
}

void DesktopLocalHostController::resumeBot(const QString &botId)
{
    adoptPublishedState();
    syncRemoteBotStatus(botId, true);
    if (!m_daemon && m_live.enabled && !m_live.busy) {
        spawnDetached(this, startShowingFailure(), "resume local host");
        return;
    }
    sendCommand(QStringLiteral("resume_bot"), QStringLiteral("botId"), botId);
}

void DesktopLocalHostController::restartBot(const QString &botId)
{
    sendCommand(QStringLiteral("restart_bot"), QStringLiteral("botId"), botId);
}

void DesktopLocalHostController::rescan()
{
    sendCommand(QStringLiteral("rescan"));
}

void DesktopLocalHostController::removeWorkspace(const QString &path)
{
    sendCommand(QStringLiteral("remove_workspace"), QStringLiteral("path"), path);
}

QCoro::Task<> DesktopLocalHostController::startShowingFailure()
{
    QPointer<DesktopLocalHostController> self(this);
    std::exception_ptr failure;
    try {
        co_await ensureRegisteredAndStart();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (self && !m_disposed) {
        m_live.error = detail::failureText(failure);
        commit();
    }
    std::rethrow_exception(failure);
}

QCoro::Task<> DesktopLocalHostController::restartDaemon()
{
    adoptPublishedState();
    if (!m_live.enabled || m_disposed)
        co_return;
    co_await startShowingFailure();
}

QCoro::Task<std::optional<QString>> DesktopLocalHostController::pickAndAddWorkspace()
{
    QPointer<DesktopLocalHostController> self(this);
    // Held across the dialogs: the controller may be replaced meanwhile.
    const std::shared_ptr<MediaBridge> media = ref().read(mediaBridgeProvider);
    auto asking = askTray(pickTitle());
    std::optional<QString> chosen = co_await asking;
    if (!chosen) {
        auto picking = media->pickDirectory(pickTitle());
        chosen = co_await picking;
    }
    const QString path = chosen ? folderPathOf(*chosen) : QString();
    if (path.isEmpty())
        co_return std::nullopt;
    if (self)
        self->sendCommand(QStringLiteral("add_workspace"), QStringLiteral("path"), path);
    co_return path;
}

} // namespace orvane::localhosts
