#pragma once

#include "core/wiring/api_client_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// The signed-in user's personal access tokens.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class PatRepository {
public:
    explicit PatRepository(std::shared_ptr<ApiClient> apiClient)
        : m_apiClient(std::move(apiClient))
    {
    }

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<PatRepository> patRepositoryProvider{QStringLiteral("patRepository"), [](Ref &ref) {
    return std::make_shared<PatRepository>(ref.watch(apiClientProvider));
}};

} // namespace orvane
