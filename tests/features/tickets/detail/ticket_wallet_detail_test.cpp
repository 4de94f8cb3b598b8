#include "features/tickets/application/wallet/ticket_receipt_store.h"
#include "features/tickets/application/wallet/ticket_wallet_detail.h"
#include "features/tickets/domain/ticket_models.h"
#include "features/tickets/ticket_samples.h"

#include "core/media/media_bridge.h"
#include "features/feature_fixture.h"
#include "features/tasks/api/task_repository.h"
#include "shared/design/motion/curves.h"
#include "shared/design/motion/haptics.h"
#include "shared/design/motion/spring_curve.h"
#include "support/manual_clock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::tickets {
namespace {

using namespace orvane::test;

constexpr double kEps = 1e-9;

TaskListItem listItem(const QString &id, qint64 preconditions = 2, qint64 actions = 6)
{
    TaskListItem item;
    item.id = id;
    item.title = QStringLiteral("修理厨房水龙头");
    item.counts.preconditionsTotal = preconditions;
    item.counts.actionsTotal = actions;
    return item;
}

const QString kId = QStringLiteral("0f0e0d0c-0b0a-4908-8706-050403020100");
const QRectF kFrom(16, 300, 368, 84);
const QSizeF kWindow(1000, 800);

TEST(WalletDetailGeometry, TargetRectangleFollowsTheStackAndItsInsets)
{
    struct Case {
        QSizeF stack;
        QMarginsF safe;
        QRectF target;
    };
    const Case cases[] = {
        {{1000, 800}, {}, {300, 64, 400, 716}},
        // A phone: 32 from the sides, below the status area, above the home bar.
        {{390, 844}, {0, 47, 0, 34}, {16, 111, 358, 679}},
        // Never lower than 200.
        {{390, 200}, {}, {16, 64, 358, 200}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walletdetail::targetRect(c.stack, c.safe), c.target) << c.stack.width() << "×" << c.stack.height();
}

TEST(WalletDetailGeometry, PlaceholderCardAndItsFittedRectangle)
{
    struct Case {
        qint64 preconditions, actions;
        double height;
        int lines;
    };
    // n = preconditions + actions + 1, at most 8 rows.
    for (const Case &c : {Case{2, 6, 568, 8}, Case{0, 0, 438, 1}, Case{1, 2, 464, 4}, Case{10, 30, 568, 8}}) {
        const TaskCounts counts{.preconditionsTotal = c.preconditions, .actionsTotal = c.actions};
        EXPECT_EQ(walletdetail::placeholderHeight(counts), c.height);
        EXPECT_EQ(walletdetail::placeholderLineCount(counts), c.lines);
    }

    const QRectF fitted = walletdetail::fittedOuter({300, 64, 400, 716}, 568);
    const double a = 716.0 / 604.0;
    EXPECT_NEAR(fitted.width(), 336 * a, kEps);
    EXPECT_NEAR(fitted.width(), 398.3, 0.05);
    EXPECT_NEAR(fitted.height(), 716, kEps);
    EXPECT_NEAR(fitted.top(), 64, kEps);
    EXPECT_NEAR(fitted.center().x(), 500, kEps);
}

// The detail on a manual clock, with the light feedback recorded.
class WalletDetailTest : public TempHomeTest {
protected:
    WalletDetailTest()
    {
        Haptics::setHandler([this](Haptics::Kind k) { haptics.push_back(k); });
        detail.setFeedback(std::make_shared<TicketFeedback>(std::make_shared<MediaBridge>()));
        detail.setStyle(TicketStyleSettings{.enabled = true});
    }
    ~WalletDetailTest() override { Haptics::setHandler({}); }

    void pickAndOpen(const TaskListItem &item = listItem(kId))
    {
        detail.pick(item, TicketData::fromListItem(item), kFrom, kWindow, {});
        clock.advance(TicketWalletDetail::pickMs + 8);
        ASSERT_TRUE(detail.isOpen());
    }

    ManualClock clock;
    std::vector<Haptics::Kind> haptics;
    TicketReceiptStore receipts;
    TicketWalletDetail detail{nullptr, receipts};
};

TEST_F(WalletDetailTest, LiftRunsFromTheStubToTheFittedCard)
{
    QSignalSpy picked(&detail, &TicketWalletDetail::pickedChanged);
    detail.pick(listItem(kId), TicketData::fromListItem(listItem(kId)), kFrom, kWindow, {});
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(haptics, std::vector{Haptics::Kind::lightImpact});
    EXPECT_TRUE(detail.picked());
    EXPECT_FALSE(detail.isOpen());
    EXPECT_EQ(detail.targetRect(), QRectF(300, 64, 400, 716));
    // Without a full receipt: the placeholder card.
    EXPECT_EQ(detail.cardHeight(), 568);
    EXPECT_EQ(detail.placeholderLines(), 8);
    EXPECT_EQ(detail.currentRect(), kFrom);
    EXPECT_EQ(detail.stubOpacity(), 1);
    EXPECT_EQ(detail.cardOpacity(), 0);

    // Half-way through the 420 ms the lift is eased forwards.
    clock.advance(210);
    const double v = curves::easeOutCubic.transform(210.0 / 420.0);
    EXPECT_NEAR(detail.pickValue(), v, 0.02);
    EXPECT_NEAR(detail.scrimOpacity(), 0.92 * detail.pickValue(), kEps);
    EXPECT_EQ(detail.stubOpacity(), std::clamp(1 - 1.8 * detail.pickValue(), 0.0, 1.0));
    EXPECT_FALSE(detail.isOpen());
    // A second tap on a stub while one lifts picks nothing.
    detail.pick(listItem(QStringLiteral("other")), {}, kFrom, kWindow, {});
    EXPECT_EQ(detail.pickedId(), kId);
    EXPECT_EQ(haptics.size(), 1u);

    clock.advance(220);
    EXPECT_TRUE(detail.isOpen());
    EXPECT_EQ(detail.pickValue(), 1);
    EXPECT_TRUE(detail.barEnabled());
    EXPECT_EQ(detail.cardOpacity(), 1);
    EXPECT_EQ(detail.stubOpacity(), 0);
    const QRectF fitted = detail.fittedOuter(568);
    EXPECT_EQ(detail.currentRect(), fitted);
    // The boundary (336 × 604) is scaled by 716 / 604 into the fitted rectangle.
    const QMatrix4x4 m = detail.cardTransform();
    EXPECT_NEAR(m.map(QPointF(0, 0)).x(), fitted.left(), 1e-3);
    EXPECT_NEAR(m.map(QPointF(336, 604)).y(), fitted.bottom(), 1e-3);
}

TEST_F(WalletDetailTest, AKnownReceiptOpensCompleteAndNoLightWithoutHaptics)
{
    const TicketData full = test_fixture::receiptTicket(5);
    receipts.put(kId, full);
    detail.setStyle(TicketStyleSettings{.enabled = true, .haptics = false});
    detail.pick(listItem(kId), TicketData::fromListItem(listItem(kId)), kFrom, kWindow, {});
    EXPECT_TRUE(detail.hasFullReceipt());
    EXPECT_EQ(detail.cardTicket(), full);
    EXPECT_EQ(detail.cardHeight(), ticketLongHeight(full));
    EXPECT_EQ(detail.placeholderLines(), 0);
    EXPECT_TRUE(haptics.empty());
}

TEST_F(WalletDetailTest, TiltFollowsThePanFullAt110AndSpringsBack)
{
    // Before the lift completes the card takes no gestures.
    detail.pick(listItem(kId), {}, kFrom, kWindow, {});
    detail.tiltStart();
    detail.tiltTo({60, 0});
    EXPECT_EQ(detail.tilt(), QPointF());
    detail.tiltEnd();
    clock.advance(TicketWalletDetail::pickMs + 8);
    ASSERT_TRUE(detail.isOpen());

    detail.tiltStart();
    detail.tiltTo({55, 0});
    EXPECT_NEAR(detail.tilt().x(), 0.5, kEps);
    detail.tiltTo({110, -55});
    EXPECT_NEAR(detail.tilt().x(), 1, kEps);
    EXPECT_NEAR(detail.tilt().y(), -0.5, kEps);
    detail.tiltTo({300, -55}); // further stays at full tilt
    EXPECT_EQ(detail.tilt().x(), 1);
    // The turn: about the vertical axis by 0.28 × x, about the horizontal by −0.24 × y.
    EXPECT_NE(detail.cardTransform(), QMatrix4x4());

    detail.tiltEnd();
    EXPECT_EQ(detail.tilt(), QPointF(1, -0.5)); // the spring starts where the drag left it
    clock.advance(200);
    const double s = SpringCurve::entrance.transform(200.0 / 520.0);
    EXPECT_NEAR(detail.tilt().x(), 1 - s, 0.05);
    EXPECT_GT(detail.tilt().x(), 0);

    // A re-grab stops the spring and the drag goes on from flat.
    detail.tiltStart();
    detail.tiltTo({-11, 0});
    EXPECT_NEAR(detail.tilt().x(), -0.1, kEps);
    detail.tiltEnd();
    clock.advance(TicketWalletDetail::settleMs + 8);
    EXPECT_EQ(detail.tilt(), QPointF());
}

TEST_F(WalletDetailTest, UnpickDropsBackOnceAndClearsThePick)
{
    detail.unpick(); // nothing picked: nothing happens
    EXPECT_FALSE(detail.picked());

    pickAndOpen();
    detail.tiltStart();
    detail.tiltTo({55, 0});
    QSignalSpy picked(&detail, &TicketWalletDetail::pickedChanged);
    detail.unpick();
    EXPECT_TRUE(detail.dropping());
    EXPECT_FALSE(detail.isOpen());
    // The tilt at the moment of the unpick goes down with the card.
    EXPECT_NEAR(detail.tilt().x(), 0.5, kEps);
    clock.advance(100);
    EXPECT_NEAR(detail.tilt().x(), 0.5 * detail.pickValue(), kEps);
    // A second scrim tap while it drops does nothing (the drop is not restarted).
    detail.unpick();
    // Nor can another stub be picked.
    detail.pick(listItem(QStringLiteral("other")), {}, kFrom, kWindow, {});
    EXPECT_EQ(detail.pickedId(), kId);
    clock.advance(TicketWalletDetail::dropMs - 100 + 8);
    EXPECT_FALSE(detail.picked());
    EXPECT_FALSE(detail.dropping());
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(detail.pickValue(), 0);

    // Dropped half-way through a lift, the way back takes half the time.
    detail.pick(listItem(kId), {}, kFrom, kWindow, {});
    clock.advance(100);
    const double lifted = detail.pickValue();
    ASSERT_GT(lifted, 0);
    detail.unpick();
    clock.advance(8);
    EXPECT_LT(detail.pickValue(), lifted);
    EXPECT_TRUE(detail.picked());
    clock.advance(TicketWalletDetail::dropMs * 100 / 420 + 16);
    EXPECT_FALSE(detail.picked());
}

TEST_F(WalletDetailTest, OpenTaskAsksForThePickedTask)
{
    QSignalSpy open(&detail, &TicketWalletDetail::openTaskRequested);
    detail.openTask();
    EXPECT_EQ(open.count(), 0);
    pickAndOpen();
    detail.openTask();
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.front().front().toString(), kId);
    EXPECT_TRUE(detail.picked()); // the ticket stays open under the task
}

// The full receipt fetched from the service while the ticket is picked.
class WalletDetailFetchTest : public FeatureTest {
protected:
    QString addTask(const char *title)
    {
        FakeTask t;
        t.orvaneId = spaceId;
        t.title = QString::fromUtf8(title);
        t.createdBy = owner->id;
        t.assigneeIds = {owner->id};
        for (const char *kind : {"PRECONDITION", "ACTION", "ACTION", "FINAL_CONFIRMATION"}) {
            FakeItem i;
            i.kind = QString::fromLatin1(kind);
            i.text = QStringLiteral("条目");
            t.items.append(i);
        }
        return service.store().addTask(t, owner->id).id;
    }
    void SetUp() override
    {
        FeatureTest::SetUp();
        spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        repo = std::make_shared<TaskRepository>(api);
    }

    QString spaceId;
    std::shared_ptr<TaskRepository> repo;
    TicketReceiptStore receipts;
};

TEST_F(WalletDetailFetchTest, TheFetchedReceiptShowsOnlyForTheSameTask)
{
    const QString a = addTask("甲");
    const QString b = addTask("乙");
    TicketWalletDetail detail(repo, receipts);
    QSignalSpy card(&detail, &TicketWalletDetail::cardChanged);

    // A is dropped at once (before its lift began); B is picked while A's answer is on its way.
    detail.pick(listItem(a, 1, 2), TicketData::fromListItem(listItem(a, 1, 2)), kFrom, kWindow, {});
    detail.unpick();
    ASSERT_FALSE(detail.picked());
    detail.pick(listItem(b, 1, 2), TicketData::fromListItem(listItem(b, 1, 2)), kFrom, kWindow, {});
    EXPECT_FALSE(detail.hasFullReceipt());
    EXPECT_EQ(detail.placeholderLines(), 4);
    ASSERT_TRUE(waitUntil([&] { return detail.hasFullReceipt(); }));
    runFor(50); // A's answer too
    EXPECT_EQ(detail.cardTicket().id, b);
    EXPECT_EQ(detail.cardTicket().title, QStringLiteral("乙"));
    EXPECT_EQ(detail.cardTicket().kind, TicketKind::receipt);
    EXPECT_EQ(detail.placeholderLines(), 0);
    EXPECT_EQ(detail.cardHeight(), ticketLongHeight(detail.cardTicket()));
    EXPECT_TRUE(receipts.contains(b));
    EXPECT_FALSE(receipts.contains(a));

    // Picked again later, the offline copy of the task opens it complete, without a request.
    detail.unpick();
    ASSERT_TRUE(waitUntil([&] { return !detail.picked(); }));
    receipts.clear();
    const int gets = service.requestCount("/tasks/" + b, "GET");
    detail.pick(listItem(b, 1, 2), {}, kFrom, kWindow, {});
    EXPECT_TRUE(detail.hasFullReceipt());
    EXPECT_TRUE(receipts.contains(b));
    runFor(50);
    EXPECT_EQ(service.requestCount("/tasks/" + b, "GET"), gets);
}

TEST_F(WalletDetailFetchTest, AFailedFetchKeepsTheListTicket)
{
    TicketWalletDetail detail(repo, receipts);
    const QString gone = QStringLiteral("9b2d7c1e-0000-4000-8000-000000000000");
    detail.pick(listItem(gone), TicketData::fromListItem(listItem(gone)), kFrom, kWindow, {});
    runFor(300);
    EXPECT_TRUE(detail.picked());
    EXPECT_FALSE(detail.hasFullReceipt());
    EXPECT_EQ(detail.placeholderLines(), 8);
    EXPECT_EQ(detail.cardTicket().id, gone);
}

} // namespace
} // namespace orvane::tickets
