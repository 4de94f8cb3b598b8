#pragma once

#include "core/wiring/api_client_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// Blueprints (task templates) and blueprint favourites.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class BlueprintRepository {
public:
    explicit BlueprintRepository(std::shared_ptr<ApiClient> apiClient)
        : m_apiClient(std::move(apiClient))
    {
    }

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<BlueprintRepository> blueprintRepositoryProvider{QStringLiteral("blueprintRepository"), [](Ref &ref) {
    return std::make_shared<BlueprintRepository>(ref.watch(apiClientProvider));
}};

} // namespace orvane
