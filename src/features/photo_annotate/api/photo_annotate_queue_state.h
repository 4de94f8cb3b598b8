#pragma once

// The export queue's state as the hub, the continuous page, its queue sheet
// and the tools hub's badge read it. Immutable; a change publishes a new one.

#include "features/photo_annotate/api/photo_annotate_records.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::photoannotate {

struct PhotoAnnotateQueueState {
    // Every job of this run in enqueue order (restored ones first), finished
    // ones included until they are cleared.
    QList<PhotoExportJob> jobs;
    AnnotatedRecords annotatedRecords;
    bool hideAnnotated = false;
    std::optional<QString> desktopLastFolder;
    // The stored state has been merged in.
    bool loaded = false;

    // Queued or processing.
    int pendingCount() const;
    int failedCount() const;
    int succeededCount() const;
    // A record, or a job of the photo that is queued, processing or succeeded.
    bool isAnnotated(const QString &itemId) const;

    bool operator==(const PhotoAnnotateQueueState &) const = default;
};

} // namespace orvane::photoannotate
