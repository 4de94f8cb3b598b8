// The viewer's thresholds with synthesised input: the swipe-down that closes,
// the pinch that closes or springs back, double tap, the counter line.
#include "features/attachments/presentation/viewer/viewer_gestures.h"

#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

namespace orvane {
namespace {

AttachmentMeta image(const QString &id, qint64 size, bool expired = false)
{
    AttachmentMeta m;
    m.id = id;
    m.fileName = id + QStringLiteral(".png");
    m.mimeType = QStringLiteral("image/png");
    m.mediaKind = AttachmentMediaKind::image;
    m.byteSize = size;
    m.originalExpired = expired;
    return m;
}

class ViewerStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sizes are chosen for the info line: 2048 bytes read as 2.0 KB and 5 << 20, which is
        // 5242880, as 5.0 MB. The third image has an expired original.
        state.show(QStringLiteral("orv-1"), {image("a", 2048), image("b", 5 << 20), image("c", 10, true)}, 0);
    }
    // One finger from (100, 100) to (100 + dx, 100 + dy) in small steps, then released.
    void swipe(qreal dx, qreal dy, bool release = true)
    {
        // Without release the finger stays down. The caller has to end the gesture with pointerUp
        // or pointerCancel before the next swipe, or its press counts as a second finger.
        state.pointerDown(100, 100);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i)
            state.pointerMove(100 + dx * i / steps, 100 + dy * i / steps);
        if (release)
            state.pointerUp();
    }
    AttachmentViewerState state;
};

TEST_F(ViewerStateTest, InfoLineCountsOnlyWithSeveralImages)
{
    EXPECT_EQ(state.infoLine(), QStringLiteral("1 / 3 · 2.0 KB"));
    state.pageChanged(1);
    EXPECT_EQ(state.infoLine(), QStringLiteral("2 / 3 · 5.0 MB"));
    state.pageChanged(2);
    EXPECT_EQ(state.infoLine(), QStringLiteral("3 / 3 · 仅缩略图（原图已过期）"));
    // A start index of 5 in a list of one falls back to 0. A single image has no counter, and 1023
    // bytes is just short of a KB.
    state.show(QStringLiteral("orv-1"), {image("solo", 1023)}, 5);
    EXPECT_EQ(state.index(), 0);
    EXPECT_EQ(state.infoLine(), QStringLiteral("1023 B"));
}

// A swipe down moves the page every frame: only the drag's own values are
// signalled then, not the list or the page shown.
TEST_F(ViewerStateTest, EachConcernSignalsOnlyWhenItsValuesChange)
{
    QSignalSpy images(&state, &AttachmentViewerState::imagesChanged);
    QSignalSpy current(&state, &AttachmentViewerState::currentChanged);
    QSignalSpy bars(&state, &AttachmentViewerState::barsChanged);
    QSignalSpy drag(&state, &AttachmentViewerState::dragChanged);
    QSignalSpy zoom(&state, &AttachmentViewerState::zoomChanged);
    // Steps of 6: the moves to 6 and 12 are still within the slop, so the drag runs from 18 to 60,
    // which is eight moves.
    swipe(0, 60, false);
    EXPECT_GE(drag.size(), 5);
    EXPECT_EQ(bars.size(), 1) << "the bars hide once as the drag starts";
    EXPECT_EQ(images.size() + current.size() + zoom.size(), 0);
    // 60 is short of the closing distance, so the release takes the page back to rest.
    state.pointerUp();
    EXPECT_EQ(state.dragOffset(), 0);

    // The spring back has signalled the drag as well; only what follows should be counted.
    drag.clear();
    state.pageChanged(1);
    EXPECT_EQ(current.size(), 1);
    state.doubleTap(1, 50, 50);
    EXPECT_EQ(zoom.size(), 1);
    EXPECT_EQ(images.size() + drag.size(), 0);
    state.show(QStringLiteral("orv-1"), {image("x", 1), image("y", 2), image("z", 3)}, 1);
    EXPECT_EQ(images.size(), 1) << "a new list as long as the old one";
    // The index was 1 before and is 1 again, but another image is behind it, so the current page
    // is signalled all the same.
    EXPECT_EQ(current.size(), 2);
}

TEST_F(ViewerStateTest, SwipeDownClosesFrom110AndSpringsBackBelow)
{
    struct Case {
        qreal dx, dy;
        bool drags, closes;
    };
    // A drag starts beyond 12 and closes from 110. In the sideways case the finger goes down 110
    // and across 100: being the larger part is not enough, the pull has to be clearly downwards.
    const Case cases[] = {
        {0, 109, true, false},   {0, 110, true, true},     {0, 12, false, false},
        {0, 13, true, false},    {100, 110, false, false}, // mostly sideways: paging, not a swipe
        {0, -200, false, false},                           // upwards
        {0, 900, true, true},                              // clamped at 460
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("dx %1 dy %2").arg(c.dx).arg(c.dy).toStdString());
        // A new state for each case, so that no offset or finger is carried over.
        AttachmentViewerState s;
        s.show(QStringLiteral("orv-1"), {image("a", 1)}, 0);
        QSignalSpy closed(&s, &AttachmentViewerState::closeRequested);
        s.pointerDown(100, 100);
        for (int i = 1; i <= 10; ++i)
            s.pointerMove(100 + c.dx * i / 10, 100 + c.dy * i / 10);
        // Checked with the finger still down, since the release ends the drag whether it closes or
        // not.
        EXPECT_EQ(s.dragging(), c.drags);
        EXPECT_LE(s.dragOffset(), AttachmentViewerState::kMaxDrag);
        EXPECT_EQ(s.barsVisible(), !c.drags);
        s.pointerUp();
        EXPECT_EQ(closed.size(), c.closes ? 1 : 0);
        EXPECT_FALSE(s.dragging());
        if (!c.closes) {
            EXPECT_EQ(s.dragOffset(), 0);
        }
    }
}

TEST_F(ViewerStateTest, BackdropFadesWithThePull)
{
    swipe(0, 230, false);
    // 230 is half of the largest drag of 460, so half of the 0.72 fade applies: 1 - 0.36 = 0.64. A
    // pull of 900 is held at 460 and gives 0.28, the darkest backdrop a drag leaves.
    EXPECT_DOUBLE_EQ(state.backdropOpacity(), 1 - 0.72 * 0.5);
    state.pointerCancel();
    EXPECT_DOUBLE_EQ(state.backdropOpacity(), 1);
    swipe(0, 900, false);
    EXPECT_DOUBLE_EQ(state.backdropOpacity(), 1 - 0.72);
}

TEST_F(ViewerStateTest, SecondFingerEndsTheSwipeAndCancelNeverCloses)
{
    QSignalSpy closed(&state, &AttachmentViewerState::closeRequested);
    // 200 is past the closing distance, so a plain release would close here; the second finger
    // takes that away.
    swipe(0, 200, false);
    ASSERT_TRUE(state.dragging());
    state.pointerDown(300, 300); // a second finger: the pinch takes over
    EXPECT_FALSE(state.dragging());
    EXPECT_EQ(state.dragOffset(), 0);
    state.pointerMove(100, 400); // moves with two fingers do not drag
    EXPECT_FALSE(state.dragging());
    // One release for each finger; neither may close with what is left of the swipe.
    state.pointerUp();
    state.pointerUp();
    EXPECT_EQ(closed.size(), 0);

    swipe(0, 300, false);
    state.pointerCancel();
    EXPECT_EQ(closed.size(), 0);
    EXPECT_EQ(state.dragOffset(), 0);
}

TEST_F(ViewerStateTest, ZoomedPagePansInsteadOfSwiping)
{
    state.setTransform(0, 1.5, -40, -40);
    EXPECT_TRUE(state.panEnabled());
    swipe(0, 300);
    EXPECT_FALSE(state.dragging());
    EXPECT_EQ(state.dragOffset(), 0);
    // A scale of 1.02 is too close to the fitted size to count as zoomed, so there is nothing to
    // pan and the swipe works again.
    state.setTransform(0, 1.02, 0, 0);
    EXPECT_FALSE(state.panEnabled());
    swipe(0, 300, false);
    EXPECT_TRUE(state.dragging());
}

TEST_F(ViewerStateTest, PinchEndClosesSpringsBackOrStays)
{
    struct Case {
        qreal scale;
        bool closes;
        bool springs;
    };
    // Each pair sits on a boundary: below 0.72 closes, from 0.72 to just under 0.999 springs back,
    // and from 0.999 the scale stays as it is.
    const Case cases[] = {{0.5, true, false},   {0.719, true, false},  {0.72, false, true},
                          {0.998, false, true}, {0.999, false, false}, {3, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        AttachmentViewerState s;
        s.show(QStringLiteral("orv-1"), {image("a", 1)}, 0);
        QSignalSpy closed(&s, &AttachmentViewerState::closeRequested);
        QSignalSpy spring(&s, &AttachmentViewerState::springBack);
        s.interactionStarted();
        s.setTransform(0, c.scale, 5, 5);
        // Only the end of the interaction judges the scale; until then the page may be smaller
        // than its fitted size.
        s.interactionEnded();
        EXPECT_EQ(closed.size(), c.closes ? 1 : 0);
        EXPECT_EQ(spring.size(), c.springs ? 1 : 0);
        if (c.springs) {
            // The stored transform is reset together with the signal, so the state does not wait
            // for an animation to report back.
            EXPECT_TRUE(s.transformFor(0).isIdentity());
        } else if (!c.closes) {
            EXPECT_DOUBLE_EQ(s.currentScale(), c.scale);
        }
    }
    // The zoom area's limits.
    state.setTransform(0, 10, 0, 0);
    EXPECT_DOUBLE_EQ(state.currentScale(), 6);
    state.setTransform(0, 0.1, 0, 0);
    EXPECT_DOUBLE_EQ(state.currentScale(), 0.5);
}

TEST_F(ViewerStateTest, DoubleTapZoomsAboutTheTapAndResetsAZoomedPage)
{
    state.doubleTap(0, 200, 100);
    const auto t = state.transformFor(0);
    // With 2.5 about (200, 100) the offsets are 200 - 500 = -300 and 100 - 250 = -150.
    EXPECT_DOUBLE_EQ(t.scale, 2.5);
    // The tapped point stays where it was: 200 * 2.5 + x == 200.
    EXPECT_DOUBLE_EQ(200 * t.scale + t.x, 200);
    EXPECT_DOUBLE_EQ(100 * t.scale + t.y, 100);
    state.doubleTap(0, 10, 10);
    EXPECT_TRUE(state.transformFor(0).isIdentity());
    state.setTransform(0, 1.2, 0, 0); // 1.2 is not "zoomed" for a double tap
    state.doubleTap(0, 0, 0);
    EXPECT_DOUBLE_EQ(state.currentScale(), 2.5);
}

// The page draws currentTransform: a pan at an unchanged scale and the
// reset of a page left behind must both reach it.
TEST_F(ViewerStateTest, TheShownTransformIsSignalledOnEveryPanAndPageChange)
{
    QSignalSpy moved(&state, &AttachmentViewerState::transformChanged);
    state.setTransform(0, 2, -10, -10);
    state.setTransform(0, 2, -30, -12);
    EXPECT_EQ(moved.size(), 2);
    EXPECT_EQ(state.currentTransform(), (ViewerTransform{2, -30, -12}));
    state.setTransform(0, 2, -30, -12);
    EXPECT_EQ(moved.size(), 2) << "nothing moved";
    state.pageChanged(1);
    EXPECT_EQ(moved.size(), 3);
    EXPECT_EQ(state.currentTransform(), ViewerTransform{});
}

TEST_F(ViewerStateTest, ScrollZoomKeepsThePointerPointAndStopsAtTheLimits)
{
    // A minimum of 1 replaces the default 0.5, so zooming out ends at the fitted size.
    state.setMinScale(1);
    state.setMaxScale(5);
    state.zoomAt(0, 2, 300, 200);
    auto t = state.transformFor(0);
    EXPECT_DOUBLE_EQ(t.scale, 2);
    EXPECT_DOUBLE_EQ(300 * t.scale + t.x, 300);
    EXPECT_DOUBLE_EQ(200 * t.scale + t.y, 200);
    // Zooming on at another point keeps that point too.
    state.zoomAt(0, 1.5, 100, 50);
    t = state.transformFor(0);
    const qreal u = (100 - (-300)) / 2.0; // the picture point under (100, 50) before the step
    EXPECT_DOUBLE_EQ(u * t.scale + t.x, 100);
    // 1.15 to the 30th is about 66, far more than either limit needs, so both loops end on the
    // limit.
    for (int i = 0; i < 30; ++i)
        state.zoomAt(0, 1.15, 100, 50);
    EXPECT_DOUBLE_EQ(state.currentScale(), 5);
    for (int i = 0; i < 30; ++i)
        state.zoomAt(0, 1 / 1.15, 100, 50);
    // The scale alone is not enough: the offsets must be zero too, although the zoom was about
    // (100, 50).
    EXPECT_TRUE(state.transformFor(0).isIdentity()) << "back at the fitted size, at rest";
    // A pinch is held within the same limits, and so is a double tap.
    state.setTransform(0, 9, 0, 0);
    EXPECT_DOUBLE_EQ(state.currentScale(), 5);
    state.setTransform(0, 0.3, 0, 0);
    EXPECT_DOUBLE_EQ(state.currentScale(), 1);
    state.setMaxScale(2);
    // Page 1 is not the one shown, hence scaleOf(1). The usual 2.5 of a double tap is cut to the
    // maximum of 2.
    state.doubleTap(1, 0, 0);
    EXPECT_DOUBLE_EQ(state.scaleOf(1), 2);
}

TEST_F(ViewerStateTest, APinchKeepsThePointUnderTheFingersAndHoldsTheLimits)
{
    const ViewerTransform start{2, -300, -200};
    // The picture point under the centre (100, 50) when the pinch began.
    const qreal u = (100 - start.x) / start.scale, v = (50 - start.y) / start.scale;
    // Every factor is relative to start, not to the step before: 1.5 gives 3 and 0.7 gives 1.4,
    // while 4.0 would give 8 and is held at 6, and 0.1 would give 0.2 and is held at 0.5. The
    // point must stay put at the limits as well.
    for (const qreal factor : {1.5, 0.7, 4.0, 0.1}) {
        SCOPED_TRACE(factor);
        state.pinch(0, start, factor, 100, 50);
        const auto t = state.transformFor(0);
        EXPECT_DOUBLE_EQ(t.scale, std::clamp(2 * factor, 0.5, 6.0));
        EXPECT_NEAR(u * t.scale + t.x, 100, 1e-9);
        EXPECT_NEAR(v * t.scale + t.y, 50, 1e-9);
    }
}

TEST_F(ViewerStateTest, LeavingAPageResetsItAndTapsToggleTheBar)
{
    state.setTransform(0, 3, -10, -10);
    state.pageChanged(1);
    EXPECT_EQ(state.index(), 1);
    EXPECT_TRUE(state.transformFor(0).isIdentity());
    // currentScale() now speaks of page 1, which was never zoomed.
    EXPECT_DOUBLE_EQ(state.currentScale(), 1);
    state.toggleBars();
    EXPECT_FALSE(state.barsVisible());
    state.toggleBars();
    EXPECT_TRUE(state.barsVisible());
}

} // namespace
} // namespace orvane
