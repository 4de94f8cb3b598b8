#pragma once

#include "core/wiring/api_client_provider.h"

#include <memory>
#include <optional>

namespace orvane {

// Content reports.
// Built once by its provider; the constructor only keeps its collaborators
// and makes no request.
class ReportRepository {
public:
    explicit ReportRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<ReportRepository> reportRepositoryProvider{
    QStringLiteral("reportRepository"),
    [](Ref &ref) { return std::make_shared<ReportRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane
