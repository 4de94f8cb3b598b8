#pragma once

// The account's local hosts as the pages watch them: the cached list stays
// on screen while it reloads, and invalidating the provider reloads it.

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "features/local_hosts/api/local_host_records.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::localhosts {

class LocalHostsController : public ORVANE_ASYNC_NOTIFIER(QList<LocalHostSummary>) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through its provider")
public:
    QCoro::Task<QList<LocalHostSummary>> build(Ref ref) override;
    // The last known list, none before the first answer.
    std::optional<QList<LocalHostSummary>> known() const;
};

inline const AsyncNotifierProvider<LocalHostsController> localHostsProvider{"localHosts"};

} // namespace orvane::localhosts
