#pragma once

#include "features/attachments/api/attachment_models.h"

#include <QList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace orvane {

// An attachment as QML sees it, in every view: id, fileName, mimeType,
// mediaKind ("IMAGE"/"FILE"), isImage, byteSize, sizeLabel, sha256, width,
// height (null when unknown), hasThumbnail, originalExpired, uploadedBy,
// icon, and "record", the whole record as JSON text, from which C++ reads it
// back unchanged (the other members are for display only).
QVariantMap attachmentValue(const AttachmentMeta &meta);
QVariantList attachmentValues(const QList<AttachmentMeta> &metas);
// Nothing for a value that does not carry a readable record.
std::optional<AttachmentMeta> attachmentFromValue(const QVariant &value);
// The readable ones, in order.
QList<AttachmentMeta> attachmentsFromValues(const QVariantList &values);

} // namespace orvane
