#pragma once

#include "core/wiring/api_client_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// Tasks, their items, confirmations, timelines and audit exports.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class TaskRepository {
public:
    explicit TaskRepository(std::shared_ptr<ApiClient> apiClient)
        : m_apiClient(std::move(apiClient))
    {
    }

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<TaskRepository> taskRepositoryProvider{QStringLiteral("taskRepository"), [](Ref &ref) {
    return std::make_shared<TaskRepository>(ref.watch(apiClientProvider));
}};

} // namespace orvane
