#pragma once

#include "core/wiring/api_client_provider.h"
#include "core/wiring/media_bridge_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// The bots of a space, their model keys, avatars and interactions.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class BotRepository {
public:
    explicit BotRepository(std::shared_ptr<ApiClient> apiClient, AppConfig appConfig,
                           std::shared_ptr<MediaBridge> mediaBridge)
        : m_apiClient(std::move(apiClient)), m_appConfig(std::move(appConfig)), m_mediaBridge(std::move(mediaBridge))
    {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }
    const AppConfig &appConfig() const { return m_appConfig; }
    const std::shared_ptr<MediaBridge> &mediaBridge() const { return m_mediaBridge; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
    AppConfig m_appConfig;
    std::shared_ptr<MediaBridge> m_mediaBridge;
};

inline const Provider<BotRepository> botRepositoryProvider{
    QStringLiteral("botRepository"), [](Ref &ref) {
        return std::make_shared<BotRepository>(ref.watch(apiClientProvider), *ref.watch(appConfigProvider),
                                               ref.watch(mediaBridgeProvider));
    }};

} // namespace orvane
