#include "features/attachments/domain/attachment_models.h"

#include "features/attachments/domain/json_rules.h"

namespace orvane {

AttachmentMediaKind parseAttachmentMediaKind(JsonValue value)
{
    const auto text = looseString(value);
    return text && *text == QLatin1String("IMAGE") ? AttachmentMediaKind::image : AttachmentMediaKind::file;
}

QString attachmentMediaKindWire(AttachmentMediaKind kind)
{
    return kind == AttachmentMediaKind::image ? QStringLiteral("IMAGE") : QStringLiteral("FILE");
}

AttachmentMeta AttachmentMeta::fromJson(JsonObject o)
{
    AttachmentMeta a;
    a.id = jsonString(field(o, "id"), "attachment.id");
    a.fileName = jsonString(field(o, "fileName"), "attachment.fileName");
    a.mimeType = jsonString(field(o, "mimeType"), "attachment.mimeType");
    a.mediaKind = parseAttachmentMediaKind(field(o, "mediaKind"));
    a.byteSize = jsonInt(field(o, "byteSize"), "attachment.byteSize");
    a.sha256 = jsonString(field(o, "sha256"), "attachment.sha256");
    a.width = jsonIntOrNull(field(o, "width"), "attachment.width");
    a.height = jsonIntOrNull(field(o, "height"), "attachment.height");
    a.hasThumbnail = isJsonTrue(field(o, "hasThumbnail"));
    a.originalExpired = isJsonTrue(field(o, "originalExpired"));
    a.uploadedBy = jsonString(field(o, "uploadedBy"), "attachment.uploadedBy");
    a.createdAt = jsonDateTime(field(o, "createdAt"), "attachment.createdAt");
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
    PurgedAttachmentInfo p;
    p.id = jsonString(field(o, "id"), "purgedAttachment.id");
    p.fileName = jsonString(field(o, "fileName"), "purgedAttachment.fileName");
    (void)parseAttachmentMediaKind(field(o, "mediaKind"));
    (void)jsonString(field(o, "sha256"), "purgedAttachment.sha256");
    (void)jsonDateTime(field(o, "purgedAt"), "purgedAttachment.purgedAt");
    return p;
}

QStringList parseIdList(JsonValue value)
{
    QStringList out;
    JsonArray array;
    if (value.isMissing() || value.element().get(array) != simdjson::SUCCESS)
        return out;
    for (simdjson::dom::element e : array) {
        std::string_view s;
        if (e.get(s) == simdjson::SUCCESS)
            out.append(QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
    return out;
}

namespace {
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
