#pragma once

#include "core/wiring/api_client_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// Compute-credit balance and ledger of the account.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class EntitlementRepository {
public:
    explicit EntitlementRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<EntitlementRepository> entitlementRepositoryProvider{
    QStringLiteral("entitlementRepository"),
    [](Ref &ref) { return std::make_shared<EntitlementRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane
