// The create-task page against the fake service's demo space: what it sends,
// that a retry after a lost answer publishes once, that every refusal
// reaches the one toast tone that is displayed, and that the item drafts'
// attachment fields upload into the space and hold the submit until done.
#include "core/offline/offline_state.h"
#include "core/platform/platform_channels.h"
#include "create_page_fixture.h"
#include "features/attachments/api/attachment_value.h"
#include "features/attachments/presentation/draft/attachment_draft_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/api/task_repository.h"
#include "features/tasks/application/create/create_task_controller.h"
#include "features/tasks/application/task_registration.h"
#include "features/tickets/api/tickets_face.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_channels.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

boost::json::object bodyOf(const FakeRequest &request)
{
    return boost::json::parse(request.body.toStdString()).as_object();
}

std::string text(const boost::json::value &v)
{
    return std::string(v.as_string());
}

std::vector<std::string> texts(const boost::json::value &v)
{
    std::vector<std::string> out;
    for (const auto &e : v.as_array())
        out.push_back(text(e));
    return out;
}

// An item's dependencies; an empty list is left out of the body.
std::vector<std::string> dependsOn(const boost::json::value &item)
{
    const auto *deps = item.as_object().if_contains("dependsOn");
    return deps ? texts(*deps) : std::vector<std::string>{};
}

class CreateTaskPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        registerOrvaneProviders(page.container().registry());
        registerTaskProviders(page.container().registry());
        registerCreateTaskProviders(page.container().registry());
        me = page.signInWithDemo();
        ASSERT_TRUE(me);
        spaceId = page.firstSpaceId(*me);
        for (const FakeMember &m : page.service().store().space(spaceId)->members) {
            if (m.role != QLatin1String("BOT"))
                humans.append(m.userId);
        }
        ASSERT_EQ(humans.size(), 3);
    }
    void TearDown() override
    {
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
    }

    CreateTaskController *open(const QVariantMap &extra = {})
    {
        QVariantMap props{{"orvaneId", spaceId}, {"orvaneName", QStringLiteral("晨星工作室")}};
        props.insert(extra);
        QQuickItem *root = page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("CreateTaskPage"), props);
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        if (!root)
            return nullptr;
        auto *controller = qvariant_cast<CreateTaskController *>(root->property("controller"));
        EXPECT_TRUE(controller);
        if (controller) {
            EXPECT_TRUE(page.waitFor(controller, "membersLoading", false));
        }
        return controller;
    }
    QString toast() const
    {
        const auto &t = OrvaneToast::overlayToast();
        return t ? t->message : QString();
    }
    QString tasksPath() const { return QStringLiteral("/orvanes/%1/tasks").arg(spaceId); }
    int tasksTitled(const QString &title)
    {
        int n = 0;
        for (const FakeTask &t : page.service().store().tasks())
            n += t.title == title ? 1 : 0;
        return n;
    }
    static QStringList actionKeys(CreateTaskController *c)
    {
        QStringList keys;
        for (const ItemDraft &d : c->form().group(ItemKind::action))
            keys.append(d.key);
        return keys;
    }

    PageHarness page{QSize(1200, 900)};
    FakeAccount *me = nullptr;
    QString spaceId;
    QStringList humans;
};

TEST_F(CreateTaskPageTest, ASequentialTaskForThreeMembersChainsItsItems)
{
    CreateTaskController *c = open();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->dirty());
    QQuickItem *finalCard = findIn(page.page(), QStringLiteral("create-item-final"));
    ASSERT_TRUE(finalCard);
    QQuickItem *finalField = nullptr;
    for (QQuickItem *item : finalCard->findChildren<QQuickItem *>()) {
        if (item->property("label").toString() == QStringLiteral("内容"))
            finalField = item;
    }
    ASSERT_TRUE(finalField);
    EXPECT_EQ(finalField->property("text").toString(), QStringLiteral("确认任务完成，确认。"));
    c->setTitle(QStringLiteral("周五设备例行检查"));
    page.click(page.find(QStringLiteral("create-add-ACTION")));
    page.click(page.find(QStringLiteral("create-add-ACTION")));
    const QStringList keys = actionKeys(c);
    ASSERT_EQ(keys.size(), 3);
    c->setDraftContent(keys[0], QStringLiteral("断开总闸"));
    c->setDraftContent(keys[1], QStringLiteral("检查传感器"));
    c->setDraftContent(keys[2], QStringLiteral("记录读数"));

    QQuickItem *selector = page.find(QStringLiteral("create-flow-ACTION"));
    ASSERT_TRUE(selector && selector->isVisible());
    runFor(100); // the new cards settle before the tap lands on the selector
    page.click(findIn(selector, QStringLiteral("item-flow-sequential")));
    ASSERT_TRUE(page.waitFor(c, "actionFlow", 1));
    QQuickItem *tag = findIn(page.page(), QStringLiteral("create-item-deps-") + keys[2]);
    ASSERT_TRUE(tag && tag->isVisible());
    EXPECT_EQ(tag->property("step").toInt(), 3);

    c->openAssigneePicker();
    for (const QString &id : humans)
        c->assigneePicker()->toggle(id);
    EXPECT_EQ(c->assigneePicker()->confirmLabel(), QStringLiteral("指派给 3 人"));
    c->assigneePicker()->confirm();
    EXPECT_EQ(c->assigneeValue(), QStringLiteral("3 人"));
    EXPECT_TRUE(c->dirty());

    QSignalSpy published(c, &CreateTaskController::published);
    page.click(page.find(QStringLiteral("create-task-submit-fixed")));
    ASSERT_TRUE(page.waitUntil([&] { return published.count() == 1; }))
        << page.errorToasts.join("; ").toStdString() << " toast=" << toast().toStdString()
        << " posts=" << page.service().requestCount(tasksPath(), "POST");
    EXPECT_FALSE(c->dirty()) << "a published form leaves without asking";

    const auto request = page.service().lastRequest(tasksPath(), "POST");
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->header("idempotency-key").isEmpty());
    const boost::json::object body = bodyOf(*request);
    EXPECT_EQ(text(body.at("title")), "周五设备例行检查");
    EXPECT_EQ(texts(body.at("assigneeIds")).size(), 3u);
    EXPECT_EQ(text(body.at("visibility")), "PUBLIC");
    EXPECT_FALSE(body.contains("sourceBlueprintId"));
    const auto &items = body.at("items").as_array();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(dependsOn(items[0]).empty());
    EXPECT_EQ(dependsOn(items[1]), std::vector<std::string>{keys[0].toStdString()});
    EXPECT_EQ(dependsOn(items[2]), std::vector<std::string>{keys[1].toStdString()});
    EXPECT_TRUE(dependsOn(items[3]).empty());
    EXPECT_EQ(text(items[3].at("kind")), "FINAL_CONFIRMATION");

    FakeTask *stored = page.service().store().task(published.first().first().toString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->assigneeIds, humans);
    ASSERT_GE(stored->items.size(), 3);
    EXPECT_EQ(stored->items[2].dependsOn, QStringList{stored->items[1].id});
}

TEST_F(CreateTaskPageTest, ARetryAfterALostAnswerPublishesOnce)
{
    CreateTaskController *c = open();
    ASSERT_TRUE(c);
    c->setTitle(QStringLiteral("只发一次"));
    c->setDraftContent(actionKeys(c).first(), QStringLiteral("检查"));
    // The service publishes the task, but its answer never arrives whole.
    page.service().dropMidBody(onRoute("POST", QStringLiteral("/orvanes/{id}/tasks")), 1);
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitFor(c->submitting(), "busy", false));
    ASSERT_FALSE(c->submitted());
    EXPECT_EQ(page.errorToasts.size(), 1) << "the lost answer is reported";
    EXPECT_EQ(tasksTitled(QStringLiteral("只发一次")), 1);
    // The failed exchange took the client offline; the network is back.
    OfflineState::markOnline();

    QSignalSpy published(c, &CreateTaskController::published);
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitUntil([&] { return published.count() == 1; }))
        << page.errorToasts.join("; ").toStdString() << " posts=" << page.service().requestCount(tasksPath(), "POST")
        << " busy=" << c->submitting()->busy();
    EXPECT_EQ(tasksTitled(QStringLiteral("只发一次")), 1) << "the retry got the first task back";
    const QList<FakeRequest> sent = page.service().requestsTo(tasksPath(), "POST");
    ASSERT_GE(sent.size(), 2);
    for (const FakeRequest &r : sent)
        EXPECT_EQ(r.header("idempotency-key"), sent.first().header("idempotency-key"));
    FakeTask *stored = page.service().store().task(published.first().first().toString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("只发一次"));
}

TEST_F(CreateTaskPageTest, AnEditAfterALostAnswerIsANewRequest)
{
    CreateTaskController *c = open();
    ASSERT_TRUE(c);
    c->setTitle(QStringLiteral("第一版"));
    c->setDraftContent(actionKeys(c).first(), QStringLiteral("检查"));
    page.service().dropMidBody(onRoute("POST", QStringLiteral("/orvanes/{id}/tasks")), 1);
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitFor(c->submitting(), "busy", false));
    OfflineState::markOnline();

    // The user changes the form before trying again: the service must not
    // take the new body for a repeat of the first.
    c->setTitle(QStringLiteral("第二版"));
    QSignalSpy published(c, &CreateTaskController::published);
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitUntil([&] { return published.count() == 1; })) << page.errorToasts.join("; ").toStdString();
    const QList<FakeRequest> sent = page.service().requestsTo(tasksPath(), "POST");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_NE(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
    FakeTask *stored = page.service().store().task(published.first().first().toString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("第二版"));
    EXPECT_EQ(tasksTitled(QStringLiteral("第一版")), 1) << "what the lost answer made stays as it was";
}

TEST_F(CreateTaskPageTest, ASuccessClosesThePage)
{
    struct Case {
        const char *name;
        bool recurring;
    };
    for (const Case &mode : {Case{"a task closes with its id", false}, Case{"a schedule closes without one", true}}) {
        SCOPED_TRACE(mode.name);
        QQuickItem *navigator =
            page.loadUrl(QUrl(QStringLiteral("qrc:/create-task-test/CreateOverBase.qml")), {{"orvaneId", spaceId}});
        ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
        QQuickItem *root = nullptr;
        ASSERT_TRUE(page.waitUntil([&] { return (root = findIn(navigator, QStringLiteral("CreateTaskPage"))); }));
        auto *c = qvariant_cast<CreateTaskController *>(root->property("controller"));
        ASSERT_TRUE(c && page.waitFor(c, "membersLoading", false));
        if (mode.recurring) {
            c->startRecurring();
            ASSERT_TRUE(c->recurring());
        }
        c->setTitle(QStringLiteral("关上页面"));
        c->setDraftContent(actionKeys(c).first(), QStringLiteral("检查"));
        ASSERT_TRUE(c->submit());
        ASSERT_TRUE(page.waitFor(navigator, "closed", true)) << page.errorToasts.join("; ").toStdString();
        EXPECT_EQ(navigator->property("depth").toInt(), 1);
        const QVariant result = navigator->property("result");
        if (mode.recurring) {
            EXPECT_FALSE(result.isValid() && !result.isNull()) << result.toString().toStdString();
        } else {
            FakeTask *stored = page.service().store().task(result.toString());
            ASSERT_TRUE(stored) << "closed with the new task's id, got " << result.toString().toStdString();
            EXPECT_EQ(stored->title, QStringLiteral("关上页面"));
        }
    }
}

// With the ticket style on, the published task's order ticket is sent
// through the machine first, naming its assignees; the page closes with the
// task's id once the scene has ended.
TEST_F(CreateTaskPageTest, APublishedTaskIsSentThroughTheMachineBeforeThePageCloses)
{
    tickets::registerTicketProviders(page.container().registry());
    page.container()
        .notifier(tickets::ticketStyleProvider)
        ->change({.enabled = true, .era = tickets::TicketEra::future, .sound = false, .haptics = false});
    QQuickItem *navigator =
        page.loadUrl(QUrl(QStringLiteral("qrc:/create-task-test/CreateOverBase.qml")), {{"orvaneId", spaceId}});
    ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
    QQuickItem *root = nullptr;
    ASSERT_TRUE(page.waitUntil([&] { return (root = findIn(navigator, QStringLiteral("CreateTaskPage"))); }));
    auto *c = qvariant_cast<CreateTaskController *>(root->property("controller"));
    ASSERT_TRUE(c && page.waitFor(c, "membersLoading", false));
    c->setTitle(QStringLiteral("寄出任务单"));
    c->setDraftContent(actionKeys(c).first(), QStringLiteral("检查"));
    c->openAssigneePicker();
    c->assigneePicker()->toggle(humans.at(1));
    c->assigneePicker()->toggle(humans.at(2));
    c->assigneePicker()->confirm();
    QSignalSpy published(c, &CreateTaskController::published);
    ASSERT_TRUE(c->submit());

    ASSERT_TRUE(page.waitUntil([] { return tickets::TicketMoment::current(); }))
        << page.errorToasts.join("; ").toStdString();
    tickets::TicketSceneController *scene = tickets::TicketMoment::current();
    EXPECT_EQ(scene->kind(), TicketMomentKind::send);
    EXPECT_EQ(scene->data().kind, tickets::TicketKind::order);
    EXPECT_EQ(scene->data().title, QStringLiteral("寄出任务单"));
    EXPECT_FALSE(navigator->property("closed").toBool()) << "the page stays while the ticket is sent";
    ASSERT_TRUE(page.waitUntil([&] { return scene->stage() == tickets::TicketSceneController::Stage::sent; }));
    const FakeTask *stored = page.service().store().task(published.first().first().toString());
    ASSERT_TRUE(stored);
    QStringList names;
    for (const QString &id : stored->assigneeIds)
        names.append(page.service().store().displayNameOf(id));
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(scene->status(), QStringLiteral("已发给 ") + names.first() + QStringLiteral(" 等 2 人"));

    ASSERT_TRUE(page.waitFor(navigator, "closed", true)) << page.errorToasts.join("; ").toStdString();
    EXPECT_EQ(navigator->property("result").toString(), stored->id);
}

TEST_F(CreateTaskPageTest, RefusalsAreShownInTheErrorToneAndSendNothing)
{
    struct Case {
        const char *name;
        std::function<void(CreateTaskController *)> setUp;
        std::function<void(CreateTaskController *)> act;
        const char *toast;
        const char *titleError;
    };
    const auto titled = [](CreateTaskController *c) { c->setTitle(QStringLiteral("标题")); };
    const std::vector<Case> cases{
        {"the only action", titled, [](CreateTaskController *c) { c->removeDraft(actionKeys(c).first()); },
         "至少保留一个执行条目。", ""},
        {"a blank title", [](CreateTaskController *c) { c->setTitle(QStringLiteral("   ")); },
         [](CreateTaskController *c) { c->submit(); }, "", "请填写任务标题。"},
        {"no action text", titled, [](CreateTaskController *c) { c->submit(); }, "至少需要一个有内容的执行条目。", ""},
        {"an upload running",
         [](CreateTaskController *c) {
             c->setTitle(QStringLiteral("标题"));
             c->setDraftContent(actionKeys(c).first(), QStringLiteral("做事"));
             c->setDraftUploading(actionKeys(c).first(), true);
         },
         [](CreateTaskController *c) { c->submit(); }, "请等待附件上传完成，或重试、移除失败的附件。", ""},
    };
    for (const Case &k : cases) {
        OrvaneToast::dismiss();
        CreateTaskController *c = open();
        ASSERT_TRUE(c) << k.name;
        k.setUp(c);
        k.act(c);
        EXPECT_EQ(toast(), QString::fromUtf8(k.toast)) << k.name;
        EXPECT_EQ(c->titleError(), QString::fromUtf8(k.titleError)) << k.name;
        EXPECT_EQ(c->actionCount(), 1) << k.name;
    }
    runFor(50);
    EXPECT_EQ(page.service().requestCount(tasksPath(), "POST"), 0);
}

// The title and description boxes take the focus wherever they are pressed
// (on their padding, or below the first line), and what is typed there is
// the form's; the title's message stays until a submission gets past the
// title; the bar's main action sits inside the bar's glass.
TEST_F(CreateTaskPageTest, TheFieldsTakeAPressAnywhereInTheirBoxAndTheBarHoldsItsAction)
{
    CreateTaskController *c = open();
    ASSERT_TRUE(c);
    const auto focused = [](QQuickItem *field) { return field->property("focused").toBool(); };
    const auto press = [&](QQuickItem *box, QPointF at) {
        QTest::mouseClick(&page.window(), Qt::LeftButton, Qt::NoModifier, box->mapToScene(at).toPoint());
        QCoreApplication::processEvents();
    };
    for (const char *name : {"create-task-title", "create-task-description"}) {
        SCOPED_TRACE(name);
        QQuickItem *field = page.findOnScreen(QString::fromLatin1(name));
        ASSERT_TRUE(field);
        QQuickItem *box = findIn(field, QStringLiteral("v2-field-box"));
        ASSERT_TRUE(box);
        ASSERT_GT(box->height(), 60) << "a box of more than one line";
        const QPointF places[] = {{box->width() - 6, box->height() - 5},  // the padding's corner
                                  {box->width() / 2, box->height() - 20}, // the text area, lines below the first
                                  {6, 6}};
        for (const QPointF &at : places) {
            if (QQuickItem *had = page.window().activeFocusItem())
                had->setFocus(false);
            ASSERT_FALSE(focused(field));
            press(box, at);
            EXPECT_TRUE(focused(field)) << at.x() << "," << at.y();
        }
    }

    ASSERT_FALSE(c->submit());
    EXPECT_EQ(c->titleError(), QStringLiteral("请填写任务标题。"));
    QQuickItem *title = findIn(page.findOnScreen(QStringLiteral("create-task-title")), QStringLiteral("v2-field-box"));
    press(title, {title->width() - 6, title->height() - 5});
    page.typeText(page.window().activeFocusItem(), QStringLiteral("周五巡检"));
    EXPECT_EQ(c->title(), QStringLiteral("周五巡检"));
    EXPECT_EQ(c->titleError(), QStringLiteral("请填写任务标题。")) << "typing is not a submission";
    page.click(page.findOnScreen(QStringLiteral("create-task-submit-fixed")));
    EXPECT_TRUE(page.waitUntil([&] { return toast() == QStringLiteral("至少需要一个有内容的执行条目。"); }));
    EXPECT_EQ(c->titleError(), QString()) << "past the title check, the title's message goes";

    QQuickItem *bar = page.findOnScreen(QStringLiteral("v2-bottom-bar"));
    QQuickItem *submit = page.findOnScreen(QStringLiteral("create-task-submit-fixed"));
    ASSERT_TRUE(bar && submit);
    const QRectF glass = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    const QRectF button = submit->mapRectToScene(QRectF(0, 0, submit->width(), submit->height()));
    EXPECT_TRUE(glass.adjusted(6, 6, -6, -6).contains(button))
        << "glass " << glass.x() << "," << glass.y() << " " << glass.width() << "x" << glass.height() << ", button "
        << button.x() << "," << button.y() << " " << button.width() << "x" << button.height();
    EXPECT_NEAR(button.center().y(), glass.center().y(), 0.5);
}

TEST_F(CreateTaskPageTest, ABlueprintKeepsTheChosenPeopleAndSwitchesAndSendsOnlyItsId)
{
    CreateTaskController *c = open();
    ASSERT_TRUE(c);
    const FakeBlueprint &bp = page.service().store().blueprints().first();
    c->setUrgent(true);
    c->setAllowOthersEdit(true);
    c->setPrivateTask(true);
    c->openAssigneePicker();
    c->assigneePicker()->toggle(humans[1]);
    c->assigneePicker()->confirm();

    c->useBlueprint(QVariantMap{{"id", bp.id},
                                {"title", bp.title},
                                {"description", bp.description},
                                {"currentVersion", bp.version},
                                {"items", QVariantList{QVariantMap{{"kind", "ACTION"}, {"text", "检查服务状态"}}}}});
    EXPECT_TRUE(c->hasBlueprint());
    EXPECT_EQ(c->title(), bp.title);
    QQuickItem *titleField = findIn(page.page(), QStringLiteral("create-task-title"));
    ASSERT_TRUE(titleField);
    EXPECT_EQ(titleField->property("text").toString(), bp.title) << "the field shows what will be sent";
    EXPECT_FALSE(c->dirty()) << "what the blueprint brings is the baseline";
    EXPECT_TRUE(c->urgent());
    EXPECT_TRUE(c->allowOthersEdit());
    EXPECT_TRUE(c->privateTask());
    EXPECT_EQ(c->form().assigneeIds, QStringList{humans[1]});
    EXPECT_EQ(c->blueprintRows()->rowCount(), 6) << "three headings, one item, 无 for each empty kind";

    QSignalSpy published(c, &CreateTaskController::published);
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitUntil([&] { return published.count() == 1; })) << page.errorToasts.join("; ").toStdString();
    const boost::json::object body = bodyOf(*page.service().lastRequest(tasksPath(), "POST"));
    EXPECT_FALSE(body.contains("title"));
    EXPECT_FALSE(body.contains("description"));
    EXPECT_TRUE(!body.contains("items") || body.at("items").as_array().empty());
    EXPECT_EQ(text(body.at("sourceBlueprintId")), bp.id.toStdString());
    EXPECT_EQ(text(body.at("priority")), "URGENT");
    EXPECT_EQ(text(body.at("visibility")), "PRIVATE");
    EXPECT_TRUE(body.at("allowOtherMembersEdit").as_bool());
    EXPECT_EQ(texts(body.at("assigneeIds")), std::vector<std::string>{humans[1].toStdString()});
    FakeTask *stored = page.service().store().task(published.first().first().toString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, bp.title);
}

TEST_F(CreateTaskPageTest, PreselectedPeopleArePartOfTheBaselineAndThePrivateSwitchIsNot)
{
    CreateTaskController *c = open({{"initialAssigneeIds", QStringList{humans[2]}}});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->form().assigneeIds, QStringList{humans[2]});
    EXPECT_FALSE(c->dirty());
    EXPECT_EQ(c->assigneeNames(), QStringLiteral("周一舟"));
    c->setPrivateTask(true);
    EXPECT_FALSE(c->dirty());
    c->setTitle(QStringLiteral("x"));
    EXPECT_TRUE(c->dirty());
    c->setTitle(QString());
    EXPECT_FALSE(c->dirty());
}

TEST_F(CreateTaskPageTest, TheServiceRefusesCyclesAndOutsiders)
{
    auto repository = page.container().read(taskRepositoryProvider);
    const auto item = [](const char *key, const char *kind, QStringList deps) {
        TaskItemDraft d;
        d.key = QString::fromLatin1(key);
        d.kind = *itemKindFromWire(QString::fromLatin1(kind));
        d.content.text = QStringLiteral("内容");
        d.dependsOn = std::move(deps);
        return d;
    };
    struct Case {
        const char *name;
        QList<TaskItemDraft> items;
        QStringList assignees;
        const char *code;
    };
    const std::vector<Case> cases{
        {"a cycle", {item("a", "ACTION", {"b"}), item("b", "ACTION", {"a"})}, {}, "ITEM_DEPENDENCY_INVALID"},
        {"across kinds", {item("p", "PRECONDITION", {}), item("a", "ACTION", {"p"})}, {}, "ITEM_DEPENDENCY_INVALID"},
        {"an outsider", {item("a", "ACTION", {})}, {QStringLiteral("stranger")}, "ASSIGNEE_NOT_MEMBER"},
    };
    for (const Case &k : cases) {
        CreateTaskRequest request;
        request.title = QStringLiteral("被拒绝");
        request.items = k.items;
        request.assigneeIds = k.assignees;
        try {
            runUntil(repository->create(spaceId, request));
            ADD_FAILURE() << k.name << " was accepted";
        } catch (const ApiException &e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(k.code)) << k.name;
        }
    }
    EXPECT_EQ(tasksTitled(QStringLiteral("被拒绝")), 0);
}

// A sheet loaded on its own is on no route, so it slides in from nowhere:
// its controls are driven the way keyboard and accessibility drive them.
void activate(QQuickItem *item)
{
    ASSERT_TRUE(item);
    runFor(250); // taps closer than 220 ms together count as one
    QMetaObject::invokeMethod(item, "activate");
    runFor(10);
}

TEST_F(CreateTaskPageTest, TheSheetsShowTheirStateAndReportTheirChoice)
{
    AssigneePickerState picker;
    QList<OrvaneMember> members;
    for (const FakeMember &m : page.service().store().space(spaceId)->members) {
        OrvaneMember member;
        member.userId = m.userId;
        member.displayName = m.displayName;
        members.append(member);
    }
    picker.begin(members, {});
    QStringList accepted{QStringLiteral("untouched")};
    QObject::connect(&picker, &AssigneePickerState::accepted, [&](const QStringList &ids) { accepted = ids; });
    QQuickItem *sheet = page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("AssigneePickerSheet"),
                                  {{"picker", QVariant::fromValue(&picker)}});
    ASSERT_TRUE(sheet) << page.loadErrors().toStdString();
    QQuickItem *row = nullptr;
    ASSERT_TRUE(page.waitUntil([&] { return (row = findIn(sheet, QStringLiteral("assignee-row-") + humans[1])); }));
    activate(row);
    EXPECT_TRUE(row->property("selected").toBool());
    QQuickItem *confirm = findIn(sheet, QStringLiteral("assignee-confirm"));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->property("text").toString(), QStringLiteral("指派给 1 人"));
    activate(confirm);
    EXPECT_EQ(accepted, QStringList{humans[1]});

    DependencySheetState choice;
    choice.begin(QStringLiteral("A"), {{"B", "断电"}, {"C", "挂牌"}}, IdSet{"C"}, {});
    QStringList applied{QStringLiteral("untouched")};
    QObject::connect(&choice, &DependencySheetState::applied,
                     [&](const QString &, const QStringList &ids) { applied = ids; });
    sheet = page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("DependencySheet"),
                      {{"choice", QVariant::fromValue(&choice)}});
    ASSERT_TRUE(sheet) << page.loadErrors().toStdString();
    QQuickItem *blocked = nullptr;
    ASSERT_TRUE(page.waitUntil([&] { return (blocked = findIn(sheet, QStringLiteral("dependency-option-C"))); }));
    EXPECT_EQ(blocked->property("subtitle").toString(), QStringLiteral("它已经排在这一条之后，不能互相等待"));
    activate(blocked);
    activate(findIn(sheet, QStringLiteral("dependency-option-B")));
    QQuickItem *apply = findIn(sheet, QStringLiteral("dependency-apply"));
    ASSERT_TRUE(apply);
    EXPECT_EQ(apply->property("text").toString(), QStringLiteral("需先完成 1 项"));
    activate(apply);
    EXPECT_EQ(applied, QStringList{QStringLiteral("B")});
}

// The device side of the file picker: it offers files only and answers with
// the files the test wrote.
class PickedFiles {
public:
    PickedFiles() : m_media(ChannelRegistry::instance(), QStringLiteral("orvane/media"))
    {
        QDir().mkpath(dir());
        m_media.on(QStringLiteral("capabilities"), [](const QVariantMap &) {
            return QVariant(QVariantMap{{"camera", false}, {"gallery", false}, {"files", true}});
        });
        m_media.on(QStringLiteral("pickFiles"), [this](const QVariantMap &) { return QVariant(next); });
    }
    void offer(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir() + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        next = {QVariantMap{{"path", f.fileName()}, {"name", name}, {"mimeType", "text/plain"}}};
    }

private:
    static QString dir() { return QDir::homePath() + "/picked"; }
    FakeMethodChannel m_media;
    QVariantList next;
};

class CreateTaskAttachmentsTest : public CreateTaskPageTest {
protected:
    // The attachment field in the card of a draft, driven as its "文件" source would be.
    AttachmentDraftController *fieldOf(const QString &draftKey)
    {
        QQuickItem *field = nullptr;
        EXPECT_TRUE(page.waitUntil([&] {
            return (field = findIn(page.page(), QStringLiteral("create-item-attachments-") + draftKey));
        })) << "no attachment field for "
            << draftKey.toStdString();
        auto *controller = field ? qvariant_cast<AttachmentDraftController *>(field->property("controller")) : nullptr;
        EXPECT_TRUE(controller && page.waitUntil([&] { return controller->capabilities().has_value(); }));
        return controller;
    }
    QString attachmentsPath() const { return QStringLiteral("/orvanes/%1/attachments").arg(spaceId); }

    PickedFiles files;
};

TEST_F(CreateTaskAttachmentsTest, AnAttachedFileTravelsInItsItemAndAnUnfinishedUploadHoldsTheSubmit)
{
    CreateTaskController *c = open();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->attachmentScope(), spaceId);
    c->setTitle(QStringLiteral("交付报告"));
    const QString action = actionKeys(c).first();
    c->setDraftContent(action, QStringLiteral("上传检查报告"));
    QQuickItem *chip = findIn(page.page(), QStringLiteral("create-item-delete-") + action);
    ASSERT_TRUE(chip && chip->isVisible()) << "the delete chip sits at the field's right end";
    AttachmentDraftController *field = fieldOf(action);
    ASSERT_TRUE(field);

    page.service().delayResponses(800, onRoute("POST", QStringLiteral("/orvanes/{id}/attachments")), 1);
    files.offer(QStringLiteral("报告.txt"), "sensor readings");
    field->pickFrom(QStringLiteral("files"));
    ASSERT_TRUE(page.waitUntil([&] { return field->count() == 1 && field->busy(); }));
    ASSERT_TRUE(page.waitUntil([&] { return c->form().draft(action)->uploading; }));
    EXPECT_FALSE(c->submit());
    EXPECT_EQ(toast(), QStringLiteral("请等待附件上传完成，或重试、移除失败的附件。"));
    ASSERT_TRUE(OrvaneToast::overlayToast());
    EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral)
        << "the note is shown in the tone that is displayed";

    ASSERT_TRUE(page.waitUntil([&] { return !field->busy(); }, 10000)) << page.errorToasts.join("; ").toStdString();
    const QList<AttachmentMeta> uploaded = field->uploaded();
    ASSERT_EQ(uploaded.size(), 1);
    EXPECT_EQ(c->form().draft(action)->attachmentIds, QStringList{uploaded.first().id});
    EXPECT_FALSE(c->form().draft(action)->uploading);
    EXPECT_TRUE(c->dirty()) << "an attachment is a change the guard asks about";
    // A field made again for this draft starts from what it uploaded.
    ListModelBase *rows = c->actions();
    const int role = rows->roleNames().key("draftAttachments");
    const auto again = rows->data(rows->index(0, 0), role).value<orvane::attachments::AttachmentList>();
    EXPECT_EQ(again.records(), uploaded);

    QSignalSpy published(c, &CreateTaskController::published);
    page.click(page.find(QStringLiteral("create-task-submit-fixed")));
    ASSERT_TRUE(page.waitUntil([&] { return published.count() == 1; })) << page.errorToasts.join("; ").toStdString();
    EXPECT_EQ(page.service().requestCount(tasksPath(), "POST"), 1) << "the refused submit sent nothing";
    const boost::json::object body = bodyOf(*page.service().lastRequest(tasksPath(), "POST"));
    const auto &items = body.at("items").as_array();
    ASSERT_EQ(items.size(), 2u);
    const auto &content = items[0].at("content").as_object();
    EXPECT_EQ(texts(content.at("attachments")), std::vector<std::string>{uploaded.first().id.toStdString()});
    EXPECT_FALSE(items[1].at("content").as_object().contains("attachments"));
    FakeTask *stored = page.service().store().task(published.first().first().toString());
    ASSERT_TRUE(stored);
    ASSERT_FALSE(stored->items.isEmpty());
    EXPECT_EQ(stored->items.first().attachments, QStringList{uploaded.first().id});
}

TEST_F(CreateTaskAttachmentsTest, AFailedUploadHoldsTheSubmitUntilItIsRemoved)
{
    CreateTaskController *c = open();
    ASSERT_TRUE(c);
    c->setTitle(QStringLiteral("验收"));
    c->setDraftContent(actionKeys(c).first(), QStringLiteral("检查"));
    AttachmentDraftController *field = fieldOf(c->finalKey());
    ASSERT_TRUE(field);
    QQuickItem *finalDelete = findIn(page.page(), QStringLiteral("create-item-delete-") + c->finalKey());
    EXPECT_FALSE(finalDelete && finalDelete->isVisible()) << "the final draft cannot be deleted";

    page.service().serverError(500, onRoute("POST", QStringLiteral("/orvanes/{id}/attachments")), -1);
    files.offer(QStringLiteral("签字单.txt"), "signed");
    field->pickFrom(QStringLiteral("files"));
    ASSERT_TRUE(page.waitUntil([&] { return field->count() == 1 && field->draftItems().first().failed(); }, 10000));
    page.service().clearFaults();
    ASSERT_TRUE(page.waitUntil([&] { return c->form().finalDraft().uploading; }));
    OrvaneToast::dismiss();
    EXPECT_FALSE(c->submit()) << "a failed upload is not silently dropped";
    EXPECT_EQ(toast(), QStringLiteral("请等待附件上传完成，或重试、移除失败的附件。"));

    field->remove(field->draftItems().first().key);
    ASSERT_TRUE(page.waitUntil([&] { return !c->form().finalDraft().uploading; }));
    QSignalSpy published(c, &CreateTaskController::published);
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitUntil([&] { return published.count() == 1; })) << page.errorToasts.join("; ").toStdString();
    const boost::json::object body = bodyOf(*page.service().lastRequest(tasksPath(), "POST"));
    for (const auto &item : body.at("items").as_array())
        EXPECT_FALSE(item.at("content").as_object().contains("attachments"));
}

TEST_F(CreateTaskAttachmentsTest, ATaskToFriendsOffersNoAttachmentsOnlyTheDeleteChip)
{
    CreateTaskController *c = open({{"orvaneId", QString()}});
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->isDirect());
    const QString action = actionKeys(c).first();
    runFor(100);
    QQuickItem *chip = findIn(page.page(), QStringLiteral("create-item-delete-") + action);
    EXPECT_TRUE(chip && chip->isVisible());
    EXPECT_FALSE(findIn(page.page(), QStringLiteral("create-item-attachments-") + action));
    EXPECT_FALSE(findIn(page.page(), QStringLiteral("create-item-attachments-") + c->finalKey()));
}

} // namespace
} // namespace orvane::test
