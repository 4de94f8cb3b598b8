/*
 * Reads the service's JSON into attachment records and derives the icons, labels and sizes shown
 * for them. The fromJson methods build on one another: a page reads its rows as shared files, and
 * each of those reads its attachment as an AttachmentMeta. Enum-like text is read leniently, with
 * a fallback for unknown values, while other required fields go through readers that are given a
 * path to name in errors. The index readers at the end accept any JSON shape but read each object
 * they find strictly. For cached files, the labels and the description follow from category().
 */
#include "features/attachments/api/attachment_models.h"

#include "features/attachments/api/json_rules.h"

#include <QDateTime>
#include <boost/json.hpp>
#include <cmath>

namespace orvane {

// An unknown kind does not stop a record from loading. It becomes a file, and toJson then writes
// it back as "FILE", so the original text is not kept.
AttachmentMediaKind parseAttachmentMediaKind(JsonValue value)
{
    const auto text = looseString(value);
    return text && *text == QLatin1String("IMAGE") ? AttachmentMediaKind::image : AttachmentMediaKind::file;
}

QString attachmentMediaKindWire(AttachmentMediaKind kind)
{
    return kind == AttachmentMediaKind::image ? QStringLiteral("IMAGE") : QStringLiteral("FILE");
}

// The repository also puts this name into the key of a running download, so the two names have to
// stay distinct.
QString attachmentVariantName(AttachmentVariant variant)
{
    return variant == AttachmentVariant::thumbnail ? QStringLiteral("thumbnail") : QStringLiteral("original");
}

AttachmentMeta AttachmentMeta::fromJson(JsonObject o)
{
    JsonFields f(o);
    AttachmentMeta a;
    a.id = jsonString(f["id"], "attachment.id");
    a.fileName = jsonString(f["fileName"], "attachment.fileName");
    a.mimeType = jsonString(f["mimeType"], "attachment.mimeType");
    a.mediaKind = parseAttachmentMediaKind(f["mediaKind"]);
    a.byteSize = jsonInt(f["byteSize"], "attachment.byteSize");
    a.sha256 = jsonString(f["sha256"], "attachment.sha256");
    a.width = jsonIntOrNull(f["width"], "attachment.width");
    a.height = jsonIntOrNull(f["height"], "attachment.height");
    a.hasThumbnail = isJsonTrue(f["hasThumbnail"]);
    a.originalExpired = isJsonTrue(f["originalExpired"]);
    a.uploadedBy = jsonString(f["uploadedBy"], "attachment.uploadedBy");
    a.createdAt = jsonDateTime(f["createdAt"], "attachment.createdAt");
    return a;
}

// Uses the same keys as fromJson, so a written record can be read back; a field added to one
// belongs in the other.
boost::json::object AttachmentMeta::toJson() const
{
    boost::json::object o;
    o["id"] = id.toStdString();
    o["fileName"] = fileName.toStdString();
    o["mimeType"] = mimeType.toStdString();
    o["mediaKind"] = attachmentMediaKindWire(mediaKind).toStdString();
    o["byteSize"] = byteSize;
    o["sha256"] = sha256.toStdString();
    // A missing dimension is written as null rather than left out, matching the null-tolerant
    // reader in fromJson.
    o["width"] = width ? boost::json::value(*width) : boost::json::value(nullptr);
    o["height"] = height ? boost::json::value(*height) : boost::json::value(nullptr);
    o["hasThumbnail"] = hasThumbnail;
    o["originalExpired"] = originalExpired;
    o["uploadedBy"] = uploadedBy.toStdString();
    o["createdAt"] = toIso8601StoredUtf8(createdAt);
    return o;
}

PurgedAttachmentInfo PurgedAttachmentInfo::fromJson(JsonObject o)
{
    JsonFields f(o);
    PurgedAttachmentInfo p;
    p.id = jsonString(f["id"], "purgedAttachment.id");
    p.fileName = jsonString(f["fileName"], "purgedAttachment.fileName");
    (void)parseAttachmentMediaKind(f["mediaKind"]);
    (void)jsonString(f["sha256"], "purgedAttachment.sha256");
    (void)jsonDateTime(f["purgedAt"], "purgedAttachment.purgedAt");
    return p;
}

namespace {

// Fixed-point text with `digits` (0 or 1) after the point, an exact tie
// rounding up. The values here are byte counts over powers of two, which a
// double holds exactly, so scaling by ten loses nothing.
QString fixed(double value, int digits)
{
    const double scale = digits == 0 ? 1.0 : 10.0;
    // 1280 bytes are 1.25 KB: times ten is 12.5, plus a half and floored is 13, which prints as
    // "1.3".
    const double rounded = std::floor(value * scale + 0.5);
    if (digits == 0)
        return QString::number(qint64(rounded));
    const qint64 tenths = qint64(rounded);
    // Quotient and remainder give the digits without a second rounding. This needs a value that is
    // not negative, which holds because formatByteSize sends everything below 1024 to its plain
    // byte branch.
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

} // namespace

// The order of the tests matters, since some types match more than one. Matching runs on a
// lowercase copy, and an empty or unknown type ends as "file".
QString attachmentIcon(const QString &mimeType)
{
    const QString m = mimeType.toLower();
    if (m.startsWith(QLatin1String("image/")))
        return QStringLiteral("image");
    if (m == QLatin1String("application/pdf"))
        return QStringLiteral("pdf");
    if (m.startsWith(QLatin1String("video/")))
        return QStringLiteral("film");
    if (m.startsWith(QLatin1String("audio/")))
        return QStringLiteral("wave");
    // Tested before the "text/" rule, so that "text/csv" gets the table icon and not the document
    // one.
    if (m.contains(QLatin1String("sheet")) || m.contains(QLatin1String("excel")) || m.contains(QLatin1String("csv")))
        return QStringLiteral("table");
    if (m.contains(QLatin1String("word")) || m.startsWith(QLatin1String("text/")))
        return QStringLiteral("document");
    if (m.contains(QLatin1String("zip")) || m.contains(QLatin1String("compressed")))
        return QStringLiteral("zip");
    return QStringLiteral("file");
}

// The unit and the number of decimals are chosen from the raw byte count, before rounding. 10239
// bytes print as "10.0 KB" and 10240 as "10 KB".
QString formatByteSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576)
        return fixed(double(bytes) / 1024.0, bytes < 10240 ? 1 : 0) + QStringLiteral(" KB");
    return fixed(double(bytes) / 1024.0 / 1024.0, 1) + QStringLiteral(" MB");
}

QString cachedAttachmentCategoryLabel(CachedAttachmentCategory category)
{
    // With no default case, a compiler that checks switches can point out a new category that has
    // no label.
    switch (category) {
    case CachedAttachmentCategory::image:
        return QStringLiteral("图片");
    case CachedAttachmentCategory::thumbnail:
        return QStringLiteral("缩略图");
    case CachedAttachmentCategory::voice:
        return QStringLiteral("语音");
    case CachedAttachmentCategory::video:
        return QStringLiteral("视频");
    case CachedAttachmentCategory::file:
        return QStringLiteral("文件");
    case CachedAttachmentCategory::other:
        break;
    }
    return QStringLiteral("其他");
}

namespace {
bool nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}
} // namespace

// A field that is present but empty counts as absent. The scope and the saved time do not count,
// as they say nothing about the kind of file.
bool CachedAttachment::hasMetadata() const
{
    return nonEmpty(fileName) || nonEmpty(mimeType) || nonEmpty(mediaKind);
}

// The first matching rule wins, going from the most reliable sign to the weakest: the thumbnail
// flag, the stored kind or MIME type, then the file extension.
CachedAttachmentCategory CachedAttachment::category() const
{
    // This has to come first: thumbnails are recorded with the kind "IMAGE" when an upload is put
    // into the cache, and would otherwise be listed as images.
    if (isThumbnail)
        return CachedAttachmentCategory::thumbnail;
    if (!hasMetadata())
        return CachedAttachmentCategory::other;
    const QString kind = mediaKind.value_or(QString()).toUpper();
    const QString mime = mimeType.value_or(QString()).toLower();
    if (kind == QLatin1String("IMAGE") || mime.startsWith(QLatin1String("image/")))
        return CachedAttachmentCategory::image;
    if (kind == QLatin1String("VOICE") || mime.startsWith(QLatin1String("audio/")))
        return CachedAttachmentCategory::voice;
    if (kind == QLatin1String("VIDEO") || mime.startsWith(QLatin1String("video/")))
        return CachedAttachmentCategory::video;
    // The extension helps when kind and type name no medium: a record of kind "FILE" named
    // "clip.MOV" still counts as a video.
    const QString name = fileName.value_or(QString()).toLower();
    for (const char *ext : {".mp4", ".mov", ".m4v", ".webm", ".mkv", ".avi"}) {
        if (name.endsWith(QLatin1String(ext)))
            return CachedAttachmentCategory::video;
    }
    // Here a file name is the only thing known, or the kind is one not handled above. "notes.txt"
    // with neither kind nor type is other; with the type "text/plain" it is a file.
    if (kind != QLatin1String("FILE") && mime.isEmpty())
        return CachedAttachmentCategory::other;
    return CachedAttachmentCategory::file;
}

QString CachedAttachment::displayName() const
{
    // Trimming serves only the test; a name that is not blank is returned with its outer blanks
    // intact.
    if (fileName && !fileName->trimmed().isEmpty())
        return *fileName;
    if (isThumbnail)
        return QStringLiteral("缩略图");
    return QStringLiteral("未命名") + categoryLabel();
}

QString CachedAttachment::typeDescription() const
{
    QString text = categoryLabel() + QStringLiteral(" · ") + sizeLabel();
    if (savedAt) {
        // QDateTime counts in milliseconds, so finer parts of the saved time are dropped. Only
        // month and day are shown, so the loss does not matter.
        const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(savedAt->time_since_epoch()).count();
        const QDate day = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().date();
        text += QStringLiteral(" · ") + QString::number(day.month()) + QStringLiteral("月") +
                QString::number(day.day()) + QStringLiteral("日");
    }
    return text;
}

AttachmentTranscriptResult AttachmentTranscriptResult::fromJson(JsonObject o)
{
    JsonFields f(o);
    AttachmentTranscriptResult r;
    (void)jsonStringOrNull(f["attachmentId"], "transcript.attachmentId");
    // Without a status in the answer, the member keeps its default "unconfigured".
    if (const auto status = jsonStringOrNull(f["status"], "transcript.status"))
        r.status = *status;
    r.transcript = jsonStringOrNull(f["transcript"], "transcript.transcript");
    r.message = jsonStringOrNull(f["message"], "transcript.message");
    return r;
}

// The status alone is not enough: a "ready" answer whose transcript is missing or blank counts as
// not ready, so a caller that checks this first has text to show.
bool AttachmentTranscriptResult::isReady() const
{
    return status == QLatin1String("ready") && transcript && !transcript->trimmed().isEmpty();
}

// These texts are the counterpart of the comparisons in OrvaneSharedFile::fromJson, and a new
// source needs an entry in both.
QString orvaneSharedFileSourceWire(OrvaneSharedFileSource source)
{
    switch (source) {
    case OrvaneSharedFileSource::botDirect:
        return QStringLiteral("BOT_DIRECT");
    case OrvaneSharedFileSource::botSandbox:
        return QStringLiteral("BOT_SANDBOX");
    case OrvaneSharedFileSource::chat:
        return QStringLiteral("CHAT");
    case OrvaneSharedFileSource::manual:
        break;
    }
    return QStringLiteral("MANUAL");
}

QString orvaneSharedFileSourceLabel(OrvaneSharedFileSource source)
{
    switch (source) {
    case OrvaneSharedFileSource::botDirect:
        return QStringLiteral("Bot 生成");
    case OrvaneSharedFileSource::botSandbox:
        return QStringLiteral("云沙箱产出");
    case OrvaneSharedFileSource::chat:
        return QStringLiteral("大厅分享");
    case OrvaneSharedFileSource::manual:
        break;
    }
    return QStringLiteral("成员上传");
}

OrvaneSharedFile OrvaneSharedFile::fromJson(JsonObject o)
{
    JsonFields f(o);
    OrvaneSharedFile s;
    s.id = jsonString(f["id"], "sharedFile.id");
    s.orvaneId = jsonString(f["orvaneId"], "sharedFile.orvaneId");
    // A missing or unknown source matches none of the branches and leaves the default, manual.
    const auto source = looseString(f["source"]).value_or(QString());
    if (source == QLatin1String("BOT_DIRECT"))
        s.source = OrvaneSharedFileSource::botDirect;
    else if (source == QLatin1String("BOT_SANDBOX"))
        s.source = OrvaneSharedFileSource::botSandbox;
    else if (source == QLatin1String("CHAT"))
        s.source = OrvaneSharedFileSource::chat;
    // Null and an empty description become the same empty string, whereas the avatar preset below
    // keeps the difference.
    s.description = jsonStringOrNull(f["description"], "sharedFile.description").value_or(QString());
    s.createdAt = jsonDateTime(f["createdAt"], "sharedFile.createdAt");
    // The nested reader names its own paths, so a bad field inside is reported as
    // "attachment.<key>" and not under "sharedFile".
    s.attachment = AttachmentMeta::fromJson(jsonMap(f["attachment"], "sharedFile.attachment"));
    const JsonObject uploader = jsonMap(f["uploader"], "sharedFile.uploader");
    JsonFields u(uploader);
    (void)jsonString(u["id"], "sharedFile.uploader.id");
    s.uploaderName = jsonString(u["displayName"], "sharedFile.uploader.displayName");
    (void)jsonStringOrNull(u["accountType"], "sharedFile.uploader.accountType");
    s.uploaderAvatarPreset = jsonStringOrNull(u["avatarPreset"], "sharedFile.uploader.avatarPreset");
    s.canDelete = jsonBool(f["canDelete"], "sharedFile.canDelete");
    (void)jsonDateTime(f["expiresAt"], "sharedFile.expiresAt");
    return s;
}

OrvaneSharedFilePage OrvaneSharedFilePage::fromJson(JsonObject o)
{
    JsonFields f(o);
    OrvaneSharedFilePage page;
    page.items = jsonObjectList(f["items"], "files.items", &OrvaneSharedFile::fromJson);
    page.hasMore = jsonBool(f["hasMore"], "files.hasMore");
    page.nextBefore = jsonStringOrNull(f["nextBefore"], "files.nextBefore");
    return page;
}

QStringList parseIdList(JsonValue value)
{
    QStringList out;
    JsonArray array;
    // isMissing is tested first, so the element is only asked for when a value is present.
    if (value.isMissing() || value.element().get(array) != simdjson::SUCCESS)
        return out;
    for (simdjson::dom::element e : array) {
        std::string_view s;
        // The view points into the parsed document; building a QString copies the text, so the
        // list can outlive that document.
        if (e.get(s) == simdjson::SUCCESS)
            out.append(QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
    return out;
}

namespace {
// T needs a static fromJson and an id member. An exception from fromJson leaves this function at
// once, and the entries read so far are dropped with it.
template <typename T> QHash<QString, T> readIndex(JsonValue value)
{
    QHash<QString, T> out;
    JsonArray array;
    if (value.isMissing() || value.element().get(array) != simdjson::SUCCESS)
        return out;
    for (simdjson::dom::element e : array) {
        JsonObject object;
        if (e.get(object) != simdjson::SUCCESS)
            continue;
        T entry = T::fromJson(object);
        // The id is copied before the entry is moved, so the key does not depend on a moved-from
        // object.
        const QString id = entry.id;
        out.insert(id, std::move(entry));
    }
    return out;
}
} // namespace

QHash<QString, AttachmentMeta> parseAttachmentIndex(JsonValue value)
{
    return readIndex<AttachmentMeta>(value);
}

QHash<QString, PurgedAttachmentInfo> parsePurgedAttachmentIndex(JsonValue value)
{
    return readIndex<PurgedAttachmentInfo>(value);
}

} // namespace orvane
