// The avatar flow from the source sheet to the cropped file, with a media
// host whose library and camera answer with a generated photo.
#include "core/platform/platform_channels.h"
#include "features/identity/application/auth_page_controller.h"
#include "features/identity/application/avatar_picker.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Drives a QML avatar flow in a 480 by 800 window while PhotoHost answers the media channel. Each
// test invokes start on the flow, taps a row of the source sheet or closes the sheet, and then
// reads the picked and cancelled signals, the requests kept in host.picks and the depth of the
// navigator. SetUp saves a real PNG and points the host at it, so the crop page has pixels to work
// on. A test that needs other answers changes the host before it invokes start.
const QString kMedia = QStringLiteral("orvane/media");

// Answers capabilities and pickImages; every other method is left to the
// bridge's own fallback.
class PhotoHost {
public:
    // The handler captures this, so the host must stay at one address, and the destructor has to
    // take the handler out before the members go.
    PhotoHost()
    {
        ChannelRegistry::instance().setMethodHandler(
            kMedia, [this](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); });
    }
    ~PhotoHost() { ChannelRegistry::instance().removeMethodHandler(kMedia); }

    QVariantMap capabilities{{"camera", true}, {"gallery", true}};
    QString photo; // empty: the picker comes back with nothing
    // One entry for each pickImages call, so an empty list proves that no picker was asked for.
    QList<QVariantMap> picks;

private:
    // The parameters are taken by value because the coroutine frame then holds them, and they stay
    // valid even if a co_await is added.
    QCoro::Task<QVariant> handle(QString method, QVariantMap args)
    {
        if (method == QLatin1String("capabilities"))
            co_return QVariant(capabilities);
        if (method == QLatin1String("pickImages")) {
            // Recorded before the photo is looked at, so a shot that returns nothing still counts
            // as a request.
            picks << args;
            QVariantList answer;
            if (!photo.isEmpty())
                answer << QVariantMap{{"path", photo}, {"name", "photo.png"}, {"mimeType", "image/png"}};
            co_return QVariant(answer);
        }
        notImplemented(kMedia, method);
        co_return QVariant();
    }
};

class AvatarPickFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        identity::registerIdentityPageProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        // The source is not square, so a 512 by 512 result cannot come from handing the same file
        // back.
        QImage image(900, 600, QImage::Format_RGB32);
        image.fill(qRgb(200, 90, 40));
        host.photo = QDir::homePath() + QStringLiteral("/photo.png");
        ASSERT_TRUE(image.save(host.photo));
        // The cast gives null both when the page fails to load and when its root is no navigator;
        // the load errors in the message tell the two apart.
        navigator = qobject_cast<OrvaneNavigator *>(
            page.loadUrl(QUrl(QStringLiteral("qrc:/identity-test/AvatarFlowInNavigator.qml"))));
        ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
        flow = waitForItem(QStringLiteral("avatar-flow"));
        ASSERT_TRUE(flow);
    }
    // A shown item anywhere in the window (sheets and pushed pages included).
    QQuickItem *find(const QString &name) { return page.findOnScreen(name); }
    // The predicate stores what it finds, so the item is returned without a second lookup. It is
    // null once the wait runs out, which callers have to check.
    QQuickItem *waitForItem(const QString &name)
    {
        QQuickItem *item = nullptr;
        page.waitUntil([&] { return (item = find(name)) != nullptr; });
        return item;
    }
    // Taps an item once it has come to rest inside the window (sheets slide
    // up and detail pages slide in first).
    void tap(QQuickItem *item)
    {
        ASSERT_TRUE(item);
        // A start outside the window: the first sample inside can never equal it and so never
        // counts as still.
        QPointF last(-1, -1);
        int still = 0;
        // Three equal samples in a row are needed. An item already at rest passes after four
        // rounds, about 120 ms; a moving one gets 200 rounds of 30 ms, about 6 s.
        for (int i = 0; i < 200 && still < 3; ++i) {
            const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            const bool inside =
                at.x() >= 0 && at.y() >= 0 && at.x() < page.window().width() && at.y() < page.window().height();
            // Position alone is not enough, since an item parked outside the window before it
            // slides in would look still too.
            if (inside && at == last)
                ++still;
            else
                still = 0;
            last = at;
            runFor(30);
        }
        // A failed assertion here returns from tap only; the calling test goes on to its next
        // line.
        ASSERT_EQ(still, 3) << item->objectName().toStdString() << " never came to rest in the window";
        page.click(item);
    }
    // The row only guards the lookup. The sheet is the parent of the panel, and it is the item
    // that carries title and subtitle.
    QQuickItem *sheetOf(QQuickItem *row)
    {
        QQuickItem *panel = find(QStringLiteral("vurire-sheet-panel"));
        return row && panel ? panel->parentItem() : nullptr;
    }

    // Declared before host, so the harness is built first and outlives the host's removal of its
    // handler.
    PageHarness page{QSize(480, 800)};
    PhotoHost host;
    OrvaneNavigator *navigator = nullptr;
    QQuickItem *flow = nullptr;
};

TEST_F(AvatarPickFlowTest, DismissingTheSourceSheetGivesNothingAndOpensNoPicker)
{
    // Both spies exist before start, so no emission is missed. The SIGNAL strings are needed
    // because flow is known here only as a QQuickItem, which has no such signals to name by
    // pointer.
    QSignalSpy picked(flow, SIGNAL(picked(QString)));
    QSignalSpy cancelled(flow, SIGNAL(cancelled()));
    QMetaObject::invokeMethod(flow, "start");
    QQuickItem *gallery = waitForItem(QStringLiteral("attachment-source-gallery"));
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(find(QStringLiteral("attachment-source-camera")));
    EXPECT_FALSE(find(QStringLiteral("attachment-source-files"))) << "the images-only form";
    QQuickItem *sheet = sheetOf(gallery);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->property("title").toString(), QStringLiteral("岚驿头像")) << "the flow's title heads the sheet";
    EXPECT_EQ(sheet->property("subtitle").toString(), QStringLiteral("拍照或从相册选择"));

    tap(find(QStringLiteral("vurire-sheet-close")));
    // The signal may already have come during the tap, and wait() looks only for a further
    // emission, so the count is checked first.
    ASSERT_TRUE(!cancelled.isEmpty() || cancelled.wait(5000));
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_TRUE(host.picks.isEmpty());
    EXPECT_EQ(navigator->depth(), 1) << "no crop page";
    auto *picker = flow->findChild<identity::AvatarPicker *>();
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->picking()) << "a new pick may start";
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join("; ").toStdString();
}

TEST_F(AvatarPickFlowTest, TheLibraryRowPicksOnePhotoAndTheCropHandsBackA512Png)
{
    QSignalSpy picked(flow, SIGNAL(picked(QString)));
    QMetaObject::invokeMethod(flow, "start");
    QQuickItem *gallery = waitForItem(QStringLiteral("attachment-source-gallery"));
    ASSERT_TRUE(gallery);
    tap(gallery);
    ASSERT_TRUE(page.waitUntil([&] { return navigator->depth() == 2; }));
    ASSERT_EQ(host.picks.size(), 1);
    EXPECT_EQ(host.picks.first().value("source").toString(), QStringLiteral("gallery"));
    EXPECT_EQ(host.picks.first().value("limit").toInt(), 1);
    ASSERT_TRUE(navigator->currentRoute());
    EXPECT_EQ(navigator->currentRoute()->name(), u"avatar-crop");

    QQuickItem *confirm = waitForItem(QStringLiteral("avatar-crop-confirm"));
    ASSERT_TRUE(confirm);
    // The button can be on screen before it is enabled, and a tap in that state would confirm
    // nothing.
    ASSERT_TRUE(page.waitUntil([&] { return confirm->isEnabled(); }));
    tap(confirm);
    ASSERT_TRUE(!picked.isEmpty() || picked.wait(5000));
    const QString path = picked.first().first().toString();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".png"))) << path.toStdString();
    // A missing or unreadable file loads as a null image of size 0 by 0, so this also proves that
    // the file exists and decodes.
    EXPECT_EQ(QImage(path).size(), QSize(512, 512));
    EXPECT_TRUE(page.waitUntil([&] { return navigator->depth() == 1; })) << "the crop page pops";
    page.grab(); // a frame after the pop releases the photo's texture
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join("; ").toStdString();
}

TEST_F(AvatarPickFlowTest, ACameraOnlyDeviceOffersOnlyTheCameraAndAnEmptyShotChangesNothing)
{
    host.capabilities = {{"camera", true}, {"gallery", false}};
    host.photo.clear();
    QSignalSpy picked(flow, SIGNAL(picked(QString)));
    QSignalSpy cancelled(flow, SIGNAL(cancelled()));
    QMetaObject::invokeMethod(flow, "start");
    QQuickItem *camera = waitForItem(QStringLiteral("attachment-source-camera"));
    ASSERT_TRUE(camera);
    EXPECT_FALSE(find(QStringLiteral("attachment-source-gallery")));
    tap(camera);
    ASSERT_TRUE(!cancelled.isEmpty() || cancelled.wait(5000));
    // One recorded request tells this cancellation from a sheet that was merely closed: the camera
    // was asked and gave nothing.
    ASSERT_EQ(host.picks.size(), 1);
    EXPECT_EQ(host.picks.first().value("source").toString(), QStringLiteral("camera"));
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join("; ").toStdString();
}

} // namespace
} // namespace orvane::test
