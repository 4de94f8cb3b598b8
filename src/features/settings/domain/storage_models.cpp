/*
 * Reads the cloud storage answers (overview, file pages, purge result) into value structs and
 * supplies the labels, sort values and size texts shown with them. Nested objects are handed down
 * to their own readers, with a path passed along for error messages. The split by source is
 * optional in the answer: when it is absent, bySource() derives one from the other totals of the
 * breakdown. Members that are read and dropped are still checked by their reader.
 */
#include "features/settings/domain/storage_models.h"

#include "core/json/json_readers.h"
#include "features/attachments/api/attachment_models.h"

#include <QHash>

namespace orvane::settings {

namespace {

// A failed get leaves the flag unused because the success test comes before it, so missing members
// and other types give false.
bool isJsonTrue(JsonValue value)
{
    bool b = false;
    return !value.isMissing() && value.element().get(b) == simdjson::SUCCESS && b;
}

// The member as an object, or none when it is missing or anything else.
std::optional<JsonObject> objectOrNone(JsonValue value)
{
    JsonObject object;
    // Unlike jsonMap, this takes no path and reports no error: null, a list or a number simply
    // counts as no object.
    if (value.isMissing() || value.element().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    return object;
}

// Each source is optional by itself, so an answer that leaves one out gives a default bucket and
// does not affect the others.
CloudStorageSourceBucket bucketOf(JsonObject bySource, std::string_view key)
{
    if (const auto object = objectOrNone(field(bySource, key)))
        return CloudStorageSourceBucket::fromJson(*object);
    return {};
}

} // namespace

CloudStorageOrvaneBreakdown CloudStorageOrvaneBreakdown::fromJson(JsonObject o)
{
    CloudStorageOrvaneBreakdown b;
    // These members have no fallback here, unlike the source buckets below, whose counts default
    // to 0.
    b.orvaneId = jsonString(field(o, "orvaneId"), "storage.orvane.orvaneId");
    b.orvaneName = jsonString(field(o, "orvaneName"), "storage.orvane.orvaneName");
    b.usedBytes = jsonInt(field(o, "usedBytes"), "storage.orvane.usedBytes");
    b.fileCount = jsonInt(field(o, "fileCount"), "storage.orvane.fileCount");
    return b;
}

CloudStorageSourceBucket CloudStorageSourceBucket::fromJson(JsonObject o)
{
    CloudStorageSourceBucket b;
    // Only an absent number becomes 0; the strict reader still sees any other value.
    b.usedBytes = jsonIntOrNull(field(o, "usedBytes"), "storage.bySource.usedBytes").value_or(0);
    b.fileCount = jsonIntOrNull(field(o, "fileCount"), "storage.bySource.fileCount").value_or(0);
    return b;
}

CloudStorageSourceBreakdown CloudStorageSourceBreakdown::fromJson(JsonObject o)
{
    CloudStorageSourceBreakdown b;
    b.task = bucketOf(o, "task");
    b.sharedFile = bucketOf(o, "sharedFile");
    b.hallChat = bucketOf(o, "hallChat");
    b.directChat = bucketOf(o, "directChat");
    b.blueprintSchedule = bucketOf(o, "blueprintSchedule");
    b.other = bucketOf(o, "other");
    return b;
}

// Prefers the split sent by the service. The derived one is coarser: everything in the orvanes
// counts as task, and sharedFile, hallChat and blueprintSchedule stay at their defaults because
// the totals do not separate them. It is built anew on each call.
CloudStorageSourceBreakdown CloudStorageBreakdown::bySource() const
{
    if (parsedBySource)
        return *parsedBySource;
    CloudStorageSourceBreakdown derived;
    for (const CloudStorageOrvaneBreakdown &space : orvanes) {
        derived.task.usedBytes += space.usedBytes;
        derived.task.fileCount += space.fileCount;
    }
    derived.directChat = {directBytes, directCount};
    // Covers and avatars have no source of their own and are added together: 300 bytes of covers
    // and 200 of avatars give 500 under other.
    derived.other = {characterCardCoversBytes + avatarsBytes, characterCardCoversCount + avatarsCount};
    return derived;
}

CloudStorageBreakdown CloudStorageBreakdown::fromJson(JsonObject o)
{
    CloudStorageBreakdown b;
    b.orvanes =
        jsonObjectList(field(o, "orvanes"), "storage.breakdown.orvanes", &CloudStorageOrvaneBreakdown::fromJson);
    b.directBytes = jsonInt(field(o, "directBytes"), "storage.breakdown.directBytes");
    b.directCount = jsonInt(field(o, "directCount"), "storage.breakdown.directCount");
    b.characterCardCoversBytes =
        jsonInt(field(o, "characterCardCoversBytes"), "storage.breakdown.characterCardCoversBytes");
    b.characterCardCoversCount =
        jsonInt(field(o, "characterCardCoversCount"), "storage.breakdown.characterCardCoversCount");
    b.avatarsBytes = jsonInt(field(o, "avatarsBytes"), "storage.breakdown.avatarsBytes");
    b.avatarsCount = jsonInt(field(o, "avatarsCount"), "storage.breakdown.avatarsCount");
    // Left unset when bySource is missing or not an object, which is what makes bySource() derive
    // the split. An empty object does set it, and the parsed split then wins.
    if (const auto bySource = objectOrNone(field(o, "bySource")))
        b.parsedBySource = CloudStorageSourceBreakdown::fromJson(*bySource);
    return b;
}

double CloudStorageOverview::usedRatio() const
{
    // Avoids a division by zero; a quota of zero or less reads as an unused account.
    if (quotaBytes < 1)
        return 0;
    // Both sides become double first, as integer division would drop the fraction: 3 of 4 bytes
    // gives 0.75. The result is then limited to 0..1, so 5 of 4 bytes gives 1 and not 1.25.
    const double ratio = double(usedBytes) / double(quotaBytes);
    return ratio < 0 ? 0 : ratio > 1 ? 1 : ratio;
}

CloudStorageOverview CloudStorageOverview::fromJson(JsonObject o)
{
    CloudStorageOverview v;
    v.usedBytes = jsonInt(field(o, "usedBytes"), "storage.usedBytes");
    v.quotaBytes = jsonInt(field(o, "quotaBytes"), "storage.quotaBytes");
    v.monthlyUploadedBytes = jsonInt(field(o, "monthlyUploadedBytes"), "storage.monthlyUploadedBytes");
    v.monthlyUploadQuotaBytes = jsonInt(field(o, "monthlyUploadQuotaBytes"), "storage.monthlyUploadQuotaBytes");
    (void)jsonString(field(o, "periodYm"), "storage.periodYm");
    (void)jsonInt(field(o, "ownedOrvanesCount"), "storage.ownedOrvanesCount");
    (void)jsonInt(field(o, "maxOwnedOrvanes"), "storage.maxOwnedOrvanes");
    v.breakdown = CloudStorageBreakdown::fromJson(jsonMap(field(o, "breakdown"), "storage.breakdown"));
    return v;
}

QString CloudStorageFileItem::sourceLabel() const
{
    // Built once, on the first call, and then shared by later calls.
    static const QHash<QString, QString> labels{
        {QStringLiteral("TASK_ACTIVE"), QStringLiteral("进行中任务")},
        {QStringLiteral("TASK_COMPLETED"), QStringLiteral("已完成任务")},
        {QStringLiteral("TASK_CLOSED"), QStringLiteral("作废/已删任务")},
        {QStringLiteral("SHARED_FILE"), QStringLiteral("岚驿共享文件")},
        {QStringLiteral("HALL_CHAT"), QStringLiteral("大厅聊天")},
        {QStringLiteral("DIRECT_CHAT"), QStringLiteral("私聊/直发")},
        {QStringLiteral("BLUEPRINT"), QStringLiteral("蓝图附件")},
        {QStringLiteral("SCHEDULE"), QStringLiteral("周期计划")},
    };
    // A source kind without an entry gets the general label, so a new kind from the service needs
    // no change here to be shown.
    return labels.value(sourceKind, QStringLiteral("其他附件"));
}

CloudStorageFileItem CloudStorageFileItem::fromJson(JsonObject o)
{
    CloudStorageFileItem f;
    f.id = jsonString(field(o, "id"), "storageFile.id");
    f.fileName = jsonString(field(o, "fileName"), "storageFile.fileName");
    f.mimeType = jsonString(field(o, "mimeType"), "storageFile.mimeType");
    // Reduces the attachment kinds to two: whatever is not parsed as an image is shown as a file.
    f.mediaKind = parseAttachmentMediaKind(field(o, "mediaKind")) == AttachmentMediaKind::image ? FileMediaKind::image
                                                                                                : FileMediaKind::file;
    f.byteSize = jsonInt(field(o, "byteSize"), "storageFile.byteSize");
    (void)jsonDateTime(field(o, "createdAt"), "storageFile.createdAt");
    (void)jsonStringOrNull(field(o, "orvaneId"), "storageFile.orvaneId");
    f.orvaneName = jsonStringOrNull(field(o, "orvaneName"), "storageFile.orvaneName");
    f.sourceKind = jsonString(field(o, "sourceKind"), "storageFile.sourceKind");
    f.locked = jsonBool(field(o, "locked"), "storageFile.locked");
    // Read loosely, unlike locked above: a missing originalExpired means false.
    f.originalExpired = isJsonTrue(field(o, "originalExpired"));
    (void)jsonStringOrNull(field(o, "lockReason"), "storageFile.lockReason");
    f.expiresAt = jsonDateTimeOrNull(field(o, "expiresAt"), "storageFile.expiresAt");
    return f;
}

CloudStorageFilePage CloudStorageFilePage::fromJson(JsonObject o)
{
    CloudStorageFilePage p;
    p.items = jsonObjectList(field(o, "items"), "storageFiles.items", &CloudStorageFileItem::fromJson);
    p.total = jsonInt(field(o, "total"), "storageFiles.total");
    p.hasMore = jsonBool(field(o, "hasMore"), "storageFiles.hasMore");
    return p;
}

QString wireValue(CloudStorageSort sort)
{
    switch (sort) {
    // Leaves the switch for the return below it, which therefore also covers a value outside the
    // enum. sortLabel is built the same way, so both treat such a value as sizeDesc.
    case CloudStorageSort::sizeDesc:
        break;
    case CloudStorageSort::expiresAsc:
        return QStringLiteral("expires_asc");
    case CloudStorageSort::createdDesc:
        return QStringLiteral("created_desc");
    }
    return QStringLiteral("size_desc");
}

QString sortLabel(CloudStorageSort sort)
{
    switch (sort) {
    case CloudStorageSort::sizeDesc:
        break;
    case CloudStorageSort::expiresAsc:
        return QStringLiteral("即将过期");
    case CloudStorageSort::createdDesc:
        return QStringLiteral("最新上传");
    }
    return QStringLiteral("体积降序");
}

PurgeCloudStorageResult PurgeCloudStorageResult::fromJson(JsonObject o)
{
    PurgeCloudStorageResult r;
    // An entry that is not text is skipped and does not fail the result, so purgedIds can be
    // shorter than the list received.
    for (simdjson::dom::element element : jsonList(field(o, "purgedIds"), "purge.purgedIds")) {
        std::string_view id;
        // The length is passed along because a string_view need not end in a null character.
        // fromUtf8 copies the text, so the id does not depend on the parsed document afterwards.
        if (element.get(id) == simdjson::SUCCESS)
            r.purgedIds.append(QString::fromUtf8(id.data(), qsizetype(id.size())));
    }
    r.freedBytes = jsonInt(field(o, "freedBytes"), "purge.freedBytes");
    (void)jsonInt(field(o, "usedBytes"), "purge.usedBytes");
    (void)jsonInt(field(o, "quotaBytes"), "purge.quotaBytes");
    (void)jsonInt(field(o, "objectsDeleted"), "purge.objectsDeleted");
    return r;
}

// The unit is chosen from the exact byte count with steps of 1024, before any rounding.
QString formatStorageBytes(qint64 bytes)
{
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = kKiB * 1024;
    constexpr qint64 kGiB = kMiB * 1024;
    const double value = double(bytes);
    // Bytes are shown as a whole number, so 1023 gives "1023 B". Negative counts also end here.
    if (bytes < kKiB)
        return QString::number(bytes) + QStringLiteral(" B");
    // One decimal is kept only below 10 KB, where it still matters: 1536 bytes give "1.5 KB" and
    // 20480 give "20 KB".
    if (bytes < kMiB)
        return QString::number(value / kKiB, 'f', bytes < 10 * kKiB ? 1 : 0) + QStringLiteral(" KB");
    if (bytes < kGiB)
        return QString::number(value / kMiB, 'f', 1) + QStringLiteral(" MB");
    // The largest unit has no upper limit and keeps two decimals: 1610612736 bytes give "1.50 GB".
    return QString::number(value / kGiB, 'f', 2) + QStringLiteral(" GB");
}

} // namespace orvane::settings
