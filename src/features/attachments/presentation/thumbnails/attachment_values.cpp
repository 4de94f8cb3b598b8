/*
 * Converts attachment records to the maps QML reads and back again. The way back uses only the
 * "record" member, which holds the whole record as JSON text, so edits to the other members have
 * no effect on it.
 */
#include "features/attachments/presentation/thumbnails/attachment_values.h"

#include "core/json/json_document.h"
#include "core/json/json_write.h"
#include "features/attachments/api/attachment_glyph.h"

#include <boost/json.hpp>

namespace orvane {

QVariantMap attachmentValue(const AttachmentMeta &meta)
{
    const std::string record = writeJson(meta.toJson());
    // An unknown width or height becomes an invalid QVariant instead of 0, so a view can tell it
    // from a real number.
    return {
        {QStringLiteral("id"), meta.id},
        {QStringLiteral("fileName"), meta.fileName},
        {QStringLiteral("mimeType"), meta.mimeType},
        {QStringLiteral("mediaKind"), attachmentMediaKindWire(meta.mediaKind)},
        {QStringLiteral("isImage"), meta.mediaKind == AttachmentMediaKind::image},
        {QStringLiteral("byteSize"), meta.byteSize},
        {QStringLiteral("sizeLabel"), formatByteSize(meta.byteSize)},
        {QStringLiteral("sha256"), meta.sha256},
        {QStringLiteral("width"), meta.width ? QVariant(*meta.width) : QVariant()},
        {QStringLiteral("height"), meta.height ? QVariant(*meta.height) : QVariant()},
        {QStringLiteral("hasThumbnail"), meta.hasThumbnail},
        {QStringLiteral("originalExpired"), meta.originalExpired},
        {QStringLiteral("uploadedBy"), meta.uploadedBy},
        {QStringLiteral("icon"), attachmentIcon(meta.mimeType)},
        {QStringLiteral("record"), QString::fromStdString(record)},
    };
}

QVariantList attachmentValues(const QList<AttachmentMeta> &metas)
{
    QVariantList out;
    out.reserve(metas.size());
    for (const AttachmentMeta &m : metas)
        out.append(attachmentValue(m));
    return out;
}

std::optional<AttachmentMeta> attachmentFromValue(const QVariant &value)
{
    // A value that is not a map, or has no such member, yields an empty string here and so no
    // attachment.
    const QString record = value.toMap().value(QStringLiteral("record")).toString();
    if (record.isEmpty())
        return std::nullopt;
    try {
        const QByteArray bytes = record.toUtf8();
        const JsonDocument doc = JsonDocument::parse(bytes);
        return AttachmentMeta::fromJson(jsonMap(doc.root(), "attachment"));
    } catch (const std::exception &) {
        // Malformed JSON and a record that fromJson() rejects by throwing a standard exception end
        // the same way, without an error for the caller.
        return std::nullopt;
    }
}

QList<AttachmentMeta> attachmentsFromValues(const QVariantList &values)
{
    QList<AttachmentMeta> out;
    for (const QVariant &v : values) {
        // Unreadable values are skipped, so the result can be shorter than the input and its
        // positions need not match.
        if (auto meta = attachmentFromValue(v))
            out.append(*meta);
    }
    return out;
}

} // namespace orvane
