#pragma once

// The text of state.json: one compact JSON object with "records",
// "pendingJobs", "desktopLastFolder" (only when set) and "hideAnnotated", in
// that order.

#include "features/photo_annotate/api/photo_annotate_records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
AnnotatedStoreReading decodeAnnotatedStore(QByteArray text);

// An open file's whole text, with room behind it for the parser's padding so
// that decoding it does not copy megabytes once more. False in *ok when the
// file cannot be read.
QByteArray readAnnotatedStoreText(QFile &file, bool *ok);

QByteArray encodeAnnotatedStore(const AnnotatedStoreData &data);

// The same text, written as pieces that are kept from one write to the
// next: a job that waits does not change (and the jobs' snapshots are most
// of the file), and of the marks only those that changed are written anew.
// One writer serves one file; it may move between threads but is used by
// one at a time.
class AnnotatedStoreWriter {
public:
    // The text in order, as views into what the writer keeps; valid until
    // its next call.
    const QList<QByteArrayView> &encodeParts(const AnnotatedStoreData &data);
    // The pieces joined.
    QByteArray encode(const AnnotatedStoreData &data);

private:
    struct KeptRecord {
        QString id;
        AnnotatedRecord record;
        std::string text; // "<id>":{…}
    };
    struct KeptJob {
        PhotoExportJob job;
        std::shared_ptr<const std::string> text;
    };
    std::optional<AnnotatedRecords> m_recordsSeen; // the marks m_head holds
    std::vector<KeptRecord> m_records;
    std::string m_head; // up to the first job
    QHash<QString, KeptJob> m_jobs;
    std::vector<std::shared_ptr<const std::string>> m_texts; // the jobs of the last call, in order
    std::string m_tail;
    QList<QByteArrayView> m_parts;
};

} // namespace orvane::photoannotate
