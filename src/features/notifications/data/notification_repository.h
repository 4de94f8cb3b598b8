#pragma once

#include "core/wiring/api_client_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// The notification center.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class NotificationRepository {
public:
    explicit NotificationRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<NotificationRepository> notificationRepositoryProvider{
    QStringLiteral("notificationRepository"),
    [](Ref &ref) { return std::make_shared<NotificationRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane
