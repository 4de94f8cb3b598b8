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
#include "core/time/clock.h"
#include "core/wiring/media_bridge_provider.h"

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

} // namespace

QString DesktopLocalHostController::pickTitle()
{
    return QStringLiteral("选择本地工作区目录");
}

QString DesktopLocalHostController::trayChannelName()
{
    return QStringLiteral("orvane/desktop_tray");
}

DesktopLocalHostController::DesktopLocalHostController() = default;
DesktopLocalHostController::~DesktopLocalHostController() = default;

DesktopLocalHostRuntimeState DesktopLocalHostController::build(Ref &)
{
    DesktopLocalHostRuntimeState first;
    first.displayName = defaultLocalHostDisplayName();
    return first;
}

QString DesktopLocalHostController::tokenService()
{
    return QStringLiteral("orvane_client.local_host");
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
}

QCoro::Task<> DesktopLocalHostController::setEnabled(bool)
{
    co_return;
}

QCoro::Task<> DesktopLocalHostController::renameHost(QString)
{
    co_return;
}

QCoro::Task<int> DesktopLocalHostController::deleteCurrentHost(bool, QString)
{
    co_return 0;
}

void DesktopLocalHostController::pauseBot(const QString &botId)
{
    sendCommand(QStringLiteral("pause_bot"), QStringLiteral("botId"), botId);
}

void DesktopLocalHostController::resumeBot(const QString &botId)
{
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

QCoro::Task<> DesktopLocalHostController::restartDaemon()
{
    co_return;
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
