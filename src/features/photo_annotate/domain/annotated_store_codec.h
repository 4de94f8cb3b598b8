#pragma once

// The text of state.json: one compact JSON object with "records",
// "pendingJobs", "desktopLastFolder" (only when set) and "hideAnnotated", in
// that order.

#include "features/photo_annotate/api/photo_annotate_records.h"

#include <QByteArray>
#include <QHash>

#include <string>

namespace orvane::photoannotate {

struct AnnotatedStoreReading {
    AnnotatedStoreData data;
    // The text as a whole cannot be used (not JSON, the root not an object,
    // a top-level member of a wrong type): the data is empty.
    bool unreadable = false;
    // Records and jobs left out because one of their members had a wrong type.
    int skippedRecords = 0;
    int skippedJobs = 0;
};

// Never throws. Empty or blank text reads as the empty state. A record or a
// job with a member of a wrong type is left out and the rest is read; every
// job comes back queued.
AnnotatedStoreReading decodeAnnotatedStore(const QByteArray &text);

QByteArray encodeAnnotatedStore(const AnnotatedStoreData &data);

// The same text, keeping each job's text from one write to the next: a job
// that waits does not change, and the jobs' snapshots are most of the file.
// One writer serves one file; it may move between threads but is used by
// one at a time.
class AnnotatedStoreWriter {
public:
    QByteArray encode(const AnnotatedStoreData &data);

private:
    struct KeptJob {
        PhotoExportJob job;
        std::string text;
    };
    QHash<QString, KeptJob> m_jobs;
};

} // namespace orvane::photoannotate
