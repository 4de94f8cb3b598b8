/*
 * Declares the repository that fetches the latest release, and the provider that builds it over
 * the ApiClient obtained from apiClientProvider.
 */
#pragma once

#include "core/media/media_types.h"
#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "features/app_update/domain/app_release_info.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::appupdate {

// The latest release for the running app; fails with ApiException.
class AppUpdateRepository {
public:
    explicit AppUpdateRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

    // The argument is taken by value, so the coroutine keeps its own copy while suspended and the
    // caller's may go away.
    QCoro::Task<AppReleaseInfo> check(AppInfo appInfo) const;

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<AppUpdateRepository> appUpdateRepositoryProvider{
    "appUpdateRepository",
    [](Ref &ref) { return std::make_shared<AppUpdateRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::appupdate
