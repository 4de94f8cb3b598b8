/*
 * Keeps a queue of photo exports, runs it one job at a time and saves its lasting part through the
 * history store. Each change copies the current state, edits the copy and hands it to publish,
 * which swaps it in and emits the signals that fit. Saves and drains run as detached coroutines,
 * and both hold back until hydrate has merged the stored state, since an earlier save would write
 * a state that lacks the stored jobs and records. A coroutine can outlast the controller, so those
 * that touch it after an await check it first.
 */
#include "features/photo_annotate/api/photo_annotate_controller.h"

#include "core/actions/action_state.h"
#include "core/time/clock.h"
#include "features/photo_annotate/api/annotated_history_store.h"
#include "features/photo_annotate/api/photo_annotate_channel.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <chrono>

namespace orvane::photoannotate {

namespace {

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count();
}

bool hasQueued(const PhotoAnnotateQueueState &state)
{
    return std::any_of(state.jobs.cbegin(), state.jobs.cend(),
                       [](const PhotoExportJob &job) { return job.status == ExportJobStatus::Queued; });
}

// What state.json keeps of the queue: every job that is not finished for
// good (queued, rendering, or failed and waiting for a retry).
AnnotatedStoreData storedPartOf(const PhotoAnnotateQueueState &state)
{
    AnnotatedStoreData data;
    for (const PhotoExportJob &job : state.jobs) {
        // A job cut off in the middle of its render is still unfinished work, so Processing is
        // stored too. Succeeded and Cancelled jobs drop out; what remains of a success is its
        // entry in the annotated records.
        if (job.status == ExportJobStatus::Queued || job.status == ExportJobStatus::Processing ||
            job.status == ExportJobStatus::Failed)
            data.pendingJobs.append(job);
    }
    data.records = state.annotatedRecords;
    data.desktopLastFolder = state.desktopLastFolder;
    data.hideAnnotated = state.hideAnnotated;
    return data;
}

// Sets the drain's running flag for its whole life, whichever way it ends.
class RunningFlag {
public:
    // Shares ownership of the flag, because the controller may be destroyed while a drain waits on
    // a render and the destructor still has to write to it.
    explicit RunningFlag(std::shared_ptr<bool> flag) : m_flag(std::move(flag)) { *m_flag = true; }
    ~RunningFlag() { *m_flag = false; }
    // A copy would lower the flag when it died, while the drain that raised it was still running.
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    std::shared_ptr<bool> m_flag;
};

} // namespace

PhotoAnnotateController::PhotoAnnotateController() = default;
PhotoAnnotateController::~PhotoAnnotateController() = default;

PhotoAnnotateQueueState PhotoAnnotateController::build(Ref &ref)
{
    m_channel = ref.read(photoAnnotateChannelProvider);
    m_store = ref.read(photoAnnotateStoreProvider);
    // After this turn: the state must be in place before the stored one merges in.
    QMetaObject::invokeMethod(
        this, [this] { spawnDetached(this, hydrate(), "load the photo-annotate state"); }, Qt::QueuedConnection);
    return {};
}

// Does nothing once the controller is unmounted. Signals go out after setState, so a slot that
// reads the state sees the new one.
void PhotoAnnotateController::publish(PhotoAnnotateQueueState next)
{
    if (!mounted())
        return;
    // The flags are worked out before setState, while state() still gives the old values to
    // compare with.
    const PhotoAnnotateQueueState &before = state();
    const bool counts = before.pendingCount() != next.pendingCount() || before.failedCount() != next.failedCount() ||
                        before.succeededCount() != next.succeededCount();
    const bool settings =
        before.hideAnnotated != next.hideAnnotated || before.desktopLastFolder != next.desktopLastFolder;
    const bool loadedNow = before.loaded != next.loaded;
    setState(std::move(next));
    if (counts)
        emit countsChanged();
    if (settings)
        emit settingsChanged();
    if (loadedNow)
        emit loadedChanged();
}

// The job's status and the records go out in one publish, so nobody sees a job as Succeeded
// without its record. An id that matches no job leaves the jobs as they are.
void PhotoAnnotateController::updateJob(const QString &jobId, ExportJobStatus status,
                                        std::optional<QString> savedAssetId, std::optional<QString> savedPath,
                                        std::optional<QString> errorMessage, std::optional<AnnotatedRecords> records)
{
    PhotoAnnotateQueueState next = state();
    for (PhotoExportJob &job : next.jobs) {
        if (job.jobId == jobId)
            job = job.copyWith(status, savedAssetId, savedPath, errorMessage);
    }
    if (records)
        next.annotatedRecords = std::move(*records);
    publish(std::move(next));
}

// A newer export of the same item replaces one that is still waiting, but leaves one that is
// already rendering alone. With job 1 Processing and job 2 Queued for an item, a third call
// cancels job 2 and appends job 3, so the item is rendered by job 1 and then by job 3.
void PhotoAnnotateController::enqueueExport(const PhotoAnnotateItem &item,
                                            const imagepainter::AnnotationVectorSnapshot &snapshot)
{
    // Returns before the cancelling loop, so a snapshot without edits doesn't drop an export that
    // is already waiting.
    if (!snapshot.hasEdits())
        return;
    const qint64 ms = nowMs();
    // Two exports can fall in the same millisecond; the counter keeps their ids apart, as in
    // job-5000-1 and job-5000-2.
    ++m_jobCounter;
    PhotoAnnotateQueueState next = state();
    for (PhotoExportJob &job : next.jobs) {
        if (job.itemId == item.id && job.status == ExportJobStatus::Queued)
            job.status = ExportJobStatus::Cancelled;
    }
    PhotoExportJob job;
    job.jobId = QStringLiteral("job-%1-%2").arg(ms).arg(m_jobCounter);
    job.itemId = item.id;
    job.fileName = item.fileName;
    job.sourcePath = item.sourcePath;
    job.snapshot = snapshot;
    job.status = ExportJobStatus::Queued;
    job.createdAtMs = ms;
    next.jobs.append(std::move(job));
    publish(std::move(next));
    startPersist();
    startDrain();
}

// Failed jobs keep their place in the list, so they run before jobs that were queued after them.
void PhotoAnnotateController::retryFailed()
{
    if (state().failedCount() == 0)
        return;
    PhotoAnnotateQueueState next = state();
    for (PhotoExportJob &job : next.jobs) {
        if (job.status == ExportJobStatus::Failed)
            job = job.copyWith(ExportJobStatus::Queued, std::nullopt, std::nullopt, QString());
    }
    publish(std::move(next));
    startPersist();
    startDrain();
}

void PhotoAnnotateController::clearFinishedJobs()
{
    PhotoAnnotateQueueState next = state();
    // Failed jobs stay for a retry, and jobs still waiting or rendering stay for the drain. The
    // annotated records aren't touched.
    next.jobs.removeIf([](const PhotoExportJob &job) {
        return job.status == ExportJobStatus::Succeeded || job.status == ExportJobStatus::Cancelled;
    });
    publish(std::move(next));
    startPersist();
}

void PhotoAnnotateController::setDesktopLastFolder(const QString &path)
{
    PhotoAnnotateQueueState next = state();
    next.desktopLastFolder = path;
    publish(std::move(next));
    startPersist();
}

void PhotoAnnotateController::setHideAnnotated(bool value)
{
    PhotoAnnotateQueueState next = state();
    next.hideAnnotated = value;
    publish(std::move(next));
    startPersist();
}

void PhotoAnnotateController::startPersist()
{
    spawnDetached(this, persist(), "save the photo-annotate state");
}

void PhotoAnnotateController::startDrain()
{
    spawnDetached(this, drain(), "export annotated photos");
}

// Takes the whole state as it is when the coroutine runs, not the single change that led to the
// call. The local copy of the store pointer keeps the store alive during the await, after which no
// member is used.
QCoro::Task<> PhotoAnnotateController::persist()
{
    // One flag is enough for any number of held saves, as the save that follows writes the
    // complete state.
    if (!state().loaded) {
        // Written with the merged state once the stored one is in.
        m_persistHeld = true;
        co_return;
    }
    std::shared_ptr<AnnotatedHistoryStore> store = m_store;
    auto saving = store->save(storedPartOf(state()));
    co_await std::move(saving);
}

QCoro::Task<> PhotoAnnotateController::hydrate()
{
    QPointer<PhotoAnnotateController> self(this);
    std::shared_ptr<AnnotatedHistoryStore> store = m_store;
    auto loading = store->load();
    // If the load throws, the coroutine ends here and loaded stays false, so nothing is written
    // over the stored state.
    AnnotatedStoreData stored = co_await std::move(loading);
    if (!self || !self->mounted())
        co_return;
    const PhotoAnnotateQueueState &now = state();
    PhotoAnnotateQueueState next = now;
    // Stored jobs A and B and a job C added during the load give A, B, C, which is the order the
    // drain follows.
    next.jobs = stored.pendingJobs + now.jobs;
    next.annotatedRecords = std::move(stored.records);
    for (qsizetype i = 0; i < now.annotatedRecords.size(); ++i)
        next.annotatedRecords.insert(now.annotatedRecords.ids()[i], now.annotatedRecords.records()[i]);
    next.hideAnnotated = stored.hideAnnotated;
    // A folder chosen while the load was under way is newer than the stored one and wins.
    if (!next.desktopLastFolder)
        next.desktopLastFolder = std::move(stored.desktopLastFolder);
    next.loaded = true;
    publish(std::move(next));
    // Has to come after the publish, because persist looks at loaded again and would otherwise be
    // held once more.
    if (std::exchange(m_persistHeld, false))
        startPersist();
    // A drain asked for before the load returned at once and left no trace, so jobs queued then,
    // as well as the stored ones, get started here.
    if (hasQueued(state()))
        startDrain();
}

// Looks up the first Queued job afresh on each round, so jobs added, cancelled or retried during a
// render are taken into account. The inner try turns a failed render into a Failed job and the
// loop goes on; the outer one catches the rest, such as a failed save, and ends the loop.
QCoro::Task<> PhotoAnnotateController::drain()
{
    // One drain at a time, and none before the stored jobs are in (they go first).
    if (*m_draining || !state().loaded)
        co_return;
    QPointer<PhotoAnnotateController> self(this);
    const std::shared_ptr<bool> draining = m_draining;
    const std::shared_ptr<PhotoAnnotateChannel> channel = m_channel;
    std::exception_ptr loopFailure;
    {
        RunningFlag running(draining);
        try {
            for (;;) {
                if (!self || !self->mounted())
                    co_return;
                const QList<PhotoExportJob> &jobs = self->state().jobs;
                const auto it = std::find_if(jobs.cbegin(), jobs.cend(), [](const PhotoExportJob &job) {
                    return job.status == ExportJobStatus::Queued;
                });
                if (it == jobs.cend())
                    break;
                // Must be a copy: updateJob replaces the state that the iterator points into, and
                // the job is needed again after the await.
                const PhotoExportJob job = *it;
                self->updateJob(job.jobId, ExportJobStatus::Processing);

                std::exception_ptr failure;
                try {
                    auto rendering =
                        channel->renderAndSaveToAlbum(job.assetId, job.fileName, job.snapshot, job.sourcePath);
                    const RenderSaveResult result = co_await std::move(rendering);
                    if (!self || !self->mounted())
                        co_return;
                    // Read after the render, so that records changed in the meantime aren't lost
                    // when the whole set is written back.
                    AnnotatedRecords records = self->state().annotatedRecords;
                    records.insert(job.itemId,
                                   AnnotatedRecord{job.itemId, result.savedAssetId, result.savedPath, nowMs()});
                    self->updateJob(job.jobId, ExportJobStatus::Succeeded, result.savedAssetId, result.savedPath,
                                    std::nullopt, std::move(records));
                } catch (...) {
                    failure = std::current_exception();
                }
                if (!self || !self->mounted())
                    co_return;
                if (failure)
                    self->updateJob(job.jobId, ExportJobStatus::Failed, std::nullopt, std::nullopt,
                                    describeException(failure));
                // The outcome is saved before the next render begins.
                auto persisting = self->persist();
                co_await std::move(persisting);
            }
        } catch (...) {
            loopFailure = std::current_exception();
        }
    }
    // The flag is down here, on every path that reaches this point.
    if (self && self->mounted() && hasQueued(self->state()))
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                // Jobs can still be waiting if a failed save ended the loop. The job just rendered
                // has left Queued by then, so a store that keeps failing still lets the queue move
                // on, one job per drain.
                if (self)
                    self->startDrain();
            },
            Qt::QueuedConnection);
    if (loopFailure)
        std::rethrow_exception(loopFailure);
}

} // namespace orvane::photoannotate
