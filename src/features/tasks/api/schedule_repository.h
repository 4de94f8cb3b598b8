#pragma once

#include "core/wiring/api_client_provider.h"
#include "features/tasks/api/schedule_models.h"

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The client of a space's schedules resource. Changes forget the space's
// cached schedules (its list and every schedule's runs) once the service
// accepted them, before the answer is read. Malformed answers fail as
// ApiException INVALID_RESPONSE, like every other resource, so that pages
// catching ApiException report them; ids become encoded path segments.
class ScheduleRepository {
public:
    explicit ScheduleRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

    QCoro::Task<QList<TaskSchedule>> list(QString orvaneId) const;
    // None when not cached or unreadable; never fails.
    std::optional<QList<TaskSchedule>> peekList(const QString &orvaneId) const;
    // A repeated key (a retry after a lost answer) gets the first schedule back.
    QCoro::Task<TaskSchedule> create(QString orvaneId, ScheduleDraft draft, QString idempotencyKey = {}) const;
    // A draft, an enabled flag, or both; `enabled` overrides the draft's.
    QCoro::Task<TaskSchedule> update(QString orvaneId, QString id, qint64 expectedVersion,
                                     std::optional<ScheduleDraft> draft, std::optional<bool> enabled) const;
    QCoro::Task<> deleteSchedule(QString orvaneId, QString id) const;
    QCoro::Task<QList<ScheduleRun>> runs(QString orvaneId, QString id) const;
    // The coming 5 occurrences the service computes, in its order.
    QCoro::Task<QList<Instant>> preview(QString orvaneId, ScheduleRule rule) const;

    static boost::json::object updateBody(qint64 expectedVersion, const std::optional<ScheduleDraft> &draft,
                                          std::optional<bool> enabled);
    static boost::json::object previewBody(const ScheduleRule &rule);

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<ScheduleRepository> scheduleRepositoryProvider{
    QStringLiteral("scheduleRepository"),
    [](Ref &ref) { return std::make_shared<ScheduleRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane
