#pragma once

// The compute usage page: the credit balance with its low-balance warning,
// read from the offline cache at once and then from the service, kept
// current by the realtime entitlement changes while the page is open.

#include "core/providers/concern_signals.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "features/settings/domain/entitlement_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {
class RealtimeService;
}

namespace orvane::settings {

class EntitlementApi;

// The balance below which the page warns, in credits.
inline constexpr double kComputeCreditsWarningLine = 30;

// "低于 30 点预警线" shows for a balance above 0 and below the line.
bool computeCreditsLow(double balance);

class ComputeUsageController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ComputeUsageHandle")
    Q_PROPERTY(View view READ view NOTIFY overviewChanged FINAL)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY overviewChanged FINAL)
    Q_PROPERTY(bool lowBalance READ lowBalance NOTIFY overviewChanged FINAL)
    // The figures come from the cache: an overview is shown while offline.
    Q_PROPERTY(bool cached READ cached NOTIFY overviewChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY overviewChanged FINAL)
    // Any load of the overview is on its way.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)

public:
    // Placeholder: nothing to show yet; Failed: the error view (online);
    // Offline: the offline empty state; Overview: the balance card.
    enum class View { Placeholder, Failed, Offline, Overview };
    Q_ENUM(View)

    ComputeUsageController();
    ~ComputeUsageController() override;

    quint64 build(Ref &ref) override;

    View view() const;
    QString balanceText() const;
    bool lowBalance() const;
    bool cached() const { return m_overview.has_value() && !m_online; }
    ErrorInfo errorInfo() const { return m_error ? ErrorInfo::of(m_error) : ErrorInfo(); }
    bool refreshing() const { return m_running > 0; }

    const std::optional<UserEntitlementOverview> &overview() const { return m_overview; }
    bool loading() const { return m_loading; }

    // The bar's refresh: silent while an overview is shown.
    Q_INVOKABLE void refresh();
    // Pull to refresh: always silent.
    Q_INVOKABLE void pull();
    // The error view's retry: a normal load.
    Q_INVOKABLE void retry();

signals:
    void overviewChanged();
    void refreshingChanged();

private:
    void startLoad(bool silent);
    QCoro::Task<> loadOverview(bool silent);
    void follow(const std::shared_ptr<RealtimeService> &service);
    void publish();

    std::shared_ptr<EntitlementApi> m_repository;
    std::optional<UserEntitlementOverview> m_overview;
    bool m_loading = false;
    std::exception_ptr m_error;
    bool m_online = true;
    // Loads in flight, and the newest one whose answer was taken: an answer
    // older than the one shown is dropped.
    int m_running = 0;
    quint64 m_started = 0;
    quint64 m_applied = 0;
    EventSubscription m_changes;
    quint64 m_revision = 0;
    ConcernSignals m_concerns;
};

inline const NotifierProvider<ComputeUsageController> computeUsageProvider{"computeUsage", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ComputeUsageHandle, orvane::settings::ComputeUsageController, computeUsageProvider)

} // namespace orvane::settings
