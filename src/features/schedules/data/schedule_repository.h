#pragma once

#include "core/wiring/api_client_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// Schedules that publish tasks from blueprints on a recurrence rule.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class ScheduleRepository {
public:
    explicit ScheduleRepository(std::shared_ptr<ApiClient> apiClient)
        : m_apiClient(std::move(apiClient))
    {
    }

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<ScheduleRepository> scheduleRepositoryProvider{QStringLiteral("scheduleRepository"), [](Ref &ref) {
    return std::make_shared<ScheduleRepository>(ref.watch(apiClientProvider));
}};

} // namespace orvane
