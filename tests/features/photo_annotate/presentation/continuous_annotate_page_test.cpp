// The continuous page on a real window: three JPEGs in a temporary folder,
// drawn on with the mouse, walked with the toolbar's buttons.
#include "features/attachments/api/annotation_space_name.h"
#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/photo_annotate/application/continuous_annotate_openings.h"
#include "features/photo_annotate/application/continuous_annotate_page_controller.h"
#include "support/page/page_harness.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using photoannotate::ContinuousAnnotatePageController;
using photoannotate::PhotoAnnotateItem;

// Signs in, registers the photo providers and waits for the export queue, so a test starts with a
// loaded queue and calls open() to get the page and its controller.
class ContinuousAnnotatePageUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.signIn());
        photoannotate::registerPhotoAnnotateProviders(page.container().registry());
        // A fixed space name lets the watermark test compare its second line exactly.
        page.container().override(attachments::annotationSpaceNameProvider,
                                  [](Ref &) { return std::optional<QString>(QStringLiteral("北岸仓")); });
        queue = page.container().notifier(photoannotate::photoAnnotateControllerProvider);
        // The queue loads asynchronously; without the wait a test could count jobs before the
        // stored state is in.
        ASSERT_TRUE(page.waitUntil([this] { return queue->loaded(); }));
    }

    QList<PhotoAnnotateItem> jpegs(int n)
    {
        const QString folder = QDir::homePath() + "/现场照片";
        QDir().mkpath(folder);
        QList<PhotoAnnotateItem> items;
        for (int i = 0; i < n; ++i) {
            QImage image(800, 600, QImage::Format_RGB32);
            // Three photos get the hues 30, 120 and 210. fromHsv takes hues up to 359, so this
            // formula serves four photos at most: a fifth would ask for 390.
            image.fill(QColor::fromHsv(30 + i * 90, 90, 200));
            const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i);
            EXPECT_TRUE(image.save(path, "JPG"));
            items.append(PhotoAnnotateItem::forFile(path, QStringLiteral("IMG_%1.jpg").arg(i)));
        }
        return items;
    }
    // The photos reach the page by way of the openings provider: put() stores the list and returns
    // a key, the page gets just that key as a property, and the same key then picks the page's
    // controller. The checks in here record a failure without stopping, so callers assert the
    // result themselves.
    ContinuousAnnotatePageController *open(QList<PhotoAnnotateItem> items)
    {
        const QString key =
            page.container().read(photoannotate::continuousAnnotateOpeningsProvider)->put(std::move(items), 0);
        QQuickItem *nav = page.loadUrl(QUrl(QStringLiteral("qrc:/photo-annotate-test/ContinuousInNavigator.qml")),
                                       {{QStringLiteral("opening"), key}});
        EXPECT_TRUE(nav) << page.loadErrors().toStdString();
        EXPECT_TRUE(page.waitOnScreen(QStringLiteral("continuous-canvas")));
        return page.container().notifier(photoannotate::continuousAnnotatePageProvider(key));
    }
    // Takes canvas coordinates and maps them to the scene, where the window's mouse events live.
    // The way is cut into eight moves so that the canvas sees a stroke and not a jump. Multiplying
    // before dividing puts the last move exactly on the end point: for a drag of 120 by 60 the
    // first move is at 15 by 8, the eighth at 120 by 60.
    void drag(QQuickItem *canvas, QPointF from, QPointF to)
    {
        const QPoint a = canvas->mapToScene(from).toPoint();
        const QPoint b = canvas->mapToScene(to).toPoint();
        QTest::mousePress(&page.window(), Qt::LeftButton, {}, a);
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(&page.window(), a + (b - a) * i / 8, 10);
        QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, b, 10);
    }
    // Waits before looking the item up, as sheets and buttons may need a moment to appear. After a
    // failed wait the result can be null.
    QQuickItem *onScreen(const QString &name)
    {
        EXPECT_TRUE(page.waitOnScreen(name)) << name.toStdString();
        return page.findOnScreen(name);
    }

    // The harness owns the container that queue is taken from, so queue is a borrowed pointer,
    // good for as long as page lives.
    PageHarness page;
    photoannotate::PhotoAnnotateController *queue = nullptr;
};

TEST_F(ContinuousAnnotatePageUi, AStrokeOnTheFirstPhotoIsQueuedOnNextAndComesBack)
{
    ContinuousAnnotatePageController *c = open(jpegs(3));
    ASSERT_TRUE(c);
    EXPECT_EQ(page.findOnScreen("continuous-prev"), nullptr) << "no 上一张 on the first photo";
    ASSERT_TRUE(page.waitUntil([c] { return c->bodyState() == ContinuousAnnotatePageController::BodyState::Ready; }));

    page.click(onScreen("continuous-tool-arrow"));
    // Asks the painter and not the button, so the press that follows cannot arrive while another
    // mode is in force.
    ASSERT_TRUE(page.waitUntil([c] { return c->painter()->mode() == imagepainter::PaintMode::Arrow; }));
    QQuickItem *canvas = onScreen("continuous-canvas");
    const QPointF centre(canvas->width() / 2, canvas->height() / 2);
    drag(canvas, centre - QPointF(60, 30), centre + QPointF(60, 30));
    ASSERT_TRUE(page.waitUntil([c] { return c->painter()->items().size() == 1; }));
    EXPECT_EQ(c->nextLabel(), "下一张");

    page.click(onScreen("continuous-next"));
    ASSERT_TRUE(page.waitUntil([c] { return c->currentIndex() == 1; }));
    // Moving on is what queues the export, with no save step between. The snapshot's width is the
    // file's 800, not the width of the canvas on screen.
    ASSERT_EQ(queue->state().jobs.size(), 1);
    EXPECT_EQ(queue->state().jobs[0].fileName, "IMG_0.jpg");
    EXPECT_EQ(queue->state().jobs[0].snapshot.originalWidth, 800);
    // The index can move before the painter holds the new photo, so this waits until the painter's
    // item id equals that of filmstrip row 1. Without it the next check might still see the first
    // photo's arrow. key() looks up the role's number from its name.
    ASSERT_TRUE(page.waitUntil([c] {
        return c->painterItemId() ==
               c->filmstrip()->index(1).data(c->filmstrip()->roleNames().key("itemId")).toString();
    }));
    EXPECT_TRUE(c->painter()->items().isEmpty());

    page.click(onScreen("continuous-prev"));
    // The arrow drawn before must return with the photo. The second photo got no stroke, so
    // leaving it adds no job.
    ASSERT_TRUE(page.waitUntil([c] { return c->currentIndex() == 0 && c->painter()->items().size() == 1; }));
    EXPECT_EQ(queue->state().jobs.size(), 1) << "the second photo was left unchanged";
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(ContinuousAnnotatePageUi, TheWatermarkSheetAppliesItsLines)
{
    ContinuousAnnotatePageController *c = open(jpegs(2));
    ASSERT_TRUE(c);
    // 水印 ends the tool row, past the window's width: flick the row to its end.
    QQuickItem *strip = onScreen("continuous-tool-strip");
    // The largest contentX is the content's width less the visible width: a row 600 wide in a
    // strip of 420 would go to 180. A click on a button outside the window would not reach it.
    strip->setProperty("contentX", strip->property("contentWidth").toReal() - strip->width());
    page.click(onScreen("continuous-tool-watermark"));
    QQuickItem *apply = onScreen("continuous-watermark-apply");
    ASSERT_TRUE(apply);
    page.click(onScreen("continuous-watermark-person"));
    ASSERT_TRUE(page.waitUntil([apply] { return apply->property("text").toString() == "应用水印"; }));
    page.click(apply);
    ASSERT_TRUE(page.waitUntil([c] { return c->watermarkOn(); }));
    const QStringList lines = c->painter()->watermark()->lines;
    // The time and the space name remain once the person is switched off. The time depends on when
    // the test runs, so its shape is matched and not its value.
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$").match(lines[0]).hasMatch())
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], "北岸仓") << "the person line is off";
    EXPECT_FALSE(c->watermarkChoice().person) << "the sheet opens with the last choice";
}

TEST_F(ContinuousAnnotatePageUi, TheCounterOpensTheExportQueueSheet)
{
    ContinuousAnnotatePageController *c = open(jpegs(2));
    ASSERT_TRUE(c);
    page.click(onScreen("continuous-counter"));
    // The clear button stands for the sheet here. Nothing was queued, so this also shows that the
    // button is present with an empty queue.
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("photo-export-queue-clear")));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

} // namespace
} // namespace orvane::test
