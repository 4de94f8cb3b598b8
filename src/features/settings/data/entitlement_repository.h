/*
 * Declares read access to the user's usage data: an interface for the overview and the paged
 * ledger, and one implementation that holds the API client. Both resources come in two forms, a
 * coroutine to await and a plain peek that answers at once and may hold nothing. Code written
 * against the interface needs neither the client nor the concrete class.
 */
#pragma once

// The usage resource of the signed-in user (/users/me/entitlement and its
// ledger) over the one API client.

#include "core/providers/provider.h"
#include "features/settings/domain/entitlement_models.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {
// A forward declaration is enough, because this header names the client only inside a shared_ptr.
class ApiClient;
}

namespace orvane::settings {

class EntitlementApi {
public:
    virtual ~EntitlementApi() = default;

    virtual QCoro::Task<UserEntitlementOverview> getOverview() const = 0;
    virtual std::optional<UserEntitlementOverview> peekOverview() const = 0;
    // Every caller pages by 20.
    virtual QCoro::Task<ComputeCreditLedgerPage> listLedger(int limit, qint64 offset) const = 0;
    virtual std::optional<ComputeCreditLedgerPage> peekLedger(int limit, qint64 offset) const = 0;
};

class EntitlementRepository : public EntitlementApi {
public:
    explicit EntitlementRepository(std::shared_ptr<ApiClient> api);

    QCoro::Task<UserEntitlementOverview> getOverview() const override;
    std::optional<UserEntitlementOverview> peekOverview() const override;
    QCoro::Task<ComputeCreditLedgerPage> listLedger(int limit, qint64 offset) const override;
    std::optional<ComputeCreditLedgerPage> peekLedger(int limit, qint64 offset) const override;

private:
    std::shared_ptr<ApiClient> m_api;
};

extern const Provider<EntitlementApi> entitlementRepositoryProvider;

} // namespace orvane::settings
