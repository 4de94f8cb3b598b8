/*
 * Declares the one call that submits a report and the provider that builds its repository over the
 * API client.
 */
#pragma once

#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "features/report/domain/report_models.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::report {

// Sends a report; fails with ApiException. Nothing of it is kept.
class ReportRepository {
public:
    explicit ReportRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

    // Strings are taken by value so the coroutine frame owns them. Three QStrings stand side by
    // side, so swapped arguments still compile; the order also differs from reportBody.
    QCoro::Task<> submit(QString note, QString reason, QString targetId, ReportTargetType targetType) const;

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<ReportRepository> reportRepositoryProvider{
    "reportRepository", [](Ref &ref) { return std::make_shared<ReportRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::report
