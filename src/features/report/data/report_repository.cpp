/*
 * Builds the JSON body of a report and posts it to /reports; an exception from the post reaches
 * whoever awaits submit.
 */
#include "features/report/data/report_repository.h"

#include "core/json/json_body.h"

#include <boost/json.hpp>

namespace orvane::report {

QCoro::Task<> ReportRepository::submit(QString note, QString reason, QString targetId,
                                       ReportTargetType targetType) const
{
    // The copied shared_ptr keeps the client alive while the coroutine is suspended, even if the
    // repository goes away.
    const auto api = m_api;
    boost::json::object body = reportBody(targetType, targetId, reason, note);
    co_await api->post(QStringLiteral("/reports"), boost::json::value(std::move(body)));
}

} // namespace orvane::report
