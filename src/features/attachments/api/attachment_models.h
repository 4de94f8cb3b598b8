#pragma once

// The attachment records: what the service says about a stored file (inside
// tasks, blueprints, schedules, messages and shared-file rows), the files of
// the local cache, voice transcripts and the shared-file rows of a space.

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

enum class AttachmentMediaKind { image, file };

// Where a new attachment comes from.
enum class AttachmentSource { camera, gallery, files };

// "IMAGE" exactly gives image; anything else gives file.
AttachmentMediaKind parseAttachmentMediaKind(JsonValue value);
QString attachmentMediaKindWire(AttachmentMediaKind kind);

// Which copy of an attachment: the name is the wire text of a links request;
// in the cache the thumbnail copy carries the suffix ".thumb".
enum class AttachmentVariant { original, thumbnail };
QString attachmentVariantName(AttachmentVariant variant);

// One stored attachment as the service describes it.
struct AttachmentMeta {
    QString id;
    QString fileName;
    QString mimeType;
    AttachmentMediaKind mediaKind = AttachmentMediaKind::file;
    qint64 byteSize = 0;
    QString sha256;
    std::optional<qint64> width;
    std::optional<qint64> height;
    bool hasThumbnail = false;
    bool originalExpired = false;
    QString uploadedBy;
    Instant createdAt{};

    // Paths "attachment.<key>".
    static AttachmentMeta fromJson(JsonObject object);
    boost::json::object toJson() const;

    friend bool operator==(const AttachmentMeta &, const AttachmentMeta &) = default;
};

// An attachment whose file the space owner removed.
struct PurgedAttachmentInfo {
    QString id;
    QString fileName;

    // Paths "purgedAttachment.<key>"; sha256 and purgedAt are checked, not kept.
    static PurgedAttachmentInfo fromJson(JsonObject object);

    friend bool operator==(const PurgedAttachmentInfo &, const PurgedAttachmentInfo &) = default;
};

// "1023 B", "1.0 KB", "10 KB", "1.0 MB"; no unit above MB.
QString formatByteSize(qint64 bytes);

// The line icon of an attachment's MIME type, by the first rule that matches:
// "image", "pdf", "film", "wave", "table", "document", "zip", else "file".
QString attachmentIcon(const QString &mimeType);

enum class CachedAttachmentCategory { image, thumbnail, voice, video, file, other };
// "图片", "缩略图", "语音", "视频", "文件", "其他".
QString cachedAttachmentCategoryLabel(CachedAttachmentCategory category);

// One file of the signed-in user's attachment cache, as a listing found it.
struct CachedAttachment {
    QString relativeName; // below the cache folder: "<sha256>" or "<sha256>.thumb"
    qint64 byteSize = 0;
    bool isThumbnail = false;
    std::optional<QString> fileName;  // from the index
    std::optional<QString> mimeType;  // from the index, or sniffed for an unindexed file
    std::optional<QString> mediaKind; // the index's text as stored
    std::optional<QString> scope;
    std::optional<Instant> savedAt; // the index's time, or the modification time of an unindexed file

    bool hasMetadata() const;
    CachedAttachmentCategory category() const;
    QString categoryLabel() const { return cachedAttachmentCategoryLabel(category()); }
    // The file name when not blank; else "缩略图" or "未命名<category label>".
    QString displayName() const;
    QString sizeLabel() const { return formatByteSize(byteSize); }
    // "图片 · 1.2 MB · 3月7日" (the date in local time, when known).
    QString typeDescription() const;

    friend bool operator==(const CachedAttachment &, const CachedAttachment &) = default;
};

// The transcript of a voice attachment.
struct AttachmentTranscriptResult {
    QString status = QStringLiteral("unconfigured");
    std::optional<QString> transcript;
    std::optional<QString> message;

    // Paths "transcript.<key>"; every key optional.
    static AttachmentTranscriptResult fromJson(JsonObject object);
    bool isReady() const;
};

enum class OrvaneSharedFileSource { botDirect, botSandbox, chat, manual };
QString orvaneSharedFileSourceWire(OrvaneSharedFileSource source);
// "Bot 生成", "云沙箱产出", "大厅分享", "成员上传".
QString orvaneSharedFileSourceLabel(OrvaneSharedFileSource source);
inline bool isBotOutput(OrvaneSharedFileSource source)
{
    return source == OrvaneSharedFileSource::botDirect || source == OrvaneSharedFileSource::botSandbox;
}

// One row of a space's shared files.
struct OrvaneSharedFile {
    QString id;
    QString orvaneId;
    OrvaneSharedFileSource source = OrvaneSharedFileSource::manual;
    QString description;
    Instant createdAt{};
    AttachmentMeta attachment;
    QString uploaderName;
    std::optional<QString> uploaderAvatarPreset;
    bool canDelete = false;

    // Paths "sharedFile.<key>"; uploader.id and expiresAt are checked, not kept.
    static OrvaneSharedFile fromJson(JsonObject object);

    friend bool operator==(const OrvaneSharedFile &, const OrvaneSharedFile &) = default;
};

// One page of a space's shared files.
struct OrvaneSharedFilePage {
    QList<OrvaneSharedFile> items;
    bool hasMore = false;
    std::optional<QString> nextBefore;

    // Paths "files.items[<n>]", "files.hasMore", "files.nextBefore".
    static OrvaneSharedFilePage fromJson(JsonObject object);
};

// For a list, its string elements in order; anything else gives an empty list. Never fails.
QStringList parseIdList(JsonValue value);

// For a list, every object element read strictly and keyed by its id (a later
// duplicate replaces an earlier one); other elements are skipped. Anything
// but a list gives an empty index. A malformed object fails the whole read.
QHash<QString, AttachmentMeta> parseAttachmentIndex(JsonValue value);
QHash<QString, PurgedAttachmentInfo> parsePurgedAttachmentIndex(JsonValue value);

// For each id, in order, the entry the index holds; unknown ids are skipped,
// repeated ids repeat.
template <typename T> QList<T> entriesFor(const QHash<QString, T> &index, const QStringList &ids)
{
    QList<T> out;
    for (const QString &id : ids) {
        const auto it = index.constFind(id);
        if (it != index.constEnd())
            out.append(it.value());
    }
    return out;
}

} // namespace orvane
