#pragma once

// The per-user attachment cache on disk: one folder per user holding each
// file under the digest of its original ("<sha256>", "<sha256>.thumb"), the
// index `cache_index.json` that remembers what the service said about each
// file, and the scratch folder ".work/".
//
// The functions below work on a folder path and block; the repository runs
// them on the folder's serial queue (cacheFolderQueue), off the event loop.

#include "features/attachments/api/attachment_models.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtConcurrent/QtConcurrentRun>
#include <boost/json.hpp>
#include <optional>

class QThreadPool;

namespace orvane {

// Relative name -> entry object { sha256, fileName, mimeType, mediaKind, scope, byteSize, savedAt }.
using CacheIndex = boost::json::object;

inline constexpr const char *kCacheIndexFileName = "cache_index.json";

// The digest with every character outside 0-9, a-f and A-F replaced by "_":
// a hex digest is unchanged and no digest names a path outside the folder.
QString safeDigestName(const QString &sha256);
// True for 64 hex characters.
bool isHexSha256(const QString &text);
// The file name of a download or copy still being written: "<name>.part-<digits>".
bool isPartialFileName(QStringView fileName);
// A unique temporary sibling of `path` for a file being written.
QString partialPathFor(const QString &path);

// The index, or an empty one when it is missing, unreadable or not an object.
// Only entries whose value is an object are kept.
CacheIndex readCacheIndexFile(const QString &dir);
// Creates the folder when missing and replaces the index in one step
// (temporary file, flushed, renamed): a crash leaves the old or the new index,
// never a torn one. Returns false on a file-system error.
bool writeCacheIndexFile(const QString &dir, const CacheIndex &index);

// The scratch folder "<dir>/.work", created owner-only (mode 700, and its
// missing parents too) when missing; an existing one is set to 700.
QString privateWorkDirectory(const QString &dir);

// The MIME type told by the first bytes of a file, or none.
std::optional<QString> sniffMimeType(const QString &path);

// Every cached file below `dir` (not the index, not ".work/", not files still
// being written), newest first; drops index entries whose file is gone.
QList<CachedAttachment> readCachedAttachments(const QString &dir);
// Deletes the file and its index entry; a file already gone is no error, a
// file that is there but cannot be removed throws FileSystemException (its
// entry stays).
void deleteCachedAttachment(const QString &dir, const CachedAttachment &item);
// Deletes every plain file below `dir` except those under ".work/".
void clearAttachmentCache(const QString &dir);
// Lists the folder and deletes every file whose entry carries exactly `scope`.
void purgeCachedScope(const QString &dir, const QString &scope);

// What the index records of one cached file.
struct CacheRecord {
    QString sha256; // of the original, also for a thumbnail
    AttachmentVariant variant = AttachmentVariant::original;
    QString fileName;
    QString mimeType;
    QString mediaKind; // "IMAGE" or "FILE"
    QString scope;
};
// Records the file `dir/<safe digest>[.thumb]` in the index with its current
// size and `savedAt`, replacing an earlier entry. File-system errors are swallowed.
void recordCachedFile(const QString &dir, const CacheRecord &record, Instant savedAt);

// The one serial queue of a cache folder for the whole process: operations
// run on one worker thread in the order they were queued, whichever
// repository instance queued them.
QThreadPool *cacheFolderQueue(const QString &dir);

template <typename Work> auto onCacheFolder(const QString &dir, Work work)
{
    return QtConcurrent::run(cacheFolderQueue(dir), std::move(work));
}

// The last listing of each folder, kept for the whole process (event loop only).
std::optional<QList<CachedAttachment>> cacheSnapshot(const QString &dir);
void setCacheSnapshot(const QString &dir, QList<CachedAttachment> items);
void dropCacheSnapshot(const QString &dir);

} // namespace orvane
