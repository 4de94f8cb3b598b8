/*
 * Sends mouse, touch, keyboard and accessibility input to a stocking chart and checks what it
 * leaves in the leg physics, the page's latch, the haptics and the tap signals. A typical test
 * builds a chart with risen(), aims at a leg or a label cell in window pixels, and reads the state
 * between press and release or right after the release. Two kinds of time are in play: the delays
 * given to QTest space out the input events, while clock.advance() moves the animations on.
 * Because of that, a velocity read straight after a release is still the bare impulse, and a test
 * that reuses a leg first advances the clock to let it settle.
 */
#include "chart_view_fixture.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>
#include <QSignalSpy>

namespace orvane::settings::test {
namespace {

class ChartGesturesTest : public ChartViewTest {
protected:
    // The local card, risen to its levels.
    CacheStockingChart *risen(CacheStockingChartInput input = localCard(), double width = 400)
    {
        // The latch is attached before the clock runs. 1000 ms outlasts the 780 ms rise, so the
        // levels stand still and later changes come from the gestures alone.
        CacheStockingChart *view = chart(input, width);
        view->setLatch(&latch);
        clock.advance(1000);
        return view;
    }

    // Press at from, move by (dx, dy) in `steps` moves `stepMs` apart, and
    // optionally release there.
    void drag(QPointF from, double dx, double dy, int steps = 1, int stepMs = 10, bool release = true)
    {
        // Each position is worked out from the start point, so rounding to whole pixels does not
        // add up over the steps. With dx 30 and 3 steps the moves land at 10, 20 and 30 px. The
        // release repeats the last position after one more stepMs, so the pointer does not jump as
        // it lifts.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, px(from));
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window.get(), px(from + QPointF(dx * i / steps, dy * i / steps)), stepMs);
        if (release)
            QTest::mouseRelease(window.get(), Qt::LeftButton, {}, px(from + QPointF(dx, dy)), stepMs);
    }

    // The result is in scene coordinates, which px() then turns into the window position to click.
    static QPointF centreOf(const QQuickItem *item) { return item->mapToScene(item->boundingRect().center()); }
    // One touch screen for the whole run (the device lives as long as the process).
    static QPointingDevice *touchScreen()
    {
        static QPointingDevice *device = QTest::createTouchDevice();
        return device;
    }

    // risen() hands the chart this latch's address, so a test can see from outside the chart
    // whether a press holds the page.
    StockingChartLatch latch;
};

// A press that moved less than 6 px pokes at the press point, also when it
// was already classified as a pull or a rub (ended first); 6 px or more ends
// as the drag without a poke.
TEST_F(ChartGesturesTest, AShortPressPokesFromTheSideItWasPressedOn)
{
    CacheStockingChart *view = risen();
    using Intent = CacheStockingChart::PanIntent;
    // The distances lie on both sides of the 6 px limit: 5 px is enough to settle the intent yet
    // still pokes, 7 px no longer does.
    struct Case {
        const char *what;
        double dx, dy;
        Intent intent; // before the release
        bool pokes;
    } cases[] = {
        {"still", 0, 0, Intent::undecided, true},
        {"5 px up, pulled", 0, -5, Intent::pullStocking, true},
        {"5 px across, rubbed", 5, 0, Intent::rubLeg, true},
        {"7 px across", 7, 0, Intent::rubLeg, false},
    };
    // The index picks both the case and the leg, so each case starts on a leg that no earlier poke
    // has set moving.
    for (int leg = 0; leg < 4; ++leg) {
        const Case &c = cases[leg];
        SCOPED_TRACE(c.what);
        const QPointF at = onLeg(view, leg, 0.5, 0.5);
        // The button stays down here because the release sets the intent back to undecided; it has
        // to be read in between.
        drag(at, c.dx, c.dy, 1, 10, false);
        EXPECT_EQ(view->panIntent(), c.intent);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, px(at + QPointF(c.dx, c.dy)), 10);
        const LegPhysics &l = view->rig().legs()[std::size_t(leg)];
        if (c.pokes) {
            // Right half: pressed from the right (+1), pushed to the left (−1), strength 0.95.
            EXPECT_DOUBLE_EQ(l.sway.velocity, -1.45 * 0.95);
            // The clock has not moved since the release, so the spring still has its full starting
            // speed, 4.2 * 0.95 = 3.99, and can be compared exactly.
            EXPECT_DOUBLE_EQ(l.press.velocity, 4.2 * 0.95);
            EXPECT_EQ(l.pressSide, 1.0);
            // The contact height comes from the press point, which was rounded to a whole pixel,
            // hence the tolerance.
            EXPECT_NEAR(l.contactT, 0.5, 0.01);
        } else {
            // Only the press is expected to stay at rest. The sway is left unchecked, since a rub
            // may pass its own speed on to it at the release.
            EXPECT_EQ(l.press.velocity, 0.0);
            EXPECT_EQ(l.pressSide, 0.0);
        }
        EXPECT_FALSE(view->rig().isDragging());
        EXPECT_FALSE(latch.held());
    }
    // A press on the left half pokes from the left, to the right.
    drag(onLeg(view, 4, -0.5, 0.3), 0, 0);
    // Both signs turn round compared with the right half: the sway starts at +1.3775 and the press
    // side is -1.
    EXPECT_DOUBLE_EQ(view->rig().legs()[4].sway.velocity, 1.45 * 0.95);
    EXPECT_EQ(view->rig().legs()[4].pressSide, -1.0);
}

TEST_F(ChartGesturesTest, AVerticalDragPullsAStockingButRubsABareLeg)
{
    CacheStockingChartInput input = localCard();
    // Without bytes leg 1 has level 0, so there is no stocking on it to pull and even a straight
    // vertical drag must count as a rub.
    input.data[1].bytes = 0;
    CacheStockingChart *view = risen(input);
    ASSERT_EQ(view->currentLevels()[1], 0.0);
    // On leg 0 the larger part of the movement decides: (2, 30) pulls although it drifts sideways,
    // (30, 10) rubs although it also goes down.
    struct Case {
        int leg;
        double dx, dy;
        CacheStockingChart::PanIntent intent;
    } cases[] = {{0, 0, -30, CacheStockingChart::PanIntent::pullStocking},
                 {0, 2, 30, CacheStockingChart::PanIntent::pullStocking},
                 {0, 30, 10, CacheStockingChart::PanIntent::rubLeg},
                 {1, 0, -30, CacheStockingChart::PanIntent::rubLeg}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.leg);
        // Three moves of about 10 px each pass the 6 px limit at the first one; the press is then
        // held so that the running drag can be inspected.
        drag(onLeg(view, c.leg, 0, 0.5), c.dx, c.dy, 3, 10, false);
        EXPECT_EQ(view->panIntent(), c.intent);
        EXPECT_TRUE(view->rig().isDragging());
        // A held leg needs the ticker, and the idle timer must rest meanwhile, as the two never
        // run together.
        EXPECT_TRUE(view->tickerRunning());
        EXPECT_FALSE(view->idleTimerRunning());
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, px(onLeg(view, c.leg, 0, 0.5) + QPointF(c.dx, c.dy)));
        EXPECT_EQ(view->panIntent(), CacheStockingChart::PanIntent::undecided);
        // Three of the four cases use leg 0, so its springs get time to settle before the next
        // press.
        clock.advance(3000);
    }
}

// Dragged far, the stocking top stops within 0.03 beyond 0.89 of the leg (and
// 0.03 below 0.035); its release clicks and springs back.
TEST_F(ChartGesturesTest, APullStopsSoftlyAtItsLimits)
{
    CacheStockingChart *view = risen();
    // The pull is an offset from the resting level. Their sum is where the stocking top is shown,
    // as a fraction of the leg, and the limits apply to that sum.
    const double level = view->currentLevels()[3];
    const QPointF at = onLeg(view, 3, 0, 0.4);
    drag(at, 0, -1000, 10, 10, false);
    const double top = level + view->rig().legs()[3].pull.value;
    // The drag asks for far more than the leg has, so the top must end between 0.919 and 0.92:
    // almost all of the 0.03 give is used up but never exceeded.
    EXPECT_GT(top, 0.89 + 0.029);
    EXPECT_LE(top, 0.89 + 0.03);
    // Drops the haptics of the press and the pull, so that the comparison below sees just what the
    // release adds.
    haptics.clear();
    // The same press goes on from the upper limit to the lower one, which shows that the overshoot
    // at the top is not carried along.
    QTest::mouseMove(window.get(), px(at + QPointF(0, 240)), 10);
    const double bottom = level + view->rig().legs()[3].pull.value;
    EXPECT_LT(bottom, 0.035 - 0.029);
    // The lower range is 0.005 to 0.006; the 1e-12 absorbs floating-point rounding when level and
    // offset are added.
    EXPECT_GE(bottom, 0.035 - 0.03 - 1e-12);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, px(at + QPointF(0, 240)), 10);
    EXPECT_EQ(haptics, std::vector{Haptics::Kind::selectionClick});
    EXPECT_GT(view->rig().legs()[3].pull.velocity, 0.0); // back up toward its level
}

TEST_F(ChartGesturesTest, AFlingEndsTheRubWithItsClampedSpeed)
{
    CacheStockingChart *view = risen(localCard(), 280);
    // The fling is the pointer speed divided by 20 of these units, and a unit is never less than
    // 14 px, however narrow the legs are.
    const double unit = std::max(14.0, view->metrics().legWidth);
    // 2000 / 20 / 2.8 is about 35.7. With a wider unit 2000 px/s would give a fling below 2.8 and
    // the first two cases would not reach the clamp.
    ASSERT_LT(unit, 2000.0 / 20 / 2.8); // 2000 px/s is beyond the clamp
    // 20 px every 10 ms is 2000 px/s and is clamped to 2.8 with the sign of the movement. 2 px
    // every 10 ms is 200 px/s and passes unclamped; with a unit of 14 that would be 200 / 280,
    // about 0.71.
    struct Case {
        int leg;
        double pxPerStep; // every 10 ms
        double fling;
    } cases[] = {{0, 20, 2.8}, {2, -20, -2.8}, {4, 2, 200.0 / (unit * 20)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.leg);
        // Even the slow case covers 5 * 2 = 10 px, beyond the 6 px limit, so it ends as a rub and
        // no poke mixes into the sway.
        drag(onLeg(view, c.leg, 0, 0.5), c.pxPerStep * 5, 0, 5, 10);
        // Three quarters of the fling become sway: a clamped one gives 0.75 * 2.8 = 2.1.
        EXPECT_NEAR(view->rig().legs()[std::size_t(c.leg)].sway.velocity, 0.75 * c.fling, 1e-6);
    }
    // A rub that stood still before the release flings nothing.
    const QPointF at = onLeg(view, 5, 0, 0.5);
    drag(at, 100, 0, 5, 10, false);
    // The 200 ms pause before the release makes the earlier 2000 px/s out of date, so the same
    // quick rub leaves the sway at rest.
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, px(at + QPointF(100, 0)), 200);
    EXPECT_NEAR(view->rig().legs()[5].sway.velocity, 0.0, 1e-6);
}

TEST_F(ChartGesturesTest, TheLatchIsHeldFromPressToReleaseAndFreedWhenTheLegsChange)
{
    CacheStockingChart *view = risen();
    QSignalSpy interacting(view, &CacheStockingChart::interactingChanged);
    const QPointF at = onLeg(view, 2, 0.2, 0.6);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, px(at));
    EXPECT_TRUE(latch.held());
    EXPECT_TRUE(view->interacting());
    EXPECT_EQ(haptics, std::vector{Haptics::Kind::lightImpact});
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, px(at));
    EXPECT_FALSE(latch.held());
    EXPECT_FALSE(view->interacting());
    // One change for the press and one for the release; a repeated signal for an unchanged state
    // would show up here.
    EXPECT_EQ(interacting.count(), 2);

    // The legs change under a held press: the latch goes at once, and the
    // rest of the press moves nothing.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, px(at));
    CacheStockingChartInput fewer = localCard();
    // The last leg goes while leg 2 is held. The held index still exists afterwards, yet the drag
    // must end, because it belongs to the former set of legs.
    fewer.data.removeLast();
    view->setInput(fewer);
    EXPECT_FALSE(latch.held());
    EXPECT_FALSE(view->rig().isDragging());
    // 40 px upward would be a clear pull if the press were still followed.
    QTest::mouseMove(window.get(), px(at + QPointF(0, -40)), 10);
    EXPECT_FALSE(view->rig().isDragging());
    EXPECT_EQ(view->panIntent(), CacheStockingChart::PanIntent::undecided);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, px(at + QPointF(0, -40)));
    EXPECT_FALSE(latch.held());
}

// A chart that goes while a leg is held frees the page's scrolling after the
// frame; a page that went first is left alone.
TEST_F(ChartGesturesTest, DisposingAHeldChartFreesTheLatchAfterTheFrame)
{
    for (const bool latchGoesFirst : {false, true}) {
        SCOPED_TRACE(latchGoesFirst);
        // Held by a pointer of its own instead of the fixture's latch, so that one round can
        // destroy it before the chart's delayed release runs.
        auto pageLatch = std::make_unique<StockingChartLatch>();
        CacheStockingChart *view = chart(localCard());
        view->setLatch(pageLatch.get());
        QTest::mousePress(window.get(), Qt::LeftButton, {}, px(onLeg(view, 0, 0, 0.5)));
        ASSERT_TRUE(pageLatch->held());
        charts.clear();                 // the chart goes
        EXPECT_TRUE(pageLatch->held()); // not in the middle of the frame
        if (latchGoesFirst)
            pageLatch.reset();
        // Delivers the release that the dying chart left in the event queue. In the round where
        // the latch went first there is nothing to read; what counts is that the queued call
        // leaves the destroyed latch alone.
        QCoreApplication::processEvents();
        if (!latchGoesFirst) {
            EXPECT_FALSE(pageLatch->held());
        }
        // Lifts the mouse button although the pressed chart is gone, so that the next round's
        // press starts from a released button.
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(clock.activeTimerCount(), 0);
    }
}

TEST_F(ChartGesturesTest, ASecondPointerIsIgnoredWhileOneIsHeld)
{
    CacheStockingChart *view = risen();
    QPointingDevice *touch = touchScreen();
    const QPoint first = px(onLeg(view, 0, 0, 0.5));
    const QPoint second = px(onLeg(view, 4, 0, 0.5));
    QTest::touchEvent(window.get(), touch).press(0, first);
    EXPECT_TRUE(latch.held());
    // A touch event describes all fingers on the screen, so the held one is listed as stationary.
    // The temporary sequence is sent when it is destroyed at the end of the statement.
    QTest::touchEvent(window.get(), touch).stationary(0).press(1, second);
    QTest::touchEvent(window.get(), touch).stationary(0).move(1, second + QPoint(30, -30));
    nextFrame(); // Qt Quick hands touch moves over with the next frame
    // The first finger has not moved and the second one's 30 px must not count, so the intent
    // stays open and leg 4 stays at rest.
    EXPECT_EQ(view->panIntent(), CacheStockingChart::PanIntent::undecided);
    EXPECT_EQ(view->rig().legs()[4].tiltTarget, 0.0);
    EXPECT_EQ(view->rig().legs()[4].pull.value, 0.0);
    QTest::touchEvent(window.get(), touch).stationary(0).release(1, second + QPoint(30, -30));
    // Lifting the ignored finger must not end the hold of the first one, which can still go on to
    // pull below.
    EXPECT_TRUE(latch.held());
    QTest::touchEvent(window.get(), touch).move(0, first + QPoint(0, -20));
    nextFrame();
    EXPECT_EQ(view->panIntent(), CacheStockingChart::PanIntent::pullStocking);
    QTest::touchEvent(window.get(), touch).release(0, first + QPoint(0, -20));
    EXPECT_FALSE(latch.held());
    EXPECT_EQ(view->rig().legs()[4].pull.value, 0.0);
}

// A label with files opens what the card's target says; an empty one, or a
// card that opens nothing, wobbles its leg.
TEST_F(ChartGesturesTest, ALabelOpensItsCategoryOrItsSourceOrPokesItsLeg)
{
    // At most one of the two names is set and tells which signal must carry it; with neither, the
    // tap must wobble the leg. Label 5 has no files, while label 2 has some but its card opens
    // nothing.
    struct Case {
        StockingTapTarget target;
        int label;
        const char *category;
        const char *datum;
    } cases[] = {{StockingTapTarget::category, 0, "image", nullptr},
                 {StockingTapTarget::datum, 3, nullptr, "video"},
                 {StockingTapTarget::category, 5, nullptr, nullptr},
                 {StockingTapTarget::none, 2, nullptr, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        CacheStockingChartInput input = localCard();
        input.tapTarget = c.target;
        CacheStockingChart *view = risen(input);
        QSignalSpy category(view, &CacheStockingChart::categoryTapped);
        QSignalSpy datum(view, &CacheStockingChart::datumTapped);
        haptics.clear();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, px(centreOf(view->labelCells()[c.label])));
        EXPECT_EQ(haptics, std::vector{Haptics::Kind::selectionClick});
        EXPECT_FALSE(latch.held());
        const LegPhysics &l = view->rig().legs()[std::size_t(c.label)];
        if (c.category || c.datum) {
            EXPECT_EQ(category.count(), c.category ? 1 : 0);
            EXPECT_EQ(datum.count(), c.datum ? 1 : 0);
            // value() returns an empty default when nothing was recorded, so a missing signal
            // fails the comparison instead of reading past the end of the list.
            const QString opened = (c.category ? category : datum).value(0).value(0).toString();
            EXPECT_EQ(opened, QString::fromLatin1(c.category ? c.category : c.datum));
            EXPECT_EQ(l.sway.velocity, 0.0);
        } else {
            EXPECT_EQ(category.count() + datum.count(), 0);
            // Even legs wobble one way and odd legs the other: label 2 starts its sway at +1.2325
            // and label 5 at -1.2325.
            const double direction = c.label % 2 ? -1 : 1;
            EXPECT_DOUBLE_EQ(l.sway.velocity, direction * 1.45 * 0.85);
            EXPECT_DOUBLE_EQ(l.jiggle.velocity, direction * 3.6 * 0.85);
            // A label has no left or right side to press from, so the side stays 0 and the contact
            // height is a fixed 0.68 instead of a pointer position.
            EXPECT_EQ(l.pressSide, 0.0);
            EXPECT_NEAR(l.contactT, 0.68, 1e-12);
            EXPECT_TRUE(view->tickerRunning());
        }
        // The next case puts its own chart in the same window, so this one has to go first.
        charts.clear();
    }
}

// The page may answer a tap with other legs at once (the label tapped goes
// with them).
TEST_F(ChartGesturesTest, ATapThatChangesTheLegsLeavesTheChartWhole)
{
    CacheStockingChart *view = risen();
    CacheStockingChartInput fewer = localCard();
    fewer.data.removeFirst();
    // The slot runs inside the tap, so the cells are replaced while the tapped one is still
    // handling its click.
    QObject::connect(view, &CacheStockingChart::categoryTapped, view, [&] { view->setInput(fewer); });
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, px(centreOf(view->labelCells()[0])));
    // Deferred deletions wait for an event loop, so they are forced here; a pointer kept to the
    // replaced cell would then be caught by the steps that follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(view->labelCells().size(), 5);
    EXPECT_EQ(view->labelCells()[0]->objectName(), QStringLiteral("cache-stocking-label-thumbnail"));
    // The slot is still connected and sets the same five legs again. Equal input must leave the
    // cells usable, and the tap is reported once.
    QSignalSpy category(view, &CacheStockingChart::categoryTapped);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, px(centreOf(view->labelCells()[0])));
    EXPECT_EQ(category.count(), 1);
}

TEST_F(ChartGesturesTest, LabelsHighlightUnderThePointerAndTapFromTheKeyboard)
{
    CacheStockingChart *view = risen();
    QSignalSpy category(view, &CacheStockingChart::categoryTapped);
    // Starts from a point off the chart, so that the next move really enters the label.
    QTest::mouseMove(window.get(), QPoint(470, 410));
    QTest::mouseMove(window.get(), px(centreOf(view->labelCells()[2])));
    EXPECT_EQ(view->pressedIndex(), 2);
    EXPECT_EQ(view->activeIndex(), std::nullopt);
    for (const LegPhysics &l : view->rig().legs())
        EXPECT_EQ(l.sway.target, 0.0); // the legs are not touched
    QTest::mouseMove(window.get(), px(onLeg(view, 1, 0.4, 0.7)));
    EXPECT_EQ(view->pressedIndex(), std::nullopt);
    EXPECT_EQ(view->activeIndex(), 1);
    EXPECT_GT(view->rig().legs()[1].sway.target, 0.0); // leans toward the pointer
    QTest::mouseMove(window.get(), QPoint(470, 410));
    EXPECT_EQ(view->activeIndex(), std::nullopt);
    EXPECT_EQ(view->rig().legs()[1].sway.target, 0.0);

    StockingLabelCell *cell = view->labelCells()[4];
    EXPECT_TRUE(cell->activeFocusOnTab());
    cell->forceActiveFocus();
    // Keyboard focus is shown through the same index as a hovered label.
    EXPECT_EQ(view->pressedIndex(), 4); // the focused label shows
    QTest::keyClick(window.get(), Qt::Key_Space);
    QTest::keyClick(window.get(), Qt::Key_Return);
    // Space and Return each count as one tap; the assistive press further down makes it three.
    ASSERT_EQ(category.count(), 2);
    EXPECT_EQ(category[0][0].toString(), QStringLiteral("file"));
    // An assistive tool's press taps it too.
    QAccessible::setActive(true);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(cell);
    ASSERT_TRUE(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(category.count(), 3);
}

TEST_F(ChartGesturesTest, EachLabelCellNamesItsLegAndIsAButtonOnlyWithFiles)
{
    CacheStockingChartInput input = localCard();
    // The detail label takes the place of the category's name in what the cell announces.
    input.data[1].detailLabel = QStringLiteral("任务附件");
    // Leg 2 keeps its 58 files, so its text role must come from this flag; cell 5 gets the same
    // role for having no files.
    input.data[2].tappable = false;
    CacheStockingChart *view = risen(input);
    // The attached Accessible properties are looked up by name through the QML context of the
    // chart.
    QQmlContext *context = qmlContext(view);
    ASSERT_TRUE(context);
    struct Case {
        int cell;
        const char *name;
        QAccessible::Role role;
    } cases[] = {{0, "图片，412 个文件，182.0 MB", QAccessible::Button},
                 {1, "任务附件，1630 个文件，23.0 MB", QAccessible::Button},
                 {2, "语音，58 个文件，3.0 MB", QAccessible::StaticText},
                 {5, "其他，0 个文件，0 B", QAccessible::StaticText}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        QQuickItem *cell = view->labelCells()[c.cell];
        EXPECT_EQ(QQmlProperty(cell, QStringLiteral("Accessible.name"), context).read().toString(),
                  QString::fromUtf8(c.name));
        EXPECT_EQ(QQmlProperty(cell, QStringLiteral("Accessible.role"), context).read().toInt(), int(c.role));
        EXPECT_EQ(cell->cursor().shape(), c.role == QAccessible::Button ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // On a card whose labels open nothing no cell is a button.
    CacheStockingChartInput closed = input;
    closed.tapTarget = StockingTapTarget::none;
    view->setInput(closed);
    EXPECT_EQ(QQmlProperty(view->labelCells()[0], QStringLiteral("Accessible.role"), context).read().toInt(),
              int(QAccessible::StaticText));
    // Goes back to the open card first, so that the next call differs in the file count alone. The
    // bytes stay the same, and the name must still be renewed.
    view->setInput(input);
    // A new count of files renames the cell.
    input.data[0].fileCount = 413;
    view->setInput(input);
    EXPECT_EQ(QQmlProperty(view->labelCells()[0], QStringLiteral("Accessible.name"), context).read().toString(),
              QStringLiteral("图片，413 个文件，182.0 MB"));
}

// The list around the chart never takes over a drag that began on a leg.
TEST_F(ChartGesturesTest, AListAroundTheChartDoesNotScrollWhileALegIsDragged)
{
    // The content is 2000 px high in a 420 px view, so the list really could scroll if it took the
    // drag.
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nFlickable { width: 480; height: 420; contentHeight: 2000 }", QUrl());
    std::unique_ptr<QObject> list(component.create());
    ASSERT_TRUE(list) << component.errorString().toStdString();
    auto *flickable = qobject_cast<QQuickItem *>(list.get());
    flickable->setParentItem(window->contentItem());
    // The chart goes into the item that the list moves, where the list can watch the presses of
    // its children.
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    CacheStockingChart *view = chart(localCard(), 400, content);
    view->setLatch(&latch);
    clock.advance(1000);
    // Up would scroll the list, down would pull it past its start, and across is a rub. Each drag
    // covers 120 px, enough for a list to take over.
    for (const QPointF direction : {QPointF(0, -1), QPointF(0, 1), QPointF(1, 0)}) {
        const QPointF at = onLeg(view, 2, 0, 0.5);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, px(at));
        for (int i = 1; i <= 12; ++i)
            QTest::mouseMove(window.get(), px(at + direction * 10 * i), 16);
        EXPECT_TRUE(view->rig().isDragging());
        EXPECT_TRUE(latch.held());
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, px(at + direction * 120), 16);
        EXPECT_EQ(flickable->property("contentY").toDouble(), 0.0);
        // Checked after the release as well, since a list that had followed the drag could still
        // be gliding.
        EXPECT_FALSE(flickable->property("moving").toBool());
        EXPECT_FALSE(latch.held());
    }
    // A finger likewise.
    QPointingDevice *touch = touchScreen();
    const QPoint at = px(onLeg(view, 3, 0, 0.5));
    QTest::touchEvent(window.get(), touch).press(0, at);
    for (int i = 1; i <= 12; ++i) {
        QTest::touchEvent(window.get(), touch).move(0, at + QPoint(0, -10 * i));
        // A frame after each move passes the touch positions on one by one, as a real finger's
        // would arrive.
        nextFrame();
    }
    EXPECT_TRUE(view->rig().isDragging());
    EXPECT_TRUE(latch.held());
    QTest::touchEvent(window.get(), touch).release(0, at + QPoint(0, -120));
    EXPECT_EQ(flickable->property("contentY").toDouble(), 0.0);
    EXPECT_FALSE(latch.held());
}

} // namespace
} // namespace orvane::settings::test
