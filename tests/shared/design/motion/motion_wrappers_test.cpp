/*
 * Checks the four motion wrappers, first through their static frame functions and then as live
 * items on the manual clock. Properties are set before complete() runs the QML creation hooks,
 * since completion is what starts the motion. From there the clock moves the frame until it is at
 * rest and the shared timer is gone. The wrappers differ in how they meet a gate that closes
 * midway: an entrance slide jumps to rest, while a cascade item that has started plays on. The
 * last test goes through QML to check size and geometry.
 */
#include "motion_fixture.h"
#include "shared/design/motion/entrance_slide.h"
#include "shared/design/motion/pop_in.h"
#include "shared/design/motion/shake_x.h"
#include "shared/design/motion/spring_cascade.h"
#include "shared/design/motion/spring_curve.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>

namespace orvane {
namespace {

using test::MotionTest;

class MotionWrappersTest : public MotionTest {};

// ---- EntranceSlide ----------------------------------------------------------

TEST_F(MotionWrappersTest, EntranceFramesFadeGrowAndSlideIntoPlace)
{
    const QPointF offset(0, 24);
    const MotionFrame start = EntranceSlide::frameAt(0.0, offset);
    EXPECT_EQ(start.opacity, 0.0);
    EXPECT_DOUBLE_EQ(start.scale, 0.96);
    EXPECT_EQ(start.offset, offset);

    // One eased value drives all three parts. With v near 0.929 the scale is about 0.997 and the
    // remaining offset about 1.7 px.
    const double v = SpringCurve::entrance.transform(0.5);
    const MotionFrame mid = EntranceSlide::frameAt(0.5, offset);
    EXPECT_DOUBLE_EQ(mid.opacity, v);
    EXPECT_DOUBLE_EQ(mid.scale, 0.96 + 0.04 * v);
    EXPECT_DOUBLE_EQ(mid.offset.y(), 24 * (1 - v));

    // Past the overshoot the opacity is capped; at 1 the child is at rest.
    EXPECT_LE(EntranceSlide::frameAt(0.8, offset).opacity, 1.0);
    EXPECT_TRUE(EntranceSlide::frameAt(1.0, offset).isRest());
}

TEST_F(MotionWrappersTest, EntrancePlaysOnceThenRestsWithNoTimer)
{
    auto item = std::make_unique<EntranceSlide>();
    item->setOffset({0, 10});
    item->setDuration(340);
    // The offset and duration must be in place first, because the entrance begins inside
    // complete().
    item = complete(std::move(item));
    EXPECT_TRUE(item->isAnimating());
    EXPECT_EQ(item->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(item->scale(), 0.96);

    clock.advance(170);
    EXPECT_GT(item->opacity(), 0.5);
    // 170 + 180 = 350 ms, just past the 340 ms duration, so the last tick lands on the resting
    // frame.
    clock.advance(180);
    EXPECT_TRUE(item->frame().isRest());
    EXPECT_EQ(item->opacity(), 1.0);
    EXPECT_EQ(clock.activeTimerCount(), 0);

    // New values on the same item replay nothing.
    item->setOffset({0, 24});
    item->setDuration(500);
    EXPECT_FALSE(item->isAnimating());
    EXPECT_TRUE(item->frame().isRest());
}

TEST_F(MotionWrappersTest, EntranceWithAccentsOffShowsTheChildAsIs)
{
    // The gate closes before completion, so the item must never show its transparent first frame.
    AmbientMotion::setPlatformDisablesAnimations(true);
    auto item = complete(std::make_unique<EntranceSlide>());
    EXPECT_FALSE(item->isAnimating());
    EXPECT_TRUE(item->frame().isRest());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(MotionWrappersTest, EntranceStopsAtRestWhenTheGateClosesMidway)
{
    auto item = complete(std::make_unique<EntranceSlide>());
    clock.advance(100);
    ASSERT_FALSE(item->frame().isRest());
    AmbientMotion::setPlatformDisablesAnimations(true);
    // No time passes and no events run in between, so the jump to rest happens inside the setter's
    // notification.
    EXPECT_TRUE(item->frame().isRest());
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // Opening the gate again does not replay it.
    AmbientMotion::setPlatformDisablesAnimations(false);
    EXPECT_FALSE(item->isAnimating());
    EXPECT_TRUE(item->frame().isRest());
}

// ---- SpringCascade ----------------------------------------------------------

TEST_F(MotionWrappersTest, CascadeDelayIsTwelveStepsAtMost)
{
    struct Case {
        int index;
        qint64 delay;
    };
    // The index is clamped to 0..12 before it is multiplied: 12 · 40 = 480 ms, and index 40 gets
    // the same delay. Long lists therefore don't keep late items waiting, and a negative index
    // means no wait.
    for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{1, 40}, Case{12, 480}, Case{40, 480}})
        EXPECT_EQ(SpringCascade::delayFor(c.index, 40), c.delay) << "index " << c.index;
}

TEST_F(MotionWrappersTest, CascadeWaitsItsDelayThenFadesInWithinFortyFivePercent)
{
    auto item = std::make_unique<SpringCascade>();
    item->setIndex(3);
    item->setStep(45);
    item = complete(std::move(item));
    EXPECT_TRUE(item->isWaiting());
    EXPECT_EQ(item->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(item->frame().offset.y(), 14.0);

    // One millisecond short of the delay, so the start is pinned to exactly 135 ms.
    clock.advance(134);
    EXPECT_FALSE(item->isAnimating());
    clock.advance(1); // 3 · 45 ms
    EXPECT_TRUE(item->isAnimating());

    clock.advance(184); // 46 % of 400 ms: fully opaque, still rising
    EXPECT_EQ(item->opacity(), 1.0);
    EXPECT_GT(item->frame().offset.y(), 0.0);
    // 184 + 220 = 404 ms after the start, just past the 400 ms run.
    clock.advance(220);
    EXPECT_TRUE(item->frame().isRest());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(MotionWrappersTest, CascadeItemWithIndexBelowZeroStartsAtOnce)
{
    auto item = std::make_unique<SpringCascade>();
    item->setIndex(-3);
    item = complete(std::move(item));
    EXPECT_TRUE(item->isAnimating());
    EXPECT_FALSE(item->isWaiting());
}

TEST_F(MotionWrappersTest, CascadeItemRemovedBeforeItsDelayNeverStarts)
{
    auto item = std::make_unique<SpringCascade>();
    item->setIndex(5);
    item = complete(std::move(item));
    // The delay itself uses a timer while the item waits.
    EXPECT_EQ(clock.activeTimerCount(), 1);
    item.reset();
    // Destroying the item has to cancel that delay at once; otherwise it could fire for an object
    // that is gone. The later advance checks that nothing subscribes to the ticker either.
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(1000);
    EXPECT_EQ(FrameTicker::instance().subscriberCount(), 0);
}

TEST_F(MotionWrappersTest, CascadeWithAccentsOffIsOpaqueAndInPlaceFromTheFirstFrame)
{
    AmbientMotion::setPlatformDisablesAnimations(true);
    auto item = std::make_unique<SpringCascade>();
    item->setIndex(4);
    item = complete(std::move(item));
    EXPECT_TRUE(item->frame().isRest());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(MotionWrappersTest, CascadeCompletesAnEntranceThatAlreadyStarted)
{
    auto item = complete(std::make_unique<SpringCascade>());
    clock.advance(100);
    AmbientMotion::setPlatformDisablesAnimations(true);
    // Unlike the entrance slide, the cascade looks at the gate only before it starts, so closing
    // it now changes nothing and the run reaches its natural end.
    EXPECT_TRUE(item->isAnimating());
    clock.advance(400);
    EXPECT_TRUE(item->frame().isRest());
}

// ---- PopIn ------------------------------------------------------------------

TEST_F(MotionWrappersTest, PopOvershootsByItsSpringAndSettlesAtOne)
{
    EXPECT_DOUBLE_EQ(PopIn::scaleAt(0.6, 0), 0.6);
    EXPECT_DOUBLE_EQ(PopIn::scaleAt(0.6, 1), 1.0);
    // The peak has no closed form here, so it is searched in 1001 samples. The curve's top of
    // about 1.079 gives 0.6 + 0.4 · 1.079 ≈ 1.032, inside the tolerance.
    double peak = 0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, PopIn::scaleAt(0.6, i / 1000.0));
    EXPECT_NEAR(peak, 1.03, 0.002); // 7.9 % of the distance past 1
}

TEST_F(MotionWrappersTest, PopReplaysOnlyWhenTheTriggerChanges)
{
    auto item = std::make_unique<PopIn>();
    item->setFrom(0.7);
    item->setTrigger(1);
    item = complete(std::move(item));
    // Completion plays the pop once; the trigger set beforehand only becomes the value that later
    // changes are compared with.
    EXPECT_TRUE(item->isAnimating());
    clock.advance(400);
    EXPECT_EQ(item->scale(), 1.0);

    item->setTrigger(1); // same value: nothing
    EXPECT_FALSE(item->isAnimating());
    item->setTrigger(2);
    EXPECT_TRUE(item->isAnimating());
    EXPECT_DOUBLE_EQ(item->scale(), 0.7); // from `from` again
    clock.advance(400);
    EXPECT_EQ(item->scale(), 1.0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(MotionWrappersTest, PopWithAccentsOffNeverScales)
{
    AmbientMotion::setPlatformDisablesAnimations(true);
    auto item = complete(std::make_unique<PopIn>());
    // The trigger takes text as well as numbers. This is a real change of value, so only the
    // closed gate keeps the item still.
    item->setTrigger(QStringLiteral("next"));
    EXPECT_FALSE(item->isAnimating());
    EXPECT_EQ(item->scale(), 1.0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

// ---- ShakeX -----------------------------------------------------------------

TEST_F(MotionWrappersTest, ShakeSwingsThreeTimesAndEndsExactlyAtRest)
{
    EXPECT_EQ(ShakeX::offsetAt(7, 0), 0.0);
    EXPECT_EQ(ShakeX::offsetAt(7, 1), 0.0);
    // A twelfth of the run is a quarter of the first of three swings, where the sine is 1. What
    // remains is the linear decay: 7 · 11/12 ≈ 6.42.
    EXPECT_NEAR(ShakeX::offsetAt(7, 1.0 / 12), 7 * (1 - 1.0 / 12), 1e-12); // first crest
    int crossings = 0;
    // Samples sit half a step off the grid, so none falls on a zero such as t = 0.5. Three full
    // swings have zeros at 1/6, 2/6, 3/6, 4/6 and 5/6 inside the run, which gives five sign
    // changes.
    for (int i = 1; i < 1000; ++i)
        crossings += (ShakeX::offsetAt(7, (i - 0.5) / 1000.0) > 0) != (ShakeX::offsetAt(7, (i + 0.5) / 1000.0) > 0);
    EXPECT_EQ(crossings, 5); // three full swings
}

TEST_F(MotionWrappersTest, ShakeMovesSidewaysOnlyWhileAccentsAreAllowed)
{
    auto item = complete(std::make_unique<ShakeX>());
    clock.advance(40);
    EXPECT_NE(item->frame().offset.x(), 0.0);
    EXPECT_EQ(item->frame().offset.y(), 0.0);
    clock.advance(460);
    EXPECT_TRUE(item->frame().isRest());

    AmbientMotion::setPlatformDisablesAnimations(true);
    // A new trigger would normally replay the shake; with the gate closed it must leave the item
    // at rest.
    item->setTrigger(5);
    EXPECT_FALSE(item->isAnimating());
    EXPECT_TRUE(item->frame().isRest());
}

// ---- through QML ------------------------------------------------------------

TEST_F(MotionWrappersTest, WrappersMoveTheirChildrenAndTakeTheirSize)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvane.Design\nItem {\n"
                      "  EntranceSlide { objectName: 'slide'; offset: Qt.point(0, 24); duration: 340\n"
                      "    Rectangle { width: 80; height: 30 } }\n"
                      "  ShakeX { objectName: 'shake'; trigger: 1; Rectangle { width: 10; height: 10 } }\n}",
                      QUrl("qrc:/wrappers.qml"));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *slide = root->findChild<EntranceSlide *>("slide");
    ASSERT_TRUE(slide);
    // The wrapper has no size of its own in the QML, so a layout sees the size of the rectangle
    // inside it.
    EXPECT_EQ(slide->implicitWidth(), 80);
    EXPECT_EQ(slide->implicitHeight(), 30);
    EXPECT_TRUE(slide->isAnimating());

    // The offset is a transform of the wrapper: the child lands 24 px lower.
    const QPointF at = slide->mapToItem(static_cast<QQuickItem *>(root.get()), QPointF(40, 15));
    // The mapped point is the centre of the 80 × 30 item. Scaling about the centre leaves it where
    // it is, so the starting scale of 0.96 does not disturb the 24 px.
    EXPECT_NEAR(at.y(), 15 + 24, 0.001);
    clock.advance(500);
    EXPECT_EQ(slide->mapToItem(static_cast<QQuickItem *>(root.get()), QPointF(40, 15)), QPointF(40, 15));
    EXPECT_FALSE(root->findChild<ShakeX *>("shake")->isAnimating());
}

} // namespace
} // namespace orvane
