#pragma once

// The photo-annotate tool's records: a photo, what the host answers for a
// preview and for a saved copy, the export jobs and the marks of saved photos.
// Immutable values; JSON stays in their .cpp.

#include "core/json/json_fwd.h"
#include "image_painter/annotation_snapshot.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::photoannotate {

enum class PhotoSourceKind { File };

// One photo that can be annotated.
struct PhotoAnnotateItem {
    QString id; // "file:" + the absolute path; the key of records and jobs
    PhotoSourceKind kind = PhotoSourceKind::File;
    QString fileName = QStringLiteral("photo.jpg");
    QString sourcePath;

    // The item of a local file; `fileName` empty takes "photo.jpg".
    static PhotoAnnotateItem forFile(const QString &path, const QString &fileName);
    bool operator==(const PhotoAnnotateItem &) const = default;
};

struct RenderSaveResult {
    std::optional<QString> savedAssetId;
    std::optional<QString> savedPath;
    bool operator==(const RenderSaveResult &) const = default;
};

struct PhotoPreviewResult {
    QString previewPath;
    double originalWidth = 0; // 0 when unknown
    double originalHeight = 0;
    bool operator==(const PhotoPreviewResult &) const = default;
};

// The life of one export job, in this order.
enum class ExportJobStatus { Queued, Processing, Succeeded, Failed, Cancelled };

// "queued", "processing", … as state.json writes them.
QString exportJobStatusName(ExportJobStatus status);
// Any other text reads as queued.
ExportJobStatus exportJobStatusFromName(QStringView name);

// One request to render one annotated photo and save it.
struct PhotoExportJob {
    QString jobId; // "job-<ms>-<n>"
    QString itemId;
    QString fileName = QStringLiteral("photo.jpg");
    std::optional<QString> assetId;
    std::optional<QString> sourcePath;
    imagepainter::AnnotationVectorSnapshot snapshot;
    ExportJobStatus status = ExportJobStatus::Queued;
    qint64 createdAtMs = 0;
    std::optional<QString> savedAssetId;
    std::optional<QString> savedPath;
    std::optional<QString> errorMessage;

    // A copy with the status; each given value replaces its field (a field
    // can be changed through it, never cleared).
    PhotoExportJob copyWith(ExportJobStatus nextStatus, std::optional<QString> nextSavedAssetId = {},
                            std::optional<QString> nextSavedPath = {},
                            std::optional<QString> nextErrorMessage = {}) const;

    bool operator==(const PhotoExportJob &) const = default;

    boost::json::object toJson() const;
    // Throws JsonFormatException for a member of a wrong type (the snapshot's
    // own rules included).
    static PhotoExportJob fromJson(JsonObject object);
};

// The mark that a photo was saved with annotations.
struct AnnotatedRecord {
    QString sourceId;
    std::optional<QString> savedAssetId;
    std::optional<QString> savedPath;
    qint64 annotatedAtMs = 0;

    bool operator==(const AnnotatedRecord &) const = default;

    boost::json::object toJson() const;
    // Throws JsonFormatException for a member of a wrong type.
    static AnnotatedRecord fromJson(JsonObject object);
};

// Item id to record, iterated in the order the ids were first entered (the
// order state.json keeps).
class AnnotatedRecords {
public:
    bool contains(const QString &itemId) const { return m_index.contains(itemId); }
    const AnnotatedRecord *find(const QString &itemId) const;
    // Replaces the record of that id in place, or appends it.
    void insert(const QString &itemId, AnnotatedRecord record);
    qsizetype size() const { return m_ids.size(); }
    bool isEmpty() const { return m_ids.isEmpty(); }
    const QStringList &ids() const { return m_ids; }
    const QList<AnnotatedRecord> &records() const { return m_records; }
    void reserve(qsizetype n);

    bool operator==(const AnnotatedRecords &other) const
    {
        return m_ids == other.m_ids && m_records == other.m_records;
    }

private:
    QStringList m_ids;
    QList<AnnotatedRecord> m_records;
    QHash<QString, qsizetype> m_index;
};

// The whole stored state of the tool.
struct AnnotatedStoreData {
    AnnotatedRecords records;
    QList<PhotoExportJob> pendingJobs;
    std::optional<QString> desktopLastFolder;
    bool hideAnnotated = false;

    bool operator==(const AnnotatedStoreData &) const = default;
};

} // namespace orvane::photoannotate
