// The continuous page's controller over real picture files under a temporary
// HOME, the real channel (no host side: the photo is its own preview) and the
// real export queue, which renders in process.
#include "features/photo_annotate/application/continuous_annotate_page_controller.h"

#include "features/photo_annotate/api/photo_annotate_channel.h"
#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/photo_annotate/application/continuous_annotate_openings.h"
#include "support/fake_channels.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace orvane::photoannotate {
namespace {

using imagepainter::AnnotationVectorSnapshot;
using imagepainter::PaintMode;
using imagepainter::WatermarkSpec;
using test::waitUntil;
using Body = ContinuousAnnotatePageController::BodyState;

// Each test calls open() for a batch, waits with showing() until a photo's preview is in, acts on
// the page and then reads the effects from the page or from the export queue's job list.
class ContinuousAnnotatePageTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        test::TempHomeTest::SetUp();
        registerPhotoAnnotateProviders(container.registry());
        queue = container.notifier(photoAnnotateControllerProvider);
        // Jobs are counted from the queue's state, so no test body starts before the stored state
        // is in; a failed assertion here makes GoogleTest skip the body.
        ASSERT_TRUE(waitUntil([this] { return queue->loaded(); }));
    }
    void TearDown() override
    {
        // Closing the watch disposes the page, which commits the photo on screen. The 20 ms that
        // follow let that work run while the container still exists.
        pageWatch.close();
        test::runFor(20);
    }

    // n small pictures on disk, as the hub lists them; `missing` names positions left unwritten.
    QList<PhotoAnnotateItem> photos(int n, QList<int> missing = {})
    {
        QDir().mkpath(home.path() + "/photos");
        QList<PhotoAnnotateItem> items;
        for (int i = 0; i < n; ++i) {
            const QString path = home.path() + QStringLiteral("/photos/p%1.png").arg(i);
            // A missing photo still gets its item, so the page lists it but cannot load a preview
            // for it.
            if (!missing.contains(i)) {
                // The width tells the position: 40 for the first photo, 55 for position 15, 89 for
                // position 49. Tests read it back to learn whose picture the painter holds.
                QImage image(40 + i, 30, QImage::Format_RGB32);
                image.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
                image.save(path);
            }
            items.append(PhotoAnnotateItem::forFile(path, QStringLiteral("p%1.png").arg(i)));
        }
        return items;
    }
    // Stores the batch under a new key and opens the page provider for that key. Callers wait for
    // showing() before they draw, because the first preview need not be in when this returns.
    ContinuousAnnotatePageController *open(QList<PhotoAnnotateItem> items, int start = 0)
    {
        // Copied before items is moved into the store, because the checks look up ids and paths by
        // position in batch.
        batch = items;
        const QString key = container.read(continuousAnnotateOpeningsProvider)->put(std::move(items), start);
        // The fixture holds this watch to keep the page alive; closing it is how a test makes the
        // page go away.
        pageWatch = container.watch(continuousAnnotatePageProvider(key));
        page = container.notifier(continuousAnnotatePageProvider(key));
        return page;
    }
    // The index alone does not prove that a photo is shown: after a failed preview the painter
    // still holds the earlier photo. Index, body state and painter item must therefore agree.
    // Needs open() to have run.
    bool showing(int position) const
    {
        return page->currentIndex() == position && page->bodyState() == Body::Ready &&
               page->painterItemId() == batch[position].id;
    }
    // Draws one arrow through the painter's own stroke calls and leaves the Arrow tool selected.
    // The default points lie inside the smallest picture, 40 by 30.
    void stroke(QPointF from = {2, 2}, QPointF to = {20, 20})
    {
        page->setTool(int(PaintMode::Arrow));
        page->painter()->beginStroke(from);
        page->painter()->updateStroke(to);
        page->painter()->endStroke();
    }
    // Jobs asked for, cancelled ones included.
    int jobsFor(int position) const
    {
        // Nothing in these tests clears finished jobs, so a photo exported twice counts 2.
        int n = 0;
        for (const PhotoExportJob &job : queue->state().jobs)
            n += job.itemId == batch[position].id ? 1 : 0;
        return n;
    }

    // The registry and the clock are declared before the container so that they outlive it:
    // members are destroyed in reverse order, with pageWatch going before the container.
    test::ScopedChannelRegistry registry;
    test::ManualClock clock;
    ProviderContainer container;
    PhotoAnnotateController *queue = nullptr;
    ContinuousAnnotatePageController *page = nullptr;
    Subscription pageWatch;
    QList<PhotoAnnotateItem> batch;
};

TEST_F(ContinuousAnnotatePageTest, SteppingThroughFiftyPhotosHoldsAtMostSixPreviewsAroundTheCurrentOne)
{
    open(photos(50));
    // The tester stays attached to the filmstrip model through all 49 steps and aborts on the
    // first inconsistency it finds.
    QAbstractItemModelTester tester(page->filmstrip(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([this] { return showing(0) && page->heldPreviewIds().size() == 3; }));
    for (int at = 1; at < 50; ++at) {
        page->goNext();
        ASSERT_TRUE(waitUntil([&] { return showing(at); })) << at;
        test::runFor(5);
        const QStringList held = page->heldPreviewIds();
        EXPECT_LE(held.size(), 6) << at;
        for (const QString &id : held) {
            const int position =
                int(std::find_if(batch.begin(), batch.end(), [&](const PhotoAnnotateItem &i) { return i.id == id; }) -
                    batch.begin());
            // Two photos behind and three ahead may be held: at position 10 that is 8 to 13, six
            // previews with the current one.
            EXPECT_TRUE(position >= at - 2 && position <= at + 3) << at << " holds " << position;
        }
    }
    EXPECT_EQ(page->counterText(), "50 / 50");
    EXPECT_TRUE(page->isLast());
    EXPECT_EQ(page->imageSize(), QSizeF(89, 30)) << "the photo's own size without a host answer";
}

TEST_F(ContinuousAnnotatePageTest, ALateActivationStoresItsPreviewButNeitherLoadsItNorEvicts)
{
    open(photos(20));
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    page->jumpTo(15); // not preloaded
    page->jumpTo(0);  // back before it is in
    ASSERT_TRUE(waitUntil([this] { return page->heldPreviewIds().contains(batch[15].id); }))
        << page->heldPreviewIds().join(' ').toStdString() << " / " << int(page->bodyState());
    // Leaves time for a wrong load or eviction to happen before the checks that nothing changed.
    test::runFor(20);
    EXPECT_TRUE(showing(0)) << "the photo on screen stays";
    EXPECT_TRUE(page->heldPreviewIds().contains(batch[0].id));
    // 40 is the width of photo 0; had the late preview gone into the painter, this would be 55.
    EXPECT_EQ(page->painter()->imageSize(), QSizeF(40, 30));
}

TEST_F(ContinuousAnnotatePageTest, LeavingAPhotoEnqueuesOnlyWhatDiffersFromItsLastCommit)
{
    open(photos(3));
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    // The label follows the edits and the position: 跳过 for a photo without edits, 下一张 once it has
    // some, 完成 on an unedited last photo and 保存完成 on an edited one.
    EXPECT_EQ(page->nextLabel(), "跳过");
    stroke();
    EXPECT_EQ(page->nextLabel(), "下一张");
    page->goNext();
    ASSERT_TRUE(waitUntil([this] { return showing(1); }));
    EXPECT_EQ(jobsFor(0), 1);
    EXPECT_TRUE(page->exported(batch[0].id));

    // Unchanged, and only a tool, colour or width switched: nothing new.
    page->goPrev();
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    EXPECT_EQ(page->painter()->items().size(), 1) << "the strokes come back";
    page->setTool(int(PaintMode::Rect));
    page->setColorAt(3);
    page->setWidthAt(2);
    page->goNext();
    ASSERT_TRUE(waitUntil([this] { return showing(1); }));
    EXPECT_EQ(jobsFor(0), 1) << "no duplicate copy for a tool switch";

    // Changed: a new export.
    page->goPrev();
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    // A second arrow added to the restored one makes the photo differ from its last commit.
    // Leaving by jumpTo commits just as goNext does.
    stroke({5, 5}, {9, 25});
    page->jumpTo(2);
    ASSERT_TRUE(waitUntil([this] { return showing(2); }));
    EXPECT_EQ(jobsFor(0), 2);

    // Cleared: dropped from memory, no export, the done mark stays.
    page->jumpTo(0);
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    page->clear();
    page->goNext();
    ASSERT_TRUE(waitUntil([this] { return showing(1); }));
    EXPECT_EQ(jobsFor(0), 2);
    EXPECT_FALSE(page->committedSnapshot(batch[0].id));
    EXPECT_TRUE(page->exported(batch[0].id));

    // A watermark alone is an edit.
    page->painter()->setWatermark(WatermarkSpec{{QStringLiteral("2026-12-30 12:00")}});
    EXPECT_EQ(page->nextLabel(), "下一张");
    page->goNext();
    ASSERT_TRUE(waitUntil([this] { return showing(2); }));
    // Photo 1 was never drawn on, so this job can come only from its watermark.
    EXPECT_EQ(jobsFor(1), 1);
    EXPECT_EQ(page->nextLabel(), "完成");
    EXPECT_EQ(page->nextIcon(), "check");
}

TEST_F(ContinuousAnnotatePageTest, DisposalCommitsTheCurrentPhoto)
{
    open(photos(2));
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    stroke();
    pageWatch.close(); // the page goes away without 完成 or Escape
    // The stroke was never left by a step, so the job can come only from the disposal. The queue
    // belongs to the container and is still there to take it.
    ASSERT_TRUE(waitUntil([this] { return jobsFor(0) == 1; }));
}

TEST_F(ContinuousAnnotatePageTest, ACommitWhileThePreviewIsNotHeldRecordsNothing)
{
    open(photos(12, {10}));
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    stroke();
    page->jumpTo(10); // its file is missing: the painter keeps photo 0's picture
    ASSERT_TRUE(waitUntil([this] { return page->bodyState() == Body::Failed; }));
    EXPECT_EQ(page->painterItemId(), batch[0].id);
    // Leaves position 10 while the painter still holds photo 0 with its arrow. A commit here would
    // file that arrow under photo 10, which is why both job counts and the snapshot are checked
    // below.
    page->goNext();
    ASSERT_TRUE(waitUntil([this] { return showing(11); }));
    EXPECT_EQ(jobsFor(0), 1);
    EXPECT_EQ(jobsFor(10), 0);
    EXPECT_FALSE(page->committedSnapshot(batch[10].id));
}

TEST_F(ContinuousAnnotatePageTest, RetryingAFailedPreviewShowsTheSpinnerAndThenThePhoto)
{
    open(photos(2, {1}));
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    page->goNext();
    ASSERT_TRUE(waitUntil([this] { return page->bodyState() == Body::Failed; }));
    // 50 wide, where photos() would have made this one 41, so the size at the end proves that the
    // retry read the file saved here.
    QImage image(50, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(batch[1].sourcePath));
    QList<Body> shown;
    // Records the state at every change signal, since the loading state may be over before a
    // polling wait could see it.
    QObject::connect(page, &ContinuousAnnotatePageController::bodyChanged, page, [&] { shown << page->bodyState(); });
    page->retry();
    ASSERT_TRUE(waitUntil([this] { return showing(1); }));
    EXPECT_TRUE(shown.contains(Body::Loading)) << "the page was told the error is gone while it loads";
    EXPECT_EQ(page->painter()->imageSize(), QSizeF(50, 30));
}

TEST_F(ContinuousAnnotatePageTest, TheKeyTableIgnoresRepeats)
{
    open(photos(3));
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    stroke();
    struct Case {
        int key;
        int modifiers;
        bool repeat;
        bool handled;
        int index;   // afterwards
        int strokes; // afterwards
    };
    // The rows run in order on one page, each starting where the last one ended. Ctrl+Shift+Z
    // takes the strokes from 1 to 0, then Right, Return and Left move the index to 1, 2 and back
    // to 1.
    const Case cases[] = {
        {Qt::Key_Right, 0, true, false, 0, 1},
        {Qt::Key_A, 0, false, false, 0, 1},
        {Qt::Key_Z, 0, false, false, 0, 1},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, false, true, 0, 0},
        {Qt::Key_Left, 0, false, true, 0, 0}, // nothing before the first
        {Qt::Key_Right, Qt::ControlModifier, false, true, 1, 0},
        {Qt::Key_Return, 0, false, true, 2, 0},
        {Qt::Key_Left, 0, false, true, 1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(page->handleKey(c.key, c.modifiers, c.repeat), c.handled) << c.key;
        ASSERT_TRUE(waitUntil([&] { return showing(c.index); })) << c.key;
        EXPECT_EQ(page->painter()->items().size(), c.strokes) << c.key;
    }
    // Created after the table has run, so it counts only what Escape sends.
    QSignalSpy closing(page, &ContinuousAnnotatePageController::closeRequested);
    EXPECT_TRUE(page->handleKey(Qt::Key_Escape, 0, false));
    EXPECT_EQ(closing.size(), 1);
    EXPECT_EQ(jobsFor(0), 0) << "its stroke was undone before it was left";
}

TEST_F(ContinuousAnnotatePageTest, FinishingTheBatchClosesTheOnePhotoPage)
{
    open(photos(1));
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    EXPECT_FALSE(page->showFilmstrip());
    EXPECT_FALSE(page->hasPrev());
    EXPECT_EQ(page->nextLabel(), "完成");
    stroke();
    EXPECT_EQ(page->nextLabel(), "保存完成");
    QSignalSpy closing(page, &ContinuousAnnotatePageController::closeRequested);
    EXPECT_TRUE(page->handleKey(Qt::Key_Enter, 0, false));
    // Read without waiting: the close request and the job must both be there when handleKey
    // returns.
    EXPECT_EQ(closing.size(), 1);
    EXPECT_EQ(jobsFor(0), 1);
}

TEST_F(ContinuousAnnotatePageTest, TheToolbarFollowsThePainter)
{
    open(photos(2), 9);
    ASSERT_TRUE(waitUntil([this] { return showing(1); })) << "a start beyond the list opens at the last photo";
    struct Case {
        PaintMode mode;
        bool colors;
        bool widths;
    };
    // Pan offers neither colours nor widths, Mosaic only widths, FreeStyle both.
    for (const Case &c : {Case{PaintMode::Pan, false, false}, Case{PaintMode::Mosaic, false, true},
                          Case{PaintMode::FreeStyle, true, true}}) {
        page->setTool(int(c.mode));
        EXPECT_EQ(page->showColors(), c.colors) << int(c.mode);
        EXPECT_EQ(page->showWidths(), c.widths) << int(c.mode);
        const ListModelBase *tools = page->tools();
        // Role numbers are looked up by name, so the test does not depend on how the model numbers
        // them.
        const int selected = tools->roleNames().key("selected");
        const int key = tools->roleNames().key("key");
        // Collects every selected row, so a second tool left selected fails the comparison just as
        // a missing one does.
        QStringList on;
        for (int row = 0; row < tools->rowCount(); ++row) {
            if (tools->index(row).data(selected).toBool())
                on << tools->index(row).data(key).toString();
        }
        EXPECT_EQ(on, QStringList{"continuous-tool-" + imagepainter::paintModeName(c.mode)});
    }
}

TEST_F(ContinuousAnnotatePageTest, AWatermarkWithEveryLineOffIsRemovedAndTheSheetStartsAllOnAgain)
{
    open(photos(2));
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    // The answer is a set of flags, one for each line: the time flag alone gives the choice {true,
    // false, false}, and 0 turns every line off.
    page->applyWatermarkAnswer(ContinuousAnnotatePageController::kWatermarkTime);
    EXPECT_TRUE(page->watermarkOn());
    EXPECT_EQ(page->watermarkChoice(), (PhotoWatermarkChoice{true, false, false}));
    EXPECT_EQ(page->nextLabel(), "下一张");

    page->goNext(); // the watermark is the first photo's own
    ASSERT_TRUE(waitUntil([this] { return showing(1); }));
    EXPECT_FALSE(page->watermarkOn());
    EXPECT_EQ(page->watermarkChoice(), (PhotoWatermarkChoice{true, false, false})) << "the choice only presets";

    page->goPrev();
    ASSERT_TRUE(waitUntil([this] { return showing(0); }));
    EXPECT_TRUE(page->watermarkOn());
    page->applyWatermarkAnswer(0);
    EXPECT_FALSE(page->watermarkOn());
    EXPECT_EQ(page->watermarkChoice(), PhotoWatermarkChoice{}) << "forgotten: all three lines on";
    // With the watermark gone and no strokes drawn, the photo counts as unedited again.
    EXPECT_EQ(page->nextLabel(), "跳过");
}

TEST(ContinuousWatermarkLines, LinesWithoutTheirSourceAreLeftOut)
{
    // The 42 seconds must not show up: the time line ends at the minute, 09:05.
    const QDateTime at(QDate(2026, 12, 30), QTime(9, 5, 42), QTimeZone::systemTimeZone());
    struct Case {
        PhotoWatermarkChoice choice;
        std::optional<QString> user;
        std::optional<QString> space;
        QStringList lines;
    };
    // A line needs both its switch and a source with text. The user name of two blanks counts as
    // absent, so that row keeps only the space name; with no line left the list is empty.
    const Case cases[] = {
        {{true, true, true},
         QStringLiteral("小林"),
         QStringLiteral("北岸仓"),
         {"2026-12-30 09:05", QStringLiteral("小林"), QStringLiteral("北岸仓")}},
        {{true, true, true}, std::nullopt, std::nullopt, {"2026-12-30 09:05"}},
        {{false, true, true}, QStringLiteral("  "), QStringLiteral("北岸仓"), {QStringLiteral("北岸仓")}},
        {{false, true, true}, std::nullopt, std::nullopt, {}},
        {{false, false, false}, QStringLiteral("小林"), QStringLiteral("北岸仓"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(continuousWatermarkLines(c.choice, at, c.user, c.space), c.lines) << c.lines.join('|').toStdString();
}

} // namespace
} // namespace orvane::photoannotate
