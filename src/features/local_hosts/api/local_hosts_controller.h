#pragma once

// The account's local hosts (this computer and any other) as the pages watch
// them: the cached list at once and a refresh behind it, a refresh on every
// realtime host event, and every host offline while the app is offline.
// Invalidating the provider reloads it.

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/realtime/event_stream.h"
#include "features/local_hosts/api/local_host_records.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::localhosts {

class LocalHostRepository;

class LocalHostsController : public ORVANE_ASYNC_NOTIFIER(QList<LocalHostSummary>) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through its provider")
public:
    QCoro::Task<QList<LocalHostSummary>> build(Ref ref) override;
    // Fetches the list and shows it; a failure keeps the shown list.
    QCoro::Task<> refresh();
    // The last known list, none before the first answer.
    std::optional<QList<LocalHostSummary>> known() const;

    // The list as the app may show it: while offline no host reads online.
    static QList<LocalHostSummary> applyConnectivity(QList<LocalHostSummary> hosts, bool online);

private:
    QCoro::Task<> refreshFor(std::shared_ptr<bool> disposed);

    std::shared_ptr<LocalHostRepository> m_repository;
    // Set when the current build is torn down: its late answers are dropped.
    std::shared_ptr<bool> m_disposed = std::make_shared<bool>(false);
    EventSubscription m_events;
};

inline const AsyncNotifierProvider<LocalHostsController> localHostsProvider{"localHosts", AutoDispose::Yes};

} // namespace orvane::localhosts
