#pragma once

#include "core/wiring/api_client_provider.h"
#include "core/wiring/media_bridge_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// Persona cards and their covers.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.  The bridge and the configuration may be none.
class CharacterCardRepository {
public:
    explicit CharacterCardRepository(std::shared_ptr<ApiClient> apiClient, std::optional<AppConfig> appConfig,
                                     std::shared_ptr<MediaBridge> mediaBridge)
        : m_apiClient(std::move(apiClient)), m_appConfig(std::move(appConfig)), m_mediaBridge(std::move(mediaBridge))
    {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }
    const std::optional<AppConfig> &appConfig() const { return m_appConfig; }
    const std::shared_ptr<MediaBridge> &mediaBridge() const { return m_mediaBridge; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
    std::optional<AppConfig> m_appConfig;
    std::shared_ptr<MediaBridge> m_mediaBridge;
};

inline const Provider<CharacterCardRepository> characterCardRepositoryProvider{
    QStringLiteral("characterCardRepository"), [](Ref &ref) {
        return std::make_shared<CharacterCardRepository>(ref.watch(apiClientProvider), *ref.watch(appConfigProvider),
                                                         ref.watch(mediaBridgeProvider));
    }};

} // namespace orvane
