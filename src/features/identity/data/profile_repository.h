#pragma once

#include "core/auth/user_profile.h"
#include "core/media/prepared_upload.h"
#include "core/wiring/api_client_provider.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/orvanes/api/orvane_models.h"

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The signed-in user's own account: profile changes, the user's and a space's
// avatar image, and deleting the account. The caller hands a returned profile
// to SessionManager::applyProfile.
//
// Avatar uploads go ticket → storage PUT → completion, strictly in that order.
// The storage URL must be https (http only on a loopback host); the PUT goes
// through the media bridge, never the API client, so the session's bearer
// token never reaches the storage host. A refused URL fails as
// INVALID_RESPONSE and a failed PUT as an ApiException with the bridge's code
// and message (not a network failure); the ticket is then left uncompleted.
class ProfileRepository {
public:
    struct ProfileChange {
        std::optional<QString> displayName;
        std::optional<QString> avatarPreset;
        std::optional<bool> discoverable;
        std::optional<int> notificationRetentionDays;
        std::optional<QString> proRingPreset;
        SharedJsonObject sticker;
    };

    ProfileRepository(std::shared_ptr<ApiClient> apiClient, AppConfig appConfig,
                      std::shared_ptr<MediaBridge> mediaBridge)
        : m_apiClient(std::move(apiClient)), m_appConfig(std::move(appConfig)), m_mediaBridge(std::move(mediaBridge))
    {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }
    const AppConfig &appConfig() const { return m_appConfig; }
    const std::shared_ptr<MediaBridge> &mediaBridge() const { return m_mediaBridge; }

    QCoro::Task<UserProfile> update(ProfileChange change) const;
    QCoro::Task<UserProfile> uploadAvatar(PreparedUpload upload) const;
    QCoro::Task<OrvaneDetail> uploadOrvaneAvatar(QString orvaneId, PreparedUpload upload) const;
    QCoro::Task<OrvaneDetail> removeOrvaneAvatar(QString orvaneId) const;
    QCoro::Task<> deleteAccount(QString password) const;

    static boost::json::object updateBody(const ProfileChange &change);
    // The storage URL of a ticket: resolved against the API base when it has
    // no scheme; https, or http on a loopback host; else INVALID_RESPONSE.
    static QUrl storageUrl(const QString &ticketUrl, const AppConfig &config);

private:
    std::shared_ptr<ApiClient> m_apiClient;
    AppConfig m_appConfig;
    std::shared_ptr<MediaBridge> m_mediaBridge;
};

inline const Provider<ProfileRepository> profileRepositoryProvider{
    QStringLiteral("profileRepository"), [](Ref &ref) {
        return std::make_shared<ProfileRepository>(ref.watch(apiClientProvider), *ref.watch(appConfigProvider),
                                                   ref.watch(mediaBridgeProvider));
    }};

} // namespace orvane
