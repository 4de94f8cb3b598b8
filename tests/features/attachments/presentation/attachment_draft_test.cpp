// The attachment draft field's state against the fake service and a fake
// media host: nine uploads at once with their stages, the free-slot limit,
// failures that keep the field busy until retried, removal during an upload,
// late picks of a closed field, and the chips for what the device offers.
#include "attachments_page_fixture.h"
#include "core/json/json_document.h"
#include "core/media/media_bridge.h"
#include "features/attachments/api/attachment_value.h"
#include "features/attachments/application/annotate/annotation_page_controller.h"
#include "features/attachments/presentation/draft/attachment_draft_controller.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "support/manual_clock.h"

#include <QDir>
#include <QSignalSpy>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace orvane::test {
namespace {

// The same name registers the handler, removes it and reports unknown methods, so the three uses
// must stay in step.
const QString kMedia = QStringLiteral("orvane/media");

// A media host whose pickers answer with the files the test set, after
// `pickDelayMs` (so a field can close while its picker is open).
class SlowMediaHost {
public:
    // The handler captures `this`, so the host must stay at one address and live for as long as
    // the handler is registered. The destructor ends that registration.
    explicit SlowMediaHost(ChannelRegistry &registry) : m_registry(registry)
    {
        registry.setMethodHandler(
            kMedia, [this](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); });
    }
    ~SlowMediaHost() { m_registry.removeMethodHandler(kMedia); }

    // Read when the field asks for it, which makeField brings about through start(). A test that
    // wants other sources has to change this before it calls makeField.
    QVariantMap capabilities{{"camera", true}, {"gallery", true}, {"files", true}};
    // The answer to each pick, given whole: the host does not cut it to the requested `limit`,
    // which lets a test hand over more files than were asked for. It is not cleared after a pick
    // either.
    QVariantList picked;
    // Applies to camera captures too, as those are answered here as picks.
    int pickDelayMs = 0;
    QVariantMap recoverable; // what recoverCapture gives (an existing file), empty for nothing
    QList<QPair<QString, QVariantMap>> calls;

private:
    // Method and arguments are taken by value because the coroutine can suspend, and references to
    // the caller's objects could dangle by the time it resumes.
    QCoro::Task<QVariant> handle(QString method, QVariantMap args)
    {
        // Recorded before any wait, so lastPick() can already show the arguments while the picker
        // is still open.
        calls.append({method, args});
        if (method == QLatin1String("capabilities"))
            co_return QVariant(capabilities);
        if (method == QLatin1String("pickImages") || method == QLatin1String("pickFiles")) {
            // Copied before the sleep: the pick answers with what `picked` held when it was
            // called, and no member of the host is read after the wait.
            const QVariantList answer = picked;
            if (pickDelayMs > 0)
                co_await QCoro::sleepFor(std::chrono::milliseconds(pickDelayMs));
            co_return QVariant(answer);
        }
        // An empty map becomes a null QVariant, meaning there is no lost photo. The value stays
        // set after it is given, so asking twice gives the same photo twice.
        if (method == QLatin1String("recoverCapture"))
            co_return recoverable.isEmpty() ? QVariant() : QVariant(recoverable);
        notImplemented(kMedia, method);
        co_return QVariant();
    }

    ChannelRegistry &m_registry;
};

// Runs a real controller and MediaBridge against a fake service and SlowMediaHost. A test puts
// files into `picked`, calls pickFrom, and then waits for the controller's state to change, since
// both picks and uploads finish asynchronously.
class AttachmentDraftTest : public AttachmentsPageTest {
protected:
    void SetUp() override
    {
        AttachmentsPageTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the set-up would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // The handler has to be registered before a field starts, because the field asks for the
        // device's capabilities at that point.
        host_ = std::make_unique<SlowMediaHost>(ChannelRegistry::instance());
        bridge = std::make_shared<MediaBridge>();
        // pick() opens its files for writing in this directory, and QFile does not create missing
        // directories.
        QDir().mkpath(pickedDir());
    }
    // Destroying the host takes its handler out of the shared ChannelRegistry, so the next test
    // can register its own.
    void TearDown() override { host_.reset(); }

    QString pickedDir() const { return QDir::homePath() + "/picked"; }

    // A picked file of `bytes` bytes; images are real PNGs.
    QVariantMap pick(const QString &name, bool image)
    {
        // The path is made from the name alone, so picking the same name twice in one test
        // overwrites the first file.
        const QString path = pickedDir() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The image's last argument is derived from the name and lies between 0 and 299. A text
        // file contains its own name, so differently named picks have different bytes.
        f.write(image ? demoPng(40, 30, int(qHash(name) % 300)) : QByteArray("report ") + name.toUtf8());
        f.close();
        return {{"path", path}, {"name", name}, {"mimeType", image ? "image/png" : "text/plain"}};
    }

    // Builds a field that is ready to use: scope, initial list, view and services are set before
    // start(), and the wait ends once the capabilities have arrived. The check is an EXPECT
    // because a function that returns a value cannot use ASSERT, so after a timeout the field is
    // returned all the same.
    std::unique_ptr<AttachmentDraftController> makeField(const QList<AttachmentMeta> &initial = {})
    {
        auto field = std::make_unique<AttachmentDraftController>();
        field->setScope(space);
        field->setInitial(attachments::AttachmentList::of(initial));
        field->setView(host);
        field->setServices(bridge, repository());
        field->start();
        EXPECT_TRUE(page.waitUntil([&] { return field->capabilities().has_value(); }));
        return field;
    }

    // Keys in display order. An uploaded item's key is its attachment id, while an item still on
    // its way has a local key, so a changed key shows that an item was replaced or finished.
    static QStringList keysOf(const AttachmentDraftController &field)
    {
        QStringList out;
        for (const auto &a : field.draftItems())
            out << a.key;
        return out;
    }
    static QStringList namesOf(const AttachmentDraftController &field)
    {
        QStringList out;
        for (const auto &a : field.draftItems())
            out << a.fileName;
        return out;
    }
    // The newest picker call: (method, args).
    QPair<QString, QVariantMap> lastPick() const
    {
        // Searches from the end because other calls, such as recoverCapture, may have followed the
        // pick. Without any pick the result is an empty pair, so a comparison on it fails instead
        // of reading past the list.
        for (qsizetype i = host_->calls.size() - 1; i >= 0; --i)
            if (host_->calls[i].first.startsWith(QLatin1String("pick")))
                return host_->calls[i];
        return {};
    }
    int pickCalls() const
    {
        int n = 0;
        // The comparison adds 1 for pickImages or pickFiles and 0 for the other methods.
        for (const auto &c : host_->calls)
            n += c.first.startsWith(QLatin1String("pick"));
        return n;
    }
    // Counts the requests that open an upload, one for each file that gets that far. The later
    // `/complete` request has a route of its own and is not included.
    int uploadTickets() { return page.service().requestCount(QStringLiteral("/orvanes/{id}/attachments"), "POST"); }

    // Puts an attachment on the fake service and returns its record by way of the service's JSON,
    // so the id and the other fields match what the service knows and the record can serve as an
    // initial, already uploaded item.
    AttachmentMeta stored(const QString &name, const QByteArray &bytes, const QString &mime)
    {
        FakeAttachment &a = fakeAttachments(page.service()).add(space, name, mime, bytes, me->id);
        // Kept in a named variable because the parser receives just a view of the characters.
        const std::string text = boost::json::serialize(fakeAttachments(page.service()).json(a));
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        return AttachmentMeta::fromJson(jsonMap(doc.root(), "attachment"));
    }

    std::unique_ptr<SlowMediaHost> host_;
    std::shared_ptr<MediaBridge> bridge;
};

TEST_F(AttachmentDraftTest, NinePicksUploadAtOnceInOrderAndTheReportFollowsEveryChange)
{
    auto field = makeField();
    // Even numbers are real images and odd ones are text files, though all are named .png. That
    // yields five images and four files, which the caption checks at the end rely on.
    for (int i = 0; i < 9; ++i)
        host_->picked << pick(QStringLiteral("现场%1.png").arg(i), i % 2 == 0);
    // Connected after makeField, so reports made while the field was starting are not counted.
    QSignalSpy reports(field.get(), &AttachmentDraftController::attachmentsReported);
    QSignalSpy busy(field.get(), &AttachmentDraftController::busyReported);
    // Holds back each answer for 150 ms. Without the delay the first uploads could finish before
    // the ninth request arrives, and the checks for nine in flight would depend on timing.
    page.service().delayResponses(150, onRoute("POST", QStringLiteral("/orvanes/{id}/attachments")));

    field->pickFrom(QStringLiteral("gallery"));
    ASSERT_TRUE(page.waitUntil([&] { return field->count() == 9; }));
    EXPECT_EQ(lastPick().first, "pickImages");
    // The limit is the number of free slots: 9 allowed minus 0 present.
    EXPECT_EQ(lastPick().second.value("limit").toInt(), 9);
    EXPECT_TRUE(field->busy());
    // All nine are in flight together, each with its own stage.
    ASSERT_TRUE(page.service().waitForRequests(9, 5000, QStringLiteral("/orvanes/{id}/attachments"), "POST"));
    // The uploads advance independently, so the test accepts each of the three stage captions
    // instead of expecting one in particular.
    for (const auto &a : field->draftItems()) {
        EXPECT_TRUE(a.inFlight());
        EXPECT_TRUE(QStringList({"准备中", "上传中", "校验中"}).contains(a.caption())) << a.caption().toStdString();
    }
    EXPECT_FALSE(field->chipRow());

    ASSERT_TRUE(page.waitUntil([&] { return !field->busy(); }, 15000));
    QStringList expected;
    for (int i = 0; i < 9; ++i)
        expected << QStringLiteral("现场%1.png").arg(i);
    // Uploads can finish in any order, yet the list has to keep the order in which the files were
    // picked.
    EXPECT_EQ(namesOf(*field), expected);
    const QList<AttachmentMeta> up = field->uploaded();
    ASSERT_EQ(up.size(), 9);
    // On success the local key gives way to the id of the stored attachment.
    EXPECT_EQ(keysOf(*field).first(), up.first().id);
    // The last report is the whole list in display order, then not busy.
    ASSERT_FALSE(reports.isEmpty());
    const QList<AttachmentMeta> reported = reports.last().at(0).value<attachments::AttachmentList>().records();
    EXPECT_EQ(reported, up);
    EXPECT_FALSE(busy.last().at(0).toBool());
    // Item 0 has the type image/png and shows its size. Item 1 is also named .png but has the type
    // text/plain, and it shows its name: the ending of the name does not decide the caption.
    EXPECT_EQ(field->draftItems()[0].caption(), formatByteSize(up[0].byteSize)); // an image shows its size
    EXPECT_EQ(field->draftItems()[1].caption(), "现场1.png");                    // a file its name
}

TEST_F(AttachmentDraftTest, PickersGetOnlyTheFreeSlotsAndExtraPicksAreDropped)
{
    QList<AttachmentMeta> initial;
    // Seven stored files leave 9 - 7 = 2 free slots.
    for (int i = 0; i < 7; ++i) {
        FakeAttachment &a =
            fakeAttachments(page.service()).add(space, QStringLiteral("旧%1.txt").arg(i), "text/plain", "old", me->id);
        const std::string text = boost::json::serialize(fakeAttachments(page.service()).json(a));
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        initial << AttachmentMeta::fromJson(jsonMap(doc.root(), "attachment"));
    }
    auto field = makeField(initial);
    ASSERT_EQ(field->count(), 7);
    // Initial items are already uploaded, so they do not make the field busy.
    EXPECT_FALSE(field->busy());
    for (int i = 0; i < 4; ++i)
        host_->picked << pick(QStringLiteral("新%1.txt").arg(i), false);
    field->pickFrom(QStringLiteral("files"));
    ASSERT_TRUE(page.waitUntil([&] { return field->count() == 9; }));
    EXPECT_EQ(lastPick().first, "pickFiles");
    // The picker is asked for 2 files, but the host answers with all 4. The controller therefore
    // has to apply the limit to the answer as well.
    EXPECT_EQ(lastPick().second.value("limit").toInt(), 2);
    ASSERT_TRUE(page.waitUntil([&] { return !field->busy(); }, 10000));
    // Positions 0 to 6 hold the initial files, so mid(7) leaves the new ones: the first two picks
    // in their order.
    EXPECT_EQ(namesOf(*field).mid(7), (QStringList{"新0.txt", "新1.txt"}));
    // The two dropped picks did not even start an upload.
    EXPECT_EQ(uploadTickets(), 2);
    // Full: another pick asks nothing.
    const int picksBefore = pickCalls();
    field->pickFrom(QStringLiteral("gallery"));
    // An absent call cannot be waited for, so the test gives a wrong one 50 ms to show up before
    // it compares the counts.
    QTest::qWait(50);
    EXPECT_EQ(pickCalls(), picksBefore);
}

TEST_F(AttachmentDraftTest, AFailedUploadKeepsTheFieldBusyUntilARetryInPlaceSucceeds)
{
    auto field = makeField();
    host_->picked << pick("甲.txt", false) << pick("乙.txt", false) << pick("丙.txt", false);
    // A single request fails with status 500. Which of the three uploads it hits is not fixed, so
    // the test looks for the failed item instead of assuming a position.
    page.service().serverError(500, onRoute("POST", QStringLiteral("/orvanes/{id}/attachments")), 1);
    field->pickFrom(QStringLiteral("files"));
    ASSERT_TRUE(page.waitUntil(
        [&] {
            int settled = 0;
            // Each item counts once it is uploaded or failed. busy() could not be used for this
            // wait, because a failed item keeps it true.
            for (const auto &a : field->draftItems())
                settled += a.uploaded() || a.failed();
            return field->count() == 3 && settled == 3;
        },
        10000));
    int failedAt = -1;
    for (int i = 0; i < 3; ++i)
        if (field->draftItems()[i].failed())
            failedAt = i;
    // Must be fatal, since an index of -1 would go straight into the item list below.
    ASSERT_GE(failedAt, 0);
    // A copy, because retry() replaces the item and the old key and file name are still needed for
    // comparison.
    const DraftAttachment failed = field->draftItems()[failedAt];
    EXPECT_EQ(failed.caption(), "上传失败");
    EXPECT_TRUE(field->busy());
    ASSERT_EQ(page.errorToasts.size(), 1);
    EXPECT_TRUE(page.errorToasts[0].contains(QStringLiteral("“") + failed.fileName + QStringLiteral("”上传失败：")))
        << page.errorToasts[0].toStdString();
    // One of three failed, so two records are available while the field still counts as busy.
    EXPECT_EQ(field->uploaded().size(), 2);

    // The retry takes effect at once: the next two checks run without a wait and find a new key
    // and an item in flight at the same index.
    field->retry(failed.key);
    EXPECT_NE(field->draftItems()[failedAt].key, failed.key); // a new local key, same place
    EXPECT_TRUE(field->draftItems()[failedAt].inFlight());
    ASSERT_TRUE(page.waitUntil([&] { return !field->busy(); }, 10000));
    EXPECT_EQ(field->draftItems()[failedAt].fileName, failed.fileName);
    EXPECT_EQ(field->uploaded().size(), 3);
}

TEST_F(AttachmentDraftTest, RemovingAnItemWhileItUploadsKeepsItGone)
{
    auto field = makeField();
    host_->picked << pick("草图.png", true);
    // Delays the last step of the upload by 300 ms, so the removal comes while the upload is still
    // unfinished.
    page.service().delayResponses(300, onRoute("POST", QStringLiteral("/orvanes/{id}/attachments/{aid}/complete")));
    field->pickFrom(QStringLiteral("gallery"));
    ASSERT_TRUE(page.waitUntil([&] { return field->count() == 1; }));
    QSignalSpy busy(field.get(), &AttachmentDraftController::busyReported);
    field->remove(field->draftItems()[0].key);
    EXPECT_EQ(field->count(), 0);
    // A removed item stops counting immediately, although its requests are still under way.
    EXPECT_FALSE(field->busy());
    // The transfer is not broken off by the removal: its completing request still reaches the
    // service. That makes the late success a real case, one that could bring the item back.
    ASSERT_TRUE(page.service().waitForRequests(1, 5000, QStringLiteral("/orvanes/{id}/attachments/{aid}/complete")));
    // Longer than the 300 ms delay, so the answer to the completing request has had time to come
    // in.
    QTest::qWait(500);
    EXPECT_EQ(field->count(), 0);
    EXPECT_TRUE(field->uploaded().isEmpty());
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(AttachmentDraftTest, APickThatReturnsAfterItsFieldClosedIsDroppedNotGivenToTheNextField)
{
    host_->pickDelayMs = 200;
    host_->picked << pick("迟到.png", true);
    auto first = makeField();
    first->pickFrom(QStringLiteral("gallery"));
    // Makes sure the picker is open before the field goes away. Otherwise the field could be
    // destroyed before the request was made.
    ASSERT_TRUE(page.waitUntil([&] { return first->picking(); }));
    // An open picker alone makes the field busy, with no item in the list yet.
    EXPECT_TRUE(first->busy());
    // Destroys the field while the host is still sleeping. The new field shares the same bridge,
    // which is how a late answer could reach the wrong one.
    first.reset();
    auto next = makeField();
    // Waits past the 200 ms picker delay, so the late answer arrives while the second field
    // exists.
    QTest::qWait(500);
    EXPECT_EQ(next->count(), 0);
    EXPECT_EQ(uploadTickets(), 0);
}

TEST_F(AttachmentDraftTest, WithoutAnySourceTheSingleChipShowsTheUnsupportedError)
{
    // Must be set before makeField. Gallery and files are left out and the camera is false;
    // `nativeTransfer` is true but is no source to pick from, so the field still has none.
    host_->capabilities = {{"camera", false}, {"nativeTransfer", true}};
    auto field = makeField();
    EXPECT_TRUE(field->singleChip());
    EXPECT_FALSE(field->cameraChip() || field->galleryChip() || field->filesChip());
    // The single chip stays usable without a source, and using it reports the error instead of
    // doing nothing.
    field->add();
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty(); }));
    EXPECT_TRUE(page.errorToasts[0].contains("当前设备不支持这项操作。")) << page.errorToasts[0].toStdString();
    EXPECT_EQ(field->count(), 0);
}

TEST_F(AttachmentDraftTest, ResumingDuringACameraCaptureAddsTheLostPhotoAfterAPauseWithoutAsking)
{
    auto field = makeField();
    // The capture lasts 1.5 s and `picked` is empty, so a photo that turns up has to come from
    // recoverCapture.
    host_->pickDelayMs = 1500; // the camera stays open
    field->pickFrom(QStringLiteral("camera"));
    ASSERT_TRUE(page.waitUntil([&] { return field->picking(); }));
    EXPECT_EQ(lastPick().second.value("source").toString(), "camera");
    // A capture asks for one photo, even though all nine slots are free.
    EXPECT_EQ(lastPick().second.value("limit").toInt(), 1);
    host_->recoverable = pick("相机.png", true);
    {
        // Time is moved by hand inside this block, so the pause can be tested to the millisecond.
        // The upload that follows is waited for outside it.
        ManualClock clock;
        field->applicationResumed();
        // The pause after resuming is 350 ms: at 349 nothing has been added, and one more
        // millisecond starts the recovery.
        clock.advance(349);
        EXPECT_EQ(field->count(), 0);
        clock.advance(1);
        ASSERT_TRUE(page.waitUntil([&] { return field->count() == 1; }));
    }
    EXPECT_EQ(field->draftItems()[0].fileName, "相机.png");
    EXPECT_FALSE(find(QStringLiteral("dialog-content"))); // no dialog
    // The camera answers nothing later; the photo uploads on its own.
    ASSERT_TRUE(page.waitUntil([&] { return !field->busy(); }, 10000));
    // A count of one also shows that the camera's empty answer added nothing to the recovered
    // photo.
    EXPECT_EQ(field->uploaded().size(), 1);
}

TEST_F(AttachmentDraftTest, SlotsTakenWhileThePickerWasOpenAreNotOverfilled)
{
    QList<AttachmentMeta> initial;
    // Eight stored files leave one free slot, which two photos then compete for.
    for (int i = 0; i < 8; ++i)
        initial << stored(QStringLiteral("旧%1.txt").arg(i), "old", "text/plain");
    auto field = makeField(initial);
    // Keeps the camera open long enough for the recovered photo to take the last slot first.
    host_->pickDelayMs = 800;
    host_->picked << pick("相机新拍.png", true);
    field->pickFrom(QStringLiteral("camera"));
    ASSERT_TRUE(page.waitUntil([&] { return field->picking(); }));
    // A different name from the camera's own photo, so the test can tell which of the two got the
    // slot.
    host_->recoverable = pick("找回的.png", true);
    {
        ManualClock clock;
        field->applicationResumed();
        clock.advance(350);
        ASSERT_TRUE(page.waitUntil([&] { return field->count() == 9; }));
    }
    // The camera's own photo comes back for a slot that is no longer free.
    ASSERT_TRUE(page.waitUntil([&] { return !field->picking(); }, 5000));
    ASSERT_TRUE(page.waitUntil([&] { return !field->busy(); }, 10000));
    EXPECT_EQ(field->count(), 9);
    EXPECT_EQ(namesOf(*field).last(), "找回的.png");
    // One request, for the recovered photo: the camera's photo was dropped before an upload began.
    // The eight initial files were placed on the service directly and are not counted.
    EXPECT_EQ(uploadTickets(), 1);
}

TEST_F(AttachmentDraftTest, AnAnnotatedPictureTakesTheUploadedImagesPlace)
{
    const AttachmentMeta first = stored("一.png", demoPng(50, 50, 10), "image/png");
    const AttachmentMeta second = stored("二.txt", "text", "text/plain");
    auto field = makeField({first, second});
    // Stands in for the picture the annotation page would save, so this test covers the
    // controller's side without showing the page.
    const QVariantMap picked = pick("一-标注.png", true);
    const attachments::AnnotationPageResult edited{picked.value("path").toString(), picked.value("name").toString(),
                                                   picked.value("mimeType").toString()};
    QSignalSpy asked(field.get(), &AttachmentDraftController::annotationRequested);
    // annotate() answers through a signal, because the original has to be fetched first. The
    // signal carries the item's key as its first argument and the local path of the original as
    // its third.
    field->annotate(first.id);
    ASSERT_TRUE(page.waitUntil([&] { return asked.size() == 1; }));
    EXPECT_EQ(asked.at(0).at(0).toString(), first.id);
    const QString original = asked.at(0).at(2).toString();
    EXPECT_TRUE(QFile::exists(original)); // the original, fetched into the cache
    // Left without a picture: the item stays as it was.
    field->annotated(first.id, attachments::AnnotationPageResult{});
    // An empty result is how a cancelled page reports back, and it must leave even the key
    // unchanged.
    EXPECT_EQ(field->draftItems()[0].key, first.id);
    field->annotated(first.id, edited);
    // The new picture enters as a fresh upload at the same index, so the key changes before the
    // upload is finished. The wait for busy() to end has to come after this one.
    ASSERT_TRUE(page.waitUntil([&] { return field->draftItems()[0].key != first.id; }));
    ASSERT_TRUE(page.waitUntil([&] { return !field->busy(); }, 10000));
    ASSERT_EQ(field->count(), 2);
    EXPECT_EQ(field->draftItems()[0].fileName, "一-标注.png");
    EXPECT_NE(field->uploaded()[0].id, first.id);
    // The neighbour keeps its place and its record, so nothing but the annotated item was
    // replaced.
    EXPECT_EQ(field->uploaded()[1].id, second.id);
}

TEST_F(AttachmentDraftTest, TheFieldShowsTheAnnotationPageAndUploadsWhatItGives)
{
    const AttachmentMeta photo = stored("一.png", demoPng(50, 50, 10), "image/png");
    QQuickItem *field =
        make("import QtQuick\nimport Orvane.Attachments\nAttachmentDraftField { width: 390 }",
             {{"scope", space}, {"initial", QVariant::fromValue(attachments::AttachmentList::of({photo}))}});
    ASSERT_TRUE(field);
    // The controller belongs to the QML field. The test reads its state through this pointer but
    // acts by clicking, so the wiring between field and page is covered too.
    auto *controller = field->property("controller").value<AttachmentDraftController *>();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitForItem("draft-annotate-" + photo.id));
    // Left without a picture (取消), then finished with a watermark on it.
    for (const bool withPicture : {false, true}) {
        SCOPED_TRACE(withPicture);
        page.click(find("draft-annotate-" + photo.id));
        ASSERT_TRUE(waitForItem("annotation-done"));
        const QString original = find("photo-annotate")->property("path").toString();
        EXPECT_TRUE(QFile::exists(original));
        // The QPointer turns null when the page item is destroyed, which is how the wait below
        // recognises that the page has closed.
        QPointer<QQuickItem> shown = find("photo-annotate");
        // The key is built from the path and file name the page itself shows, so this finds the
        // page's own notifier and not a second one.
        auto *page_ = page.container().notifier(attachments::annotationPageProvider(
            attachments::annotationPageKey(original, find("photo-annotate")->property("fileName").toString())));
        ASSERT_TRUE(page_);
        // The picture loads asynchronously, and both editing and leaving are tried after it is
        // there.
        ASSERT_TRUE(page.waitUntil([&] { return page_->loaded(); }, 10000));
        if (withPicture) {
            page_->confirmWatermark(true, false, false);
            page.click(find("annotation-done"));
        } else {
            page.click(find("annotation-cancel"));
        }
        ASSERT_TRUE(page.waitUntil([&] { return shown.isNull(); }, 15000));
        settle();
        if (!withPicture) {
            EXPECT_EQ(controller->draftItems()[0].key, photo.id);
        }
    }
    ASSERT_TRUE(page.waitUntil([&] { return controller->draftItems()[0].key != photo.id; }));
    ASSERT_TRUE(page.waitUntil([&] { return !controller->busy(); }, 10000));
    ASSERT_EQ(controller->count(), 1);
    // The saved name puts `-标注` before the ending: 一.png becomes 一-标注.png.
    EXPECT_EQ(controller->draftItems()[0].fileName, "一-标注.png");
    EXPECT_NE(controller->uploaded()[0].id, photo.id);
}

TEST_F(AttachmentDraftTest, TappingAnUploadedItemOpensItAmongTheUploadedImages)
{
    const AttachmentMeta a = stored("一.png", demoPng(50, 50, 10), "image/png");
    const AttachmentMeta doc = stored("二.txt", "text", "text/plain");
    const AttachmentMeta b = stored("三.png", demoPng(50, 50, 90), "image/png");
    auto field = makeField({a, doc, b});
    ASSERT_TRUE(page.waitUntil([&] { return field->count() == 3; }));
    QSignalSpy opens(field.get(), &AttachmentDraftController::openRequested);
    // Opening an image passes along the uploaded images in list order. Of {a, doc, b} that leaves
    // {a, b}, so a viewer can page between them.
    field->activate(b.id);
    field->activate(doc.id);
    ASSERT_EQ(opens.size(), 2);
    EXPECT_EQ(opens.at(0).at(0).toString(), space);
    EXPECT_EQ(opens.at(0).at(1).value<attachments::AttachmentValue>().record(), b);
    EXPECT_EQ(opens.at(0).at(2).value<attachments::AttachmentList>().records(), (QList<AttachmentMeta>{a, b}));
    EXPECT_EQ(opens.at(1).at(1).value<attachments::AttachmentValue>().record(), doc);
    // A document has no sequence to page through, so its list is empty.
    EXPECT_TRUE(opens.at(1).at(2).value<attachments::AttachmentList>().isEmpty());
}

TEST_F(AttachmentDraftTest, InitialAttachmentsAreReadOnce)
{
    const AttachmentMeta a = stored("甲.txt", "a", "text/plain");
    const AttachmentMeta b = stored("乙.txt", "b", "text/plain");
    auto field = makeField({a});
    // Comes after start(), when the field already has its own state. A later value must not
    // replace what the user has edited since.
    field->setInitial(attachments::AttachmentList::of({b}));
    EXPECT_EQ(keysOf(*field), QStringList{a.id});
}

// The evidence sheet on a real window: the staged list in the draft field,
// the button's reading, and an upload that keeps the sheet open.
class EvidenceSheetTest : public AttachmentDraftTest {
protected:
    // `staged` is what the panel already holds, and `canAdd` is passed on as the panel's own
    // property.
    QQuickItem *panel(const QList<AttachmentMeta> &staged, bool canAdd)
    {
        return make("import QtQuick\nimport Orvane.Attachments\nEvidencePanel { width: 360 }",
                    {{"scope", space},
                     {"itemId", "item1"},
                     {"itemSummary", "拍下完工照片"},
                     {"staged", QVariant::fromValue(attachments::AttachmentList::of(staged))},
                     {"canAdd", canAdd}});
    }
    // Gives an empty string when the sheet is closed, so the function can be polled in waitUntil
    // without a null check.
    QString doneText()
    {
        QQuickItem *done = find(QStringLiteral("evidence-done"));
        return done ? done->property("text").toString() : QString();
    }
};

TEST_F(EvidenceSheetTest, RemovingEveryStagedFileAndConfirmingClearsTheStaging)
{
    const AttachmentMeta a = stored("现场.png", demoPng(60, 60, 20), "image/png");
    const AttachmentMeta b = stored("单据.pdf", demoPdf("单据"), "application/pdf");
    QQuickItem *p = panel({a, b}, true);
    ASSERT_TRUE(p);
    // The panel's type is defined in QML and has no C++ signal to point at, so the spy needs the
    // text form, with the parameter type fully qualified.
    QSignalSpy edited(p, SIGNAL(stagedEdited(orvane::attachments::AttachmentList)));
    // With files staged the panel offers editing in place of adding.
    ASSERT_TRUE(find(QStringLiteral("evidence-edit-item1")));
    EXPECT_FALSE(find(QStringLiteral("evidence-add-item1")));
    page.click(find(QStringLiteral("evidence-edit-item1")));
    ASSERT_TRUE(waitForItem(QStringLiteral("draft-attachment-") + b.id));
    EXPECT_EQ(doneText(), "附上 2 份凭证");
    page.click(find(QStringLiteral("draft-remove-") + a.id));
    // Lets the list update after the first removal, before the next button is looked up and
    // clicked.
    settle();
    page.click(find(QStringLiteral("draft-remove-") + b.id));
    settle();
    EXPECT_EQ(doneText(), "不附凭证");
    page.click(find(QStringLiteral("evidence-done")));
    // The edit is reported by the confirming click. Two separate reports for the two removals
    // would make the size 2 and fail here.
    ASSERT_TRUE(page.waitUntil([&] { return edited.size() == 1; }));
    EXPECT_TRUE(edited[0][0].value<attachments::AttachmentList>().isEmpty());
}

TEST_F(EvidenceSheetTest, AnUploadInProgressKeepsTheSheetOpenAndADismissChangesNothing)
{
    QQuickItem *p = panel({}, true);
    ASSERT_TRUE(p);
    QSignalSpy edited(p, SIGNAL(stagedEdited(orvane::attachments::AttachmentList)));
    page.click(find(QStringLiteral("evidence-add-item1")));
    ASSERT_TRUE(waitForItem(QStringLiteral("attachment-direct-files")));
    EXPECT_EQ(doneText(), "不附凭证");
    host_->picked << pick("发票.txt", false);
    // Keeps the upload running for at least 800 ms, long enough to see the busy reading and try to
    // close the sheet.
    page.service().delayResponses(800, onRoute("POST", QStringLiteral("/orvanes/{id}/attachments")));
    page.click(find(QStringLiteral("attachment-direct-files")));
    ASSERT_TRUE(page.waitUntil([&] { return doneText() == "处理中…"; }));
    // The close button is refused while the field is busy. The same click further down, after the
    // upload, does close the sheet.
    page.click(find(QStringLiteral("vurire-sheet-close")));
    settle();
    EXPECT_TRUE(find(QStringLiteral("evidence-done"))); // still open
    ASSERT_TRUE(page.waitUntil([&] { return doneText() == "附上 1 份凭证"; }, 10000));
    page.click(find(QStringLiteral("vurire-sheet-close")));
    ASSERT_TRUE(page.waitUntil([&] { return find(QStringLiteral("evidence-done")) == nullptr; }));
    // Leaves time for a report that might follow the closing, since the next check expects none.
    QTest::qWait(100);
    // Closing is not confirming: the file was uploaded, yet the staged list is not changed.
    EXPECT_TRUE(edited.isEmpty());
}

TEST(DraftRulesTest, ChipsFollowTheLayoutTheCountAndTheDevice)
{
    const MediaCapabilities all{.camera = true, .gallery = true, .files = true};
    const MediaCapabilities none{};
    // One row of inputs and expected chips. Empty `caps` means the device has not answered yet,
    // while `none` means it answered without a source; both lead to the single chip. Outside the
    // footer a full list hides the row, but the source flags still follow the device. In the
    // footer the row stays, the label counts, and a full list disables it.
    struct Case {
        bool footer;
        int count;
        std::optional<MediaCapabilities> caps;
        bool showRow, camera, gallery, files, single;
        const char *label;
        bool enabled;
    } cases[] = {
        {false, 0, all, true, true, true, true, false, "", true},
        {false, 9, all, false, true, true, true, false, "", true},
        {false, 0, none, true, false, false, false, true, "附件", true},
        {false, 2, std::nullopt, true, false, false, false, true, "附件", true},
        {true, 0, all, true, true, false, false, true, "附件", true},
        {true, 1, all, true, true, false, false, true, "附件 1/9", true},
        {true, 9, all, true, true, false, false, true, "附件 9/9", false},
        {true, 3, std::nullopt, true, false, false, false, true, "附件 3/9", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.footer) + "/" + std::to_string(c.count));
        // The limit is 9 in all rows. A footer with 1 item reads `附件 1/9`, with 0 items plain
        // `附件`, and outside the footer the label carries no count even with 2 items.
        const DraftChips d = draftChips(c.footer, c.count, 9, c.caps);
        EXPECT_EQ(d.showRow, c.showRow);
        EXPECT_EQ(d.camera, c.camera);
        EXPECT_EQ(d.gallery, c.gallery);
        EXPECT_EQ(d.files, c.files);
        EXPECT_EQ(d.single, c.single);
        EXPECT_EQ(d.singleLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(d.enabled, c.enabled);
    }
    EXPECT_EQ(draftStageLabel("ticket"), "准备中");
    EXPECT_EQ(draftStageLabel("upload"), "上传中");
    EXPECT_EQ(draftStageLabel("verify"), "校验中");
    // An unknown stage falls back to the label of the first stage, so the user sees a caption in
    // that case too.
    EXPECT_EQ(draftStageLabel("later"), "准备中");
}

} // namespace
} // namespace orvane::test
