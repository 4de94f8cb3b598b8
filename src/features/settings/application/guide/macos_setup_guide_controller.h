#pragma once

// The permission guide's page: the install location and the four system
// permissions as the set-up channel's native side reports them, the taps that
// ask the system or open its settings, and the reloads when the native side
// tells of a change or the application comes back to the front.

#include "core/providers/concern_signals.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/settings/domain/guide/macos_setup_status.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {
class AppLifecycleListener;
class StreamSubscription;
} // namespace orvane

namespace orvane::settings {

// The four permission rows, in the order the page lists them.
enum class SetupPermission { Microphone, Notifications, LocalNetwork, FullDiskAccess };

// The status label of a row for its state (none: no status known yet);
// "请求中…" on the local-network row while its request runs.
QString setupPermissionLabel(SetupPermission row, const std::optional<QString> &state, bool requesting = false);

// A status handed to the page as it is pushed (the launch path passes the one
// it has just read), or none (`known` false).
class MacOsSetupInitialStatus {
    Q_GADGET
    QML_VALUE_TYPE(macOsSetupInitialStatus)
    Q_PROPERTY(bool known READ known FINAL)

public:
    MacOsSetupInitialStatus() = default;
    explicit MacOsSetupInitialStatus(std::optional<MacOsSetupStatus> s) : status(std::move(s)) {}
    bool known() const { return status.has_value(); }
    std::optional<MacOsSetupStatus> status;
    bool operator==(const MacOsSetupInitialStatus &) const = default;
};

// One permission row as its delegate reads it.
class MacOsSetupPermissionRow {
    Q_GADGET
    QML_VALUE_TYPE(macOsSetupPermissionRow)
    // "macos-perm-microphone", "macos-perm-notifications", "macos-perm-local-network", "macos-perm-full-disk"
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    // Granted rows take no tap and show no chevron; their icon is in the success colour.
    Q_PROPERTY(bool granted MEMBER granted FINAL)
    // The icon of a row that is not granted is in the secondary text colour
    // (full disk access) instead of the accent.
    Q_PROPERTY(bool quiet MEMBER quiet FINAL)

public:
    QString key, title, subtitle, icon, label;
    bool granted = false;
    bool quiet = false;
    bool operator==(const MacOsSetupPermissionRow &) const = default;
};

class MacOsSetupGuideController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through MacOsSetupGuideHandle")
    // Nothing known yet and the first reload still running: the placeholder rows.
    Q_PROPERTY(bool placeholder READ placeholder NOTIFY guideChanged FINAL)
    Q_PROPERTY(bool runningFromDmg READ runningFromDmg NOTIFY guideChanged FINAL)
    Q_PROPERTY(bool inApplications READ inApplications NOTIFY guideChanged FINAL)
    Q_PROPERTY(bool requestingLocalNetwork READ requestingLocalNetwork NOTIFY guideChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *permissions READ permissions CONSTANT FINAL)

public:
    MacOsSetupGuideController();
    ~MacOsSetupGuideController() override;

    quint64 build(Ref &ref) override;

    bool placeholder() const { return m_loading && !m_status; }
    bool runningFromDmg() const { return m_status && m_status->isRunningFromDmg; }
    bool inApplications() const { return m_status && m_status->isInApplications; }
    bool requestingLocalNetwork() const { return m_requestingLocalNetwork; }
    ListModelBase *permissions() { return &m_rows; }
    const std::optional<MacOsSetupStatus> &status() const { return m_status; }

    // The status the page was pushed with; kept only while none is known.
    Q_INVOKABLE void start(const orvane::settings::MacOsSetupInitialStatus &initial);
    // A tap on a permission row, by its key; nothing for a granted row.
    Q_INVOKABLE void tapPermission(const QString &key);
    // The disk-image card's button and the install row: the Applications folder.
    Q_INVOKABLE void openApplications();
    // Reads the status again (the bar's refresh).
    Q_INVOKABLE void reload();

signals:
    void guideChanged();

private:
    QCoro::Task<> reloadStatus();
    QCoro::Task<> requestThenReload(QString method);
    QCoro::Task<> requestLocalNetwork();
    QCoro::Task<> openFullDiskAccessGuide();
    void openPane(const QString &pane);
    void listenForChanges();
    // The rows from the status; publish() also tells the page.
    void present();
    void publish();

    std::optional<MacOsSetupStatus> m_status;
    bool m_loading = true;
    bool m_requestingLocalNetwork = false;
    KeyedListModel<MacOsSetupPermissionRow> m_rows;
    std::unique_ptr<AppLifecycleListener> m_lifecycle;
    std::unique_ptr<StreamSubscription> m_changes;
    quint64 m_revision = 0;
    ConcernSignals m_concerns;
};

inline const NotifierProvider<MacOsSetupGuideController> macOsSetupGuideProvider{"macOsSetupGuide", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(MacOsSetupGuideHandle, orvane::settings::MacOsSetupGuideController, macOsSetupGuideProvider)

} // namespace orvane::settings
