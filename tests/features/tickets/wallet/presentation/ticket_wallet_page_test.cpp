// The wallet page in the page harness: the receipts by month with their
// stubs, the view menu's button for the space's owner, and a tapped stub
// handed to the detail layer with the page's rectangles, the bar gone and the
// list still while it is open.
#include "features/orvanes/api/orvane_providers.h"
#include "features/tickets/api/tickets_face.h"
#include "features/tickets/application/wallet/ticket_wallet_controller.h"
#include "support/page/page_harness.h"

#include <QQmlProperty>
#include <chrono>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace std::chrono;

class TicketWalletPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        tickets::registerTicketProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        spaceId = page.service().store().createSpace(QStringLiteral("晨星"), *me).id;
        const auto now = Clock::instance().now();
        for (int i = 0; i < 4; ++i) {
            FakeTask t;
            t.orvaneId = spaceId;
            t.title = QStringLiteral("回执 %1").arg(i);
            t.createdBy = me->id;
            t.assigneeIds = {me->id};
            FakeItem item;
            item.kind = QStringLiteral("FINAL_CONFIRMATION");
            item.text = QStringLiteral("确认");
            t.items = {item};
            FakeTask &added = page.service().store().addTask(t, me->id);
            added.completedAt = now - hours(24 * 40 * i + 1);
            added.updatedAt = *added.completedAt;
            ids << added.id;
        }
    }

    PageHarness page{QSize(420, 800)};
    FakeAccount *me = nullptr;
    QString spaceId;
    QStringList ids;
};

TEST_F(TicketWalletPageTest, ShowsTheReceiptsAndHandsATappedStubToTheDetail)
{
    QQuickItem *root = page.load(QStringLiteral("Orvane.Tickets"), QStringLiteral("TicketWalletPage"),
                                 {{QStringLiteral("orvaneId"), spaceId}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("wallet-stub-") + ids[0]));
    auto *wallet = page.container().notifier(tickets::ticketWalletProvider(spaceId));
    ASSERT_TRUE(wallet);
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("wallet-count")));
    EXPECT_EQ(wallet->countLabel(), u"4 张");
    // The owner may switch to the whole space.
    ASSERT_TRUE(page.waitUntil([&] { return page.findOnScreen(QStringLiteral("wallet-view")) != nullptr; }));

    QQuickItem *stub = page.findOnScreen(QStringLiteral("wallet-stub-") + ids[0]);
    EXPECT_EQ(stub->property("label").toString(), u"回执 0 的回执");
    page.click(stub);
    tickets::TicketWalletDetail *detail = wallet->detail();
    ASSERT_TRUE(page.waitUntil([&] { return detail->picked(); }));
    EXPECT_EQ(detail->pickedId(), ids[0]);
    ASSERT_TRUE(page.waitUntil([&] { return page.findOnScreen(QStringLiteral("wallet-bar")) == nullptr; }));
    EXPECT_FALSE(page.find(QStringLiteral("wallet-list"))->property("interactive").toBool());
    // The picked row keeps its place, empty, and takes no second tap.
    EXPECT_EQ(stub->opacity(), 0);
    EXPECT_FALSE(stub->isEnabled());

    detail->unpick();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("wallet-bar")));
    EXPECT_EQ(stub->opacity(), 1);
}

} // namespace
} // namespace orvane::test
