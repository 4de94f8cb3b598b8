// The card as QML draws it: inside a scrolling Flickable in a real window,
// its controller set up and answered by its owner (the test).
#include "features/tasks/application/task_item_card_controller.h"
#include "shared/design/motion/ambient_motion.h"
#include "support/manual_clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace orvane;
using namespace orvane::test;

namespace {

// The content is 8000 wide in a 2176 viewport, so the Flickable has room to scroll and could
// really compete for a horizontal drag. cardState is a required property and has to be supplied
// when the scene is created.
const QByteArray scene = R"(
import QtQuick
import Orvane.Tasks
Flickable {
    id: scroller
    width: 2176; height: 300
    contentWidth: 8000; contentHeight: 300
    required property TaskItemCardController cardState
    property alias card: card
    TaskItemCard {
        id: card
        x: 50; y: 40
        width: 2076
        controller: scroller.cardState
    }
}
)";

// Puts the card in a shown window and stands in for its owner: requests from the controller are
// counted or remembered, and a test has to answer them itself. Members are destroyed in reverse
// order, so the item goes before the view, whose engine built it, and the controller goes after
// both.
class ItemCardPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This setting belongs to the class, not to an instance, so it is fixed here before the
        // scene exists.
        AmbientMotion::setPlatformDisablesAnimations(false);
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.resize(2176, 300);
        TaskItemView item;
        item.id = QStringLiteral("i1");
        item.currentVersion = 1;
        item.content.text = QStringLiteral("关闭阀门");
        item.canConfirm = true;
        cardState.setMyUserId(QStringLiteral("me"));
        cardState.setIsNext(true);
        cardState.setItemView(item);
        cardState.start();
        QObject::connect(&cardState, &TaskItemCardController::pressStartRequested, [this] { ++starts; });
        QObject::connect(&cardState, &TaskItemCardController::submitRequested, [this] { ++submits; });
        // The generation is kept because settleRevoke needs it back to name the request being
        // answered.
        QObject::connect(&cardState, &TaskItemCardController::revokeRequested,
                         [this](int generation) { pendingRevoke = generation; });
        QQmlComponent component(view.engine());
        component.setData(scene, QUrl(QStringLiteral("qrc:/item_card_scene.qml")));
        // A failed creation, or a root that is not a QQuickItem, leaves the pointer null, and the
        // assertion then prints the component's errors.
        root.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{"cardState", QVariant::fromValue<QObject *>(&cardState)}})));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        // This sets the visual parent only; the unique_ptr still owns the item.
        root->setParentItem(view.contentItem());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        card = root->property("card").value<QQuickItem *>();
        ASSERT_TRUE(card);
        controller = card->property("controller").value<TaskItemCardController *>();
        ASSERT_TRUE(controller);
    }
    void TearDown() override
    {
        // The scene goes first, then the clock runs on 30 seconds, so that work still waiting on
        // it falls due while the controller is alive.
        root.reset();
        clock.advance(30'000);
    }

    QQuickItem *find(const QString &name) const { return root->findChild<QQuickItem *>(name); }
    // The point is the true centre only for a 48 by 48 item.
    QPoint centreOf(QQuickItem *item) const { return item->mapToScene(QPointF(24, 24)).toPoint(); }
    ManualClock clock;
    TaskItemCardController cardState;
    int starts = 0;
    int submits = 0;
    int pendingRevoke = 0;
    QQuickView view;
    std::unique_ptr<QQuickItem> root;
    QQuickItem *card = nullptr;
    TaskItemCardController *controller = nullptr;
};

TEST_F(ItemCardPageTest, TheRingTakesTheHorizontalDragAheadOfTheScroller)
{
    QQuickItem *ring = find(QStringLiteral("confirm-trigger-i1"));
    ASSERT_TRUE(ring);
    QPoint at = centreOf(ring);
    QTest::mousePress(&view, Qt::LeftButton, {}, at);
    // Thirty steps of 50 carry the pointer 1500 to the left. From contentX 0 that is the direction
    // in which the Flickable can scroll, so a contentX that stays 0 shows that the ring kept the
    // drag.
    for (int i = 0; i < 30; ++i) {
        at.rx() -= 50;
        QTest::mouseMove(&view, at, 16);
    }
    EXPECT_TRUE(controller->dragging());
    EXPECT_EQ(root->property("contentX").toDouble(), 0.0);
    EXPECT_FALSE(root->property("dragging").toBool());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at, 16);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(root->property("contentX").toDouble(), 0.0);
}

TEST_F(ItemCardPageTest, EnterConfirmsAndARejectedRevokeShowsItsFailure)
{
    QQuickItem *ring = find(QStringLiteral("confirm-trigger-i1"));
    ASSERT_TRUE(ring);
    ring->forceActiveFocus();
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(starts, 1);
    // The start is reported at the key press, but the submit is checked only after the manual
    // clock has moved on 2000.
    clock.advance(2000);
    EXPECT_EQ(submits, 1);

    // The owner's data now says the item is mine; Enter revokes.
    TaskItemView mine;
    mine.id = QStringLiteral("i1");
    mine.confirmed = true;
    mine.myConfirmationId = QStringLiteral("c1");
    mine.canConfirm = true;
    mine.canRevokeOwn = true;
    ConfirmationView c;
    c.userId = QStringLiteral("me");
    c.displayName = QStringLiteral("我");
    mine.activeConfirmations = {c};
    cardState.setItemView(mine);
    // The submit has left the confirm flow under way, so the owner puts the phase back to idle
    // before the revoke is tried.
    cardState.setPhase(ConfirmPhase::idle);
    ASSERT_TRUE(controller->canRevokeDrag());
    ring->forceActiveFocus();
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(controller->revoking());
    const QVariant conflict = QVariantMap{{"code", "ITEM_VERSION_CONFLICT"}, {"message", "条目已变化"}};
    controller->settleRevoke(pendingRevoke, conflict);
    clock.advance(2000);
    EXPECT_FALSE(controller->revoking());
    // The line pairs a text for the code with the code itself; the message sent with the error
    // does not appear.
    EXPECT_EQ(controller->revokeErrorCodeLine(), "内容已刷新，请核对后重新拖动确认 · ITEM_VERSION_CONFLICT");
}

TEST_F(ItemCardPageTest, ABlockedCardHasNoRingAndSaysWhy)
{
    cardState.setBlockedReason(QStringLiteral("先完成前置条件"));
    // The trigger is still found by name, so it is hidden and not removed, and the dereference
    // relies on that.
    EXPECT_FALSE(find(QStringLiteral("confirm-trigger-i1"))->isVisible());
    EXPECT_EQ(controller->footerText(), "先完成前置条件");
    EXPECT_TRUE(controller->footerLockIcon());
}

} // namespace
