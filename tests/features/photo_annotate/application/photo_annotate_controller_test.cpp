// The export queue over real files under a temporary HOME, with a host side
// whose renders the test holds and releases (or none, so the client renders
// itself), and restarts modelled as a new container over the same HOME.
#include "features/photo_annotate/api/photo_annotate_controller.h"

#include "core/platform/platform_channels.h"
#include "features/photo_annotate/api/annotated_history_store.h"
#include "features/photo_annotate/api/photo_annotate_channel.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/photo_annotate/domain/annotated_store_codec.h"
#include "features/photo_annotate/domain/photo_annotate_paths.h"
#include "support/fake_channels.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

namespace orvane::photoannotate {
namespace {

using imagepainter::AnnotationVectorSnapshot;
using imagepainter::PaintMode;
using test::runFor;
using test::waitUntil;

// The manual clock's reading at the start of a test. Job ids, record times and the names of files
// the client renders are all checked against it, plus whatever the test has advanced.
constexpr qint64 kQueueStartMs = 1790000000000;

// A host side that renders on request: answers at once, or holds every
// render until released. Its renders end with the host.
class RenderHost {
public:
    // The handler captures its own reference to the alive flag, so a render still suspended after
    // the host is destroyed can read the flag without touching the host.
    explicit RenderHost(ChannelRegistry &registry) : m_registry(registry)
    {
        registry.setMethodHandler(PhotoAnnotateChannel::channelName(),
                                  [this, alive = m_alive](QString method, QVariantMap args) {
                                      return handle(alive, this, std::move(method), std::move(args));
                                  });
    }
    // The flag goes down first and the handler is removed next, so no new render starts. The 30 ms
    // wait is longer than the 5 ms a held render sleeps, which gives it time to wake and finish.
    ~RenderHost()
    {
        *m_alive = false;
        m_registry.removeMethodHandler(PhotoAnnotateChannel::channelName());
        runFor(30); // held renders see that the host is gone and end
    }

    // File names of the renders asked for, in order.
    QStringList calls;
    // The annotation argument of each render, at the same index as its file name in calls.
    QList<QVariantMap> annotations;
    bool hold = false;
    // A file name whose renders fail.
    QString failing;

private:
    // Static, with its arguments taken by value: the coroutine frame then owns copies that stay
    // valid across the suspension. The host pointer may be used only while *alive is true.
    static QCoro::Task<QVariant> handle(std::shared_ptr<bool> alive, RenderHost *host, QString method, QVariantMap args)
    {
        if (method != QLatin1String("renderAndSaveToAlbum"))
            notImplemented(PhotoAnnotateChannel::channelName(), method);
        const QString fileName = args.value("fileName").toString();
        // Recorded before the hold, so a test can wait for calls to grow and know that a render
        // has begun and is still unfinished.
        host->calls << fileName;
        host->annotations << args.value("annotation").toMap();
        // The flag is tested first, so that a host destroyed during the sleep is not read.
        while (*alive && host->hold)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (!*alive)
            throw PlatformException("GONE");
        // The queue joins code and message into the job's error text, "RENDER_FAILED: 磁盘已满", which
        // a test below compares.
        if (fileName == host->failing)
            throw PlatformException("RENDER_FAILED", QStringLiteral("磁盘已满"));
        co_return QVariantMap{{"savedPath", "/saved/" + fileName}};
    }

    ChannelRegistry &m_registry;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// One arrow on a 64 by 48 picture. The colour serves as a mark, so a test can tell which of
// several snapshots of one photo was rendered.
AnnotationVectorSnapshot edits(quint32 color = 0xFFE0434F)
{
    AnnotationVectorSnapshot snapshot;
    snapshot.originalWidth = 64;
    snapshot.originalHeight = 48;
    snapshot.items = {{PaintMode::Arrow, {QPointF(4, 4), QPointF(40, 30)}, color, 4, {}}};
    return snapshot;
}

// Keeps one container for each run of the app, so a test can end a run with quit() and begin
// another with start() over the files the first one left. Helpers that read a container use the
// newest.
class PhotoAnnotateControllerTest : public test::TempHomeTest {
protected:
    // Destroys the controllers here, while the temporary HOME, the clock and the channel registry
    // still exist.
    void TearDown() override { containers.clear(); }

    // A new run of the app: a container of its own over the same HOME.
    PhotoAnnotateController *start()
    {
        containers.push_back(std::make_unique<ProviderContainer>());
        registerPhotoAnnotateProviders(containers.back()->registry());
        return containers.back()->notifier(photoAnnotateControllerProvider);
    }
    // Uses EXPECT because GoogleTest's ASSERT macros return without a value and so do not compile
    // in a function that returns a pointer.
    PhotoAnnotateController *startLoaded()
    {
        PhotoAnnotateController *c = start();
        EXPECT_TRUE(waitUntil([c] { return c->loaded(); }));
        return c;
    }
    // Destroys the newest container and its controller; pointers got from that run must not be
    // used afterwards.
    void quit() { containers.pop_back(); }

    // Only describes a photo and writes no file, which is enough for RenderHost because it never
    // opens the source. The same name gives the same id, so repeated calls mean one photo.
    PhotoAnnotateItem photo(const QString &name) const
    {
        return PhotoAnnotateItem::forFile(home.path() + "/photos/" + name, name);
    }
    // Turns the list into one string such as "a.jpg:processing b.jpg:queued", so that a single
    // comparison checks both order and status.
    static std::string jobsOf(const QList<PhotoExportJob> &jobs)
    {
        QStringList out;
        for (const PhotoExportJob &job : jobs)
            out << job.fileName + ":" + exportJobStatusName(job.status);
        return out.join(' ').toStdString();
    }
    AnnotatedStoreData onDisk() const
    {
        // Decodes the file anew at each call. Waits poll this too, so an unreadable state met on
        // the way also fails the test.
        const AnnotatedStoreReading r = decodeAnnotatedStore(test::readFile(photoAnnotateStateFilePath()));
        EXPECT_FALSE(r.unreadable);
        return r.data;
    }
    quint64 writes() const { return containers.back()->read(photoAnnotateStoreProvider)->writeCount(); }
    // Pending covers queued and rendering jobs, so this turns true only when the worker has
    // nothing left; failed jobs do not count.
    bool idle(PhotoAnnotateController *c) const { return c->pendingCount() == 0; }

    test::ScopedChannelRegistry registry;
    test::ManualClock clock;
    std::vector<std::unique_ptr<ProviderContainer>> containers;
};

TEST_F(PhotoAnnotateControllerTest, ANewerJobCancelsAQueuedOneOfThePhotoButNotOneThatIsRendering)
{
    RenderHost host(registry.registry);
    PhotoAnnotateController *c = startLoaded();
    QSignalSpy counts(c, &PhotoAnnotateController::countsChanged);
    QSignalSpy settings(c, &PhotoAnnotateController::settingsChanged);

    c->enqueueExport(photo("a.jpg"), AnnotationVectorSnapshot{});
    EXPECT_TRUE(c->state().jobs.isEmpty()) << "nothing to save without edits";
    runFor(30);
    EXPECT_FALSE(QFile::exists(photoAnnotateStateFilePath()));

    host.hold = true;
    c->enqueueExport(photo("a.jpg"), edits(0xFF000001));
    EXPECT_TRUE(c->isAnnotated(photo("a.jpg").id)) << "from the moment it is queued";
    // The first job must be rendering before the next ones are added; while still queued it would
    // be cancelled by the newer job for the same photo.
    ASSERT_TRUE(waitUntil([&] { return host.calls.size() == 1; }));
    c->enqueueExport(photo("b.jpg"), edits());
    c->enqueueExport(photo("a.jpg"), edits(0xFF000002));
    c->enqueueExport(photo("a.jpg"), edits(0xFF000003));
    EXPECT_EQ(jobsOf(c->state().jobs), "a.jpg:processing b.jpg:queued a.jpg:cancelled a.jpg:queued");
    QStringList ids;
    for (const PhotoExportJob &job : c->state().jobs)
        ids << job.jobId;
    // One millisecond for all: the counter tells them apart.
    EXPECT_EQ(ids, (QStringList{
                       QStringLiteral("job-%1-1").arg(kQueueStartMs), QStringLiteral("job-%1-2").arg(kQueueStartMs),
                       QStringLiteral("job-%1-3").arg(kQueueStartMs), QStringLiteral("job-%1-4").arg(kQueueStartMs)}));
    EXPECT_EQ(c->pendingCount(), 3);
    // Pending 1, 2, 3: rendering and a job replaced by a newer one change no count.
    EXPECT_EQ(counts.size(), 3);
    EXPECT_EQ(settings.size(), 0);
    // What a restart would take up: every unfinished job, the cancelled one not.
    ASSERT_TRUE(waitUntil([&] { return onDisk().pendingJobs.size() == 3; }));
    // The job that is rendering in memory is stored as queued, since a restart has to render it
    // from the beginning.
    EXPECT_EQ(jobsOf(onDisk().pendingJobs), "a.jpg:queued b.jpg:queued a.jpg:queued");

    // Separates the two times: job ids keep the time of enqueueing, while the record below carries
    // the time of saving, 5000 ms later.
    clock.advance(5000);
    host.hold = false;
    ASSERT_TRUE(waitUntil([&] { return idle(c); }));
    EXPECT_EQ(host.calls, (QStringList{"a.jpg", "b.jpg", "a.jpg"})) << "the photo is saved twice, in order";
    // The third render carries the last snapshot asked for, ending in 3; the one ending in 2
    // belonged to the cancelled job and was never sent.
    EXPECT_EQ(host.annotations[2]["items"].toList()[0].toMap()["color"].toULongLong(), 0xFF000003u);
    EXPECT_EQ(jobsOf(c->state().jobs), "a.jpg:succeeded b.jpg:succeeded a.jpg:cancelled a.jpg:succeeded");
    EXPECT_EQ(c->succeededCount(), 3);
    EXPECT_EQ(c->state().jobs[0].savedPath, "/saved/a.jpg");
    const AnnotatedRecord *a = c->state().annotatedRecords.find(photo("a.jpg").id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, (AnnotatedRecord{photo("a.jpg").id, std::nullopt, "/saved/a.jpg", kQueueStartMs + 5000}));

    ASSERT_TRUE(waitUntil([&] { return onDisk().pendingJobs.isEmpty(); }));
    EXPECT_EQ(onDisk().records, c->state().annotatedRecords);
    counts.clear();
    c->clearFinishedJobs();
    EXPECT_TRUE(c->state().jobs.isEmpty());
    EXPECT_EQ(counts.size(), 1) << "three saved jobs went";
    c->setDesktopLastFolder("/photos");
    c->setDesktopLastFolder("/photos");
    EXPECT_EQ(settings.size(), 1) << "only a change is told";
    // Two records for three saved jobs: a.jpg was saved twice but has one record.
    EXPECT_EQ(c->state().annotatedRecords.size(), 2) << "clearing keeps the marks";
    EXPECT_TRUE(c->isAnnotated(photo("b.jpg").id));
}

TEST_F(PhotoAnnotateControllerTest, AFailedJobCanBeRetriedAndIsStillThereAfterARestart)
{
    {
        RenderHost host(registry.registry);
        host.failing = "b.jpg";
        PhotoAnnotateController *c = startLoaded();
        c->enqueueExport(photo("b.jpg"), edits());
        ASSERT_TRUE(waitUntil([&] { return c->failedCount() == 1; }));
        // A copy, because the retry below changes the job in the state.
        const PhotoExportJob failed = c->state().jobs[0];
        EXPECT_EQ(failed.errorMessage, QStringLiteral("RENDER_FAILED: 磁盘已满"));
        EXPECT_FALSE(c->isAnnotated(photo("b.jpg").id)) << "a failed job does not count";
        EXPECT_EQ(c->pendingCount(), 0);

        // Retrying runs the worker again (its running flag went down with the failure).
        c->retryFailed();
        // Read straight after the call, before the worker can fail again: the retry itself clears
        // the old error and makes the photo count as annotated.
        EXPECT_EQ(c->state().jobs[0].errorMessage, QString(""));
        EXPECT_TRUE(c->isAnnotated(photo("b.jpg").id));
        // Both conditions are needed: the call count reaches 2 when the render begins, and the
        // failed count returns to 1 only when it ends.
        ASSERT_TRUE(waitUntil([&] { return c->failedCount() == 1 && host.calls.size() == 2; }));

        c->clearFinishedJobs();
        EXPECT_EQ(jobsOf(c->state().jobs), "b.jpg:failed") << "failed jobs are not cleared";
        host.failing.clear();
        c->setHideAnnotated(true);
        // Writes run one after another and the last state asked for is the one
        // left on disk: once the setting is there, so is everything before it.
        ASSERT_TRUE(waitUntil(
            [&] { return test::readFile(photoAnnotateStateFilePath()).contains(R"("hideAnnotated":true)"); }));
        EXPECT_TRUE(test::readFile(photoAnnotateStateFilePath()).contains(R"("status":"failed")"));
        ASSERT_EQ(onDisk().pendingJobs.size(), 1);
        EXPECT_EQ(onDisk().pendingJobs[0].errorMessage, QStringLiteral("RENDER_FAILED: 磁盘已满"));
        // Ends the run before the block closes, so the controller is gone by the time its
        // RenderHost is destroyed.
        quit();
    }

    RenderHost host(registry.registry);
    // No retry is asked for here: loading the stored failed job is enough to queue it again, and
    // this host fails nothing.
    PhotoAnnotateController *c = start();
    ASSERT_TRUE(waitUntil([&] { return c->succeededCount() == 1; }));
    EXPECT_EQ(host.calls, QStringList{"b.jpg"}) << "rendered again after the restart";
    EXPECT_TRUE(c->hideAnnotated());
    EXPECT_TRUE(c->state().annotatedRecords.contains(photo("b.jpg").id));

    // Nothing failed: a retry writes nothing and renders nothing.
    runFor(30);
    // The count is taken after a pause, so that writes still under way from the restored job do
    // not look like writes of the retry.
    const quint64 before = writes();
    c->retryFailed();
    runFor(50);
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(host.calls.size(), 1);
}

TEST_F(PhotoAnnotateControllerTest, APhotoWhoseRenderWasCutShortByQuittingIsRenderedAtTheNextStart)
{
    const PhotoAnnotateItem item = photo("IMG_0001.png");
    QDir().mkpath(QFileInfo(item.sourcePath).absolutePath());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // A real picture is needed here because the second run renders from the source file.
    ASSERT_TRUE(picture.save(item.sourcePath));

    // Held by pointer so that the host can outlive the first run and be destroyed at a chosen
    // moment near the end.
    auto host = std::make_unique<RenderHost>(registry.registry);
    host->hold = true; // this render never finishes while the app runs
    PhotoAnnotateController *first = startLoaded();
    first->enqueueExport(item, edits());
    ASSERT_TRUE(waitUntil([&] { return host->calls.size() == 1; }));
    // The job has to be on disk before the run ends, as the file is all that the next run gets.
    ASSERT_TRUE(waitUntil([&] { return onDisk().pendingJobs.size() == 1; }));
    quit(); // the app ends while the photo renders

    // The next start has no native renderer: the client renders the photo itself.
    registry.registry.removeMethodHandler(PhotoAnnotateChannel::channelName());
    // Moves the time on by a minute, so the saved file's name shows that it was rendered in the
    // second run.
    clock.advance(60000);
    PhotoAnnotateController *second = start();
    // Decoding, painting and saving a real file may take longer than a held answer, hence the
    // wider limit of 20000 ms.
    ASSERT_TRUE(waitUntil([&] { return second->succeededCount() == 1; }, 20000));
    const PhotoExportJob job = second->state().jobs[0];
    const QString saved =
        defaultDesktopOutputDir() + QStringLiteral("/IMG_0001-标注-%1.png").arg(kQueueStartMs + 60000);
    EXPECT_EQ(job.savedPath, saved);
    EXPECT_EQ(job.savedAssetId, std::nullopt);
    // The saved copy has the pixel size of the source picture.
    EXPECT_EQ(QImage(saved).size(), QSize(64, 48));
    ASSERT_TRUE(waitUntil([&] { return onDisk().pendingJobs.isEmpty(); }));
    EXPECT_TRUE(onDisk().records.contains(item.id));

    // The first run's render ending late changes nothing.
    host.reset();
    // Destroying the host ended the first run's render with an error. This pause gives a late
    // result time to reach the file, where it must neither bring the job back nor replace the
    // record.
    runFor(50);
    EXPECT_TRUE(onDisk().pendingJobs.isEmpty());
    EXPECT_EQ(onDisk().records.find(item.id)->savedPath, saved);
}

TEST_F(PhotoAnnotateControllerTest, WorkAskedForBeforeTheStoredStateIsInWaitsForItAndLosesNothing)
{
    AnnotatedStoreData stored;
    // One record has only a saved path and the other only an asset id, so both forms have to
    // survive the load and the next write.
    stored.records.insert("file:/old/r1.jpg", {"file:/old/r1.jpg", std::nullopt, "/out/r1.png", 11});
    stored.records.insert("file:/old/r2.jpg", {"file:/old/r2.jpg", "asset-2", std::nullopt, 12});
    PhotoExportJob restored;
    restored.jobId = "job-1-1";
    restored.itemId = "file:/old/s.jpg";
    restored.fileName = "s.jpg";
    restored.sourcePath = "/old/s.jpg";
    restored.snapshot = edits();
    restored.status = ExportJobStatus::Processing; // the app quit while it rendered
    stored.pendingJobs = {restored};
    stored.desktopLastFolder = "/old";
    stored.hideAnnotated = true;
    const QByteArray text = encodeAnnotatedStore(stored);
    test::writeFile(photoAnnotateStateFilePath(), text);

    RenderHost host(registry.registry);
    // Holding the renders keeps the restored job in processing, so the order of the merged list
    // can be read.
    host.hold = true;
    // Uses start() because the next two calls have to arrive before the stored state is in;
    // startLoaded() would wait too long.
    PhotoAnnotateController *c = start();
    c->enqueueExport(photo("new.jpg"), edits());
    c->setDesktopLastFolder("/photos");
    ASSERT_FALSE(c->loaded());
    EXPECT_EQ(test::readFile(photoAnnotateStateFilePath()), text) << "no write before the stored state is in";

    ASSERT_TRUE(waitUntil([&] { return c->loaded(); }));
    EXPECT_EQ(jobsOf(c->state().jobs), "s.jpg:processing new.jpg:queued") << "restored jobs go first";
    EXPECT_EQ(c->state().annotatedRecords.ids(), (QStringList{"file:/old/r1.jpg", "file:/old/r2.jpg"}));
    // A value set before loading wins over the stored "/old", while the untouched hideAnnotated
    // takes the stored true.
    EXPECT_EQ(c->desktopLastFolder(), "/photos");
    EXPECT_TRUE(c->hideAnnotated());
    // The held write now carries the merged state.
    ASSERT_TRUE(waitUntil([&] { return writes() >= 1; }));
    EXPECT_EQ(onDisk().records, stored.records);
    EXPECT_EQ(jobsOf(onDisk().pendingJobs), "s.jpg:queued new.jpg:queued");
    EXPECT_EQ(onDisk().desktopLastFolder, "/photos");

    host.hold = false;
    ASSERT_TRUE(waitUntil([&] { return idle(c); }));
    EXPECT_EQ(host.calls, (QStringList{"s.jpg", "new.jpg"}));
    ASSERT_TRUE(waitUntil([&] { return onDisk().records.size() == 4; }));
    // Records keep the order of saving: the two loaded ones first, then the restored job's photo,
    // then the new one.
    EXPECT_EQ(onDisk().records.ids(),
              (QStringList{"file:/old/r1.jpg", "file:/old/r2.jpg", "file:/old/s.jpg", photo("new.jpg").id}));
}

} // namespace
} // namespace orvane::photoannotate
