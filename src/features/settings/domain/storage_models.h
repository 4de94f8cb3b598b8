#pragma once

// The signed-in user's storage on the service as it answers: how much the
// files take against the quota, split by space and by source, one page of the
// file listing, and what a purge removed. Readers are strict where the service
// must be (a required member missing or of the wrong type raises
// JsonFormatException naming its path, list elements as "<path>[<index>]");
// the lenient members say so.

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::settings {

// The user's stored files in one space.
struct CloudStorageOrvaneBreakdown {
    QString orvaneId;
    QString orvaneName;
    qint64 usedBytes = 0;
    qint64 fileCount = 0;

    static CloudStorageOrvaneBreakdown fromJson(JsonObject object);
    friend bool operator==(const CloudStorageOrvaneBreakdown &, const CloudStorageOrvaneBreakdown &) = default;
};

struct CloudStorageSourceBucket {
    qint64 usedBytes = 0;
    qint64 fileCount = 0;

    // usedBytes and fileCount optional (0), strict integers.
    static CloudStorageSourceBucket fromJson(JsonObject object);
    friend bool operator==(const CloudStorageSourceBucket &, const CloudStorageSourceBucket &) = default;
};

// Six buckets; a member missing or not an object is the empty bucket.
struct CloudStorageSourceBreakdown {
    CloudStorageSourceBucket task;
    CloudStorageSourceBucket sharedFile;
    CloudStorageSourceBucket hallChat;
    CloudStorageSourceBucket directChat;
    CloudStorageSourceBucket blueprintSchedule;
    CloudStorageSourceBucket other;

    static CloudStorageSourceBreakdown fromJson(JsonObject object);
    friend bool operator==(const CloudStorageSourceBreakdown &, const CloudStorageSourceBreakdown &) = default;
};

struct CloudStorageBreakdown {
    QList<CloudStorageOrvaneBreakdown> orvanes; // server order
    qint64 directBytes = 0;
    qint64 directCount = 0;
    qint64 characterCardCoversBytes = 0;
    qint64 characterCardCoversCount = 0;
    qint64 avatarsBytes = 0;
    qint64 avatarsCount = 0;
    // Kept only when the member was a JSON object; anything else counts as absent.
    std::optional<CloudStorageSourceBreakdown> parsedBySource;

    // The parsed breakdown, else one derived from the other members: the
    // spaces summed as tasks, direct as direct chat, covers and avatars as
    // other, the rest empty.
    CloudStorageSourceBreakdown bySource() const;

    static CloudStorageBreakdown fromJson(JsonObject object);
    friend bool operator==(const CloudStorageBreakdown &, const CloudStorageBreakdown &) = default;
};

// GET /users/me/storage.
struct CloudStorageOverview {
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0;
    qint64 monthlyUploadedBytes = 0;
    qint64 monthlyUploadQuotaBytes = 0;
    CloudStorageBreakdown breakdown;

    // 0 below a quota of 1 byte, else used / quota clamped to 0..1.
    double usedRatio() const;

    static CloudStorageOverview fromJson(JsonObject object);
    friend bool operator==(const CloudStorageOverview &, const CloudStorageOverview &) = default;
};

enum class FileMediaKind { image, file };

// One stored file of the user.
struct CloudStorageFileItem {
    QString id; // the attachment id a purge names
    QString fileName;
    QString mimeType;
    FileMediaKind mediaKind = FileMediaKind::file; // "IMAGE" is an image, anything else a file
    qint64 byteSize = 0;
    std::optional<QString> orvaneName;
    QString sourceKind;
    bool locked = false;          // held by work in progress: never offered for purging
    bool originalExpired = false; // only the thumbnail is left (loose flag)
    std::optional<Instant> expiresAt;

    // "进行中任务", "已完成任务", …, else "其他附件".
    QString sourceLabel() const;

    static CloudStorageFileItem fromJson(JsonObject object);
    friend bool operator==(const CloudStorageFileItem &, const CloudStorageFileItem &) = default;
};

// GET /users/me/storage/files.
struct CloudStorageFilePage {
    QList<CloudStorageFileItem> items;
    qint64 total = 0;
    bool hasMore = false;

    static CloudStorageFilePage fromJson(JsonObject object);
    friend bool operator==(const CloudStorageFilePage &, const CloudStorageFilePage &) = default;
};

// The order of a listing; declaration order is the order of the choices.
enum class CloudStorageSort { sizeDesc, expiresAsc, createdDesc };
inline constexpr CloudStorageSort kCloudStorageSorts[] = {CloudStorageSort::sizeDesc, CloudStorageSort::expiresAsc,
                                                          CloudStorageSort::createdDesc};
// "size_desc", "expires_asc", "created_desc".
QString wireValue(CloudStorageSort sort);
// "体积降序", "即将过期", "最新上传".
QString sortLabel(CloudStorageSort sort);

// POST /users/me/storage/purge.
struct PurgeCloudStorageResult {
    QStringList purgedIds; // the string elements, in order; others skipped
    qint64 freedBytes = 0;

    static PurgeCloudStorageResult fromJson(JsonObject object);
    friend bool operator==(const PurgeCloudStorageResult &, const PurgeCloudStorageResult &) = default;
};

// Every cloud size: "1023 B", "1.0 KB", "10 KB", "1.0 MB", "1.00 GB".
QString formatStorageBytes(qint64 bytes);

} // namespace orvane::settings
