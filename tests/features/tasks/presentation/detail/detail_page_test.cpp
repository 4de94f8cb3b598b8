// The task detail page as a person sees it: each gate state drawn, one or
// two columns by the window's width, the bottom bar's buttons, a tap on a
// blocked item, and the voided task.
#include "detail_demo.h"
#include "features/tasks/application/task_registration.h"
#include "support/page/page_harness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// The first item of that name in the visual tree below `root` (delegates of
// a Repeater are found here, not by their QObject parent).
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *hit = findItem(child, name))
            return hit;
    return nullptr;
}

class DetailPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTaskProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
    }
    QQuickItem *open(DemoGate gate)
    {
        taskId = seedDetailTask(page.service(), QStringLiteral("page@example.cn"), gate);
        QQuickItem *root = page.load("Orvane.Tasks", "TaskDetailPage", {{"taskId", taskId}});
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        if (root) {
            EXPECT_TRUE(page.waitUntil([&] { return visible("task-detail-hero"); }));
        }
        return root;
    }
    bool visible(const char *name) const
    {
        QQuickItem *item = findItem(page.page(), QString::fromLatin1(name));
        return item && item->isVisible();
    }
    QString station(int i) const
    {
        QQuickItem *node = findItem(page.page(), QStringLiteral("detail-station-") + QString::number(i));
        return node ? node->property("state_").toString() : QStringLiteral("<none>");
    }
    PageHarness page{QSize(420, 900)};
    QString taskId;
};

TEST_F(DetailPageTest, EachGateStateIsDrawnOnTheGatePath)
{
    struct Case {
        DemoGate gate;
        const char *stations[3];
        bool completedBanner;
    } cases[] = {
        {DemoGate::preconditions, {"current", "locked", "locked"}, false},
        {DemoGate::actions, {"done", "current", "locked"}, false},
        {DemoGate::finalReady, {"done", "done", "current"}, false},
        {DemoGate::completed, {"done", "done", "done"}, true},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(open(c.gate));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(station(i), QString::fromLatin1(c.stations[i])) << int(c.gate) << " #" << i;
        EXPECT_EQ(visible("detail-completed-banner"), c.completedBanner) << int(c.gate);
        EXPECT_FALSE(visible("detail-skeleton"));
    }
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

TEST_F(DetailPageTest, TheFooterMovesBesideTheItemsFrom1024PixelsOn)
{
    QQuickItem *root = open(DemoGate::actions);
    ASSERT_TRUE(root);
    page.resize(QSize(1023, 800));
    EXPECT_FALSE(root->property("wide").toBool());
    page.resize(QSize(1024, 800));
    EXPECT_TRUE(page.waitFor(root, "wide", true));
    EXPECT_TRUE(visible("detail-open-timeline"));
    EXPECT_TRUE(visible("detail-share")) << "a public task of a space";
    EXPECT_TRUE(visible("detail-open-edit"));
    EXPECT_TRUE(visible("audit-export-trigger")) << "the owner sees the export";
}

TEST_F(DetailPageTest, TappingABlockedItemSaysWhyThroughTheErrorToast)
{
    ASSERT_TRUE(open(DemoGate::preconditions));
    const QString finalId = page.service().store().task(taskId)->items[3].id;
    QQuickItem *trigger = findItem(page.page(), QStringLiteral("confirm-trigger-") + finalId);
    ASSERT_TRUE(trigger);
    // By keyboard: the card's button takes focus and Enter.
    trigger->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(trigger->hasActiveFocus());
    page.pressKey(Qt::Key_Return);
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty(); }));
    EXPECT_EQ(page.errorToasts.first(), QStringLiteral("需先完成全部执行条目。"));
    EXPECT_EQ(page.service().requestCount("/tasks/{id}/items/{itemId}/confirm", "POST"), 0);
}

TEST_F(DetailPageTest, AVoidedTaskShowsItsBannerAndNoEditButton)
{
    ASSERT_TRUE(open(DemoGate::voided));
    EXPECT_TRUE(visible("detail-cancelled-banner"));
    EXPECT_FALSE(visible("detail-open-edit"));
    EXPECT_EQ(findItem(page.page(), "detail-status-tag")->property("text").toString(), QStringLiteral("已作废"));
    EXPECT_TRUE(visible("detail-urgent-tag")) << "a voided urgent task keeps its tag";
}

} // namespace
} // namespace orvane::test
