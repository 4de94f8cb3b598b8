// The QR scanner view's behaviour over a scanner fed by hand: decoding frames
// of a code rendered by libqrencode, the control row, taps and pinches.
#include "core/platform_settings/application_lifecycle.h"
#include "core/qr/qr_code.h"
#include "multimedia_leaks.h"
#include "shared/widgets/qr_scanner/qr_scanner.h"
#include "shared/widgets/qr_scanner/qr_scanner_controller.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QPainter>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTransform>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

class QrScannerTest : public ::testing::Test {
protected:
    // Swaps in a hand-fed scanner and starts the controller. Lenses, torch and best lens are
    // filled in before start(), so they are there when the camera "starts". The controller owns
    // the scanner; the returned pointer is only borrowed, and a second call replaces the scanner,
    // so a pointer from an earlier call must not be used again.
    ManualQrScanner *useScanner(QStringList lenses = {}, bool torch = false, std::optional<QString> best = {})
    {
        auto scanner = std::make_unique<ManualQrScanner>();
        scanner->m_lenses = std::move(lenses);
        scanner->m_torchAvailable = torch;
        scanner->m_best = std::move(best);
        ManualQrScanner *raw = scanner.get();
        controller.setScanner(std::move(scanner));
        controller.start();
        return raw;
    }

    // Declared before the controller, so it is still there when the controller is destroyed.
    ManualClock clock;
    QrScannerController controller;
};

TEST_F(QrScannerTest, FramesFedToTheViewAreDecoded)
{
    ManualQrScanner *scanner = useScanner();
    // The spy is connected before any frame is fed, so no detection can be missed.
    QSignalSpy spy(&controller, &QrScannerController::detected);
    // A camera-like frame: the code small, turned, on a grey background.
    const QImage code = QrCode::encode(QStringLiteral("ORVANE:TASK:7F3A")).renderImage({6, 4, Qt::black, Qt::white});
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(120, 120, 120));
    {
        // The inner scope ends the painter before the frame is handed to the scanner.
        QPainter p(&frame);
        // Moving the origin to the frame's centre before rotating turns the code about its own
        // middle; drawing it at minus half its size keeps it centred there.
        p.translate(320, 240);
        p.rotate(12);
        p.drawImage(-code.width() / 2, -code.height() / 2, code);
    }
    scanner->feedFrame(frame);
    // The result is waited for, not expected at once. The ASSERT also guards spy.at(0) below.
    ASSERT_TRUE(waitUntil([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("ORVANE:TASK:7F3A")});

    // A frame without a code reports nothing.
    QImage empty(320, 240, QImage::Format_RGB32);
    empty.fill(Qt::white);
    scanner->feedFrame(empty);
    ASSERT_TRUE(waitUntil([&] { return !scanner->decoding(); }));
    // Once decoding has ended, a short run of the event loop gives a late signal the chance to
    // arrive; the count staying at 1 then means that nothing was reported.
    runFor(20);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(QrScannerTest, TheControlRowShowsOnlyWhatTheCameraOffers)
{
    // With no lenses and no torch, neither control is offered.
    useScanner();
    EXPECT_FALSE(controller.torchShown());
    EXPECT_FALSE(controller.lensShown());

    ManualQrScanner *scanner =
        useScanner({QStringLiteral("wide"), QStringLiteral("macro")}, true, QStringLiteral("macro"));
    EXPECT_TRUE(controller.lensShown());
    EXPECT_EQ(scanner->m_lens, u"macro") << "the close-range lens once the camera runs";
    EXPECT_TRUE(controller.torchShown());
    EXPECT_EQ(controller.torchLabel(), u"手电筒");
    controller.toggleTorch();
    EXPECT_EQ(controller.torchLabel(), u"关闭照明");
    // The macro lens was picked at the start, so switching between the two lenses lands on "wide".
    controller.switchLens();
    EXPECT_EQ(scanner->m_lens, u"wide");

    // A camera that cannot start shows the error texts.
    scanner->fail(QrScanner::ErrorKind::permissionDenied);
    EXPECT_EQ(controller.errorTitle(), u"未开启相机权限");
    EXPECT_EQ(controller.errorMessage(), u"请在系统设置中允许相机访问，再重新打开扫描。");
    scanner->fail(QrScanner::ErrorKind::other);
    EXPECT_EQ(controller.errorTitle(), u"无法启动相机");
    // The torch button goes away on an error, although this scanner still says that it has a
    // torch.
    EXPECT_FALSE(controller.torchShown());
}

TEST_F(QrScannerTest, ATapFocusesTheCameraWhereItLands)
{
    ManualQrScanner *scanner = useScanner();
    QQuickItem preview;
    preview.setSize({400, 200});
    controller.setVideoOutput(&preview);

    controller.pointerDown({100, 150});
    controller.pointerUp({100, 150});
    ASSERT_TRUE(scanner->m_focus.has_value());
    // The focus point is relative to the preview: 100 / 400 = 0.25 across and 150 / 200 = 0.75
    // down.
    EXPECT_EQ(*scanner->m_focus, QPointF(0.25, 0.75));

    // A drag is not a tap: the focus stays where it was.
    clock.advance(5000);
    controller.pointerDown({300, 50});
    controller.pointerMove({340, 50});
    controller.pointerUp({340, 50});
    EXPECT_EQ(*scanner->m_focus, QPointF(0.25, 0.75));
    // The preview is a local and dies before the fixture's controller, so it is detached first.
    controller.setVideoOutput(nullptr);
}

TEST_F(QrScannerTest, TapsShowTheRingAndPinchesZoom)
{
    useScanner();
    struct Case {
        double moved;
        bool ring;
    };
    // The limit between tap and drag: a pointer that moved 12 still counts as a tap, one that
    // moved 13 does not.
    for (const Case c : {Case{12, true}, Case{13, false}}) {
        clock.advance(5000);
        // The 5000 ms step above outlasts any ring left by the previous case, so each case starts
        // without one.
        ASSERT_FALSE(controller.ringShown());
        controller.pointerDown({100, 100});
        controller.pointerMove({100 + c.moved, 100});
        controller.pointerUp({100 + c.moved, 100});
        EXPECT_EQ(controller.ringShown(), c.ring) << c.moved;
    }

    // Two taps 500 ms apart: the ring at the second place, gone 1100 ms after it.
    clock.advance(5000);
    controller.pointerDown({10, 10});
    controller.pointerUp({10, 10});
    const int generation = controller.ringGeneration();
    clock.advance(500);
    controller.pointerDown({50, 60});
    controller.pointerUp({50, 60});
    EXPECT_EQ(controller.ringGeneration(), generation + 1);
    EXPECT_EQ(controller.ringPosition(), QPointF(50, 60));
    // The first tap's 1100 ms would have run out 600 ms after the second tap. The ring still being
    // there at 1099 ms shows that the second tap started the time afresh.
    clock.advance(1099);
    EXPECT_TRUE(controller.ringShown());
    clock.advance(1);
    EXPECT_FALSE(controller.ringShown());

    // A two-finger pinch: no ring, and the zoom clamps at 1.
    controller.pointerDown({0, 0});
    controller.pointerDown({50, 50});
    controller.pinchStarted(2);
    // The pinch reports a scale of 3.0, yet the zoom stays at 1.
    controller.pinchUpdated(2, 3.0);
    EXPECT_DOUBLE_EQ(controller.zoom(), 1.0);
    controller.pinchUpdated(1, 0.1);
    EXPECT_DOUBLE_EQ(controller.zoom(), 1.0) << "one finger never zooms";
    controller.pointerUp({50, 50});
    controller.pointerUp({0, 0});
    EXPECT_FALSE(controller.ringShown());
    EXPECT_EQ(controller.pointerCount(), 0);
    // All pointers are already up here, so the cancel has nothing left to take away.
    controller.pointerCancel();
    EXPECT_EQ(controller.pointerCount(), 0) << "never below 0";
}

TEST_F(QrScannerTest, TheCameraStopsWhileTheAppIsInactive)
{
    // The override makes the starting state independent of what the platform reports for the test
    // process.
    ApplicationLifecycle::instance().setOverride(LifecycleState::resumed);
    ManualQrScanner *scanner = useScanner();
    ASSERT_TRUE(scanner->running());
    ApplicationLifecycle::instance().setOverride(LifecycleState::inactive);
    ASSERT_TRUE(waitUntil([&] { return !scanner->running(); }));
    ApplicationLifecycle::instance().setOverride(LifecycleState::resumed);
    ASSERT_TRUE(waitUntil([&] { return scanner->running(); }));
    // The lifecycle object is shared by the whole process, so the override is lifted for the tests
    // that follow.
    ApplicationLifecycle::instance().setOverride(std::nullopt);
}

TEST(QrCameraScannerTest, WithoutACameraTheViewShowsTheErrorState)
{
    // No scanner is set in this test, so the controller falls back on its own. With a camera
    // present the error state would not be certain, hence the skip.
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    QrScannerController controller;
    controller.start();
    EXPECT_TRUE(controller.hasError());
    EXPECT_EQ(controller.errorTitle(), u"无法启动相机");
    EXPECT_EQ(controller.errorMessage(), u"当前无法使用相机，请检查设备后重新打开扫描。");
}

} // namespace
