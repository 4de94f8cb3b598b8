// The task edit page against the fake service: what the header save sends
// and how a conflict keeps the typed text, the exact dependency writes of a
// flow change against a service that refuses cycles, a chain that fails
// midway, and edits that must send nothing.
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/application/create/create_task_controller.h"
#include "features/tasks/application/edit/task_edit_controller.h"
#include "features/tasks/application/task_registration.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Both parse and as_object throw on a body that is not a JSON object, so a request sent without a
// body ends the test here instead of reading as an empty object.
boost::json::object bodyOf(const FakeRequest &request)
{
    return boost::json::parse(request.body.toStdString()).as_object();
}

// Keeps the array's order, which the reorder checks depend on, and throws if the value is not an
// array of strings.
QStringList texts(const boost::json::value &v)
{
    QStringList out;
    for (const auto &e : v.as_array())
        out.append(QString::fromStdString(std::string(e.as_string())));
    return out;
}

// Builds an item with just the fields a scenario needs; the rest keep FakeItem's defaults. The
// text is read as UTF-8 because the samples are Chinese, while the kind is plain ASCII.
FakeItem fakeItem(const QString &id, const char *kind, const char *text, QStringList dependsOn = {})
{
    FakeItem i;
    i.id = id;
    i.kind = QString::fromLatin1(kind);
    i.text = QString::fromUtf8(text);
    i.dependsOn = std::move(dependsOn);
    return i;
}

// One write as the test reads it back: "reorder b,a,c" or "deps b=".
QString describe(const FakeRequest &r)
{
    // Whatever does not end in /reorder is read as a dependency write, so callers must filter
    // first: a body with neither itemIds nor dependsOn throws in at().
    const boost::json::object body = bodyOf(r);
    if (r.path.endsWith(QLatin1String("/reorder")))
        return QStringLiteral("reorder ") + texts(body.at("itemIds")).join(QLatin1Char(','));
    const QString item = r.params.value(QStringLiteral("itemId"));
    // An emptied set leaves nothing after the equals sign: a dependsOn of [] for b gives "deps
    // b=", and ["a"] gives "deps b=a".
    return QStringLiteral("deps %1=%2").arg(item, texts(body.at("dependsOn")).join(QLatin1Char(',')));
}

// Shared setup for the edit page tests. A test stores a task through addTask or sets taskId
// itself, calls open() to get the page's controller, clears the request log, acts, waits with
// idle() and then compares the controller with the service's store.
class TaskEditPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The toast overlay is static state that outlives a test, so it is reset before attaching
        // here and again in TearDown; otherwise toast() could return a message left by an earlier
        // test.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        registerOrvaneProviders(page.container().registry());
        registerTaskProviders(page.container().registry());
        registerCreateTaskProviders(page.container().registry());
        registerTaskEditProviders(page.container().registry());
        me = page.signInWithDemo();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use me
        // without checking it.
        ASSERT_TRUE(me);
        spaceId = page.firstSpaceId(*me);
        // Collects the people a test can assign or let confirm besides the signed-in user; bots
        // are left out.
        for (const FakeMember &m : page.service().store().space(spaceId)->members) {
            if (m.role != QLatin1String("BOT") && m.userId != me->id)
                others.append(m.userId);
        }
        ASSERT_GE(others.size(), 2);
    }
    void TearDown() override
    {
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
    }

    // A task of the space: preconditions, actions (a, b, c with the given
    // dependencies) and the final confirmation.
    FakeTask &addTask(QList<FakeItem> actions, QList<FakeItem> preconditions = {})
    {
        // The order of items is preconditions, actions, then the final confirmation, whatever the
        // test passes in. Must run before open(), since it also sets taskId.
        FakeTask task;
        task.orvaneId = spaceId;
        task.title = QStringLiteral("设备例行检查");
        task.description = QStringLiteral("周五前完成");
        task.createdBy = me->id;
        task.assigneeIds = {me->id};
        task.items = preconditions + actions;
        task.items.append(fakeItem(QStringLiteral("fin"), "FINAL_CONFIRMATION", "负责人确认"));
        FakeTask &stored = page.service().store().addTask(task, me->id);
        // The id is taken from the stored task, not the local one; open() and stored() both find
        // the task through it.
        taskId = stored.id;
        return stored;
    }
    FakeTask &sequentialTask()
    {
        // A strict chain: a waits for nothing, b for a, c for b. This is what the page reads as a
        // sequential flow.
        return addTask({fakeItem(QStringLiteral("a"), "ACTION", "准备工具"),
                        fakeItem(QStringLiteral("b"), "ACTION", "拆下外壳", {QStringLiteral("a")}),
                        fakeItem(QStringLiteral("c"), "ACTION", "更换滤网", {QStringLiteral("b")})});
    }
    // Looks the task up on each call, so it shows the service's present state, and writing through
    // it changes the service behind the page's back. taskId must name an existing task, as the
    // result is dereferenced unchecked.
    FakeTask &stored() { return *page.service().store().task(taskId); }

    // Loads the page for taskId and returns its controller, or null if the page or its controller
    // property is missing, so tests assert the result before using it.
    TaskEditController *open()
    {
        QQuickItem *root = page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("TaskEditPage"),
                                     {{QStringLiteral("taskId"), taskId}});
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        if (!root)
            return nullptr;
        auto *controller = qvariant_cast<TaskEditController *>(root->property("controller"));
        EXPECT_TRUE(controller);
        if (controller) {
            // Waiting for both the task and the member list lets the opening load finish before a
            // test clears the request log and starts to edit. A timeout is recorded as a failure
            // but still returns the controller.
            EXPECT_TRUE(page.waitFor(controller, "ready", true));
            EXPECT_TRUE(page.waitFor(controller, "membersLoading", false));
        }
        return controller;
    }
    // Waits until neither the controller nor its running operation is busy. Tests call it straight
    // after starting an edit, so it relies on busy being raised before that starting call returns;
    // otherwise it would succeed at once.
    bool idle(TaskEditController *c)
    {
        return page.waitUntil([c] { return !c->busy() && !c->running()->busy(); });
    }
    QString toast() const
    {
        const auto &t = OrvaneToast::overlayToast();
        return t ? t->message : QString();
    }
    // The dependency and reorder writes in the order the service received them, since the last
    // clearRequests. PATCH edits are not listed; taskWrites counts those too.
    QStringList writes()
    {
        QStringList out;
        for (const FakeRequest &r : page.service().requests()) {
            if (r.method == "PUT" || (r.method == "POST" && r.path.endsWith(QLatin1String("/reorder"))))
                out.append(describe(r));
        }
        return out;
    }
    // Counts each request below /tasks/ that is not a GET, whatever its kind, so a zero shows that
    // an edit was stopped before it reached the service.
    int taskWrites()
    {
        int n = 0;
        for (const FakeRequest &r : page.service().requests())
            n += r.path.startsWith(QLatin1String("/tasks/")) && r.method != "GET" ? 1 : 0;
        return n;
    }
    // The shown item with this name anywhere in the window: pushed pages and dialogs included.
    QQuickItem *inWindow(const QString &name)
    {
        // Starts from the window's content item, not the loaded root, and walks the tree with a
        // stack. Hidden items are passed over but their children still searched. Null means
        // nothing shown has that name, which tests also use to wait for a dialog to go.
        QList<QQuickItem *> stack{page.window().contentItem()};
        while (!stack.isEmpty()) {
            QQuickItem *item = stack.takeLast();
            if (item->objectName() == name && item->isVisible() && item->window())
                return item;
            stack.append(item->childItems());
        }
        return nullptr;
    }
    QStringList serverDeps(const QString &itemId) { return stored().item(itemId)->dependsOn; }
    // The service's order of the actions alone; preconditions and the final confirmation are
    // dropped.
    QStringList actionOrder()
    {
        QStringList ids;
        for (const FakeItem &i : stored().items) {
            if (i.kind == QLatin1String("ACTION"))
                ids.append(i.id);
        }
        return ids;
    }

    PageHarness page{QSize(1200, 900)};
    FakeAccount *me = nullptr;
    QString spaceId;
    // Set by addTask, or by hand in tests that use a task from elsewhere; open() and stored() read
    // it.
    QString taskId;
    QStringList others;
};

TEST_F(TaskEditPageTest, HeaderSaveSendsOnlyTheChangedFieldsWithTheTaskVersion)
{
    sequentialTask();
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    // Read before the first save, because each save is checked against it: the first must send
    // this number, the second one more.
    const qint64 version = c->snapshot()->taskVersion;

    // Blanks around the unchanged title change nothing; the refusal is shown.
    c->setTitle(QStringLiteral("  设备例行检查  "));
    EXPECT_FALSE(c->headerDirty());
    EXPECT_FALSE(c->saveHeader());
    EXPECT_EQ(toast(), QStringLiteral("没有需要保存的修改。"));

    // An emptied description is a change like any other: it must go out as an empty string, not be
    // left out of the body.
    c->setDescription(QString());
    ASSERT_TRUE(c->headerDirty());
    page.service().clearRequests();
    ASSERT_TRUE(c->saveHeader());
    ASSERT_TRUE(idle(c));
    ASSERT_EQ(page.service().requestCount(QStringLiteral("/tasks/{id}"), "PATCH"), 1);
    boost::json::object body = bodyOf(page.service().requestsTo(QStringLiteral("/tasks/{id}"), "PATCH").first());
    EXPECT_EQ(body.at("expectedTaskVersion").as_int64(), version);
    EXPECT_EQ(body.at("description").as_string(), "");
    // A field that was not touched must be absent from the body, not sent with its old value.
    EXPECT_FALSE(body.contains("title"));
    EXPECT_FALSE(body.contains("assigneeIds"));
    EXPECT_EQ(stored().description, QString());
    EXPECT_FALSE(c->headerDirty());

    // Only the assignees: the new version, the ids and nothing else.
    c->openAssigneePicker();
    // The task starts with the signed-in user as its one assignee, so adding one more gives the
    // two ids expected below.
    c->assigneePicker()->toggle(others.first());
    c->assigneePicker()->confirm();
    ASSERT_TRUE(c->headerDirty());
    // Without this, first() below would return the description save again.
    page.service().clearRequests();
    ASSERT_TRUE(c->saveHeader());
    ASSERT_TRUE(idle(c));
    body = bodyOf(page.service().requestsTo(QStringLiteral("/tasks/{id}"), "PATCH").first());
    // The first save raised the task's version by one, and the page must have taken over the new
    // number, or this save would be out of date.
    EXPECT_EQ(body.at("expectedTaskVersion").as_int64(), version + 1);
    EXPECT_EQ(texts(body.at("assigneeIds")).size(), 2);
    EXPECT_FALSE(body.contains("title"));
    EXPECT_FALSE(body.contains("description"));
    EXPECT_TRUE(stored().assigneeIds.contains(others.first()));
}

TEST_F(TaskEditPageTest, TitleChecksRefuseWithoutARequest)
{
    sequentialTask();
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    page.service().clearRequests();
    // Two refused titles: one that is blank after trimming, and one of 121 characters, a single
    // one over the limit.
    for (const auto &[title, message] :
         {std::pair{QStringLiteral("   "), QStringLiteral("任务标题不能为空。")},
          std::pair{QString(121, QChar(0x4e00)), QStringLiteral("任务标题不能超过 120 字。")}}) {
        c->setTitle(title);
        EXPECT_FALSE(c->saveHeader());
        EXPECT_EQ(toast(), message);
        EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);
    }
    EXPECT_EQ(taskWrites(), 0);
    // Exactly 120 characters is still allowed, so together with the 121 above this pins the limit
    // from both sides.
    c->setTitle(QString(120, QChar(0x4e00)));
    ASSERT_TRUE(c->saveHeader());
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(stored().title, QString(120, QChar(0x4e00)));
}

TEST_F(TaskEditPageTest, AConflictKeepsTheTypedTextAndTheSecondSaveSucceeds)
{
    sequentialTask();
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    // Someone else renames the task meanwhile.
    stored().title = QStringLiteral("别人改过的标题");
    // The page still holds the version it loaded, so its next save carries a number that no longer
    // matches the store.
    stored().taskVersion += 1;

    c->setTitle(QStringLiteral("我的新标题"));
    // True only means the save was started; the conflict arrives with the service's answer.
    ASSERT_TRUE(c->saveHeader());
    // The other person's title can reach the controller only through a reload, so this wait shows
    // that the latest task was fetched after the conflict.
    ASSERT_TRUE(page.waitUntil([c] { return c->serverTitle() == QStringLiteral("别人改过的标题"); }));
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(c->conflictNotice(),
              QStringLiteral("任务刚被其他人修改过，已载入最新内容。你填写的内容仍保留，请核对后重新保存。"));
    EXPECT_EQ(c->title(), QStringLiteral("我的新标题"));
    // The typed title is now compared with the reloaded one and still differs, so it remains
    // unsaved.
    EXPECT_TRUE(c->headerDirty());

    // Goes through because it carries the version from the reload, not the one the page opened
    // with.
    ASSERT_TRUE(c->saveHeader());
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(stored().title, QStringLiteral("我的新标题"));
    EXPECT_EQ(c->serverTitle(), QStringLiteral("我的新标题"));
    EXPECT_TRUE(c->conflictNotice().isEmpty());
}

TEST_F(TaskEditPageTest, MovingBUpInASequentialGroupClearsBeforeSetting)
{
    sequentialTask();
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    // Watches the model's signals while it lives, so it has to exist before the move. In this mode
    // inconsistencies are logged as warnings and do not fail the test by themselves.
    QAbstractItemModelTester tester(c->actions(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(c->flowOf(ItemKind::action), ItemFlowMode::sequential);
    page.service().clearRequests();
    ASSERT_TRUE(c->moveItem(QStringLiteral("b"), -1));
    EXPECT_FALSE(c->moveItem(QStringLiteral("c"), 1)); // one operation at a time
    ASSERT_TRUE(idle(c));
    // The chain goes from b=a, c=b to a=b, c=a. Setting a=b while b still waits for a would be a
    // cycle, which the service refuses. So the sets that change are emptied first, b then c, and
    // the new ones are written after that in the new order.
    EXPECT_EQ(writes(), (QStringList{"reorder b,a,c", "deps b=", "deps c=", "deps a=b", "deps c=a"}));
    EXPECT_EQ(actionOrder(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(c->flowOf(ItemKind::action), ItemFlowMode::sequential);
    EXPECT_EQ(c->snapshot()->itemById(QStringLiteral("c"))->dependsOn, QStringList{"a"});
}

TEST_F(TaskEditPageTest, SwitchingACustomGroupToSequentialNeverWaitsBothWays)
{
    addTask({fakeItem(QStringLiteral("a"), "ACTION", "准备工具"),
             fakeItem(QStringLiteral("b"), "ACTION", "拆下外壳", {QStringLiteral("c")}),
             fakeItem(QStringLiteral("c"), "ACTION", "更换滤网")});
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->flowOf(ItemKind::action), ItemFlowMode::custom);
    page.service().clearRequests();
    // In these calls the first 1 addresses the actions; the second number is the flow, 1 for
    // sequential and 2 for custom.
    ASSERT_TRUE(c->setFlow(1, 1));
    EXPECT_EQ(c->busyLabel(), QStringLiteral("已改为依次进行"));
    ASSERT_TRUE(idle(c));
    // The target is b=a, c=b, starting from b=c. Writing c=b first would make b and c wait for
    // each other, so b is emptied beforehand. c has nothing to clear, and a is already empty, so
    // neither gets an extra write.
    EXPECT_EQ(writes(), (QStringList{"deps b=", "deps b=a", "deps c=b"}));
    EXPECT_TRUE(toast().isEmpty()) << toast().toStdString();
}

TEST_F(TaskEditPageTest, ChoosingCustomSendsNothingAndStays)
{
    addTask({fakeItem(QStringLiteral("a"), "ACTION", "准备工具"), fakeItem(QStringLiteral("b"), "ACTION", "拆下外壳")});
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->flowOf(ItemKind::action), ItemFlowMode::parallel);
    page.service().clearRequests();
    ASSERT_TRUE(c->setFlow(1, 2));
    // The items still have no dependencies, the same data that read as parallel before, so the
    // custom choice is held by the page and not derived from the service.
    EXPECT_EQ(c->flowOf(ItemKind::action), ItemFlowMode::custom);
    EXPECT_EQ(taskWrites(), 0);
    // Picking the same set again sends nothing; emptying a set is "已设为并行".
    EXPECT_FALSE(c->setDependencies(QStringLiteral("b"), {}));
    ASSERT_TRUE(c->setDependencies(QStringLiteral("b"), {QStringLiteral("a")}));
    EXPECT_EQ(c->busyLabel(), QStringLiteral("依赖已更新"));
    ASSERT_TRUE(idle(c));
    ASSERT_TRUE(c->setDependencies(QStringLiteral("b"), {}));
    EXPECT_EQ(c->busyLabel(), QStringLiteral("已设为并行"));
    ASSERT_TRUE(idle(c));
    // With b emptied the data looks parallel again, yet the user's choice of custom must survive
    // the writes.
    EXPECT_EQ(c->flowOf(ItemKind::action), ItemFlowMode::custom);
    EXPECT_EQ(writes(), (QStringList{"deps b=a", "deps b="}));
}

TEST_F(TaskEditPageTest, AChainFailingMidwayShowsWhatTheServiceHolds)
{
    sequentialTask();
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    // The third write (set a → b) fails after reorder, clear b and clear c were answered.
    page.service().serverError(500, onRoute("PUT", QStringLiteral("/tasks/%1/items/a/dependencies").arg(taskId)));
    page.service().clearRequests();
    ASSERT_TRUE(c->moveItem(QStringLiteral("b"), -1));
    ASSERT_TRUE(idle(c));
    // The log was cleared just before the move, so a GET of the task here is the reload that
    // follows the failure.
    ASSERT_TRUE(
        page.waitUntil([this] { return page.service().requestCount(QStringLiteral("/tasks/{id}"), "GET") >= 1; }));
    // A request that has been counted may not be answered yet, so wait once more before comparing.
    ASSERT_TRUE(idle(c));
    // The reorder was answered before the failure and is not rolled back: the new order stays
    // although the dependencies were only partly rewritten.
    EXPECT_EQ(actionOrder(), (QStringList{"b", "a", "c"}));
    // The page holds the service's state, not its copy from before the move.
    for (const QString &id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        EXPECT_EQ(c->snapshot()->itemById(id)->dependsOn, serverDeps(id)) << id.toStdString();
    QStringList order;
    for (const TaskItemView &i : c->snapshot()->actions())
        order.append(i.id);
    EXPECT_EQ(order, (QStringList{"b", "a", "c"}));
    EXPECT_FALSE(c->busy());
}

TEST_F(TaskEditPageTest, AnUnchangedEditSendsNothingAndKeepsConfirmations)
{
    FakeTask &task = sequentialTask();
    // Confirmed in the store before the page opens, so the loaded task already carries both
    // confirmations.
    page.service().store().confirmItem(task, QStringLiteral("a"), me->id);
    page.service().store().confirmItem(task, QStringLiteral("a"), others.first());
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->contentEditorFor(QStringLiteral("a")).value(QStringLiteral("note")).toString(),
              QStringLiteral("当前有 2 条确认，保存后将失效并需重新确认。"));
    EXPECT_EQ(c->contentEditorFor(QStringLiteral("b")).value(QStringLiteral("note")).toString(), QString());

    page.service().clearRequests();
    // A blank title counts as no title and the text equals the stored one once trimmed, so there
    // is no change to send. Sending it anyway would void the two confirmations, as the note above
    // warns.
    EXPECT_FALSE(c->editItem(QStringLiteral("a"), QStringLiteral("  "), QStringLiteral(" 准备工具 "), {}));
    EXPECT_EQ(taskWrites(), 0);
    EXPECT_EQ(stored().item(QStringLiteral("a"))->confirmations.size(), 2);

    // A real change is one edit with the item's version.
    ASSERT_TRUE(c->editItem(QStringLiteral("b"), QStringLiteral("外壳"), QStringLiteral("  拆下外壳并清洁  "), {}));
    EXPECT_EQ(c->busyLabel(), QStringLiteral("条目内容已更新（旧确认已按规则失效）"));
    ASSERT_TRUE(idle(c));
    ASSERT_EQ(taskWrites(), 1);
    const boost::json::object body =
        bodyOf(page.service().requestsTo(QStringLiteral("/tasks/{id}/items/{itemId}"), "PATCH").first());
    EXPECT_EQ(body.at("expectedItemVersion").as_int64(), 1);
    // The text goes out trimmed, without the blanks typed around it.
    EXPECT_EQ(body.at("content").at("text").as_string(), "拆下外壳并清洁");
    EXPECT_EQ(body.at("content").at("title").as_string(), "外壳");
    // Editing b must leave the confirmations of a alone.
    EXPECT_EQ(stored().item(QStringLiteral("a"))->confirmations.size(), 2);
}

TEST_F(TaskEditPageTest, TilesOfferOnlyTheMovesAndDeletesThatExist)
{
    addTask({fakeItem(QStringLiteral("a"), "ACTION", "准备工具")},
            {fakeItem(QStringLiteral("p1"), "PRECONDITION", "确认停机"),
             fakeItem(QStringLiteral("p2"), "PRECONDITION", "通知值班")});
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    // Finds a role's number by its name. A name the model lacks gives 0, the display role, and not
    // an error, so the names must match the model's exactly.
    const auto role = [](ListModelBase *m, int row, const char *name) {
        return m->data(m->index(row, 0), m->roleNames().key(name));
    };
    ListModelBase *p = c->preconditions();
    ASSERT_EQ(p->rowCount(), 2);
    EXPECT_FALSE(role(p, 0, "hasMoveUp").toBool());
    EXPECT_TRUE(role(p, 0, "hasMoveDown").toBool());
    EXPECT_TRUE(role(p, 1, "hasMoveUp").toBool());
    // p2 is last in its own group although the action follows it in the task: moves stay within a
    // group.
    EXPECT_FALSE(role(p, 1, "hasMoveDown").toBool());
    EXPECT_TRUE(role(p, 0, "deletable").toBool());
    ListModelBase *a = c->actions();
    ASSERT_EQ(a->rowCount(), 1);
    EXPECT_FALSE(role(a, 0, "deletable").toBool()); // the only action
    ListModelBase *f = c->finalItems();
    ASSERT_EQ(f->rowCount(), 1);
    EXPECT_TRUE(role(f, 0, "isFinal").toBool());
    EXPECT_FALSE(role(f, 0, "hasDelete").toBool());
    EXPECT_FALSE(role(f, 0, "hasMoveUp").toBool());
    // The controller itself refuses these calls, so the rules hold even if a tile were to offer
    // the button.
    EXPECT_FALSE(c->deleteItem(QStringLiteral("fin")));
    EXPECT_FALSE(c->moveItem(QStringLiteral("p1"), -1));
    EXPECT_EQ(taskWrites(), 0);
}

TEST_F(TaskEditPageTest, ARefusedCycleIsAnErrorAndTheTaskReloadsNothingElse)
{
    addTask({fakeItem(QStringLiteral("a"), "ACTION", "准备工具", {QStringLiteral("b")}),
             fakeItem(QStringLiteral("b"), "ACTION", "拆下外壳")});
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    // The service refuses b waiting for a while a waits for b.
    ASSERT_TRUE(c->setDependencies(QStringLiteral("b"), {QStringLiteral("a")}));
    // The call above only starts the write; the refusal comes with the answer, hence the wait
    // before looking at the toast.
    ASSERT_TRUE(idle(c));
    EXPECT_TRUE(serverDeps(QStringLiteral("b")).isEmpty());
    ASSERT_TRUE(OrvaneToast::overlayToast());
    EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);
    // The page must show the set the service holds, not the one that was tried.
    EXPECT_TRUE(c->snapshot()->itemById(QStringLiteral("b"))->dependsOn.isEmpty());
}

TEST_F(TaskEditPageTest, TheSaveButtonSavesWhatTheFieldsHold)
{
    sequentialTask();
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    QQuickItem *save = page.find(QStringLiteral("task-edit-save-header"));
    ASSERT_TRUE(save);
    // The button has no action until a field differs from the saved task.
    EXPECT_FALSE(save->property("hasAction").toBool());
    c->setTitle(QStringLiteral("设备月度检查"));
    EXPECT_TRUE(save->property("hasAction").toBool());
    ASSERT_TRUE(page.shown(QStringLiteral("task-edit-dirty-note")));
    page.service().clearRequests();
    page.click(save);
    // Wait for the request before idle(): right after the click the save may not have begun, and
    // idle() would then return at once.
    ASSERT_TRUE(page.service().waitForRequests(1, 5000, QStringLiteral("/tasks/{id}"), "PATCH"));
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(stored().title, QStringLiteral("设备月度检查"));
    // The field shows the saved title, and the page title follows.
    QQuickItem *field = page.find(QStringLiteral("edit-task-title"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("设备月度检查"));
    EXPECT_EQ(c->serverTitle(), QStringLiteral("设备月度检查"));
}

TEST_F(TaskEditPageTest, ACompletedTaskIsFrozen)
{
    QString completed;
    // Uses a completed task that the store already holds, found by its title, so addTask is not
    // called and taskId is set by hand.
    for (const FakeTask &t : page.service().store().tasks()) {
        if (t.title == QStringLiteral("团队周会纪要"))
            completed = t.id;
    }
    ASSERT_FALSE(completed.isEmpty());
    taskId = completed;
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->canEditTasks());
    EXPECT_EQ(c->frozenNotice(), QStringLiteral("任务已完成，内容已冻结，不能再编辑。"));
    c->setTitle(QStringLiteral("改个标题"));
    // Typing into the controller is still possible; it is the save that is refused.
    EXPECT_FALSE(c->saveHeader());
    EXPECT_FALSE(page.find(QStringLiteral("task-edit-save-header"))->property("hasAction").toBool());
}

TEST_F(TaskEditPageTest, TheDetailPageOpensTheEditorWhoseDialogEditsAnItem)
{
    sequentialTask();
    // Loads a test page that starts at the detail view, so there is no controller at hand. The
    // test therefore waits for shown items and requests instead of using idle().
    QQuickItem *root = page.loadUrl(QUrl(QStringLiteral("qrc:/task-edit-test/DetailThenEdit.qml")),
                                    {{QStringLiteral("taskId"), taskId}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    QQuickItem *open = nullptr;
    // The assignment inside the condition is intended: it waits for the item and keeps the pointer
    // in one step.
    ASSERT_TRUE(page.waitUntil([&] { return (open = inWindow(QStringLiteral("detail-open-edit"))); }));
    page.waitUntil([] { return false; }, 300); // past the tap filter's start-up debounce
    page.click(open);
    QQuickItem *edit = nullptr;
    ASSERT_TRUE(page.waitUntil([&] { return (edit = inWindow(QStringLiteral("edit-item-edit-b"))); }));
    page.scrollIntoView(edit);
    // The condition is never true, so this simply lets events run for the given time after
    // scrolling, before the click.
    page.waitUntil([] { return false; }, 300);
    page.click(edit);
    QQuickItem *text = nullptr;
    ASSERT_TRUE(page.waitUntil([&] { return (text = inWindow(QStringLiteral("edit-content-text"))); }));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("拆下外壳"));
    page.service().clearRequests();
    // Saved unchanged: the dialog closes and nothing is sent.
    page.click(inWindow(QStringLiteral("edit-content-save")));
    ASSERT_TRUE(page.waitUntil([&] { return !inWindow(QStringLiteral("edit-content-text")); }));
    EXPECT_EQ(taskWrites(), 0);

    // The tap that closed the dialog opens nothing under it (a tile's delete button lies there).
    ASSERT_TRUE(page.waitUntil([&] { return !inWindow(QStringLiteral("orvane-dialog")); })) << "the dialog has left";
    page.waitUntil([] { return false; }, 300);
    // Checked after a pause, because a dialog opened by the same tap would appear only a little
    // later.
    EXPECT_FALSE(inWindow(QStringLiteral("orvane-dialog")));
    // Another item, changed this time: one edit with its version.
    page.click(inWindow(QStringLiteral("edit-item-edit-c")));
    ASSERT_TRUE(page.waitUntil([&] { return (text = inWindow(QStringLiteral("edit-content-text"))); }));
    QMetaObject::invokeMethod(text, "setText", Q_ARG(QVariant, QStringLiteral("更换滤网并清洁")));
    page.click(inWindow(QStringLiteral("edit-content-save")));
    ASSERT_TRUE(page.service().waitForRequests(1, 5000, QStringLiteral("/tasks/{id}/items/{itemId}"), "PATCH"));
    // The request's arrival does not mean it was applied; the version going from 1 to 2 in the
    // store does.
    ASSERT_TRUE(page.waitUntil([this] { return stored().item(QStringLiteral("c"))->version == 2; }));
    EXPECT_EQ(stored().item(QStringLiteral("c"))->text, QStringLiteral("更换滤网并清洁"));
    // Still 1, so saving b unchanged earlier really left it alone.
    EXPECT_EQ(stored().item(QStringLiteral("b"))->version, 1);
}

TEST_F(TaskEditPageTest, AMemberWithoutTheRightReadsButCannotChange)
{
    FakeAccount *lin = page.service().accounts().findByEmail(QStringLiteral("lin@orvane.test"));
    ASSERT_TRUE(lin);
    // The space belongs to another account and the signed-in user joins as a plain member.
    FakeSpace &space = page.service().store().createSpace(QStringLiteral("林的工作室"), *lin);
    page.service().store().addMember(space, me->id, QStringLiteral("MEMBER"), me->displayName);
    FakeTask task;
    task.orvaneId = space.id;
    task.title = QStringLiteral("别人的任务");
    task.createdBy = lin->id;
    // Being an assignee must not be enough to edit the task.
    task.assigneeIds = {me->id};
    task.items = {fakeItem(QStringLiteral("a"), "ACTION", "准备工具"),
                  fakeItem(QStringLiteral("fin"), "FINAL_CONFIRMATION", "负责人确认")};
    taskId = page.service().store().addTask(task, lin->id).id;
    TaskEditController *c = open();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->canEditTasks());
    EXPECT_FALSE(c->canEditItems());
    EXPECT_EQ(c->frozenNotice(), QStringLiteral("你没有编辑这个任务的权限。"));
    EXPECT_EQ(c->assigneeValue(), QStringLiteral("不可修改"));
    c->setTitle(QStringLiteral("改个标题"));
    EXPECT_FALSE(c->saveHeader());
    EXPECT_FALSE(c->editItem(QStringLiteral("a"), QString(), QStringLiteral("改"), {}));
    EXPECT_FALSE(page.find(QStringLiteral("edit-add-action"))->isVisible());
    EXPECT_EQ(taskWrites(), 0);
    // The service refuses such a write whatever a client sends.
    TaskRepository::TaskChange change;
    // The current version is sent so that the refusal can only be about the right to edit, not
    // about a conflict.
    change.expectedTaskVersion = c->snapshot()->taskVersion;
    change.title = QStringLiteral("改个标题");
    // Goes straight to the repository, because the controller would stop the change before any
    // request.
    auto repository = page.container().read(taskRepositoryProvider);
    // Stays empty if the write is accepted, and then the comparison at the end fails.
    std::optional<QString> code;
    try {
        runUntil(repository->updateTask(taskId, change));
    } catch (const ApiException &e) {
        code = e.code();
    }
    EXPECT_EQ(code, QStringLiteral("TASK_EDIT_FORBIDDEN"));
}

} // namespace
} // namespace orvane::test
