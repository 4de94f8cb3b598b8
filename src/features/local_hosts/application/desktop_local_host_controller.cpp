#include "features/local_hosts/api/desktop_local_host_controller.h"

#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"

#include <QUrl>

namespace orvane::localhosts {

namespace {

class NoDaemon final : public LocalHostDaemonCommands {
public:
    void send(const QString &, const QVariantMap &) override {}
};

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

const Provider<LocalHostDaemonCommands> localHostDaemonCommandsProvider{
    "localHostDaemonCommands",
    [](Ref &) -> std::shared_ptr<LocalHostDaemonCommands> { return std::make_shared<NoDaemon>(); }};

QString DesktopLocalHostController::pickTitle()
{
    return QStringLiteral("选择本地工作区目录");
}

QString DesktopLocalHostController::trayChannelName()
{
    return QStringLiteral("orvane/desktop_tray");
}

QCoro::Task<std::optional<QString>> DesktopLocalHostController::pickAndAddWorkspace() const
{
    // Held across the dialogs: the controller may be replaced meanwhile.
    const std::shared_ptr<MediaBridge> media = m_media;
    const std::shared_ptr<LocalHostDaemonCommands> daemon = m_daemon;
    auto asking = askTray(pickTitle());
    std::optional<QString> chosen = co_await asking;
    if (!chosen) {
        auto picking = media->pickDirectory(pickTitle());
        chosen = co_await picking;
    }
    const QString path = chosen ? folderPathOf(*chosen) : QString();
    if (path.isEmpty())
        co_return std::nullopt;
    daemon->send(QStringLiteral("add_workspace"), QVariantMap{{QStringLiteral("path"), path}});
    co_return path;
}

} // namespace orvane::localhosts
