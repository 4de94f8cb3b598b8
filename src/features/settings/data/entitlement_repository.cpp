#include "features/settings/data/entitlement_repository.h"

#include "core/networking/api_client.h"
#include "core/wiring/api_client_provider.h"

// Stand-in until the repository lands.
namespace orvane::settings {

EntitlementRepository::EntitlementRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

QCoro::Task<UserEntitlementOverview> EntitlementRepository::getOverview() const
{
    co_return UserEntitlementOverview{};
}
std::optional<UserEntitlementOverview> EntitlementRepository::peekOverview() const
{
    return std::nullopt;
}
QCoro::Task<ComputeCreditLedgerPage> EntitlementRepository::listLedger(int, qint64) const
{
    co_return ComputeCreditLedgerPage{};
}
std::optional<ComputeCreditLedgerPage> EntitlementRepository::peekLedger(int, qint64) const
{
    return std::nullopt;
}

const Provider<EntitlementApi> entitlementRepositoryProvider{
    QStringLiteral("entitlementRepository"), [](Ref &ref) -> std::shared_ptr<EntitlementApi> {
        return std::make_shared<EntitlementRepository>(ref.watch(apiClientProvider));
    }};

} // namespace orvane::settings
