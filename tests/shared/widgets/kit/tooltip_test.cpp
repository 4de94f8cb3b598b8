/*
 * Checks where a tooltip's bubble is put and when the tooltip is up. The placement tests pass
 * plain rectangles to a static function and need no window. The others load a small QML scene into
 * a real window, send it mouse and key events, and read the result from the tracker found under
 * each tip. The delay runs on a hand-moved clock, so a tip comes up during an advance and not
 * after a real wait. The theme tokens are shared by the whole process, so each window test sets
 * them before it builds the scene and clears them at the end.
 */
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/widgets/tooltip/tooltip_placement.h"
#include "shared/widgets/tooltip/tooltip_tracker.h"
#include "support/manual_clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

using Side = ToolTipPlacement::Side;

// The bubble keeps the gap from the target on the side it takes, stays in the
// window, and never overlaps the target.
TEST(ToolTipPlacement, TakesTheSideWithRoomAndStaysInTheWindow)
{
    // The expected corners follow from a 6 px gap to the target and an 8 px margin to the window.
    // In the first case the target's centre is x = 170, so the bubble starts at 170 - 50 = 120,
    // and its top is 100 - 6 - 30 = 64.
    const QSizeF window(400, 300);
    const QSizeF bubble(100, 30);
    struct Case {
        const char *name;
        QRectF target;
        // True asks for a place to the right or left of the target, false for one above or below
        // it.
        bool beside;
        Side side;
        QPointF topLeft;
    };
    // Clamping moves the bubble only along the target's edge. At the left edge centring gives 20 -
    // 50 = -30, which becomes 8; at the right edge 385 - 50 = 335 becomes 400 - 8 - 100 = 292. The
    // gap on the other axis stays as it was.
    const Case cases[] = {
        {"room above: above, centred", {150, 100, 40, 40}, false, Side::above, {120, 64}},
        {"at the window's top: below", {150, 10, 40, 40}, false, Side::below, {120, 56}},
        {"at the bottom edge: above", {150, 250, 40, 40}, false, Side::above, {120, 214}},
        {"near the left edge: clamped right", {0, 100, 40, 40}, false, Side::above, {8, 64}},
        {"near the right edge: clamped left", {370, 100, 30, 40}, false, Side::above, {292, 64}},
        {"rail icon: to its right", {0, 100, 40, 40}, true, Side::right, {46, 105}},
        {"rail at the right edge: to its left", {360, 100, 40, 40}, true, Side::left, {254, 105}},
        {"rail icon at the top: clamped down", {0, 0, 40, 20}, true, Side::right, {46, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = ToolTipPlacement::compute(window, c.target, bubble, c.beside);
        EXPECT_EQ(p.side, c.side);
        EXPECT_EQ(p.topLeft, c.topLeft);
        // These checks hold for any row added to the table, even one whose expected corner was
        // worked out wrongly.
        const QRectF placed(p.topLeft, bubble);
        EXPECT_FALSE(placed.intersects(c.target));
        EXPECT_TRUE(QRectF(QPointF(0, 0), window).contains(placed));
    }
}

// Neither side has room for the whole bubble: it takes the roomier one.
TEST(ToolTipPlacement, WithoutRoomOnEitherSideTakesTheRoomierOne)
{
    const QSizeF window(400, 120);
    const QSizeF bubble(100, 60);
    EXPECT_EQ(ToolTipPlacement::compute(window, {150, 40, 40, 40}, bubble, false).side, Side::above);
    EXPECT_EQ(ToolTipPlacement::compute(window, {150, 30, 40, 40}, bubble, false).side, Side::below);
    // The bubble is 120 px wide. Here 60 px are free on the left and 100 px on the right; in the
    // next line the target's move by 40 px swaps the two.
    EXPECT_EQ(ToolTipPlacement::compute({200, 300}, {60, 100, 40, 40}, {120, 30}, true).side, Side::right);
    EXPECT_EQ(ToolTipPlacement::compute({200, 300}, {100, 100, 40, 40}, {120, 30}, true).side, Side::left);
}

// A tooltip on a real window, moved by pointer, focus and keys, under a
// hand-moved clock.
const char *kTooltipScene = R"(
import QtQuick
import Orvane.Widgets

Item {
    width: 400
    height: 300
    Item {
        objectName: "top"
        x: 150
        y: 4
        width: 40
        height: 30
        activeFocusOnTab: true
        OrvaneToolTip { objectName: "top-tip"; target: parent; text: "置顶" }
    }
    Pressable {
        id: button
        objectName: "button"
        x: 150
        y: 150
        width: 40
        height: 40
        label: "分享"
    }
    OrvaneToolTip { objectName: "button-tip"; target: button; text: "分享给成员" }
}
)";

class ToolTipWindowTest : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first window is made. The window is a member,
    // built before SetUp runs, so the choice has to be made once for the suite.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void SetUp() override
    {
        AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(Brightness::light)));
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kTooltipScene, QUrl(QStringLiteral("tooltip-test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root);
        window.resize(400, 300);
        // This sets only the visual parent. The unique_ptr still owns the item and has to destroy
        // it before the window goes.
        root->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); // focus needs an active window
        button = root->findChild<QQuickItem *>(QStringLiteral("button"));
        buttonTip = root->findChild<QObject *>(QStringLiteral("button-tip"));
        top = root->findChild<QQuickItem *>(QStringLiteral("top"));
        topTip = root->findChild<QObject *>(QStringLiteral("top-tip"));
        ASSERT_TRUE(button && buttonTip && top && topTip);
    }
    void TearDown() override
    {
        // The items go first, so none of them is left to react when the shared tokens are cleared.
        root.reset();
        AppTheme::appliedTokens().set(std::nullopt);
    }

    static ToolTipTracker *tracker(QObject *tip) { return tip->findChild<ToolTipTracker *>(); }
    // Whether the tip is up (the popup itself stays visible while it fades out).
    static bool shown(QObject *tip) { return tracker(tip)->shown(); }
    void moveTo(QPoint p) { QTest::mouseMove(&window, p); }
    // The bubble's rectangle in window coordinates.
    QRectF bubble(QObject *tip, QQuickItem *target)
    {
        // The tracker gives the position relative to the target, so it is mapped through the
        // target before it is compared with anything in the window.
        const QPointF at = target->mapToScene(tracker(tip)->position());
        return {at, QSizeF(tip->property("width").toReal(), tip->property("height").toReal())};
    }

    test::ManualClock clock; // before the scene: the trackers take their timers from it
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem *button = nullptr, *top = nullptr;
    QObject *buttonTip = nullptr, *topTip = nullptr;
};

TEST_F(ToolTipWindowTest, HoverShowsAfterTheDelayBesideTheTargetAndLeavingHides)
{
    // The pointer starts outside the button, which covers 150 to 190 on both axes, so the next
    // move is a real entry.
    moveTo({20, 250});
    moveTo({170, 170});
    // Stopping 1 ms short and then adding that last millisecond pins the delay exactly.
    clock.advance(ToolTipTracker::defaultDelayMs - 1);
    EXPECT_FALSE(shown(buttonTip));
    clock.advance(1);
    ASSERT_TRUE(shown(buttonTip));
    EXPECT_TRUE(buttonTip->property("visible").toBool());
    const QRectF target = button->mapRectToScene(QRectF(0, 0, 40, 40));
    const QRectF placed = bubble(buttonTip, button);
    EXPECT_FALSE(placed.intersects(target));
    EXPECT_LE(placed.bottom(), target.top()); // room above: above
    EXPECT_NEAR(placed.center().x(), target.center().x(), 0.5);

    moveTo({175, 175}); // moving inside keeps it
    EXPECT_TRUE(shown(buttonTip));
    moveTo({20, 250});
    EXPECT_FALSE(shown(buttonTip));

    // A pass over the target shorter than the delay shows nothing.
    moveTo({170, 170});
    clock.advance(300);
    moveTo({20, 250});
    // A timer that outlived the pointer's leaving would fire within this full delay, so the check
    // after it shows that leaving cancels the wait.
    clock.advance(ToolTipTracker::defaultDelayMs);
    EXPECT_FALSE(shown(buttonTip));
}

TEST_F(ToolTipWindowTest, APressHidesItUntilThePointerHasLeft)
{
    moveTo({170, 170});
    clock.advance(ToolTipTracker::defaultDelayMs);
    ASSERT_TRUE(shown(buttonTip));
    QTest::mousePress(&window, Qt::LeftButton, {}, {170, 170});
    EXPECT_FALSE(shown(buttonTip));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {170, 170});
    // The pointer is still on the button after the release. Neither this move nor two full delays
    // may start a new wait; only leaving and entering again does, as the last part shows.
    moveTo({172, 172});
    clock.advance(2 * ToolTipTracker::defaultDelayMs);
    EXPECT_FALSE(shown(buttonTip));

    moveTo({20, 250});
    moveTo({170, 170});
    clock.advance(ToolTipTracker::defaultDelayMs);
    EXPECT_TRUE(shown(buttonTip));
}

TEST_F(ToolTipWindowTest, KeyboardFocusShowsItAndAKeyOrLeavingFocusHidesIt)
{
    // Focus that does not come from the keyboard shows nothing.
    top->forceActiveFocus();
    // A focus change without a stated reason counts as Qt::OtherFocusReason. The full delay has to
    // pass here, or the check would hold merely because the tip was not yet due.
    clock.advance(ToolTipTracker::defaultDelayMs);
    EXPECT_FALSE(shown(topTip));

    // Tab moves on from the top item, which got the focus above, so the order of these steps
    // matters.
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(button->hasActiveFocus());
    clock.advance(ToolTipTracker::defaultDelayMs);
    EXPECT_TRUE(shown(buttonTip));

    QTest::keyClick(&window, Qt::Key_Backtab);
    ASSERT_TRUE(top->hasActiveFocus());
    // The clock has not moved since the focus left, so the old tip has to go at once, while the
    // new one still waits for its delay.
    EXPECT_FALSE(shown(buttonTip));
    clock.advance(ToolTipTracker::defaultDelayMs);
    ASSERT_TRUE(shown(topTip));
    // At the window's top there is no room above: below, clear of the target.
    const QRectF target = top->mapRectToScene(QRectF(0, 0, 40, 30));
    // The target spans y = 4 to 34, so the bubble has to start at 34 or lower.
    EXPECT_GE(bubble(topTip, top).top(), target.bottom());

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(shown(topTip));
}

} // namespace
} // namespace orvane
