#pragma once

// This computer's local host as the bot pages reach it: choosing a folder of
// this computer and handing it to the host daemon as a workspace. The
// daemon's input sits behind LocalHostDaemonCommands.

#include "core/media/media_bridge.h"
#include "core/providers/provider.h"
#include "core/wiring/media_bridge_provider.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::localhosts {

// The command input of this computer's running host daemon.
class LocalHostDaemonCommands {
public:
    virtual ~LocalHostDaemonCommands() = default;
    // One command of `type` with its fields; dropped without notice while
    // no daemon is running.
    virtual void send(const QString &type, const QVariantMap &fields) = 0;
};

// The daemon this client runs; it runs none yet, so every command is dropped.
extern const Provider<LocalHostDaemonCommands> localHostDaemonCommandsProvider;

class DesktopLocalHostController {
public:
    DesktopLocalHostController(std::shared_ptr<MediaBridge> media, std::shared_ptr<LocalHostDaemonCommands> daemon)
        : m_media(std::move(media)), m_daemon(std::move(daemon))
    {}

    // Lets the user choose a folder of this computer: the desktop tray's own
    // dialog first (its failure, a cancel or a blank answer is no choice),
    // then the file picker, both titled pickTitle(). A chosen folder is sent
    // to the daemon as "add_workspace" {path} and its trimmed path returned;
    // nothing without a choice. A failure of the file picker passes on
    // (MediaBridgeException, e.g. UNSUPPORTED without a folder dialog).
    QCoro::Task<std::optional<QString>> pickAndAddWorkspace() const;

    static QString pickTitle();       // "选择本地工作区目录"
    static QString trayChannelName(); // "orvane/desktop_tray"

private:
    std::shared_ptr<MediaBridge> m_media;
    std::shared_ptr<LocalHostDaemonCommands> m_daemon;
};

inline const Provider<DesktopLocalHostController> desktopLocalHostProvider{
    "desktopLocalHost", [](Ref &ref) {
        return std::make_shared<DesktopLocalHostController>(ref.watch(mediaBridgeProvider),
                                                            ref.watch(localHostDaemonCommandsProvider));
    }};

} // namespace orvane::localhosts
