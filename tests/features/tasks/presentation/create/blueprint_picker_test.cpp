// The create page's blueprint sheet ("套用蓝图") against the fake service: it
// lists the space's blueprints, a row's tap turns the page into the
// from-blueprint form and keeps what the user set, an empty space says so,
// and a failed listing reaches the error toast and opens nothing.
#include "create_page_fixture.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/application/create/blueprint_picker.h"
#include "features/tasks/application/create/create_task_controller.h"
#include "features/tasks/application/task_registration.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Checks the blueprint sheet in two layers: the pure function that turns summaries into rows, then
// the whole page running against a fake service. The page tests share a fixture that signs in,
// collects the space's blueprint ids and opens the create page inside a navigator, where sheets
// can appear over it. From there a test asks for a sheet, waits for its items by object name, and
// reads the outcome from the page's controller. Store contents and injected faults must be in
// place before the request that is meant to see them.
TEST(BlueprintPickerRows, KeepTheServiceOrderAndNameVersionAndAuthor)
{
    BlueprintSummary first;
    first.id = QStringLiteral("b2");
    first.title = QStringLiteral("周五设备例行检查");
    first.currentVersion = 3;
    first.author.displayName = QStringLiteral("林夏");
    BlueprintSummary second;
    second.id = QStringLiteral("b1");
    second.title = QStringLiteral("新人入职");
    second.currentVersion = 12;
    // "b2" goes in before "b1", so sorting by id would show up as a failure. The second author has
    // no name, which leaves its subtitle ending right after the separator.
    const std::vector<BlueprintPickerRow> rows = blueprintPickerRows({first, second});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].blueprintId, u"b2");
    EXPECT_EQ(rows[0].title, u"周五设备例行检查");
    EXPECT_EQ(rows[0].subtitle, u"第 3 版 · 林夏");
    EXPECT_EQ(rows[1].blueprintId, u"b1");
    EXPECT_EQ(rows[1].subtitle, u"第 12 版 · ");
    EXPECT_TRUE(blueprintPickerRows({}).empty());
}

// Holds one page per test. open() has to run before tapBlueprintRow(), because it fills in the
// root item that the tap is sent to.
class BlueprintPickerPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The toast overlay is reached through static calls and outlives a single test, so it is
        // reset on both sides to keep one test's message out of the next.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        registerOrvaneProviders(page.container().registry());
        registerTaskProviders(page.container().registry());
        registerCreateTaskProviders(page.container().registry());
        me = page.signInWithDemo();
        ASSERT_TRUE(me);
        spaceId = page.firstSpaceId(*me);
        for (const FakeBlueprint &b : page.service().store().blueprints()) {
            // The store holds blueprints by space; just this space's ids are kept, since their
            // number is compared with the sheet's row count.
            if (b.orvaneId == spaceId)
                spaceBlueprints.append(b.id);
        }
        ASSERT_FALSE(spaceBlueprints.isEmpty());
    }
    void TearDown() override
    {
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
    }

    CreateTaskController *open(const QVariantMap &extra = {})
    {
        QVariantMap props{{"orvaneId", spaceId}, {"orvaneName", QStringLiteral("晨星工作室")}};
        // Keys in extra replace the defaults of the same name, so a test can override the space as
        // well as add a blueprint id.
        props.insert(extra);
        QQuickItem *navigator =
            page.loadUrl(QUrl(QStringLiteral("qrc:/create-task-test/CreateInNavigator.qml")), props);
        EXPECT_TRUE(navigator) << page.loadErrors().toStdString();
        // The navigator loads first and the page inside it may appear later, so the lookup is
        // repeated until it succeeds. The item is stored in root for later taps.
        page.waitUntil([&] { return (root = findIn(navigator, QStringLiteral("CreateTaskPage"))) != nullptr; });
        EXPECT_TRUE(root);
        auto *controller = root ? qvariant_cast<CreateTaskController *>(root->property("controller")) : nullptr;
        // A value-returning function cannot use ASSERT, so failures are recorded here and callers
        // must check the returned pointer themselves.
        EXPECT_TRUE(controller && page.waitFor(controller, "membersLoading", false));
        return controller;
    }
    // What the blueprint row of the header does.
    void tapBlueprintRow()
    {
        runFor(250);
        QMetaObject::invokeMethod(root, "pickBlueprintRequested");
    }
    // Starts at the window's content item instead of root, because a sheet lies over the page and
    // not inside it.
    QQuickItem *inWindow(const QString &name) { return findIn(page.window().contentItem(), name); }
    QQuickItem *waitForItem(const QString &name)
    {
        QQuickItem *item = nullptr;
        // If the wait runs out, item is still null; callers assert on it before reading
        // properties.
        page.waitUntil([&] { return (item = inWindow(name)) != nullptr; });
        return item;
    }
    QString listPath() const { return QStringLiteral("/orvanes/%1/blueprints").arg(spaceId); }

    PageHarness page{QSize(1200, 900)};
    FakeAccount *me = nullptr;
    QString spaceId;
    QStringList spaceBlueprints;
    QQuickItem *root = nullptr;
};

TEST_F(BlueprintPickerPageTest, AChosenRowTurnsThePageIntoTheBlueprintFormAndKeepsWhatWasSet)
{
    CreateTaskController *c = open();
    ASSERT_TRUE(c);
    // Both values differ from a fresh form, so finding them after the blueprint is applied proves
    // they were carried over.
    c->setUrgent(true);
    c->setAllowOthersEdit(true);
    tapBlueprintRow();
    QQuickItem *sheet = waitForItem(QStringLiteral("blueprint-picker"));
    ASSERT_TRUE(sheet) << page.errorToasts.join("; ").toStdString();
    EXPECT_EQ(sheet->property("title").toString(), u"套用蓝图");
    EXPECT_EQ(page.service().requestCount(listPath(), "GET"), 1);
    auto *picker = qvariant_cast<BlueprintPicker *>(sheet->property("picker"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->rows()->rowCount(), spaceBlueprints.size());

    // Taking the last id means that, with several blueprints, applying the first row regardless of
    // the tap would fail the title check.
    const QString chosen = spaceBlueprints.last();
    const FakeBlueprint *stored = page.service().store().blueprint(chosen);
    ASSERT_TRUE(stored);
    QQuickItem *row = waitForItem(QStringLiteral("blueprint-picker-row-") + chosen);
    ASSERT_TRUE(row);
    // Compares just the leading part: for version 3 that is "第 3 版 · ", and whatever author name
    // follows is left open.
    EXPECT_EQ(row->property("subtitle").toString().left(QStringLiteral("第 %1 版 · ").arg(stored->version).size()),
              QStringLiteral("第 %1 版 · ").arg(stored->version));
    runFor(250);
    QMetaObject::invokeMethod(row, "activate");
    ASSERT_TRUE(page.waitUntil([&] { return c->hasBlueprint(); })) << page.errorToasts.join("; ").toStdString();
    EXPECT_EQ(c->blueprintValue(), stored->title);
    EXPECT_TRUE(c->urgent()) << "urgency carries over";
    EXPECT_TRUE(c->allowOthersEdit()) << "the switches carry over";
    EXPECT_TRUE(page.waitUntil([&] { return inWindow(QStringLiteral("blueprint-picker")) == nullptr; }))
        << "the sheet closes with its choice";
}

TEST_F(BlueprintPickerPageTest, AnEmptySpaceSaysSoAndAFailedListingOpensNothing)
{
    CreateTaskController *c = open();
    ASSERT_TRUE(c);

    // The service fails: the error toast, no sheet, the page as it was.
    page.service().serverError(500, onRoute("GET", listPath()));
    tapBlueprintRow();
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty(); }));
    // The absence of a sheet cannot be waited for, so a little extra time after the toast gives a
    // late one the chance to appear.
    runFor(100);
    EXPECT_EQ(inWindow(QStringLiteral("blueprint-picker")), nullptr);
    EXPECT_FALSE(c->hasBlueprint());

    // A space without blueprints: the sheet says so.
    auto &all = page.service().store().blueprints();
    // The list is taken by reference, so erasing changes what the service will answer. Blueprints
    // of other spaces stay.
    all.erase(std::remove_if(all.begin(), all.end(), [&](const FakeBlueprint &b) { return b.orvaneId == spaceId; }),
              all.end());
    // Nothing clears the earlier fault, so this listing succeeds only if the failed one has used
    // it up.
    tapBlueprintRow();
    QQuickItem *empty = waitForItem(QStringLiteral("blueprint-picker-empty"));
    ASSERT_TRUE(empty);
    // The text item can exist before it is shown, so finding it is not enough; visibility is
    // awaited separately.
    EXPECT_TRUE(page.waitUntil([&] { return empty->isVisible(); }));
    EXPECT_EQ(empty->property("text").toString(), u"这个岚驿还没有蓝图，可以直接填写空白任务。");
    EXPECT_FALSE(c->hasBlueprint());
}

TEST_F(BlueprintPickerPageTest, APageOpenedWithABlueprintIdStartsFromThatBlueprint)
{
    const QString id = spaceBlueprints.first();
    CreateTaskController *c = open({{"blueprintId", id}});
    ASSERT_TRUE(c);
    // open() waits for the members but not for the blueprint, which arrives on its own.
    ASSERT_TRUE(page.waitUntil([&] { return c->hasBlueprint(); })) << page.errorToasts.join("; ").toStdString();
    EXPECT_EQ(c->blueprintValue(), page.service().store().blueprint(id)->title);
    EXPECT_FALSE(c->dirty()) << "what the blueprint brings is the baseline";
    EXPECT_FALSE(c->recurring());
}

// The page's other sheets open through the same modal loader, which makes
// the sheet first and hands it its state afterwards.
TEST_F(BlueprintPickerPageTest, TheAssigneeRowOpensItsSheetOverThePage)
{
    CreateTaskController *c = open();
    ASSERT_TRUE(c);
    QQuickItem *meta = findIn(root, QStringLiteral("create-task-meta"));
    ASSERT_TRUE(meta);
    runFor(250);
    QMetaObject::invokeMethod(meta, "assigneesRequested");
    QQuickItem *sheet = waitForItem(QStringLiteral("assignee-picker"));
    ASSERT_TRUE(sheet);
    // Compares object identity: the sheet has to work on the controller's own picker, or choices
    // made in it would not reach the form.
    EXPECT_EQ(sheet->property("picker").value<QObject *>(), c->assigneePicker());
    EXPECT_TRUE(page.waitUntil([&] { return inWindow(QStringLiteral("assignee-confirm")) != nullptr; }));
}

} // namespace
} // namespace orvane::test
