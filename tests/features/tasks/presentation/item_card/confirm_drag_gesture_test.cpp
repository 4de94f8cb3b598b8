/*
 * Checks how a card is confirmed and how a confirmation is taken back, from pointer and key events
 * down to the controller's signals and timers. DragFixture sends real mouse events through a
 * window to the ring, which passes them to a TaskItemCardController; RevokeFixture and CardSignals
 * call the controller directly. Springs, fades and timeouts run on a ManualClock, so a test must
 * advance it before reading a settled fill or seal. The animation switch and the haptics handler
 * are shared by the whole process, so tests set them explicitly and undo what they change.
 */
#include "core/time/clock.h"
#include "features/tasks/application/task_item_card_controller.h"
#include "features/tasks/presentation/item_card/confirm_drag_handle.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/frame_ticker.h"
#include "shared/design/motion/haptics.h"
#include "support/manual_clock.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::test;

namespace {

// A card 2076 px wide: its ring travels exactly 2000 px, so fills are exact.
constexpr int cardWidth = 2076;

TaskItemView openItem()
{
    TaskItemView item;
    item.id = QStringLiteral("i1");
    item.canConfirm = true;
    return item;
}

// Starts from openItem and keeps its id and canConfirm, so the two states differ only in the
// confirmation. The id "c1" appears both as myConfirmationId and in the active list, which ties
// that entry to the current user.
TaskItemView myConfirmedItem()
{
    TaskItemView item = openItem();
    item.confirmed = true;
    item.myConfirmationId = QStringLiteral("c1");
    item.canRevokeOwn = true;
    ConfirmationView c;
    c.id = QStringLiteral("c1");
    c.userId = QStringLiteral("me");
    c.displayName = QStringLiteral("我");
    item.activeConfirmations = {c};
    return item;
}

// Records haptics for as long as it lives. The handler captures this, so the destructor has to
// remove it, or a later haptic would write into a dead object. A second log alive at the same time
// would replace the first one's handler.
struct HapticLog {
    HapticLog()
    {
        Haptics::setHandler([this](Haptics::Kind k) { kinds.push_back(k); });
    }
    ~HapticLog() { Haptics::setHandler({}); }
    int count(Haptics::Kind k) const { return int(std::count(kinds.begin(), kinds.end(), k)); }
    std::vector<Haptics::Kind> kinds;
};

// A real window with the ring's gesture area inside a horizontally scrolling
// Flickable, which must never take the pointer from it.
class DragFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switch is static, so a value left by another test would carry over; the fades and
        // springs need it off.
        AmbientMotion::setPlatformDisablesAnimations(false);
        window = std::make_unique<QQuickWindow>();
        window->resize(cardWidth + 100, 200);
        scroller = new QQuickItem(window->contentItem());
        scroller->setSize(QSizeF(cardWidth + 100, 200));
        handle = new ConfirmDragHandle(scroller);
        handle->setSize(QSizeF(48, 48));
        // The ring's place at fill 0: 62 is the 14 px margin plus the ring's 48 px. Vertically, 76
        // centres 48 px in the 200 px window.
        handle->setPosition(QPointF(cardWidth - 62, 76));
        card.setCardWidth(cardWidth);
        handle->setController(&card);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Destroys the window first, and with it the scroller and the ring, while the card they point
    // to still exists. Then 30 seconds pass, longer than the 25-second revoke timeout and the
    // 8-second hold, so pending work ends before the card and clock go.
    void TearDown() override
    {
        window.reset();
        clock.advance(30'000);
    }

    // Puts the fixture's card into a known idle state before starting it, so that start() sees the
    // item it has to show.
    void begin(const TaskItemView &item)
    {
        card.setItemView(item);
        card.setPhase(ConfirmPhase::idle);
        card.start();
    }

    // Mapped anew on each call, because the revoke test moves the ring to the left end between
    // setup and press.
    QPoint ringCentre() const { return handle->mapToScene(QPointF(24, 24)).toPoint(); }

    // Press on the ring, then move by each (dx, ms after the previous event), release 1 ms later.
    void drag(const std::vector<std::pair<int, int>> &steps, const std::function<void()> &afterPress = {})
    {
        QPoint at = ringCentre();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
        if (afterPress)
            afterPress();
        // Offsets add up: {-521, -899} ends 1420 px left of the press. The last pair decides the
        // release speed, since the release follows at the same point after only 1 ms.
        for (const auto &[dx, ms] : steps) {
            at.rx() += dx;
            QTest::mouseMove(window.get(), at, ms);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at, 1);
    }

    ManualClock clock;
    TaskItemCardController card;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *scroller = nullptr;
    ConfirmDragHandle *handle = nullptr;
};

TEST_F(DragFixture, ConfirmDragsCommitByDistanceOrFling)
{
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> steps;
        bool commits;
    };
    // Distances divide by the 2000 px track: 521 + 899 = 1420 px gives 0.71, 1440 px gives 0.72
    // and 580 px gives 0.29. At 0.71 the speed decides, at 0.72 distance is enough, and at 0.29
    // even 580 px in 10 ms is refused.
    const std::vector<Case> cases = {
        // 0.71 with the last 900 px… or 899 px taking one second.
        {"0.71 at 899 px/s", {{-521, 10}, {-899, 1000}}, false},
        {"0.71 at 900 px/s", {{-520, 10}, {-900, 1000}}, true},
        {"0.72 slowly", {{-720, 500}, {-720, 1000}}, true},
        {"0.72 flung", {{-1440, 20}}, true},
        {"0.29 flung hard", {{-580, 10}}, false},
    };
    for (const Case &c : cases) {
        // A new controller for each row, so that no phase, optimistic flag or running spring leaks
        // into the next one.
        TaskItemCardController fresh;
        fresh.setCardWidth(cardWidth);
        fresh.setItemView(openItem());
        fresh.start();
        handle->setController(&fresh);
        QSignalSpy start(&fresh, &TaskItemCardController::pressStartRequested);
        QSignalSpy submit(&fresh, &TaskItemCardController::submitRequested);
        QSignalSpy cancel(&fresh, &TaskItemCardController::pressCancelRequested);
        drag(c.steps);
        EXPECT_FALSE(fresh.dragging()) << c.what;
        EXPECT_EQ(start.count(), c.commits ? 1 : 0) << c.what;
        EXPECT_EQ(submit.count(), c.commits ? 1 : 0) << c.what;
        EXPECT_EQ(cancel.count(), c.commits ? 0 : 1) << c.what;
        EXPECT_EQ(fresh.optimisticConfirm(), c.commits) << c.what;
        // Lets the spring settle: a committed drag fills the rest of the way, a cancelled one
        // falls back to 0.
        clock.advance(2000);
        EXPECT_DOUBLE_EQ(fresh.fill(), c.commits ? 1.0 : 0.0) << c.what;
        // The ring must return to the fixture's card before this row's controller is destroyed at
        // the end of the loop body.
        handle->setController(&card);
    }
}

TEST_F(DragFixture, RevokeDragsCommitByDistanceOrFlingAndOtherwiseRestoreTheSeal)
{
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> steps;
        bool revokes;
    };
    // The fill starts at 1 and falls as the ring moves right: 1440 px leaves 0.28 and 1000 px
    // leaves 0.5. At 0.5 the last 500 px take either 1000 ms, which is 500 px/s and too slow, or
    // 100 ms, which is 5000 px/s and commits. 580 px leaves 0.71, too little travel even for a
    // fling.
    const std::vector<Case> cases = {
        {"0.28", {{720, 800}, {720, 1000}}, true},
        {"0.5 slowly", {{500, 500}, {500, 1000}}, false},
        {"0.5 flung", {{500, 500}, {500, 100}}, true},
        {"0.71 flung", {{580, 10}}, false},
    };
    for (const Case &c : cases) {
        TaskItemCardController fresh;
        fresh.setCardWidth(cardWidth);
        fresh.setItemView(myConfirmedItem());
        fresh.start();
        // The ring sits at the left end while the item is confirmed.
        handle->setPosition(QPointF(fresh.ringLeft(), 76));
        handle->setController(&fresh);
        QSignalSpy revoke(&fresh, &TaskItemCardController::revokeRequested);
        // The seal fades while the ring is held.
        drag(c.steps, [&] {
            clock.advance(300);
            EXPECT_DOUBLE_EQ(fresh.burst(), 0.0) << c.what;
        });
        EXPECT_EQ(revoke.count(), c.revokes ? 1 : 0) << c.what;
        EXPECT_EQ(fresh.revoking(), c.revokes) << c.what;
        if (!c.revokes) {
            // …and comes back over 260 ms.
            EXPECT_TRUE(fresh.burstAnimating()) << c.what;
            // Half of the 260 ms fade should be about half the seal; the 140 ms after it pass the
            // end by 10 ms.
            clock.advance(130);
            EXPECT_NEAR(fresh.burst(), 0.5, 0.05) << c.what;
            clock.advance(140);
            EXPECT_DOUBLE_EQ(fresh.burst(), 1.0) << c.what;
        } else {
            // The signal's first argument identifies the attempt and has to be handed back; an
            // empty QVariant means success. Answering here keeps the attempt from running into its
            // timeout.
            fresh.settleRevoke(revoke.first().first().toInt(), QVariant());
        }
        // Longer than the 8-second hold after a successful revoke, so its timer has run out before
        // the controller is destroyed.
        clock.advance(9000);
        handle->setController(&card);
    }
}

TEST_F(DragFixture, TheThresholdClickFiresOncePerDragAndTheScrollerNeverTakesThePointer)
{
    begin(openItem());
    HapticLog haptics;
    QPoint at = ringCentre();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(handle->keepMouseGrab());
    EXPECT_EQ(window->mouseGrabberItem(), handle);
    // The fill goes 0.80, 0.65, 0.80, 0.65, 0.80, so it passes the 0.72 threshold upwards three
    // times in one drag. Only the first passage may click.
    for (int dx : {-1600, 300, -300, 300, -300}) { // over, back, over again…
        at.rx() += dx;
        QTest::mouseMove(window.get(), at, 50);
        EXPECT_EQ(window->mouseGrabberItem(), handle);
    }
    EXPECT_TRUE(card.thresholdCrossed());
    // The 400 ms pause makes this a slow release, but 0.80 is past the distance threshold, so it
    // still commits.
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at, 400);
    // One click when the drag starts, one at the threshold, one impact on commit.
    EXPECT_EQ(haptics.count(Haptics::Kind::selectionClick), 2);
    EXPECT_EQ(haptics.count(Haptics::Kind::mediumImpact), 1);
}

TEST_F(DragFixture, EnterDoesWhatACompletedDragDoesAndABlockedRingTellsWhy)
{
    begin(openItem());
    QSignalSpy start(&card, &TaskItemCardController::pressStartRequested);
    QSignalSpy submit(&card, &TaskItemCardController::submitRequested);
    // The key event goes to the focused item, so the ring needs the focus first.
    handle->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(start.count(), 1);
    // A drag is checked for its submit right after release, but the key starts from an empty ring,
    // so the submit waits until the fill has run its course.
    EXPECT_EQ(submit.count(), 0); // after the fill has settled
    clock.advance(2000);
    EXPECT_EQ(submit.count(), 1);

    TaskItemCardController blocked;
    blocked.setItemView(openItem());
    blocked.setBlockedReason(QStringLiteral("先完成前置条件"));
    blocked.start();
    QSignalSpy why(&blocked, &TaskItemCardController::blockedTapRequested);
    handle->setController(&blocked);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, ringCentre());
    // Called on the controller directly, it has to explain the block just as the click does, which
    // makes two signals in all.
    blocked.keyboardConfirm(); // the accessibility press
    EXPECT_EQ(why.count(), 2);
    handle->setController(&card);
}

class RevokeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AmbientMotion::setPlatformDisablesAnimations(false);
        card.setCardWidth(400);
        card.setItemView(myConfirmedItem());
        card.start();
    }
    void TearDown() override { clock.advance(30'000); }
    // Declared before the card, so it is destroyed after it and outlasts the card's timers.
    ManualClock clock;
    TaskItemCardController card;
};

TEST_F(RevokeFixture, ARevokeThatNeverAnswersTimesOutAfterTwentyFiveSeconds)
{
    QSignalSpy revoke(&card, &TaskItemCardController::revokeRequested);
    card.keyboardConfirm();
    ASSERT_EQ(revoke.count(), 1);
    EXPECT_TRUE(card.revoking());
    EXPECT_EQ(card.footerText(), "正在撤销确认…");
    // 24,990 ms stops 10 ms short of the timeout; the next 20 ms bring the total to 25,010 and
    // cross it.
    clock.advance(24'990);
    EXPECT_TRUE(card.revoking());
    EXPECT_FALSE(card.revokeError());
    clock.advance(20);
    EXPECT_FALSE(card.revoking());
    ASSERT_TRUE(card.revokeError());
    EXPECT_EQ(card.revokeError()->code(), "REVOKE_TIMEOUT");
    EXPECT_EQ(card.revokeErrorMessage(), "撤销确认等待超时，请下拉刷新后重试。");
    EXPECT_EQ(card.revokeErrorCodeLine(), "错误码 REVOKE_TIMEOUT · 可再次拖动重试");
    // The item is still mine: the seal comes back.
    clock.advance(2000);
    EXPECT_DOUBLE_EQ(card.fill(), 1.0);
    EXPECT_DOUBLE_EQ(card.burst(), 1.0);
    // A late answer of that attempt changes nothing.
    card.settleRevoke(revoke.first().first().toInt(), QVariant());
    EXPECT_EQ(card.revokeError()->code(), "REVOKE_TIMEOUT");
}

TEST_F(RevokeFixture, ASuccessfulRevokeHoldsTheClearedFillForEightSecondsWithoutFreshData)
{
    // The owner hands the same item again (an equal copy).
    const TaskItemView same = myConfirmedItem();
    card.setItemView(same);
    QSignalSpy revoke(&card, &TaskItemCardController::revokeRequested);
    card.keyboardConfirm();
    clock.advance(100);
    card.settleRevoke(revoke.first().first().toInt(), QVariant());
    clock.advance(1500);
    EXPECT_FALSE(card.revoking());
    EXPECT_TRUE(card.holdCleared());
    EXPECT_DOUBLE_EQ(card.fill(), 0.0);
    // An unrelated change (same item) keeps the hold.
    card.setIsNext(true);
    card.setItemView(same);
    EXPECT_TRUE(card.holdCleared());
    // The eight seconds count from the revoke request, not from its answer. The 100 and 1500 ms
    // above are already spent, so this brings the total to 7990, still inside the hold, and the
    // next 20 ms reach 8010.
    clock.advance(8000 - 1600 - 10);
    EXPECT_DOUBLE_EQ(card.fill(), 0.0);
    clock.advance(20);
    EXPECT_FALSE(card.holdCleared());
    EXPECT_DOUBLE_EQ(card.fill(), 1.0); // what the (stale) item says
}

TEST_F(RevokeFixture, FreshItemDataEndsTheHoldAndOnlyTheLatestAttemptCounts)
{
    QSignalSpy revoke(&card, &TaskItemCardController::revokeRequested);
    card.keyboardConfirm();
    const int first = revoke.first().first().toInt();
    // A failure arrives as a map with a code and a message. This code gets its own line asking the
    // user to check the refreshed content, unlike the timeout's line.
    card.settleRevoke(first, QVariantMap{{"code", "ITEM_VERSION_CONFLICT"}, {"message", "x"}});
    clock.advance(2000);
    ASSERT_TRUE(card.revokeError());
    EXPECT_EQ(card.revokeErrorCodeLine(), "内容已刷新，请核对后重新拖动确认 · ITEM_VERSION_CONFLICT");

    card.keyboardConfirm(); // a second attempt clears the bar
    EXPECT_FALSE(card.revokeError());
    ASSERT_EQ(revoke.count(), 2);
    // The first attempt's id comes back while the second is pending. It must neither end the
    // revoke nor show its error.
    card.settleRevoke(first, QVariantMap{{"code", "X"}, {"message", "old"}});
    EXPECT_TRUE(card.revoking());
    // A plain string carries no code or message, so the card falls back to REVOKE_FAILED and its
    // general text.
    card.settleRevoke(revoke.last().first().toInt(), QVariant(QStringLiteral("boom")));
    clock.advance(2000);
    ASSERT_TRUE(card.revokeError());
    EXPECT_EQ(card.revokeError()->code(), "REVOKE_FAILED");
    EXPECT_EQ(card.revokeErrorMessage(), "撤销确认失败，请重试。");

    card.keyboardConfirm();
    card.settleRevoke(revoke.last().first().toInt(), QVariant());
    clock.advance(1000);
    EXPECT_TRUE(card.holdCleared());
    // An item without my confirmation is the fresh data the hold waits for. It ends the hold after
    // one second instead of eight, and the fill stays 0 because the item now says so too.
    TaskItemView revoked = openItem();
    card.setItemView(revoked);
    EXPECT_FALSE(card.holdCleared());
    EXPECT_DOUBLE_EQ(card.fill(), 0.0);
}

TEST_F(RevokeFixture, NothingTicksOrRepaintsWhileTheCardRests)
{
    // Gives whatever start() set going time to finish, so the counts below describe rest.
    clock.advance(5000);
    EXPECT_FALSE(card.isAnimating());
    EXPECT_EQ(FrameTicker::instance().subscriberCount(), 0);
    QSignalSpy changed(&card, &TaskItemCardController::changed);
    clock.advance(10'000);
    EXPECT_EQ(changed.count(), 0);

    // A confirmation accepted live plays the seal once, then rests again.
    TaskItemCardController live;
    live.setItemView(openItem());
    live.start();
    HapticLog haptics;
    // The seal plays on the change from submitting to confirmed after start(), which is how the
    // card tells a live confirmation from one it was opened with.
    live.setPhase(ConfirmPhase::submitting);
    live.setPhase(ConfirmPhase::authoritativeConfirmed);
    EXPECT_GT(live.burstProgress(), -1);
    EXPECT_EQ(haptics.count(Haptics::Kind::lightImpact), 1);
    clock.advance(600);
    EXPECT_GT(live.burstProgress(), 0.0);
    clock.advance(1000);
    EXPECT_DOUBLE_EQ(live.burstProgress(), 0.0);
    EXPECT_FALSE(live.isAnimating());
    EXPECT_EQ(FrameTicker::instance().subscriberCount(), 0);

    // Built already confirmed: sealed at once, without burst or haptic.
    TaskItemCardController reopened;
    reopened.setItemView(myConfirmedItem());
    reopened.setPhase(ConfirmPhase::authoritativeConfirmed);
    reopened.start();
    // Still the single impact from the live card, since the log is shared by both.
    EXPECT_EQ(haptics.count(Haptics::Kind::lightImpact), 1);
    EXPECT_DOUBLE_EQ(reopened.burst(), 1.0);
    EXPECT_DOUBLE_EQ(reopened.burstProgress(), 0.0);
}

TEST_F(RevokeFixture, WithAnimationsDisabledConfirmingSealsAtOnce)
{
    AmbientMotion::setPlatformDisablesAnimations(true);
    TaskItemCardController still;
    still.setItemView(openItem());
    still.start();
    HapticLog haptics;
    still.setPhase(ConfirmPhase::authoritativeConfirmed);
    EXPECT_DOUBLE_EQ(still.fill(), 1.0);
    EXPECT_DOUBLE_EQ(still.burst(), 1.0);
    EXPECT_FALSE(still.isAnimating());
    EXPECT_EQ(haptics.count(Haptics::Kind::lightImpact), 0);
    // Restores the process-wide switch. The checks above do not stop the test on failure, so this
    // line is still reached.
    AmbientMotion::setPlatformDisablesAnimations(false);
}

// A drag re-runs only what draws it: every frame moves the fill and the ring,
// while what the card says and what the ring allows stay put, so their
// bindings never run during the drag.
TEST(CardSignals, ADragOfSixtyFramesSignalsOnlyWhatItDraws)
{
    struct Case {
        const char *what;
        TaskItemView item;
        double step; // px per frame, negative to the left
    };
    // Sixty steps of 12 px make 720 px of the 2000 px track, so the fill moves by 0.36: from 0 up
    // to 0.36, or from 1 down to 0.64. Neither drag reaches an end, where clamping would stop the
    // movement.
    const std::vector<Case> cases = {
        {"confirm drag", openItem(), -12},
        {"revoke drag", myConfirmedItem(), 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock clock;
        AmbientMotion::setPlatformDisablesAnimations(false);
        TaskItemCardController card;
        card.setCardWidth(cardWidth);
        card.setMyUserId(QStringLiteral("me"));
        card.setItemView(c.item);
        card.start();
        clock.advance(2000);
        card.dragStart(1000);
        // The spies start after dragStart, so the signals of the press itself are not counted.
        QSignalSpy content(&card, &TaskItemCardController::contentChanged);
        QSignalSpy inputs(&card, &TaskItemCardController::inputsChanged);
        QSignalSpy interaction(&card, &TaskItemCardController::interactionChanged);
        QSignalSpy drag(&card, &TaskItemCardController::dragChanged);
        double x = 1000;
        for (int frame = 0; frame < 60; ++frame) {
            x += c.step;
            card.dragUpdate(x);
            clock.advance(16);
        }
        EXPECT_TRUE(card.dragging());
        EXPECT_NE(card.fill(), c.item.confirmed ? 1.0 : 0.0);
        EXPECT_EQ(content.count(), 0);
        EXPECT_EQ(inputs.count(), 0);
        EXPECT_EQ(interaction.count(), 0);
        // At least one per frame; further signals of this kind are allowed, since they only redraw
        // what moves.
        EXPECT_GE(drag.count(), 60);
        // The release changes what the ring allows (no longer dragging) once.
        card.dragCancel();
        EXPECT_EQ(interaction.count(), 1);
        clock.advance(30'000);
    }
}

} // namespace
