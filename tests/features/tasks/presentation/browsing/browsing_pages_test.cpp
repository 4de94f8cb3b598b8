// The pages over the demo space: the plaza's header, sections and cards, a
// tap on a card, the recycle bin's rows and restore, the timeline's days.
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/application/plaza/task_browsing_registration.h"
#include "features/tasks/application/task_registration.h"
#include "support/page/page_harness.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Fixture for the page tests. SetUp registers the providers, signs in the demo account and keeps
// its first space's id; each test then loads one page and compares what is on screen with what the
// fake service holds. GoogleTest builds a new fixture object for every test, so a task restored in
// one test is not carried into the next.
class BrowsingPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        registerTaskProviders(page.container().registry());
        tasks::registerTaskBrowsingProviders(page.container().registry());
        me = page.signInWithDemo();
        // A fatal failure in SetUp makes GoogleTest skip the test body, and it also guards the
        // dereference of me on the next line.
        ASSERT_TRUE(me);
        spaceId = page.firstSpaceId(*me);
    }
    QString taskNamed(const QString &title)
    {
        // Takes the first task whose title matches exactly. An unknown title gives an empty id, so
        // the item name built from it ends at its prefix and the caller's wait for that item
        // fails.
        for (const FakeTask &t : page.service().store().tasks())
            if (t.title == title)
                return t.id;
        return {};
    }
    QQuickItem *find(const QString &name) { return page.findOnScreen(name); }
    // Whether an entry of the open anchored menu carries its check mark.
    bool checkedEntry(const QString &name)
    {
        // The check mark is read from the entry's parent item, not from the entry itself. A
        // missing entry or a missing property also reads as false, so wait for the menu to open
        // before trusting a false result.
        QQuickItem *entry = find(name);
        return entry && entry->parentItem() && entry->parentItem()->property("checked").toBool();
    }
    // Waits for the item, while find() looks once and may return null. Tests therefore assert
    // shows() before they dereference what find() returns.
    bool shows(const QString &name) { return page.waitOnScreen(name); }

    // A width of 420 is below the 900 at which tasks::plazaIsWide turns true.
    PageHarness page{QSize(420, 900)};
    FakeAccount *me = nullptr;
    QString spaceId;
};

TEST_F(BrowsingPages, PlazaShowsItsHeaderSectionsAndOpensATask)
{
    QQuickItem *plaza = page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("TaskPlazaPage"));
    ASSERT_TRUE(plaza) << page.loadErrors().toStdString();
    // Ids are looked up by title in the fake store, so the tests don't depend on how the demo data
    // numbers its tasks.
    const QString urgent = taskNamed(QStringLiteral("新版官网上线"));
    ASSERT_TRUE(shows(QStringLiteral("plaza-task-") + urgent));
    EXPECT_TRUE(shows(QStringLiteral("plaza-overview"))) << "the header stays above the sections";
    EXPECT_TRUE(shows(QStringLiteral("plaza-segmented")));
    EXPECT_TRUE(shows(QStringLiteral("plaza-section-section-urgent")));

    // The signal is named as a string because QQuickItem has no openTask member in C++. The spy
    // has to exist before the click, or the emission would be missed.
    QSignalSpy opened(plaza, SIGNAL(openTask(QString)));
    page.click(find(QStringLiteral("task-card-") + urgent));
    ASSERT_TRUE(page.waitUntil([&] { return opened.count() == 1; }));
    EXPECT_EQ(opened.at(0).at(0).toString(), urgent);
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// A font's size in logical pixels (the kit sets fractional sizes in points).
double pixelsOf(const QFont &font)
{
    // QFont::pixelSize() is a whole number and is -1 when the size was set in points. Points are
    // 1/72 inch, so at 96 dots per inch 10.125 pt gives 10.125 * 96 / 72 = 13.5 pixels.
    return font.pixelSize() > 0 ? font.pixelSize()
                                : font.pointSizeF() * qApp->primaryScreen()->logicalDotsPerInchY() / 72.0;
}

TEST_F(BrowsingPages, PlazaCardAndHeaderDrawTheirOwnIcons)
{
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("TaskPlazaPage")))
        << page.loadErrors().toStdString();
    const QString urgent = taskNamed(QStringLiteral("新版官网上线"));
    ASSERT_TRUE(shows(QStringLiteral("task-card-") + urgent));
    QQuickItem *card = find(QStringLiteral("task-card-") + urgent);
    // findChild goes by object name and also returns hidden items, so visibility needs its own
    // check below.
    auto *bolt = card->findChild<QQuickItem *>(QStringLiteral("task-card-bolt"));
    ASSERT_TRUE(bolt);
    EXPECT_TRUE(bolt->isVisible()) << "an urgent task leads with the bolt";
    EXPECT_EQ(bolt->property("name").toString(), u"bolt");
    auto *description = card->findChild<QQuickItem *>(QStringLiteral("task-card-description"));
    ASSERT_TRUE(description);
    EXPECT_NEAR(pixelsOf(description->property("font").value<QFont>()), 13.5, 0.05);
    auto *updated = card->findChild<QQuickItem *>(QStringLiteral("task-card-updated"));
    ASSERT_TRUE(updated);
    EXPECT_NEAR(pixelsOf(updated->property("font").value<QFont>()), 11.5, 0.05);

    // The header's buttons show what they do: search, scan a ticket, filter.
    const struct {
        const char *button;
        const char *icon;
    } header[] = {{"plaza-search", "search"}, {"plaza-scan", "scan"}, {"plaza-filter", "filter"}};
    for (const auto &h : header) {
        SCOPED_TRACE(h.button);
        ASSERT_TRUE(shows(QString::fromLatin1(h.button)));
        QQuickItem *button = find(QString::fromLatin1(h.button));
        EXPECT_EQ(button->property("icon").toString(), QString::fromLatin1(h.icon));
    }
}

TEST_F(BrowsingPages, PlazaFilterMenuSetsStatusSortAndOpensTheRecycleBin)
{
    // The plaza runs inside a small QML wrapper here; its recycleBinAskedFor property is what the
    // end of the test reads.
    QQuickItem *nav = page.loadUrl(QUrl(QStringLiteral("qrc:/task-browsing-test/PlazaInNavigator.qml")));
    ASSERT_TRUE(nav) << page.loadErrors().toStdString();
    ASSERT_TRUE(shows(QStringLiteral("plaza-filter")));
    // Opens the filter menu, clicks one entry and waits until the menu is gone, so that the next
    // click on the filter button does not meet an open menu. A failed ASSERT leaves only this
    // lambda, so the caller still checks the effect of its pick.
    const auto pick = [&](const QString &entry) {
        page.click(find(QStringLiteral("plaza-filter")));
        ASSERT_TRUE(shows(entry));
        page.click(page.findOnScreen(entry));
        ASSERT_TRUE(page.waitUntil([&] {
            page.grab();
            return !page.findOnScreen(QStringLiteral("orvane-anchored-menu"));
        }));
    };
    pick(QStringLiteral("plaza-status-1"));
    ASSERT_TRUE(shows(QStringLiteral("plaza-only"))) << "the 仅看 button follows the status";
    EXPECT_EQ(find(QStringLiteral("plaza-filter"))->property("dot").toBool(), true);

    // The menu marks the current status, and offers 清除筛选 while a filter is on.
    page.click(find(QStringLiteral("plaza-filter")));
    ASSERT_TRUE(shows(QStringLiteral("plaza-reset-filters")));
    EXPECT_TRUE(checkedEntry(QStringLiteral("plaza-status-1")));
    EXPECT_FALSE(checkedEntry(QStringLiteral("plaza-status-0")));
    page.click(page.findOnScreen(QStringLiteral("plaza-reset-filters")));
    // Both must go: the status button because no filter is left, and the menu because the next
    // pick opens it again.
    ASSERT_TRUE(page.waitUntil([&] {
        page.grab();
        return !page.findOnScreen(QStringLiteral("plaza-only")) &&
               !page.findOnScreen(QStringLiteral("orvane-anchored-menu"));
    }));

    pick(QStringLiteral("plaza-recycle-bin"));
    EXPECT_TRUE(page.waitUntil([&] { return nav->property("recycleBinAskedFor").toString() == spaceId; }))
        << nav->property("recycleBinAskedFor").toString().toStdString();
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(BrowsingPages, ArchiveScopeMenuSwitchesToTheWholeSpace)
{
    ASSERT_TRUE(page.loadUrl(QUrl(QStringLiteral("qrc:/task-browsing-test/ArchiveInNavigator.qml")),
                             {{QStringLiteral("orvaneId"), spaceId}}))
        << page.loadErrors().toStdString();
    // The page opens before the space list has come: the menu follows it.
    ASSERT_TRUE(shows(QStringLiteral("archive-scope"))) << "the demo user owns the space";
    ASSERT_TRUE(page.waitUntil([&] { return find(QStringLiteral("archive-scope"))->isEnabled(); }));
    // Reads the scope from the latest GET of the space's task list. No request yet, or one without
    // a scope, gives an empty string, so the waits below simply poll again. The conditional yields
    // a list by value, which the loop keeps alive while name and value refer into it.
    const auto lastScope = [&] {
        const auto request = page.service().lastRequest(QStringLiteral("/orvanes/") + spaceId + "/tasks", "GET");
        for (const auto &[name, value] : request ? request->query : QList<QPair<QString, QString>>())
            if (name == u"scope")
                return value;
        return QString();
    };
    // The page's first list asks for the receipts; its answer may still be on its way.
    EXPECT_TRUE(page.waitUntil([&] { return lastScope() == u"receipts"; })) << lastScope().toStdString();
    page.click(find(QStringLiteral("archive-scope")));
    ASSERT_TRUE(shows(QStringLiteral("archive-scope-completed")));
    EXPECT_TRUE(checkedEntry(QStringLiteral("archive-scope-receipts")));
    EXPECT_FALSE(checkedEntry(QStringLiteral("archive-scope-completed")));
    page.click(page.findOnScreen(QStringLiteral("archive-scope-completed")));
    EXPECT_TRUE(page.waitUntil([&] { return lastScope() == u"completed"; }));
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
    // Checked only after both rows are on screen, so a missing button cannot be mistaken for a
    // page that is still loading.
    EXPECT_FALSE(find(QStringLiteral("bin-restore-") + voided)) << "a voided task cannot come back";
    EXPECT_EQ(find(QStringLiteral("bin-subtitle-") + deleted)->property("text").toString(),
              u"已删除，可恢复 · 27 天后清除");
    page.click(find(QStringLiteral("bin-restore-") + deleted));
    EXPECT_TRUE(page.waitUntil([&] {
        page.grab();
        return find(QStringLiteral("bin-") + deleted) == nullptr;
    }));
    // The row leaving the page is not enough: the store must have lost the deletion time too,
    // which shows that the restore reached the service.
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
