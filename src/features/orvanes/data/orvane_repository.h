#pragma once

#include "core/wiring/api_client_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// Spaces, their members, invites, join requests and voice-transcription settings.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class OrvaneRepository {
public:
    explicit OrvaneRepository(std::shared_ptr<ApiClient> apiClient)
        : m_apiClient(std::move(apiClient))
    {
    }

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<OrvaneRepository> orvaneRepositoryProvider{QStringLiteral("orvaneRepository"), [](Ref &ref) {
    return std::make_shared<OrvaneRepository>(ref.watch(apiClientProvider));
}};

} // namespace orvane
