// The hub page and the queue sheet in the page harness: the folder last
// opened comes up as a grid, a click lands on the tile under it (not in the
// gaps), a held press and a move select a range, the chips and the banner
// act on the queue, and the sheet follows the queue's jobs.
#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/photo_annotate/application/photo_annotate_hub_controller.h"
#include "support/page/page_harness.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::photoannotate {
namespace {

// A drawing with one arrow, enough to make an export job. Its size equals that of the 40 by 30
// photos written in SetUp, and both points lie inside it.
imagepainter::AnnotationVectorSnapshot arrow()
{
    imagepainter::AnnotationVectorSnapshot snapshot;
    snapshot.originalWidth = 40;
    snapshot.originalHeight = 30;
    snapshot.items = {{imagepainter::PaintMode::Arrow, {QPointF(2, 2), QPointF(30, 20)}, 0xFFE0434F, 4, {}}};
    return snapshot;
}

class PhotoAnnotateHubPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerPhotoAnnotateProviders(page.container().registry());
        folder = QDir::homePath() + "/照片";
        QDir().mkpath(folder);
        const QDateTime base = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < 8; ++i) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 40, 180, 230));
            const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i);
            ASSERT_TRUE(image.save(path));
            // The times fall by one second per photo, from IMG_0 as the newest to IMG_7 seven
            // seconds older, so that tile number and file number agree; files written in one go
            // would have times too close to rely on. setFileTime needs an open file, and ReadWrite
            // keeps the picture where WriteOnly alone would truncate it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(base.addSecs(-i), QFileDevice::FileModificationTime);
        }
        queue = page.container().notifier(photoAnnotateControllerProvider);
        ASSERT_TRUE(page.waitUntil([this] { return queue->loaded(); }));
        // The hub takes its folder from the queue's state, so this has to be set before a test
        // loads the page.
        queue->setDesktopLastFolder(folder);
    }
    PhotoAnnotateHubController *hub() { return page.container().notifier(photoAnnotateHubProvider); }
    QQuickItem *loadHub()
    {
        QQuickItem *root = page.load("Orvane.PhotoAnnotate", "PhotoAnnotateHubPage");
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        // Tile 7 is the last of the eight photos, so once it shows, the grid is filled and the
        // others can be looked up without waiting.
        EXPECT_TRUE(page.waitOnScreen("photo-hub-tile-7"));
        return root;
    }
    // The centre in window coordinates, for mouse events sent by hand. A missing item is recorded
    // as a failure and gives the point 0,0, so the test runs on instead of crashing.
    QPoint centreOf(const QString &name)
    {
        QQuickItem *item = page.findOnScreen(name);
        EXPECT_TRUE(item) << name.toStdString();
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }
    // File names in the order they were selected, which the tests compare too. The part after an
    // id's last slash is the file name.
    QStringList selectedFiles()
    {
        QStringList out;
        for (const QString &id : hub()->selection())
            out << id.section('/', -1);
        return out;
    }

    // The size matters: the scroll test's positions are worked out from the height of 800.
    test::PageHarness page{QSize(420, 800)};
    QString folder;
    PhotoAnnotateController *queue = nullptr;
};

TEST_F(PhotoAnnotateHubPageTest, ClicksLandOnTheTileUnderThemAndAHeldMoveSelectsARange)
{
    loadHub();
    PhotoAnnotateHubController *c = hub();
    // The spy has to exist before the click, or the signal could pass unseen. Outside multi-select
    // a click opens the photo; inside it, the same click selects.
    QSignalSpy opened(c, &PhotoAnnotateHubController::continuousRequested);
    page.click(page.findOnScreen("photo-hub-tile-4"));
    ASSERT_TRUE(page.waitUntil([&] { return opened.count() == 1; }));

    page.click(page.findOnScreen("photo-hub-multi-select-chip"));
    ASSERT_TRUE(c->multiSelect());
    page.click(page.findOnScreen("photo-hub-tile-2"));
    page.click(page.findOnScreen("photo-hub-tile-5"));
    EXPECT_EQ(selectedFiles(), QStringList({"IMG_2.jpg", "IMG_5.jpg"}));
    // Between tiles 0 and 1 (3 columns, 6 apart): nothing.
    const QPoint a = centreOf("photo-hub-tile-0");
    const QPoint b = centreOf("photo-hub-tile-1");
    // The columns are equally wide, so halfway between the two centres is the middle of the gap.
    QTest::mouseClick(&page.window(), Qt::LeftButton, Qt::NoModifier, QPoint((a.x() + b.x()) / 2, a.y()));
    // There is no event to wait for when nothing should happen, so a fixed pause gives a wrong
    // selection time to show up.
    QTest::qWait(300);
    EXPECT_EQ(selectedFiles(), QStringList({"IMG_2.jpg", "IMG_5.jpg"}));
    EXPECT_EQ(opened.count(), 1);
    ASSERT_TRUE(page.waitOnScreen("photo-annotate-start-batch"));

    // Held on tile 7, then moved onto tile 3: 3 to 7 after the earlier ones.
    const QPoint from = centreOf("photo-hub-tile-7");
    const QPoint to = centreOf("photo-hub-tile-3");
    QTest::mousePress(&page.window(), Qt::LeftButton, Qt::NoModifier, from);
    // Holding still for 700 ms has to turn the press into a drag before the pointer moves; the
    // check after it separates a failed hold from a failed range.
    QTest::qWait(700);
    EXPECT_TRUE(c->dragging());
    QTest::mouseMove(&page.window(), (from + to) / 2);
    QTest::mouseMove(&page.window(), to);
    QTest::mouseRelease(&page.window(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_FALSE(c->dragging());
    // The range covers 3, 4, 5, 6 and 7. IMG_5 was already selected and keeps its earlier place,
    // so just four names are appended, in grid order although the pointer moved backwards.
    EXPECT_EQ(selectedFiles(),
              QStringList({"IMG_2.jpg", "IMG_5.jpg", "IMG_3.jpg", "IMG_4.jpg", "IMG_6.jpg", "IMG_7.jpg"}));

    page.click(page.findOnScreen("photo-annotate-cancel-selection"));
    EXPECT_FALSE(c->multiSelect());
    EXPECT_EQ(c->selectedCount(), 0);
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(PhotoAnnotateHubPageTest, ADragScrollsWithin76OfTheWindowsTopAndBottomEdges)
{
    loadHub();
    PhotoAnnotateHubController *c = hub();
    const QPoint from = centreOf("photo-hub-tile-0");
    QTest::mousePress(&page.window(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::qWait(700);
    ASSERT_TRUE(c->dragging());
    // The window is 800 high; the bottom bar floats over its last pixels.
    const std::pair<int, int> cases[] = {{700, 0}, {760, 14}, {300, 0}, {40, -14}};
    // The lower band starts at 800 - 76 = 724, so 700 is still outside it and 760 inside; the
    // upper one ends at 76, so 40 is inside. 760 and 40 are both 40 from their edge and give steps
    // of equal size with opposite signs.
    for (const auto &[y, step] : cases) {
        QTest::mouseMove(&page.window(), QPoint(from.x(), y));
        EXPECT_EQ(c->autoScrollStep(), step) << y;
    }
    // Released inside the upper band on purpose: the step of 0 afterwards must come from the
    // drag's end, not from where the pointer is.
    QTest::mouseRelease(&page.window(), Qt::LeftButton, Qt::NoModifier, QPoint(from.x(), 40));
    EXPECT_FALSE(c->dragging());
    EXPECT_EQ(c->autoScrollStep(), 0);
}

TEST_F(PhotoAnnotateHubPageTest, ATappedTileOpensTheContinuousPageOverTheWholeWindowFromAPane)
{
    QQuickItem *root = page.loadUrl(QUrl("qrc:/photo-annotate-test/HubInPane.qml"));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen("photo-hub-tile-3"));
    page.click(page.findOnScreen("photo-hub-tile-3"));
    ASSERT_TRUE(page.waitOnScreen("continuous-canvas"));
    QQuickItem *continuous = page.findOnScreen("ContinuousAnnotatePage");
    ASSERT_TRUE(continuous);
    // The hub sits in a pane here, so a page opened inside that pane would have another origin or
    // a smaller width than the window.
    EXPECT_EQ(continuous->mapToScene(QPointF(0, 0)), QPointF(0, 0));
    EXPECT_EQ(continuous->width(), page.window().width()) << "over the whole window, not inside the pane";
    // Tiles count from 0 and the counter from 1, so tile 3 reads 4 of 8. The first five characters
    // are compared because the label may go on after them.
    EXPECT_EQ(page.findOnScreen("continuous-counter")->property("label").toString().left(5), "4 / 8");

    page.click(page.findOnScreen("continuous-done"));
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen("ContinuousAnnotatePage"); }));
    EXPECT_TRUE(page.findOnScreen("photo-hub-tile-3"));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(PhotoAnnotateHubPageTest, TheChipsAndTheBannerActOnTheQueue)
{
    loadHub();
    PhotoAnnotateHubController *c = hub();
    EXPECT_FALSE(page.findOnScreen("photo-hub-queue-banner"));
    // One job for each outcome: gone.jpg was never written, so its export fails, while the second
    // photo shown exists and is saved. The pending count reaches 0 once both have ended, whichever
    // way.
    queue->enqueueExport(PhotoAnnotateItem::forFile(folder + "/gone.jpg", "gone.jpg"), arrow());
    queue->enqueueExport(c->shown().at(1), arrow());
    ASSERT_TRUE(page.waitUntil([this] { return queue->pendingCount() == 0; }));
    ASSERT_TRUE(page.waitOnScreen("photo-hub-banner-retry"));
    EXPECT_EQ(c->bannerText(), "1 张保存失败");

    page.click(page.findOnScreen("photo-hub-filter-chip"));
    EXPECT_TRUE(queue->hideAnnotated());
    // Eight photos less the one just saved. Tiles are numbered by position, so the remaining seven
    // are 0 to 6 and number 7 disappears, though IMG_7 itself is still shown.
    EXPECT_EQ(c->shownCount(), 7);
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen("photo-hub-tile-7"); }));

    page.click(page.findOnScreen("photo-hub-banner-retry"));
    // Right after the click the job may still be pending or may have failed again, so the sum is
    // checked: one job, neither lost nor doubled. The file is still missing, so it must end as
    // failed once more.
    EXPECT_EQ(queue->failedCount() + queue->pendingCount(), 1);
    ASSERT_TRUE(page.waitUntil([this] { return queue->failedCount() == 1; }));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << "the queue's failures are the banner's, not a toast";
}

TEST_F(PhotoAnnotateHubPageTest, TheQueueSheetListsJobsAndClearsTheFinishedOnes)
{
    QQuickItem *root = page.loadUrl(QUrl("qrc:/photo-annotate-test/QueueSheetHost.qml"));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    // Once the navigator shows its first page.
    page.grab();
    QTest::qWait(150);
    // openSheet is a function of the QML host, so it is called by name.
    QMetaObject::invokeMethod(root, "openSheet");
    ASSERT_TRUE(page.waitOnScreen("photo-export-queue-empty"));
    EXPECT_FALSE(page.findOnScreen("photo-export-queue-retry"));

    // Queued while the sheet is open, so the sheet has to follow the queue by itself: the empty
    // note goes, and the retry button appears and counts the one failed job.
    queue->enqueueExport(PhotoAnnotateItem::forFile(folder + "/gone.jpg", "gone.jpg"), arrow());
    queue->enqueueExport(PhotoAnnotateItem::forFile(folder + "/IMG_1.jpg", "IMG_1.jpg"), arrow());
    ASSERT_TRUE(page.waitUntil([this] { return queue->pendingCount() == 0; }));
    ASSERT_TRUE(page.waitOnScreen("photo-export-queue-retry"));
    EXPECT_FALSE(page.findOnScreen("photo-export-queue-empty"));
    EXPECT_EQ(page.findOnScreen("photo-export-queue-retry")->property("text").toString(), "重试失败 (1)");

    page.click(page.findOnScreen("photo-export-queue-clear"));
    // Clearing drops the saved job and keeps the failed one, which can still be retried.
    EXPECT_EQ(queue->succeededCount(), 0);
    EXPECT_EQ(queue->failedCount(), 1) << "failed jobs stay";
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen("photo-export-queue-clear"); })) << "the sheet closes";
}

} // namespace
} // namespace orvane::photoannotate
