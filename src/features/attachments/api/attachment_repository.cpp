/*
 * Uploads attachments, downloads them and keeps them in a cache folder per user. Most repository
 * methods hand their members and arguments to free coroutines, which own those copies and so do
 * not rely on the repository while they wait. A download goes from file() through the cache check
 * into a shared flight, which runDownload settles and awaitDownload reads for each caller. An
 * upload asks for a ticket, sends the bytes, reports completion and then seeds the cache. Work on
 * the cache index runs through onCacheFolder, and the folder's snapshot is replaced, edited or
 * dropped afterwards so that it does not go stale.
 */
#include "features/attachments/api/attachment_repository.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/json/json_body.h"
#include "core/media/media_bridge_exception.h"
#include "core/networking/latch.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"
#include "features/attachments/api/api_path.h"
#include "features/attachments/api/json_rules.h"
#include "features/attachments/data/attachment_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <filesystem>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

namespace orvane {

// One download shared by every caller of the same file and variant.
struct AttachmentDownload {
    // Fires once the outcome is written: either path or error is set by then, and neither should
    // be read before.
    Latch done;
    std::optional<QString> path;
    std::exception_ptr error;
};

namespace {

using Flights = QHash<QString, std::shared_ptr<AttachmentDownload>>;

// Scopes with this prefix name a conversation; any other scope is taken as the id of an orvane.
const QString kConversationPrefix = QStringLiteral("conversation:");

QString attachmentsRoot()
{
    return AppPaths::appSupportDirectory() + QStringLiteral("/attachments");
}

// A missing or blank id leads to one common signed-out folder. The id is trimmed first, so " 42 "
// and "42" share a folder.
QString cacheDirectoryFor(const std::optional<QString> &userId)
{
    const QString root = attachmentsRoot();
    const QString id = userId ? userId->trimmed() : QString();
    if (id.isEmpty())
        return root + QStringLiteral("/_signed_out");
    return AppPaths::userScopedPath(root + QStringLiteral("/u_"), id);
}

// Both copies of an attachment are filed under the original's digest and differ only by the
// suffix. The digest text can come from the service, so it passes through safeDigestName before it
// becomes a file name.
QString cachePath(const QString &dir, const QString &sha256, AttachmentVariant variant)
{
    QString path = dir + QLatin1Char('/') + safeDigestName(sha256);
    if (variant == AttachmentVariant::thumbnail)
        path += QStringLiteral(".thumb");
    return path;
}

// The match is exact and case-sensitive: "image/svg+xml" and "IMAGE/PNG" both give false, and
// seedCache then records the file as "FILE".
bool isImageMime(const QString &mime)
{
    for (const char *t : {"image/jpeg", "image/png", "image/webp", "image/gif", "image/heic", "image/heif"}) {
        if (mime == QLatin1String(t))
            return true;
    }
    return false;
}

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

// Holds the one clean-up run of the process. Until removeLegacySharedFilesOnce starts it, the
// future is default-constructed and not valid, which legacyCleanupFinished relies on.
QFuture<void> &legacyCleanup()
{
    static QFuture<void> future;
    return future;
}

QUrl resolveLink(const AppConfig &config, const QString &text)
{
    QUrl url(text);
    // A relative link such as "/files/a" takes scheme and host from the API base. This has to
    // happen before the checks below, which would refuse it for having neither.
    if (url.isValid() && url.isRelative())
        url = QUrl(config.apiBase()).resolved(url);
    const QString scheme = url.scheme().toLower();
    // Only web links: a file: or other link from outside must never make a
    // transfer read or write a local path.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        throw ApiException(QStringLiteral("ATTACHMENT_LINK_INVALID"), QStringLiteral("附件链接无效。"));
    }
    return url;
}

// An upload offer of a ticket: where to PUT and with which headers.
struct UploadOffer {
    QUrl url;
    HttpHeaders headers;
};

// An absent offer gives nullopt, which uploadAttachment takes to mean that there is nothing to
// send. An offer that is present needs a url that resolveLink accepts, otherwise the whole ticket
// fails.
std::optional<UploadOffer> readOffer(const AppConfig &config, JsonValue value, const char *path, const char *urlPath)
{
    const auto object = jsonMapOrNull(value, path);
    if (!object)
        return std::nullopt;
    UploadOffer offer;
    offer.url = resolveLink(config, jsonString(field(*object, "url"), urlPath));
    JsonObject headers;
    const JsonValue h = field(*object, "headers");
    // Headers are optional: if the key is missing or holds something other than an object, the
    // offer simply has none.
    if (!h.isMissing() && h.element().get(headers) == simdjson::SUCCESS) {
        for (auto member : headers) {
            const QString name = QString::fromUtf8(member.key.data(), qsizetype(member.key.size()));
            offer.headers.set(name, jsonValueText(JsonValue(member.value)));
        }
    }
    return offer;
}

boost::json::object ticketBody(const PreparedUpload &p)
{
    boost::json::object body;
    body["fileName"] = p.fileName.toStdString();
    body["mimeType"] = p.mimeType.toStdString();
    body["byteSize"] = p.byteSize;
    body["sha256"] = p.sha256.toStdString();
    // Unknown dimensions are left out of the request and not sent as null.
    if (p.width)
        body["width"] = *p.width;
    if (p.height)
        body["height"] = *p.height;
    // The thumbnail is announced only when its path, size and digest are all known; with one of
    // them missing the service is asked for the original alone.
    if (p.thumbPath && p.thumbByteSize && p.thumbSha256) {
        boost::json::object thumb;
        thumb["byteSize"] = *p.thumbByteSize;
        thumb["sha256"] = p.thumbSha256->toStdString();
        body["thumbnail"] = thumb;
    }
    return body;
}

// Copies `from` into the cache as `to` unless it is there; the copy goes to a
// temporary sibling first, so a half-written copy is never taken for the file.
bool copyIntoCache(const QString &from, const QString &to)
{
    // False means that this call added no file, whether because one was there already or because
    // copying failed. seedCache uses the result to decide about the record.
    if (QFileInfo::exists(to))
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    const QString part = partialPathFor(to);
    if (!QFile::copy(from, part))
        return false;
    std::error_code ec;
    // The overload with an error code does not throw, so a failed rename reaches the branch that
    // removes the temporary file.
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(to).toStdString(), ec);
    if (ec) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// The arguments are taken by value because the coroutine uses them after it has been suspended,
// when the caller's objects may be gone.
QCoro::Task<> seedCache(QString dir, PreparedUpload p, QString scope)
{
    try {
        const QString original = cachePath(dir, p.sha256, AttachmentVariant::original);
        const std::optional<QString> thumb = p.thumbPath;
        const QString thumbTarget = cachePath(dir, p.sha256, AttachmentVariant::thumbnail);
        // Copying can take long for a large file, so it runs on a worker thread. The lambda holds
        // its own copies of the paths.
        auto copying = QtConcurrent::run([from = p.path, original, thumb, thumbTarget] {
            const bool copied = copyIntoCache(from, original);
            if (thumb)
                copyIntoCache(*thumb, thumbTarget);
            return copied;
        });
        const bool copied = co_await copying;
        const Instant now = nowInstant();
        const CacheRecord file{p.sha256,
                               AttachmentVariant::original,
                               p.fileName,
                               p.mimeType,
                               isImageMime(p.mimeType) ? QStringLiteral("IMAGE") : QStringLiteral("FILE"),
                               scope};
        const CacheRecord thumbnail{p.sha256,   AttachmentVariant::thumbnail, p.fileName + QStringLiteral(" 缩略图"),
                                    p.mimeType, QStringLiteral("IMAGE"),      scope};
        auto recording = onCacheFolder(dir, [dir, copied, hasThumb = bool(thumb), file, thumbnail, now] {
            // A file that was already cached keeps the record it has; only a fresh copy gets a new
            // one.
            if (copied)
                recordCachedFile(dir, file, now);
            if (hasThumb)
                recordCachedFile(dir, thumbnail, now);
        });
        co_await recording;
        // Dropped after the records are written, so the next listing reads them from the folder.
        dropCacheSnapshot(dir);
    } catch (...) {
        // The upload has succeeded; a cache that could not be seeded fills on the first view.
    }
}

// Gives one link for each id the service answers. An id it leaves out is missing from the result
// without an error, so callers have to look up what they asked for. Entries that are not objects
// are skipped, but an object without a usable id or url fails the whole request.
QCoro::Task<QHash<QString, QUrl>> requestLinks(std::shared_ptr<ApiClient> api, AppConfig config, QString scope,
                                               QStringList ids, AttachmentVariant variant)
{
    boost::json::array idList;
    for (const QString &id : ids)
        idList.emplace_back(id.toStdString());
    boost::json::object body{{"ids", idList}, {"variant", attachmentVariantName(variant).toStdString()}};
    auto asking = api->post(AttachmentRepository::collectionPath(scope) + QStringLiteral("/links"),
                            boost::json::value(std::move(body)));
    // The objects read below are views into this body, so it has to stay alive until the last link
    // has been copied out.
    const JsonBody answer = co_await asking;
    const JsonObject o = jsonMap(answer.value(), "links");
    QHash<QString, QUrl> out;
    for (simdjson::dom::element e : jsonList(field(o, "links"), "links.links")) {
        JsonObject link;
        if (e.get(link) != simdjson::SUCCESS)
            continue;
        const QString id = jsonString(field(link, "id"), "link.id");
        const QString url = jsonString(field(link, "url"), "link.url");
        out.insert(id, resolveLink(config, url));
    }
    co_return out;
}

// Runs detached, so its result travels only through the flight. The work sits inside the try block
// so that each failure ends up in flight->error; an exception that escaped would leave the waiters
// without a signal.
QCoro::Task<> runDownload(std::shared_ptr<ApiClient> api, std::shared_ptr<MediaBridge> bridge, AppConfig config,
                          QString dir, QString scope, AttachmentMeta meta, AttachmentVariant variant, QString key,
                          std::shared_ptr<AttachmentDownload> flight, std::shared_ptr<Flights> flights)
{
    try {
        auto asking = requestLinks(api, config, scope, QStringList{meta.id}, variant);
        const QHash<QString, QUrl> links = co_await asking;
        const auto link = links.constFind(meta.id);
        if (link == links.constEnd())
            throw ApiException(QStringLiteral("ATTACHMENT_NOT_FOUND"), QStringLiteral("附件不存在或无权访问。"));
        const QString path = cachePath(dir, meta.sha256, variant);
        // The original is stored under its digest: check it before it is kept.
        // A thumbnail is filed under the original's digest, which says nothing of its bytes.
        std::optional<QString> expected;
        if (variant == AttachmentVariant::original && isHexSha256(meta.sha256))
            expected = meta.sha256;
        bool corrupt = false;
        try {
            auto fetching = bridge->download(link.value(), path, expected);
            co_await fetching;
        } catch (const MediaBridgeException &e) {
            // Only a checksum failure is turned into an ApiException with its own message. Other
            // bridge errors pass on unchanged to the outer handler and from there to the waiters.
            if (e.code() != QLatin1String("CHECKSUM_MISMATCH"))
                throw;
            corrupt = true;
        }
        if (corrupt) {
            throw ApiException(QStringLiteral("ATTACHMENT_CHECKSUM_MISMATCH"),
                               QStringLiteral("附件在传输中损坏，请重新下载。"));
        }
        const CacheRecord record{
            meta.sha256, variant, meta.fileName, meta.mimeType, attachmentMediaKindWire(meta.mediaKind), scope};
        const Instant now = nowInstant();
        // The record is written before the path is published, so a caller that gets the path finds
        // the file in the index too. If recording fails, the flight fails with it.
        auto recording = onCacheFolder(dir, [dir, record, now] { recordCachedFile(dir, record, now); });
        co_await recording;
        dropCacheSnapshot(dir);
        flight->path = path;
    } catch (...) {
        flight->error = std::current_exception();
    }
    // The entry goes before the latch fires. A caller that retries as soon as it wakes after a
    // failure thus starts a new download instead of joining the settled one. The comparison makes
    // sure that only this flight's own entry is removed.
    if (flights->value(key) == flight)
        flights->remove(key);
    flight->done.set();
}

QCoro::Task<QString> awaitDownload(std::shared_ptr<AttachmentDownload> flight)
{
    // A flight may have settled before this runs, and its signal would not come again; waiting
    // without this test could then last forever.
    if (!flight->done.isSet()) {
        auto finished = qCoro(&flight->done, &Latch::fired);
        co_await finished;
    }
    // Each waiter gets the same stored exception, so all callers of a shared download see the same
    // failure.
    if (flight->error)
        std::rethrow_exception(flight->error);
    // A copy: every caller of the flight gets the path.
    QString path = *flight->path;
    co_return path;
}

// Reports the stages "ticket", "upload" and "verify" through onStage, which may be empty. The last
// two are reached only when the ticket carries an upload offer; without one no bytes are sent, and
// the attachment in the ticket is the result.
QCoro::Task<AttachmentMeta> uploadAttachment(std::shared_ptr<ApiClient> api, std::shared_ptr<MediaBridge> bridge,
                                             AppConfig config, std::optional<QString> userId, QString scope,
                                             PreparedUpload p, std::function<void(const QString &)> onStage)
{
    const QString dir = cacheDirectoryFor(userId);
    const QString base = AttachmentRepository::collectionPath(scope);
    if (onStage)
        onStage(QStringLiteral("ticket"));
    auto asking = api->post(base, boost::json::value(ticketBody(p)));
    const JsonBody answer = co_await asking;
    AttachmentMeta attachment;
    std::optional<UploadOffer> offer;
    std::optional<UploadOffer> thumbOffer;
    {
        // The ticket is a view into the answer, so what is needed later is copied out of it within
        // this block.
        const JsonObject ticket = jsonMap(answer.value(), "ticket");
        attachment = AttachmentMeta::fromJson(jsonMap(field(ticket, "attachment"), "ticket.attachment"));
        offer = readOffer(config, field(ticket, "upload"), "ticket.upload", "upload.url");
        thumbOffer =
            readOffer(config, field(ticket, "thumbnailUpload"), "ticket.thumbnailUpload", "thumbnailUpload.url");
    }
    if (offer) {
        if (onStage)
            onStage(QStringLiteral("upload"));
        auto sending = bridge->upload(offer->url, p.path, offer->headers);
        co_await sending;
        // Needs both sides: an offer from the service and a local thumbnail. If either is missing,
        // the upload goes on with the original alone.
        if (thumbOffer && p.thumbPath) {
            auto sendingThumb = bridge->upload(thumbOffer->url, *p.thumbPath, thumbOffer->headers);
            co_await sendingThumb;
        }
        if (onStage)
            onStage(QStringLiteral("verify"));
        // Sent after the transfers have finished, since it tells the service that the files are in
        // place. The record in its answer replaces the one from the ticket.
        auto completing = api->post(base + QLatin1Char('/') + pathSegment(attachment.id) + QStringLiteral("/complete"));
        const JsonBody completed = co_await completing;
        attachment = AttachmentMeta::fromJson(jsonMap(completed.value(), "attachment"));
    }
    // Waiting here means that the cache has been filled, where possible, before the caller gets
    // the attachment. seedCache keeps its errors to itself, so it cannot turn a finished upload
    // into a failure.
    auto seeding = seedCache(dir, p, scope);
    co_await seeding;
    co_return attachment;
}

QCoro::Task<AttachmentTranscriptResult> readTranscript(std::shared_ptr<ApiClient> api, QString scope, QString id)
{
    const QString path = AttachmentRepository::collectionPath(scope) + QLatin1Char('/') + pathSegment(id) +
                         QStringLiteral("/transcript");
    auto asking = api->get(path);
    const JsonBody answer = co_await asking;
    co_return AttachmentTranscriptResult::fromJson(jsonMap(answer.value(), "transcript"));
}

QCoro::Task<QList<CachedAttachment>> listCache(QString dir)
{
    auto listing = onCacheFolder(dir, [dir] { return readCachedAttachments(dir); });
    QList<CachedAttachment> items = co_await listing;
    // The listing becomes the snapshot that peekCachedAttachments returns without reading the
    // folder.
    setCacheSnapshot(dir, items);
    co_return items;
}

QCoro::Task<> deleteFromCache(QString dir, CachedAttachment item)
{
    auto deleting = onCacheFolder(dir, [dir, item] { deleteCachedAttachment(dir, item); });
    co_await deleting;
    // An existing snapshot is edited rather than dropped, so a peek right after the deletion still
    // has a list. Matching on the relative name keeps the original and its ".thumb" apart:
    // deleting one leaves the other listed.
    if (auto snapshot = cacheSnapshot(dir)) {
        snapshot->removeIf([&item](const CachedAttachment &c) { return c.relativeName == item.relativeName; });
        setCacheSnapshot(dir, *snapshot);
    }
}

QCoro::Task<> clearFolder(QString dir)
{
    auto clearing = onCacheFolder(dir, [dir] { clearAttachmentCache(dir); });
    co_await clearing;
    // After clearing, the content is known to be empty, so an empty list is stored. That differs
    // from no snapshot, which means the folder has not been listed.
    setCacheSnapshot(dir, {});
}

QCoro::Task<> purgeFolderScope(QString dir, QString scope)
{
    auto purging = onCacheFolder(dir, [dir, scope] { purgeCachedScope(dir, scope); });
    co_await purging;
    // Which files went is not known here, so the snapshot is dropped and a peek finds nothing
    // until the next listing.
    dropCacheSnapshot(dir);
}

} // namespace

// The map of running downloads is held by shared pointer because a detached download removes its
// entry at the end, possibly after the repository is gone.
AttachmentRepository::AttachmentRepository(std::shared_ptr<ApiClient> apiClient,
                                           std::shared_ptr<MediaBridge> mediaBridge, AppConfig appConfig,
                                           std::optional<QString> userId)
    : m_apiClient(std::move(apiClient)), m_mediaBridge(std::move(mediaBridge)), m_appConfig(std::move(appConfig)),
      m_userId(std::move(userId)), m_inFlight(std::make_shared<Flights>())
{
    removeLegacySharedFilesOnce();
}

// "conversation:42" gives "/conversations/42/attachments" and "abc" gives
// "/orvanes/abc/attachments". The prefix is cut off before encoding, so only the id becomes a
// segment; an id that pathSegment refuses throws here.
QString AttachmentRepository::collectionPath(const QString &scope)
{
    if (scope.startsWith(kConversationPrefix))
        return apiPath({"conversations", PathPart::id(scope.mid(kConversationPrefix.size())), "attachments"});
    return apiPath({"orvanes", PathPart::id(scope), "attachments"});
}

QString AttachmentRepository::cacheDirectory() const
{
    return cacheDirectoryFor(m_userId);
}

QUrl AttachmentRepository::resolve(const QString &url) const
{
    return resolveLink(m_appConfig, url);
}

QCoro::Task<AttachmentMeta> AttachmentRepository::upload(QString scope, PreparedUpload prepared,
                                                         std::function<void(const QString &)> onStage) const
{
    return uploadAttachment(m_apiClient, m_mediaBridge, m_appConfig, m_userId, std::move(scope), std::move(prepared),
                            std::move(onStage));
}

QCoro::Task<QHash<QString, QUrl>> AttachmentRepository::links(QString scope, QStringList ids,
                                                              AttachmentVariant variant) const
{
    return requestLinks(m_apiClient, m_appConfig, std::move(scope), std::move(ids), variant);
}

// Looks only at the files on disk, not at the index, and starts no download.
std::optional<QString> AttachmentRepository::cachedFile(const AttachmentMeta &meta, AttachmentVariant variant) const
{
    const QString dir = cacheDirectory();
    const QString exact = cachePath(dir, meta.sha256, variant);
    if (QFileInfo(exact).isFile())
        return exact;
    // The original can stand in for a missing thumbnail, but not the reverse: a caller asking for
    // the original must not get a reduced copy.
    if (variant == AttachmentVariant::thumbnail) {
        const QString original = cachePath(dir, meta.sha256, AttachmentVariant::original);
        if (QFileInfo(original).isFile())
            return original;
    }
    return std::nullopt;
}

QCoro::Task<QString> AttachmentRepository::file(QString scope, AttachmentMeta meta, AttachmentVariant variant)
{
    if (const auto hit = cachedFile(meta, variant))
        co_return *hit;
    // Switching before the key is built lets this request share a flight with one for the
    // original. The cache check above has already tried the original as well.
    if (variant == AttachmentVariant::thumbnail && !meta.hasThumbnail)
        variant = AttachmentVariant::original;
    // The key leaves out the scope, as does the cache path, so the same file requested from two
    // scopes at once is fetched a single time.
    const QString key = meta.sha256 + QLatin1Char('/') + attachmentVariantName(variant);
    std::shared_ptr<AttachmentDownload> flight = m_inFlight->value(key);
    if (!flight) {
        // Looked up and entered in one step, before anything waits.
        flight = std::make_shared<AttachmentDownload>();
        m_inFlight->insert(key, flight);
        // It settles the flight whatever happens; the waiters below hear the outcome.
        spawnDetached(nullptr,
                      runDownload(m_apiClient, m_mediaBridge, m_appConfig, cacheDirectory(), scope, meta, variant, key,
                                  flight, m_inFlight),
                      "download attachment");
    }
    auto waiting = awaitDownload(flight);
    QString path = co_await waiting;
    co_return path;
}

QCoro::Task<QString> AttachmentRepository::bestAvailableFile(QString scope, AttachmentMeta meta)
{
    const bool originalCached =
        QFileInfo(cachePath(cacheDirectory(), meta.sha256, AttachmentVariant::original)).isFile();
    // The thumbnail is chosen only when the original has expired and is not cached; an expired
    // original that is still on disk is used. If there is no thumbnail either, file() turns back
    // to the original and the caller hears the outcome of that request.
    const AttachmentVariant variant =
        meta.originalExpired && !originalCached ? AttachmentVariant::thumbnail : AttachmentVariant::original;
    return file(std::move(scope), std::move(meta), variant);
}

QCoro::Task<AttachmentTranscriptResult> AttachmentRepository::getTranscript(QString scope, QString attachmentId) const
{
    return readTranscript(m_apiClient, std::move(scope), std::move(attachmentId));
}

QCoro::Task<QList<CachedAttachment>> AttachmentRepository::cachedAttachments() const
{
    return listCache(cacheDirectory());
}

std::optional<QList<CachedAttachment>> AttachmentRepository::peekCachedAttachments() const
{
    // Returns nothing when no listing has been stored or it has been dropped; use
    // cachedAttachments to read the folder.
    return cacheSnapshot(cacheDirectory());
}

QCoro::Task<> AttachmentRepository::deleteCached(CachedAttachment item) const
{
    return deleteFromCache(cacheDirectory(), std::move(item));
}

QCoro::Task<> AttachmentRepository::clearCache() const
{
    return clearFolder(cacheDirectory());
}

QCoro::Task<> AttachmentRepository::purgeScope(QString scope) const
{
    return purgeFolderScope(cacheDirectory(), std::move(scope));
}

void AttachmentRepository::removeLegacySharedFilesOnce()
{
    static bool started = false;
    if (started)
        return;
    // Set before the work starts, so a failure below is not retried by a repository created later
    // in the same process.
    started = true;
    QString root;
    try {
        root = attachmentsRoot();
    } catch (...) {
        return; // no home folder: nothing to clean
    }
    // The work runs on a worker thread, so the constructor does not wait for the disk. The future
    // is kept for legacyCleanupFinished.
    legacyCleanup() = QtConcurrent::run([root] {
        // Only plain files directly in the folder; the per-user folders stay.
        const QFileInfoList files = QDir(root).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo &f : files)
            QFile::remove(f.absoluteFilePath()); // failures ignored
    });
}

QCoro::Task<> AttachmentRepository::legacyCleanupFinished()
{
    QFuture<void> f = legacyCleanup();
    // If no run was started, or it is already over, this returns without waiting.
    if (f.isValid() && !f.isFinished())
        co_await f;
}

} // namespace orvane
