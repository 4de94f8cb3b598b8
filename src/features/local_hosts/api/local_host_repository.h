#pragma once

// The service's local-hosts resource: the account's hosts, registering this
// computer, renaming or switching a host, removing one, and checking a
// workspace path on a host. Every write drops the cached host list.

#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "features/local_hosts/api/local_host_records.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::localhosts {

// What a PATCH changes: only the members given are sent.
struct LocalHostUpdate {
    std::optional<QString> displayName;
    std::optional<bool> enabled;
};

// The `platform` this build registers as: "macos", "windows" or "linux".
QString localHostPlatform();

class LocalHostRepository {
public:
    explicit LocalHostRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

    // GET /local-hosts (the cached answer while offline).
    QCoro::Task<QList<LocalHostSummary>> list() const;
    // The cached list at once; none when nothing readable is cached or nobody
    // is signed in.
    std::optional<QList<LocalHostSummary>> peekList() const;
    // POST /local-hosts/register. The answer's token is a secret.
    QCoro::Task<RegisteredLocalHost> registerHost(QString appVersion, QString displayName,
                                                  QString machineFingerprint) const;
    QCoro::Task<LocalHostSummary> update(QString id, LocalHostUpdate changes) const;
    // DELETE /local-hosts/<id>, with ?force=true only when forced; the number
    // of bots the service removed with the host (0 for an answer without one).
    QCoro::Task<int> remove(QString id, bool force = false) const;
    QCoro::Task<ValidateLocalWorkspaceResult> validateWorkspace(QString hostId, QString path) const;

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<LocalHostRepository> localHostRepositoryProvider{
    "localHostRepository",
    [](Ref &ref) { return std::make_shared<LocalHostRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::localhosts
