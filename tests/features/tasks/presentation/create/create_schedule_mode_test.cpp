// The create-task page in schedule mode against the fake service: the body
// every mode sends, who may schedule, editing and deleting a schedule, the
// prefill from a schedule's template, and a blueprint chosen on a filled form.
#include "core/offline/offline_state.h"
#include "create_page_fixture.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/api/blueprint_repository.h"
#include "features/tasks/api/schedule_repository.h"
#include "features/tasks/application/create/create_task_controller.h"
#include "features/tasks/application/task_registration.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDate>
#include <QQuickItem>
#include <QSignalSpy>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Runs the create-task page as a user would meet it and checks what reaches the fake service, with
// most attention on recurring tasks. A fixture signs in, notes two other members, a schedule and a
// blueprint, and opens the page; helpers fill the form and read the keys it generated. Tests then
// submit, save or delete, wait for the controller's signal, and compare the recorded request with
// an expected JSON text whose placeholders are filled with those keys and ids. Refusals, lost
// answers and prefilled forms are judged by the controller's state and by the number of requests.
bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}

// Replaces every "{NAME}" of the text by its value, then parses it.
boost::json::value golden(std::string text, const std::map<std::string, QString> &values)
{
    // Substitution is plain text done before parsing, so "{B}" inside quotes becomes a string
    // while a bare {RULE} can become a whole object. Values are not escaped, and the search
    // restarts from the beginning each time, so a value must not contain its own tag.
    for (const auto &[name, value] : values) {
        const std::string tag = "{" + name + "}";
        for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.replace(at, tag.size(), value.toStdString());
    }
    return boost::json::parse(text);
}

// Gives the rule in the form the page sends it, ready to stand in for {RULE} in an expected body.
std::string shortRule(const ScheduleRule &rule)
{
    return boost::json::serialize(rule.toJson());
}

// Signs in as the demo account and keeps the ids the tests build on. Each call to open() loads
// another page, so a test uses the controller of its latest call.
class CreateScheduleModeTest : public ::testing::Test {
public:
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
        // Leaves out bots and the signed-in user. Exactly two people must remain, since tests
        // address them as others[0] and others[1].
        for (const FakeMember &m : page.service().store().space(spaceId)->members) {
            if (m.role != QLatin1String("BOT") && m.userId != me->id)
                others.append(m.userId);
        }
        ASSERT_EQ(others.size(), 2);
        ASSERT_FALSE(page.service().store().schedules().isEmpty());
        demoSchedule = page.service().store().schedules().first().id;
        blueprintId = page.service().store().blueprints().first().id;
    }
    void TearDown() override
    {
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
    }

    // Changes the role in the service's store alone. A page that already has the space's detail
    // keeps the old role until that provider is invalidated.
    void setMyRole(const QString &role)
    {
        for (FakeMember &m : page.service().store().space(spaceId)->members) {
            if (m.userId == me->id)
                m.role = role;
        }
    }
    CreateTaskController *open(const QVariantMap &extra = {})
    {
        QVariantMap props{{"orvaneId", spaceId}, {"orvaneName", QStringLiteral("晨星工作室")}};
        props.insert(extra);
        // Loads the page by itself, without a navigator; tests that need a dialog over the page
        // load it another way.
        QQuickItem *root = page.load(QStringLiteral("Orvane.Tasks"), QStringLiteral("CreateTaskPage"), props);
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        if (!root)
            return nullptr;
        auto *controller = qvariant_cast<CreateTaskController *>(root->property("controller"));
        EXPECT_TRUE(controller);
        if (controller) {
            EXPECT_TRUE(page.waitFor(controller, "membersLoading", false));
            // Waiting for the schedule too means that, when a schedule id was given, its prefill
            // or its failure is settled before the test reads the form.
            EXPECT_TRUE(page.waitFor(controller, "scheduleLoading", false));
        }
        return controller;
    }
    // Returns an empty string when no toast is up, so it can be used in failure messages without a
    // check.
    QString toast() const
    {
        const auto &t = OrvaneToast::overlayToast();
        return t ? t->message : QString();
    }
    // Draft keys are made by the form, so expected bodies and edits have to look them up here. The
    // order is that of the action group.
    static QStringList actionKeys(CreateTaskController *c)
    {
        QStringList keys;
        for (const ItemDraft &d : c->form().group(ItemKind::action))
            keys.append(d.key);
        return keys;
    }
    // Title, description, three actions A (blank), B, C in a chain, one
    // assignee, urgent, others may edit.
    void fill(CreateTaskController *c)
    {
        // The outer spaces are deliberate input: the form keeps them, while the expected bodies
        // hold "周一巡检" and "带上工具" without them.
        c->setTitle(QStringLiteral(" 周一巡检 "));
        c->setDescription(QStringLiteral("带上工具  "));
        c->addDraft(1);
        c->addDraft(1);
        // The form starts with one blank action and gains two. Index 0 is left blank on purpose;
        // text goes into 1 and 2.
        const QStringList keys = actionKeys(c);
        c->setDraftContent(keys[1], QStringLiteral("断电"));
        c->setDraftContent(keys[2], QStringLiteral("检查"));
        // Chains A, B and C. Since blank A is not sent, B goes out without dependsOn and C depends
        // on B alone.
        c->setFlow(1, 1);
        if (!c->isDirect()) { // a task to a friend has them preselected
            // The toggle changes the picker's own state; the form receives the assignee at
            // confirm(), so the three calls belong in this order.
            c->openAssigneePicker();
            c->assigneePicker()->toggle(others[0]);
            c->assigneePicker()->confirm();
        }
        c->setUrgent(true);
        c->setAllowOthersEdit(true);
    }
    // Goes through the repository instead of the store to get the BlueprintView type that
    // useBlueprint() takes, and blocks until the answer is there.
    BlueprintView fetchBlueprint()
    {
        auto repository = page.container().read(blueprintRepositoryProvider);
        return runUntil(repository->get(blueprintId));
    }
    QString schedulesPath() const { return QStringLiteral("/orvanes/%1/schedules").arg(spaceId); }

    PageHarness page{QSize(1200, 900)};
    FakeAccount *me = nullptr;
    QString spaceId;
    QStringList others;
    QString demoSchedule;
    QString blueprintId;
};

TEST_F(CreateScheduleModeTest, EveryModeSendsItsGoldenBody)
{
    ScheduleRule daily;
    daily.type = ScheduleRuleType::daily;
    daily.hour = 8;
    daily.minute = 30;
    // Shared by the modes that send their own items. The blank first action is missing, and the
    // final confirmation carries the form's default text because fill() does not touch it.
    const std::string items = R"([
        {"key": "{B}", "kind": "ACTION", "content": {"contentSchemaVersion": 1, "text": "断电"}},
        {"key": "{C}", "kind": "ACTION", "content": {"contentSchemaVersion": 1, "text": "检查"}, "dependsOn": ["{B}"]},
        {"key": "{F}", "kind": "FINAL_CONFIRMATION", "content": {"contentSchemaVersion": 1, "text": "确认任务完成，确认。"}}
    ])";
    // One row per way of submitting: how the page opens, what is done after the common fill, and
    // which request must result.
    struct Case {
        const char *name;
        QVariantMap props;
        // After fill(): what the mode adds.
        std::function<void(CreateScheduleModeTest &, CreateTaskController *)> mode;
        QByteArray method;
        QString path;
        std::string body;
    };
    const QString tasks = QStringLiteral("/orvanes/%1/tasks").arg(spaceId);
    // The bodies differ in small ways: a friend's task has no visibility, a blueprint task sends
    // the blueprint's id in place of title and items, and a schedule repeats the title as its name
    // while taskTitle stays null.
    const std::vector<Case> cases{
        {"a space task",
         {},
         [](auto &, auto *) {},
         "POST",
         tasks,
         R"({"title": "周一巡检", "description": "带上工具", "assigneeIds": ["{H}"], "allowOtherMembersEdit": true,
             "priority": "URGENT", "visibility": "PUBLIC", "items": )" +
             items + "}"},
        {"a task to a friend",
         {{"orvaneId", QString()}},
         [](auto &, auto *) {},
         "POST",
         "/tasks/direct",
         R"({"title": "周一巡检", "description": "带上工具", "assigneeIds": ["{H}"], "allowOtherMembersEdit": true,
             "priority": "URGENT", "items": )" +
             items + "}"},
        {"a task from a blueprint",
         {},
         [](CreateScheduleModeTest &t, CreateTaskController *c) { c->useBlueprint(t.fetchBlueprint()); },
         "POST",
         tasks,
         R"({"sourceBlueprintId": "{BP}", "assigneeIds": ["{H}"], "allowOtherMembersEdit": true,
             "priority": "URGENT", "visibility": "PUBLIC"})"},
        {"a new schedule",
         {{"startRecurring", true}},
         [daily](auto &, CreateTaskController *c) { c->recurrence()->setRule(daily); },
         "POST",
         schedulesPath(),
         R"({"name": "周一巡检", "taskTitle": null, "assigneeIds": ["{H}"], "priority": "URGENT",
             "allowOtherMembersEdit": true, "rule": {RULE}, "timezone": "Asia/Shanghai", "enabled": true,
             "template": {"title": "周一巡检", "description": "带上工具", "items": )" +
             items + "}}"},
        {"a new schedule from a blueprint chosen after the form was filled",
         {},
         [daily](CreateScheduleModeTest &t, CreateTaskController *c) {
             // Recurrence is set before the blueprint is applied, because the point is that
             // applying it keeps both the mode and the rule.
             c->recurrence()->setRecurring(true);
             c->recurrence()->setRule(daily);
             c->useBlueprint(t.fetchBlueprint());
             EXPECT_TRUE(c->recurring()) << "schedule mode carries over";
             EXPECT_EQ(c->recurrence()->offHint(), QStringLiteral("到点按最新蓝图自动发布。"));
         },
         "POST",
         schedulesPath(),
         R"({"name": "每周例行检查", "blueprintId": "{BP}", "taskTitle": null, "assigneeIds": ["{H}"],
             "priority": "URGENT", "allowOtherMembersEdit": true, "rule": {RULE}, "timezone": "Asia/Shanghai",
             "enabled": true})"},
    };
    for (const Case &k : cases) {
        // Removes a toast left by the previous row, so the message printed on failure belongs to
        // this one.
        OrvaneToast::dismiss();
        CreateTaskController *c = open(k.props);
        ASSERT_TRUE(c) << k.name;
        // An empty space id puts the page in direct mode, where fill() skips the picker. The
        // friend is therefore set here, before filling.
        if (c->isDirect())
            c->preselect(QStringList{others[0]});
        fill(c);
        k.mode(*this, c);
        // Keys 1 and 2 are read for every row, even when its body has no items, so the action
        // drafts must survive the mode step.
        const QStringList keys = actionKeys(c);
        // Several rows post to the same path, so the check is for one more request than before and
        // not for a fixed total.
        const int before = page.service().requestCount(k.path, k.method);
        QSignalSpy published(c, &CreateTaskController::published);
        QSignalSpy saved(c, &CreateTaskController::scheduleSaved);
        page.click(page.find(QStringLiteral("create-task-submit-fixed")));
        // A task reports through one signal and a schedule through the other; the sum reaches 1
        // for either, so one wait serves all rows.
        ASSERT_TRUE(page.waitUntil([&] { return published.count() + saved.count() == 1; }))
            << k.name << ": " << page.errorToasts.join("; ").toStdString() << " toast=" << toast().toStdString();
        EXPECT_EQ(page.service().requestCount(k.path, k.method), before + 1) << k.name;
        const auto request = page.service().lastRequest(k.path, k.method);
        ASSERT_TRUE(request) << k.name;
        const boost::json::value body = boost::json::parse(request->body.toStdString());
        const boost::json::value expected = golden(k.body, {{"B", keys[1]},
                                                            {"C", keys[2]},
                                                            {"F", c->finalKey()},
                                                            {"H", others[0]},
                                                            {"BP", blueprintId},
                                                            {"RULE", QString::fromStdString(shortRule(daily))}});
        // JSON objects compare by content whatever the order of their keys, while arrays must
        // match in order. A missing or extra field fails the comparison too.
        EXPECT_EQ(body, expected) << k.name << "\n sent " << boost::json::serialize(body) << "\n want "
                                  << boost::json::serialize(expected);
        EXPECT_FALSE(c->dirty()) << k.name << ": a saved form leaves without asking";
    }
}

TEST_F(CreateScheduleModeTest, OnlyOwnersAndAdminsOfASpaceSeeTheRecurrenceSection)
{
    struct Case {
        const char *role;
        bool direct;
        bool shown;
    };
    // The last row shows that the role alone is not enough: an owner writing to friends has no
    // space, and so no recurrence section.
    const std::vector<Case> cases{
        {"OWNER", false, true}, {"ADMIN", false, true}, {"MEMBER", false, false}, {"OWNER", true, false}};
    for (const Case &k : cases) {
        setMyRole(QString::fromLatin1(k.role));
        // Without this the next page could reuse the detail loaded for the previous row, and with
        // it the previous role.
        page.container().invalidate(orvaneDetailProvider(spaceId));
        const std::string name = std::string(k.role) + (k.direct ? " (to friends)" : "");
        CreateTaskController *c = open(k.direct ? QVariantMap{{"orvaneId", QString()}} : QVariantMap{});
        ASSERT_TRUE(c) << name;
        // The space's detail may first come from the cache, then from the service.
        EXPECT_TRUE(page.waitUntil([&] { return c->recurrenceShown() == k.shown; })) << name;
        // shown() treats a missing item like a hidden one, so the check holds whether the section
        // is not created or merely invisible.
        EXPECT_EQ(shown(page.find(QStringLiteral("create-recurrence"))), k.shown) << name;
        EXPECT_FALSE(c->recurring()) << name;
        if (!k.shown)
            continue;
        // Turning the section on changes the page's mode and its labels.
        EXPECT_TRUE(shown(page.find(QStringLiteral("create-task-private"))));
        QQuickItem *toggle = page.find(QStringLiteral("recurrence-switch"));
        ASSERT_TRUE(shown(toggle)) << name;
        // A real click on the switch, so the link from the control to the controller is tested
        // along with the labels that follow from it.
        page.click(toggle);
        ASSERT_TRUE(page.waitFor(c, "recurring", true)) << name;
        EXPECT_EQ(c->pageTitle(), QStringLiteral("新建周期任务"));
        EXPECT_EQ(page.find(QStringLiteral("create-task-submit-fixed"))->property("label").toString(),
                  QStringLiteral("创建周期任务"));
        EXPECT_FALSE(shown(page.find(QStringLiteral("create-task-private")))) << "a schedule has no visibility";
        EXPECT_TRUE(c->dirty()) << "the switch is part of the form";
    }
}

TEST_F(CreateScheduleModeTest, TheSectionsFieldsArePartOfTheFingerprint)
{
    CreateTaskController *c = open({{"startRecurring", true}});
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->recurring());
    EXPECT_FALSE(c->dirty()) << "opening in schedule mode is the baseline";
    // The default rule is weekly at 09:00 on today's weekday. Qt counts weekdays from 1 for Monday
    // to 7 for Sunday, and the rule uses the same numbers.
    const ScheduleRule first = c->recurrence()->rule();
    EXPECT_EQ(first.type, ScheduleRuleType::weekly);
    EXPECT_EQ(first.time(), QStringLiteral("09:00"));
    EXPECT_EQ(first.weekdays, QList<int>{QDate::currentDate().dayOfWeek()});

    ScheduleRule later = first;
    later.hour = 10;
    c->recurrence()->setRule(later);
    EXPECT_TRUE(c->dirty());
    // Dirty is a comparison with the baseline and not a record of edits: going from 09:00 to 10:00
    // and back leaves the form unchanged.
    c->recurrence()->setRule(first);
    EXPECT_FALSE(c->dirty()) << "the same rule again is no change";
    c->recurrence()->setRecurring(false);
    // The page opened with recurrence on, so here switching it off is the change.
    EXPECT_TRUE(c->dirty());
    EXPECT_EQ(c->pageTitle(), QStringLiteral("发布任务"));
}

TEST_F(CreateScheduleModeTest, ABadRuleOrALongTitleIsHandledBeforeSending)
{
    CreateTaskController *c = open({{"startRecurring", true}});
    ASSERT_TRUE(c);
    // One character more than the 60 a schedule's name may have, so shortening can be seen in the
    // body sent later.
    c->setTitle(QString(61, QChar(u'周')));
    c->setDraftContent(actionKeys(c).first(), QStringLiteral("检查"));
    ScheduleRule noDays = c->recurrence()->rule();
    // A weekly rule without weekdays names no day to run on and must be refused before a request
    // is made.
    noDays.weekdays.clear();
    c->recurrence()->setRule(noDays);
    // The refusal is immediate: submit() returns false with the toast already set, so nothing has
    // to be awaited before reading it.
    EXPECT_FALSE(c->submit());
    // Reported as the service would: the error table's text and the code line.
    ASSERT_TRUE(OrvaneToast::overlayToast());
    EXPECT_EQ(toast(), QStringLiteral("周期设置不完整，请检查日期和时刻。"));
    EXPECT_EQ(OrvaneToast::overlayToast()->detail.value_or(QString()), QStringLiteral("错误码 SCHEDULE_INVALID"));
    EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);
    // Gives a request that was sent by mistake time to arrive, since a count of zero taken at once
    // would prove little.
    runFor(50);
    EXPECT_EQ(page.service().requestCount(schedulesPath(), "POST"), 0);

    // Wednesday is the single change before the second attempt, so its success shows that the
    // title and the action were not what blocked the first.
    noDays.weekdays = {3};
    c->recurrence()->setRule(noDays);
    QSignalSpy saved(c, &CreateTaskController::scheduleSaved);
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitUntil([&] { return saved.count() == 1; })) << page.errorToasts.join("; ").toStdString();
    const auto body = boost::json::parse(page.service().lastRequest(schedulesPath(), "POST")->body.toStdString());
    // The name is cut to 60 characters while the template's title keeps all 61, so the task itself
    // loses nothing.
    EXPECT_EQ(QString::fromStdString(std::string(body.at("name").as_string())), QString(60, QChar(u'周')));
    EXPECT_EQ(QString::fromStdString(std::string(body.at("template").at("title").as_string())),
              QString(61, QChar(u'周')));
}

TEST_F(CreateScheduleModeTest, ARetryAfterALostAnswerCreatesOneSchedule)
{
    CreateTaskController *c = open({{"startRecurring", true}});
    ASSERT_TRUE(c);
    c->setTitle(QStringLiteral("只建一个"));
    c->setDraftContent(actionKeys(c).first(), QStringLiteral("检查"));
    // Counts in the service's store, not on the page, because the page cannot know whether a
    // request with a lost answer took effect.
    const auto named = [&] {
        int n = 0;
        for (const FakeSchedule &x : page.service().store().schedules())
            n += x.name == QStringLiteral("只建一个") ? 1 : 0;
        return n;
    };
    // The service creates the schedule, but its answer never arrives whole.
    page.service().dropMidBody(onRoute("POST", QStringLiteral("/orvanes/{id}/schedules")), 1);
    // True means that the request was started. Its outcome shows later, once busy falls back to
    // false.
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitFor(c->submitting(), "busy", false));
    // The page takes the lost answer as a failure and stays open for another try, even though the
    // store already holds the schedule.
    ASSERT_FALSE(c->submitted());
    EXPECT_EQ(named(), 1);
    // The offline state is shared and reached through a static call, so it is put back to online
    // before the retry.
    OfflineState::markOnline();

    QSignalSpy saved(c, &CreateTaskController::scheduleSaved);
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitUntil([&] { return saved.count() == 1; })) << page.errorToasts.join("; ").toStdString();
    EXPECT_EQ(named(), 1) << "the retry got the first schedule back";
    const QList<FakeRequest> sent = page.service().requestsTo(schedulesPath(), "POST");
    // Two requests but one schedule: both must carry the same non-empty idempotency key, as that
    // is how the second can be recognised as a repeat of the first.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
}

TEST_F(CreateScheduleModeTest, EditingAScheduleFixesTheToggleSavesItsVersionAndCanDelete)
{
    CreateTaskController *c = open({{"scheduleId", demoSchedule}, {"blueprintId", blueprintId}});
    ASSERT_TRUE(c);
    // No wait is needed here, because open() returned after the schedule had finished loading.
    ASSERT_TRUE(c->editingSchedule()) << page.errorToasts.join("; ").toStdString();
    EXPECT_EQ(c->pageTitle(), QStringLiteral("编辑周期任务"));
    EXPECT_TRUE(c->hasBlueprint());
    EXPECT_EQ(c->title(), QStringLiteral("每周例行检查")) << "the schedule's task title";
    EXPECT_EQ(c->form().assigneeIds, page.service().store().schedule(spaceId, demoSchedule)->assigneeIds);
    EXPECT_FALSE(c->dirty()) << "the prefill is the baseline";
    EXPECT_EQ(c->recurrence()->offHint(), QStringLiteral("到点按最新蓝图自动发布。"));
    EXPECT_FALSE(shown(page.find(QStringLiteral("recurrence-switch")))) << "the page cannot leave schedule mode";
    // The request to leave schedule mode is ignored while a schedule is being edited; otherwise
    // saving could turn it into a one-off task.
    c->recurrence()->setRecurring(false);
    EXPECT_TRUE(c->recurring());
    EXPECT_TRUE(shown(page.find(QStringLiteral("schedule-enabled"))));
    EXPECT_TRUE(shown(page.find(QStringLiteral("schedule-delete"))));
    EXPECT_EQ(page.find(QStringLiteral("create-task-submit-fixed"))->property("label").toString(),
              QStringLiteral("保存周期任务"));
    EXPECT_EQ(page.find(QStringLiteral("create-task-page-title"))->property("title").toString(),
              QStringLiteral("编辑周期任务"));

    // "保留" sends nothing.
    QSignalSpy deleted(c, &CreateTaskController::scheduleDeleted);
    const QString path = schedulesPath() + "/" + demoSchedule;
    // Answers the delete question directly on the controller, so no dialog is needed for this
    // part.
    c->answerDeleteSchedule(false);
    runFor(50);
    EXPECT_EQ(page.service().requestCount(path, "DELETE"), 0);

    // A failed delete keeps the page, usable again.
    page.service().serverError(500, onRoute("DELETE", QStringLiteral("/orvanes/{id}/schedules/{scheduleId}")), -1);
    c->answerDeleteSchedule(true);
    // Both conditions are awaited, as the toast and the end of the busy state need not come in the
    // same step. The limit is raised to 10000 for this wait.
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty() && !c->deleting()->busy(); }, 10000));
    // The save further down uses the same service, so the fault is removed and the online state
    // restored before going on.
    page.service().clearFaults();
    OfflineState::markOnline();
    EXPECT_EQ(deleted.count(), 0);
    EXPECT_FALSE(c->submitted());
    // One failed delete gives one toast, however many steps the failure passes through.
    EXPECT_EQ(page.errorToasts.size(), 1);
    EXPECT_TRUE(page.service().store().schedule(spaceId, demoSchedule));

    // The save sends the schedule's version, then the page leaves.
    c->recurrence()->setScheduleEnabled(false);
    // The enabled switch counts as part of the form, and it is the only edit that the save below
    // carries.
    EXPECT_TRUE(c->dirty());
    QSignalSpy saved(c, &CreateTaskController::scheduleSaved);
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitUntil([&] { return saved.count() == 1; })) << page.errorToasts.join("; ").toStdString();
    const auto body = boost::json::parse(page.service().lastRequest(path, "PATCH")->body.toStdString());
    const QStringList people = page.service().store().schedule(spaceId, demoSchedule)->assigneeIds;
    // The expected body names two assignees by position, so the list must have exactly that size
    // before it is indexed.
    ASSERT_EQ(people.size(), 2);
    // expectedVersion is the version the page loaded, 1, and the store moves to 2 after the save.
    // taskTitle goes out as null even though the page shows a title, and the fields not edited are
    // sent along unchanged.
    const boost::json::value expected = golden(
        R"({"expectedVersion": 1, "name": "每周例行检查", "blueprintId": "{BP}", "taskTitle": null,
            "assigneeIds": ["{P0}", "{P1}"], "priority": "NORMAL", "allowOtherMembersEdit": false,
            "rule": {"type": "WEEKLY", "time": "09:30", "weekdays": [1]}, "timezone": "Asia/Shanghai",
            "enabled": false})",
        {{"BP", blueprintId}, {"P0", people[0]}, {"P1", people[1]}});
    EXPECT_EQ(body, expected) << "\n sent " << boost::json::serialize(body) << "\n want "
                              << boost::json::serialize(expected);
    EXPECT_FALSE(page.service().store().schedule(spaceId, demoSchedule)->enabled);
    EXPECT_EQ(page.service().store().schedule(spaceId, demoSchedule)->version, 2);
}

TEST_F(CreateScheduleModeTest, TheDeleteDialogAsksThenDeletesAndLeavesThePage)
{
    // In a navigator, so that the dialog opens over the page.
    QQuickItem *navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/create-task-test/CreateInNavigator.qml")),
                                         {{"orvaneId", spaceId}, {"scheduleId", demoSchedule}});
    ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
    QQuickItem *root = nullptr;
    // The page is created inside the navigator, so the search repeats until it is there. The
    // result is assigned within the condition.
    ASSERT_TRUE(page.waitUntil([&] { return (root = findIn(navigator, QStringLiteral("CreateTaskPage"))); }));
    auto *c = qvariant_cast<CreateTaskController *>(root->property("controller"));
    ASSERT_TRUE(c);
    // This test does not use open(), so it has to wait for the schedule itself before asking to
    // delete it.
    ASSERT_TRUE(page.waitUntil([&] { return c->editingSchedule(); })) << page.errorToasts.join("; ").toStdString();
    QSignalSpy deleted(c, &CreateTaskController::scheduleDeleted);
    const QString path = schedulesPath() + "/" + demoSchedule;
    // Presses the delete button and waits for the dialog's confirm button. It returns null if the
    // dialog does not come up, so each caller asserts on the result.
    const auto ask = [&]() -> QQuickItem * {
        runFor(100);
        page.click(page.find(QStringLiteral("schedule-delete")));
        QQuickItem *confirm = nullptr;
        page.waitUntil([&] { return (confirm = page.findOnScreen(QStringLiteral("schedule-delete-confirm"))); });
        return confirm;
    };

    QQuickItem *confirm = ask();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->property("label").toString(), QStringLiteral("删除"));
    EXPECT_EQ(confirm->property("busyLabel").toString(), QStringLiteral("处理中…"));
    page.click(page.findOnScreen(QStringLiteral("schedule-delete-keep")));
    // The first dialog must be gone before the question is asked again, or the second lookup could
    // return the old button.
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("schedule-delete-confirm")); }));
    runFor(100);
    EXPECT_EQ(page.service().requestCount(path, "DELETE"), 0) << "保留 sends nothing";

    // The button is looked up afresh, because the earlier pointer belongs to a dialog that has
    // closed.
    confirm = ask();
    ASSERT_TRUE(confirm);
    page.click(confirm);
    ASSERT_TRUE(page.waitUntil([&] { return deleted.count() == 1; })) << page.errorToasts.join("; ").toStdString();
    // The lookup gives null for a missing schedule, which shows that the delete reached the store
    // and did not just close the page.
    EXPECT_FALSE(page.service().store().schedule(spaceId, demoSchedule));
    EXPECT_FALSE(c->dirty());
}

TEST_F(CreateScheduleModeTest, AScheduleFillsThePage)
{
    const auto content = [](const char *text, QStringList attachments = {}) {
        TaskContent t;
        t.text = QString::fromUtf8(text);
        t.attachments = std::move(attachments);
        return t;
    };
    // Builds one template item from short literals. Keys are given by hand so that the expected
    // dependencies can name them.
    const auto item = [&](const char *key, ItemKind kind, const char *text, QStringList deps = {},
                          QStringList attachments = {}) {
        ScheduleTemplateItem i;
        i.key = QString::fromLatin1(key);
        i.kind = kind;
        i.content = content(text, std::move(attachments));
        i.dependsOn = std::move(deps);
        return i;
    };
    // The one attachment with metadata in the templates. "att-gone" is referred to by items but
    // has no entry, which makes it the missing one.
    AttachmentMeta kept;
    kept.id = QStringLiteral("att-kept");
    kept.fileName = QStringLiteral("清单.txt");
    // An empty actions list marks the rows without template items; they are checked for the single
    // blank action and skip the rest.
    struct Case {
        const char *name;
        std::optional<ScheduleTemplate> tmpl;
        std::optional<QString> taskTitle;
        bool withBlueprint;
        QString title;
        ItemFlowMode actionFlow;
        std::vector<std::pair<QString, QStringList>> actions; // key → dependsOn
    };
    const auto tmpl = [&](QList<ScheduleTemplateItem> items) {
        ScheduleTemplate t;
        t.title = QStringLiteral("模板标题");
        t.description = QStringLiteral("模板说明");
        t.items = std::move(items);
        t.attachments = {kept};
        return t;
    };
    // The flow is worked out from the dependencies: a, b on a, c on b is a chain and reads as
    // sequential; b and c both on a fit no preset and read as custom. A task title is shown where
    // there is one, otherwise the title of the template or blueprint. The schedule's own name,
    // "名称", is expected in no row.
    const std::vector<Case> cases{
        {"a chain",
         tmpl({item("a", ItemKind::action, "一"), item("b", ItemKind::action, "二", {"a"}),
               item("c", ItemKind::action, "三", {"b"}),
               item("f", ItemKind::finalConfirmation, "收尾", {}, {"att-kept", "att-gone"})}),
         std::nullopt,
         false,
         QStringLiteral("模板标题"),
         ItemFlowMode::sequential,
         {{"a", {}}, {"b", {"a"}}, {"c", {"b"}}}},
        {"a branch",
         tmpl({item("a", ItemKind::action, "一"), item("b", ItemKind::action, "二", {"a"}),
               item("c", ItemKind::action, "三", {"a"}, {"att-gone", "att-kept"})}),
         std::nullopt,
         false,
         QStringLiteral("模板标题"),
         ItemFlowMode::custom,
         {{"a", {}}, {"b", {"a"}}, {"c", {"a"}}}},
        {"no template",
         std::nullopt,
         QStringLiteral("任务标题"),
         false,
         QStringLiteral("任务标题"),
         ItemFlowMode::parallel,
         {}},
        {"a blueprint with a task title",
         std::nullopt,
         QStringLiteral("自定标题"),
         true,
         QStringLiteral("自定标题"),
         ItemFlowMode::parallel,
         {}},
        {"a blueprint without one",
         std::nullopt,
         std::nullopt,
         true,
         QStringLiteral("每周例行检查"),
         ItemFlowMode::parallel,
         {}},
    };
    const BlueprintView blueprint = fetchBlueprint();
    for (const Case &k : cases) {
        // A fresh page for each row, so drafts and the baseline of the previous schedule cannot
        // leak into this one.
        CreateTaskController *c = open();
        ASSERT_TRUE(c) << k.name;
        TaskSchedule schedule;
        schedule.id = QStringLiteral("sch-x");
        schedule.name = QStringLiteral("名称");
        schedule.scheduleTemplate = k.tmpl;
        schedule.taskTitle = k.taskTitle;
        schedule.assigneeIds = {others[1]};
        schedule.priority = TaskPriority::urgent;
        schedule.allowOtherMembersEdit = true;
        schedule.enabled = false;
        if (k.withBlueprint)
            schedule.blueprintId = blueprint.id;
        // Hands the schedule over directly, so "sch-x" need not exist in the service. The
        // blueprint is passed along exactly when the schedule refers to one.
        c->editSchedule(schedule, k.withBlueprint ? std::optional(blueprint) : std::nullopt);
        EXPECT_EQ(c->title(), k.title) << k.name;
        EXPECT_TRUE(c->urgent() && c->allowOthersEdit()) << k.name;
        EXPECT_EQ(c->form().assigneeIds, QStringList{others[1]}) << k.name;
        EXPECT_FALSE(c->recurrence()->scheduleEnabled()) << k.name;
        EXPECT_FALSE(c->dirty()) << k.name;
        const QList<ItemDraft> &actions = c->form().group(ItemKind::action);
        if (k.actions.empty()) {
            EXPECT_EQ(actions.size(), 1) << k.name << ": one blank action stays";
            continue;
        }
        EXPECT_EQ(c->description(), QStringLiteral("模板说明")) << k.name;
        EXPECT_EQ(c->form().flow(ItemKind::action), k.actionFlow) << k.name;
        ASSERT_EQ(actions.size(), static_cast<int>(k.actions.size())) << k.name;
        for (int i = 0; i < actions.size(); ++i) {
            // The form takes over the template's keys instead of making new ones; with new keys
            // the dependsOn lists would point at nothing.
            EXPECT_EQ(actions[i].key, k.actions[i].first) << k.name;
            EXPECT_EQ(actions[i].dependsOn.toList(), k.actions[i].second) << k.name;
        }
        // The files hang on c in the branch and on the final item in the chain. The missing id
        // comes first in one list and last in the other, so skipping is tested in both positions.
        const ItemDraft *withFile = k.actionFlow == ItemFlowMode::custom ? &actions[2] : &c->form().finalDraft();
        EXPECT_EQ(withFile->attachmentIds, QStringList{kept.id}) << k.name << ": the missing attachment is skipped";
        if (k.actionFlow == ItemFlowMode::sequential)
            EXPECT_EQ(c->finalContent(), QStringLiteral("收尾"));
        else
            EXPECT_EQ(c->finalContent(), QStringLiteral("确认任务完成，确认。")) << "no final item keeps the default";
    }
}

TEST_F(CreateScheduleModeTest, AFailedSaveOrAMissingScheduleKeepsThePage)
{
    // Someone else changed the schedule: the save is refused, the page stays usable.
    CreateTaskController *c = open({{"scheduleId", demoSchedule}});
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->editingSchedule());
    // Moves the stored version to 5 behind the page's back. The page still sends the version it
    // loaded, and the mismatch makes the service refuse.
    page.service().store().schedule(spaceId, demoSchedule)->version = 5;
    c->setTitle(QStringLiteral("改过的标题"));
    QSignalSpy saved(c, &CreateTaskController::scheduleSaved);
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty() && !c->submitting()->busy(); }));
    EXPECT_EQ(saved.count(), 0);
    EXPECT_FALSE(c->submitted());
    // The typed title and the dirty state survive the refusal, so the user's edit is not lost and
    // can be sent again.
    EXPECT_EQ(c->title(), QStringLiteral("改过的标题"));
    EXPECT_TRUE(c->dirty());

    // A schedule that is gone: nothing to edit, and saving must not make a new one.
    const int toasts = page.errorToasts.size();
    // Replaces the page and its controller, so the toast count taken before tells the new failure
    // from the earlier one.
    c = open({{"scheduleId", QStringLiteral("sch-gone")}});
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->editingSchedule());
    EXPECT_GT(page.errorToasts.size(), toasts);
    // Title and action are filled in so that the missing schedule, and not an incomplete form, is
    // what makes submit() return false.
    c->setTitle(QStringLiteral("标题"));
    c->setDraftContent(actionKeys(c).first(), QStringLiteral("检查"));
    EXPECT_FALSE(c->submit());
    runFor(50);
    // Neither a schedule nor a plain task may be created, so both paths are checked.
    EXPECT_EQ(page.service().requestCount(schedulesPath(), "POST"), 0);
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/orvanes/%1/tasks").arg(spaceId), "POST"), 0);
}

TEST_F(CreateScheduleModeTest, APickedBlueprintKeepsTheFormOrIsReportedWhenItCannotLoad)
{
    CreateTaskController *c = open({{"startRecurring", true}});
    ASSERT_TRUE(c);
    fill(c);
    c->pickBlueprint(QStringLiteral("bp-gone"));
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty(); }));
    EXPECT_FALSE(c->hasBlueprint());
    // The outer spaces are still there: a failed load leaves the typed text exactly as it was.
    EXPECT_EQ(c->title(), QStringLiteral(" 周一巡检 "));

    // The picker's id, from the page's own entry.
    QMetaObject::invokeMethod(page.page(), "applyPickedBlueprint", Q_ARG(QString, blueprintId));
    // Nothing should happen here, so there is no event to wait for and a fixed time has to pass
    // before looking.
    runFor(300);
    EXPECT_FALSE(c->hasBlueprint()) << "typed text is not replaced without asking";
    // Clearing title and description is enough for the blueprint to be applied, even though two
    // actions still have text from fill().
    c->setTitle(QString());
    c->setDescription(QString());
    QMetaObject::invokeMethod(page.page(), "applyPickedBlueprint", Q_ARG(QString, blueprintId));
    ASSERT_TRUE(page.waitFor(c, "hasBlueprint", true));
    EXPECT_EQ(c->title(), QStringLiteral("每周例行检查"));
    // The blueprint brings its title but leaves the mode, urgency, edit permission and assignee as
    // they were set before.
    EXPECT_TRUE(c->recurring());
    EXPECT_TRUE(c->urgent() && c->allowOthersEdit());
    EXPECT_EQ(c->form().assigneeIds, QStringList{others[0]});
}

} // namespace
} // namespace orvane::test
