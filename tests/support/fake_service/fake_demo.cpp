/*
 * Fills a FakeStore with a demo space: members, an invite, a join request, tasks in several
 * states, blueprints and schedules. seedDemo builds plain structs and hands the tasks to addTask,
 * which gives them ids, first revisions and a publish event; confirmItem then adds confirmations
 * to the stored tasks. Order matters throughout, since later objects refer to ids that exist once
 * the earlier ones are made. The references addTask returns point into the store's task list, so
 * they are to be used before the next task is added.
 */
#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_store.h"

#include <QUuid>

namespace orvane::test {

namespace {

using fake_helpers::u8;

// Builds an item without an id, which addTask supplies later. A null title leaves the optional
// unset, and that is different from an empty title. The text is read as UTF-8, the kind as
// Latin-1.
FakeItem item(const char *kind, const char *text, const char *title = nullptr)
{
    FakeItem i;
    i.kind = QString::fromLatin1(kind);
    i.text = QString::fromUtf8(text);
    if (title)
        i.title = QString::fromUtf8(title);
    return i;
}

} // namespace

// Takes the task by value, so the caller's struct keeps its empty ids; generated ids have to be
// read from the returned reference.
FakeTask &FakeStore::addTask(FakeTask task, const QString &actorId)
{
    // An id set by the caller is kept. Otherwise uuidTaskIds decides between a bare UUID and the
    // store's own "task" ids.
    if (task.id.isEmpty())
        task.id = uuidTaskIds ? QUuid::createUuid().toString(QUuid::WithoutBraces) : newId("task");
    // One instant serves the task and the first revision of its items, so their times are equal.
    task.createdAt = task.updatedAt = Clock::instance().now();
    // The order comes from the position in the list and overwrites whatever sortOrder an item had:
    // 0, 1, 2 and so on.
    qint64 order = 0;
    for (FakeItem &i : task.items) {
        if (i.id.isEmpty())
            i.id = newId("item");
        i.sortOrder = order++;
        // Revision 1 is a snapshot of the content as published, replacing any revisions the caller
        // passed.
        i.revisions = {FakeRevision{1, i.title, i.text, i.attachments, actorId, task.createdAt}};
    }
    task.taskVersion = 0;
    m_tasks.append(task);
    // From here on the stored copy is used. Recording the event on the parameter would change a
    // copy that is about to vanish.
    FakeTask &stored = m_tasks.last();
    boost::json::object payload;
    payload["title"] = u8(stored.title);
    payload["itemCount"] = stored.items.size();
    payload["priority"] = u8(stored.priority);
    recordEvent(stored, QStringLiteral("TASK_PUBLISHED"), actorId, std::nullopt, payload);
    // The optional hook runs last, when the task is stored and its event recorded. It must not add
    // another task, as that could move the list and leave the returned reference dangling.
    if (taskPublished)
        taskPublished(stored, actorId);
    return stored;
}

// itemId has to name an item of this task. Dependencies and earlier confirmations are not looked
// at here, so calling it twice for one user appends two confirmations. The result is a copy of the
// stored one.
FakeConfirmation FakeStore::confirmItem(FakeTask &task, const QString &itemId, const QString &userId,
                                        const QStringList &attachmentIds)
{
    FakeItem *i = task.item(itemId);
    FakeConfirmation c;
    c.id = newId("conf");
    c.userId = userId;
    c.displayName = displayNameOf(userId);
    c.confirmedAt = Clock::instance().now();
    c.attachmentIds = attachmentIds;
    // Takes the number meant for the ITEM_CONFIRMED event recorded below, so no other event may be
    // recorded for the task in between.
    c.eventSequence = task.lastEventSequence + 1;
    boost::json::object payload;
    payload["kind"] = u8(i->kind);
    payload["confirmationId"] = u8(c.id);
    payload["itemVersion"] = i->version;
    boost::json::array ids;
    for (const QString &a : attachmentIds)
        ids.emplace_back(u8(a));
    payload["attachmentIds"] = ids;
    boost::json::object summary;
    // An item without a title is shown by its text.
    summary["itemText"] = u8(i->title ? *i->title : i->text);
    // Appended before settleCompletion runs, so that the task is judged with this confirmation
    // included.
    i->confirmations.append(c);
    recordEvent(task, QStringLiteral("ITEM_CONFIRMED"), userId, itemId, payload, summary);
    settleCompletion(task, userId);
    return c;
}

// Builds the demo data for an existing account, which becomes the space's creator. Accounts and
// space come first, since the members, tasks, blueprints and schedules below carry their ids.
void FakeStore::seedDemo(const FakeAccount &owner)
{
    FakeAccount &lin = m_accounts->createAccount(QStringLiteral("lin@orvane.test"), QStringLiteral("orvane-demo-2024"),
                                                 QStringLiteral("林小满"));
    FakeAccount &zhou = m_accounts->createAccount(QStringLiteral("zhou@orvane.test"),
                                                  QStringLiteral("orvane-demo-2024"), QStringLiteral("周一舟"));
    FakeSpace &space = createSpace(QStringLiteral("晨星工作室"), owner, true);
    const QString spaceId = space.id;
    addMember(space, lin.id, QStringLiteral("ADMIN"), lin.displayName);
    addMember(space, zhou.id, QStringLiteral("MEMBER"), zhou.displayName);
    addMember(space, QStringLiteral("bot_duty"), QStringLiteral("BOT"), QStringLiteral("值班助手"),
              QStringLiteral("BOT"));
    // Must equal the id of the bot member just added. seedDemoChat reads it to give the hall a
    // fourth speaker.
    space.defaultBotUserId = QStringLiteral("bot_duty");
    FakeInvite invite;
    invite.id = newId("inv");
    invite.code = QStringLiteral("MORNING-STAR");
    invite.createdAt = Clock::instance().now();
    // Counted from createdAt and not from a second clock reading, so the invite lasts exactly
    // seven days.
    invite.expiresAt = invite.createdAt + std::chrono::hours(24 * 7);
    invite.createdByName = owner.displayName;
    space.invites.append(invite);
    // This account is not added as a member; it exists to have a join request waiting in the
    // space.
    FakeAccount &xu = m_accounts->createAccount(QStringLiteral("xu@orvane.test"), QStringLiteral("orvane-demo-2024"),
                                                QStringLiteral("许念"));
    FakeJoinRequest request;
    request.id = newId("jr");
    request.orvaneId = spaceId;
    request.userId = xu.id;
    request.displayName = xu.displayName;
    request.requestedAt = Clock::instance().now();
    request.note = QStringLiteral("朋友推荐，想一起做排班");
    space.joinRequests.append(request);

    // Makes the four items in a fixed order: precondition at 0, actions at 1 and 2, final
    // confirmation at 3. The code below picks items by these positions.
    auto gatePath = [](const char *pre, const char *a1, const char *a2) {
        return QList<FakeItem>{item("PRECONDITION", pre), item("ACTION", a1), item("ACTION", a2),
                               item("FINAL_CONFIRMATION", "负责人确认全部完成")};
    };

    FakeTask notStarted;
    notStarted.orvaneId = spaceId;
    notStarted.title = QStringLiteral("季度复盘材料准备");
    notStarted.description = QStringLiteral("整理本季度的数据与结论，周五前完成。");
    notStarted.createdBy = owner.id;
    notStarted.assigneeIds = {owner.id, zhou.id};
    notStarted.items = gatePath("确认数据口径", "汇总各组数据", "撰写复盘结论");
    // No confirmation follows, which leaves this task at its starting state.
    addTask(notStarted, owner.id);

    FakeTask inProgress;
    inProgress.orvaneId = spaceId;
    inProgress.title = QStringLiteral("新版官网上线");
    inProgress.description = QStringLiteral("按检查单逐项确认后上线。");
    inProgress.createdBy = lin.id;
    inProgress.assigneeIds = {owner.id, lin.id};
    inProgress.priority = QStringLiteral("URGENT");
    inProgress.items = gatePath("域名与证书就绪", "完成页面验收", "切换线上流量");
    inProgress.items[2].dependsOn = {}; // filled after ids exist
    FakeTask &progress = addTask(inProgress, lin.id);
    // Item ids are given out by addTask, so the dependency can be set on the stored task alone;
    // the ids in inProgress are still empty.
    progress.items[2].dependsOn = {progress.items[1].id};
    // Confirms the precondition and the first action. That meets the dependency of the second
    // action and leaves it and the final confirmation open.
    confirmItem(progress, progress.items[0].id, lin.id);
    confirmItem(progress, progress.items[1].id, owner.id);

    FakeTask completed;
    completed.orvaneId = spaceId;
    completed.title = QStringLiteral("团队周会纪要");
    completed.description = QString();
    completed.createdBy = owner.id;
    completed.assigneeIds = {owner.id};
    completed.items = gatePath("确定议题", "记录讨论", "同步待办");
    FakeTask &done = addTask(completed, owner.id);
    // Goes through the items in list order, so the final confirmation comes last. The creator
    // takes items 0 and 2, zhou items 1 and 3.
    for (int i = 0; i < done.items.size(); ++i)
        confirmItem(done, done.items[i].id, i % 2 == 0 ? owner.id : zhou.id);

    // The recycle bin: one task voided yesterday, one deleted three days ago.
    FakeTask voided;
    voided.orvaneId = spaceId;
    voided.title = QStringLiteral("旧版活动页下线");
    voided.description = QStringLiteral("方案已变更，不再执行。");
    voided.createdBy = owner.id;
    voided.assigneeIds = {owner.id};
    voided.items = gatePath("确认下线范围", "关闭入口", "归档素材");
    FakeTask &voidedTask = addTask(voided, owner.id);
    // The state is set directly on the stored task, so its history holds the publish event and no
    // event for the cancelling.
    voidedTask.lifecycleStatus = QStringLiteral("CANCELLED");
    voidedTask.cancelledAt = Clock::instance().now() - std::chrono::hours(24);

    FakeTask deleted;
    deleted.orvaneId = spaceId;
    deleted.title = QStringLiteral("临时采购清单");
    deleted.description = QStringLiteral("重复创建，已删除。");
    deleted.createdBy = owner.id;
    deleted.assigneeIds = {owner.id, zhou.id};
    deleted.items = gatePath("列出需求", "比价", "下单");
    FakeTask &deletedTask = addTask(deleted, owner.id);
    // The lifecycle status stays as it was; deletedAt alone marks the task. seedDemoChat skips
    // tasks that have it, while the cancelled one above still appears in the hall.
    deletedTask.deletedAt = Clock::instance().now() - std::chrono::hours(24 * 3);

    FakeBlueprint blueprint;
    blueprint.id = newId("bp");
    blueprint.orvaneId = spaceId;
    blueprint.title = QStringLiteral("每周例行检查");
    blueprint.description = QStringLiteral("每周一上午的例行检查清单。");
    blueprint.authorId = owner.id;
    blueprint.createdAt = blueprint.updatedAt = Clock::instance().now();
    // Blueprint items are tied together by keys written here, not by generated ids. The last list
    // of an entry names the keys it depends on: a2 waits for a1.
    blueprint.items = {
        {QStringLiteral("p1"), QStringLiteral("PRECONDITION"), std::nullopt, QStringLiteral("备份已完成"), {}, {}},
        {QStringLiteral("a1"), QStringLiteral("ACTION"), std::nullopt, QStringLiteral("检查服务状态"), {}, {}},
        {QStringLiteral("a2"),
         QStringLiteral("ACTION"),
         std::nullopt,
         QStringLiteral("清理过期数据"),
         {},
         {QStringLiteral("a1")}},
        {QStringLiteral("f1"),
         QStringLiteral("FINAL_CONFIRMATION"),
         std::nullopt,
         QStringLiteral("值班人确认"),
         {},
         {}}};
    m_blueprints.append(blueprint);
    // The list above holds a copy, so blueprint.id can still be used here and for the schedule
    // further down.
    m_favorites[owner.id].append(blueprint.id);

    // Two more blueprints: a sequential launch checklist, and a branching
    // onboarding written by a member.
    const auto item = [](const char *key, const char *kind, std::optional<QString> title, const char *text,
                         QStringList deps) {
        return FakeBlueprintItem{
            QString::fromLatin1(key), QString::fromLatin1(kind), std::move(title), QString::fromUtf8(text), {},
            std::move(deps)};
    };
    FakeBlueprint launch;
    launch.id = newId("bp");
    launch.orvaneId = spaceId;
    launch.title = QStringLiteral("版本发布检查单");
    launch.description = QStringLiteral("从冻结代码到灰度放量，按顺序逐项确认。");
    launch.authorId = owner.id;
    // A higher version and an update long after creation make this one look edited, unlike the
    // first blueprint.
    launch.version = 3;
    launch.createdAt = Clock::instance().now() - std::chrono::hours(24 * 20);
    launch.updatedAt = Clock::instance().now() - std::chrono::hours(5);
    // The actions form a chain: a2 waits for a1 and a3 for a2.
    launch.items = {item("p1", "PRECONDITION", QStringLiteral("冻结代码"), "主干已冻结，只接受修复", {}),
                    item("a1", "ACTION", QStringLiteral("构建"), "打包并上传制品", {}),
                    item("a2", "ACTION", QStringLiteral("灰度"), "放量 5% 并观察半小时", {QStringLiteral("a1")}),
                    item("a3", "ACTION", QStringLiteral("全量"), "全量发布并通知客服", {QStringLiteral("a2")}),
                    item("f1", "FINAL_CONFIRMATION", std::nullopt, "负责人确认发布完成", {})};
    m_blueprints.append(launch);

    FakeBlueprint onboarding;
    onboarding.id = newId("bp");
    onboarding.orvaneId = spaceId;
    onboarding.title = QStringLiteral("新成员入职");
    onboarding.description = QStringLiteral("账号、设备和第一周的安排。");
    onboarding.authorId = zhou.id;
    onboarding.createdAt = onboarding.updatedAt = Clock::instance().now() - std::chrono::hours(48);
    // Here a2 and a3 both depend on a1 and not on each other, which makes the branch.
    onboarding.items = {item("a1", "ACTION", QStringLiteral("开通账号"), "邮箱、代码仓库和协作空间", {}),
                        item("a2", "ACTION", QStringLiteral("领取设备"), "笔记本和门禁卡", {QStringLiteral("a1")}),
                        item("a3", "ACTION", QStringLiteral("安排导师"), "第一周每天一次沟通", {QStringLiteral("a1")}),
                        item("f1", "FINAL_CONFIRMATION", std::nullopt, "主管确认入职完成", {})};
    m_blueprints.append(onboarding);

    FakeSchedule schedule;
    schedule.id = newId("sch");
    schedule.orvaneId = spaceId;
    schedule.name = QStringLiteral("周一例行检查");
    schedule.blueprintId = blueprint.id;
    schedule.taskTitle = QStringLiteral("每周例行检查");
    schedule.assigneeIds = {owner.id, zhou.id};
    schedule.rule["type"] = "WEEKLY";
    schedule.rule["time"] = "09:30";
    schedule.rule["weekdays"] = boost::json::array{1};
    schedule.createdBy = owner.id;
    schedule.createdAt = Clock::instance().now();
    const Clock::TimePoint now = Clock::instance().now();
    // Runs are listed from the oldest to the newest, one for each of three outcomes. The failed
    // run also carries an error code. All times count from the single now above, so the first two
    // are exactly a week apart.
    schedule.runs = {{now - std::chrono::hours(24 * 14), QStringLiteral("PUBLISHED"), std::nullopt, std::nullopt},
                     {now - std::chrono::hours(24 * 7), QStringLiteral("SKIPPED"), std::nullopt, std::nullopt},
                     {now - std::chrono::hours(24), QStringLiteral("FAILED"), QStringLiteral("AUTH_PERMISSION_DENIED"),
                      std::nullopt}};
    m_schedules.append(schedule);

    // A schedule from its own template, urgent, every month's last day.
    FakeSchedule monthly;
    monthly.id = newId("sch");
    monthly.orvaneId = spaceId;
    monthly.name = QStringLiteral("月底盘点");
    monthly.priority = QStringLiteral("URGENT");
    monthly.assigneeIds = {zhou.id};
    // This schedule sets no blueprintId and carries its items itself. They do not pass through
    // addTask, so keys, dependencies and sortOrder are written out. The adjacent raw strings join
    // into one JSON text, and a slip in it makes parse throw while seeding.
    monthly.templateJson =
        boost::json::parse(
            R"({"title":"月底盘点","description":"盘点库存并上报差异。","items":[)"
            R"({"key":"a1","kind":"ACTION","content":{"title":null,"text":"清点库存","attachments":[]},"dependsOn":[],"sortOrder":0},)"
            R"({"key":"a2","kind":"ACTION","content":{"title":null,"text":"登记差异","attachments":[]},"dependsOn":["a1"],"sortOrder":1},)"
            R"({"key":"f1","kind":"FINAL_CONFIRMATION","content":{"title":null,"text":"负责人确认","attachments":[]},"dependsOn":[],"sortOrder":2}],"attachments":[]})")
            .as_object();
    monthly.rule["type"] = "MONTHLY_DAY";
    monthly.rule["time"] = "17:00";
    // -1 means the last day, which suits months of any length where a fixed 31 would not.
    monthly.rule["days"] = boost::json::array{-1};
    monthly.createdBy = owner.id;
    monthly.createdAt = now;
    m_schedules.append(monthly);

    // One the service paused because its blueprint went away.
    FakeSchedule paused;
    paused.id = newId("sch");
    paused.orvaneId = spaceId;
    paused.name = QStringLiteral("季度复盘");
    // Matches none of the blueprints seeded above, whose ids come from newId, in keeping with the
    // pause reason below.
    paused.blueprintId = QStringLiteral("bp-removed");
    paused.taskTitle = QStringLiteral("季度复盘");
    paused.rule["type"] = "MONTHLY_NTH_WEEKDAY";
    paused.rule["time"] = "10:00";
    paused.rule["nth"] = 1;
    paused.rule["weekday"] = 1;
    // Switched off together with a reason, so the pause can be told from a schedule that someone
    // simply turned off.
    paused.enabled = false;
    paused.pausedReason = QStringLiteral("BLUEPRINT_NOT_FOUND");
    paused.createdBy = owner.id;
    paused.createdAt = now;
    m_schedules.append(paused);
}

} // namespace orvane::test
