#pragma once

// state.json: the marks of saved photos, the unfinished export jobs and the
// hub's two settings, shared by every user of the app on this computer.
// Saves never overlap: a save asked for while one runs waits, and of the
// saves waiting only the last one is written, so the state asked for last is
// the one on disk. Reading and writing run on a worker.

#include "core/providers/provider.h"
#include "features/photo_annotate/api/photo_annotate_records.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::photoannotate {

class AnnotatedStoreWriter;

class AnnotatedHistoryStore : public QObject, public std::enable_shared_from_this<AnnotatedHistoryStore> {
    Q_OBJECT
public:
    // Without a path, the state file under the application folder (found
    // at each call, so a missing HOME fails that call only).
    explicit AnnotatedHistoryStore(std::optional<QString> filePath = std::nullopt);

    // Never fails. A missing, empty or blank file is the empty state; a file
    // that cannot be read at all is moved to "state.json.bad" first (so the
    // next save does not erase what it held) and reads as empty; a record or
    // job with a bad member is left out and the rest is kept.
    QCoro::Task<AnnotatedStoreData> load();
    // Never fails; completes once this state, or one asked for after it, is
    // on disk (or its write failed, which leaves the old file in place).
    QCoro::Task<> save(AnnotatedStoreData data);

    // How many writes reached the disk (tests, benchmarks).
    quint64 writeCount() const { return m_writes; }

signals:
    void settled(quint64 generation);

private:
    QString filePath() const;

    std::optional<QString> m_filePath;
    // Keeps the text of waiting jobs between writes; used by one write at a time.
    std::shared_ptr<AnnotatedStoreWriter> m_writer;
    std::optional<AnnotatedStoreData> m_next;
    quint64 m_requested = 0;
    quint64 m_settled = 0;
    quint64 m_writes = 0;
    bool m_writing = false;
};

// The one store of the application.
inline const Provider<AnnotatedHistoryStore> photoAnnotateStoreProvider{
    "photoAnnotateStore", [](Ref &) { return std::make_shared<AnnotatedHistoryStore>(); }};

} // namespace orvane::photoannotate
