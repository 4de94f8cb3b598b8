// The hub over real photo files under a temporary HOME: listing, the filter
// against the export queue's marks, tap and drag selection, auto-scroll on a
// manual clock, the batch handed to the continuous page, and the queue sheet.
#include "features/photo_annotate/application/photo_annotate_hub_controller.h"

#include "core/actions/action_state.h"
#include "core/media/native/file_picker.h"
#include "features/photo_annotate/api/photo_annotate_channel.h"
#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/photo_annotate/api/photo_annotate_demo_folder.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/photo_annotate/application/continuous_annotate_openings.h"
#include "features/photo_annotate/application/photo_export_queue_sheet_controller.h"
#include "features/photo_annotate/application/photo_hub_rules.h"
#include "features/photo_annotate/domain/photo_annotate_paths.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::photoannotate {
namespace {

using imagepainter::AnnotationVectorSnapshot;
using imagepainter::PaintMode;
using test::runFor;
using test::waitUntil;

// Item i stands for the path "/p/i.jpg", which does not have to exist: the rules tested with these
// items only work on ids and positions.
QList<PhotoAnnotateItem> fakeItems(int n)
{
    QList<PhotoAnnotateItem> out;
    for (int i = 0; i < n; ++i)
        out << PhotoAnnotateItem::forFile(QStringLiteral("/p/%1.jpg").arg(i), QStringLiteral("%1.jpg").arg(i));
    return out;
}

// Cuts each id down to what lies between its last slash and the first dot after it, so an id
// ending in "/p/8.jpg" becomes "8". Photos are named by their index, which lets tests compare
// selections as plain numbers.
QStringList idNames(const QStringList &ids)
{
    QStringList out;
    for (const QString &id : ids)
        out << id.section('/', -1).section('.', 0, 0);
    return out;
}

// Pins both sides of each threshold: 599 still gives three columns and 600 gives four, 899 still
// four and 900 six.
TEST(PhotoHubRules, ColumnsFollowTheWindowWidth)
{
    const std::pair<double, int> cases[] = {{320, 3}, {599, 3}, {600, 4}, {899, 4}, {900, 6}, {1400, 6}};
    for (const auto &[width, columns] : cases)
        EXPECT_EQ(photoHubColumns(width), columns) << width;
}

// Two gaps of 6 leave 300 for three tiles, so a new tile starts every 106 px both across and down.
// (50, 212) is column 0 of row 2, tile 6, the last one; (156, 212) would be tile 7, which does not
// exist, so it gives -1 like a gap.
TEST(PhotoHubRules, TheTileUnderAPointIsNoneInTheGapsAndPastTheLastTile)
{
    // Three columns of 100 px tiles, 6 apart: 312 wide; seven tiles.
    struct Case {
        // A tile owns its left and top edge but not its right and bottom one: 99.9 is still tile
        // 0, 100 is already gap, and 106 starts tile 1. The grid's own width, 312, is outside as
        // well.
        double x, y;
        int index;
    } const cases[] = {{0, 0, 0},      {99.9, 99.9, 0}, {100, 50, -1}, {105.9, 50, -1}, {106, 50, 1},
                       {311, 0, 2},    {50, 103, -1},   {50, 106, 3},  {250, 250, -1},  {50, 212, 6},
                       {156, 212, -1}, {-1, 5, -1},     {312, 5, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(photoHubTileIndexAt(c.x, c.y, 312, 3, 6, 7), c.index) << c.x << "," << c.y;
}

// Each result is worked out from the base selection, never from the range before it. With base 8
// and a drag from 4 to 1, the base comes first and the range follows in index order, 8 1 2 3 4,
// although the pointer moved backwards.
TEST(PhotoHubRules, DragRangesAddInIndexOrderAfterTheBaseOrTakeOut)
{
    const QList<PhotoAnnotateItem> shown = fakeItems(10);
    auto selection = [&](std::initializer_list<int> indices) {
        PhotoSelection s;
        for (int i : indices)
            s.append(shown.at(i).id);
        return s;
    };
    struct Case {
        const char *name;
        PhotoSelection base;
        bool adds;
        // Zero-based with both ends included, while the case names count tiles from one: "5 back
        // to 2" is from 4 to 1. An end beyond the list is cut to its last tile, so 8 to 42 over
        // ten photos adds 8 and 9.
        int from, to;
        QStringList expected;
    } const cases[] = {
        {"5 back to 2 after earlier ones", selection({8}), true, 4, 1, {"8", "1", "2", "3", "4"}},
        {"back at the anchor", selection({8}), true, 4, 4, {"8", "4"}},
        {"already selected ones keep their place", selection({3}), true, 1, 4, {"3", "1", "2", "4"}},
        {"removal takes the range out", selection({2, 8, 4, 3}), false, 2, 4, {"8"}},
        {"removal over unselected ones", selection({8}), false, 0, 3, {"8"}},
        {"past the shown list", selection({}), true, 8, 42, {"8", "9"}},
    };
    for (const Case &c : cases) {
        const PhotoSelection next = applyPhotoDragRange(c.base, c.adds, c.from, c.to, shown);
        EXPECT_EQ(idNames(next.ids()), c.expected) << c.name;
        // The number shown on a tile is its place in the id list counted from one, so the list and
        // the position lookup have to agree after each range.
        for (qsizetype i = 0; i < next.size(); ++i)
            EXPECT_EQ(next.positionOf(next.ids().at(i)), i + 1) << c.name;
    }
}

// Taking out b moves d from fourth to third place, and choosing b again puts it last instead of
// back in second place. Position 0 means "not selected", which is why real places start at one.
TEST(PhotoHubRules, ToggleKeepsPositionsInStep)
{
    PhotoSelection s;
    for (const char *id : {"a", "b", "c", "d"})
        s.toggle(id);
    s.toggle("b");
    EXPECT_EQ(s.ids(), QStringList({"a", "c", "d"}));
    EXPECT_EQ(s.positionOf("d"), 3);
    EXPECT_EQ(s.positionOf("b"), 0);
    s.toggle("b");
    EXPECT_EQ(s.positionOf("b"), 4);
}

// Pending work decides the kind first, then failures, then successes. With 2 pending and 1 failed
// the text still counts what is left, but the tone and the retry action already come from the
// failure. Successes are mentioned only once nothing is pending or failed.
TEST(PhotoHubRules, TheBannerSaysWhatTheQueueIsDoing)
{
    using K = PhotoQueueBannerKind;
    using A = PhotoQueueBannerAction;
    using T = PhotoQueueTone;
    struct Case {
        int pending, failed, succeeded;
        PhotoQueueBannerInfo expected;
    } const cases[] = {
        {0, 0, 0, {K::Hidden, "", A::None, T::Accent}},
        {3, 0, 2, {K::Saving, "保存中 · 剩余 3 张", A::None, T::Accent}},
        {2, 1, 0, {K::Saving, "保存中 · 剩余 2 张", A::Retry, T::Danger}},
        {0, 2, 5, {K::Failed, "2 张保存失败", A::Retry, T::Danger}},
        {0, 0, 4, {K::Saved, "已保存 4 张至「岚驿标注」", A::Clear, T::Success}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(photoQueueBanner(c.pending, c.failed, c.succeeded), c.expected) << c.pending << c.failed;
}

// Jobs go in oldest first, a to e, and come out reversed as e, d, c, a, with the cancelled b
// dropped. A list holding only cancelled jobs therefore gives no rows at all.
TEST(PhotoHubRules, QueueRowsAreNewestFirstWithoutCancelledOnes)
{
    // The error is optional, so a job can carry none, a null string or a text. Job e carries a
    // null string, and its row has to show the same empty message as the jobs without an error.
    auto job = [](const char *name, ExportJobStatus status, std::optional<QString> error = {}) {
        PhotoExportJob j;
        j.jobId = QString::fromUtf8(name);
        j.fileName = QString::fromUtf8(name);
        j.status = status;
        j.errorMessage = error;
        return j;
    };
    const QList<PhotoExportQueueRowInfo> rows =
        photoExportQueueRows({job("a", ExportJobStatus::Succeeded), job("b", ExportJobStatus::Cancelled),
                              job("c", ExportJobStatus::Failed, "磁盘已满"), job("d", ExportJobStatus::Processing),
                              job("e", ExportJobStatus::Queued, QString())});
    ASSERT_EQ(rows.size(), 4);
    const QList<PhotoExportQueueRowInfo> expected{{"e", "e", "", "等待中", PhotoQueueTone::Secondary},
                                                  {"d", "d", "", "保存中…", PhotoQueueTone::Accent},
                                                  {"c", "c", "磁盘已满", "失败", PhotoQueueTone::Danger},
                                                  {"a", "a", "", "已保存", PhotoQueueTone::Success}};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(photoExportQueueRows({job("b", ExportJobStatus::Cancelled)}).isEmpty());
}

// The pickers answer what the test set.
class ScriptedPicker : public FilePicker {
public:
    // The answers are read at the moment a picker is opened, so a test can change them between two
    // calls on the same hub.
    QStringList files;
    // No value is the answer of a picker that was closed without choosing a folder.
    std::optional<QString> folder;
    QCoro::Task<bool> available() override { co_return true; }
    QCoro::Task<QStringList> openFiles(Filter, bool, QStringList) override { co_return files; }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openFolder(QString) override { co_return folder; }
};

// One arrow on a 32 by 24 canvas, the size of the images makePhotos writes, so the edits fit any
// of those photos when they are exported.
AnnotationVectorSnapshot hubEdits()
{
    AnnotationVectorSnapshot snapshot;
    snapshot.originalWidth = 32;
    snapshot.originalHeight = 24;
    snapshot.items = {{PaintMode::Arrow, {QPointF(2, 2), QPointF(20, 16)}, 0xFFE0434F, 4, {}}};
    return snapshot;
}

// Runs the real hub, queue and sheet controllers in a provider container and replaces only the
// file pickers. A test normally calls makePhotos, then open or openFolder, and then acts on the
// hub as the page would, with every wait running the event loop.
class PhotoAnnotateHubTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        // The base class comes first because it sets up the temporary home that the photo folder
        // is placed in.
        test::TempHomeTest::SetUp();
        folder = home.path() + "/photos";
        QDir().mkpath(folder);
        picker = std::make_shared<ScriptedPicker>();
        // Errors meant for the user are collected as the text they would see, so a test can check
        // both the wording and how many appeared.
        ActionFeedback::setErrorSink([this](const std::exception_ptr &e) { toasts << ActionFeedback::userMessage(e); });
    }
    void TearDown() override
    {
        // The sink captured this fixture, so it is taken out before anything it writes to goes
        // away.
        ActionFeedback::setErrorSink({});
        // Subscriptions and the model tester go before the container whose objects they refer to,
        // and the container goes before the temporary home its controllers read and write.
        watching.clear();
        tester.reset();
        container.reset();
        test::TempHomeTest::TearDown();
    }

    // n photos, the first the newest (so the listing keeps this order).
    void makePhotos(int n)
    {
        // The time is taken once, and photo i is set i seconds before it. Files written within the
        // same moment would otherwise have no dependable order, and tests rely on tile i being
        // "i.png".
        const QDateTime base = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < n; ++i) {
            QImage image(32, 24, QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
            const QString path = folder + QStringLiteral("/%1.png").arg(i);
            // A failed assertion returns from this helper only; the calling test is marked as
            // failed but keeps running.
            ASSERT_TRUE(image.save(path));
            // Qt can set a file's time only while the file is open, hence the reopening after the
            // image was saved.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(base.addSecs(-i), QFileDevice::FileModificationTime);
        }
    }

    // Each call plays a new start of the app: a new container with new controllers over the same
    // home, so all that carries over is what the previous run wrote to disk. The recorded openings
    // start afresh, the toasts do not.
    PhotoAnnotateHubController *open(const QString &demoFolder = {})
    {
        // The previous run's subscriptions and tester have to go before its container is replaced
        // below.
        watching.clear();
        tester.reset();
        openings.clear();
        container = std::make_unique<ProviderContainer>();
        registerPhotoAnnotateProviders(container->registry());
        // Set before any controller is asked for, so that the hub is built with the scripted
        // picker from the beginning.
        container->override(photoAnnotateChannelProvider, std::make_shared<PhotoAnnotateChannel>(picker));
        usePhotoAnnotateDemoFolder(*container, demoFolder);
        // The hub's subscription has to stay the first entry: one test closes the page by erasing
        // the front of this list, and the sheet's subscription is to survive that.
        watching.push_back(container->watch(photoAnnotateHubProvider));
        watching.push_back(container->watch(photoExportQueueSheetProvider));
        hub = container->notifier(photoAnnotateHubProvider);
        // Checks the tile model's signals and indexes at every change and aborts on the first
        // inconsistency, so each test here also covers the row updates.
        tester = std::make_unique<QAbstractItemModelTester>(hub->tiles(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Connected before start() so that no request can be missed. The connection belongs to the
        // hub and ends with it.
        QObject::connect(hub, &PhotoAnnotateHubController::continuousRequested,
                         [this](const QString &key) { openings << key; });
        // Three columns of 100 px tiles.
        hub->setGridLayout(312, 3);
        // Most drags below pass 300 as the pointer's height in the window, which is far from both
        // edges of 800, so they select without scrolling.
        hub->setEdgeZones(800, 0, 0);
        hub->start();
        return hub;
    }
    // Waits for the stored state to be read before asking for the folder, so the two loads do not
    // compete. EXPECT is used because ASSERT cannot be used in a function that returns a value.
    PhotoAnnotateHubController *openFolder()
    {
        open();
        EXPECT_TRUE(waitUntil([this] { return hub->mode() != PhotoAnnotateHubController::Mode::Loading; }));
        hub->loadFolder(folder);
        EXPECT_TRUE(waitUntil([this] { return hub->mode() == PhotoAnnotateHubController::Mode::Tiles; }));
        return hub;
    }
    PhotoAnnotateController *queue() { return container->notifier(photoAnnotateControllerProvider); }
    // Looks up the batch stored under the key the hub sent out and returns its file names in batch
    // order, which is how tests see what the continuous page would receive.
    QStringList opened(const QString &key) const
    {
        QStringList out;
        for (const PhotoAnnotateItem &item : container->read(continuousAnnotateOpeningsProvider)->openingFor(key).items)
            out << item.fileName;
        return out;
    }
    QStringList selected() const { return idNames(hub->selection()); }
    // Once state.json names the folder as the last one opened.
    bool storedAsLast(const QString &path) const
    {
        // A file that cannot be opened counts as "not stored yet", so waitUntil can poll this from
        // before the first save. The search is for the exact text, key and value with no space
        // between, and not for parsed JSON.
        QFile f(photoAnnotateStateFilePath());
        return f.open(QIODevice::ReadOnly) &&
               QString::fromUtf8(f.readAll()).contains("\"desktopLastFolder\":\"" + path + "\"");
    }
    // The centre of tile i.
    static double cx(int i) { return (i % 3) * 106 + 50; }
    // Tile 4 is column 1 of row 1, so its centre is at (156, 156). The division has to stay an
    // integer one to give the row.
    static double cy(int i) { return (i / 3) * 106 + 50; }

    QString folder;
    std::shared_ptr<ScriptedPicker> picker;
    std::unique_ptr<ProviderContainer> container;
    // These keep the providers alive; the hub is destroyed once its own entry is dropped.
    std::vector<ProviderSubscription<quint64>> watching;
    // Owned by the container and replaced by every open(), so a pointer kept from an earlier run
    // is no longer valid.
    PhotoAnnotateHubController *hub = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList openings;
    QStringList toasts;
};

TEST_F(PhotoAnnotateHubTest, ReopeningOpensTheLastFolderUnlessItWasDeleted)
{
    makePhotos(3);
    openFolder();
    EXPECT_EQ(hub->folderLabel(), "换文件夹");
    // Saving goes on in the background, so the next run may start only when the folder's name has
    // reached the disk.
    ASSERT_TRUE(waitUntil([this] { return storedAsLast(folder); }));

    open(); // a new run of the app
    // Right after start() the stored state has not been read yet, so a returning user sees loading
    // first and not the empty state.
    EXPECT_EQ(hub->mode(), PhotoAnnotateHubController::Mode::Loading);
    ASSERT_TRUE(waitUntil([this] { return hub->mode() == PhotoAnnotateHubController::Mode::Tiles; }));
    EXPECT_EQ(hub->shownCount(), 3);
    EXPECT_EQ(hub->tileRows().rows().front().fileName, "0.png");

    // The stored name now points at nothing, and the third run has to settle on the empty state
    // instead of staying in loading.
    QDir(folder).removeRecursively();
    open();
    ASSERT_TRUE(waitUntil([this] { return hub->mode() != PhotoAnnotateHubController::Mode::Loading; }));
    EXPECT_EQ(hub->mode(), PhotoAnnotateHubController::Mode::Empty);
}

TEST_F(PhotoAnnotateHubTest, AFolderListedAfterThePageClosedIsStillTheOneToOpenNextTime)
{
    makePhotos(3);
    open();
    ASSERT_TRUE(waitUntil([this] { return hub->mode() != PhotoAnnotateHubController::Mode::Loading; }));
    // Turns null when the hub is destroyed, which makes the end of the page observable.
    QPointer<PhotoAnnotateHubController> page(hub);
    hub->loadFolder(folder);
    // The tester watches the page's model, so it goes before the page does.
    tester.reset();
    watching.erase(watching.begin()); // the page closes while its folder is being listed
    hub = nullptr;
    ASSERT_TRUE(waitUntil([&] { return !page; })) << "the page went away";
    // The hub is gone by now, so the listing's result has to reach the store without it.
    ASSERT_TRUE(waitUntil([this] { return storedAsLast(folder); }));
    EXPECT_EQ(queue()->desktopLastFolder(), folder);
}

TEST_F(PhotoAnnotateHubTest, TheDevelopmentRunsFolderOpensOnlyWhileNoneIsStored)
{
    makePhotos(2);
    const QString demo = home.path() + "/demo";
    QDir().mkpath(demo);
    // The demo folder holds one photo and the other folder two, so the count alone tells which of
    // them was opened.
    QImage(8, 8, QImage::Format_RGB32).save(demo + "/only.png");
    open(demo);
    ASSERT_TRUE(waitUntil([this] { return hub->mode() == PhotoAnnotateHubController::Mode::Tiles; }));
    EXPECT_EQ(hub->shownCount(), 1);

    hub->loadFolder(folder);
    ASSERT_TRUE(waitUntil([this] { return storedAsLast(folder); }));
    open(demo);
    ASSERT_TRUE(waitUntil([this] { return hub->mode() == PhotoAnnotateHubController::Mode::Tiles; }));
    EXPECT_EQ(hub->shownCount(), 2) << "the stored folder wins";
}

TEST_F(PhotoAnnotateHubTest, AFolderThatCannotBeListedKeepsThePhotosAndSaysSoInTheErrorTone)
{
    makePhotos(2);
    openFolder();
    // A link that points to itself can never be resolved, so listing it fails for every user, even
    // one to whom file permissions do not apply.
    ASSERT_TRUE(QFile::link(home.path() + "/loop", home.path() + "/loop"));
    hub->loadFolder(home.path() + "/loop");
    ASSERT_TRUE(waitUntil([this] { return !toasts.isEmpty(); }));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.front().startsWith("加载相册失败：无法读取文件夹")) << toasts.front().toStdString();
    EXPECT_EQ(hub->mode(), PhotoAnnotateHubController::Mode::Tiles);
    EXPECT_EQ(hub->shownCount(), 2);
    // The failed folder must not replace the last good one, or the next start would try to open
    // it.
    EXPECT_EQ(queue()->desktopLastFolder(), folder);
}

TEST_F(PhotoAnnotateHubTest, DraggingSelectsRangesAndADragFromASelectedTileRemoves)
{
    makePhotos(9);
    openFolder();
    hub->toggleMultiSelect();
    hub->tapTile(7);
    EXPECT_EQ(selected(), QStringList({"7"}));

    // A long press on a gap starts nothing.
    hub->toggleMultiSelect();
    // x = 103 lies in the gap between the first tile, which ends at 100, and the second, which
    // starts at 106. A refused drag must not switch multi-select on either.
    EXPECT_FALSE(hub->beginDragSelect(103, 50, 50));
    EXPECT_FALSE(hub->multiSelect());

    hub->tapTile(7); // outside multi-select: opens the photo
    ASSERT_EQ(openings.size(), 1);
    // A single tap hands over all the shown photos and marks the tapped one as the start, so the
    // user can go on to its neighbours.
    EXPECT_EQ(opened(openings.front()).size(), 9);
    EXPECT_EQ(container->read(continuousAnnotateOpeningsProvider)->openingFor(openings.front()).startIndex, 7);

    // The selection begins empty again after multi-select was left: were 7 still in it, the next
    // tap would take it out.
    hub->toggleMultiSelect();
    hub->tapTile(7);
    ASSERT_TRUE(hub->beginDragSelect(cx(4), cy(4), 300)); // tile 5
    EXPECT_TRUE(hub->dragging());
    // The pressed tile is selected at once, before the pointer moves.
    EXPECT_EQ(selected(), QStringList({"7", "4"}));
    hub->updateDragSelect(cx(1), cy(1), 300); // back to tile 2
    EXPECT_EQ(selected(), QStringList({"7", "1", "2", "3", "4"}));
    hub->updateDragSelect(103, cy(1), 300); // a gap changes nothing
    EXPECT_EQ(selected(), QStringList({"7", "1", "2", "3", "4"}));
    // Back at the anchor the range is tile 4 alone, so 1, 2 and 3 drop out again while the earlier
    // 7 stays.
    hub->updateDragSelect(cx(4), cy(4), 300);
    EXPECT_EQ(selected(), QStringList({"7", "4"}));
    hub->endDragSelect();
    EXPECT_FALSE(hub->dragging());
    EXPECT_EQ(hub->startLabel(), "开始标注 (2)");
    const PhotoHubTileRow &row4 = hub->tileRows().rows().at(4);
    EXPECT_EQ(row4.selectionNumber, 2);
    EXPECT_TRUE(row4.selected);

    hub->tapTile(2);
    hub->tapTile(3);
    // The selection is 7, 4, 2, 3 here. Tile 4 is in it, so the whole drag removes, and the range
    // 2 to 4 leaves only 7.
    ASSERT_TRUE(hub->beginDragSelect(cx(4), cy(4), 300)); // a selected one: the drag removes
    hub->updateDragSelect(cx(2), cy(2), 300);
    EXPECT_EQ(selected(), QStringList({"7"}));
    hub->endDragSelect();
    EXPECT_TRUE(hub->multiSelect());
}

// However the pointer wanders, the selection is the rule's range over the
// drag's base, and every tile shows its place in it.
TEST_F(PhotoAnnotateHubTest, ADragsSelectionAndTilesFollowTheRangeRuleAtEveryMove)
{
    makePhotos(30);
    openFolder();
    // Copied once as the list the rule works on; neither selecting nor dragging changes which
    // photos are shown.
    const QList<PhotoAnnotateItem> shown = hub->shown();
    for (bool adds : {true, false}) {
        hub->cancelSelection();
        hub->toggleMultiSelect();
        // Tapped out of index order on both sides of tile 10, so a result sorted by index, or one
        // that lost the base's order, would not match.
        for (int i : {13, 2, 27, 11, 20})
            hub->tapTile(i);
        if (!adds)
            hub->tapTile(10);
        PhotoSelection base;
        for (const QString &id : hub->selection())
            base.append(id);
        ASSERT_TRUE(hub->beginDragSelect(cx(10), cy(10), 300));
        // The path crosses the anchor both ways, touches both ends of the grid and returns to the
        // anchor. The first move, 10 to 12 while adding, gives 13 2 27 11 20 10 12: 11 keeps its
        // place and only 10 and 12 are appended.
        for (int to : {12, 20, 15, 10, 4, 7, 25, 29, 11, 0, 28, 10}) {
            hub->updateDragSelect(cx(to), cy(to), 300);
            const PhotoSelection expected = applyPhotoDragRange(base, adds, 10, to, shown);
            ASSERT_EQ(hub->selection(), expected.ids()) << "to " << to << " adds " << adds;
            // All rows are compared, also those that left the range, which have to go back to 0.
            for (const PhotoHubTileRow &row : hub->tileRows().rows())
                ASSERT_EQ(row.selectionNumber, expected.positionOf(row.itemId)) << row.fileName.toStdString();
        }
        hub->endDragSelect();
    }
}

TEST_F(PhotoAnnotateHubTest, HoldingThePointerNearTheBottomScrollsAndExtendsTheSelection)
{
    test::ManualClock clock;
    makePhotos(12); // four rows of 106: 424 high
    openFolder();
    QList<double> scrolls;
    QObject::connect(hub, &PhotoAnnotateHubController::scrollRequested, [&](double y) { scrolls << y; });
    hub->setEdgeZones(300, 20, 10);
    hub->setScrollExtent(0, 30); // the grid scrolls by 30 at most

    // The second row's first tile, under a pointer 40 above the window's bottom edge.
    ASSERT_TRUE(hub->beginDragSelect(cx(3), cy(3) + 40, 260));
    hub->updateDragSelect(cx(3), cy(3) + 40, 260);
    EXPECT_EQ(hub->autoScrollStep(), 14);
    EXPECT_EQ(clock.activeTimerCount(), 1);
    // One step of 14 puts the still pointer over 210, inside the gap from 206 to 212, so the
    // selection does not change yet.
    clock.advance(16);
    EXPECT_EQ(scrolls, QList<double>({14}));
    EXPECT_EQ(selected(), QStringList({"3"}));
    // The offset goes to 28 although nobody reported 14 back, so the hub counts on from its own
    // value. The pointer is over 196 + 28 = 224, which is tile 6, and the range becomes 3 to 6.
    clock.advance(16); // the pointer is now over the third row's tile
    clock.advance(16); // the end of the grid: clamped to 30
    EXPECT_EQ(scrolls, QList<double>({14, 28, 30}));
    EXPECT_EQ(selected(), QStringList({"3", "4", "5", "6"}));
    clock.advance(160);
    EXPECT_EQ(scrolls.size(), 3) << "at the end the timer runs without effect";
    EXPECT_EQ(clock.activeTimerCount(), 1);

    // A height of 150 is the middle of the 300 high window, so the timer stops instead of idling.
    hub->updateDragSelect(cx(6), cy(6), 150); // away from the edges
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_EQ(hub->autoScrollStep(), 0);

    // Near the top it scrolls back; lifting the pointer stops it.
    hub->setScrollExtent(30, 30);
    hub->updateDragSelect(cx(6), cy(6), 60);
    EXPECT_EQ(hub->autoScrollStep(), -14);
    clock.advance(16);
    // 30 - 14 = 16: the step back starts from the offset reported just before.
    EXPECT_EQ(scrolls.last(), 16);
    hub->endDragSelect();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(PhotoAnnotateHubTest, TheFilterHidesAnnotatedPhotosAndTheBatchPassesOverThem)
{
    makePhotos(4);
    openFolder();
    hub->toggleMultiSelect();
    // The order of the taps, 2, 0, 1, is the order the batch has to keep.
    hub->tapTile(2);
    hub->tapTile(0);
    hub->tapTile(1);
    // A copy, because the filter later takes this photo out of the shown list.
    const PhotoAnnotateItem annotated = hub->shown().at(0);
    queue()->enqueueExport(annotated, hubEdits());
    ASSERT_TRUE(hub->tileRows().rows().front().annotated) << "marked from the moment it is queued";
    EXPECT_EQ(hub->startLabel(), "开始标注 (3)");

    hub->toggleHideAnnotated();
    EXPECT_TRUE(hub->hideAnnotated());
    EXPECT_EQ(hub->shownCount(), 3);
    EXPECT_EQ(hub->startLabel(), "开始标注 (3)") << "the hidden one stays selected";
    hub->startBatch();
    ASSERT_EQ(openings.size(), 1);
    // The batch follows the taps and not the listing, so 2 comes before 1, and the annotated 0 is
    // passed over even though it was selected.
    EXPECT_EQ(opened(openings.front()), QStringList({"2.png", "1.png"}));
    EXPECT_FALSE(hub->multiSelect());
    EXPECT_EQ(hub->selectedCount(), 0);

    hub->startBatch(); // nothing selected: nothing happens
    EXPECT_EQ(openings.size(), 1);

    // Every listed photo annotated: the empty state, with a folder open.
    const QList<PhotoAnnotateItem> rest = hub->shown();
    // Walks a copy of the shown list, since the filter is on and each photo leaves the real list
    // as soon as it is queued.
    for (const PhotoAnnotateItem &item : rest)
        queue()->enqueueExport(item, hubEdits());
    EXPECT_EQ(hub->mode(), PhotoAnnotateHubController::Mode::Empty);
    EXPECT_EQ(hub->folderLabel(), "换文件夹");
    // The exports really run; the modes above were checked while they could still be pending.
    ASSERT_TRUE(waitUntil([this] { return queue()->pendingCount() == 0; }));
    EXPECT_EQ(queue()->succeededCount(), 4);
}

TEST_F(PhotoAnnotateHubTest, PickedPhotosOpenDirectlyAndAPickedFolderIsListed)
{
    makePhotos(3);
    open();
    ASSERT_TRUE(waitUntil([this] { return hub->mode() == PhotoAnnotateHubController::Mode::Empty; }));
    // Given against the listing's order to show that the order of picking is kept.
    picker->files = {folder + "/2.png", folder + "/0.png"};
    hub->pickFiles();
    ASSERT_TRUE(waitUntil([this] { return !openings.isEmpty(); }));
    EXPECT_EQ(opened(openings.front()), QStringList({"2.png", "0.png"}));
    EXPECT_EQ(hub->mode(), PhotoAnnotateHubController::Mode::Empty) << "the grid does not change";

    picker->folder = std::nullopt;
    hub->pickFolder();
    // Nothing is expected to happen, so there is no condition to wait for; the event loop just
    // gets time to deliver a wrong change if there were one.
    runFor(30);
    EXPECT_EQ(hub->mode(), PhotoAnnotateHubController::Mode::Empty);
    picker->folder = folder;
    hub->pickFolder();
    ASSERT_TRUE(waitUntil([this] { return hub->mode() == PhotoAnnotateHubController::Mode::Tiles; }));
    EXPECT_EQ(hub->shownCount(), 3);
}

TEST_F(PhotoAnnotateHubTest, TheBannerAndTheQueueSheetFollowTheQueueLive)
{
    makePhotos(2);
    openFolder();
    auto *sheet = container->notifier(photoExportQueueSheetProvider);
    // Local to the test, so it is gone before TearDown destroys the sheet's model.
    QAbstractItemModelTester sheetTester(sheet->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(hub->bannerVisible());
    EXPECT_FALSE(sheet->hasRows());

    // One photo that cannot be rendered (its file is gone), one that can.
    const PhotoAnnotateItem gone = PhotoAnnotateItem::forFile(folder + "/missing.png", "missing.png");
    queue()->enqueueExport(gone, hubEdits());
    const PhotoAnnotateItem first = hub->shown().at(0);
    queue()->enqueueExport(first, hubEdits());
    // No event loop has run since the photos were queued, so the banner has to change within the
    // call itself.
    EXPECT_TRUE(hub->bannerVisible());
    EXPECT_EQ(hub->bannerKind(), PhotoAnnotateHubController::BannerKind::Saving);
    ASSERT_TRUE(waitUntil([this] { return queue()->pendingCount() == 0; }));
    EXPECT_EQ(hub->bannerKind(), PhotoAnnotateHubController::BannerKind::Failed);
    EXPECT_EQ(hub->bannerText(), "1 张保存失败");
    EXPECT_EQ(hub->bannerAction(), PhotoAnnotateHubController::BannerAction::Retry);
    EXPECT_EQ(sheet->retryLabel(), "重试失败 (1)");
    ASSERT_EQ(sheet->queueRows().rows().size(), 2u);
    // The missing photo was queued first, and rows are newest first, so the good photo is on top.
    EXPECT_EQ(sheet->queueRows().rows().at(0).statusLabel, "已保存");
    EXPECT_EQ(sheet->queueRows().rows().at(1).statusLabel, "失败");
    EXPECT_FALSE(sheet->queueRows().rows().at(1).errorMessage.isEmpty());

    sheet->clearFinished(); // the failed one stays
    ASSERT_EQ(sheet->queueRows().rows().size(), 1u);
    EXPECT_EQ(sheet->queueRows().rows().at(0).fileName, "missing.png");
    sheet->retryFailed();
    // Retrying takes the job out of the failed count at once. The file is still missing, so the
    // wait below sees it fail again.
    EXPECT_EQ(sheet->failedCount(), 0);
    ASSERT_TRUE(waitUntil([this] { return queue()->failedCount() == 1; }));
    EXPECT_EQ(hub->bannerKind(), PhotoAnnotateHubController::BannerKind::Failed);
}

} // namespace
} // namespace orvane::photoannotate
