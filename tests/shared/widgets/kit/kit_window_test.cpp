#include "navigator_scene.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/widgets/guard/unsaved_changes_guard.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"
#include "shared/widgets/sheets/elastic_sheet.h"
#include "support/manual_clock.h"

#include <QGuiApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

// A navigator in a real window: a first page, a detail page with a pressable
// and a blocker strip at the bottom, an editor page whose guard refuses while
// dirty, and a sheet whose guard refuses while saving.
const char *kWindowScene = R"(
import QtQuick
import Orvane.Widgets

OrvaneNavigator {
    id: nav
    width: 400
    height: 800
    initialName: "home"
    initialPage: Component { Item { objectName: "home-page" } }

    property int taps: 0
    property bool editorDirty: true
    property bool sheetSaving: true

    Component {
        id: detail
        Item {
            objectName: "detail-page"
            property OrvaneRoute route: null
            Pressable {
                objectName: "detail-button"
                width: 120
                height: 40
                onClicked: nav.taps++
            }
            BackGestureBlocker {
                objectName: "blocker"
                y: 700
                width: 400
                height: 100
            }
        }
    }
    Component {
        id: editor
        Item {
            objectName: "editor-page"
            UnsavedChangesGuard {
                objectName: "guard"
                anchors.fill: parent
                dirty: nav.editorDirty
            }
        }
    }
    Component {
        id: sheet
        VurireSheet {
            title: "设置"
            heightFactor: 0.5
            UnsavedChangesGuard {
                objectName: "sheet-guard"
                locked: nav.sheetSaving
            }
        }
    }
    function pushDetail() { return nav.orvaneRoute(detail, "task-detail") }
    function pushEditor() { return nav.orvaneRoute(editor, "task-edit") }
    readonly property Component sheetComponent: sheet
}
)";

class KitWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        touch = QTest::createTouchDevice();
    }
    static void TearDownTestSuite()
    {
        delete touch;
        touch = nullptr;
    }

    void SetUp() override
    {
        AmbientMotion::setPlatformDisablesAnimations(false);
        scene.open(kWindowScene, QStringLiteral("kit-window-test.qml"), Brightness::light);
        if (HasFatalFailure())
            return;
        engine = scene.engine.get();
        window = scene.window.get();
        nav = scene.nav;
        settle();
    }

    void TearDown() override
    {
        scene.close();
        nav = nullptr;
    }

    void settle(qint64 ms = 600)
    {
        clock.advance(ms);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    OrvanePromise *call(const char *fn)
    {
        QVariant result;
        QMetaObject::invokeMethod(nav, fn, Q_RETURN_ARG(QVariant, result));
        auto *promise = qobject_cast<OrvanePromise *>(result.value<QObject *>());
        settle();
        return promise;
    }

    // The sheet through the kit's C++ entry point, whose promise the cases watch.
    OrvanePromise *openSheet()
    {
        OrvanePromise *promise =
            kitModals.showOrvaneBottomSheet(nav, nav->property("sheetComponent").value<QQmlComponent *>(), {});
        settle();
        return promise;
    }

    OrvaneRoute *top() const { return nav->currentRoute(); }

    // A touch swipe from `from` by `dx`, in `steps` moves `stepMs` apart,
    // then a pause of `holdMs` before the release (no velocity when long).
    void swipe(QPoint from, int dx, int steps, qint64 stepMs, qint64 holdMs)
    {
        QTest::touchEvent(window, touch).press(0, from, window);
        QPoint p = from;
        for (int i = 1; i <= steps; ++i) {
            clock.advance(stepMs);
            p = from + QPoint(dx * i / steps, 0);
            QTest::touchEvent(window, touch).move(0, p, window);
        }
        clock.advance(holdMs);
        QTest::touchEvent(window, touch).release(0, p, window);
    }

    test::ManualClock clock;
    test::NavigatorScene scene;
    QQmlEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
    OrvaneNavigator *nav = nullptr;
    OrvaneModals kitModals;
    static inline QPointingDevice *touch = nullptr;
};

TEST_F(KitWindowTest, SwipeBackReleasedPastOrShortOfHalfTheWidth)
{
    struct Case {
        int dx;
        int depthAfter;
    } cases[] = {{160, 2}, {240, 1}}; // 40 % comes back, 60 % pops
    for (const Case &c : cases) {
        call("pushDetail");
        ASSERT_EQ(nav->depth(), 2);
        auto *route = top();
        swipe({40, 300}, c.dx, 8, 16, 300);
        settle(500);
        EXPECT_EQ(nav->depth(), c.depthAfter) << c.dx;
        if (c.depthAfter == 2) {
            EXPECT_DOUBLE_EQ(route->position(), 1.0);
            EXPECT_FALSE(static_cast<OrvanePageRoute *>(route)->gestureInProgress());
            nav->pop();
            settle();
        }
    }
}

TEST_F(KitWindowTest, SwipeBackFlingEitherWay)
{
    // A short fast fling to the right pops the page.
    auto *promise = call("pushDetail");
    QSignalSpy done(promise, &OrvanePromise::settledWith);
    swipe({40, 300}, 60, 3, 10, 0); // 60 px in 30 ms ≈ 2000 px/s = 5 widths/s
    settle(500);
    EXPECT_EQ(nav->depth(), 1);
    ASSERT_EQ(done.count(), 1);
    EXPECT_FALSE(done.at(0).at(1).toBool()); // a swipe is not a decision

    // Dragged to 60 % and flung back left: the page stays.
    call("pushDetail");
    QTest::touchEvent(window, touch).press(0, {40, 300}, window);
    for (int x = 60; x <= 280; x += 20) {
        clock.advance(16);
        QTest::touchEvent(window, touch).move(0, {x, 300}, window);
    }
    for (int x = 260; x >= 200; x -= 20) {
        clock.advance(10);
        QTest::touchEvent(window, touch).move(0, {x, 300}, window);
    }
    QTest::touchEvent(window, touch).release(0, {200, 300}, window);
    settle(500);
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_DOUBLE_EQ(top()->position(), 1.0);
}

// A pen and a trackpad, with their events made as the platform would and sent
// to the window: a pen stroke swipes back like a finger (the tablet event,
// then, when no item took it, the mouse event Qt makes from it, which names
// the pen as its device); a trackpad's two-finger swipe drives the page by
// its deltas.
TEST_F(KitWindowTest, PenStrokesAndTrackpadSwipesSwipeBack)
{
    QPointingDevice pen(QStringLiteral("test pen"), 4711, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen,
                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    QPointingDevice trackpad(QStringLiteral("test trackpad"), 4712, QInputDevice::DeviceType::TouchPad,
                             QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 5, 1);

    const auto penEvent = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent tablet(type, &pen, at, window->mapToGlobal(at), buttons ? 0.6 : 0, 0, 0, 0, 0, 0, {}, button,
                            buttons);
        tablet.setAccepted(false); // as the platform's events arrive: taken only when an item takes them
        QCoreApplication::sendEvent(window, &tablet);
        if (tablet.isAccepted())
            return;
        const QEvent::Type mouseType = type == QEvent::TabletPress     ? QEvent::MouseButtonPress
                                       : type == QEvent::TabletRelease ? QEvent::MouseButtonRelease
                                                                       : QEvent::MouseMove;
        QMouseEvent mouse(mouseType, at, at, window->mapToGlobal(at), button, buttons, {}, &pen);
        QCoreApplication::sendEvent(window, &mouse);
    };
    const auto stroke = [&](int dx) {
        penEvent(QEvent::TabletPress, {40, 300}, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) {
            clock.advance(16);
            penEvent(QEvent::TabletMove, {40.0 + dx * i / 10, 300}, Qt::LeftButton);
        }
        clock.advance(300);
        penEvent(QEvent::TabletRelease, {40.0 + dx, 300}, Qt::NoButton);
    };
    // Steady pans of 5 px every 16 ms move slower than a fling.
    const auto pan = [&](const std::vector<double> &deltas, int pauseBeforeLiftMs = 0) {
        const QPointF at(200, 300);
        const auto send = [&](Qt::NativeGestureType type, QPointF delta) {
            QNativeGestureEvent e(type, &trackpad, 2, at, at, window->mapToGlobal(at), 0, delta);
            QCoreApplication::sendEvent(window, &e);
        };
        send(Qt::BeginNativeGesture, {});
        for (double d : deltas) {
            clock.advance(16);
            send(Qt::PanNativeGesture, {d, 0});
        }
        clock.advance(pauseBeforeLiftMs);
        send(Qt::EndNativeGesture, {});
    };

    struct Case {
        const char *what;
        std::function<void()> gesture;
        int depthAfter;
    };
    const Case cases[] = {
        {"pen to 60 %", [&] { stroke(240); }, 1},
        {"pen to 40 %", [&] { stroke(160); }, 2},
        {"trackpad to 60 %", [&] { pan(std::vector<double>(48, 5.0)); }, 1},
        {"trackpad to 40 %", [&] { pan(std::vector<double>(32, 5.0)); }, 2},
        {"trackpad flung",
         [&] {
             pan({20, 40, 40});
         },
         1},
        // Held still before the fingers lift: the speed from before the
        // pause no longer counts.
        {"trackpad flung, then held",
         [&] {
             pan({20, 40, 40}, 300);
         },
         2},
        {"trackpad leftwards",
         [&] {
             pan({-20, -40, -40});
         },
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        call("pushDetail");
        ASSERT_EQ(nav->depth(), 2);
        c.gesture();
        settle(500);
        EXPECT_EQ(nav->depth(), c.depthAfter);
        if (nav->depth() == 2) {
            EXPECT_DOUBLE_EQ(top()->position(), 1.0);
            nav->pop();
            settle();
        }
        ASSERT_EQ(nav->depth(), 1);
    }
}

TEST_F(KitWindowTest, MouseDragNeverSwipesBackAndBlockersKeepTheirDrags)
{
    call("pushDetail");
    QTest::mousePress(window, Qt::LeftButton, {}, {40, 300});
    for (int x = 60; x <= 300; x += 20) {
        clock.advance(16);
        QTest::mouseMove(window, {x, 300});
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, {300, 300});
    settle(500);
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_DOUBLE_EQ(top()->position(), 1.0);

    // A drag that starts in the blocker strip never moves the page…
    swipe({40, 750}, 300, 10, 16, 300);
    settle(500);
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_DOUBLE_EQ(top()->position(), 1.0);
    // …and the next one elsewhere behaves normally.
    swipe({40, 300}, 300, 10, 16, 300);
    settle(500);
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(KitWindowTest, FirstPageCannotBeSwiped)
{
    swipe({40, 300}, 300, 10, 16, 300);
    settle(500);
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_DOUBLE_EQ(top()->position(), 1.0);
}

TEST_F(KitWindowTest, WithAnimationsDisabledPagesFadeAndCannotBeSwiped)
{
    AmbientMotion::setPlatformDisablesAnimations(true);
    call("pushDetail");
    auto *route = static_cast<OrvanePageRoute *>(top());
    EXPECT_FALSE(route->backGestureEnabled());
    swipe({40, 300}, 300, 10, 16, 300);
    settle(500);
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_DOUBLE_EQ(route->position(), 1.0);
    AmbientMotion::setPlatformDisablesAnimations(false);
}

TEST_F(KitWindowTest, GuardedPageAsksOneQuestionAndStaysWhenRefused)
{
    call("pushEditor");
    auto *editor = top();
    auto *guard = editor->findChild<UnsavedChangesGuard *>(QStringLiteral("guard"));
    ASSERT_TRUE(guard);
    EXPECT_TRUE(editor->popRefused());

    // A short slow swipe does nothing; the page never follows the finger.
    swipe({40, 300}, 60, 6, 16, 300);
    settle();
    EXPECT_EQ(guard->questionCount(), 0);
    EXPECT_DOUBLE_EQ(editor->position(), 1.0);

    // A decisive swipe asks the question instead of moving the page.
    swipe({40, 300}, 200, 10, 16, 300);
    settle();
    EXPECT_DOUBLE_EQ(editor->position(), 1.0);
    EXPECT_EQ(guard->questionCount(), 1);
    ASSERT_EQ(nav->depth(), 3);
    auto *dialog = qobject_cast<OrvaneModalRoute *>(top());
    ASSERT_TRUE(dialog);

    // Back again while it is open: still one question.
    editor->maybePop();
    nav->maybePop();
    settle();
    EXPECT_EQ(guard->questionCount(), 1);

    // The barrier keeps the page and its changes.
    dialog->barrierTapped();
    settle();
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_EQ(top(), editor);
    EXPECT_FALSE(guard->asking());

    // "放弃修改" leaves the page.
    nav->maybePop();
    settle();
    EXPECT_EQ(guard->questionCount(), 2);
    top()->close(true);
    settle();
    settle();
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(KitWindowTest, CleanEditorLeavesAtOnce)
{
    nav->setProperty("editorDirty", false);
    call("pushEditor");
    nav->maybePop();
    settle();
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(KitWindowTest, DialogDocksBelowTheWidthThresholdAndBarrierIsNoDecision)
{
    OrvaneModals modals;
    for (const int width : {599, 600}) {
        window->resize(width, 800);
        nav->setWidth(width);
        settle();
        OrvanePromise *promise = modals.showOrvaneDialog(nav, {{QStringLiteral("title"), QStringLiteral("邀请成员")},
                                                               {QStringLiteral("message"), QStringLiteral("内容")}});
        QSignalSpy done(promise, &OrvanePromise::settledWith);
        settle();
        auto *card = top()->findChild<QQuickItem *>(QStringLiteral("dialog-card"));
        ASSERT_TRUE(card);
        const QRectF r = card->mapRectToScene(card->boundingRect());
        if (width == 599) {
            EXPECT_NEAR(r.bottom(), 800 - 12, 1.0) << width; // docked at the bottom
        } else {
            EXPECT_NEAR(r.center().y(), 400, 1.0) << width; // centred
        }
        EXPECT_NEAR(r.center().x(), width / 2.0, 1.0);
        QTest::mouseClick(window, Qt::LeftButton, {}, {5, 5});
        settle();
        ASSERT_EQ(done.count(), 1);
        EXPECT_FALSE(done.at(0).at(1).toBool());
        EXPECT_EQ(nav->depth(), 1);
    }

    // A confirmation dismissed by the barrier is false; confirmed it is true.
    OrvanePromise *confirm = modals.showOrvaneConfirm(nav, {{QStringLiteral("title"), QStringLiteral("删除？")}});
    QSignalSpy confirmed(confirm, &OrvanePromise::settledWith);
    settle();
    qobject_cast<OrvaneModalRoute *>(top())->barrierTapped();
    settle();
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0), QVariant(false));
    confirm = modals.showOrvaneConfirm(nav, {{QStringLiteral("title"), QStringLiteral("删除？")}});
    QSignalSpy yes(confirm, &OrvanePromise::settledWith);
    settle();
    top()->close(true);
    settle();
    ASSERT_EQ(yes.count(), 1);
    EXPECT_EQ(yes.at(0).at(0), QVariant(true));

    // Not dismissible: the barrier does nothing, the close button still closes.
    OrvanePromise *strict = modals.showOrvaneDialog(
        nav, {{QStringLiteral("title"), QStringLiteral("须知")}, {QStringLiteral("barrierDismissible"), false}});
    QSignalSpy strictDone(strict, &OrvanePromise::settledWith);
    settle();
    QTest::mouseClick(window, Qt::LeftButton, {}, {5, 5});
    settle();
    EXPECT_EQ(strictDone.count(), 0);
    top()->maybePop();
    settle();
    EXPECT_EQ(strictDone.count(), 1);
}

TEST_F(KitWindowTest, TapDebounceAndTapsOnCoveredRoutes)
{
    call("pushDetail");
    auto *button = top()->findChild<QQuickItem *>(QStringLiteral("detail-button"));
    ASSERT_TRUE(button);
    struct Step {
        qint64 afterMs;
        int taps;
    } steps[] = {{0, 1}, {150, 1}, {220, 2}, {100, 2}, {130, 3}};
    for (const Step &s : steps) {
        clock.advance(s.afterMs);
        QTest::mouseClick(window, Qt::LeftButton, {}, {20, 20});
        QCoreApplication::processEvents();
        EXPECT_EQ(nav->property("taps").toInt(), s.taps) << s.afterMs;
    }

    // Under a dialog the page is not the top route: its taps are dropped.
    OrvaneModals modals;
    modals.showOrvaneDialog(nav, {{QStringLiteral("title"), QStringLiteral("对话框")}});
    settle();
    QMetaObject::invokeMethod(button, "activate");
    EXPECT_EQ(nav->property("taps").toInt(), 3);
}

TEST_F(KitWindowTest, SheetClosesSpringsBackAndRecoversFromARefusedPop)
{
    nav->setProperty("sheetSaving", false);
    struct Case {
        double drag, velocity;
        bool closes;
    } cases[] = {{160, 0, true}, {110, 0, false}, {40, 800, true}, {200, -300, false}};
    for (const Case &c : cases) {
        OrvanePromise *promise = openSheet();
        QSignalSpy done(promise, &OrvanePromise::settledWith);
        auto *zone = top()->findChild<ElasticSheetController *>(QStringLiteral("vurire-sheet-drag-zone"));
        ASSERT_TRUE(zone);
        ASSERT_NEAR(zone->panelHeight(), 400, 0.5); // half of the 800 px window
        zone->dragStart();
        zone->dragUpdate(c.drag);
        EXPECT_EQ(zone->displacement(), c.drag);
        zone->dragEnd(c.velocity);
        settle(800);
        EXPECT_EQ(done.count(), c.closes ? 1 : 0) << c.drag << " " << c.velocity;
        if (!c.closes) {
            EXPECT_EQ(zone->displacement(), 0);
            top()->dismiss();
            settle();
        }
        EXPECT_EQ(nav->depth(), 1);
    }

    // A real drag on the handle with the mouse closes it as well.
    OrvanePromise *promise = openSheet();
    QSignalSpy dragged(promise, &OrvanePromise::settledWith);
    auto *zone = top()->findChild<ElasticSheetController *>(QStringLiteral("vurire-sheet-drag-zone"));
    const QPoint handle = zone->mapToScene({60, 10}).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, handle);
    for (int dy = 20; dy <= 200; dy += 20) {
        clock.advance(16);
        QTest::mouseMove(window, handle + QPoint(0, dy));
    }
    clock.advance(300);
    QTest::mouseRelease(window, Qt::LeftButton, {}, handle + QPoint(0, 200));
    settle(800);
    EXPECT_EQ(dragged.count(), 1);
}

TEST_F(KitWindowTest, RefusedSheetPopSpringsBackAndTakesTheNextDrag)
{
    // While saving, the guard on the sheet refuses the pop without a question.
    openSheet();
    auto *sheetRoute = top();
    auto *zone = sheetRoute->findChild<ElasticSheetController *>(QStringLiteral("vurire-sheet-drag-zone"));
    ASSERT_TRUE(zone);
    zone->dragStart();
    zone->dragUpdate(300);
    zone->dragEnd(0);
    EXPECT_TRUE(zone->closing());
    settle(800);
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_EQ(top(), sheetRoute);
    EXPECT_FALSE(zone->closing());
    EXPECT_EQ(zone->displacement(), 0); // back at rest, not below the window's edge
    // The next drag moves the sheet again.
    zone->dragStart();
    zone->dragUpdate(50);
    EXPECT_EQ(zone->displacement(), 50);
    zone->dragEnd(0);
    settle(800);
    // Once saving is over, the same drag closes it.
    nav->setProperty("sheetSaving", false);
    zone->dragStart();
    zone->dragUpdate(300);
    zone->dragEnd(0);
    settle(800);
    EXPECT_EQ(nav->depth(), 1);
}

} // namespace
} // namespace orvane
