#pragma once

// Attachment records at the QML edge: a map with the record's JSON member
// names (id, fileName, mimeType, mediaKind "IMAGE"/"FILE", byteSize, sha256,
// width, height, hasThumbnail, originalExpired, uploadedBy, createdAt).

#include "features/attachments/domain/attachment_models.h"

#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace orvane {

QVariantMap attachmentToVariant(const AttachmentMeta &meta);
// Nothing when the map does not hold a readable record.
std::optional<AttachmentMeta> attachmentFromVariant(const QVariantMap &map);
QVariantList attachmentsToVariant(const QList<AttachmentMeta> &metas);

} // namespace orvane
