/*
 * Turns decoded JSON of task lists, timelines and item revisions into value records, merges
 * partial changes into a list row, and words timeline events as Chinese sentences. Each fromJson
 * wraps its object in JsonFields, reads members by key along with a dotted path that names the
 * member, and hands nested objects to the smaller records' own fromJson. A timeline event keeps
 * its payload and summary as raw boost objects, and timelineEventSummary digs in them later
 * through the tolerant helpers of the anonymous namespace, which answer with nothing when a member
 * is absent or of the wrong type. No mutable state is shared between the functions.
 */
#include "features/tasks/api/task_revision_models.h"

#include "core/json/json_convert.h"
#include "features/attachments/api/json_rules.h"

#include <cmath>

namespace orvane {

TaskCounts TaskCounts::fromJson(JsonObject o)
{
    JsonFields f(o);
    TaskCounts c;
    c.preconditionsTotal = jsonInt(f["preconditionsTotal"], "counts.preconditionsTotal");
    c.preconditionsConfirmed = jsonInt(f["preconditionsConfirmed"], "counts.preconditionsConfirmed");
    c.actionsTotal = jsonInt(f["actionsTotal"], "counts.actionsTotal");
    c.actionsConfirmed = jsonInt(f["actionsConfirmed"], "counts.actionsConfirmed");
    c.finalConfirmed = jsonBool(f["finalConfirmed"], "counts.finalConfirmed");
    return c;
}

bool TaskListItem::isActiveUrgent() const
{
    // The lifecycle must be exactly PUBLISHED, so a state unknown here also turns the row off.
    // deletedAt is tested on its own, because a row can carry a deletion time while its lifecycle
    // still reads PUBLISHED.
    return priority == TaskPriority::urgent && executionStatus != ExecutionStatus::completed && !isCancelled() &&
           !deletedAt && lifecycleStatus == QLatin1String("PUBLISHED");
}

TaskListItem TaskListItem::fromJson(JsonObject o)
{
    JsonFields f(o);
    TaskListItem t;
    t.id = jsonString(f["id"], "task.id");
    t.orvaneId = jsonStringOrNull(f["orvaneId"], "task.orvaneId");
    t.orvaneName = jsonStringOrNull(f["orvaneName"], "task.orvaneName");
    t.scope = parseTaskScope(f["scope"]);
    t.visibility = parseTaskVisibility(f["visibility"]);
    t.title = jsonString(f["title"], "task.title");
    t.description = jsonString(f["description"], "task.description");
    t.executionStatus = parseExecutionStatus(f["executionStatus"]);
    t.taskVersion = jsonInt(f["taskVersion"], "task.taskVersion");
    t.completedAt = jsonDateTimeOrNull(f["completedAt"], "task.completedAt");
    t.updatedAt = jsonDateTime(f["updatedAt"], "task.updatedAt");
    t.counts = TaskCounts::fromJson(jsonMap(f["counts"], "task.counts"));
    t.assignees = jsonObjectList(f["assignees"], "task.assignees", &AssigneeView::fromJson);
    t.isAssignedToMe = jsonBool(f["isAssignedToMe"], "task.isAssignedToMe");
    t.priority = parseTaskPriority(f["priority"]);
    // When looseString yields no value the row counts as PUBLISHED, the same default as the
    // field's, so it can still pass isActiveUrgent.
    t.lifecycleStatus = looseString(f["lifecycleStatus"]).value_or(QStringLiteral("PUBLISHED"));
    t.cancelledAt = jsonDateTimeOrNull(f["cancelledAt"], "task.cancelledAt");
    t.deletedAt = jsonDateTimeOrNull(f["deletedAt"], "task.deletedAt");
    t.purgeAt = jsonDateTimeOrNull(f["purgeAt"], "task.purgeAt");
    return t;
}

TaskListItem copyWith(const TaskListItem &row, const TaskListItemChanges &c)
{
    // Starting from a full copy keeps the fields that the changes have no place for, such as
    // counts, isAssignedToMe, deletedAt and purgeAt, even though the version moves on.
    TaskListItem t = row;
    t.taskVersion = c.taskVersion;
    t.updatedAt = c.updatedAt;
    if (c.title)
        t.title = *c.title;
    if (c.description)
        t.description = *c.description;
    if (c.executionStatus)
        t.executionStatus = *c.executionStatus;
    // The optional itself is assigned here, not its content. An empty one means "not given", so
    // this merge can set a completion time but cannot clear one; cancelledAt below works the same
    // way.
    if (c.completedAt)
        t.completedAt = c.completedAt;
    // A given but empty list removes all assignees; an absent one keeps those of the row.
    if (c.assignees)
        t.assignees = *c.assignees;
    if (c.priority)
        t.priority = *c.priority;
    if (c.lifecycleStatus)
        t.lifecycleStatus = *c.lifecycleStatus;
    if (c.cancelledAt)
        t.cancelledAt = c.cancelledAt;
    return t;
}

TaskListPage TaskListPage::fromJson(JsonObject o)
{
    JsonFields f(o);
    TaskListPage p;
    p.items = jsonObjectList(f["items"], "taskList.items", &TaskListItem::fromJson);
    p.nextCursor = jsonStringOrNull(f["nextCursor"], "taskList.nextCursor");
    return p;
}

QString taskViewWire(TaskView v)
{
    return v == TaskView::mine ? QStringLiteral("mine") : QStringLiteral("all");
}
QString taskViewLabel(TaskView v)
{
    return v == TaskView::mine ? QStringLiteral("我的任务") : QStringLiteral("全部任务");
}

QString taskListScopeWire(TaskListScope s)
{
    switch (s) {
    case TaskListScope::current:
        return QStringLiteral("current");
    case TaskListScope::completed:
        return QStringLiteral("completed");
    case TaskListScope::receipts:
        return QStringLiteral("receipts");
    case TaskListScope::deleted:
        return QStringLiteral("deleted");
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new scope has no wire name.
    return QStringLiteral("current");
}

QString TaskListQuery::toString() const
{
    // For the id "s1" and the view mine this gives "TaskListQuery(s1, mine)".
    return QStringLiteral("TaskListQuery(") + orvaneId + QStringLiteral(", ") + taskViewWire(view) + QLatin1Char(')');
}

TimelineActor TimelineActor::fromJson(JsonObject o)
{
    JsonFields f(o);
    // The id goes through jsonString but is then dropped, so a TimelineActor holds nothing beyond
    // a name and an avatar to tell actors apart.
    TimelineActor a;
    (void)jsonString(f["id"], "actor.id");
    a.displayName = jsonString(f["displayName"], "actor.displayName");
    a.avatarPreset = looseString(f["avatarPreset"]);
    return a;
}

TimelineEvent TimelineEvent::fromJson(JsonObject o)
{
    JsonFields f(o);
    // eventId, taskVersion and itemId go through their readers below, but the record has no fields
    // for them. Of the event's numbers, sequence is the one that is kept.
    TimelineEvent e;
    (void)jsonString(f["eventId"], "event.eventId");
    e.sequence = jsonInt(f["sequence"], "event.sequence");
    (void)jsonInt(f["taskVersion"], "event.taskVersion");
    e.type = jsonString(f["type"], "event.type");
    // Without an actor the field stays empty, and timelineEventSummary then needs a name in the
    // summary or falls back to "系统".
    if (const auto actor = jsonMapOrNull(f["actor"], "event.actor"))
        e.actor = TimelineActor::fromJson(*actor);
    (void)jsonStringOrNull(f["itemId"], "event.itemId");
    e.occurredAt = jsonDateTime(f["occurredAt"], "event.occurredAt");
    // The members of payload and summary differ by event type, so both stay untyped here and are
    // interpreted when the sentence is built.
    e.payload = toBoostObject(jsonMap(f["payload"], "event.payload"));
    e.summary = toBoostObject(jsonMap(f["summary"], "event.summary"));
    return e;
}

TimelinePage TimelinePage::fromJson(JsonObject o)
{
    JsonFields f(o);
    TimelinePage p;
    p.events = jsonObjectList(f["events"], "timeline.events", &TimelineEvent::fromJson);
    p.nextBeforeSequence = jsonIntOrNull(f["nextBeforeSequence"], "timeline.nextBeforeSequence");
    return p;
}

RevisionAuthor RevisionAuthor::fromJson(JsonObject o)
{
    JsonFields f(o);
    RevisionAuthor a;
    (void)jsonString(f["id"], "revision.author.id");
    a.displayName = jsonString(f["displayName"], "revision.author.displayName");
    a.avatarPreset = looseString(f["avatarPreset"]);
    return a;
}

TaskItemRevision TaskItemRevision::fromJson(JsonObject o)
{
    JsonFields f(o);
    TaskItemRevision r;
    r.version = jsonInt(f["version"], "revision.version");
    r.content = TaskContent::fromJson(jsonMap(f["content"], "revision.content"));
    (void)jsonInt(f["contentSchemaVersion"], "revision.contentSchemaVersion");
    r.author = RevisionAuthor::fromJson(jsonMap(f["author"], "revision.author"));
    r.changedAt = jsonDateTime(f["changedAt"], "revision.changedAt");
    r.changeReason = looseString(f["changeReason"]);
    r.isCurrent = jsonBool(f["isCurrent"], "revision.isCurrent");
    return r;
}

TaskItemRevisionPage TaskItemRevisionPage::fromJson(JsonObject o)
{
    JsonFields f(o);
    TaskItemRevisionPage p;
    p.itemId = jsonString(f["itemId"], "revisions.itemId");
    p.kind = parseItemKind(f["kind"], "revisions.kind");
    p.currentVersion = jsonInt(f["currentVersion"], "revisions.currentVersion");
    p.revisions = jsonObjectList(f["revisions"], "revisions.revisions", &TaskItemRevision::fromJson);
    p.hasMore = jsonBool(f["hasMore"], "revisions.hasMore");
    // hasMore and this version are read independently and not checked against each other, so test
    // the optional before using it, even when hasMore is true.
    p.nextBeforeVersion = looseInt(f["nextBeforeVersion"]);
    return p;
}

// ---- timeline sentences ----

namespace {

// Holds bare pointers to string literals, which lets the table be constexpr. The labels are
// decoded as UTF-8 by timelineTypeLabel, so they must be stored in that encoding.
struct TypeLabel {
    const char *type;
    const char *label;
};
// Searched from the top by exact, case-sensitive match, so the order of the rows has no effect as
// long as the types stay distinct.
constexpr TypeLabel kTypeLabels[] = {
    {"TASK_PUBLISHED", "发布任务"},
    {"TASK_UPDATED", "修改任务"},
    {"ITEM_ADDED", "新增条目"},
    {"ITEM_MODIFIED", "修改条目"},
    {"ITEM_REMOVED", "删除条目"},
    {"ITEM_REORDERED", "调整顺序"},
    {"ITEM_CONFIRMED", "确认条目"},
    {"ITEM_CONFIRMATION_REVOKED", "撤销确认"},
    {"TASK_ASSIGNEE_ADDED", "新增指派"},
    {"TASK_ASSIGNEE_REMOVED", "移除指派"},
    {"TASK_COMPLETED", "任务完成"},
    {"TASK_CANCELLED", "作废任务"},
    {"TASK_PRIORITY_CHANGED", "调整紧急程度"},
    {"ITEM_DEPENDENCIES_CHANGED", "调整依赖"},
    {"TASK_DELETED", "删除任务"},
    {"TASK_RESTORED", "恢复任务"},
};

// Null when the key is absent, but a JSON null still comes back as a value; use given() where the
// two must count alike. The pointer leads into the object and is good only while that object lives
// unchanged.
const boost::json::value *member(const boost::json::object &o, const char *key)
{
    return o.if_contains(key);
}

// The member when present and not null.
const boost::json::value *given(const boost::json::object &o, const char *key)
{
    const boost::json::value *v = o.if_contains(key);
    return v && !v->is_null() ? v : nullptr;
}

// Accepts JSON strings alone: a number or a null gives no text instead of being converted. The
// size is passed along because a boost string may contain NUL characters.
std::optional<QString> textOf(const boost::json::value *v)
{
    if (!v || !v->is_string())
        return std::nullopt;
    const auto &s = v->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Treats "" like a missing member so that a caller can go on to its fallback. Text of blanks alone
// still passes here, whereas quoted() drops it.
std::optional<QString> nonEmptyText(const boost::json::value *v)
{
    auto t = textOf(v);
    if (t && t->isEmpty())
        return std::nullopt;
    return t;
}

// An integral JSON number that an int64 holds.
std::optional<qint64> integerOf(const boost::json::value *v)
{
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->get_int64();
    // A number can be held unsigned even when it is small. Up to 9223372036854775807 it is
    // converted; above that there is no result, since the cast would turn it negative.
    if (v->is_uint64()) {
        const auto u = v->get_uint64();
        if (u <= quint64(std::numeric_limits<qint64>::max()))
            return qint64(u);
        return std::nullopt;
    }
    if (v->is_double()) {
        const double d = v->get_double();
        // A whole number written as 3.0 counts as 3, while 3.5 gives nothing. The upper bound is
        // strict because 9223372036854775808.0 is an exact double that is one past the largest
        // qint64, and converting it would be undefined; the lower bound itself still fits.
        if (std::isfinite(d) && d == std::round(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return qint64(d);
    }
    return std::nullopt;
}

// Gives an empty string for missing or blank text, so a sentence can append the result without a
// test and never shows empty brackets. " abc " becomes 「abc」.
QString quoted(const boost::json::value *v)
{
    const auto t = textOf(v);
    if (!t || t->trimmed().isEmpty())
        return QString();
    return QStringLiteral("「") + t->trimmed() + QStringLiteral("」");
}

// A missing kind, one that is not a string and one that itemKindFromWire does not know all end in
// the generic word, so the sentence still reads well.
QString kindLabel(const boost::json::object &payload)
{
    if (const auto wire = textOf(member(payload, "kind"))) {
        if (const auto kind = itemKindFromWire(*wire))
            return itemKindLabel(*kind);
    }
    return QStringLiteral("条目");
}

// A null object is allowed, which spares the caller a check. Only the JSON boolean true counts; 1
// and "true" do not.
bool isTrue(const boost::json::object *o, const char *key)
{
    if (!o)
        return false;
    const boost::json::value *v = o->if_contains(key);
    return v && v->is_bool() && v->get_bool();
}

} // namespace

QString timelineTypeLabel(const QString &type)
{
    for (const TypeLabel &row : kTypeLabels) {
        if (type == QLatin1String(row.type))
            return QString::fromUtf8(row.label);
    }
    return QStringLiteral("更新了任务");
}

QString timelineEventSummary(const TimelineEvent &event,
                             const std::function<std::optional<QString>(const QString &)> &resolve)
{
    // S and P are references into the event, read in place. Each event type has its own branch
    // that returns, and most details are optional pieces that stay empty when their member is
    // missing, which shortens the sentence instead of breaking it.
    const boost::json::object &S = event.summary;
    const boost::json::object &P = event.payload;
    QString actor;
    // The name recorded in the summary wins over the one in event.actor; "系统" stands in when the
    // event has neither.
    if (const auto name = nonEmptyText(member(S, "actorDisplayName")))
        actor = *name;
    else if (event.actor)
        actor = event.actor->displayName;
    else
        actor = QStringLiteral("系统");
    // Prepared once for the item branches. It may be empty, so a branch whose wording depends on
    // the text has to test it first.
    const QString itemText = quoted(member(S, "itemText"));
    const QString &type = event.type;

    // Prefers the name in the summary and asks resolve only when that is missing or empty. resolve
    // is an empty function by default, and calling that would throw, hence the test. No name leads
    // to the "一位负责人" wording.
    auto assigneeName = [&]() -> std::optional<QString> {
        if (const auto name = nonEmptyText(member(S, "displayName")))
            return name;
        if (const auto userId = textOf(member(P, "userId"))) {
            if (resolve)
                return resolve(*userId);
        }
        return std::nullopt;
    };
    // A null in the first object counts as absent, so with fromVersion null in P and 2 in S the
    // call (P, S) finds 2. The second object's member may itself be null, which textOf and
    // integerOf turn into no value.
    auto firstGiven = [](const boost::json::object &a, const boost::json::object &b,
                         const char *key) -> const boost::json::value * {
        if (const auto *v = given(a, key))
            return v;
        return member(b, key);
    };

    if (type == QLatin1String("TASK_PUBLISHED")) {
        const QString title = quoted(member(P, "title"));
        QString count;
        const auto n = integerOf(member(P, "itemCount"));
        // A count of 0 is left out like a missing one; 5 gives "，共 5 项条目".
        if (n && *n > 0)
            count = QStringLiteral("，共 ") + QString::number(*n) + QStringLiteral(" 项条目");
        const auto priority = textOf(member(P, "priority"));
        const QString urgent =
            priority && *priority == QLatin1String("URGENT") ? QStringLiteral("，并标记为紧急") : QString();
        // A schedule name replaces the actor altogether: the sentence then says that the periodic
        // plan published the task, whoever the event names.
        if (const auto schedule = nonEmptyText(member(S, "scheduleName")))
            return QStringLiteral("周期计划「") + *schedule + QStringLiteral("」自动发布了任务") + title + count +
                   urgent;
        return actor + QStringLiteral(" 发布了任务") + title + count + urgent;
    }
    if (type == QLatin1String("TASK_UPDATED")) {
        const boost::json::value *changedValue = member(S, "changed");
        // changed stays null unless the summary holds an object there; isTrue then answers false
        // for both flags and the sentence is the general "修改了任务信息".
        const boost::json::object *changed =
            changedValue && changedValue->is_object() ? &changedValue->get_object() : nullptr;
        const bool description = isTrue(changed, "description");
        if (!isTrue(changed, "title"))
            return actor + (description ? QStringLiteral(" 更新了任务说明") : QStringLiteral(" 修改了任务信息"));
        // With both flags set the title leads and the description follows as a tail, so one
        // sentence covers both changes.
        const QString tail = description ? QStringLiteral("，并更新了任务说明") : QString();
        const QString previous = quoted(member(P, "previousTitle"));
        const QString title = quoted(member(P, "title"));
        // The "from … to …" form needs both titles. With either one missing or blank, the shorter
        // sentence is used.
        if (!previous.isEmpty() && !title.isEmpty())
            return actor + QStringLiteral(" 将任务标题从") + previous + QStringLiteral("改为") + title + tail;
        return actor + QStringLiteral(" 修改了任务标题") + tail;
    }
    if (type == QLatin1String("ITEM_ADDED"))
        return actor + QStringLiteral(" 新增了") + kindLabel(P) + itemText;
    if (type == QLatin1String("ITEM_MODIFIED")) {
        const QString previous = quoted(member(S, "previousText"));
        const auto from = integerOf(firstGiven(P, S, "fromVersion"));
        const auto to = integerOf(firstGiven(P, S, "toVersion"));
        // Both ends are needed: 2 and 3 give "（第 2 版 → 第 3 版）", and with one of them missing the
        // versions are left out.
        QString versions;
        if (from && to)
            versions = QStringLiteral("（第 ") + QString::number(*from) + QStringLiteral(" 版 → 第 ") +
                       QString::number(*to) + QStringLiteral(" 版）");
        const auto lost = integerOf(firstGiven(P, S, "invalidatedConfirmations"));
        QString invalidated;
        if (lost && *lost > 0)
            invalidated =
                QStringLiteral("，原有 ") + QString::number(*lost) + QStringLiteral(" 个确认随之失效，需要重新确认");
        // The quoted forms are compared, so texts that differ merely in surrounding blanks count
        // as equal, and the sentence does not claim a change from a text to itself.
        if (!previous.isEmpty() && !itemText.isEmpty() && previous != itemText)
            return actor + QStringLiteral(" 将条目") + previous + QStringLiteral("改为") + itemText + versions +
                   invalidated;
        return actor + QStringLiteral(" 修改了条目") + itemText + versions + invalidated;
    }
    if (type == QLatin1String("ITEM_REMOVED"))
        return actor + QStringLiteral(" 删除了") + kindLabel(P) + itemText;
    if (type == QLatin1String("ITEM_REORDERED")) {
        // A null kind counts as absent and gives the general sentence. An unknown kind passes this
        // test and is worded through kindLabel's fallback as "条目的顺序".
        if (!given(P, "kind"))
            return actor + QStringLiteral(" 调整了条目顺序");
        return actor + QStringLiteral(" 调整了") + kindLabel(P) + QStringLiteral("的顺序");
    }
    if (type == QLatin1String("ITEM_CONFIRMED")) {
        QString evidence;
        // Just the number of attachments matters here. A missing, non-array or empty member adds
        // no evidence clause.
        const boost::json::value *ids = member(P, "attachmentIds");
        if (ids && ids->is_array() && !ids->get_array().empty())
            evidence =
                QStringLiteral("，并附上 ") + QString::number(ids->get_array().size()) + QStringLiteral(" 份凭证");
        if (!itemText.isEmpty())
            return actor + QStringLiteral(" 确认了") + itemText + evidence;
        return actor + QStringLiteral(" 确认了一个条目") + evidence;
    }
    if (type == QLatin1String("ITEM_DEPENDENCIES_CHANGED")) {
        QStringList names;
        const boost::json::value *texts = member(S, "dependsOnTexts");
        if (texts && texts->is_array()) {
            for (const boost::json::value &v : texts->get_array()) {
                // Entries that are not strings or are blank are skipped, so the names can be fewer
                // than the entries. Two usable ones are joined as 「A」、「B」.
                const auto t = textOf(&v);
                if (t && !t->trimmed().isEmpty())
                    names.append(QStringLiteral("「") + t->trimmed() + QStringLiteral("」"));
            }
        }
        if (names.isEmpty())
            return actor + QStringLiteral(" 取消了") + itemText +
                   QStringLiteral("的前序依赖，它现在可以与同组条目并行");
        return actor + QStringLiteral(" 设定") + itemText + QStringLiteral("需在") + names.join(QStringLiteral("、")) +
               QStringLiteral("确认后进行");
    }
    if (type == QLatin1String("ITEM_CONFIRMATION_REVOKED")) {
        if (!itemText.isEmpty())
            return actor + QStringLiteral(" 撤销了对") + itemText + QStringLiteral("的确认");
        return actor + QStringLiteral(" 撤销了自己的一项确认");
    }
    if (type == QLatin1String("TASK_ASSIGNEE_ADDED")) {
        const auto name = assigneeName();
        if (!name)
            return actor + QStringLiteral(" 新增了一位负责人");
        return actor + QStringLiteral(" 将 ") + *name + QStringLiteral(" 加为负责人");
    }
    if (type == QLatin1String("TASK_ASSIGNEE_REMOVED")) {
        const auto name = assigneeName();
        if (!name)
            return actor + QStringLiteral(" 移除了一位负责人");
        return actor + QStringLiteral(" 将 ") + *name + QStringLiteral(" 移出负责人");
    }
    if (type == QLatin1String("TASK_PRIORITY_CHANGED")) {
        // The first target that is not null decides: "to" in the summary, then "to" in the
        // payload, then "priority" in the payload. The later ones are not consulted when an
        // earlier one holds some other value.
        const boost::json::value *target = given(S, "to");
        if (!target)
            target = given(P, "to");
        if (!target)
            target = member(P, "priority");
        const auto t = textOf(target);
        if (t && *t == QLatin1String("URGENT"))
            return actor + QStringLiteral(" 将任务标记为紧急");
        return actor + QStringLiteral(" 取消了任务的紧急标记");
    }
    if (type == QLatin1String("TASK_CANCELLED")) {
        // The summary comes first here, the reverse of the order used for ITEM_MODIFIED. The
        // payload's reason is used when the summary's is absent or null, not when it is blank.
        const auto reason = textOf(firstGiven(S, P, "reason"));
        if (reason && !reason->trimmed().isEmpty())
            return actor + QStringLiteral(" 作废了任务，原因：") + reason->trimmed();
        return actor + QStringLiteral(" 作废了任务");
    }
    if (type == QLatin1String("TASK_COMPLETED"))
        return QStringLiteral("全部条目已确认，任务完成");
    if (type == QLatin1String("TASK_DELETED"))
        return actor + QStringLiteral(" 删除了任务（移入回收站）");
    if (type == QLatin1String("TASK_RESTORED"))
        return actor + QStringLiteral(" 从回收站恢复了任务");
    // Each type in kTypeLabels has a branch above, so what arrives here gets the general label. A
    // new type added to the table alone would show its label after the actor until it has a
    // sentence of its own.
    return actor + QStringLiteral(" ") + timelineTypeLabel(type);
}

} // namespace orvane
