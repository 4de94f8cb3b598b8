#include "features/settings/domain/entitlement_models.h"

#include "core/json/json_readers.h"

// Stand-in until the readers land.
namespace orvane::settings {

ComputeCreditsOverview ComputeCreditsOverview::fromJson(JsonObject)
{
    return {};
}
HostedBotsOverview HostedBotsOverview::fromJson(JsonObject)
{
    return {};
}
SandboxUsageOverview SandboxUsageOverview::fromJson(JsonObject)
{
    return {};
}
AccountQuotasOverview AccountQuotasOverview::fromJson(JsonObject)
{
    return {};
}
UserEntitlementOverview UserEntitlementOverview::fromJson(JsonObject)
{
    return {};
}
QString ComputeCreditLedgerItem::kindLabel() const
{
    return kind;
}
ComputeCreditLedgerItem ComputeCreditLedgerItem::fromJson(JsonObject)
{
    return {};
}
ComputeCreditLedgerPage ComputeCreditLedgerPage::fromJson(JsonObject)
{
    return {};
}
QString formatComputeCredits(double credits)
{
    return QString::number(credits);
}

} // namespace orvane::settings
