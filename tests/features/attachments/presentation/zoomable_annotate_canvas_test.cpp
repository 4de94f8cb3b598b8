/*
 * Drives the annotation canvas in a real window with mouse, touch and touchpad events and checks
 * what reaches the painter controller and which transforms it asks for. The canvas does not zoom
 * by itself: it sends transformRequested, the fixture sets the matrix back, and the next event
 * works on that. Expected positions pass through two steps, the fit of the picture into the box
 * and the view transform on top. The drawing tests at the end compare the cached output pixel by
 * pixel with a plain DrawImage pass.
 */
#include "features/attachments/presentation/annotate/committed_layer_cache.h"
#include "features/attachments/presentation/annotate/zoomable_annotate_canvas.h"
#include "image_painter/draw_image.h"
#include "image_painter/image_painter_controller.h"
#include "support/software_window.h"

#include <QImage>
#include <QLinearGradient>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace orvane {
namespace {

using attachments::ZoomableAnnotateCanvas;
using imagepainter::ImagePainterController;
using imagepainter::PaintMode;

// A picture with something to see everywhere: a diagonal gradient and a grid.
QImage canvasTestPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(0x20, 0x60, 0xa0));
    gradient.setColorAt(1, QColor(0xe0, 0xb0, 0x40));
    painter.fillRect(image.rect(), gradient);
    // The half-transparent pen blends with the gradient, so a layer composed in a different way
    // would show in the pixel comparisons.
    painter.setPen(QPen(QColor(0, 0, 0, 120), 3));
    for (int x = 0; x < size.width(); x += 50)
        painter.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 50)
        painter.drawLine(0, y, size.width(), y);
    return image;
}

// Matrices are single precision: positions agree to a few thousandths.
::testing::AssertionResult canvasTestNear(std::optional<QPointF> actual, QPointF expected)
{
    // An empty position fails and is printed as "none", so callers can pass the result of
    // imagePointAt unchecked.
    if (actual && std::abs(actual->x() - expected.x()) < 1e-3 && std::abs(actual->y() - expected.y()) < 1e-3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (actual ? QStringLiteral("(%1, %2)").arg(actual->x()).arg(actual->y())
                                                    : QStringLiteral("none"))
                                                .toStdString()
                                         << " is not (" << expected.x() << ", " << expected.y() << ")";
}

qreal canvasTestScale(const QMatrix4x4 &m)
{
    // The longer of the two transformed axes. The translation is in the last column and does not
    // count, so a zoom of 2 about any point gives 2.
    return std::max(m.column(0).toVector3D().length(), m.column(1).toVector3D().length());
}

// The canvas at (20, 10) in a shown window, 400 × 300, over an 800 × 400
// picture: the fit rectangle is (0, 50)–(400, 250) at half scale, so item
// point (x, y) is image point (2x, 2(y − 50)). The fixture plays the page: it
// adopts every requested transform.
class ZoomableCanvasTest : public ::testing::Test {
protected:
    // One touch device serves the whole suite; the tests hand it to every touch event they make.
    static void SetUpTestSuite() { touchScreen = QTest::createTouchDevice(); }
    static void TearDownTestSuite()
    {
        delete touchScreen;
        touchScreen = nullptr;
    }

    void SetUp() override
    {
        window = test::showSoftwareWindow(QSize(440, 320));
        // Input and frames depend on a shown window, and frame() would wait in vain without one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Kept as a plain pointer: the fixture never deletes the canvas, which lives under the
        // window's content item.
        canvas = new ZoomableAnnotateCanvas(window->contentItem());
        canvas->setPosition(kOrigin);
        canvas->setSize(QSizeF(400, 300));
        controller.setImage(canvasTestPicture(QSize(800, 400)), QImage());
        canvas->setController(&controller);
        canvas->setImageSize(QSizeF(800, 400));
        // Without this connection the matrix would stay as it is, and each event of a pinch or pan
        // would start again from the old one. The canvas is also the context object, so the
        // connection ends with it.
        QObject::connect(canvas, &ZoomableAnnotateCanvas::transformRequested, canvas,
                         [this](const QMatrix4x4 &matrix, bool zoomed) {
                             canvas->setViewTransform(matrix);
                             lastZoomed = zoomed;
                             ++requests;
                         });
    }

    // An item point as a window point.
    static QPoint at(QPointF item) { return (item + kOrigin).toPoint(); }

    void mouseDrag(QList<QPointF> path)
    {
        // The first point is the press and the last one is also the release; the path must not be
        // empty.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at(path.first()));
        for (qsizetype i = 1; i < path.size(); ++i)
            QTest::mouseMove(window.get(), at(path[i]));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at(path.last()));
    }

    // Qt Quick holds touch moves back until the next frame: waits for one.
    void frame()
    {
        bool swapped = false;
        // Connected before the update is asked for, so the swap cannot be missed. The update makes
        // sure that a frame comes even if nothing has changed.
        const QMetaObject::Connection done =
            QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
        window->update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return swapped; }, 5000));
        // The handler refers to a local variable and must not outlive this call.
        QObject::disconnect(done);
    }

    // One touch event of the sequence that build makes, delivered.
    template <typename Build> void touch(Build build)
    {
        QTest::QTouchEventSequence sequence = QTest::touchEvent(window.get(), touchScreen);
        build(sequence);
        // Committed by hand so that the event is out before frame() waits; left to the sequence's
        // destructor, it would go out only after the wait.
        sequence.commit();
        frame();
    }
    void press(int id, QPointF item)
    {
        touch([&](auto &s) { s.press(id, at(item), window.get()); });
    }

    // Two fingers from a pair of item points through the given pairs, then lifted.
    void pinch(QList<std::pair<QPointF, QPointF>> steps)
    {
        // Both fingers go down in a single event, and below they lift in a single one, so no
        // one-finger phase comes before or after the pinch.
        touch([&](auto &s) {
            s.press(0, at(steps.first().first), window.get()).press(1, at(steps.first().second), window.get());
        });
        for (qsizetype i = 1; i < steps.size(); ++i)
            touch([&](auto &s) {
                s.move(0, at(steps[i].first), window.get()).move(1, at(steps[i].second), window.get());
            });
        touch([&](auto &s) {
            s.release(0, at(steps.last().first), window.get()).release(1, at(steps.last().second), window.get());
        });
    }

    void nativeGesture(Qt::NativeGestureType type, QPointF item, qreal value = 0)
    {
        // Scene and window positions are the same here, so one value serves as both. The event is
        // sent directly and handled when the call returns, with no frame to wait for.
        const QPointF scene = item + kOrigin;
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, scene, scene,
                                  window->mapToGlobal(scene), value, QPointF());
        QCoreApplication::sendEvent(window.get(), &event);
    }

    static constexpr QPointF kOrigin{20, 10};
    static inline QPointingDevice *touchScreen = nullptr;
    std::unique_ptr<QQuickWindow> window;
    ImagePainterController controller;
    ZoomableAnnotateCanvas *canvas = nullptr;
    // Empty until a request arrives. This tells "no request" from a request that says the page is
    // not zoomed.
    std::optional<bool> lastZoomed;
    int requests = 0;
};

TEST_F(ZoomableCanvasTest, FitsTheImageAndMapsPositionsBackClampedToIt)
{
    // The width decides: 400 / 800 = 0.5 is less than 300 / 400 = 0.75. The picture becomes 200
    // high, leaving 50 above and below.
    EXPECT_EQ(canvas->fitRect(), QRectF(0, 50, 400, 200));
    struct Case {
        QPointF position;
        QPointF image;
    } cases[] = {
        {{0, 50}, {0, 0}},        {{400, 250}, {800, 400}},
        {{100, 100}, {200, 100}}, {{-30, 10}, {0, 0}}, // beside the picture: its nearest corner
        {{500, 150}, {800, 200}},                      // right of it: its right edge
        {{200, 290}, {400, 400}},                      // below it
    };
    // Positions are mapped first and then clamped on each axis alone: (500, 150) gives (1000, 200)
    // and becomes (800, 200).
    for (const Case &c : cases)
        EXPECT_EQ(canvas->imagePointAt(c.position), c.image) << c.position.x() << "," << c.position.y();

    // Under a zoom of 2 about the box's centre the centre stays put and the corners come in.
    QMatrix4x4 zoom;
    // This maps p to 2p - (200, 150). Going back from (0, 50) gives (100, 100) in the box, which
    // is (200, 100) in the picture.
    zoom.translate(200, 150);
    zoom.scale(2, 2);
    zoom.translate(-200, -150);
    canvas->setViewTransform(zoom);
    EXPECT_TRUE(canvasTestNear(canvas->imagePointAt({200, 150}), {400, 200}));
    EXPECT_TRUE(canvasTestNear(canvas->imagePointAt({0, 50}), {200, 100}));
    // A transform that cannot be inverted is left out of the mapping.
    QMatrix4x4 flat;
    flat.scale(0, 0);
    canvas->setViewTransform(flat);
    // The result is that of the fit alone: 2 * 100 and 2 * (100 - 50).
    EXPECT_EQ(canvas->imagePointAt({100, 100}), QPointF(200, 100));
}

// The page binds its matrix to `viewTransform` and takes the requests back.
TEST_F(ZoomableCanvasTest, QmlBindsTheViewTransformAndHearsTheRequests)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The handler writes to pageMatrix and not to viewTransform itself, since assigning to the
    // bound property would break the binding.
    component.setData(
        "import QtQuick\nimport Orvane.Attachments\n"
        "ZoomableAnnotateCanvas {\n"
        "  property matrix4x4 pageMatrix: Qt.matrix4x4(2, 0, 0, -10, 0, 2, 0, -20, 0, 0, 1, 0, 0, 0, 0, 1)\n"
        "  property bool pageZoomed\n"
        "  width: 400; height: 300; imageSize: Qt.size(800, 400)\n"
        "  viewTransform: pageMatrix\n"
        "  onTransformRequested: (matrix, zoomed) => { pageMatrix = matrix; pageZoomed = zoomed }\n"
        "}",
        QUrl(QStringLiteral("qrc:/canvas.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto *view = qobject_cast<ZoomableAnnotateCanvas *>(object.get());
    ASSERT_TRUE(view);
    // (30, 130) goes back to (20, 75) in the box, and the fit makes it (40, 50). No controller is
    // set yet, so the mapping does not need one.
    EXPECT_TRUE(canvasTestNear(view->imagePointAt({30, 130}), {40, 50})); // (2p - (10, 20)) back, then the fit
    // The new view lies over the fixture's canvas at the same place. As the later sibling it is on
    // top and gets the double click.
    view->setParentItem(window->contentItem());
    view->setPosition(kOrigin);
    view->setController(&controller);
    controller.setMode(PaintMode::Pan);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, at({200, 150}));
    EXPECT_TRUE(view->viewTransform().isIdentity()); // zoomed past 1.05: back to the fit
    EXPECT_FALSE(object->property("pageZoomed").toBool());
}

TEST_F(ZoomableCanvasTest, BeforeLayoutOrWithoutImageSizeNothingMapsAndGesturesDoNothing)
{
    controller.setMode(PaintMode::FreeStyle);
    // Two ways to have no fit rectangle: a picture without width in a laid-out box, then a proper
    // picture in a box without size.
    for (const bool noSize : {true, false}) {
        if (noSize) {
            canvas->setImageSize(QSizeF(0, 400));
        } else {
            canvas->setImageSize(QSizeF(800, 400));
            canvas->setSize(QSizeF(0, 0));
        }
        EXPECT_TRUE(canvas->fitRect().isEmpty());
        EXPECT_EQ(canvas->imagePointAt({100, 100}), std::nullopt);
        // In this mode the drag would normally leave an item and the pinch would ask for a
        // transform, so nothing happening is down to the empty rectangle.
        mouseDrag({{50, 100}, {90, 120}, {150, 140}});
        pinch({{{100, 150}, {200, 150}}, {{50, 150}, {250, 150}}});
        EXPECT_TRUE(controller.items().isEmpty());
        EXPECT_FALSE(controller.stroking());
        EXPECT_EQ(requests, 0);
    }
}

TEST_F(ZoomableCanvasTest, AStrokeStartsAtThePressAndRunsAlongTheEdgePastIt)
{
    controller.setMode(PaintMode::FreeStyle);
    // A press released within the drag distance is a tap: it draws nothing.
    mouseDrag({{100, 100}, {103, 101}});
    EXPECT_TRUE(controller.items().isEmpty());

    // Out past the right edge of the picture and of the box.
    mouseDrag({{300, 100}, {340, 110}, {390, 120}, {415, 130}});
    // The tap before left no item, so the only one is this stroke.
    ASSERT_EQ(controller.items().size(), 1);
    const imagepainter::PaintPoints points = controller.items().first().points;
    ASSERT_EQ(points.size(), 5); // the press, three samples and the lifted pen
    // The stroke begins at the press, (300, 100) in the box, and not where the pointer had gone
    // far enough to count as a drag.
    EXPECT_EQ(points[0], QPointF(600, 100));
    EXPECT_EQ(points[1], QPointF(680, 120));
    // (415, 130) is outside the box and would be (830, 160); only x is held, so the line goes on
    // along the edge.
    EXPECT_EQ(points[3], QPointF(800, 160)); // clamped to the right edge
    // An empty point marks the lifted pen and closes the stroke.
    EXPECT_EQ(points[4], std::nullopt);
    EXPECT_EQ(requests, 0);
}

TEST_F(ZoomableCanvasTest, PinchesSnapBackNearOneAndStopAtSix)
{
    struct Case {
        qreal spread; // the fingers' distance from their centre, from 100
        qreal scale;
        // The scale is the spread divided by 100: 1.01 and 1.02 snap back to the fit, 1.03 stays,
        // and 10 is held at 6. In the last case the fingers end far outside the window, but they
        // were pressed on the canvas and still belong to it.
        bool zoomed;
    } cases[] = {{101, 1.0, false}, {102, 1.0, false}, {103, 1.03, true}, {250, 2.5, true}, {1000, 6.0, true}};
    for (const Case &c : cases) {
        canvas->setViewTransform(QMatrix4x4());
        // Cleared for each case, so the assertion below proves that this very pinch sent a
        // request.
        lastZoomed.reset();
        const QPointF centre(200, 150);
        pinch({{centre - QPointF(100, 0), centre + QPointF(100, 0)},
               {centre - QPointF(c.spread, 0), centre + QPointF(c.spread, 0)}});
        ASSERT_TRUE(lastZoomed) << c.spread;
        EXPECT_EQ(*lastZoomed, c.zoomed) << c.spread;
        EXPECT_NEAR(canvasTestScale(canvas->viewTransform()), c.scale, 1e-4) << c.spread;
        if (!c.zoomed) {
            // Snapping back drops the offsets along with the scale; a scale of 1 with a shifted
            // picture would not pass.
            EXPECT_TRUE(canvas->viewTransform().isIdentity()) << c.spread;
        }
        // The zoom is about the fingers: their centre shows the same image point.
        EXPECT_TRUE(canvasTestNear(canvas->imagePointAt(centre), {400, 200})) << c.spread;
    }

    // A touchpad pinch zooms about the cursor and stops at 6 too.
    canvas->setViewTransform(QMatrix4x4());
    const QPointF cursor(100, 100);
    nativeGesture(Qt::BeginNativeGesture, cursor);
    nativeGesture(Qt::ZoomNativeGesture, cursor, 0.5);
    // The value is the change in scale, so 0.5 takes 1 to 1.5. The ten further steps would go well
    // past 6.
    EXPECT_NEAR(canvasTestScale(canvas->viewTransform()), 1.5, 1e-4);
    EXPECT_EQ(lastZoomed, true);
    for (int i = 0; i < 10; ++i)
        nativeGesture(Qt::ZoomNativeGesture, cursor, 0.5);
    nativeGesture(Qt::EndNativeGesture, cursor);
    EXPECT_NEAR(canvasTestScale(canvas->viewTransform()), 6.0, 1e-4);
    EXPECT_TRUE(canvasTestNear(canvas->imagePointAt(cursor), {200, 100}));
}

TEST_F(ZoomableCanvasTest, PanModeDragsMoveTheContentOnlyWhenZoomed)
{
    controller.setMode(PaintMode::Pan);
    mouseDrag({{100, 100}, {150, 120}, {200, 140}});
    EXPECT_TRUE(canvas->viewTransform().isIdentity());
    // A request did arrive, or this would be empty; it just says that the page is not zoomed.
    EXPECT_EQ(lastZoomed, false);

    // At scale 2 a drag of 100 moves the content by 100, also past the picture's edge.
    QMatrix4x4 zoom;
    zoom.translate(200, 150);
    zoom.scale(2, 2);
    zoom.translate(-200, -150);
    canvas->setViewTransform(zoom);
    // The picture's top-left corner in the box, at (-200, -50) under this zoom.
    const QPointF before = canvas->viewTransform().map(QPointF(0, 50));
    // Three drags of 100 take the corner from x = -200 to 100, well inside the box. The full 300
    // is expected, so the content is not stopped at the edge, and no travel is lost before the
    // drag is recognised.
    for (int i = 0; i < 3; ++i)
        mouseDrag({{100, 100}, {150, 100}, {200, 100}});
    const QPointF after = canvas->viewTransform().map(QPointF(0, 50));
    EXPECT_NEAR(after.x() - before.x(), 300, 1e-3);
    EXPECT_NEAR(after.y() - before.y(), 0, 1e-3);
    EXPECT_NEAR(canvasTestScale(canvas->viewTransform()), 2, 1e-4);
    EXPECT_TRUE(controller.items().isEmpty());
}

TEST_F(ZoomableCanvasTest, ASecondFingerDropsTheStrokeAndAddsNoItem)
{
    controller.setMode(PaintMode::FreeStyle);
    press(0, {100, 100});
    touch([&](auto &s) { s.move(0, at({130, 110}), window.get()); });
    touch([&](auto &s) { s.move(0, at({160, 120}), window.get()); });
    EXPECT_TRUE(controller.stroking());
    // The press and the two moves; no lifted pen yet, as the stroke is still open.
    EXPECT_EQ(controller.currentPoints().size(), 3);
    // The first finger is repeated at its old place, so the second press is the only thing new in
    // this event.
    touch([&](auto &s) { s.move(0, at({160, 120}), window.get()).press(1, at({260, 120}), window.get()); });
    EXPECT_FALSE(controller.stroking());
    EXPECT_TRUE(controller.currentPoints().isEmpty());
    // The fingers spread, then lift one after the other; the last one moves on its own.
    touch([&](auto &s) { s.move(0, at({120, 120}), window.get()).move(1, at({300, 120}), window.get()); });
    // The distance grows from 100 to 180, a scale of 1.8.
    EXPECT_EQ(lastZoomed, true);
    touch([&](auto &s) { s.move(0, at({120, 120}), window.get()).release(1, at({300, 120}), window.get()); });
    // One finger is left and the mode still draws, but a gesture that has been a pinch must not
    // turn into a stroke until all fingers are up.
    touch([&](auto &s) { s.move(0, at({60, 160}), window.get()); });
    touch([&](auto &s) { s.move(0, at({30, 200}), window.get()); });
    touch([&](auto &s) { s.release(0, at({30, 200}), window.get()); });
    EXPECT_FALSE(controller.stroking());
    EXPECT_TRUE(controller.items().isEmpty());

    // A mouse stroke interrupted by a touchpad pinch is dropped as well.
    mouseDrag({{100, 100}, {150, 100}});
    ASSERT_EQ(controller.items().size(), 1);
    // The button stays down throughout the touchpad pinch, and the moves after it must not revive
    // the dropped stroke.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, at({100, 200}));
    QTest::mouseMove(window.get(), at({150, 200}));
    nativeGesture(Qt::BeginNativeGesture, {150, 200});
    nativeGesture(Qt::ZoomNativeGesture, {150, 200}, 0.2);
    nativeGesture(Qt::EndNativeGesture, {150, 200});
    QTest::mouseMove(window.get(), at({200, 200}));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at({200, 200}));
    // Still the one item from the drag before the interruption.
    EXPECT_EQ(controller.items().size(), 1);
}

TEST_F(ZoomableCanvasTest, AGrabTakenAwayDropsTheStrokeAndLiftedFingersDoNot)
{
    controller.setMode(PaintMode::FreeStyle);
    // Someone else takes the pointer mid-stroke: the stroke goes, and nothing
    // of it joins the next one.
    for (const bool byTouch : {false, true}) {
        if (byTouch) {
            press(0, {100, 100});
            touch([&](auto &s) { s.move(0, at({160, 120}), window.get()); });
            ASSERT_TRUE(controller.stroking());
            // The item loses the touch points and the button or finger stays down, as when another
            // item takes over the pointer.
            canvas->ungrabTouchPoints();
        } else {
            QTest::mousePress(window.get(), Qt::LeftButton, {}, at({100, 100}));
            QTest::mouseMove(window.get(), at({160, 120}));
            ASSERT_TRUE(controller.stroking());
            canvas->ungrabMouse();
        }
        EXPECT_FALSE(controller.stroking()) << byTouch;
        EXPECT_TRUE(controller.currentPoints().isEmpty()) << byTouch;
        // The pointer is still pressed in the window, so it is lifted before the next stroke
        // begins.
        if (byTouch)
            touch([&](auto &s) { s.release(0, at({160, 120}), window.get()); });
        else
            QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at({160, 120}));
        mouseDrag({{200, 200}, {240, 210}});
        ASSERT_EQ(controller.items().size(), 1) << byTouch;
        // (200, 200) in the box is (400, 300) in the picture: the new stroke opens at its own
        // press, with no sample of the dropped one in front.
        EXPECT_EQ(controller.items().first().points.first(), QPointF(400, 300)) << byTouch;
        // Takes the item back, so the second round can expect exactly one again.
        controller.undo();
    }

    // One finger of a pinch lifted: the other goes on panning.
    press(0, {100, 150});
    touch([&](auto &s) { s.move(0, at({100, 150}), window.get()).press(1, at({300, 150}), window.get()); });
    // The fingers go from 200 to 300 apart, a scale of 1.5, so the page is zoomed and there is
    // something to pan.
    touch([&](auto &s) { s.move(0, at({50, 150}), window.get()).move(1, at({350, 150}), window.get()); });
    ASSERT_EQ(lastZoomed, true);
    touch([&](auto &s) { s.move(0, at({50, 150}), window.get()).release(1, at({350, 150}), window.get()); });
    // Read after the finger has lifted, so a jump at the change from two fingers to one does not
    // count as part of the pan.
    const QPointF before = canvas->viewTransform().map(QPointF(0, 0));
    touch([&](auto &s) { s.move(0, at({80, 170}), window.get()); });
    const QPointF after = canvas->viewTransform().map(QPointF(0, 0));
    // The remaining finger goes from (50, 150) to (80, 170), and the content follows by the same
    // distance whatever the scale.
    EXPECT_TRUE(canvasTestNear(after - before, {30, 20}));
    touch([&](auto &s) { s.release(0, at({80, 170}), window.get()); });
    EXPECT_TRUE(controller.items().isEmpty());
}

TEST_F(ZoomableCanvasTest, DoubleTapInPanModeZoomsAboutThePointAndBack)
{
    const QPointF tapped(100, 200);
    const std::optional<QPointF> image = canvas->imagePointAt(tapped);

    // Outside pan mode a double tap does nothing.
    controller.setMode(PaintMode::FreeStyle);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, at(tapped));
    EXPECT_EQ(requests, 0);
    // Two clicks far apart in time are no double tap.
    controller.setMode(PaintMode::Pan);
    // QTest moves the event time on between separate clicks, so no real waiting is needed here.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at(tapped));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at(tapped));
    EXPECT_EQ(requests, 0);

    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, at(tapped));
    EXPECT_EQ(lastZoomed, true);
    EXPECT_NEAR(canvasTestScale(canvas->viewTransform()), 2.5, 1e-4);
    EXPECT_TRUE(canvasTestNear(canvas->imagePointAt(tapped), *image));
    // Tapped at another place on purpose: the way back is the plain fit and does not depend on the
    // point.
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, at({300, 100}));
    EXPECT_EQ(lastZoomed, false);
    EXPECT_TRUE(canvas->viewTransform().isIdentity());

    // Two quick finger taps do the same.
    // (Presses and releases are not held back: no frame between them, so the
    // taps stay within the double-tap time however slow frames are.)
    for (int i = 0; i < 2; ++i) {
        // Each sequence is a temporary and sends its event at the end of the statement, which
        // leaves out the frame that touch() would wait for.
        QTest::touchEvent(window.get(), touchScreen).press(0, at(tapped), window.get());
        QTest::touchEvent(window.get(), touchScreen).release(0, at(tapped), window.get());
    }
    // The double click before left this false, so it can only come from the finger taps.
    EXPECT_EQ(lastZoomed, true);
    EXPECT_TRUE(canvasTestNear(canvas->imagePointAt(tapped), *image));
}

TEST_F(ZoomableCanvasTest, TextModeTapsPlaceOrEditAndDragsOnEmptyAreaDoNothing)
{
    controller.setMode(PaintMode::Text);
    QSignalSpy place(canvas, &ZoomableAnnotateCanvas::placeTextRequested);
    QSignalSpy edit(canvas, &ZoomableAnnotateCanvas::editTextRequested);

    mouseDrag({{60, 100}, {100, 120}, {140, 140}});
    EXPECT_EQ(place.count(), 0);
    EXPECT_EQ(edit.count(), 0);
    EXPECT_TRUE(controller.items().isEmpty());

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at({60, 100}));
    ASSERT_EQ(place.count(), 1);
    // The signal carries an image point, not an item point: (60, 100) becomes (120, 100).
    EXPECT_EQ(place.at(0).at(0).toPointF(), QPointF(120, 100));

    controller.addText(QPointF(400, 200), QStringLiteral("标注"));
    ASSERT_EQ(controller.items().size(), 1);
    // The caption's anchor (400, 200) is at (200, 150) in the box. The tap hits it and asks to
    // edit item 0, and the count of placing requests stays where it was.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at({200, 150}));
    ASSERT_EQ(edit.count(), 1);
    EXPECT_EQ(edit.at(0).at(0).toInt(), 0);
    EXPECT_EQ(place.count(), 1);
}

TEST_F(ZoomableCanvasTest, ACaptionDraggedByItsCornerKeepsItsGrabOffset)
{
    controller.setMode(PaintMode::Text);
    const QPointF anchor(400, 200);
    controller.addText(anchor, QStringLiteral("标注"));
    ASSERT_EQ(controller.items().size(), 1);
    const imagepainter::PaintInfo caption = controller.items().first();
    // The box depends on the text and the font, so it is worked out by the layout instead of being
    // written down as numbers.
    const QRectF box = imagepainter::DrawImage::layoutCaption(QSizeF(800, 400), anchor, caption.text, caption.color,
                                                              caption.strokeWidth)
                           .box;
    ASSERT_FALSE(box.isEmpty());
    // Inside the box's top-left corner, as an item point.
    const QPointF corner = canvas->contentTransform().map(box.topLeft() + QPointF(2, 2));
    // Makes sure that the press will hit the caption; otherwise the drag would count as one on the
    // empty area and prove nothing.
    ASSERT_EQ(controller.textAt(*canvas->imagePointAt(corner), QSizeF(800, 400)), 0);

    mouseDrag({corner, corner + QPointF(20, 0), corner + QPointF(40, 30)});
    // Moved by the pointer's travel (half scale: twice as far in image pixels).
    ASSERT_EQ(controller.items().size(), 1);
    const std::optional<QPointF> moved = controller.textCenter(0);
    ASSERT_TRUE(moved);
    // The pointer travels (40, 30), which is (80, 60) in the picture. Had the caption jumped to
    // the pointer, it would be off by about half its box. The tolerance is one screen pixel, two
    // in the picture.
    EXPECT_NEAR(moved->x(), anchor.x() + 80, 2);
    EXPECT_NEAR(moved->y(), anchor.y() + 60, 2);

    // Far past the right edge: the anchor stops at the picture's edge.
    const QPointF corner2 =
        canvas->contentTransform().map(imagepainter::DrawImage::layoutCaption(QSizeF(800, 400), *moved, caption.text,
                                                                              caption.color, caption.strokeWidth)
                                           .box.topLeft() +
                                       QPointF(2, 2));
    mouseDrag({corner2, corner2 + QPointF(100, 0), corner2 + QPointF(170, 0)});
    // The anchor is at about 480 and the drag adds 340, so it would reach 820 and is held at 800.
    EXPECT_EQ(controller.textCenter(0)->x(), 800);
    EXPECT_NEAR(controller.textCenter(0)->y(), moved->y(), 2);
}

// ---- drawing -------------------------------------------------------------------

QImage canvasTestFrame(QSize size, QColor fill)
{
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(fill);
    return frame;
}

// The canvas' frame and the frame of DrawImage::paint drawn straight, on the
// same filled target.
std::pair<QImage, QImage> canvasTestFrames(ZoomableAnnotateCanvas &canvas, const ImagePainterController &controller)
{
    const QSize size = canvas.size().toSize();
    QImage cached = canvasTestFrame(size, canvas.fillColor());
    {
        // The block ends the painter before the image is used again.
        QPainter painter(&cached);
        canvas.paint(&painter);
    }
    QImage direct = canvasTestFrame(size, canvas.fillColor());
    {
        QPainter painter(&direct);
        // contentTransform() goes from image points to item points, fit and view together, so
        // DrawImage can work in picture coordinates.
        painter.setWorldTransform(canvas.contentTransform());
        imagepainter::DrawImage(&controller).paint(painter, canvas.imageSize());
    }
    return {cached, direct};
}

TEST_F(ZoomableCanvasTest, TheCachedFrameIsTheDirectOneThroughEveryChange)
{
    // This test also draws a mosaic stroke, so the controller needs the mosaic picture that SetUp
    // leaves empty.
    controller.setImage(canvasTestPicture(QSize(800, 400)),
                        imagepainter::buildMosaicImage(canvasTestPicture(QSize(800, 400))));
    canvas->setFillColor(QColor(0x12, 0x14, 0x18));
    const auto expectSame = [&](const char *step) {
        const auto [cached, direct] = canvasTestFrames(*canvas, controller);
        // Exact equality, with no tolerance: the cache may save work but must not change a single
        // pixel.
        EXPECT_TRUE(cached == direct) << step;
    };
    expectSame("picture only");

    controller.setMode(PaintMode::FreeStyle);
    controller.beginStroke({100, 100});
    for (int i = 1; i < 20; ++i) {
        controller.updateStroke({100.0 + 15 * i, 100.0 + 7 * i});
        // Compared after every sample, since an error in adding to an open stroke could be gone
        // once it is finished.
        expectSame("stroke in progress");
    }
    controller.endStroke();
    expectSame("stroke finished");
    controller.setMode(PaintMode::Mosaic);
    controller.beginStroke({500, 300});
    controller.updateStroke({700, 320});
    controller.endStroke();
    expectSame("mosaic");
    controller.setMode(PaintMode::Arrow);
    controller.beginStroke({700, 50});
    controller.updateStroke({300, 80});
    expectSame("arrow in progress");
    controller.endStroke();
    controller.undo();
    expectSame("undone");
    controller.setWatermark(imagepainter::WatermarkSpec{{QStringLiteral("岚驿"), QStringLiteral("2026-12-30 11:20")}});
    expectSame("watermark");

    QMatrix4x4 zoom;
    // Puts the picture at three times its fitted size, with (100, 80) moved to (120, 90), so a
    // layer kept from the fitted view would not match.
    zoom.translate(120, 90);
    zoom.scale(3, 3);
    zoom.translate(-100, -80);
    canvas->setViewTransform(zoom);
    expectSame("zoomed");
    // The fit changes with the box: at 360 wide the scale is 0.45 and the picture 180 high,
    // starting at y = 75.
    canvas->setSize(QSizeF(360, 330));
    expectSame("resized");
    canvas->setFillColor(Qt::transparent);
    expectSame("transparent");
    controller.clear();
    expectSame("cleared");
    controller.setImage(canvasTestPicture(QSize(800, 400)).mirrored(), QImage());
    expectSame("another picture");
}

TEST_F(ZoomableCanvasTest, TheLayerIsDrawnAgainOnlyWhenWhatItShowsChanges)
{
    // A cache of its own, apart from the one the canvas uses, so window repaints do not add to the
    // count. The canvas only lends its transform.
    attachments::CommittedLayerCache layer;
    QImage frame = canvasTestFrame(QSize(400, 300), Qt::transparent);
    const auto draw = [&] {
        QPainter painter(&frame);
        layer.paint(painter, controller, QSizeF(800, 400), canvas->contentTransform(), Qt::transparent);
    };
    draw();
    // The second draw has the same inputs and must come from the layer.
    draw();
    EXPECT_EQ(layer.rebuilds(), 1);

    controller.setMode(PaintMode::FreeStyle);
    controller.beginStroke({100, 100});
    for (int i = 1; i < 30; ++i) {
        controller.updateStroke({100.0 + 10 * i, 120});
        draw();
    }
    EXPECT_EQ(layer.rebuilds(), 1); // samples of the stroke leave the layer alone
    controller.endStroke();
    draw();
    // The finished stroke has become an item and belongs to the layer from now on.
    EXPECT_EQ(layer.rebuilds(), 2);
    controller.setColor(0xFF2E5BFF);
    controller.setWatermark(imagepainter::WatermarkSpec{{QStringLiteral("岚驿")}});
    draw();
    EXPECT_EQ(layer.rebuilds(), 2); // settings and the watermark are drawn live
    controller.undo();
    draw();
    // Undo takes an item away, so the layer has to be made again without it.
    EXPECT_EQ(layer.rebuilds(), 3);
}

TEST_F(ZoomableCanvasTest, TheWindowShowsTheDirectFrame)
{
    controller.setMode(PaintMode::FreeStyle);
    canvas->setFillColor(QColor(0x12, 0x14, 0x18));
    mouseDrag({{100, 100}, {150, 120}, {200, 180}, {260, 200}});
    // The second stroke stays open, so the window has to show a finished item and a stroke in
    // progress at once.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, at({300, 100}));
    QTest::mouseMove(window.get(), at({330, 140}));
    QTest::mouseMove(window.get(), at({340, 200}));
    ASSERT_TRUE(controller.stroking());
    // In device pixels (a scaled screen has more of them).
    const qreal ratio = window->effectiveDevicePixelRatio();
    QImage direct = canvasTestFrame((QSizeF(400, 300) * ratio).toSize(), canvas->fillColor());
    // With the ratio set, the painter keeps working in item units while the image holds device
    // pixels: at 1.5 it is 600 × 450 for a box of 400 × 300.
    direct.setDevicePixelRatio(ratio);
    {
        QPainter painter(&direct);
        painter.setWorldTransform(canvas->contentTransform());
        imagepainter::DrawImage(&controller).paint(painter, canvas->imageSize());
    }
    // The grab is in device pixels as well, so the canvas' place in it is scaled by the ratio. The
    // format is converted because images of different formats never compare equal.
    const QImage shown =
        window->grabWindow().copy(QRect((kOrigin * ratio).toPoint(), direct.size())).convertToFormat(direct.format());
    EXPECT_TRUE(shown == direct);
    // Released only after the comparison, as ending the stroke earlier would leave nothing in
    // progress on screen.
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at({340, 200}));
}

} // namespace
} // namespace orvane
