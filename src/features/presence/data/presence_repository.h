#pragma once

#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "features/presence/domain/user_presence.h"

#include <QList>
#include <QStringList>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::presence {

// Presence of the service over the one API client; fails with ApiException.
// (Who may see the user's own presence is the account settings' call.)
class PresenceRepository {
public:
    explicit PresenceRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

    // The distinct non-empty ids in first-seen order, in one request; no
    // request (an empty list) when none is left.
    QCoro::Task<QList<UserPresence>> batch(QStringList userIds) const;

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<PresenceRepository> presenceRepositoryProvider{
    "presenceRepository", [](Ref &ref) { return std::make_shared<PresenceRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::presence
