#pragma once

#include "core/wiring/api_client_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// Reminder lists and reminders.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class ReminderRepository {
public:
    explicit ReminderRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<ReminderRepository> reminderRepositoryProvider{
    QStringLiteral("reminderRepository"),
    [](Ref &ref) { return std::make_shared<ReminderRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane
