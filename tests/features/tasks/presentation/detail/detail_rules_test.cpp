// The texts and states the detail page derives from a task: blocked reasons,
// step notes, the next item, the gate path, the section headers, who sees
// which action, the banners and when the completion moment plays.
#include "features/tasks/application/task_detail_rules.h"

#include "core/errors/api_exception.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace detailpage;
using tasks::TaskDetailState;

// Builds an item that is free to confirm: permission given, nothing blocking set. A test then
// changes only the field it is about. The text is read as UTF-8 because it is Chinese; the id is
// plain Latin-1.
TaskItemView item(const char *id, ItemKind kind, const char *text, std::optional<QString> title = std::nullopt)
{
    TaskItemView i;
    i.id = QString::fromLatin1(id);
    i.kind = kind;
    i.content.text = QString::fromUtf8(text);
    i.content.title = title;
    i.canConfirm = true;
    return i;
}

ConfirmationView confirmation(const char *user)
{
    ConfirmationView c;
    // "c-" plus the user gives "c-me" for the user "me", the value the tests put into
    // myConfirmationId to mark an item as confirmed by the viewer.
    c.id = QStringLiteral("c-") + QString::fromLatin1(user);
    c.userId = QString::fromLatin1(user);
    c.displayName = QString::fromLatin1(user);
    return c;
}

// The defaults describe a published task in progress with its gates open, so a case that passes no
// gates is not held back by one.
TaskSnapshot task(QList<TaskItemView> items, TaskGates gates = {true, true, true})
{
    TaskSnapshot s;
    s.id = QStringLiteral("t1");
    s.orvaneId = QStringLiteral("o1");
    s.title = QStringLiteral("发布新版");
    s.lifecycleStatus = QStringLiteral("PUBLISHED");
    s.executionStatus = ExecutionStatus::inProgress;
    s.items = std::move(items);
    s.gates = gates;
    return s;
}

TEST(DetailItemLabel, UsesTheTrimmedTitleElseTheTextAndCutsAfterFourteenUnits)
{
    // A blank title counts as no title. The title is trimmed but the text is not, so its spaces
    // end up inside the label. Fourteen characters fit whole; with fifteen, the first fourteen
    // stay and an ellipsis follows.
    struct Case {
        std::optional<QString> title;
        const char *text;
        const char *label;
    } cases[] = {
        {QStringLiteral("  准备材料 "), "正文", "「准备材料」"},
        {QStringLiteral("   "), "  正文保持原样 ", "「  正文保持原样 」"},
        {std::nullopt, "一二三四五六七八九十一二三四", "「一二三四五六七八九十一二三四」"},
        {std::nullopt, "一二三四五六七八九十一二三四五", "「一二三四五六七八九十一二三四…」"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(itemLabel(item("i", ItemKind::action, c.text, c.title)), QString::fromUtf8(c.label)) << c.text;
}

TEST(DetailBlockedReason, TheFirstRuleThatAppliesGivesTheText)
{
    TaskItemView blocker = item("a0", ItemKind::action, "准备材料");
    TaskItemView plain = item("a1", ItemKind::action, "部署");
    // "Confirmed by me" takes both fields, the active confirmation and its id in myConfirmationId.
    TaskItemView doneByMe = plain;
    doneByMe.activeConfirmations = {confirmation("me")};
    doneByMe.myConfirmationId = QStringLiteral("c-me");
    // Someone else's confirmation leaves the item open to the viewer, so this case expects no
    // reason.
    TaskItemView cosign = plain;
    cosign.activeConfirmations = {confirmation("other")};
    TaskItemView noRight = plain;
    noRight.canConfirm = false;
    // "a0" is in the snapshot and "gone" is not. The text names the items it can find; when it
    // finds none, as in the next item, it falls back to a general sentence.
    TaskItemView waiting = plain;
    waiting.blockedBy = {QStringLiteral("a0"), QStringLiteral("gone")};
    TaskItemView waitingOnMissing = plain;
    waitingOnMissing.blockedBy = {QStringLiteral("gone")};
    TaskItemView final = item("f", ItemKind::finalConfirmation, "终");

    // Each case gets its own snapshot, changed in one place. The parameter is auto because every
    // lambda passed in has a type of its own.
    auto with = [&](auto change) {
        TaskSnapshot s = task({blocker, plain, final});
        change(s);
        return s;
    };
    struct Case {
        const char *name;
        TaskSnapshot snapshot;
        TaskItemView item;
        std::optional<QString> reason;
    } cases[] = {
        {"voided", with([](TaskSnapshot &s) { s.lifecycleStatus = QStringLiteral("CANCELLED"); }), plain,
         QStringLiteral("任务已作废，不能确认或撤销。")},
        {"completed", with([](TaskSnapshot &s) { s.executionStatus = ExecutionStatus::completed; }), plain,
         QStringLiteral("任务已完成，不能再确认。")},
        {"mine", with([](TaskSnapshot &) {}), doneByMe, QStringLiteral("该条目已确认。")},
        {"co-sign open", with([](TaskSnapshot &) {}), cosign, std::nullopt},
        {"preconditions open", with([](TaskSnapshot &s) { s.gates.preconditionsComplete = false; }), plain,
         QStringLiteral("需先完成全部前置条件。")},
        {"final not ready", with([](TaskSnapshot &s) { s.gates.finalReady = false; }), final,
         QStringLiteral("需先完成全部执行条目。")},
        {"free", with([](TaskSnapshot &) {}), plain, std::nullopt},
        {"no right", with([](TaskSnapshot &) {}), noRight, QStringLiteral("当前账号没有确认该条目的权限。")},
        {"blockers, unknown skipped", with([](TaskSnapshot &) {}), waiting, QStringLiteral("需先确认「准备材料」。")},
        {"blockers all unknown", with([](TaskSnapshot &) {}), waitingOnMissing, QStringLiteral("需先确认前序条目。")},
    };
    // No reason means the item can be confirmed. Comparing the optionals also keeps "no reason"
    // apart from an empty text.
    for (const Case &c : cases)
        EXPECT_EQ(blockedReason(c.snapshot, c.item), c.reason) << c.name;
}

TEST(DetailDependencyNote, NamesTheStepItsPredecessorsAndItsCompany)
{
    // These items make three levels of actions: a and b at the start, c and d one level on, e
    // alone at level 2. The precondition and the final item are there to show that they get no
    // note.
    TaskItemView a = item("a", ItemKind::action, "准备材料");
    TaskItemView b = item("b", ItemKind::action, "订场地");
    TaskItemView c = item("c", ItemKind::action, "布置");
    // The unknown "gone" is left out of c's note, which names only the item behind "a".
    c.dependsOn = {QStringLiteral("a"), QStringLiteral("gone")};
    c.dependencyLevel = 1;
    TaskItemView d = item("d", ItemKind::action, "彩排");
    d.dependsOn = {QStringLiteral("a"), QStringLiteral("b")};
    d.dependencyLevel = 1;
    TaskItemView orphan = item("e", ItemKind::action, "收尾");
    orphan.dependsOn = {QStringLiteral("gone")};
    // The step shown is the level plus one, so level 2 reads as step 3. Its only predecessor is
    // unknown, so the note calls it a start, and with nothing else on its level it names no
    // company.
    orphan.dependencyLevel = 2;
    TaskItemView p = item("p", ItemKind::precondition, "前置");
    TaskItemView f = item("f", ItemKind::finalConfirmation, "终");
    // The final item has a predecessor that does exist and still gets no note, so the answer
    // depends on its kind and not on a missing dependency.
    f.dependsOn = {QStringLiteral("a")};
    const TaskSnapshot s = task({p, a, b, c, d, orphan, f});

    struct Case {
        // A reference to the locals above, which outlive the table.
        const TaskItemView &item;
        std::optional<QString> note;
    } cases[] = {
        {a, QStringLiteral("第 1 步 · 起始，与另外 1 条同时进行")},
        {c, QStringLiteral("第 2 步 · 在「准备材料」之后，与另外 1 条同时进行")},
        {d, QStringLiteral("第 2 步 · 在「准备材料」「订场地」之后，与另外 1 条同时进行")},
        {orphan, QStringLiteral("第 3 步 · 起始")},
        {p, std::nullopt}, // no precondition depends on anything: a plain list
        {f, std::nullopt},
    };
    // For a the note counts one other item, which is b; p and f are in the same snapshot but are
    // not counted as its company.
    for (const Case &k : cases)
        EXPECT_EQ(dependencyNote(s, k.item), k.note) << k.item.id.toStdString();
}

TEST(DetailNextItem, IsTheFirstUnblockedItemStillOpenForMe)
{
    // p is done by me, a is blocked and f has only another person's confirmation. The search
    // passes over the first two and stops at f.
    TaskItemView p = item("p", ItemKind::precondition, "前置");
    p.activeConfirmations = {confirmation("me")};
    p.myConfirmationId = QStringLiteral("c-me");
    TaskItemView a = item("a", ItemKind::action, "部署");
    a.blockedBy = {QStringLiteral("p")};
    TaskItemView f = item("f", ItemKind::finalConfirmation, "终");
    f.activeConfirmations = {confirmation("other")}; // open for my co-signature
    EXPECT_EQ(nextActionableItemId(task({p, a, f})), QStringLiteral("f"));

    // The blocked list is taken as given: p was confirmed before as well, but a became available
    // only once its list was emptied. It then wins over f by its place in the task.
    a.blockedBy.clear();
    EXPECT_EQ(nextActionableItemId(task({p, a, f})), QStringLiteral("a"));

    // The same items as just before, so only the lifecycle status can explain why nothing is
    // offered.
    TaskSnapshot voided = task({p, a, f});
    voided.lifecycleStatus = QStringLiteral("CANCELLED");
    EXPECT_EQ(nextActionableItemId(voided), std::nullopt);
}

TEST(DetailGatePath, StationsFollowTheGatesAndTheFinalItem)
{
    TaskItemView p = item("p", ItemKind::precondition, "前置");
    TaskItemView a = item("a", ItemKind::action, "部署");
    TaskItemView f = item("f", ItemKind::finalConfirmation, "终");
    TaskItemView fDoneByOther = f;
    fDoneByOther.activeConfirmations = {confirmation("other")};

    // Counts and states come from different sources. In the "actions open" case the first station
    // is done because its gate is open, although its one item has no confirmation and the status
    // still reads 0/1.
    struct Case {
        const char *name;
        TaskSnapshot snapshot;
        const char *statuses[3];
        StationState states[3];
    } cases[] = {
        {"nothing done",
         task({p, a, f}, {false, false, false}),
         {"0/1", "0/1", "未开放"},
         {StationState::current, StationState::locked, StationState::locked}},
        {"actions open",
         task({p, a, f}, {true, false, false}),
         {"0/1", "0/1", "未开放"},
         {StationState::done, StationState::current, StationState::locked}},
        {"final ready",
         task({p, a, f}, {true, true, true}),
         {"0/1", "0/1", "待确认"},
         {StationState::done, StationState::done, StationState::current}},
        {"final done by another",
         task({p, a, fDoneByOther}, {true, true, true}),
         {"0/1", "0/1", "已确认"},
         {StationState::done, StationState::done, StationState::done}},
        {"no preconditions, no final",
         task({a}, {true, false, false}),
         {"无", "0/1", "未开放"},
         {StationState::done, StationState::current, StationState::locked}},
    };
    for (const Case &c : cases) {
        // Read in path order: preconditions, actions, final confirmation. The last station also
        // looks at the final item: with identical gates it is current without a confirmation and
        // done with one, whoever gave it.
        const auto stations = gateStations(c.snapshot);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(stations[i].status, QString::fromUtf8(c.statuses[i])) << c.name << " #" << i;
            EXPECT_EQ(stations[i].state, c.states[i]) << c.name << " #" << i;
        }
    }
    // The spoken name joins the station's title and its status with a space. With no preconditions
    // the status is a word, not 0/0.
    EXPECT_EQ(gateStations(task({a})).at(0).accessibleName(), QStringLiteral("前置条件 无"));
}

TEST(DetailSectionHeaders, CountsNotesAndCompleteness)
{
    TaskItemView a = item("a", ItemKind::action, "部署");
    TaskItemView f = item("f", ItemKind::finalConfirmation, "终");
    f.activeConfirmations = {confirmation("other")};

    // No items and closed gates, so both notes tell what has to be finished first.
    const TaskSnapshot empty = task({}, {false, false, false});
    EXPECT_EQ(actionHeader(empty).count(), QStringLiteral("0/0"));
    EXPECT_FALSE(actionHeader(empty).complete()) << "a section with nothing in it is never complete";
    EXPECT_EQ(actionHeader(empty).note, QStringLiteral("前置条件完成后解锁。"));
    EXPECT_EQ(finalHeader(empty).note, QStringLiteral("前置条件与执行条目全部完成后开放。"));
    // The final section counts one item even though this task has none, unlike the action section,
    // which reads 0/0.
    EXPECT_EQ(finalHeader(empty).count(), QStringLiteral("0/1"));

    // The default gates are open, so neither section has anything left to explain and both notes
    // are empty.
    TaskSnapshot ready = task({a, f});
    EXPECT_TRUE(finalHeader(ready).complete()) << "another person's confirmation counts as done";
    EXPECT_TRUE(finalHeader(ready).note.isEmpty());
    EXPECT_TRUE(actionHeader(ready).note.isEmpty());
    // Only the execution status changes here, so the note about frozen content comes from that and
    // not from the final item's confirmation.
    ready.executionStatus = ExecutionStatus::completed;
    EXPECT_EQ(finalHeader(ready).note, QStringLiteral("任务已完成，所有内容已冻结。"));
}

TEST(DetailActionFlags, WhoSeesWhichAction)
{
    // The columns up to canDelete are input, the four after it the expected flags. The admin row
    // has an urgent task but no clearUrgent, as the admin did not create it. The third row is the
    // second with the task completed, and it loses both creator flags.
    struct Case {
        const char *name;
        std::optional<OrvaneRole> role;
        const char *createdBy;
        const char *lifecycle;
        ExecutionStatus status;
        TaskPriority priority;
        bool canDelete;
        bool manager, creator, clearUrgent, deletable;
    } cases[] = {
        {"admin, not creator", OrvaneRole::admin, "u9", "PUBLISHED", ExecutionStatus::inProgress, TaskPriority::urgent,
         true, true, false, false, true},
        {"member creator, urgent", OrvaneRole::member, "me", "PUBLISHED", ExecutionStatus::inProgress,
         TaskPriority::urgent, false, false, true, true, false},
        {"creator, completed urgent", OrvaneRole::member, "me", "PUBLISHED", ExecutionStatus::completed,
         TaskPriority::urgent, false, false, false, false, false},
        {"owner, voided", OrvaneRole::owner, "me", "CANCELLED", ExecutionStatus::inProgress, TaskPriority::normal,
         false, false, false, false, false},
        {"nobody", OrvaneRole::member, "u9", "PUBLISHED", ExecutionStatus::notStarted, TaskPriority::normal, false,
         false, false, false, false},
    };
    for (const Case &c : cases) {
        TaskSnapshot s = task({});
        // The role is optional in the snapshot, though every row here sets one.
        s.myRole = c.role;
        s.createdBy = QString::fromLatin1(c.createdBy);
        s.lifecycleStatus = QString::fromLatin1(c.lifecycle);
        s.executionStatus = c.status;
        s.priority = c.priority;
        s.capabilities.canDelete = c.canDelete;
        // The second argument is the viewer's id. A row makes the viewer the creator by giving
        // "me" as createdBy.
        const ActionFlags f = actionFlags(s, QStringLiteral("me"));
        EXPECT_EQ(f.manager, c.manager) << c.name;
        EXPECT_EQ(f.creator, c.creator) << c.name;
        EXPECT_EQ(f.clearUrgent, c.clearUrgent) << c.name;
        EXPECT_EQ(f.deletable, c.deletable) << c.name;
        // clearUrgent is left out of the sum on purpose of the table: it is true in one row only,
        // and there the creator flag is true as well.
        EXPECT_EQ(f.any(), c.manager || c.creator || c.deletable) << c.name;
    }
    // Creator and viewer are both null strings here, so a plain comparison of the two would
    // wrongly match.
    TaskSnapshot s = task({});
    s.createdBy = QString();
    EXPECT_FALSE(actionFlags(s, QString()).creator) << "no signed-in user creates nothing";
}

TEST(DetailHeaderAndBanners, TagsShareEditAndBannerTexts)
{
    // One snapshot is changed step by step, so each check also depends on the settings above it.
    // Moving a block can change what it tests.
    TaskSnapshot s = task({});
    s.priority = TaskPriority::urgent;
    s.capabilities.canEditTask = true;
    s.lifecycleStatus = QStringLiteral("CANCELLED");
    EXPECT_EQ(statusTag(s).text, QStringLiteral("已作废"));
    EXPECT_TRUE(showsUrgentTag(s)) << "a voided urgent task keeps the tag";
    // The right to edit is granted above, but a voided task overrules it.
    EXPECT_FALSE(canEdit(s));
    // A reason made of spaces counts as none. A real one is shown as it was typed, so the leading
    // space in the next case stays in the sentence.
    s.cancelReason = QStringLiteral("  ");
    EXPECT_EQ(cancelledBannerText(s), QStringLiteral("记录仍可查看，但不能再确认或修改。"));
    s.cancelReason = QStringLiteral(" 重复创建");
    EXPECT_EQ(cancelledBannerText(s), QStringLiteral("原因： 重复创建。记录仍可查看，但不能再确认或修改。"));

    s.lifecycleStatus = QStringLiteral("PUBLISHED");
    s.executionStatus = ExecutionStatus::completed;
    EXPECT_EQ(statusTag(s).text, QStringLiteral("已完成"));
    // The priority is still urgent. Completing the task removes the tag, while voiding it above
    // did not.
    EXPECT_FALSE(showsUrgentTag(s));
    EXPECT_EQ(completedBannerText(s), QStringLiteral("任务已完成"));

    EXPECT_TRUE(canShare(s));
    // Sharing needs both a public task and a space. The two conditions are taken away one at a
    // time, with visibility restored in between.
    s.visibility = TaskVisibility::privateTask;
    EXPECT_FALSE(canShare(s));
    s.visibility = TaskVisibility::publicTask;
    s.orvaneId.reset();
    EXPECT_FALSE(canShare(s));
}

TEST(DetailErrorLines, AServiceErrorNamesItsCodeAndRequestAnythingElseItsType)
{
    // The line is built from the error's code and its request id. The status 404 and the text
    // "gone" do not appear in it.
    const auto api = errorLines(std::make_exception_ptr(
        ApiException(QStringLiteral("TASK_NOT_FOUND"), QStringLiteral("gone"), 404, QStringLiteral("r-7"))));
    EXPECT_EQ(api.detail, QStringLiteral("错误码 TASK_NOT_FOUND（r-7）"));
    EXPECT_FALSE(api.message.isEmpty());
    const auto other = errorLines(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_EQ(other.detail, QStringLiteral("异常类型 std::runtime_error"));
    // Only the ending is compared, because what stands before it depends on the error.
    EXPECT_TRUE(softBannerText(std::make_exception_ptr(std::runtime_error("boom")))
                    .endsWith(QStringLiteral("。当前显示的可能不是最新内容。")));
}

TEST(DetailAttachmentsExpiry, BeforeAndAfterTheTime)
{
    // A fixed time instead of the clock, so the two cases lie exactly one minute to either side of
    // it on every run.
    const Instant now = Instant{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1}};
    const auto before = attachmentsExpiry(now + std::chrono::minutes(1), now);
    // Only the prefix is checked; the rest is a formatted date whose text may depend on the
    // machine's time zone.
    EXPECT_TRUE(before.value.startsWith(QStringLiteral("至 ")));
    EXPECT_EQ(before.subtitle, QStringLiteral("到期后删除附件文件，任务和确认记录保留"));
    const auto after = attachmentsExpiry(now - std::chrono::minutes(1), now);
    EXPECT_EQ(after.value, QStringLiteral("已过期"));
    EXPECT_EQ(after.subtitle, QStringLiteral("附件文件已删除，任务和确认记录保留"));
}

TEST(DetailEvidence, AddingFollowsTheTaskTheItemAndTheConnection)
{
    TaskItemView open = item("a", ItemKind::action, "部署");
    TaskItemView mine = open;
    mine.activeConfirmations = {confirmation("me")};
    mine.myConfirmationId = QStringLiteral("c-me");
    TaskItemView withEvidence = mine;
    // Index 0 is valid because this item is a copy of `mine`, which has one confirmation. The
    // attachment on it stands for evidence already submitted.
    withEvidence.activeConfirmations[0].attachmentIds = {QStringLiteral("att-1")};
    TaskSnapshot s = task({open, mine});
    EXPECT_TRUE(evidenceCanAdd(s, open, true));
    EXPECT_FALSE(evidenceCanAdd(s, open, false)) << "offline";
    EXPECT_FALSE(evidenceCanAdd(s, mine, true)) << "already confirmed by me";
    // Nothing submitted, nothing staged and no right to add, so there is no reason to show the
    // panel. The next two checks add one reason each and switch the connection off, so adding
    // cannot be what makes it visible.
    EXPECT_FALSE(evidenceShown(s, mine, {}, true));
    EXPECT_TRUE(evidenceShown(s, withEvidence, {}, false)) << "submitted evidence is shown offline";
    EXPECT_TRUE(evidenceShown(s, open, {AttachmentMeta{}}, false)) << "staged evidence is shown offline";
    s.lifecycleStatus = QStringLiteral("CANCELLED");
    EXPECT_FALSE(evidenceCanAdd(s, open, true));
    s.lifecycleStatus = QStringLiteral("PUBLISHED");
    // Submitted and staged evidence are both passed here, yet the missing space outweighs them.
    s.orvaneId.reset();
    EXPECT_FALSE(evidenceShown(s, withEvidence, {AttachmentMeta{}}, true)) << "a direct task has no evidence";
}

TEST(DetailCompletionMoment, PlaysOnlyOnALiveTransitionToCompleted)
{
    TaskDetailState running;
    running.snapshot = task({});
    // A copy, so completing this state leaves `running` as it was. The two then differ only in
    // their execution status.
    TaskDetailState completed = running;
    completed.snapshot->executionStatus = ExecutionStatus::completed;
    TaskDetailState cachedRunning = running;
    cachedRunning.fromCache = true;
    // Has no snapshot yet, like a page that is still loading.
    TaskDetailState loading;

    EXPECT_TRUE(completionMomentDue(running, completed));
    EXPECT_FALSE(completionMomentDue(cachedRunning, completed)) << "the load that replaces a cached copy";
    EXPECT_FALSE(completionMomentDue(completed, completed)) << "already completed";
    EXPECT_FALSE(completionMomentDue(loading, completed)) << "opened completed";
    // The other direction: when the new state has no snapshot, there is no completion to
    // celebrate.
    EXPECT_FALSE(completionMomentDue(running, loading));
}

} // namespace
} // namespace orvane::test
