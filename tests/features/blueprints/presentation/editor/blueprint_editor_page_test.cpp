// The blueprint editor page against the fake service: what a save sends (the
// blueprint, then at most one schedule request), a version conflict that keeps
// the draft, a schedule that fails after its blueprint saved, and that every
// refusal reaches the one toast tone that is displayed.
#include "core/errors/api_exception.h"
#include "core/json/json_body.h"
#include "core/offline/offline_state.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/application/editor/blueprint_editor_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/application/task_registration.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/routes/route_families.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QSignalSpy>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::blueprints;

// Each test drives the editor page and its controller, then compares three things: the requests
// the fake service received, the records in its store and the toast on show. The fixture registers
// the providers, signs in and creates a space; a test seeds records, calls open(), edits through
// the controller and saves. save() itself answers false when the form refuses, while the outcome
// of the requests is known only once saving() is no longer busy. A finished signal means that the
// whole save went through, schedule included. The toast state is shared by the whole process, so
// it is reset before and after each test.
boost::json::object bodyOf(const FakeRequest &request)
{
    return boost::json::parse(request.body.toStdString()).as_object();
}

// as_string throws when the value is of another kind, so a field sent with the wrong type fails
// the test instead of being converted.
std::string text(const boost::json::value &v)
{
    return std::string(v.as_string());
}

// Every test gets its own harness, service and store, so records and request counts start empty.
class BlueprintEditorPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before anything can raise a toast, or a test could read a message left
        // by an earlier one.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
        // As at start-up: failures of actions reach the error toast.
        ActionFeedback::setErrorSink([](const std::exception_ptr &error) { OrvaneToast::error(error); });
        // The providers have to be in the registry before the page is loaded and its controller is
        // read from them.
        registerOrvaneProviders(page.container().registry());
        registerTaskProviders(page.container().registry());
        registerBlueprintProviders(page.container().registry());
        registerBlueprintEditorProviders(page.container().registry());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without an
        // account.
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        // The signed-in account creates this space, and here it may manage schedules. A test of a
        // plain member needs a space of another account.
        FakeSpace &space = store().createSpace(QStringLiteral("晨星工作室"), *me);
        spaceId = space.id;
        store().addMember(space, QStringLiteral("u-qing"), QStringLiteral("MEMBER"), QStringLiteral("阿青"));
        store().addMember(space, QStringLiteral("u-lu"), QStringLiteral("MEMBER"), QStringLiteral("白露"));
    }
    void TearDown() override
    {
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
    }

    FakeStore &store() { return page.service().store(); }

    // Uses the spaceId of the moment, so a test that moves to another space must set it first. The
    // version is left at its default, which the tests expect to be 1.
    QString seedBlueprint(const QString &title = QStringLiteral("开市前检查"))
    {
        FakeBlueprint b;
        b.id = store().newId("bp");
        b.orvaneId = spaceId;
        b.title = title;
        b.authorId = me->id;
        b.items = {{QStringLiteral("a1"), QStringLiteral("ACTION"), std::nullopt, QStringLiteral("清点库存"), {}, {}},
                   {QStringLiteral("f1"),
                    QStringLiteral("FINAL_CONFIRMATION"),
                    std::nullopt,
                    QStringLiteral("确认开市"),
                    {},
                    {}}};
        store().blueprints().append(b);
        return b.id;
    }

    // Seeds values that differ from what the editor would fill in by itself, so a test can tell
    // settings that were carried over from ones that were made anew. The returned reference leads
    // into the store's list and may not outlast the next append.
    FakeSchedule &seedSchedule(const QString &blueprintId)
    {
        FakeSchedule s;
        s.id = store().newId("sch");
        s.orvaneId = spaceId;
        s.name = QStringLiteral("早班自定名");
        s.blueprintId = blueprintId;
        s.taskTitle = QStringLiteral("早班检查");
        s.allowOtherMembersEdit = true;
        s.assigneeIds = {QStringLiteral("u-qing")};
        ScheduleRule rule;
        rule.type = ScheduleRuleType::daily;
        rule.hour = 8;
        s.rule = rule.toJson();
        // Unlike the blueprint's version, so sending the wrong one of the two would be noticed.
        s.version = 4;
        s.createdBy = me->id;
        store().schedules().append(s);
        return store().schedules().last();
    }

    // Without an id the page starts a new blueprint. It waits for the draft and also for the
    // space's members, so that what arrives late is not mistaken for an edit. Callers must check
    // the result, which is null when the page did not load.
    BlueprintEditorController *open(const QString &blueprintId = {})
    {
        QQuickItem *root = page.load(QStringLiteral("Orvane.Blueprints"), QStringLiteral("BlueprintEditorPage"),
                                     {{"orvaneId", spaceId}, {"blueprintId", blueprintId}});
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        // ASSERT macros need a function that returns nothing, so the failure is recorded with
        // EXPECT and the early return keeps the null root from being used.
        if (!root)
            return nullptr;
        auto *c = qvariant_cast<BlueprintEditorController *>(root->property("controller"));
        EXPECT_TRUE(c);
        if (c) {
            EXPECT_TRUE(page.waitFor(c, "hasValue", true));
            EXPECT_TRUE(page.waitFor(c, "membersLoaded", true)) << "the space answered";
        }
        return c;
    }

    // Empty when no toast is on show.
    QString toast() const
    {
        const auto &t = OrvaneToast::overlayToast();
        return t ? t->message : QString();
    }
    QString blueprintsPath() const { return QStringLiteral("/orvanes/%1/blueprints").arg(spaceId); }
    QString schedulesPath() const { return QStringLiteral("/orvanes/%1/schedules").arg(spaceId); }
    QString schedulePattern() const { return QStringLiteral("/orvanes/{id}/schedules/{scheduleId}"); }
    // Counts creations and updates together, so a zero proves that no schedule was touched in
    // either way. Updates are counted by route pattern and therefore cover any schedule id.
    int scheduleWrites()
    {
        return page.service().requestCount(schedulesPath(), "POST") +
               page.service().requestCount(schedulePattern(), "PATCH");
    }
    // True means only that the save ran to its end, not that it succeeded; the tests for conflicts
    // and refusals rely on that. Callers go on to check the finished signal, the toast or saved().
    bool saveAndWait(BlueprintEditorController *c)
    {
        if (!c->save())
            return false;
        return page.waitUntil([&] { return !c->saving()->busy(); });
    }
    // The least a new blueprint needs to pass the form's checks: a title and one action with text.
    // The final draft already has its default text.
    void fill(BlueprintEditorController *c, const QString &title)
    {
        c->setTitle(title);
        c->setDraftText(c->form().group(ItemKind::action).first().key, QStringLiteral("清点库存"));
    }

    PageHarness page{QSize(1200, 900)};
    // Belongs to the service inside page and is looked up in SetUp.
    FakeAccount *me = nullptr;
    QString spaceId;
};

TEST_F(BlueprintEditorPageTest, ANewBlueprintWithRecurrenceCreatesItThenOneSchedule)
{
    BlueprintEditorController *c = open();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pageTitle(), QStringLiteral("新建蓝图"));
    EXPECT_TRUE(c->canSchedule());
    EXPECT_FALSE(c->recurring());
    EXPECT_FALSE(c->dirty()) << "loading the schedule settings is no edit";
    // The list of schedules is asked for by blueprint, and a new one has no id yet.
    EXPECT_EQ(page.service().requestCount(schedulesPath(), "GET"), 0) << "a new blueprint has no schedules";

    // One character over the schedule name's limit of 60, so the blueprint keeps the full title
    // while the schedule's name is cut.
    const QString title = QString(61, QChar(u'检'));
    fill(c, title);
    c->recurrence()->setRecurring(true);
    c->setUrgent(true);
    c->openAssigneePicker();
    c->assigneePicker()->toggle(QStringLiteral("u-lu"));
    c->assigneePicker()->confirm();
    EXPECT_EQ(c->assigneeValue(), QStringLiteral("1 人"));
    EXPECT_EQ(c->assigneeNames(), QStringLiteral("白露"));
    EXPECT_TRUE(c->dirty());

    // The spy has to exist before the click, or a signal sent early would be missed.
    QSignalSpy finished(c, &BlueprintEditorController::finished);
    // Goes through the button on the page, so its link to the controller is covered too; the other
    // tests call save() directly.
    page.click(page.find(QStringLiteral("blueprint-editor-save")));
    ASSERT_TRUE(page.waitUntil([&] { return finished.count() == 1; })) << toast().toStdString();
    EXPECT_FALSE(c->dirty());
    EXPECT_TRUE(c->busy()) << "the page stays busy until it is gone";

    ASSERT_EQ(page.service().requestCount(blueprintsPath(), "POST"), 1);
    const boost::json::object created = bodyOf(*page.service().lastRequest(blueprintsPath(), "POST"));
    EXPECT_FALSE(created.contains("description")) << "an empty description is left out";
    ASSERT_EQ(page.service().requestCount(schedulesPath(), "POST"), 1);
    // One creation and no update: the new schedule is complete in a single request.
    EXPECT_EQ(scheduleWrites(), 1);
    const boost::json::object schedule = bodyOf(*page.service().lastRequest(schedulesPath(), "POST"));
    // The signal carries the id of the saved blueprint, and the schedule has to point at that same
    // one.
    const QString blueprintId = finished.first().first().toString();
    EXPECT_EQ(text(schedule.at("blueprintId")), blueprintId.toStdString());
    EXPECT_EQ(QString::fromStdString(text(schedule.at("name"))), title.left(60));
    EXPECT_EQ(text(schedule.at("priority")), "URGENT");
    EXPECT_EQ(text(schedule.at("timezone")), "Asia/Shanghai");
    EXPECT_FALSE(schedule.at("allowOtherMembersEdit").as_bool());
    EXPECT_EQ(text(schedule.at("assigneeIds").as_array().at(0)), "u-lu");
    // The rule that recurrence starts with when it is switched on and nothing else is chosen.
    EXPECT_EQ(text(schedule.at("rule").as_object().at("type")), "WEEKLY");
}

TEST_F(BlueprintEditorPageTest, WithRecurrenceOffASaveSendsNoSchedule)
{
    BlueprintEditorController *c = open();
    ASSERT_TRUE(c);
    fill(c, QStringLiteral("开市前检查"));
    // Switching on and off again touches the schedule settings, but only the final state decides
    // whether a schedule is sent.
    c->recurrence()->setRecurring(true);
    c->recurrence()->setRecurring(false);
    QSignalSpy finished(c, &BlueprintEditorController::finished);
    ASSERT_TRUE(saveAndWait(c));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(page.service().requestCount(blueprintsPath(), "POST"), 1);
    EXPECT_EQ(scheduleWrites(), 0);
}

TEST_F(BlueprintEditorPageTest, AVersionConflictKeepsTheDraftAndTheNextSaveSendsTheNewVersion)
{
    const QString id = seedBlueprint();
    BlueprintEditorController *c = open(id);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pageTitle(), QStringLiteral("编辑蓝图"));
    EXPECT_EQ(c->expectedVersion(), 1);
    // Someone else saves two revisions meanwhile.
    store().blueprint(id)->version = 3;
    c->setTitle(QStringLiteral("开市前检查（新）"));
    // The controller takes the kind as a number: 0 adds to the preconditions, as the next line
    // shows, and 1 to the actions.
    c->addDraft(0);
    const QString pre = c->form().group(ItemKind::precondition).first().key;
    c->setDraftText(pre, QStringLiteral("打开电源"));

    // Sends version 1 while the store holds 3, so the service refuses the write.
    ASSERT_TRUE(saveAndWait(c));
    EXPECT_EQ(toast(), QStringLiteral("蓝图已被更新，请刷新后重试。"));
    // The new version comes from a reload after the refusal, so it is waited for rather than read
    // at once.
    ASSERT_TRUE(page.waitFor(c, "expectedVersion", 3));
    EXPECT_EQ(c->conflictNotice(),
              QStringLiteral("蓝图刚被其他人修改过，已载入第 3 版。你的草稿仍保留，请核对后再保存。"));
    EXPECT_EQ(c->title(), QStringLiteral("开市前检查（新）"));
    EXPECT_EQ(c->form().group(ItemKind::precondition).first().text, QStringLiteral("打开电源"));
    // The draft is compared with what was loaded and still differs, so leaving the page would lose
    // work.
    EXPECT_TRUE(c->dirty());
    EXPECT_FALSE(c->saved());
    QQuickItem *warning = page.find(QStringLiteral("blueprint-conflict"));
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->isVisible());

    // Created after the failed attempt, so it counts only the second save.
    QSignalSpy finished(c, &BlueprintEditorController::finished);
    ASSERT_TRUE(saveAndWait(c));
    ASSERT_EQ(finished.count(), 1) << toast().toStdString();
    const auto puts = page.service().requestsTo(QStringLiteral("/blueprints/") + id, "PUT");
    // The refused request and the retry, in the order they were sent. The first carries version 1,
    // the second the reloaded 3, and the accepted write raises the stored version to 4.
    ASSERT_EQ(puts.size(), 2);
    EXPECT_EQ(bodyOf(puts[0]).at("expectedVersion").as_int64(), 1);
    EXPECT_EQ(bodyOf(puts[1]).at("expectedVersion").as_int64(), 3);
    EXPECT_EQ(store().blueprint(id)->title, QStringLiteral("开市前检查（新）"));
    EXPECT_EQ(store().blueprint(id)->version, 4);
    EXPECT_EQ(c->conflictNotice(), QString()) << "a new attempt clears the warning";
}

TEST_F(BlueprintEditorPageTest, AnUntouchedScheduleIsNotRewrittenAndAChangeCarriesItsSettingsOver)
{
    const QString id = seedBlueprint();
    seedSchedule(id);
    BlueprintEditorController *c = open(id);
    ASSERT_TRUE(c);
    // The editor takes over a schedule when the blueprint has exactly one. It arrives after the
    // page has opened, so the test waits for it.
    ASSERT_TRUE(page.waitFor(c, "recurring", true));
    EXPECT_FALSE(c->recurrence()->recurringSwitchShown()) << "an existing schedule has no on/off switch";
    QQuickItem *enabledSwitch = page.find(QStringLiteral("schedule-enabled"));
    ASSERT_TRUE(enabledSwitch);
    EXPECT_TRUE(page.waitUntil([&] { return enabledSwitch->isVisible(); })) << "the section shows the schedule";
    EXPECT_TRUE(enabledSwitch->property("checked").toBool());
    QQuickItem *onOff = page.find(QStringLiteral("recurrence-switch"));
    // It does not matter whether the switch was never created or is only hidden.
    EXPECT_TRUE(!onOff || !onOff->isVisible());
    EXPECT_EQ(c->assigneeNames(), QStringLiteral("阿青"));
    EXPECT_FALSE(c->dirty()) << "the adopted schedule is the baseline";

    // Only the blueprint changes: the schedule is left alone.
    c->setTitle(QStringLiteral("改过的标题"));
    QSignalSpy finished(c, &BlueprintEditorController::finished);
    ASSERT_TRUE(saveAndWait(c));
    ASSERT_EQ(finished.count(), 1) << toast().toStdString();
    // A new schedule takes its name from the title, but a changed title must not rename one that
    // exists.
    EXPECT_EQ(scheduleWrites(), 0);
    EXPECT_EQ(store().schedules().first().name, QStringLiteral("早班自定名"));

    // A second page pauses the schedule: one update, with the schedule's
    // version, that leaves its name, task title and editing right as they are.
    BlueprintEditorController *again = open(id);
    ASSERT_TRUE(again);
    ASSERT_TRUE(page.waitFor(again, "recurring", true));
    // Two schedule settings change, and both have to travel in the one update counted below.
    again->recurrence()->setScheduleEnabled(false);
    again->setUrgent(true);
    EXPECT_TRUE(again->dirty());
    QSignalSpy done(again, &BlueprintEditorController::finished);
    ASSERT_TRUE(saveAndWait(again));
    ASSERT_EQ(done.count(), 1) << toast().toStdString();
    EXPECT_EQ(page.service().requestCount(schedulesPath(), "POST"), 0);
    const auto patches = page.service().requestsTo(schedulePattern(), "PATCH");
    // The first page's save sent no update, so this one belongs to the second page alone.
    ASSERT_EQ(patches.size(), 1);
    const boost::json::object body = bodyOf(patches[0]);
    // The schedule has its own version count, seeded as 4, and the update must carry that one and
    // not the blueprint's.
    EXPECT_EQ(body.at("expectedVersion").as_int64(), 4);
    EXPECT_FALSE(body.at("enabled").as_bool());
    const FakeSchedule &stored = store().schedules().first();
    // The custom name and the task title both differ from the blueprint's title, so an update that
    // filled them in from the blueprint would show here.
    EXPECT_EQ(stored.name, QStringLiteral("早班自定名"));
    EXPECT_EQ(stored.taskTitle, QStringLiteral("早班检查"));
    EXPECT_TRUE(stored.allowOtherMembersEdit);
    EXPECT_EQ(stored.priority, QStringLiteral("URGENT"));
    EXPECT_FALSE(stored.enabled);
    // Assignees were not edited on this page, so the update must not lose them.
    EXPECT_EQ(stored.assigneeIds, QStringList{QStringLiteral("u-qing")});
}

TEST_F(BlueprintEditorPageTest, AFailedScheduleKeepsThePageOpenOnTheSavedBlueprint)
{
    BlueprintEditorController *c = open();
    ASSERT_TRUE(c);
    fill(c, QStringLiteral("夜班巡检"));
    c->recurrence()->setRecurring(true);
    c->openAssigneePicker();
    c->assigneePicker()->toggle(QStringLiteral("u-qing"));
    c->assigneePicker()->confirm();
    FakeService *s = &page.service();
    // Takes the place of the normal route, so the blueprint is created first and only the schedule
    // request after it is refused. The handler keeps a pointer to the service, which lives as long
    // as the fixture.
    s->on("POST", QStringLiteral("/orvanes/{id}/schedules"), [s](const FakeRequest &) {
        return s->error(422, QStringLiteral("SCHEDULE_REFUSED"), QStringLiteral("规则被拒绝"));
    });

    QSignalSpy finished(c, &BlueprintEditorController::finished);
    ASSERT_TRUE(saveAndWait(c));
    EXPECT_EQ(finished.count(), 0) << "the page stays open";
    // The service's own message is put after a fixed text saying which half was saved.
    EXPECT_EQ(toast(), QStringLiteral("蓝图已保存，但周期设置没有保存：规则被拒绝"));
    ASSERT_EQ(store().blueprints().size(), 1);
    const QString id = store().blueprints().first().id;
    // The page has turned from creating to editing. It now holds the id and version of the stored
    // blueprint, so the next save is an update and not a second creation.
    EXPECT_TRUE(c->isEdit());
    EXPECT_EQ(c->blueprintId(), id);
    EXPECT_EQ(c->primaryLabel(), QStringLiteral("保存修改"));
    EXPECT_EQ(c->expectedVersion(), 1);
    EXPECT_TRUE(c->recurring());
    EXPECT_EQ(c->assigneeIds(), QStringList{QStringLiteral("u-qing")}) << "rule and assignees are kept";
    EXPECT_TRUE(c->dirty()) << "the schedule is still unsaved";
    EXPECT_FALSE(c->busy());

    // Puts the normal schedule routes back, so the same save can now go through.
    installScheduleRoutes(*s);
    ASSERT_TRUE(saveAndWait(c));
    ASSERT_EQ(finished.count(), 1) << toast().toStdString();
    EXPECT_EQ(page.service().requestCount(blueprintsPath(), "POST"), 1) << "never a second blueprint";
    const auto puts = page.service().requestsTo(QStringLiteral("/blueprints/") + id, "PUT");
    // The retry writes the blueprint again, as an update with version 1, before it sends the
    // schedule.
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(bodyOf(puts[0]).at("expectedVersion").as_int64(), 1);
    ASSERT_EQ(store().schedules().size(), 1);
    EXPECT_EQ(store().schedules().first().blueprintId, id);
    // The picked assignee survived the failed attempt without being chosen again.
    EXPECT_EQ(store().schedules().first().assigneeIds, QStringList{QStringLiteral("u-qing")});
}

TEST_F(BlueprintEditorPageTest, ARetryAfterALostAnswerCreatesNothingTwice)
{
    struct Case {
        const char *name;
        QString lostRoute;
    };
    // Each row breaks the answer of one of the two requests that a save makes, first the
    // blueprint's and then the schedule's.
    const std::vector<Case> cases = {{"the blueprint's answer", QStringLiteral("/orvanes/{id}/blueprints")},
                                     {"the schedule's answer", QStringLiteral("/orvanes/{id}/schedules")}};
    for (const Case &lost : cases) {
        SCOPED_TRACE(lost.name);
        // Both rows share one fixture, so the store and the request log are emptied to let the
        // counts start from zero again.
        store().blueprints().clear();
        store().schedules().clear();
        page.service().clearRequests();
        BlueprintEditorController *c = open();
        ASSERT_TRUE(c);
        fill(c, QStringLiteral("只建一份"));
        c->recurrence()->setRecurring(true);
        // The service makes it, but its answer never arrives whole.
        page.service().dropMidBody(onRoute("POST", lost.lostRoute), 1);
        QSignalSpy finished(c, &BlueprintEditorController::finished);
        ASSERT_TRUE(saveAndWait(c));
        // The record is already in the store, but the page saw a failure and must not report the
        // save as finished.
        EXPECT_EQ(finished.count(), 0);
        // The connection state is shared by the whole process; it is set back to online so that
        // the retry runs as it would after the network returns.
        OfflineState::markOnline();

        ASSERT_TRUE(saveAndWait(c));
        ASSERT_EQ(finished.count(), 1) << toast().toStdString();
        // One record each, although one creation was sent twice: the blueprint's in the first row,
        // the schedule's in the second.
        EXPECT_EQ(store().blueprints().size(), 1);
        ASSERT_EQ(store().schedules().size(), 1);
        EXPECT_EQ(store().schedules().first().blueprintId, store().blueprints().first().id);
        const QList<FakeRequest> sent = page.service().requestsTo(lost.lostRoute, "POST");
        ASSERT_EQ(sent.size(), 2);
        // Checked first, because two missing headers would also compare as equal.
        EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
        // The repeated key is what lets the service see the retry as the same creation, so a retry
        // must not make a new one.
        EXPECT_EQ(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
    }
}

TEST_F(BlueprintEditorPageTest, TwoSchedulesAreManagedElsewhere)
{
    const QString id = seedBlueprint();
    seedSchedule(id);
    // With two schedules the editor cannot tell which one its settings would belong to, so it
    // adopts neither and shows a notice instead.
    seedSchedule(id);
    BlueprintEditorController *c = open(id);
    ASSERT_TRUE(c);
    ASSERT_TRUE(page.waitFor(c, "scheduleCount", 2));
    EXPECT_EQ(c->scheduleNotice(), QStringLiteral("已有 2 个周期任务，请在「周期任务」中管理。"));
    EXPECT_FALSE(c->recurring());
    c->setTitle(QStringLiteral("新标题"));
    QSignalSpy finished(c, &BlueprintEditorController::finished);
    ASSERT_TRUE(saveAndWait(c));
    ASSERT_EQ(finished.count(), 1);
    // The blueprint is saved as usual, while both schedules stay as they are.
    EXPECT_EQ(scheduleWrites(), 0);
}

TEST_F(BlueprintEditorPageTest, AMemberSeesNoScheduleSection)
{
    // A second account owns this space, so the signed-in one is only a member there.
    FakeAccount &owner = page.service().accounts().createAccount(QStringLiteral("owner@example.cn"),
                                                                 QStringLiteral("pass-word-1"), QStringLiteral("店长"));
    FakeSpace &other = store().createSpace(QStringLiteral("别处"), owner);
    store().addMember(other, me->id, QStringLiteral("MEMBER"), QStringLiteral("测试用户"));
    // Has to change before the next lines: seedBlueprint, open and the request paths all read it.
    spaceId = other.id;
    const QString id = seedBlueprint();
    store().blueprint(id)->authorId = me->id;
    BlueprintEditorController *c = open(id);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->canSchedule());
    // The section is still part of the page but hidden.
    EXPECT_FALSE(page.find(QStringLiteral("blueprint-schedule"))->isVisible());
    // The editor does not even ask for schedules that this account may not manage.
    EXPECT_EQ(page.service().requestCount(schedulesPath(), "GET"), 0);
    c->setTitle(QStringLiteral("成员改的"));
    // Lacking the right to schedule must not stop a member from saving the blueprint itself.
    ASSERT_TRUE(saveAndWait(c));
    EXPECT_TRUE(c->saved());
    EXPECT_EQ(scheduleWrites(), 0);
}

TEST_F(BlueprintEditorPageTest, RefusalsAreShownInTheErrorTone)
{
    BlueprintEditorController *c = open();
    ASSERT_TRUE(c);
    c->setTitle(QStringLiteral("   "));
    // Refused by the form before any request is made, so there is nothing to wait for.
    EXPECT_FALSE(c->save());
    EXPECT_EQ(c->titleError(), QStringLiteral("蓝图标题不能为空。"));
    c->setTitle(QStringLiteral("   检"));
    EXPECT_EQ(c->titleError(), QString()) << "typing clears the title error";

    // The title passes now, so the check for a filled action is the next to refuse. The title
    // error is kept for its field, while this one goes to a toast.
    EXPECT_FALSE(c->save());
    EXPECT_EQ(toast(), QStringLiteral("至少需要一个有内容的执行条目。"));
    EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);

    // The only action cannot be removed. The controller turns the form's refusal into a toast, and
    // the draft stays.
    c->removeDraft(c->form().group(ItemKind::action).first().key);
    EXPECT_EQ(toast(), QStringLiteral("至少保留一个执行条目。"));
    EXPECT_EQ(c->actionCount(), 1);
    EXPECT_EQ(page.service().requestCount(blueprintsPath(), "POST"), 0);

    // A service refusal of the items is an error toast with the table's text.
    fill(c, QStringLiteral("检查"));
    FakeService *s = &page.service();
    // Answers with the bare word "items" as its message, which would mean little to a user.
    s->on("POST", QStringLiteral("/orvanes/{id}/blueprints"), [s](const FakeRequest &) {
        return s->error(400, QStringLiteral("BLUEPRINT_INVALID"), QStringLiteral("items"));
    });
    // The form accepts this draft, so the save starts and the refusal comes from the service.
    ASSERT_TRUE(saveAndWait(c));
    // The text is chosen by the error code, and the service's own message is not shown. An unsaved
    // schedule is different: its toast quotes the message.
    EXPECT_EQ(toast(), QStringLiteral("蓝图内容不完整，请检查各项条目。"));
    EXPECT_FALSE(c->saved());
    EXPECT_EQ(c->title(), QStringLiteral("检查"));
}

TEST_F(BlueprintEditorPageTest, TheServiceRefusesCyclesAndBlankItems)
{
    // The development service checks blueprint writes as its error codes say.
    const QString id = seedBlueprint();
    BlueprintEditorController *c = open(id);
    ASSERT_TRUE(c);
    // Writes raw JSON through the repository's client, past the form, which would not let such
    // items out. It returns the service's error code, or OK when the write was accepted.
    const auto put = [&](const std::string &items) {
        FakeService &s = page.service();
        s.clearRequests();
        auto api = page.container().read(blueprintRepositoryProvider)->apiClient();
        // The expected version is fixed at 1, so the calls below depend on their order: once one
        // write is accepted, the next must fail.
        const std::string body = R"({"expectedVersion":1,"title":"T","items":)" + items + "}";
        try {
            runUntil(api->put(QStringLiteral("/blueprints/") + id, boost::json::parse(body)));
        } catch (const ApiException &e) {
            return e.code();
        }
        return QStringLiteral("OK");
    };
    // a waits for b and b waits for a, the smallest loop between two items.
    const std::string c1 = R"({"key":"a","kind":"ACTION","content":{"text":"x"},"dependsOn":["b"]})";
    const std::string c2 = R"({"key":"b","kind":"ACTION","content":{"text":"y"},"dependsOn":["a"]})";
    const std::string pre = R"({"key":"p","kind":"PRECONDITION","content":{"text":"z"}})";
    const std::string blank = R"({"key":"q","kind":"ACTION","content":{"text":"  "}})";
    // An action that waits for a precondition. Both items exist, so what gets it refused is that a
    // dependency may not cross from one kind to another.
    const std::string crossKind = R"({"key":"c","kind":"ACTION","content":{"text":"w"},"dependsOn":["p"]})";
    EXPECT_EQ(put("[" + c1 + "," + c2 + "]"), QStringLiteral("BLUEPRINT_INVALID"));
    EXPECT_EQ(put("[" + blank + "]"), QStringLiteral("BLUEPRINT_INVALID"));
    EXPECT_EQ(put("[" + pre + "," + crossKind + "]"), QStringLiteral("BLUEPRINT_INVALID"));
    EXPECT_EQ(store().blueprint(id)->version, 1) << "refused writes change nothing";
    // Accepted without an action or a final item: the form asks for those, the service does not.
    EXPECT_EQ(put("[" + pre + "]"), QStringLiteral("OK"));
    // The same body as before, but the accepted write has moved the version past 1, so only the
    // version can be the reason.
    EXPECT_EQ(put("[" + pre + "]"), QStringLiteral("BLUEPRINT_VERSION_CONFLICT"));
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

using namespace orvane::blueprints;

// Follows one page through an early edit, changes to its draft rows and a refresh, so each part
// starts from the state the one before it left.
TEST_F(BlueprintEditorPageTest, AnEditBeforeTheSpaceAnswersKeepsThePageChanged)
{
    const QString id = seedBlueprint();
    seedSchedule(id);
    // The space answers late: the author edits the title meanwhile, and restores it after.
    page.service().delayResponses(400, onRoute("GET", QStringLiteral("/orvanes/{id}")), 1);
    // Loads the page by hand, because open() would wait for the members and the edit has to come
    // before them.
    QQuickItem *root = page.load(QStringLiteral("Orvane.Blueprints"), QStringLiteral("BlueprintEditorPage"),
                                 {{"orvaneId", spaceId}, {"blueprintId", id}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    auto *c = qvariant_cast<BlueprintEditorController *>(root->property("controller"));
    ASSERT_TRUE(c);
    ASSERT_TRUE(page.waitFor(c, "hasValue", true));
    // Makes sure that the edit below really comes before the delayed answer; otherwise the test
    // would prove nothing.
    ASSERT_FALSE(c->membersLoaded());
    c->setTitle(QStringLiteral("临时"));
    ASSERT_TRUE(page.waitFor(c, "recurring", true));
    // The title the blueprint was seeded with, so the form itself is back where it started and
    // only the adopted schedule can make the page count as changed.
    c->setTitle(QStringLiteral("开市前检查"));
    EXPECT_TRUE(c->dirty()) << "the adopted schedule differs from the baseline taken before it";

    // The draft rows patch in place as drafts come and go.
    QAbstractItemModelTester tester(c->actions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The seeded blueprint has one action, so two more make three rows.
    c->addDraft(1);
    c->addDraft(1);
    // The first number is the kind, actions, and the second the flow, which chains them as the
    // check after the removal shows.
    c->setFlow(1, 1);
    EXPECT_EQ(c->actions()->rowCount(), 3);
    c->removeDraft(c->form().group(ItemKind::action)[1].key);
    EXPECT_EQ(c->actions()->rowCount(), 2);
    // In the sequential flow removing the middle draft closes the gap: the last one now waits for
    // the first. In a custom flow it would be left waiting for nothing.
    EXPECT_EQ(c->form().group(ItemKind::action)[1].dependsOn, IdSet({c->form().group(ItemKind::action)[0].key}));

    // Refresh moves the expected version and keeps every draft.
    store().blueprint(id)->version = 5;
    // Edited after the stored version moved but before the refresh, so the new data arrives while
    // there is unsaved text to lose.
    c->setDraftText(c->form().group(ItemKind::action).first().key, QStringLiteral("改过的条目"));
    ASSERT_TRUE(c->reloadFresh());
    ASSERT_TRUE(page.waitFor(c, "expectedVersion", 5));
    // The store still holds the old text, so a refresh that replaced the drafts would show here.
    EXPECT_EQ(c->form().group(ItemKind::action).first().text, QStringLiteral("改过的条目"));
}

} // namespace
} // namespace orvane::test
