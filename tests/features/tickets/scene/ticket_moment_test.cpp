// The ticket moment on a real window: what it shows on the root navigator,
// what it returns, that it removes only its own route (a sheet opened over
// the scene stays), and that moments play one after the other.

#include "core/providers/provider.h"
#include "features/tickets/api/tickets_face.h"
#include "features/tickets/ticket_samples.h"
#include "recording_feedback.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/manual_clock.h"
#include "support/page/page_harness.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::tickets {
namespace {

using Stage = TicketSceneController::Stage;

// What a caller's Ref reads.
const Provider<Ref> callerRefProvider{QStringLiteral("testCallerRef"),
                                      [](Ref &ref) { return std::make_shared<Ref>(ref); }};

// An empty result means the moment is still running or queued, which keeps that state apart from
// the outcomes notPlayed, skipped and finished.
struct Played {
    std::optional<TicketMomentResult> result;
};

// Both parameters are taken by value, so the coroutine frame holds the task and the result slot
// across the suspension. References could dangle once play() has returned.
QCoro::Task<> keep(QCoro::Task<TicketMomentResult> task, std::shared_ptr<Played> out)
{
    const TicketMomentResult result = co_await task;
    out->result = result;
}

const char *kHost = R"(
import QtQuick
import Orvane.Widgets

OrvaneNavigator {
    initialPage: Component {
        Item { objectName: "home" }
    }
}
)";

class TicketMomentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTicketProviders(page.container().registry());
        // Replaced after the registration and before a moment can play, so cues reach the
        // recording and not a real player.
        page.container().override(ticketFeedbackProvider, std::shared_ptr<TicketFeedback>(feedback));
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("host.qml"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kHost);
        f.close();
        nav = qobject_cast<OrvaneNavigator *>(page.loadUrl(QUrl::fromLocalFile(path)));
        ASSERT_TRUE(nav) << page.loadErrors().toStdString();
        settle();
        // Each test starts with the style on. Without it a moment would end at once as notPlayed.
        setStyle(true);
    }
    // The flag is static and outlives the fixture, so it is cleared here even when a test stops at
    // a failed assertion.
    void TearDown() override { AmbientMotion::setPlatformDisablesAnimations(false); }

    void setStyle(bool enabled)
    {
        page.container().notifier(ticketStyleProvider)->change({.enabled = enabled, .era = TicketEra::modern});
    }
    // Time jumps in one step before events are handled, so whatever those events start gets no
    // time until the next call. That is why some tests settle twice in a row. processEvents()
    // leaves deferred deletes alone, so they are sent explicitly.
    void settle(qint64 ms = 300)
    {
        clock.advance(ms);
        QCoreApplication::processEvents();
        // Routes that went are deleted later: let them go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Starts the moment and returns without waiting for its end. The caller moves the clock with
    // settle() and watches the returned slot.
    std::shared_ptr<Played> play(TicketMomentKind kind, TicketData data = test_fixture::receiptTicket(2))
    {
        auto out = std::make_shared<Played>();
        const Ref ref = *page.container().read(callerRefProvider);
        tasks.push_back(keep(TicketMoment::play(nav, ref, std::move(data), kind), out));
        QCoreApplication::processEvents();
        return out;
    }
    bool sceneShown() const
    {
        return nav->currentRoute() && nav->currentRoute()->objectName() == QStringLiteral("ticket-scene-route");
    }
    // Counts through the whole stack, unlike sceneShown(), so a scene hidden beneath another route
    // is found as well.
    int sceneRoutes() const
    {
        int n = 0;
        for (int i = 0; i < nav->depth(); ++i)
            if (nav->routeAt(i)->objectName() == QStringLiteral("ticket-scene-route"))
                ++n;
        return n;
    }

    // The order matters: the clock is in place before the page is built and outlives it, and the
    // tasks, declared last, are destroyed first.
    orvane::test::ManualClock clock;
    orvane::test::PageHarness page{QSize(1000, 800)};
    std::shared_ptr<test::RecordingFeedback> feedback = std::make_shared<test::RecordingFeedback>();
    QTemporaryDir dir;
    OrvaneNavigator *nav = nullptr;
    std::vector<QCoro::Task<>> tasks;
};

TEST_F(TicketMomentTest, NothingPlaysWithTheStyleOffOrReducedMotion)
{
    setStyle(false);
    auto off = play(TicketMomentKind::receipt);
    // No settle() comes before this check, so the refusal must arrive without any clock time
    // passing.
    ASSERT_TRUE(off->result);
    EXPECT_EQ(*off->result, TicketMomentResult::notPlayed);

    // The style goes back on so that reduced motion is the only reason left for the second
    // refusal.
    setStyle(true);
    AmbientMotion::setPlatformDisablesAnimations(true);
    auto reduced = play(TicketMomentKind::send, test_fixture::orderTicket());
    ASSERT_TRUE(reduced->result);
    EXPECT_EQ(*reduced->result, TicketMomentResult::notPlayed);
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_TRUE(feedback->events.isEmpty());
}

TEST_F(TicketMomentTest, AReceiptTornOffFinishesAndTheSkipButtonSkips)
{
    auto done = play(TicketMomentKind::receipt);
    settle();
    ASSERT_TRUE(sceneShown());
    TicketSceneController *scene = TicketMoment::current();
    ASSERT_TRUE(scene);
    EXPECT_EQ(feedback->preloads, 1);
    // Together with the settle above, 300 + 1610 = 1910 ms have passed, and the receipt must now
    // stand printed, ready to be torn.
    settle(460 + 1150);
    ASSERT_EQ(scene->stage(), Stage::printed);
    QQuickItem *ticket = page.findOnScreen(QStringLiteral("ticket-scene-ticket"));
    ASSERT_TRUE(ticket);
    page.click(ticket);
    EXPECT_EQ(scene->stage(), Stage::tearing) << "a tap on the printed ticket tears it";
    // The tear gets 1300 ms, and the extra settle lets the route leave and the result reach its
    // slot.
    settle(680 + 620);
    settle();
    ASSERT_TRUE(done->result);
    EXPECT_EQ(*done->result, TicketMomentResult::finished);
    EXPECT_EQ(nav->depth(), 1);

    auto skipped = play(TicketMomentKind::receive, test_fixture::orderTicket());
    settle();
    ASSERT_TRUE(sceneShown());
    page.click(page.findOnScreen(QStringLiteral("ticket-scene-skip")));
    settle();
    ASSERT_TRUE(skipped->result);
    EXPECT_EQ(*skipped->result, TicketMomentResult::skipped);
    EXPECT_EQ(nav->depth(), 1);

    // 跳过 while the torn receipt falls: skipped, and the end of the fall pops nothing.
    OrvaneModals modals;
    auto falling = play(TicketMomentKind::receipt);
    settle(460 + 1150);
    ASSERT_TRUE(TicketMoment::current());
    TicketMoment::current()->tapped();
    // Only 200 of the 1300 ms have passed, so the skip lands in the middle of the fall.
    settle(200);
    page.click(page.findOnScreen(QStringLiteral("ticket-scene-skip")));
    settle();
    ASSERT_TRUE(falling->result);
    EXPECT_EQ(*falling->result, TicketMomentResult::skipped);
    QPointer<OrvanePromise> later =
        modals.showOrvaneConfirm(nav, {{QStringLiteral("title"), QStringLiteral("之后")},
                                       {QStringLiteral("confirmLabel"), QStringLiteral("好")}});
    settle();
    ASSERT_EQ(nav->depth(), 2);
    // Runs far past the 1100 ms that were left of the fall. A close still pending from the skipped
    // scene would take the confirm away here.
    settle(3000);
    EXPECT_EQ(nav->depth(), 2) << "a modal opened after the skip stays";
    // The promise is deleted once settled, so the QPointer is tested first: null would also mean
    // that the confirm had been answered.
    EXPECT_TRUE(later && !later->isSettled());
}

TEST_F(TicketMomentTest, ARouteRemovedOtherwiseIsSkipped)
{
    auto done = play(TicketMomentKind::send, test_fixture::orderTicket());
    settle();
    ASSERT_TRUE(sceneShown());
    // Takes the route away from outside, without the scene's own close. The moment must still
    // complete, or its caller would wait for good.
    EXPECT_EQ(nav->popModals(), 1);
    settle();
    ASSERT_TRUE(done->result);
    EXPECT_EQ(*done->result, TicketMomentResult::skipped);
    settle(5000);
    EXPECT_EQ(nav->depth(), 1) << "the scene's own timed close pops nothing else";
}

TEST_F(TicketMomentTest, ASheetOpenedOverTheSceneSurvivesItsTimedClose)
{
    auto done = play(TicketMomentKind::send, test_fixture::orderTicket());
    settle();
    ASSERT_TRUE(sceneShown());
    OrvaneModals modals;
    QPointer<OrvanePromise> sheet =
        modals.showOrvaneConfirm(nav, {{QStringLiteral("title"), QStringLiteral("批准机器人操作")},
                                       {QStringLiteral("confirmLabel"), QStringLiteral("批准")}});
    QSignalSpy answered(sheet.data(), &OrvanePromise::settledWith);
    settle();
    OrvaneRoute *sheetRoute = nav->currentRoute();
    ASSERT_NE(sheetRoute, nullptr);
    // Home, scene and sheet. The scene is now in the middle, so closing it by popping the top
    // would take the sheet instead.
    ASSERT_EQ(nav->depth(), 3);

    // A sent ticket needs no tap: after these 2510 ms the scene closes by itself, even though it
    // is covered.
    settle(460 + 1150 + 900);
    settle();
    ASSERT_TRUE(done->result) << "the moment completes under the sheet";
    EXPECT_EQ(*done->result, TicketMomentResult::finished);
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_EQ(nav->currentRoute(), sheetRoute) << "the sheet stays open";
    EXPECT_EQ(answered.count(), 0) << "and keeps its question";
}

TEST_F(TicketMomentTest, TwoMomentsPlayOneAfterTheOther)
{
    auto first = play(TicketMomentKind::receive, test_fixture::orderTicket());
    auto second = play(TicketMomentKind::receipt);
    settle();
    // Both were started, but the second must wait with no route of its own, so the one scene shown
    // has to be the receive.
    EXPECT_EQ(sceneRoutes(), 1);
    TicketSceneController *scene = TicketMoment::current();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->kind(), TicketMomentKind::receive);
    settle(2000);
    EXPECT_FALSE(second->result);
    EXPECT_EQ(sceneRoutes(), 1);

    scene->closePressed();
    settle();
    // The first settle lets the closed scene go, and the second gives the waiting moment time to
    // open its own.
    settle();
    ASSERT_TRUE(first->result);
    EXPECT_EQ(*first->result, TicketMomentResult::skipped);
    ASSERT_TRUE(TicketMoment::current());
    EXPECT_EQ(TicketMoment::current()->kind(), TicketMomentKind::receipt);
    EXPECT_EQ(sceneRoutes(), 1);
    TicketMoment::current()->closePressed();
    settle();
    settle();
    ASSERT_TRUE(second->result);
    EXPECT_EQ(*second->result, TicketMomentResult::skipped);
}

TEST_F(TicketMomentTest, TheTaskPagesPlayerMakesTheTicketOfTheSnapshot)
{
    TaskSnapshot snapshot;
    snapshot.id = QStringLiteral("3f2a9c1e-5b7d-4e8a-9c0b-1d2e3f4a5b6c");
    snapshot.title = QStringLiteral("整理仓库");
    auto out = std::make_shared<Played>();
    std::shared_ptr<TaskTicketMoments> player = page.container().read(taskTicketMomentsProvider);
    // Goes through keep() directly because the fixture's play() takes finished ticket data, while
    // here the player has to build it from the snapshot. The title must come out as the label, and
    // the moment's kind must decide the ticket's kind.
    tasks.push_back(keep(player->play(nav, snapshot, TicketMomentKind::receipt, std::nullopt), out));
    settle();
    ASSERT_TRUE(TicketMoment::current());
    EXPECT_EQ(TicketMoment::current()->data().kind, TicketKind::receipt);
    EXPECT_EQ(TicketMoment::current()->label(), QStringLiteral("整理仓库"));
    TicketMoment::current()->closePressed();
    settle();
    ASSERT_TRUE(out->result);
    EXPECT_EQ(*out->result, TicketMomentResult::skipped);
}

} // namespace
} // namespace orvane::tickets
