/*
 * Reads attachment records out of JSON and writes AttachmentMeta back. Ids, names, sizes and dates
 * go through strict readers, where one bad value ends the read, while the media kind and the two
 * flags fall back to file or false. Both index parsers share one template that walks a list and
 * calls the element type's own fromJson. The keys in AttachmentMeta's fromJson and toJson mirror
 * each other, so a change to one needs the same change in the other.
 */
#include "features/attachments/domain/attachment_models.h"

#include "features/attachments/domain/json_rules.h"

namespace orvane {

AttachmentMediaKind parseAttachmentMediaKind(JsonValue value)
{
    const auto text = looseString(value);
    // The presence test must come first, since dereferencing an empty optional is undefined. A
    // null, a number or lowercase "image" all end up as file.
    return text && *text == QLatin1String("IMAGE") ? AttachmentMediaKind::image : AttachmentMediaKind::file;
}

QString attachmentMediaKindWire(AttachmentMediaKind kind)
{
    return kind == AttachmentMediaKind::image ? QStringLiteral("IMAGE") : QStringLiteral("FILE");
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

boost::json::object AttachmentMeta::toJson() const
{
    boost::json::object o;
    o["id"] = id.toStdString();
    o["fileName"] = fileName.toStdString();
    o["mimeType"] = mimeType.toStdString();
    o["mediaKind"] = attachmentMediaKindWire(mediaKind).toStdString();
    o["byteSize"] = byteSize;
    o["sha256"] = sha256.toStdString();
    // An unknown width or height is written as an explicit null, so the key is present in the
    // output either way; fromJson reads that null back as no value.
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

QStringList parseIdList(JsonValue value)
{
    QStringList out;
    JsonArray array;
    // The missing check comes before element(), and the error-code form of get reports a wrong
    // type without throwing.
    if (value.isMissing() || value.element().get(array) != simdjson::SUCCESS)
        return out;
    for (simdjson::dom::element e : array) {
        std::string_view s;
        // The string_view only points into the parsed document, so the text is copied into a
        // QString with its explicit length. For example, ["a", 7, "b"] gives a and b.
        if (e.get(s) == simdjson::SUCCESS)
            out.append(QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
    return out;
}

namespace {
// T has to provide a static fromJson(JsonObject) and an id member, which becomes the key.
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
        // An exception here leaves the function and discards the entries gathered so far, unlike
        // the non-object elements skipped above.
        T entry = T::fromJson(object);
        // Copied out first, so the key does not depend on entry once that is handed over as an
        // rvalue.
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
