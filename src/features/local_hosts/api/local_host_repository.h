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

class LocalHostRepository {
public:
    explicit LocalHostRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}
    QCoro::Task<QList<LocalHostSummary>> list() const;
    QCoro::Task<ValidateLocalWorkspaceResult> validateWorkspace(QString hostId, QString path) const;

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<LocalHostRepository> localHostRepositoryProvider{
    "localHostRepository",
    [](Ref &ref) { return std::make_shared<LocalHostRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::localhosts
