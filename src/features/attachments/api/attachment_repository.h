#pragma once

#include "core/media/prepared_upload.h"
#include "core/wiring/api_client_provider.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/attachments/api/attachment_models.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

struct AttachmentDownload;

// The scratch folder of a cache folder, created owner-only (attachment_cache.h).
QString privateWorkDirectory(const QString &dir);

// The attachment service of one signed-in user (or of nobody): uploads into a
// scope, signed downloads into the user's local cache, voice transcripts and
// the cache's listing and clean-up. A new one is built for every change of
// the signed-in user; downloads it started run on into that user's folder.
//
// A scope is a space id, or "conversation:<id>" for a direct conversation.
class AttachmentRepository {
public:
    AttachmentRepository(std::shared_ptr<ApiClient> apiClient, std::shared_ptr<MediaBridge> mediaBridge,
                         AppConfig appConfig, std::optional<QString> userId);

    const std::optional<QString> &userId() const { return m_userId; }
    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }
    const std::shared_ptr<MediaBridge> &mediaBridge() const { return m_mediaBridge; }
    const AppConfig &appConfig() const { return m_appConfig; }

    static QString conversationScope(const QString &conversationId)
    {
        return QStringLiteral("conversation:") + conversationId;
    }
    // The REST collection of a scope: "/conversations/<id>/attachments" or
    // "/orvanes/<id>/attachments" (ids percent-encoded).
    static QString collectionPath(const QString &scope);

    // Ticket, then (when the ticket asks for it) a PUT of the file and of the
    // thumbnail and the completion call; then the prepared files are placed
    // in the cache. `onStage` hears "ticket", "upload" and "verify".
    QCoro::Task<AttachmentMeta> upload(QString scope, PreparedUpload prepared,
                                       std::function<void(const QString &)> onStage = {}) const;
    // One signed-links request: attachment id -> absolute URL.
    QCoro::Task<QHash<QString, QUrl>> links(QString scope, QStringList ids, AttachmentVariant variant) const;
    // The cached copy, without a request: the variant asked for, or for a
    // thumbnail the cached original.
    std::optional<QString> cachedFile(const AttachmentMeta &meta, AttachmentVariant variant) const;
    // A cache hit at once, else one download per file and variant shared by
    // every caller. A body that does not match the digest fails with
    // ATTACHMENT_CHECKSUM_MISMATCH and is not kept.
    QCoro::Task<QString> file(QString scope, AttachmentMeta meta, AttachmentVariant variant);
    // The original, or the thumbnail when the original expired and is not cached.
    QCoro::Task<QString> bestAvailableFile(QString scope, AttachmentMeta meta);
    QCoro::Task<AttachmentTranscriptResult> getTranscript(QString scope, QString attachmentId) const;
    // A space's shared files: one page of 30 under a filter ("all", "bot",
    // "file", "image"), older than `before` when given.
    QCoro::Task<OrvaneSharedFilePage> listOrvaneFiles(QString orvaneId, QString filter,
                                                      std::optional<QString> before = std::nullopt) const;
    // The cached first page of that filter, without a request; nothing when
    // none is cached or it cannot be read.
    std::optional<OrvaneSharedFilePage> peekListOrvaneFiles(const QString &orvaneId, const QString &filter) const;
    // Registers an uploaded attachment as a member's own shared file.
    QCoro::Task<> registerOrvaneFile(QString orvaneId, QString attachmentId, QString description = {}) const;
    // Removes an entry from the shared files; the attachment itself stays.
    QCoro::Task<> deleteOrvaneFile(QString orvaneId, QString id) const;
    // Absolute http(s) links as they are; a relative one against the API base.
    // Any other scheme fails with ATTACHMENT_LINK_INVALID.
    QUrl resolve(const QString &url) const;

    // <app>/attachments/u_<safe user id>, or <app>/attachments/_signed_out.
    QString cacheDirectory() const;
    // <cacheDirectory>/.work, where uploads are prepared.
    QString workDirectory() const { return privateWorkDirectory(cacheDirectory()); }
    QString pathOf(const CachedAttachment &item) const
    {
        return cacheDirectory() + QLatin1Char('/') + item.relativeName;
    }
    // A fresh listing, kept as the folder's snapshot.
    QCoro::Task<QList<CachedAttachment>> cachedAttachments() const;
    // The folder's last listing, without touching the disk.
    std::optional<QList<CachedAttachment>> peekCachedAttachments() const;
    QCoro::Task<> deleteCached(CachedAttachment item) const;
    QCoro::Task<> clearCache() const;
    QCoro::Task<> purgeScope(QString scope) const;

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
    // Downloads in flight, by "<sha256>/<variant>", so that callers share one.
    std::shared_ptr<QHash<QString, std::shared_ptr<AttachmentDownload>>> m_inFlight;
};

// Per user: rebuilt, the old one dropped, whenever the signed-in user changes.
inline const Provider<AttachmentRepository> attachmentRepositoryProvider{
    QStringLiteral("attachmentRepository"), [](Ref &ref) {
        return std::make_shared<AttachmentRepository>(ref.watch(apiClientProvider), ref.watch(mediaBridgeProvider),
                                                      *ref.watch(appConfigProvider), *ref.watch(sessionUserIdProvider));
    }};

} // namespace orvane
