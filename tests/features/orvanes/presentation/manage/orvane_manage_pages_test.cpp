// The pages as a person uses them, against the fake service's demo space.
#include "features/orvanes/application/orvane_providers.h"
#include "features/orvanes/presentation/manage/orvane_members_controller.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Delegates of a Repeater are items below the page, not its QObject children.
QQuickItem *findItem(QQuickItem *item, const char *name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == QLatin1String(name))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

class ManagePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        registerOrvaneManageProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        page.service().store().seedDemo(*me);
        spaceId = page.service().store().spacesOf(me->id).first()->id;
    }
    QQuickItem *load(const char *type)
    {
        QQuickItem *root = page.load("Orvane.OrvaneManage", QString::fromLatin1(type), {{"orvaneId", spaceId}});
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        return root;
    }
    FakeSpace &space() { return *page.service().store().space(spaceId); }

    PageHarness page{QSize(900, 900)};
    FakeAccount *me = nullptr;
    QString spaceId;
};

TEST_F(ManagePagesTest, TheOwnerSeesDeleteNotLeaveAndADoubleTapOnGenerateMakesOneCode)
{
    ASSERT_TRUE(load("OrvaneManagePage"));
    QQuickItem *rows = page.find("orvane-invite-rows");
    ASSERT_TRUE(rows);
    ASSERT_TRUE(page.waitFor(rows, "count", 1));
    EXPECT_TRUE(page.find("orvane-delete-trigger")->isVisible());
    EXPECT_FALSE(page.find("orvane-leave-trigger")->isVisible());
    EXPECT_TRUE(page.find("orvane-manage-bots")->isVisible());

    QQuickItem *generate = page.find("orvane-invite-create");
    ASSERT_TRUE(generate);
    page.click(generate);
    page.click(generate);
    ASSERT_TRUE(page.waitFor(rows, "count", 2));
    runFor(100);
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/orvanes/%1/invites").arg(spaceId), "POST"), 1);
    EXPECT_EQ(space().invites.size(), 2);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join("; ").toStdString();
}

TEST_F(ManagePagesTest, FourCodesShowTheToggleAndExpandingShowsTheLast)
{
    for (int i = 0; i < 3; ++i) {
        FakeInvite inv;
        inv.id = QStringLiteral("inv-x%1").arg(i);
        inv.code = QStringLiteral("EXTRA-%1").arg(i);
        inv.createdAt = Clock::instance().now();
        inv.expiresAt = inv.createdAt + std::chrono::hours(24);
        space().invites.append(inv);
    }
    ASSERT_TRUE(load("OrvaneManagePage"));
    QQuickItem *rows = page.find("orvane-invite-rows");
    ASSERT_TRUE(page.waitFor(rows, "count", 3));
    QQuickItem *toggle = page.find("orvane-invites-toggle");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->property("text").toString(), "展开其余 1 个");
    page.click(toggle);
    ASSERT_TRUE(page.waitFor(rows, "count", 4));
    EXPECT_EQ(toggle->property("text").toString(), "收起");
}

TEST_F(ManagePagesTest, MembersAreListedInRoleOrderAndTheSearchNarrowsThem)
{
    ASSERT_TRUE(load("OrvaneMembersPage"));
    QQuickItem *rows = page.find("members-rows");
    ASSERT_TRUE(rows);
    ASSERT_TRUE(page.waitFor(rows, "count", 4));
    EXPECT_EQ(page.find("members-chips")->property("count").toInt(), 4) << "the bot chip";
    page.typeText(page.find("members-search"), QStringLiteral(" 林"));
    ASSERT_TRUE(page.waitFor(rows, "count", 1));
    page.typeText(page.find("members-search"), QStringLiteral("zz"));
    ASSERT_TRUE(page.waitFor(rows, "count", 0));
    EXPECT_EQ(page.find("members-empty")->property("text").toString(), "没有找到“林zz”");
}

TEST_F(ManagePagesTest, JoinRequestsApproveRemovesTheRow)
{
    ASSERT_TRUE(load("OrvaneJoinRequestsPage"));
    QQuickItem *rows = page.find("join-requests-rows");
    ASSERT_TRUE(rows);
    ASSERT_TRUE(page.waitFor(rows, "count", 1));
    EXPECT_FALSE(page.find("join-requests-approve-all")->isVisible()) << "one request: no approve-all";
    QQuickItem *approve = findItem(page.page(), "join-request-approve");
    ASSERT_TRUE(approve);
    page.click(approve);
    ASSERT_TRUE(page.waitFor(rows, "count", 0))
        << page.errorToasts.join("; ").toStdString() << " approvals: "
        << page.service().requestCount(QStringLiteral("/orvanes/{id}/join-requests/{r}/approve"), "POST");
    ASSERT_TRUE(page.waitUntil([&] { return page.find("join-requests-empty")->isVisible(); }));
    EXPECT_EQ(page.find("join-requests-empty")->property("text").toString(), "没有待审批的申请");
    EXPECT_EQ(space().members.size(), 5);
}

} // namespace
} // namespace orvane::test
