#include "chart_view_fixture.h"

#include "shared/design/motion/spring_curve.h"

namespace orvane::settings::test {
namespace {

using ChartScheduleTest = ChartViewTest;

TEST_F(ChartScheduleTest, HeightFollowsTheWidthAndAnEmptyChartIsNothing)
{
    struct Case {
        double width;
        QSizeF size;
    } cases[] = {{200, {200, 228}}, {400, {400, 294}}, {0, {320, 252.8}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        CacheStockingChart *view = chart(localCard(), c.width);
        EXPECT_NEAR(view->chartSize().width(), c.size.width(), 1e-9);
        EXPECT_NEAR(view->chartSize().height(), c.size.height(), 1e-9);
        EXPECT_NEAR(view->width(), c.size.width(), 1e-9);
        EXPECT_NEAR(view->height(), c.size.height(), 1e-9); // the page lays it out by its implicit size
        EXPECT_EQ(view->labelCells().size(), 6);
        EXPECT_TRUE(view->playArea()->isVisible());
    }

    CacheStockingChart *empty = chart({}, 0);
    EXPECT_EQ(empty->chartSize(), QSizeF(0, 0));
    EXPECT_EQ(empty->width(), 0);
    EXPECT_EQ(empty->height(), 0);
    EXPECT_TRUE(empty->labelCells().isEmpty());
    EXPECT_FALSE(empty->playArea()->isVisible());
    EXPECT_FALSE(empty->legsLayer()->isVisible());
    EXPECT_FALSE(empty->axesLayer()->isVisible());

    // Filled later, it takes its size; emptied again, it gives it back.
    empty->setInput(localCard());
    EXPECT_NEAR(empty->height(), 252.8, 1e-9);
    EXPECT_EQ(empty->labelCells().size(), 6);
    empty->setInput({});
    EXPECT_EQ(empty->height(), 0);
    EXPECT_TRUE(empty->labelCells().isEmpty());
}

// The legs rise over 780 ms, one after another, while idle sway runs on its
// 50 ms timer alone; then only that timer ticks, repainting the legs and
// never the axes.
TEST_F(ChartScheduleTest, RisesThenSwaysOnTheIdleTimerAlone)
{
    CacheStockingChart *view = chart(localCard());
    const std::vector<double> targets = view->targetLevels();
    ASSERT_EQ(targets.size(), 6u);
    EXPECT_EQ(targets[5], 0.0);
    EXPECT_EQ(view->currentLevels(), std::vector<double>(6, 0.0));
    EXPECT_TRUE(view->levelsAnimating());
    EXPECT_TRUE(view->idleTimerRunning());
    EXPECT_FALSE(view->tickerRunning());

    clock.advance(200);
    const std::vector<double> early = view->currentLevels();
    EXPECT_GT(early[0], 0.0);
    EXPECT_LT(early[3] / targets[3], early[0] / targets[0]); // later legs start later

    clock.advance(600);
    EXPECT_FALSE(view->levelsAnimating());
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(view->currentLevels()[i], targets[i], 1e-9) << i;

    const int idle = view->idleTicks();
    const int legs = view->legsRepaints();
    const int axes = view->axesRepaints();
    for (int step = 0; step < 20; ++step) {
        clock.advance(25);
        EXPECT_FALSE(view->tickerRunning() && view->idleTimerRunning());
    }
    EXPECT_EQ(view->idleTicks() - idle, 10);
    EXPECT_EQ(view->legsRepaints() - legs, 10);
    EXPECT_EQ(view->axesRepaints(), axes);
    EXPECT_EQ(view->physicsTicks(), 0);
    EXPECT_GT(view->rig().idleTime(), 0.49);
    EXPECT_EQ(clock.activeTimerCount(), 1);
}

TEST_F(ChartScheduleTest, ReducedMotionShowsTheLevelsAtOnceAndAsksForNoFrames)
{
    AmbientMotion::setPlatformDisablesAnimations(true);
    CacheStockingChart *view = chart(localCard());
    EXPECT_EQ(view->currentLevels(), view->targetLevels());
    EXPECT_FALSE(view->levelsAnimating());
    EXPECT_FALSE(view->tickerRunning());
    EXPECT_FALSE(view->idleTimerRunning());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_FALSE(frameScheduled());

    // A data change snaps; a poke on a label moves nothing on screen.
    CacheStockingChartInput more = localCard();
    more.data[2].bytes *= 20;
    view->setInput(more);
    EXPECT_EQ(view->currentLevels(), view->targetLevels());
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      px(view->labelCells()[5]->mapToScene(view->labelCells()[5]->boundingRect().center())));
    const int legs = view->legsRepaints();
    clock.advance(10'000);
    EXPECT_EQ(view->physicsTicks(), 0);
    EXPECT_EQ(view->idleTicks(), 0);
    EXPECT_EQ(view->legsRepaints(), legs);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_FALSE(frameScheduled());
}

// Each gate stops both the timer and the ticker; opening it brings back idle
// sway only, and under reduced motion nothing at all.
TEST_F(ChartScheduleTest, TheBackgroundAHiddenChartAndAHiddenWindowStopEverything)
{
    CacheStockingChart *view = chart(localCard());
    clock.advance(800);
    struct Gate {
        const char *what;
        std::function<void()> close;
        std::function<void()> open;
    };
    const Gate gates[] = {
        {"background", [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended); },
         [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }},
        {"inactive", [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive); },
         [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }},
        {"hidden", [&] { view->setVisible(false); }, [&] { view->setVisible(true); }},
        {"window hidden", [&] { window->hide(); },
         [&] {
             window->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
         }},
    };
    for (const bool ambient : {true, false}) {
        AmbientMotion::setPlatformDisablesAnimations(!ambient);
        for (const Gate &g : gates) {
            SCOPED_TRACE(std::string(g.what) + (ambient ? " with motion" : " with reduced motion"));
            // A poke leaves a spring moving: the ticker runs (only with motion).
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, px(onLeg(view, 1, 0.5, 0.5)));
            QTest::mouseMove(window.get(), QPoint(470, 410)); // a hovered leg leans: no rest
            EXPECT_EQ(view->tickerRunning(), ambient);
            g.close();
            EXPECT_FALSE(view->tickerRunning());
            EXPECT_FALSE(view->idleTimerRunning());
            EXPECT_EQ(clock.activeTimerCount(), 0);
            const int ticks = view->physicsTicks() + view->idleTicks();
            clock.advance(3000);
            EXPECT_EQ(view->physicsTicks() + view->idleTicks(), ticks);
            g.open();
            EXPECT_EQ(view->idleTimerRunning(), ambient && view->rig().isPureIdle());
            clock.advance(3000); // every spring settles
            EXPECT_FALSE(view->tickerRunning());
            EXPECT_EQ(view->idleTimerRunning(), ambient);
            EXPECT_EQ(clock.activeTimerCount(), ambient ? 1 : 0);
        }
    }
}

// The rise waits behind a closed gate and goes on from where it stood.
TEST_F(ChartScheduleTest, TheRiseWaitsWhileTheChartIsNotShown)
{
    CacheStockingChart *view = chart(localCard());
    clock.advance(200);
    const std::vector<double> halfway = view->currentLevels();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
    EXPECT_FALSE(frameScheduled());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(2000);
    EXPECT_EQ(view->currentLevels(), halfway);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(view->levelsAnimating());
    clock.advance(300);
    EXPECT_TRUE(view->levelsAnimating()); // 580 ms of the 780 are left
    clock.advance(300);
    EXPECT_FALSE(view->levelsAnimating());
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(view->currentLevels()[i], view->targetLevels()[i], 1e-9) << i;
}

TEST_F(ChartScheduleTest, ADataChangeMovesFromTheShownLevelsIn540MsAndEqualDataStartsNothing)
{
    CacheStockingChart *view = chart(localCard());
    clock.advance(1000);
    const std::vector<double> before = view->currentLevels();

    // Equal data as new objects: nothing starts, nothing is kicked.
    const int version = view->levelsVersion();
    const int legs = view->legsRepaints();
    view->setInput(localCard());
    CacheStockingChartInput relabelled = localCard();
    relabelled.data[0].color = 0xFF000000;
    view->setInput(relabelled);
    EXPECT_EQ(view->levelsVersion(), version);
    EXPECT_FALSE(view->levelsAnimating());
    EXPECT_TRUE(view->rig().isPureIdle());
    EXPECT_EQ(view->legsRepaints(), legs);

    CacheStockingChartInput grown = localCard();
    grown.data[0].bytes *= 3; // a new ceiling: every stocking moves
    view->setInput(grown);
    const std::vector<double> targets = view->targetLevels();
    EXPECT_EQ(view->levelsVersion(), version + 1);
    EXPECT_EQ(view->currentLevels(), before); // at 0 ms: where they were
    EXPECT_TRUE(view->tickerRunning());       // every leg was kicked
    EXPECT_FALSE(view->idleTimerRunning());
    for (const LegPhysics &l : view->rig().legs())
        EXPECT_NE(l.jiggle.velocity, 0.0);

    clock.advance(270);
    // The shared ticker's last frame before 270 ms is at 264 ms.
    const double progress = 264.0 / 540.0;
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const double expected = before[i] + (targets[i] - before[i]) * SpringCurve::cascade.transform(progress);
        EXPECT_NEAR(view->currentLevels()[i], std::clamp(expected, 0.0, 0.9), 1e-9);
    }
    EXPECT_NE(view->currentLevels()[3], before[3]);
    clock.advance(274); // the end at 540 ms falls on the frame at 544 ms
    EXPECT_FALSE(view->levelsAnimating());
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(view->currentLevels()[i], targets[i], 1e-9) << i;
}

// A new look bakes a new atlas; the one it replaces goes only after a frame
// was drawn with the new one, and the legs repaint when it lands.
TEST_F(ChartScheduleTest, ANewLookSwapsTheAtlasAndReleasesTheOldOneAfterTheNextFrame)
{
    CacheStockingChart *view = chart(localCard());
    const LegBakeAtlas *first = view->atlasCache().current();
    ASSERT_TRUE(first);
    // Shared with the observer: the chart's own atlas is released at tear-down, after this test.
    auto released = std::make_shared<std::vector<const LegBakeAtlas *>>();
    view->atlasCache().setReleaseObserver([released](const LegBakeAtlas *atlas) { released->push_back(atlas); });
    const std::vector<double> levels = view->currentLevels();
    const int legs = view->legsRepaints();
    const int axes = view->axesRepaints();

    CacheStockingLook look = view->look();
    look.skinStyle = StockingChartStyle::porcelain;
    view->setLook(look);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->atlasCache().current() != first; }, 20000));
    EXPECT_GT(view->legsRepaints(), legs);
    EXPECT_EQ(view->axesRepaints(), axes);
    EXPECT_EQ(view->currentLevels(), levels); // the look leaves the levels alone
    EXPECT_TRUE(released->empty());
    nextFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !released->empty(); }, 5000));
    EXPECT_EQ(*released, std::vector{first});
}

} // namespace
} // namespace orvane::settings::test
