// The ticket scene's state machine on a manual clock with a recording
// feedback: the stages of each kind and their times per era, the cues and
// pulses in order, the pull, its ticks, its spring-back and the tear, and
// the close requests.

#include "features/tickets/application/scene/ticket_scene_controller.h"
#include "features/tickets/presentation/scene/ticket_moment.h"
#include "features/tickets/ticket_samples.h"
#include "recording_feedback.h"
#include "support/manual_clock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::tickets {
namespace {

using Stage = TicketSceneController::Stage;

class TicketSceneControllerTest : public ::testing::Test {
protected:
    std::unique_ptr<TicketSceneController> make(TicketMomentKind kind, TicketEra era = TicketEra::modern,
                                                std::optional<QString> peer = std::nullopt,
                                                TicketData data = test_fixture::receiptTicket(2))
    {
        TicketStyleSettings style;
        style.enabled = true;
        style.era = era;
        auto scene = std::make_unique<TicketSceneController>(std::move(data), kind, style, std::move(peer),
                                                             TicketMoment::timingOf(era), feedback);
        closes = std::make_unique<QSignalSpy>(scene.get(), &TicketSceneController::closeRequested);
        return scene;
    }
    // A receipt scene started and run until its ticket hangs printed.
    std::unique_ptr<TicketSceneController> printedReceipt()
    {
        auto scene = make(TicketMomentKind::receipt);
        scene->start();
        clock.advance(460 + 1150);
        EXPECT_EQ(scene->stage(), Stage::printed);
        feedback->events.clear();
        return scene;
    }

    orvane::test::ManualClock clock;
    std::shared_ptr<test::RecordingFeedback> feedback = std::make_shared<test::RecordingFeedback>();
    std::unique_ptr<QSignalSpy> closes;
};

TEST_F(TicketSceneControllerTest, ReceiptAndReceiveRunThroughTheirStagesAtTheEraTimes)
{
    const struct {
        TicketEra era;
        int print, drop;
    } eras[] = {{TicketEra::medieval, 1700, 760},
                {TicketEra::industrial, 1560, 700},
                {TicketEra::modern, 1150, 680},
                {TicketEra::future, 620, 620}};
    for (const auto &e : eras)
        for (const TicketMomentKind kind : {TicketMomentKind::receipt, TicketMomentKind::receive}) {
            SCOPED_TRACE(ticketEraTexts(e.era).id.toStdString() +
                         (kind == TicketMomentKind::receipt ? " receipt" : " receive"));
            auto scene = make(kind, e.era);
            scene->start();
            const int lead = kind == TicketMomentKind::receive ? 460 + 560 : 460;
            clock.advance(lead - 1);
            EXPECT_EQ(scene->stage(), Stage::waiting);
            clock.advance(1);
            EXPECT_EQ(scene->stage(), Stage::feeding);
            EXPECT_TRUE(scene->machineBusy());
            clock.advance(e.print - 1);
            EXPECT_EQ(scene->stage(), Stage::feeding);
            EXPECT_LT(scene->ticketY(), 0) << "still partly above the slot";
            clock.advance(1);
            EXPECT_EQ(scene->stage(), Stage::printed);
            EXPECT_DOUBLE_EQ(scene->ticketY(), 0);

            clock.advance(60'000);
            EXPECT_EQ(scene->stage(), Stage::printed) << "a printed ticket waits without a limit";
            scene->tapped();
            EXPECT_EQ(scene->stage(), Stage::tearing);
            clock.advance(e.drop - 1);
            EXPECT_EQ(scene->stage(), Stage::tearing);
            clock.advance(1);
            EXPECT_EQ(scene->stage(), Stage::stowed);
            EXPECT_EQ(scene->ticketOpacity(), 0);
            clock.advance(619);
            EXPECT_EQ(closes->count(), 0);
            clock.advance(1);
            ASSERT_EQ(closes->count(), 1);
            EXPECT_TRUE(closes->at(0).at(0).toBool());
        }
}

TEST_F(TicketSceneControllerTest, SendFeedsTheTicketBackAndEndsWithThePeer)
{
    const struct {
        std::optional<QString> peer;
        const char *sent;
    } cases[] = {{QStringLiteral("周一鸣 等 3 人"), "已发给 周一鸣 等 3 人"},
                 {std::nullopt, "已发布"},
                 {QStringLiteral("  "), "已发布"}};
    for (const auto &c : cases) {
        auto scene = make(TicketMomentKind::send, TicketEra::industrial, c.peer, test_fixture::orderTicket());
        EXPECT_DOUBLE_EQ(scene->ticketY(), 0) << "the ticket starts fully printed";
        EXPECT_EQ(scene->slotShade(), 1);
        EXPECT_EQ(scene->status(), QStringLiteral("任务单写好了"));
        EXPECT_EQ(scene->label(), QStringLiteral("发布任务"));
        EXPECT_FALSE(scene->showsHolder());
        scene->start();
        clock.advance(460);
        EXPECT_EQ(scene->stage(), Stage::sending);
        EXPECT_TRUE(scene->machineSending());
        clock.advance(1560 / 2);
        EXPECT_LT(scene->ticketY(), 0);
        EXPECT_GT(scene->ticketY(), -426.4);
        clock.advance(1560 / 2);
        EXPECT_EQ(scene->stage(), Stage::sent);
        EXPECT_DOUBLE_EQ(scene->ticketY(), -426.4);
        EXPECT_EQ(scene->status(), QString::fromUtf8(c.sent));
        clock.advance(899);
        EXPECT_EQ(closes->count(), 0);
        clock.advance(1);
        ASSERT_EQ(closes->count(), 1);
        EXPECT_TRUE(closes->at(0).at(0).toBool());
    }
}

TEST_F(TicketSceneControllerTest, CuesAndPulsesComeInTheirOrder)
{
    const struct {
        TicketMomentKind kind;
        QStringList events;
    } cases[] = {
        {TicketMomentKind::receipt, {"print", "light", "stamp", "medium", "tear", "heavy", "tuck", "light"}},
        {TicketMomentKind::receive, {"arrive", "medium", "print", "light", "tear", "heavy", "tuck", "light"}},
        {TicketMomentKind::send, {"send", "light", "medium"}},
    };
    for (const auto &c : cases) {
        feedback->events.clear();
        feedback->preloads = 0;
        auto scene = make(c.kind);
        scene->start();
        EXPECT_EQ(feedback->preloads, 1);
        clock.advance(3000);
        scene->tapped();
        clock.advance(3000);
        EXPECT_EQ(feedback->events, c.events);
        EXPECT_EQ(closes->count(), 1);
    }
}

TEST_F(TicketSceneControllerTest, APullTearsOnlyPast52AndStaysWithin0To80)
{
    auto scene = printedReceipt();
    scene->dragStarted();
    scene->dragMoved(52);
    EXPECT_EQ(scene->stage(), Stage::printed) << "exactly 52 px does not tear";
    EXPECT_DOUBLE_EQ(scene->ticketY(), 0.3 * 52);
    EXPECT_DOUBLE_EQ(scene->ticketAngle(), -0.075 * 52);
    scene->dragMoved(-30);
    EXPECT_DOUBLE_EQ(scene->pull(), 0) << "never below 0";
    scene->dragMoved(60);
    EXPECT_EQ(scene->stage(), Stage::tearing) << "past 52 it tears at once, during the drag";
    EXPECT_DOUBLE_EQ(scene->tearFrom(), 80) << "and never past 80";
    EXPECT_EQ(feedback->withoutTicks(), (QStringList{"tear", "heavy"}));

    scene->tapped();
    scene->dragMoved(90);
    EXPECT_EQ(feedback->withoutTicks(), (QStringList{"tear", "heavy"})) << "a second tear does nothing";
}

TEST_F(TicketSceneControllerTest, ATickEvery7PixelsBothWays)
{
    auto scene = printedReceipt();
    scene->dragStarted();
    for (const double y : {3.0, 6.9, 7.0, 13.0, 14.5, 20.0, 21.0, 13.9, 6.0, 0.0})
        scene->dragMoved(y);
    // Steps: 0 0 1 1 2 2 3 1 0 0.
    EXPECT_EQ(feedback->events.count(QStringLiteral("tick")), 5);
    EXPECT_EQ(scene->tickStep(), 0);
}

TEST_F(TicketSceneControllerTest, LettingGoSpringsBackOver320MsAndARegrabContinuesFromThere)
{
    auto scene = printedReceipt();
    scene->dragStarted();
    scene->dragMoved(40);
    scene->dragEnded();
    EXPECT_TRUE(scene->releasing());
    clock.advance(160);
    const double halfway = scene->effectivePull();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 40 * 0.5) << "ease-out: past half of the way back at half the time";

    scene->dragStarted();
    scene->dragMoved(1);
    EXPECT_FALSE(scene->releasing());
    EXPECT_NEAR(scene->pull(), halfway + 1, 1e-9) << "caught where the spring-back left it";
    scene->dragEnded();
    clock.advance(319);
    EXPECT_GT(scene->pull(), 0);
    clock.advance(1);
    EXPECT_DOUBLE_EQ(scene->pull(), 0);
    EXPECT_DOUBLE_EQ(scene->ticketY(), 0);
    EXPECT_EQ(scene->stage(), Stage::printed);

    scene->dragStarted();
    scene->dragMoved(30);
    scene->dragEnded();
    clock.advance(100);
    const double left = scene->effectivePull();
    scene->tapped();
    EXPECT_DOUBLE_EQ(scene->tearFrom(), left) << "a tap while springing back tears from the pose it has";
}

TEST_F(TicketSceneControllerTest, InputOutsideThePrintedStageIsIgnored)
{
    auto scene = make(TicketMomentKind::receipt);
    scene->start();
    clock.advance(460 + 500);
    ASSERT_EQ(scene->stage(), Stage::feeding);
    scene->tapped();
    scene->dragStarted();
    scene->dragMoved(70);
    scene->dragEnded();
    EXPECT_EQ(scene->stage(), Stage::feeding);
    EXPECT_DOUBLE_EQ(scene->pull(), 0);
    clock.advance(650);
    ASSERT_EQ(scene->stage(), Stage::printed);
    scene->tapped();
    EXPECT_EQ(scene->stage(), Stage::tearing);
    EXPECT_DOUBLE_EQ(scene->tearFrom(), 0);
}

TEST_F(TicketSceneControllerTest, SkipDuringTheFallClosesOnceWithFalse)
{
    auto scene = printedReceipt();
    scene->tapped();
    clock.advance(200);
    scene->closePressed();
    scene->closePressed();
    clock.advance(5000);
    ASSERT_EQ(closes->count(), 1);
    EXPECT_FALSE(closes->at(0).at(0).toBool());
    EXPECT_FALSE(feedback->events.contains(QStringLiteral("tuck"))) << "the rest of the fall has no effect";
}

TEST_F(TicketSceneControllerTest, DisposedScenesEndTheirWaitsWithoutEffect)
{
    auto scene = make(TicketMomentKind::receive);
    scene->start();
    clock.advance(100);
    scene->dispose();
    clock.advance(10'000);
    EXPECT_EQ(scene->stage(), Stage::waiting);
    EXPECT_TRUE(feedback->events.isEmpty());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(TicketSceneControllerTest, TextsTiltAndHolderByKind)
{
    auto receive = make(TicketMomentKind::receive, TicketEra::future, std::nullopt, test_fixture::orderTicket());
    EXPECT_EQ(receive->label(), QStringLiteral("有人 发来一张任务单"));
    EXPECT_EQ(receive->holderName(), QStringLiteral("我的任务"));
    EXPECT_EQ(receive->ticketName(), QStringLiteral("撕下任务单"));
    EXPECT_EQ(receive->status(), QStringLiteral("来了一张新任务"));
    auto named = make(TicketMomentKind::receive, TicketEra::future, QStringLiteral("林小满"));
    EXPECT_EQ(named->label(), QStringLiteral("林小满 发来一张任务单"));

    auto signedReceipt = make(TicketMomentKind::receipt, TicketEra::medieval);
    EXPECT_EQ(signedReceipt->label(), test_fixture::receiptTicket(2).title);
    EXPECT_EQ(signedReceipt->ticketName(), QStringLiteral("撕下回执"));
    EXPECT_EQ(signedReceipt->status(), QStringLiteral("任务完成"));
    EXPECT_EQ(signedReceipt->holderName(), ticketEraTexts(TicketEra::medieval).holderName);
    EXPECT_DOUBLE_EQ(signedReceipt->cardTilt().y(), 0.9) << "fully tilted while above the slot";
    auto bare = make(TicketMomentKind::receipt, TicketEra::modern, std::nullopt, test_fixture::receiptTicket(0));
    EXPECT_EQ(bare->cardTilt(), QPointF()) << "no signers, no tilt";

    auto scene = printedReceipt();
    EXPECT_EQ(scene->status(), QStringLiteral("向下拽，撕下回执"));
    scene->dragStarted();
    scene->dragMoved(45);
    EXPECT_NEAR(scene->cardTilt().x(), 0.075 * 45 / 6, 1e-9);
    EXPECT_NEAR(scene->cardTilt().y(), 45.0 / 90, 1e-9);
    scene->tapped();
    EXPECT_EQ(scene->status(), QStringLiteral("撕下来了"));
    clock.advance(680);
    EXPECT_EQ(scene->status(), QStringLiteral("已收进") + ticketEraTexts(TicketEra::modern).holderName);
    EXPECT_TRUE(scene->stowed());
    clock.advance(230);
    EXPECT_DOUBLE_EQ(scene->holderY(), 708 + 8 * std::sin(std::numbers::pi * 230 / 460));
}

} // namespace
} // namespace orvane::tickets
