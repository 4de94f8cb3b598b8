#pragma once

#include "core/platform_settings/application_lifecycle.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/time/clock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The state and probes of the offline read-only banner. While the HTTP layer
// is offline it shows a pill for four seconds and probes the service with a
// growing pause (6, 12, 24, then 30 s after each failure); the first success
// marks the client online and makes the main lists and details reload in
// its container. The banner holds one while it is shown, so each offline
// period starts with a fresh one.
class OfflineBannerController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OfflineBannerHandle")
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged FINAL)
    Q_PROPERTY(QString text READ text NOTIFY offlineChanged FINAL)
    Q_PROPERTY(bool expanded READ expanded NOTIFY pillChanged FINAL)
    Q_PROPERTY(bool dismissed READ dismissed NOTIFY pillChanged FINAL)
    Q_PROPERTY(bool pillShown READ pillShown NOTIFY pillChanged FINAL)
    Q_PROPERTY(bool probing READ probing NOTIFY probingChanged FINAL)
    Q_PROPERTY(QString reconnectLabel READ reconnectLabel NOTIFY probingChanged FINAL)
    Q_PROPERTY(int attemptCount READ attemptCount NOTIFY probingChanged FINAL)

public:
    using Probe = std::function<QCoro::Task<>()>;
    // Asks the named subsystems to reload after a successful probe.
    using Refresh = std::function<void(const QString &target)>;

    OfflineBannerController() = default;
    ~OfflineBannerController() override;

    quint64 build(Ref &ref) override;

    // The pause before the next automatic probe after `attempts` failures.
    static qint64 pauseFor(int attempts);
    // "已离线 · 只能查看", or "已离线 · 显示 3月7日 09:05 的内容".
    static QString textFor(const std::optional<QDateTime> &cachedAt);
    // The subsystems reloaded after a successful probe, in order.
    static const QStringList &refreshTargets();

    // Without these the controller probes with its container's ApiClient and
    // reloads through the realtime sync registry's refreshers.
    void setProbe(Probe probe) { m_probe = std::move(probe); }
    void setRefresh(Refresh refresh) { m_refresh = std::move(refresh); }

    bool offline() const;
    bool expanded() const { return m_expanded; }
    bool dismissed() const { return m_dismissed; }
    bool probing() const { return m_probing; }
    bool pillShown() const { return offline() && m_expanded && !m_dismissed; }
    int attemptCount() const { return m_attempts; }
    bool foreground() const { return m_foreground; }
    bool probeScheduled() const { return m_probeTimer && m_probeTimer->isActive(); }
    QString text() const;
    QString reconnectLabel() const;

    // "重连": a manual probe with the count reset.
    Q_INVOKABLE void reconnect();
    // "收起": hidden for the rest of this offline period.
    Q_INVOKABLE void collapse();

signals:
    // The offline flag and the text with the cache time.
    void offlineChanged();
    // Whether the pill is shown: expanded, dismissed.
    void pillChanged();
    // A probe in flight, its label and the failures counted.
    void probingChanged();

private:
    // Follows the offline flag and the lifecycle.
    void start();
    void stop();
    void onOfflineChanged();
    void onLifecycle(LifecycleState state);
    void scheduleCollapse();
    void scheduleProbe();
    void runProbe(bool manual);
    static QCoro::Task<> probeTask(QPointer<OfflineBannerController> self, std::shared_ptr<bool> alive, Probe probe);
    void onProbeSucceeded();
    void onProbeFailed();
    Probe effectiveProbe();
    void refreshOthers();
    // Emits the signals of the concerns that read differently now.
    void publish();
    struct Shown {
        bool offline = false;
        QString text;
        bool expanded = false, dismissed = false, pillShown = false;
        bool probing = false;
        int attempts = 0;
    };
    Shown shown() const;
    Shown m_shown;

    Probe m_probe;
    Refresh m_refresh;
    ProviderContainer *m_container = nullptr;
    std::unique_ptr<ClockTimer> m_probeTimer;
    std::unique_ptr<ClockTimer> m_collapseTimer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_offlineToken = 0;
    int m_cachedAtToken = 0;
    int m_lifecycleToken = 0;
    bool m_started = false;
    bool m_foreground = true;
    bool m_probing = false;
    bool m_expanded = true;
    bool m_dismissed = false;
    int m_attempts = 0;
};

inline const NotifierProvider<OfflineBannerController> offlineBannerProvider{QStringLiteral("offlineBanner"),
                                                                             AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OfflineBannerHandle, orvane::OfflineBannerController, offlineBannerProvider)

} // namespace orvane
