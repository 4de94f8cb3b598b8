#pragma once

#include "core/auth/user_profile.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"

#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane {
class SessionManager;
}

namespace orvane::orvanes {

// The account settings the personal pages change on the service: presence
// visibility, discoverability, notification retention, and deleting the
// account. Each change sends one body key and returns the service's profile,
// which the caller hands to SessionManager::applyProfile.
class AccountSettingsRepository {
public:
    explicit AccountSettingsRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    // PATCH /users/me/presence {visibility}.
    QCoro::Task<UserProfile> updatePresence(PresenceVisibility visibility) const;
    // PATCH /users/me {discoverable}.
    QCoro::Task<UserProfile> updateDiscoverable(bool discoverable) const;
    // PATCH /users/me {notificationRetentionDays}.
    QCoro::Task<UserProfile> updateRetention(int days) const;
    // DELETE /users/me {password}; the password is sent as typed.
    QCoro::Task<> deleteAccount(QString password) const;

private:
    QCoro::Task<UserProfile> patchProfile(QString path, boost::json::object body) const;
    std::shared_ptr<ApiClient> m_apiClient;
};

// Awaits one change of the account settings and hands the service's profile
// to the session, so that every page showing the user follows.
QCoro::Task<> applyAccountChange(std::shared_ptr<SessionManager> sessions, QCoro::Task<UserProfile> change);

inline const Provider<AccountSettingsRepository> accountSettingsRepositoryProvider{
    QStringLiteral("accountSettingsRepository"),
    [](Ref &ref) { return std::make_shared<AccountSettingsRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::orvanes
