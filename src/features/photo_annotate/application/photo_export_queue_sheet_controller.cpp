/*
 * Mirrors the export queue into a list model and hands the sheet's two actions to the queue's
 * controller; they change nothing here, and their effect shows when the next queue state reaches
 * follow.
 */
#include "features/photo_annotate/application/photo_export_queue_sheet_controller.h"

#include "features/photo_annotate/api/photo_annotate_controller.h"

#include <QPointer>

namespace orvane::photoannotate {

PhotoExportQueueSheetController::PhotoExportQueueSheetController()
    : m_rows([](const PhotoExportQueueRow &r) { return r.jobId; },
             {{"row", [](const PhotoExportQueueRow &r) { return QVariant::fromValue(r); }}})
{}

quint64 PhotoExportQueueSheetController::build(Ref &ref)
{
    // Turns null when this object is destroyed, so a late call is dropped instead of reaching a
    // dead object.
    QPointer<PhotoExportQueueSheetController> self(this);
    ref.listen(
        photoAnnotateControllerProvider,
        [self](const PhotoAnnotateQueueState &queue) {
            if (self)
                self->follow(queue);
        },
        true);
    return ++m_revision;
}

void PhotoExportQueueSheetController::follow(const PhotoAnnotateQueueState &queue)
{
    // Both old values are read before the rows and the count are replaced. A change of status
    // label alone sends no rowsChanged, since neither emptiness nor the failed count moved.
    const bool hadRows = hasRows();
    const int failedBefore = m_failed;
    std::vector<PhotoExportQueueRow> rows;
    for (const PhotoExportQueueRowInfo &info : photoExportQueueRows(queue.jobs))
        rows.push_back({info.jobId, info.fileName, info.errorMessage, info.statusLabel, int(info.tone)});
    m_rows.apply(std::move(rows));
    m_failed = queue.failedCount();
    if (hadRows != hasRows() || failedBefore != m_failed)
        emit rowsChanged();
}

void PhotoExportQueueSheetController::retryFailed()
{
    if (mounted())
        ref().notifier(photoAnnotateControllerProvider)->retryFailed();
}

void PhotoExportQueueSheetController::clearFinished()
{
    if (mounted())
        ref().notifier(photoAnnotateControllerProvider)->clearFinishedJobs();
}

} // namespace orvane::photoannotate
