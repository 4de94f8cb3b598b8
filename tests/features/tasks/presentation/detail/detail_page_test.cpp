// The task detail page as a person sees it: each gate state drawn, one or
// two columns by the page's own width, the bottom bar's buttons, a tap on a
// blocked item, and the voided task.
#include "detail_demo.h"
#include "features/attachments/api/attachment_value.h"
#include "features/tasks/application/plaza/task_browsing_registration.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_registration.h"
#include "features/tickets/api/tickets_face.h"
#include "shared/design/motion/haptics.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QQuickItem>
#include <QSignalSpy>
#include <boost/json.hpp>
#include <functional>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using tasks::TaskDetailController;

// The first item of that name in the visual tree below `root` (delegates of
// a Repeater are found here, not by their QObject parent).
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    // A null root gives null, the same answer as a name that is not found, so callers need one
    // check for both.
    if (!root)
        return nullptr;
    // The root itself can match, and the walk goes depth first. With two items of one name, one
    // nested deep in an earlier child wins over a shallow one in a later child.
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *hit = findItem(child, name))
            return hit;
    return nullptr;
}

// gtest builds a new fixture for each test, so page, signed-in session and fake service start
// fresh. The usual path is to seed a task in the fake service, load the page, wait for the hero,
// then compare the drawn items with the service's store and its request counts.
class DetailPageTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs without a session.
    void SetUp() override
    {
        registerTaskProviders(page.container().registry());
        tasks::registerTaskBrowsingProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
    }
    // Seeds a task in the wanted gate state and loads the page on it. It returns a value, so it
    // can only use EXPECT; a failed load comes back as null, and callers must wrap the call in
    // ASSERT_TRUE before they touch the page.
    QQuickItem *open(DemoGate gate)
    {
        // Kept in the fixture so a test can find the same task in the store later. A second open()
        // overwrites it.
        taskId = seedDetailTask(page.service(), QStringLiteral("page@example.cn"), gate);
        QQuickItem *root = page.load("Orvane.Tasks", "TaskDetailPage", {{"taskId", taskId}});
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        if (root) {
            // The hero marks the end of loading. If it does not show up the test is marked as
            // failed, but the root is still returned.
            EXPECT_TRUE(page.waitUntil([&] { return visible("task-detail-hero"); }));
        }
        return root;
    }
    // False means either hidden or not there. isVisible() also takes hidden parents into account,
    // so an item inside a hidden panel counts as hidden. The search starts at the page, so tests
    // that look for a sheet or dialog search from the window's content item instead.
    bool visible(const char *name) const
    {
        QQuickItem *item = findItem(page.page(), QString::fromLatin1(name));
        return item && item->isVisible();
    }
    QString station(int i) const
    {
        QQuickItem *node = findItem(page.page(), QStringLiteral("detail-station-") + QString::number(i));
        if (!node)
            return QStringLiteral("<none>");
        const int state = node->property("state_").toInt();
        // A number outside the enum has no key: valueToKey returns null, which becomes an empty
        // string and matches none of the expected names.
        return QString::fromLatin1(QMetaEnum::fromType<DetailStation::State>().valueToKey(state));
    }
    // 420 wide is far below the 1024 at which the page turns wide, so tests start with one column
    // unless they resize.
    PageHarness page{QSize(420, 900)};
    QString taskId;
};

TEST_F(DetailPageTest, EachGateStateIsDrawnOnTheGatePath)
{
    // The stations run in path order: preconditions, actions, final confirmation. With the actions
    // gate, for example, station 0 is done, 1 is current and 2 is still locked.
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
        // Each round seeds another task and loads the page again in the same harness. ASSERT stops
        // at the first load that fails, as the station checks after it would say nothing new.
        ASSERT_TRUE(open(c.gate));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(station(i), QString::fromLatin1(c.stations[i])) << int(c.gate) << " #" << i;
        EXPECT_EQ(visible("detail-completed-banner"), c.completedBanner) << int(c.gate);
        // Holds both when the skeleton is hidden and when it has been removed from the tree.
        EXPECT_FALSE(visible("detail-skeleton"));
    }
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

TEST_F(DetailPageTest, TheFooterMovesBesideTheItemsFrom1024PixelsOn)
{
    QQuickItem *root = open(DemoGate::actions);
    ASSERT_TRUE(root);
    // 1023 is the last narrow width and 1024 the first wide one, so an off-by-one in the
    // comparison shows up here.
    page.resize(QSize(1023, 800));
    EXPECT_FALSE(root->property("wide").toBool());
    page.resize(QSize(1024, 800));
    // The wide value may arrive only after the event loop has run, hence a wait. The button checks
    // below rely on it, as they are meant for the two-column layout.
    EXPECT_TRUE(page.waitFor(root, "wide", true));
    EXPECT_TRUE(visible("detail-open-timeline"));
    EXPECT_TRUE(visible("detail-share")) << "a public task of a space";
    EXPECT_TRUE(visible("detail-open-edit"));
    EXPECT_TRUE(visible("audit-export-trigger")) << "the owner sees the export";
}

// In a split pane the page is narrower than its window: the page's own width
// decides, so the items never get a sliver of a column beside the footer.
TEST_F(DetailPageTest, ThePaneWidthNotTheWindowDecidesTheColumns)
{
    QQuickItem *root = open(DemoGate::actions);
    ASSERT_TRUE(root);
    // The window alone would allow two columns at 1100. Only the size set on the page in the next
    // line keeps it narrow.
    page.resize(QSize(1100, 800));
    root->setSize(QSizeF(640, 800));
    // Lets pending layout work run before the property is read. There is no change to wait for
    // here, since the expected value is the one the page began with.
    QCoreApplication::processEvents();
    EXPECT_FALSE(root->property("wide").toBool());
    QQuickItem *gatePath = findItem(page.page(), QStringLiteral("detail-gate-path"));
    ASSERT_TRUE(gatePath);
    // 640 less 24 on both sides leaves 592. A column that shared the pane with the footer would be
    // narrower than that.
    EXPECT_GE(gatePath->width(), 640 - 2 * 24) << "the item column takes the pane's width";
    // The window stays at 1100 and only the page grows, which shows that the switch follows the
    // page's width in both directions.
    root->setSize(QSizeF(1100, 800));
    EXPECT_TRUE(page.waitFor(root, "wide", true));
}

// A confirmed item's ring rests at the card's left edge and its seal at the
// top right: the title and text sit between them, at every width.
TEST_F(DetailPageTest, TheRestingRingAndTheSealLeaveTheTextClear)
{
    QQuickItem *root = open(DemoGate::finalReady);
    ASSERT_TRUE(root);
    const FakeTask &task = *page.service().store().task(taskId);
    // The seeded task has four items: the precondition at 0, actions at 1 and 2, the final
    // confirmation at 3. The other tests index them the same way.
    const QString confirmed = task.items[1].id; // mine: its ring rests at the left
    // This local hides the fixture's open() for the rest of the test, so the page must be loaded
    // before this line.
    const QString open = task.items[3].id;
    // Both widths are below 1024, so the cards are measured in the one-column layout, once tight
    // and once roomy.
    for (const int width : {420, 700}) {
        SCOPED_TRACE(width);
        page.resize(QSize(width, 900));
        for (const QString &id : {confirmed, open}) {
            QQuickItem *ring = findItem(page.page(), QStringLiteral("confirm-trigger-") + id);
            QQuickItem *text = findItem(page.page(), QStringLiteral("item-content-") + id);
            QQuickItem *card = findItem(page.page(), QStringLiteral("item-") + id);
            ASSERT_TRUE(ring && text && card) << id.toStdString();
            ASSERT_TRUE(ring->isVisible());
            // Ring and text have different parents, so their own x and y cannot be compared. Both
            // rectangles are mapped into the card's coordinates first.
            const QRectF r = ring->mapRectToItem(card, QRectF(0, 0, ring->width(), ring->height()));
            const QRectF t = text->mapRectToItem(card, QRectF(0, 0, text->width(), text->height()));
            // QRectF does not count shared edges as an overlap, so a text that starts exactly
            // where the ring ends still passes.
            EXPECT_FALSE(r.intersects(t)) << id.toStdString() << " ring " << r.x() << " text " << t.x();
            // The seal's corner (the right 62 points of the card's top) stays clear too.
            EXPECT_LE(t.right(), card->width() - 62) << id.toStdString();
        }
    }
}

TEST_F(DetailPageTest, ALockedItemShowsNoRingAndEnterOnASealedOneSaysWhyThroughTheErrorToast)
{
    ASSERT_TRUE(open(DemoGate::preconditions));
    // Item 3 is the final confirmation, which stays blocked while the preconditions are open. Its
    // ring exists in the tree but is hidden, so the test checks that it is found before it checks
    // visibility.
    const QString finalId = page.service().store().task(taskId)->items[3].id;
    QQuickItem *locked = findItem(page.page(), QStringLiteral("confirm-trigger-") + finalId);
    ASSERT_TRUE(locked);
    EXPECT_FALSE(locked->isVisible()) << "a blocked item that is not confirmed has no ring to take";

    // The voided task's precondition carries a member's confirmation: its
    // ring is there, but nothing can be done with it.
    ASSERT_TRUE(open(DemoGate::voided));
    const QString preId = page.service().store().task(taskId)->items[0].id;
    QQuickItem *trigger = findItem(page.page(), QStringLiteral("confirm-trigger-") + preId);
    ASSERT_TRUE(trigger && trigger->isVisible());
    // The key press goes to whatever holds the focus, so the focus is asserted before Enter is
    // sent.
    trigger->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(trigger->hasActiveFocus());
    page.pressKey(Qt::Key_Return);
    // The toast shows that the key press was handled. Reading the request counts before that could
    // find zero simply because nothing had happened yet.
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty(); }));
    // The same sentence the rules test expects from blockedReason for a voided task.
    EXPECT_EQ(page.errorToasts.first(), QStringLiteral("任务已作废，不能确认或撤销。"));
    EXPECT_EQ(page.service().requestCount("/tasks/{id}/items/{itemId}/confirm", "POST"), 0);
    EXPECT_EQ(page.service().requestCount("/tasks/{id}/confirmations/{confirmationId}/revoke", "POST"), 0);
}

// The whole path through the real card: evidence staged in the item's panel,
// Enter on the focused ring confirms with the item's version and the staged
// ids, Enter on the sealed ring revokes; the item's own files sit in its tray.
TEST_F(DetailPageTest, EnterConfirmsWithTheStagedEvidenceAndEnterAgainRevokes)
{
    // The first action lists one file of the space and one the task no longer knows.
    {
        // Seeded by hand and not through open(), because the item's attachment list has to be in
        // the store before the page loads it.
        const QString id = seedDetailTask(page.service(), QStringLiteral("page@example.cn"), DemoGate::actions);
        FakeTask &t = *page.service().store().task(id);
        FakeAttachment &a =
            fakeAttachments(page.service())
                .add(*t.orvaneId, QStringLiteral("清单.txt"), QStringLiteral("text/plain"), "x", t.createdBy);
        // The first id has a file behind it, the second has none. The strip must therefore show
        // one attachment and count one as expired.
        t.items[1].attachments = {a.id, QStringLiteral("att-gone")};
        taskId = id;
    }
    QQuickItem *root = page.load("Orvane.Tasks", "TaskDetailPage", {{"taskId", taskId}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return visible("task-detail-hero"); }));
    // value<>() gives null when the property is missing or holds another type, so the pointer is
    // asserted before use.
    auto *model = root->property("controller").value<TaskDetailController *>();
    ASSERT_TRUE(model);
    FakeTask &task = *page.service().store().task(taskId);
    const QString action = task.items[1].id;
    // Copied now, because `task` refers to the live record in the store and its version may move
    // on once the confirmation is posted.
    const qint64 version = task.items[1].version;

    // The strip is waited for on its own, as the hero can be there before the attachments are. The
    // temporary byte array lives until the visible() call has returned, so its pointer stays
    // valid.
    ASSERT_TRUE(page.waitUntil([&] { return visible(("item-attachments-" + action).toLatin1().constData()); }));
    QQuickItem *strip = findItem(page.page(), "item-attachments-" + action);
    EXPECT_EQ(strip->property("attachments").value<orvane::attachments::AttachmentList>().count(), 1);
    EXPECT_EQ(strip->property("expiredCount").toInt(), 1);

    // Stage two pieces of evidence through the panel, as its sheet does.
    QQuickItem *panel = findItem(page.page(), "item-evidence-" + action);
    ASSERT_TRUE(panel && panel->isVisible()) << "evidence may be added to an open item";
    // The two differ only in their id, which is the part the confirm request carries.
    AttachmentMeta e1, e2;
    e1.id = QStringLiteral("ev-1");
    e1.fileName = QStringLiteral("现场.jpg");
    e1.mimeType = QStringLiteral("image/jpeg");
    e2 = e1;
    e2.id = QStringLiteral("ev-2");
    // Emits the panel's signal by name. invokeMethod returns false when no signal with this exact
    // argument type exists, so a renamed signal fails here and not in a later timeout.
    ASSERT_TRUE(QMetaObject::invokeMethod(
        panel, "stagedEdited",
        Q_ARG(orvane::attachments::AttachmentList, orvane::attachments::AttachmentList::of({e1, e2}))));
    // The controller must hold both pieces at once, without a wait. The wait below then covers the
    // way back, when the panel shows what the controller holds.
    ASSERT_EQ(model->detailState().evidenceFor(action).size(), 2);
    EXPECT_TRUE(page.waitUntil(
        [&] { return panel->property("staged").value<orvane::attachments::AttachmentList>().count() == 2; }));

    // Enter on the focused ring.
    QQuickItem *trigger = findItem(page.page(), "confirm-trigger-" + action);
    ASSERT_TRUE(trigger && trigger->isVisible());
    trigger->forceActiveFocus(Qt::TabFocusReason);
    page.pressKey(Qt::Key_Return);
    // Requests are counted by route pattern, not by concrete address. ASSERT also ensures that
    // there is a last request to read below.
    ASSERT_TRUE(
        page.waitUntil([&] { return page.service().requestCount("/tasks/{id}/items/{itemId}/confirm", "POST") == 1; }));
    const auto post = page.service().lastRequest("/tasks/{id}/items/{itemId}/confirm", "POST");
    ASSERT_TRUE(post);
    // Bad JSON or a missing key throws, and gtest reports that as a failure of this test.
    const auto body = boost::json::parse(post->body.toStdString()).as_object();
    EXPECT_EQ(body.at("expectedItemVersion").as_int64(), version);
    // JSON arrays compare in order, so the ids must be sent in the order they were staged.
    EXPECT_EQ(body.at("attachmentIds"), (boost::json::array{"ev-1", "ev-2"}));
    auto *card = qobject_cast<QQuickItem *>(findItem(page.page(), "item-" + action));
    ASSERT_TRUE(card);
    // The card has a controller of its own, apart from the page's. It is handled here as a plain
    // QObject through its property names.
    auto *controller = card->property("controller").value<QObject *>();
    ASSERT_TRUE(controller);
    // The request count rises before the page has handled the answer. Without this wait the second
    // Enter could arrive while the confirmation is still running.
    ASSERT_TRUE(page.waitFor(controller, "canRevokeDrag", true)) << "sealed, and mine to revoke";
    EXPECT_TRUE(model->detailState().evidenceFor(action).isEmpty()) << "submitted evidence is no longer staged";

    // Enter again: the revoke runs through the card's promise.
    trigger->forceActiveFocus(Qt::TabFocusReason);
    page.pressKey(Qt::Key_Return);
    ASSERT_TRUE(page.waitUntil(
        [&] { return page.service().requestCount("/tasks/{id}/confirmations/{confirmationId}/revoke", "POST") == 1; }));
    // A counted request only shows that the service was called. These waits cover the answer:
    // first the card's promise ends, then the item can be confirmed again.
    ASSERT_TRUE(page.waitFor(controller, "revoking", false)) << "the card's promise settled";
    ASSERT_TRUE(page.waitFor(controller, "canConfirmDrag", true)) << "open to confirm again";
    EXPECT_TRUE(controller->property("revokeErrorMessage").toString().isEmpty());
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// An edited item's pill opens its revisions in a bottom sheet over the page.
TEST_F(DetailPageTest, TheRevisionPillOfAnEditedItemOpensItsRevisionsSheet)
{
    {
        const QString id = seedDetailTask(page.service(), QStringLiteral("page@example.cn"), DemoGate::actions);
        FakeTask &t = *page.service().store().task(id);
        FakeItem &item = t.items[1];
        // The new revision's number, the item's version and its edited flag are changed together,
        // so the store describes one consistent edit before the page loads.
        item.revisions.append(FakeRevision{
            2, std::nullopt, QStringLiteral("海报与邀请函。"), {}, t.createdBy, item.revisions.first().changedAt});
        item.version = 2;
        item.edited = true;
        taskId = id;
    }
    // This wrapper puts the page inside a navigator, which the tests that open something over the
    // page need. The root is the wrapper here, not the detail page itself.
    QQuickItem *root =
        page.loadUrl(QUrl(QStringLiteral("qrc:/task-detail-test/DetailInNavigator.qml")), {{"taskId", taskId}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return visible("task-detail-hero"); }));
    const QString edited = page.service().store().task(taskId)->items[1].id;
    const QString plain = page.service().store().task(taskId)->items[2].id;
    EXPECT_FALSE(visible(("item-revisions-" + plain).toLatin1().constData())) << "an unedited item has no pill";
    QQuickItem *pill = findItem(page.page(), "item-revisions-" + edited);
    ASSERT_TRUE(pill && pill->isVisible());
    page.click(pill);
    // The sheet lies over the page, so it is searched from the window's content item, which has
    // both below it.
    QQuickItem *window = page.page()->window()->contentItem();
    ASSERT_TRUE(page.waitUntil([&] {
        QQuickItem *list = findItem(window, QStringLiteral("revisions-list"));
        return list && list->isVisible();
    })) << "the sheet opened and loaded";
    // Opening the sheet must load the revisions once, not again for each redraw.
    EXPECT_EQ(page.service().requestCount("/tasks/{id}/items/{itemId}/revisions", "GET"), 1);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// The bottom bar's timeline opens the task's timeline over the page, and its
// back returns to the page.
TEST_F(DetailPageTest, TheTimelineButtonOpensTheTimelineOverThePageAndBackReturns)
{
    taskId = seedDetailTask(page.service(), QStringLiteral("page@example.cn"), DemoGate::actions);
    QQuickItem *root =
        page.loadUrl(QUrl(QStringLiteral("qrc:/task-detail-test/DetailInNavigator.qml")), {{"taskId", taskId}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return visible("task-detail-hero"); }));
    QQuickItem *button = findItem(page.page(), QStringLiteral("detail-open-timeline"));
    ASSERT_TRUE(button && button->isVisible());
    runFor(300); // past the tap filter's start-up debounce
    page.click(button);
    QQuickItem *window = page.page()->window()->contentItem();
    // The list is looked up anew on each poll, as it does not exist until the timeline has been
    // opened.
    ASSERT_TRUE(page.waitUntil([&] {
        QQuickItem *list = findItem(window, QStringLiteral("timeline-list"));
        return list && list->isVisible();
    })) << "the timeline opened and loaded";
    EXPECT_EQ(page.service().requestCount("/tasks/{id}/timeline", "GET"), 1);
    QQuickItem *timeline = findItem(window, QStringLiteral("TaskTimelinePage"));
    ASSERT_TRUE(timeline);
    // Calls the page's own method by name instead of clicking a button. The wait below shows
    // whether it had an effect.
    QMetaObject::invokeMethod(timeline, "back");
    // Waits until the timeline has left the tree; being hidden would not be enough.
    EXPECT_TRUE(page.waitUntil([&] { return !findItem(window, QStringLiteral("TaskTimelinePage")); }))
        << "back leaves the timeline";
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// A long task: only the cards within a screen of the view are built, the
// others wait in slots of their last height; scrolling builds the ones that
// come near and drops the ones left far behind.
TEST_F(DetailPageTest, ALongTaskBuildsOnlyTheCardsNearTheViewAndTheRestAsItScrolls)
{
    taskId = seedDetailTask(page.service(), QStringLiteral("page@example.cn"), DemoGate::actions);
    {
        FakeTask &t = *page.service().store().task(taskId);
        // The final confirmation is taken off and put back after the bulk items, so it stays last.
        // Outside a class or virtual function head `final` is an ordinary name in C++.
        FakeItem final = t.items.takeLast();
        for (int n = 0; n < 60; ++n) {
            FakeItem i;
            i.id = QStringLiteral("bulk-%1").arg(n);
            i.kind = QStringLiteral("ACTION");
            // The size before appending is the next free place: three items are left, so bulk-0
            // gets 3, bulk-59 gets 62, and the final item gets 63.
            i.sortOrder = t.items.size();
            i.title = QStringLiteral("检查第 %1 项").arg(n);
            i.text = QStringLiteral("逐项核对并附上照片。");
            t.items.append(i);
        }
        final.sortOrder = t.items.size();
        t.items.append(final);
    }
    const FakeTask &task = *page.service().store().task(taskId);
    const QString first = task.items[0].id;
    const QString final = task.items.last().id;
    QQuickItem *root = page.load("Orvane.Tasks", "TaskDetailPage", {{"taskId", taskId}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return visible("task-detail-hero"); }));

    // Collected afresh on each call, because the tree changes as the page scrolls and kept
    // pointers could go stale. The walk is a std::function so that the lambda can call itself by
    // name.
    const auto cardSlots = [&] {
        std::vector<QQuickItem *> out;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName().startsWith(QLatin1String("item-slot-")))
                out.push_back(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(page.page());
        return out;
    };
    // Counts the slots that hold their card as a direct child. A slot without its card is still in
    // the tree but adds nothing.
    const auto built = [&] {
        int n = 0;
        for (QQuickItem *slot : cardSlots())
            for (QQuickItem *child : slot->childItems())
                if (child->objectName() == QStringLiteral("item-") + slot->property("itemId").toString())
                    ++n;
        return n;
    };
    // Four seeded items plus 60 bulk ones make 64 slots. They must all exist, however few of them
    // hold a card.
    ASSERT_TRUE(page.waitUntil([&] { return cardSlots().size() == 64; }));
    ASSERT_TRUE(page.waitUntil([&] { return built() > 2; }));
    EXPECT_TRUE(findItem(page.page(), "item-" + first));
    // The last card may be built for a moment while the cards have no place yet, so its absence is
    // waited for and not asserted at once.
    EXPECT_TRUE(page.waitUntil([&] { return !findItem(page.page(), "item-" + final); }))
        << "the last card, far below the view, is not kept once the cards are placed";
    EXPECT_GT(built(), 2);
    // A loose bound, well under half of 64, so a small change in card height does not break the
    // test.
    EXPECT_LT(built(), 30);

    QQuickItem *scroller = findItem(page.page(), QStringLiteral("detail-scroll"));
    ASSERT_TRUE(scroller);
    // The scroll position is set again on each poll. Cards built on the way can change the content
    // height, so the bottom worked out in one round may no longer be the bottom in the next.
    ASSERT_TRUE(page.waitUntil([&] {
        scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() - scroller->height());
        return findItem(page.page(), "item-" + final) != nullptr;
    })) << "scrolled to the end, the final card is built";
    EXPECT_FALSE(findItem(page.page(), "item-" + first)) << "the first card, far above, is dropped";
    EXPECT_LT(built(), 30);

    // At the end, the last card stands clear of the bottom bar with room to spare.
    QQuickItem *bar = findItem(page.page(), QStringLiteral("detail-bottom-bar"));
    QQuickItem *last = findItem(page.page(), "item-" + final);
    ASSERT_TRUE(bar && last);
    // Bar and card are both measured in the page's coordinates. With the bar at 820, for example,
    // the card must end at 796 or higher up.
    const double barTop = bar->mapToItem(page.page(), QPointF(0, 0)).y();
    const double lastBottom = last->mapToItem(page.page(), QPointF(0, last->height())).y();
    EXPECT_LE(lastBottom, barTop - 24) << "last card ends at " << lastBottom << ", the bar starts at " << barTop;
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// 作废 asks for an optional reason; the dialog's answer voids the task with it.
TEST_F(DetailPageTest, TheVoidDialogVoidsTheTaskWithTheReasonGiven)
{
    taskId = seedDetailTask(page.service(), QStringLiteral("page@example.cn"), DemoGate::actions);
    QQuickItem *root =
        page.loadUrl(QUrl(QStringLiteral("qrc:/task-detail-test/DetailInNavigator.qml")), {{"taskId", taskId}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    // Waits for the button itself and not the hero, since it is the next thing to be clicked.
    ASSERT_TRUE(page.waitUntil([&] { return visible("detail-void"); }));
    runFor(300); // past the tap filter's start-up debounce
    page.click(findItem(page.page(), QStringLiteral("detail-void")));
    QQuickItem *window = page.page()->window()->contentItem();
    QQuickItem *reason = nullptr;
    ASSERT_TRUE(page.waitUntil([&] {
        // Assigned inside the poll, so once the wait succeeds `reason` points to the visible field
        // that is typed into below.
        reason = findItem(window, QStringLiteral("void-reason"));
        return reason && reason->isVisible();
    }));
    page.typeText(reason, QStringLiteral("需求取消"));
    runFor(300);
    page.click(findItem(window, QStringLiteral("void-confirm")));
    // The store is read through taskId on each poll. cancelReason is empty until the service has
    // handled the request, and ASSERT guards the dereference that follows.
    ASSERT_TRUE(page.waitUntil([&] { return page.service().store().task(taskId)->cancelReason.has_value(); }));
    EXPECT_EQ(*page.service().store().task(taskId)->cancelReason, QStringLiteral("需求取消"));
    // The banner appears only after the page has taken in the answer, later than the change in the
    // store, so it needs its own wait.
    EXPECT_TRUE(page.waitUntil([&] { return visible("detail-cancelled-banner"); }));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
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

namespace orvane::test {
namespace {

// The final confirmation given on the page plays the receipt moment: with the
// ticket style on, a finished scene asks for the receipt wallet of the task's
// space; with it off nothing plays and the confetti bursts instead.
TEST_F(DetailPageTest, TheFinalConfirmationPlaysTheReceiptMomentOrTheConfetti)
{
    // Only this test needs the ticket providers, so they are registered here and not in SetUp.
    tickets::registerTicketProviders(page.container().registry());
    QList<Haptics::Kind> pulses;
    Haptics::setHandler([&pulses](Haptics::Kind kind) { pulses.append(kind); });
    for (const bool style : {true, false}) {
        SCOPED_TRACE(style ? "style on" : "style off");
        // Emptied for each round, so a pulse from the first round cannot count in the second.
        pulses.clear();
        // Set before the page is loaded. The haptics flag is off in both rounds, yet the second
        // expects a medium impact, so this flag does not silence the confetti's pulse.
        page.container()
            .notifier(tickets::ticketStyleProvider)
            ->change({.enabled = style, .era = tickets::TicketEra::future, .sound = false, .haptics = false});
        taskId = seedDetailTask(page.service(), QStringLiteral("page@example.cn"), DemoGate::finalReady);
        QQuickItem *root =
            page.loadUrl(QUrl(QStringLiteral("qrc:/task-detail-test/DetailInNavigator.qml")), {{"taskId", taskId}});
        ASSERT_TRUE(root) << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitUntil([&] { return visible("task-detail-hero"); }));
        // The root is the navigator wrapper, so the detail page, which carries the controller and
        // the actions, is looked up below it.
        QQuickItem *detail = findItem(root, QStringLiteral("TaskDetailPage"));
        ASSERT_TRUE(detail);
        auto *model = detail->property("controller").value<TaskDetailController *>();
        auto *actions = detail->property("actions").value<QObject *>();
        ASSERT_TRUE(model && actions);
        // `actions` is known here only as a QObject, which is why its signal is named by string.
        // Both spies are attached before the confirmation, so an early signal is not missed.
        QSignalSpy wallet(actions, SIGNAL(walletRequested(QString)));
        QSignalSpy ended(model, &TaskDetailController::completionMomentEnded);

        const FakeTask &task = *page.service().store().task(taskId);
        // Drives the controller directly, press first and then submit, in place of a press on the
        // ring. Item 3 is the final confirmation, the last one this task needs.
        model->pressStart(task.items[3].id);
        model->submit(task.items[3].id);
        if (style) {
            // current() is null while no scene plays, so it is tested before its stage is read.
            ASSERT_TRUE(page.waitUntil([] {
                return tickets::TicketMoment::current() &&
                       tickets::TicketMoment::current()->stage() == tickets::TicketSceneController::Stage::printed;
            })) << "the receipt is printed over the page";
            EXPECT_EQ(tickets::TicketMoment::current()->data().kind, tickets::TicketKind::receipt);
            // The wallet is not asked for on printing alone; the test taps the receipt to finish
            // the scene, then waits for the single request.
            tickets::TicketMoment::current()->tapped();
            ASSERT_TRUE(page.waitUntil([&] { return wallet.count() == 1; }));
            EXPECT_EQ(wallet.at(0).at(0).toString(), *task.orvaneId);
            EXPECT_FALSE(pulses.contains(Haptics::Kind::mediumImpact)) << "no confetti after the scene";
        } else {
            // With the style off the moment still reports its end, marked NotPlayed. The confetti
            // check waits for that signal, so it does not look too early.
            ASSERT_TRUE(page.waitUntil([&] { return ended.count() == 1; }));
            EXPECT_EQ(ended.at(0).at(0).value<TaskDetailController::CompletionScene>(),
                      TaskDetailController::CompletionScene::NotPlayed);
            EXPECT_TRUE(pulses.contains(Haptics::Kind::mediumImpact)) << "the confetti burst";
            EXPECT_EQ(wallet.count(), 0);
            EXPECT_FALSE(tickets::TicketMoment::current());
        }
        EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
    }
    Haptics::setHandler({});
}

} // namespace
} // namespace orvane::test
