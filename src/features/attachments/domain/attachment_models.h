#pragma once

// The attachment records that task, blueprint and schedule records carry.

#include "core/json/json_readers.h"
#include "core/time/iso8601.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <boost/json.hpp>
#include <optional>

namespace orvane {

enum class AttachmentMediaKind { image, file };

// Where a new attachment comes from.
enum class AttachmentSource { camera, gallery, files };

// "IMAGE" exactly gives image; anything else gives file.
AttachmentMediaKind parseAttachmentMediaKind(JsonValue value);
QString attachmentMediaKindWire(AttachmentMediaKind kind);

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
