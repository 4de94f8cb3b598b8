#pragma once

// The 本机引擎 console: this computer's hosting switch and status, its name,
// the removal of its record, the engines, running bots, workspaces and log
// its daemon reports, and the account's other computers. It follows the
// app's online flag, this computer's host state and the account's hosts
// list, and passes the user's actions to the host controller and the
// local-hosts resource.

#include "core/actions/action_state.h"
#include "core/providers/async_value.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/local_hosts/api/desktop_local_host_state.h"
#include "features/local_hosts/api/local_host_records.h"
#include "features/local_hosts/application/console/local_host_console_rows.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::localhosts {

class LocalHostConsoleController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through LocalHostConsoleHandle")
    Q_PROPERTY(orvane::localhosts::HostConsoleView view READ view NOTIFY viewChanged FINAL)
    // The name the rename dialog starts from (empty when none is set).
    Q_PROPERTY(QString currentName READ currentName NOTIFY viewChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *engines READ engines CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *bots READ bots CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *workspaces READ workspaces CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *otherHosts READ otherHosts CONSTANT FINAL)
    Q_PROPERTY(bool logExpanded READ logExpanded NOTIFY logExpandedChanged FINAL)
    // The bar's refresh spins while the account list is fetched again.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)
    Q_PROPERTY(orvane::ActionState *removal READ removal CONSTANT FINAL)

public:
    LocalHostConsoleController();
    ~LocalHostConsoleController() override;

    quint64 build(Ref &ref) override;

    HostConsoleView view() const { return m_view; }
    QString currentName() const { return m_host.displayName; }
    ListModelBase *engines() { return &m_engines; }
    ListModelBase *bots() { return &m_bots; }
    ListModelBase *workspaces() { return &m_workspaces; }
    ListModelBase *otherHosts() { return &m_others; }
    bool logExpanded() const { return m_logExpanded; }
    bool refreshing() const { return m_refreshing; }
    ActionState *removal() { return &m_removal; }
    // Hosts whose removal is under way.
    const QSet<QString> &removingHosts() const { return m_removingIds; }

    // The switch and a tap on its row; only while online and not busy.
    Q_INVOKABLE void setHostingEnabled(bool enabled);
    // The rename dialog's answer: trimmed, a blank one is dropped.
    Q_INVOKABLE void rename(const QString &name);
    // The bar's refresh: a rescan while hosting is on, then the account list.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void rescan();
    Q_INVOKABLE void restartDaemon();
    Q_INVOKABLE void addWorkspace();
    Q_INVOKABLE void removeWorkspace(const QString &path);
    // Pauses a running bot, resumes a paused one.
    Q_INVOKABLE void pauseOrResume(const QString &botId);
    Q_INVOKABLE void restartBot(const QString &botId);
    Q_INVOKABLE void toggleLog();

    // The removal flow: asks removalConfirmationNeeded(prompt); the page
    // answers with answerRemoval(confirmed).
    Q_INVOKABLE void removeThisComputer();
    Q_INVOKABLE void removeHost(const QString &hostId);
    Q_INVOKABLE void answerRemoval(bool confirmed);

signals:
    void viewChanged();
    void logExpandedChanged();
    void refreshingChanged();
    void removalConfirmationNeeded(const orvane::localhosts::HostRemovalPrompt &prompt);

private:
    // One removal asked about and not yet answered.
    struct PendingRemoval {
        QString hostId;
        QString displayName;
        bool thisComputer = false;
        bool force = false;
        QStringList spaces;
    };

    void followHost(const DesktopLocalHostRuntimeState &state);
    void followHosts(const AsyncValue<QList<LocalHostSummary>> &value);
    void followOnline(bool online);
    void publish();
    void startRemoval(const LocalHostSummary &host, bool thisComputer);
    void setRemoving(const QString &hostId, bool removing);
    QCoro::Task<> executeRemoval(PendingRemoval removal);

    DesktopLocalHostRuntimeState m_host;
    QList<LocalHostSummary> m_hosts;
    bool m_hostsHaveData = false;
    bool m_hostsLoading = true;
    bool m_hostsFailed = false;
    bool m_online = false;
    bool m_logExpanded = false;
    bool m_refreshing = false;
    QSet<QString> m_removingIds;
    std::optional<PendingRemoval> m_pending;
    HostConsoleView m_view;
    KeyedListModel<HostEngineRow> m_engines;
    KeyedListModel<HostBotRow> m_bots;
    KeyedListModel<HostWorkspaceRow> m_workspaces;
    KeyedListModel<HostRemoteRow> m_others;
    ActionState m_removal{ActionState::Mode::Counted};
    quint64 m_revision = 0;
};

inline const NotifierProvider<LocalHostConsoleController> localHostConsoleProvider{"localHostConsole",
                                                                                   AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(LocalHostConsoleHandle, orvane::localhosts::LocalHostConsoleController, localHostConsoleProvider)

} // namespace orvane::localhosts
