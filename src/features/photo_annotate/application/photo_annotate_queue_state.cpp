/*
 * Derives the queue's counts and a photo's annotated mark by walking the job list on each call,
 * with nothing cached; cancelled jobs enter none of the three counts.
 */
#include "features/photo_annotate/api/photo_annotate_queue_state.h"

#include <algorithm>

namespace orvane::photoannotate {

namespace {
int countOf(const QList<PhotoExportJob> &jobs, std::initializer_list<ExportJobStatus> statuses)
{
    return int(std::count_if(jobs.cbegin(), jobs.cend(), [&](const PhotoExportJob &job) {
        return std::find(statuses.begin(), statuses.end(), job.status) != statuses.end();
    }));
}
} // namespace

int PhotoAnnotateQueueState::pendingCount() const
{
    return countOf(jobs, {ExportJobStatus::Queued, ExportJobStatus::Processing});
}

int PhotoAnnotateQueueState::failedCount() const
{
    return countOf(jobs, {ExportJobStatus::Failed});
}

int PhotoAnnotateQueueState::succeededCount() const
{
    return countOf(jobs, {ExportJobStatus::Succeeded});
}

// A queued job marks its photo at once, before its export has finished. A failed or cancelled job
// gives no mark itself, but a record or another job of the same photo still does.
bool PhotoAnnotateQueueState::isAnnotated(const QString &itemId) const
{
    if (annotatedRecords.contains(itemId))
        return true;
    return std::any_of(jobs.cbegin(), jobs.cend(), [&](const PhotoExportJob &job) {
        return job.itemId == itemId &&
               (job.status == ExportJobStatus::Queued || job.status == ExportJobStatus::Processing ||
                job.status == ExportJobStatus::Succeeded);
    });
}

} // namespace orvane::photoannotate
