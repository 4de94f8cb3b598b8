// Task records: strict paths, lenient members, the done and gate rules, the
// list rows, timeline and revisions, and the timeline sentences.
#include "features/feature_fixture.h"
#include "features/tasks/api/task_revision_models.h"
#include "features/tasks/domain/task_model_copy.h"
#include "task_fixtures.h"

#include <algorithm>
#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

// The task text with one member replaced or removed (value empty: removed).
std::string withMember(const std::string &json, const std::string &key, const std::string &value)
{
    // The value is itself JSON text, so a string needs its own quotes, as in R"("DONE")". A key
    // the object lacks is added, which is how sourceBlueprint gets in. Text that does not parse to
    // an object throws.
    boost::json::object o = boost::json::parse(json).as_object();
    if (value.empty())
        o.erase(key);
    else
        o[key] = boost::json::parse(value);
    return boost::json::serialize(o);
}

TEST(TaskModels, MalformedTasksNameTheFirstBadField)
{
    const std::string task = taskJson();
    struct Case {
        const char *key;
        const char *value; // empty: removed
        const char *expected;
    };
    // A missing or badly typed member is reported by its path, an unknown enum value by a message
    // that quotes it. The numbers fail in different ways: 1e300 is far outside any integer type,
    // 2.5 has a fraction, and 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit
    // integer. Lower-case "precondition" is refused, so enum names are matched by case.
    const std::vector<Case> cases = {
        {"gates", "", "task.gates"},
        {"capabilities", "", "task.capabilities"},
        {"capabilities", R"({"canEditTask":true,"canChangeAssignees":true})", "capabilities.canConfirmAny"},
        {"sourceBlueprint", R"("bp1")", "task.sourceBlueprint"},
        {"executionStatus", R"("DONE")", "未知的执行状态：DONE"},
        {"myRole", R"("owner")", "未知的岚驿角色：owner"},
        {"taskVersion", "1e300", "task.taskVersion"},
        {"taskVersion", "2.5", "task.taskVersion"},
        {"lastEventSequence", "18446744073709551615", "task.lastEventSequence"},
        {"items", R"([{"id":"i1","kind":"precondition"}])", "未知的条目类型：precondition"},
        {"items", R"([1])", "task.items[0]"},
        {"attachments",
         R"([{"id":"a1","fileName":"x","mimeType":"m","byteSize":1,"uploadedBy":"u","createdAt":"2026-03-01T08:00:00Z"}])",
         "attachment.sha256"},
    };
    for (const Case &c : cases) {
        // The check is for containment, so a message may carry more text around the path.
        const QString message = readFailure(withMember(task, c.key, c.value), &TaskSnapshot::fromJson);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected)))
            << c.key << " " << c.value << ": " << message.toStdString();
    }
}

TEST(TaskModels, LenientMembersAndDerivedQueries)
{
    // The extra text opens with a comma because it follows the last member. The callback looks at
    // the parsed task, and an empty failure at the end means that parsing succeeded.
    const QString failure = readFailure(
        taskJson(R"(,"priority":"urgent","visibility":"private")"), &TaskSnapshot::fromJson, [](const TaskSnapshot &t) {
            // Unlike executionStatus, an unknown priority does not fail the task: "urgent" in
            // lower case falls back to normal, and "private" below falls back to public in the
            // same way.
            EXPECT_EQ(t.priority, TaskPriority::normal);
            EXPECT_EQ(t.scope, TaskScope::orvane);
            EXPECT_EQ(t.visibility, TaskVisibility::publicTask);
            // The fixture gives creator as the string "u1", which is dropped without an error.
            EXPECT_FALSE(t.creator);
            EXPECT_FALSE(t.capabilities.canDelete);
            // The fixture's list holds the number 3 and one object; the number is skipped.
            EXPECT_EQ(t.attachments.size(), 1);
            const TaskItemView &pre = t.items[0];
            EXPECT_TRUE(pre.dependsOn.isEmpty()); // a string, not a list
            EXPECT_EQ(pre.dependencyLevel, 0);    // not an integer
            EXPECT_EQ(pre.activeConfirmations[0].accountType, QStringLiteral("BOT"));
            EXPECT_EQ(pre.activeConfirmations[0].attachmentIds, QStringList{QStringLiteral("a1")});
            // The 7 in ["i1",7] is dropped and the valid id kept.
            EXPECT_EQ(t.items[1].dependsOn, QStringList{QStringLiteral("i1")});
            // Done rule: confirmations or the flag.
            EXPECT_TRUE(pre.isDone());
            EXPECT_TRUE(t.items[1].isDone());
            EXPECT_FALSE(t.items[2].isDone());
            EXPECT_EQ(t.confirmedPreconditions(), 1);
            EXPECT_EQ(t.confirmedActions(), 1);
            EXPECT_TRUE(pre.awaitingMyCosign());
            EXPECT_FALSE(t.items[2].awaitingMyCosign()); // nobody confirmed it
            EXPECT_EQ(t.finalConfirmation()->id, QStringLiteral("i3"));
            // The title is two spaces, so the summary passes over it and takes the text.
            EXPECT_EQ(t.items[1].content.summary(), QStringLiteral("做事"));
            // Unknown ids are skipped and repeated ones are not merged: "a1" counts twice and "zz"
            // not at all, which makes 2.
            EXPECT_EQ(t.attachmentsFor({"a1", "zz", "a1"}).size(), 2);
            // finalReady is true although i3 is unconfirmed, since it says that the final
            // confirmation may begin, not that it has been given.
            const TaskGates gates = TaskGates::computeFor(t.items);
            EXPECT_TRUE(gates.preconditionsComplete && gates.actionsComplete && gates.finalReady);
        });
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

TEST(TaskModels, GateRuleAndContentWriter)
{
    TaskItemView action;
    action.kind = ItemKind::action;
    TaskItemView pre;
    pre.kind = ItemKind::precondition;
    // With no items the preconditions count as complete, but the actions do not, so an empty task
    // is never ready for its final confirmation.
    EXPECT_EQ(TaskGates::computeFor({}), (TaskGates{true, false, false}));
    EXPECT_EQ(TaskGates::computeFor({pre}), (TaskGates{false, false, false}));
    action.confirmed = true;
    EXPECT_EQ(TaskGates::computeFor({action}), (TaskGates{true, true, true}));

    TaskContent content{QStringLiteral("  "), QStringLiteral("正文"), {}};
    EXPECT_EQ(content.summary(), QStringLiteral("正文"));
    // The blank title is written as it stands, though summary() ignored it, and the empty
    // attachment list is left out. The comparison is with exact text, so member order matters too.
    EXPECT_EQ(boost::json::serialize(content.toJson()), R"({"contentSchemaVersion":1,"title":"  ","text":"正文"})");
    content.title.reset();
    content.attachments = {QStringLiteral("a1")};
    // A title that is reset disappears from the output, and a list with entries is written after
    // the text.
    EXPECT_EQ(boost::json::serialize(content.toJson()),
              R"({"contentSchemaVersion":1,"text":"正文","attachments":["a1"]})");

    TaskItemView item;
    item.id = QStringLiteral("i");
    item.myConfirmationId = QStringLiteral("c1");
    // When a new value and the clear flag are both given, the clear flag wins.
    const TaskItemView cleared =
        copyWith(item, {.myConfirmationId = QStringLiteral("c2"), .clearMyConfirmation = true});
    EXPECT_FALSE(cleared.myConfirmationId);
    TaskSnapshot snapshot;
    snapshot.cancelReason = QStringLiteral("原因");
    // A field the patch does not name keeps its value.
    EXPECT_EQ(copyWith(snapshot, {.title = QStringLiteral("新")}).cancelReason, QStringLiteral("原因"));
}

// A snapshot's items are shared between its copies: a change through one copy
// leaves the other as it was, and the items it did not change stay shared.
TEST(TaskModels, ItemListCopiesOnlyWhatChanges)
{
    TaskItemList base;
    for (int i = 0; i < 70; ++i) { // more than two blocks
        TaskItemView item;
        item.id = QStringLiteral("i%1").arg(i);
        base.append(item);
    }
    auto ids = [](const TaskItemList &l) {
        QStringList out;
        for (const TaskItemView &i : l)
            out << i.id;
        return out;
    };
    const QStringList before = ids(base);
    struct Case {
        const char *name;
        std::function<void(TaskItemList &)> change;
        QStringList after;
        // For 70 items a changed one leaves 69 shared, and an append leaves all 70. The ids ending
        // in 9 run from i9 to i69, seven in all, so removing them leaves 63.
        int shared; // items of the copy still stored with base's
    } cases[] = {
        {"change one", [](TaskItemList &l) { l[40].id = QStringLiteral("x"); },
         [&] {
             // Built from the ids taken before any change, so the expectation does not depend on
             // the list under test.
             QStringList a = before;
             a[40] = QStringLiteral("x");
             return a;
         }(),
         69},
        {"append", [](TaskItemList &l) { l.append(TaskItemView{}); }, before + QStringList{QString()}, 70},
        {"remove", [](TaskItemList &l) { l.removeAt(0); }, before.mid(1), 69},
        {"remove if", [](TaskItemList &l) { l.removeIf([](const TaskItemView &i) { return i.id.endsWith(u'9'); }); },
         [&] {
             QStringList a = before;
             a.removeIf([](const QString &id) { return id.endsWith(u'9'); });
             return a;
         }(),
         63},
        {"permute",
         [](TaskItemList &l) {
             // The argument lists source positions in their new order, and positions not named are
             // left out: {69, 0} yields i69 and i0, both still shared.
             l = l.permuted({69, 0});
         },
         {QStringLiteral("i69"), QStringLiteral("i0")},
         2},
    };
    for (const Case &c : cases) {
        TaskItemList copy = base;
        c.change(copy);
        EXPECT_EQ(ids(copy), c.after) << c.name;
        EXPECT_EQ(ids(base), before) << c.name;
        // This asks about the list as a whole, which stops being shared after any change, even
        // when its items still are.
        EXPECT_FALSE(copy.isSharedWith(base)) << c.name;
        int shared = 0;
        // Every pair is compared because a removal or a permutation moves items to other
        // positions. Each base item has its own place, so an item of the copy can match once at
        // most.
        for (qsizetype i = 0; i < copy.size(); ++i)
            for (qsizetype j = 0; j < base.size(); ++j)
                shared += copy.sharesItem(i, base, j);
        EXPECT_EQ(shared, c.shared) << c.name;
    }
    const TaskItemList same = base;
    EXPECT_TRUE(same.isSharedWith(base));
    // Subtracting the iterators gives the position, so this covers iteration and distance as well
    // as the search.
    EXPECT_EQ(std::find_if(base.begin(), base.end(), [](const TaskItemView &i) { return i.id == u"i33"; }) -
                  base.begin(),
              33);
}

TEST(TaskModels, RowsTimelineAndRevisions)
{
    // The row has no lifecycleStatus, which is then read as PUBLISHED. It is marked URGENT but
    // also carries a deletedAt, and it does not count as active urgent.
    const std::string row =
        R"({"id":"t","title":"T","description":"","executionStatus":"NOT_STARTED","taskVersion":1,)"
        R"("updatedAt":"2026-03-01T08:00:00Z","counts":{"preconditionsTotal":1,"preconditionsConfirmed":0,)"
        R"("actionsTotal":1,"actionsConfirmed":0,"finalConfirmed":false},"assignees":[],)"
        R"("isAssignedToMe":true,"priority":"URGENT","deletedAt":"2026-03-02T08:00:00Z"})";
    EXPECT_TRUE(readFailure(row, &TaskListItem::fromJson, [](const TaskListItem &r) {
                    EXPECT_EQ(r.lifecycleStatus, QStringLiteral("PUBLISHED"));
                    EXPECT_FALSE(r.isActiveUrgent());
                }).isEmpty());
    // Counts are strict: leaving out finalConfirmed fails the whole row, and the message names the
    // nested member.
    EXPECT_TRUE(
        readFailure(
            withMember(row, "counts",
                       R"({"preconditionsTotal":1,"preconditionsConfirmed":0,"actionsTotal":1,"actionsConfirmed":0})"),
            &TaskListItem::fromJson)
            .contains("counts.finalConfirmed"));
    // The string "7" is refused here as a paging value, while the revision page further down reads
    // the same string as no value and still parses.
    EXPECT_TRUE(readFailure(R"({"events":[],"nextBeforeSequence":"7"})", &TimelinePage::fromJson)
                    .contains("timeline.nextBeforeSequence"));
    EXPECT_TRUE(readFailure(R"({"events":[{"eventId":"e"}]})", &TimelinePage::fromJson).contains("event.sequence"));
    EXPECT_TRUE(
        readFailure(
            R"({"itemId":"i","kind":"ACTION","currentVersion":2,"revisions":[],"hasMore":false,"nextBeforeVersion":"7"})",
            &TaskItemRevisionPage::fromJson, [](const TaskItemRevisionPage &p) { EXPECT_FALSE(p.nextBeforeVersion); })
            .isEmpty());
    EXPECT_EQ(TaskListQuery({QStringLiteral("__my_all__"), TaskView::mine}).toString(),
              QStringLiteral("TaskListQuery(__my_all__, mine)"));
}

// Payload and summary must each be the text of a JSON object, or as_object throws. With actor
// false the event names nobody.
TimelineEvent event(const char *type, const char *payload, const char *summary, bool actor = true)
{
    TimelineEvent e;
    e.type = QString::fromLatin1(type);
    e.payload = boost::json::parse(payload).as_object();
    e.summary = boost::json::parse(summary).as_object();
    if (actor)
        e.actor = TimelineActor{QStringLiteral("阿林"), std::nullopt};
    return e;
}

TEST(TaskModels, TimelineSentences)
{
    struct Case {
        TimelineEvent event;
        const char *expected;
    };
    // A sentence draws on both objects: in the first ITEM_MODIFIED case the old version comes from
    // the summary and the new one from the payload. Details that cannot be used are left out and
    // the rest still reads well: an item count of 0, a version of 1e300, a blank reason, and the
    // blank and numeric entries among the dependency texts. A schedule name or actorDisplayName
    // takes the place of the actor, and an event with no actor is credited to 系统.
    const std::vector<Case> cases = {
        {event("TASK_PUBLISHED", R"({"title":" 周报 ","itemCount":3,"priority":"URGENT"})",
               R"({"scheduleName":"每周"})"),
         "周期计划「每周」自动发布了任务「周报」，共 3 项条目，并标记为紧急"},
        {event("TASK_PUBLISHED", R"({"title":"周报","itemCount":0})", R"({})"), "阿林 发布了任务「周报」"},
        {event("TASK_UPDATED", R"({"previousTitle":"旧","title":"新"})",
               R"({"changed":{"title":true,"description":true}})"),
         "阿林 将任务标题从「旧」改为「新」，并更新了任务说明"},
        {event("TASK_UPDATED", R"({})", R"({"changed":{"description":true}})"), "阿林 更新了任务说明"},
        {event("ITEM_MODIFIED", R"({"toVersion":3})", R"({"fromVersion":2,"itemText":"甲","previousText":"甲"})"),
         "阿林 修改了条目「甲」（第 2 版 → 第 3 版）"},
        {event("ITEM_MODIFIED", R"({"invalidatedConfirmations":2})", R"({"itemText":"乙","previousText":"甲"})"),
         "阿林 将条目「甲」改为「乙」，原有 2 个确认随之失效，需要重新确认"},
        {event("ITEM_MODIFIED", R"({"fromVersion":1e300,"toVersion":2})", R"({"itemText":"乙"})"),
         "阿林 修改了条目「乙」"},
        {event("ITEM_REORDERED", R"({"kind":"ACTION"})", R"({})"), "阿林 调整了执行条目的顺序"},
        {event("ITEM_REORDERED", R"({"kind":"OTHER"})", R"({})"), "阿林 调整了条目的顺序"},
        {event("ITEM_REORDERED", R"({"kind":null})", R"({})"), "阿林 调整了条目顺序"},
        {event("ITEM_CONFIRMED", R"({"attachmentIds":["a","b"]})", R"({"itemText":"验收"})"),
         "阿林 确认了「验收」，并附上 2 份凭证"},
        {event("ITEM_DEPENDENCIES_CHANGED", R"({})", R"({"itemText":"乙","dependsOnTexts":["甲"," ",3,"丙"]})"),
         "阿林 设定「乙」需在「甲」、「丙」确认后进行"},
        {event("TASK_ASSIGNEE_ADDED", R"({"userId":"u9"})", R"({})"), "阿林 将 小周 加为负责人"},
        {event("TASK_CANCELLED", R"({"reason":"   "})", R"({})"), "阿林 作废了任务"},
        {event("TASK_CANCELLED", R"({"reason":"改期"})", R"({"reason":null})"), "阿林 作废了任务，原因：改期"},
        {event("TASK_PRIORITY_CHANGED", R"({"priority":"URGENT"})", R"({})"), "阿林 将任务标记为紧急"},
        {event("TASK_COMPLETED", R"({})", R"({})"), "全部条目已确认，任务完成"},
        {event("ITEM_ADDED", R"({"kind":"PRECONDITION"})", R"({"itemText":"x"})", false), "系统 新增了前置条件「x」"},
        {event("SOMETHING_NEW", R"({})", R"({"actorDisplayName":"小满"})"), "小满 更新了任务"},
    };
    // Only u9 has a name here; other ids return nullopt, as they would for an unknown user.
    const auto resolve = [](const QString &id) -> std::optional<QString> {
        return id == QLatin1String("u9") ? std::optional<QString>(QStringLiteral("小周")) : std::nullopt;
    };
    for (const Case &c : cases)
        EXPECT_EQ(timelineEventSummary(c.event, resolve).toStdString(), std::string(c.expected))
            << c.event.type.toStdString();
}

} // namespace
