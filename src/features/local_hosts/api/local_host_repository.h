#pragma once

// The account's local hosts (GET /local-hosts) and the check of a workspace
// path on one of them. No state of its own.

#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "features/local_hosts/api/local_host_records.h"

#include <QList>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::localhosts {

// The members a PATCH of a host sends; none sends an empty object.
struct LocalHostUpdate {
    std::optional<QString> displayName;
    std::optional<bool> enabled;
};

class LocalHostRepository {
public:
    explicit LocalHostRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}
    QCoro::Task<QList<LocalHostSummary>> list() const;
    // POST /local-hosts/register: this computer as a host of the account.
    QCoro::Task<RegisteredLocalHost> registerHost(QString appVersion, QString displayName,
                                                  QString machineFingerprint) const;
    QCoro::Task<LocalHostSummary> update(QString id, LocalHostUpdate update) const;
    // The number of bots removed with the host.
    QCoro::Task<int> remove(QString id, bool force) const;
    QCoro::Task<ValidateLocalWorkspaceResult> validateWorkspace(QString hostId, QString path) const;

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<LocalHostRepository> localHostRepositoryProvider{
    "localHostRepository",
    [](Ref &ref) { return std::make_shared<LocalHostRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::localhosts
