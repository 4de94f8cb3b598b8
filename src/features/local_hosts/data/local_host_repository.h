#pragma once

#include "core/wiring/api_client_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// The computers registered as local hosts of the account.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class LocalHostRepository {
public:
    explicit LocalHostRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<LocalHostRepository> localHostRepositoryProvider{
    QStringLiteral("localHostRepository"),
    [](Ref &ref) { return std::make_shared<LocalHostRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane
