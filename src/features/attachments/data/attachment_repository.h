#pragma once

#include "core/wiring/api_client_provider.h"
#include "core/wiring/media_bridge_provider.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The attachment service of one signed-in user (or of nobody): uploads,
// signed downloads and the per-user local cache. A new one is built for every
// change of the signed-in user.
class AttachmentRepository {
public:
    AttachmentRepository(std::shared_ptr<ApiClient> apiClient, std::shared_ptr<MediaBridge> mediaBridge,
                         AppConfig appConfig, std::optional<QString> userId);

    const std::optional<QString> &userId() const { return m_userId; }
    // <app>/attachments/u_<safe user id>, or <app>/attachments/_signed_out.
    QString cacheDirectory() const;
    // <cacheDirectory>/.work, where uploads are prepared.
    QString workDirectory() const { return cacheDirectory() + QStringLiteral("/.work"); }

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }
    const std::shared_ptr<MediaBridge> &mediaBridge() const { return m_mediaBridge; }
    const AppConfig &appConfig() const { return m_appConfig; }

    // Removes the plain files an earlier version left directly in the shared
    // <app>/attachments folder; runs once per process, in the background.
    static void removeLegacySharedFilesOnce();
    // Completes when a removal started by removeLegacySharedFilesOnce has ended (tests).
    static QCoro::Task<> legacyCleanupFinished();

private:
    std::shared_ptr<ApiClient> m_apiClient;
    std::shared_ptr<MediaBridge> m_mediaBridge;
    AppConfig m_appConfig;
    std::optional<QString> m_userId;
    // Downloads in flight, by cache key, so that two callers share one.
    QHash<QString, std::shared_ptr<void>> m_inFlightDownloads;
};

// Per user: rebuilt, the old one dropped, whenever the signed-in user changes.
inline const Provider<AttachmentRepository> attachmentRepositoryProvider{
    QStringLiteral("attachmentRepository"), [](Ref &ref) {
        return std::make_shared<AttachmentRepository>(ref.watch(apiClientProvider), ref.watch(mediaBridgeProvider),
                                                      *ref.watch(appConfigProvider), *ref.watch(sessionUserIdProvider));
    }};

} // namespace orvane
