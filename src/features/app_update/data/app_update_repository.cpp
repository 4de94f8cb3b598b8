/*
 * Asks the service for the latest release, sending the platform and build as query parameters, and
 * parses the appRelease object of the reply.
 */
#include "features/app_update/data/app_update_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"

namespace orvane::appupdate {

QCoro::Task<AppReleaseInfo> AppUpdateRepository::check(AppInfo appInfo) const
{
    // This copy of the shared pointer lives in the coroutine frame, so the client survives the
    // suspension even if the repository does not.
    const auto api = m_api;
    const QueryParams query{{QStringLiteral("platform"), appInfo.platform},
                            {QStringLiteral("build"), QString::number(appInfo.build)}};
    const JsonBody body = co_await api->get(QStringLiteral("/app/releases/latest"), query);
    AppReleaseInfo release = parseApiObject(body.value(), [](JsonObject o) {
        return AppReleaseInfo::fromJson(jsonMap(field(o, "appRelease"), "appRelease"));
    });
    co_return release;
}

} // namespace orvane::appupdate
