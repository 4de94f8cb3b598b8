// The pages over the demo space: the plaza's header, sections and cards, a
// tap on a card, the recycle bin's rows and restore, the timeline's days.
#include "features/orvanes/application/orvane_providers.h"
#include "features/tasks/application/plaza/task_browsing_registration.h"
#include "features/tasks/application/task_registration.h"
#include "support/page/page_harness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

class BrowsingPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        registerTaskProviders(page.container().registry());
        tasks::registerTaskBrowsingProviders(page.container().registry());
        me = page.signInWithDemo();
        ASSERT_TRUE(me);
        spaceId = page.firstSpaceId(*me);
    }
    QString taskNamed(const QString &title)
    {
        for (const FakeTask &t : page.service().store().tasks())
            if (t.title == title)
                return t.id;
        return {};
    }
    QQuickItem *find(const QString &name) { return page.findOnScreen(name); }
    bool shows(const QString &name) { return page.waitOnScreen(name); }

    PageHarness page{QSize(420, 900)};
    FakeAccount *me = nullptr;
    QString spaceId;
};

TEST_F(BrowsingPages, PlazaShowsItsHeaderSectionsAndOpensATask)
{
    QQuickItem *plaza = page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("TaskPlazaPage"));
    ASSERT_TRUE(plaza) << page.loadErrors().toStdString();
    const QString urgent = taskNamed(QStringLiteral("新版官网上线"));
    ASSERT_TRUE(shows(QStringLiteral("plaza-task-") + urgent));
    EXPECT_TRUE(shows(QStringLiteral("plaza-overview"))) << "the header stays above the sections";
    EXPECT_TRUE(shows(QStringLiteral("plaza-segmented")));
    EXPECT_TRUE(shows(QStringLiteral("plaza-section-section-urgent")));

    QSignalSpy opened(plaza, SIGNAL(openTask(QString)));
    page.click(find(QStringLiteral("task-card-") + urgent));
    ASSERT_TRUE(page.waitUntil([&] { return opened.count() == 1; }));
    EXPECT_EQ(opened.at(0).at(0).toString(), urgent);
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(BrowsingPages, RecycleBinListsVoidedAndDeletedAndRestoresOnlyDeleted)
{
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("TaskRecycleBinPage"),
                          {{QStringLiteral("orvaneId"), spaceId}}))
        << page.loadErrors().toStdString();
    const QString voided = taskNamed(QStringLiteral("旧版活动页下线"));
    const QString deleted = taskNamed(QStringLiteral("临时采购清单"));
    ASSERT_TRUE(shows(QStringLiteral("bin-") + deleted));
    ASSERT_TRUE(shows(QStringLiteral("bin-") + voided));
    EXPECT_FALSE(find(QStringLiteral("bin-restore-") + voided)) << "a voided task cannot come back";
    EXPECT_EQ(find(QStringLiteral("bin-subtitle-") + deleted)->property("text").toString(),
              u"已删除，可恢复 · 27 天后清除");
    page.click(find(QStringLiteral("bin-restore-") + deleted));
    EXPECT_TRUE(page.waitUntil([&] {
        page.grab();
        return find(QStringLiteral("bin-") + deleted) == nullptr;
    }));
    EXPECT_FALSE(page.service().store().task(deleted)->deletedAt.has_value());
}

TEST_F(BrowsingPages, TimelineShowsTheTasksActivity)
{
    const QString id = taskNamed(QStringLiteral("新版官网上线"));
    ASSERT_TRUE(
        page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("TaskTimelinePage"),
                  {{QStringLiteral("taskId"), id}, {QStringLiteral("taskTitle"), QStringLiteral("新版官网上线")}}))
        << page.loadErrors().toStdString();
    EXPECT_TRUE(page.waitUntil([&] {
        page.grab();
        QQuickItem *list = find(QStringLiteral("timeline-list"));
        return list && list->property("count").toInt() >= 2;
    })) << "a day header and the events";
}

} // namespace
} // namespace orvane::test
