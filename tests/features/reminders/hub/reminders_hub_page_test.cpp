// The hub and the list editor through their QML, over the development
// service's demo reminders: what the page shows, the search, a list page
// pushed, and a list made in the editor sheet.

#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_list_route.h"
#include "features/reminders/application/reminders_hub_controller.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_reminders.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::reminders;

// Drives the hub's QML through a page harness and checks it from two sides: what is on screen, and
// what the hub controller and the fake service hold. Setup signs in the demo account and seeds its
// reminders. The tests then find items by key, click and type, and compare the page with the
// controller taken from the harness's own container. The tests that push a list page or open the
// editor sheet load the hub inside a navigator. Page changes arrive asynchronously, so a wait
// comes before the lookups that depend on them.
class RemindersHubPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The providers have to be in the registry before anything reads remindersHubProvider, and
        // the account has to exist before its reminders can be seeded under its id. A failed
        // assertion here also keeps the test body from running with a null account.
        registerReminderProviders(page.container().registry());
        me = page.signInWithDemo();
        ASSERT_TRUE(me);
        seedDemoReminders(page.service(), me->id);
        // The toast overlay is reached through static functions and so outlives a single test.
        // Resetting before attaching keeps an earlier test's message out of this one, and TearDown
        // detaches and resets again for the next.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
    }
    void TearDown() override
    {
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
    }
    RemindersHubController *hub() { return page.container().notifier(remindersHubProvider); }
    // Takes the id of the first list with exactly this name from the service's own records, not
    // from the page, so it also finds a list the page has just created. The result is an empty
    // string when no list has the name.
    QString listNamed(const QString &name)
    {
        for (FakeReminderList *list : fakeReminders(page.service()).listsOf(me->id))
            if (list->name == name)
                return list->id;
        return {};
    }
    // The list page on top, with its route.
    std::optional<ReminderListRoute> shownListPage()
    {
        // No list page on screen gives nullopt, which lets the tests wait both for a page to
        // arrive and for it to go.
        QQuickItem *list = page.findOnScreen(QStringLiteral("ReminderListPage"));
        if (!list)
            return std::nullopt;
        // Reading the route back from the QML property goes through QVariant, which yields a
        // default route if the property holds something else. Having a value therefore proves just
        // that the page is there; the tests check title and route name as well.
        return list->property("route").value<ReminderListRoute>();
    }

    PageHarness page;
    FakeAccount *me = nullptr;
};

TEST_F(RemindersHubPageTest, ShowsTheTilesTheCompletedCardAndTheListsAndFocusesTheSearch)
{
    QQuickItem *root = page.load(QStringLiteral("Orvane.Reminders"), QStringLiteral("RemindersHubPage"), {});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    // Waiting for one tile first lets the lookups below it run without waits of their own.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("smart-today")));
    for (const char *key : {"smart-scheduled", "smart-all", "smart-flagged", "reminders-completed",
                            "reminders-lists-section", "reminders-add", "reminders-add-list"})
        EXPECT_TRUE(page.findOnScreen(QString::fromLatin1(key))) << key;
    const ReminderSummary summary = hub()->summary();
    // The expected note is built from the overdue count, and a today tile with nothing overdue has
    // no note. The demo data must therefore hold at least one overdue reminder for the comparison
    // to mean anything.
    ASSERT_GE(summary.overdueCount, 1);
    QQuickItem *today = page.findOnScreen(QStringLiteral("smart-today"));
    EXPECT_EQ(today->property("note").toString(), QStringLiteral("含 %1 项逾期").arg(summary.overdueCount));
    EXPECT_EQ(today->property("count").toInt(), summary.todayCount);
    // Every list has its row, the default one too.
    EXPECT_EQ(summary.lists.size(), 5);
    for (const ReminderList &list : summary.lists)
        EXPECT_TRUE(page.findOnScreen(QStringLiteral("reminder-list-row-") + list.id)) << list.name.toStdString();

    EXPECT_FALSE(page.findOnScreen(QStringLiteral("reminders-search-field")));
    page.click(page.findOnScreen(QStringLiteral("reminders-search-toggle")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminders-search-field")));
    QQuickItem *field = page.findOnScreen(QStringLiteral("reminders-search-field"));
    // Focus may reach the field after it has appeared, so it is waited for, not read once.
    EXPECT_TRUE(page.waitFor(field, "activeFocus", true));
    EXPECT_EQ(page.findOnScreen(QStringLiteral("reminders-search-toggle"))->property("label").toString(),
              QStringLiteral("收起搜索"));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
}

TEST_F(RemindersHubPageTest, TheSearchAndAListRowPushTheListPage)
{
    QQuickItem *navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/reminders-hub-test/HubInNavigator.qml")));
    ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("smart-today")));
    page.click(page.findOnScreen(QStringLiteral("reminders-search-toggle")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("reminders-search-field")));
    QQuickItem *field = page.findOnScreen(QStringLiteral("reminders-search-field"));
    ASSERT_TRUE(page.waitFor(field, "activeFocus", true));
    // Spaces alone trim to nothing, so Return must not push a page.
    page.typeText(field, QStringLiteral("   "));
    page.pressKey(Qt::Key_Return);
    // A push that must not happen gives nothing to wait for, so 300 ms pass before the check.
    runFor(300);
    EXPECT_FALSE(shownListPage());

    // The trailing space must not reach the title. Even if the earlier spaces are still in the
    // field, trimming both ends leaves 报销.
    page.typeText(field, QStringLiteral("报销 "));
    page.pressKey(Qt::Key_Return);
    ASSERT_TRUE(page.waitUntil([&] { return shownListPage().has_value(); }));
    EXPECT_EQ(shownListPage()->title, QStringLiteral("搜索：报销"));
    EXPECT_EQ(shownListPage()->routeName, QStringLiteral("reminder-search"));
    // The page went onto the navigator under its route's name.
    QObject *push = navigator->findChild<QObject *>(QStringLiteral("reminders-list-push"));
    ASSERT_TRUE(push);
    EXPECT_EQ(push->property("name").toString(), QStringLiteral("reminder-search"));

    // Back on the hub, a list row opens its list in its colour.
    QMetaObject::invokeMethod(navigator, "pop");
    // The search page has to be gone first. Otherwise the next wait for a list page could be met
    // at once by the one being left.
    ASSERT_TRUE(page.waitUntil([&] { return !shownListPage(); }));
    const QString work = listNamed(QStringLiteral("工作"));
    QQuickItem *row = page.findOnScreen(QStringLiteral("reminder-list-row-") + work);
    ASSERT_TRUE(row);
    // The row may lie outside the visible part of the hub, where a click would miss it.
    page.scrollIntoView(row);
    page.click(row);
    ASSERT_TRUE(page.waitUntil([&] { return shownListPage().has_value(); }));
    EXPECT_EQ(shownListPage()->listId, work);
    EXPECT_EQ(shownListPage()->routeName, QStringLiteral("reminder-list-") + work);
    // The same push object is read again: its name has moved from reminder-search to the list's
    // own route name.
    EXPECT_EQ(push->property("name").toString(), QStringLiteral("reminder-list-") + work);
    EXPECT_EQ(shownListPage()->title, QStringLiteral("工作"));
}

TEST_F(RemindersHubPageTest, TheListEditorRefusesABlankNameVisiblyAndSavesANewList)
{
    ASSERT_TRUE(page.loadUrl(QUrl(QStringLiteral("qrc:/reminders-hub-test/HubInNavigator.qml"))))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("smart-today")));
    page.click(page.findOnScreen(QStringLiteral("reminders-add-list")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("list-editor-save")));
    QQuickItem *name = page.findOnScreen(QStringLiteral("list-editor-name"));
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->hasActiveFocus());

    page.click(page.findOnScreen(QStringLiteral("list-editor-save")));
    // The refusal has to be seen by the user, so the toast must exist before its message is read.
    ASSERT_TRUE(OrvaneToast::overlayToast());
    EXPECT_EQ(OrvaneToast::overlayToast()->message, QStringLiteral("请输入列表名称"));
    // Gives a wrongly sent request time to arrive before the count of zero is trusted.
    runFor(200);
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/reminder-lists"), "POST"), 0);

    page.click(name);
    page.typeText(name, QStringLiteral(" 读书 "));
    page.click(page.findOnScreen(QStringLiteral("list-color-coral")));
    page.click(page.findOnScreen(QStringLiteral("list-icon-star")));
    // Taken just before saving, so the later wait for one more list does not depend on how many
    // lists the demo data has.
    const int lists = hub()->listCount();
    page.click(page.findOnScreen(QStringLiteral("list-editor-save")));
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("list-editor-save")); }));
    const std::optional<FakeRequest> post = page.service().lastRequest(QStringLiteral("/reminder-lists"), "POST");
    ASSERT_TRUE(post);
    const QJsonObject body = QJsonDocument::fromJson(post->body).object();
    EXPECT_EQ(body.value("name").toString(), QStringLiteral("读书"));
    EXPECT_EQ(body.value("color").toString(), QStringLiteral("coral"));
    EXPECT_EQ(body.value("icon").toString(), QStringLiteral("star"));
    // The closed sheet does not prove that the hub has reloaded. The count is waited for
    // separately, and the new row after it.
    ASSERT_TRUE(page.waitUntil([&] { return hub()->listCount() == lists + 1; }));
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("reminder-list-row-") + listNamed(QStringLiteral("读书"))));
}

} // namespace
} // namespace orvane::test
