/*
 * Fetches the signed-in user's entitlement overview and credit ledger through the API client and
 * parses them into domain types. Each has a coroutine that asks the service and a peek that reads
 * the client's cache, sharing path and reader. Nothing here changes data or clears the cache.
 */
#include "features/settings/data/entitlement_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/networking/api_client.h"
#include "core/wiring/api_client_provider.h"

namespace orvane::settings {

namespace {

const QString kEntitlement = QStringLiteral("/users/me/entitlement");
const QString kLedger = QStringLiteral("/users/me/entitlement/ledger");

UserEntitlementOverview readEntitlementOverview(JsonValue data)
{
    return parseApiObject(data, &UserEntitlementOverview::fromJson);
}

ComputeCreditLedgerPage readLedger(JsonValue data)
{
    return parseApiObject(data, &ComputeCreditLedgerPage::fromJson);
}

// ledgerQuery(20, 40) gives limit=20 and offset=40, the third page of twenty. Both ledger methods
// build their query here, so a peek asks for exactly what a listing with the same numbers
// requested.
QueryParams ledgerQuery(int limit, qint64 offset)
{
    return {{QStringLiteral("limit"), QString::number(limit)}, {QStringLiteral("offset"), QString::number(offset)}};
}

} // namespace

EntitlementRepository::EntitlementRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

QCoro::Task<UserEntitlementOverview> EntitlementRepository::getOverview() const
{
    // Keeps the client alive across the wait, even if the repository is destroyed meanwhile.
    const auto api = m_api;
    auto request = api->get(kEntitlement);
    const JsonBody body = co_await request;
    co_return readEntitlementOverview(body.value());
}

std::optional<UserEntitlementOverview> EntitlementRepository::peekOverview() const
{
    return peekSafely([&] { return parseCached(m_api->peek(kEntitlement).value(), readEntitlementOverview); });
}

QCoro::Task<ComputeCreditLedgerPage> EntitlementRepository::listLedger(int limit, qint64 offset) const
{
    const auto api = m_api;
    auto request = api->get(kLedger, ledgerQuery(limit, offset));
    const JsonBody body = co_await request;
    co_return readLedger(body.value());
}

std::optional<ComputeCreditLedgerPage> EntitlementRepository::peekLedger(int limit, qint64 offset) const
{
    // The limit must match as well as the offset, since both are part of the query looked up.
    return peekSafely(
        [&] { return parseCached(m_api->peek(kLedger, ledgerQuery(limit, offset)).value(), readLedger); });
}

const Provider<EntitlementApi> entitlementRepositoryProvider{
    QStringLiteral("entitlementRepository"), [](Ref &ref) -> std::shared_ptr<EntitlementApi> {
        return std::make_shared<EntitlementRepository>(ref.watch(apiClientProvider));
    }};

} // namespace orvane::settings
