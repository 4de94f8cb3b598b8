/*
 * Turns attachment records into QVariant maps for QML and back again. Each map carries the record
 * twice: as single members that can be read one by one, and as its whole JSON text under "json".
 * Only that text is used on the way back.
 */
#include "features/attachments/presentation/viewer/attachment_variant.h"

#include "core/json/json_document.h"

#include <boost/json.hpp>

namespace orvane {

QVariantMap attachmentToVariant(const AttachmentMeta &meta)
{
    QVariantMap map;
    map[QStringLiteral("id")] = meta.id;
    map[QStringLiteral("fileName")] = meta.fileName;
    map[QStringLiteral("mimeType")] = meta.mimeType;
    map[QStringLiteral("mediaKind")] = attachmentMediaKindWire(meta.mediaKind);
    map[QStringLiteral("byteSize")] = meta.byteSize;
    map[QStringLiteral("sha256")] = meta.sha256;
    // An unknown width or height becomes an invalid QVariant, so the key is present either way and
    // is not mistaken for 0.
    map[QStringLiteral("width")] = meta.width ? QVariant(*meta.width) : QVariant();
    map[QStringLiteral("height")] = meta.height ? QVariant(*meta.height) : QVariant();
    map[QStringLiteral("hasThumbnail")] = meta.hasThumbnail;
    map[QStringLiteral("originalExpired")] = meta.originalExpired;
    map[QStringLiteral("uploadedBy")] = meta.uploadedBy;
    map[QStringLiteral("json")] = QString::fromStdString(boost::json::serialize(meta.toJson()));
    return map;
}

std::optional<AttachmentMeta> attachmentFromVariant(const QVariantMap &map)
{
    // The record travels as its own JSON: every member read strictly once more.
    const QString json = map.value(QStringLiteral("json")).toString();
    if (json.isEmpty())
        return std::nullopt;
    // Any exception from parsing or from reading a member ends as nullopt, so callers test the
    // result and need no try.
    try {
        JsonDocument doc = JsonDocument::parse(json.toUtf8());
        return AttachmentMeta::fromJson(jsonMap(doc.root(), "attachment"));
    } catch (...) {
        return std::nullopt;
    }
}

QVariantList attachmentsToVariant(const QList<AttachmentMeta> &metas)
{
    QVariantList out;
    for (const AttachmentMeta &m : metas)
        out.append(attachmentToVariant(m));
    return out;
}

} // namespace orvane
