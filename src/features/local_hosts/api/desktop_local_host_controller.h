#pragma once

// This computer as a local host of the signed-in user: its identity and
// registration, the host daemon run as a supervised child process, the live
// state the daemon reports, and the operations the console and the bot pages
// call. One controller per signed-in user; it supervises the daemon until the
// app quits or the user changes.

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "features/local_hosts/api/desktop_local_host_state.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class ClockTimer;
} // namespace orvane

namespace orvane::bots {
class BotRepository;
} // namespace orvane::bots

namespace orvane::localhosts {

class HostDaemonProcess;
class LocalHostRepository;

class DesktopLocalHostController : public ORVANE_NOTIFIER(DesktopLocalHostRuntimeState) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through desktopLocalHostProvider")

public:
    DesktopLocalHostController();
    ~DesktopLocalHostController() override;

    DesktopLocalHostRuntimeState build(Ref &ref) override;

    // Switches hosting on (register, then start the daemon) or off (stop it
    // and tell the service). Every failure ends up in the state's error.
    QCoro::Task<> setEnabled(bool enabled);
    // Renames this computer: trimmed, 1 to 40 characters, else ignored.
    QCoro::Task<> renameHost(QString name);
    // Removes this computer's host record; the number of bots the service
    // removed with it. Failures pass on (ApiException etc.), after the
    // daemon was started again.
    QCoro::Task<int> deleteCurrentHost(bool force, QString hostId);

    // Commands to the running daemon; dropped while none runs.
    void pauseBot(const QString &botId);
    void resumeBot(const QString &botId);
    void restartBot(const QString &botId);
    void rescan();
    void removeWorkspace(const QString &path);

    // Lets the user choose a folder of this computer: the desktop tray's own
    // dialog first (its failure, a cancel or a blank answer is no choice),
    // then the file picker, both titled pickTitle(). A chosen folder is sent
    // to the daemon as "add_workspace" {path} and its trimmed path returned;
    // nothing without a choice. A failure of the file picker passes on
    // (MediaBridgeException, e.g. UNSUPPORTED without a folder dialog).
    QCoro::Task<std::optional<QString>> pickAndAddWorkspace();

    // Registers and starts the daemon again while hosting is on; failures
    // pass on (and show in the state's error).
    QCoro::Task<> restartDaemon();

    static QString pickTitle();       // "选择本地工作区目录"
    static QString trayChannelName(); // "orvane/desktop_tray"

    // Sees every command line written to the daemon, also while none runs
    // (tests of pages that hand folders to the daemon).
    void setCommandTap(std::function<void(const QByteArray &line)> tap) { m_commandTap = std::move(tap); }

    // The key of this user's host token in the keychain.
    static QString tokenService(); // "orvane_client.local_host"

private:
    // Identity and preferences.
    QCoro::Task<> initPrefsAndMaybeStart();
    QCoro::Task<> loadPrefs();
    QCoro::Task<> savePrefs();
    QCoro::Task<> registerHost();
    QCoro::Task<QString> resolveAppVersion();
    QCoro::Task<> forgetHostToken();

    // Supervision.
    QCoro::Task<> ensureRegisteredAndStart();
    QCoro::Task<> startProcess();
    QCoro::Task<> stopProcess(bool syncTray);
    void handleDaemonLine(HostDaemonProcess *from, const QString &line);
    void handleDaemonStderr(HostDaemonProcess *from, const QString &line);
    void handleExit(HostDaemonProcess *from, int code);
    void onProbe(HostDaemonProcess *from);
    void appendLog(const QString &message);
    void scheduleStartupRetry();
    void cancelStartupRetry();
    QCoro::Task<> retryStartupIfStillNeeded();
    void onOnlineChanged(bool online);
    void syncTray();
    void bindTrayChannel();
    static QCoro::Task<QVariant> answerTray(QPointer<DesktopLocalHostController> self, QString method);
    void dispose();
    void sendCommand(const QString &cmd, const QString &key = {}, const QString &value = {});
    void syncRemoteBotStatus(const QString &botId, bool active);
    static QCoro::Task<> reportBotStatus(QPointer<DesktopLocalHostController> self,
                                         std::shared_ptr<bots::BotRepository> repository, QString orvaneId,
                                         QString botId, bool active);
    // Registers and starts; a failure shows in the state's error and passes on.
    QCoro::Task<> startShowingFailure();
    void invalidateHosts();
    // A controller whose build is another's (a test's) works from the state
    // that build published, and with its container's repository.
    void adoptPublishedState();
    std::shared_ptr<LocalHostRepository> repository();
    bool online() const;

    // The working state: commit() publishes it now, commitSoon() within a
    // frame (the daemon's bursts become one publication).
    void commit();
    void commitSoon();

    DesktopLocalHostRuntimeState m_live;
    bool m_building = false;
    bool m_bound = false; // this class's build made the working state
    bool m_disposed = false;
    bool m_lastOnline = true;
    std::shared_ptr<LocalHostRepository> m_repository;

    QString m_userId;
    QString m_userDirectory;
    QString m_prefsFile;
    QString m_fingerprint;
    std::optional<QString> m_hostToken;
    bool m_tokenOnlyInFile = false;
    QString m_lastAppVersion;

    QPointer<HostDaemonProcess> m_daemon;
    QStringList m_recentStderr;
    bool m_nextLineCut[2] = {false, false};
    std::unique_ptr<ClockTimer> m_probeTimer;
    std::unique_ptr<ClockTimer> m_retryTimer;
    std::unique_ptr<ClockTimer> m_publishTimer;
    qint64 m_lastPublishMs = -1'000'000;
    int m_retriesScheduled = 0;

    std::function<void(const QByteArray &line)> m_commandTap;
};

// Not disposed for lack of readers: once read, the controller supervises the
// daemon until the app quits; a change of the signed-in user rebuilds it.
inline const NotifierProvider<DesktopLocalHostController> desktopLocalHostProvider{QStringLiteral("desktopLocalHost")};

} // namespace orvane::localhosts
