#include "features/tasks/domain/task_realtime_apply.h"

#include "core/json/json_document.h"
#include "core/json/json_format_exception.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {

namespace payload {

std::optional<QString> text(const boost::json::object &object, std::string_view key)
{
    const auto *value = object.if_contains(key);
    if (!value || !value->is_string() || value->get_string().empty())
        return std::nullopt;
    const auto &s = value->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::optional<qint64> number(const boost::json::object &object, std::string_view key)
{
    const auto *value = object.if_contains(key);
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64()) {
        const auto u = value->get_uint64();
        return u > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(u);
    }
    if (value->is_double()) {
        const double d = std::trunc(value->get_double());
        if (!std::isfinite(d))
            return std::nullopt;
        if (d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    return std::nullopt;
}

QStringList textList(const boost::json::object &object, std::string_view key)
{
    QStringList out;
    const auto *value = object.if_contains(key);
    if (!value || !value->is_array())
        return out;
    for (const auto &element : value->get_array())
        if (element.is_string())
            out.append(QString::fromUtf8(element.get_string().data(), qsizetype(element.get_string().size())));
    return out;
}

} // namespace payload

namespace {

const boost::json::object *objectAt(const boost::json::object &object, std::string_view key)
{
    const auto *value = object.if_contains(key);
    return value && value->is_object() ? &value->get_object() : nullptr;
}

// Runs one of the strict record readers over an owned JSON object; a value it
// rejects gives none.
template <typename Reader>
auto readOwned(const boost::json::object &object, Reader reader)
    -> std::optional<std::decay_t<std::invoke_result_t<Reader &, JsonObject>>>
{
    try {
        const std::string text = boost::json::serialize(object);
        const JsonDocument document = JsonDocument::parse(std::string_view(text));
        JsonObject root;
        if (document.root().element().get(root) != simdjson::SUCCESS)
            return std::nullopt;
        return reader(root);
    } catch (const JsonFormatException &) {
        return std::nullopt;
    } catch (const JsonParseException &) {
        return std::nullopt;
    }
}

TaskPriority priorityFrom(const boost::json::object &p)
{
    const auto *to = p.if_contains("to");
    const boost::json::value *chosen = (to && !to->is_null()) ? to : p.if_contains("priority");
    return chosen && chosen->is_string() && chosen->get_string() == "URGENT" ? TaskPriority::urgent
                                                                             : TaskPriority::normal;
}

std::optional<QString> actorText(const RealtimeTaskEvent &e, std::string_view key)
{
    return e.actor ? payload::text(*e.actor, key) : std::nullopt;
}

// The assignee a TASK_ASSIGNEE_ADDED event names: the payload's object, else
// the summary's display name; none when neither can be used.
std::optional<AssigneeView> addedAssignee(const RealtimeTaskEvent &e, const QString &userId)
{
    if (const auto *object = objectAt(e.payload, "assignee"))
        return readOwned(*object, &AssigneeView::fromJson);
    if (const auto name = payload::text(e.summary, "displayName"))
        return AssigneeView{userId, *name, std::nullopt};
    return std::nullopt;
}

struct Working {
    QList<TaskItemView> items;
    QList<AssigneeView> assignees;
    QString title;
    QString description;
    QString lifecycleStatus;
    TaskPriority priority = TaskPriority::normal;
    std::optional<Instant> completedAt;
    std::optional<Instant> cancelledAt;
    std::optional<QString> cancelReason;
    // Whether the done state, the ids or the dependencies of any item moved.
    bool itemsMoved = false;
};

enum class Step { applied, unchanged, reload };

qsizetype indexOfItem(const QList<TaskItemView> &items, const std::optional<QString> &itemId)
{
    if (!itemId)
        return -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).id == *itemId)
            return i;
    return -1;
}

Step confirmItem(Working &w, const std::optional<QString> &me, const RealtimeTaskEvent &e)
{
    const qsizetype index = indexOfItem(w.items, e.itemId);
    const auto confirmationId = payload::text(e.payload, "confirmationId");
    if (index < 0 || !confirmationId)
        return Step::reload;
    const TaskItemView &current = w.items.at(index);
    for (const ConfirmationView &c : current.activeConfirmations)
        if (c.id == *confirmationId)
            return Step::unchanged;

    ConfirmationView c;
    c.id = *confirmationId;
    c.userId = payload::text(e.payload, "userId")
                   .value_or(e.actorUserId && !e.actorUserId->isEmpty() ? *e.actorUserId
                                                                        : actorText(e, "id").value_or(QString()));
    c.displayName = actorText(e, "displayName").value_or(QString());
    c.confirmedAt = e.occurredAt;
    c.eventSequence = e.sequence;
    c.avatarPreset = actorText(e, "avatarPreset");
    c.attachmentIds = payload::textList(e.payload, "attachmentIds");

    const bool wasDone = current.isDone();
    TaskItemView &item = w.items[index];
    item.activeConfirmations.append(c);
    std::stable_sort(
        item.activeConfirmations.begin(), item.activeConfirmations.end(),
        [](const ConfirmationView &a, const ConfirmationView &b) { return a.eventSequence < b.eventSequence; });
    item.currentVersion = std::max(item.currentVersion, payload::number(e.payload, "itemVersion").value_or(0));
    if (me && e.actorUserId && *me == *e.actorUserId) {
        item.myConfirmationId = *confirmationId;
        item.canConfirm = false;
        item.canRevokeOwn = true;
    }
    w.itemsMoved = w.itemsMoved || wasDone != item.isDone();
    return Step::applied;
}

Step revokeConfirmation(Working &w, const RealtimeTaskEvent &e)
{
    const qsizetype index = indexOfItem(w.items, e.itemId);
    const auto confirmationId = payload::text(e.payload, "confirmationId");
    if (index < 0 || !confirmationId)
        return Step::reload;
    TaskItemView &item = w.items[index];
    const bool wasDone = item.isDone();
    const bool mine = item.myConfirmationId == *confirmationId;
    item.activeConfirmations.removeIf([&](const ConfirmationView &c) { return c.id == *confirmationId; });
    item.currentVersion = std::max(item.currentVersion, payload::number(e.payload, "itemVersion").value_or(0));
    if (item.activeConfirmations.isEmpty())
        item.confirmed = false;
    if (mine) {
        item.myConfirmationId.reset();
        item.canConfirm = true;
        item.canRevokeOwn = false;
    }
    w.itemsMoved = w.itemsMoved || wasDone != item.isDone();
    return Step::applied;
}

Step modifyItem(Working &w, const RealtimeTaskEvent &e)
{
    const qsizetype index = indexOfItem(w.items, e.itemId);
    if (index < 0)
        return Step::reload;
    const auto *itemObject = objectAt(e.payload, "item");
    const auto *contentObject = itemObject ? objectAt(*itemObject, "content") : nullptr;
    if (!contentObject)
        return Step::reload;
    const auto content = readOwned(*contentObject, &TaskContent::fromJson);
    if (!content)
        return Step::reload;
    TaskItemView &item = w.items[index];
    const bool wasDone = item.isDone();
    item.currentVersion = std::max(payload::number(e.payload, "toVersion").value_or(0),
                                   payload::number(*itemObject, "currentVersion").value_or(item.currentVersion));
    item.content = *content;
    item.edited = true;
    item.confirmed = false;
    item.activeConfirmations.clear();
    item.myConfirmationId.reset();
    item.canRevokeOwn = false;
    w.itemsMoved = w.itemsMoved || wasDone;
    return Step::applied;
}

Step addItem(Working &w, const RealtimeTaskEvent &e)
{
    const auto *itemObject = objectAt(e.payload, "item");
    if (!itemObject || !objectAt(*itemObject, "content"))
        return Step::reload;
    const auto kindText = payload::text(*itemObject, "kind");
    const auto id = payload::text(*itemObject, "id");
    if (!kindText || !id)
        return Step::reload;
    if (indexOfItem(w.items, id) >= 0)
        return Step::unchanged;
    const auto kind = itemKindFromWire(*kindText);
    const auto content = readOwned(*objectAt(*itemObject, "content"), &TaskContent::fromJson);
    if (!kind || !content)
        return Step::reload;
    TaskItemView item;
    item.id = *id;
    item.kind = *kind;
    item.sortOrder = payload::number(*itemObject, "sortOrder").value_or(w.items.size());
    item.currentVersion = payload::number(*itemObject, "currentVersion").value_or(1);
    item.content = *content;
    item.dependsOn = payload::textList(*itemObject, "dependsOn");
    w.items.append(item);
    w.itemsMoved = true;
    return Step::applied;
}

Step removeItem(Working &w, const RealtimeTaskEvent &e)
{
    const qsizetype index = indexOfItem(w.items, e.itemId);
    if (index < 0)
        return Step::unchanged;
    w.items.removeAt(index);
    // What depended on the removed item no longer waits for it.
    for (qsizetype i = 0; i < w.items.size(); ++i)
        if (w.items.at(i).dependsOn.contains(*e.itemId))
            w.items[i].dependsOn.removeAll(*e.itemId);
    w.itemsMoved = true;
    return Step::applied;
}

Step reorderItems(Working &w, const RealtimeTaskEvent &e)
{
    const QStringList order = payload::textList(e.payload, "itemIds");
    if (order.isEmpty())
        return Step::reload;
    QHash<QString, qsizetype> position;
    position.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        position.insert(order.at(i), i);
    // Rank each item once, then sort by the ranks.
    QList<std::pair<qsizetype, qsizetype>> ranked; // (listed index or -1, item index)
    ranked.reserve(w.items.size());
    for (qsizetype i = 0; i < w.items.size(); ++i)
        ranked.append({position.value(w.items.at(i).id, -1), i});
    std::stable_sort(ranked.begin(), ranked.end(), [&](const auto &a, const auto &b) {
        if (a.first >= 0 && b.first >= 0)
            return a.first < b.first;
        if (a.first >= 0 || b.first >= 0)
            return a.first >= 0;
        return w.items.at(a.second).sortOrder < w.items.at(b.second).sortOrder;
    });
    QList<TaskItemView> sorted;
    sorted.reserve(w.items.size());
    for (const auto &r : ranked)
        sorted.append(w.items.at(r.second));
    w.items = std::move(sorted);
    return Step::applied;
}

Step changeDependencies(Working &w, const RealtimeTaskEvent &e)
{
    const qsizetype index = indexOfItem(w.items, e.itemId);
    if (index < 0)
        return Step::reload;
    w.items[index].dependsOn = payload::textList(e.payload, "to");
    w.itemsMoved = true;
    return Step::applied;
}

Step addAssignee(Working &w, const RealtimeTaskEvent &e)
{
    const auto userId = payload::text(e.payload, "userId");
    if (!userId)
        return Step::reload;
    for (const AssigneeView &a : w.assignees)
        if (a.id == *userId)
            return Step::unchanged;
    const auto assignee = addedAssignee(e, *userId);
    if (!assignee)
        return Step::reload;
    w.assignees.append(*assignee);
    return Step::applied;
}

Step runStep(Working &w, const std::optional<QString> &me, const RealtimeTaskEvent &e)
{
    const QString &t = e.type;
    if (t == QLatin1String("ITEM_CONFIRMED"))
        return confirmItem(w, me, e);
    if (t == QLatin1String("ITEM_CONFIRMATION_REVOKED"))
        return revokeConfirmation(w, e);
    if (t == QLatin1String("ITEM_MODIFIED"))
        return modifyItem(w, e);
    if (t == QLatin1String("ITEM_ADDED"))
        return addItem(w, e);
    if (t == QLatin1String("ITEM_REMOVED"))
        return removeItem(w, e);
    if (t == QLatin1String("ITEM_REORDERED"))
        return reorderItems(w, e);
    if (t == QLatin1String("ITEM_DEPENDENCIES_CHANGED"))
        return changeDependencies(w, e);
    if (t == QLatin1String("TASK_UPDATED")) {
        if (const auto title = payload::text(e.payload, "title"))
            w.title = *title;
        if (const auto description = payload::text(e.payload, "description"))
            w.description = *description;
        return Step::applied;
    }
    if (t == QLatin1String("TASK_PRIORITY_CHANGED")) {
        w.priority = priorityFrom(e.payload);
        return Step::applied;
    }
    if (t == QLatin1String("TASK_COMPLETED")) {
        if (!w.completedAt)
            w.completedAt = e.occurredAt;
        return Step::applied;
    }
    if (t == QLatin1String("TASK_CANCELLED")) {
        w.cancelledAt = e.occurredAt;
        if (const auto reason = payload::text(e.payload, "reason"))
            w.cancelReason = *reason;
        w.lifecycleStatus = QStringLiteral("CANCELLED");
        return Step::applied;
    }
    if (t == QLatin1String("TASK_ASSIGNEE_ADDED"))
        return addAssignee(w, e);
    if (t == QLatin1String("TASK_ASSIGNEE_REMOVED")) {
        const auto userId = payload::text(e.payload, "userId");
        if (!userId)
            return Step::reload;
        w.assignees.removeIf([&](const AssigneeView &a) { return a.id == *userId; });
        return Step::applied;
    }
    return Step::reload;
}

// blockedBy of every item from the done rule; an item whose list stays the
// same is left untouched.
void recomputeBlockedBy(QList<TaskItemView> &items)
{
    QHash<QString, bool> done;
    done.reserve(items.size());
    for (const TaskItemView &item : std::as_const(items))
        done.insert(item.id, item.isDone());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TaskItemView &item = items.at(i);
        QStringList blocked;
        for (const QString &dependency : item.dependsOn)
            if (!done.value(dependency, false))
                blocked.append(dependency);
        if (blocked != item.blockedBy)
            items[i].blockedBy = std::move(blocked);
    }
}

ExecutionStatus executionStatusFor(const Working &w)
{
    if (w.completedAt)
        return ExecutionStatus::completed;
    for (const TaskItemView &item : w.items)
        if (!item.activeConfirmations.isEmpty())
            return ExecutionStatus::inProgress;
    return ExecutionStatus::notStarted;
}

bool frozen(const TaskSnapshot &s)
{
    return s.isCancelled() || s.executionStatus == ExecutionStatus::completed;
}

// Whether the service lets anyone confirm the item now, the user's own right aside.
bool confirmOpen(const TaskItemView &item, const TaskGates &gates, bool frozen)
{
    if (frozen || !item.blockedBy.isEmpty())
        return false;
    switch (item.kind) {
    case ItemKind::precondition:
        return true;
    case ItemKind::action:
        return gates.preconditionsComplete;
    case ItemKind::finalConfirmation:
        return gates.finalReady;
    }
    return false;
}

// canConfirm is the service's answer for the gates and prerequisites it saw.
// An event that opens or closes an item's gate or prerequisites leaves that
// answer stale (an opened action would still read as not mine to confirm), so
// those items get it again by the service's rule.
void recomputeConfirmRights(QList<TaskItemView> &items, const QList<TaskItemView> &before, const TaskGates &gatesBefore,
                            bool frozenBefore, const TaskGates &gatesAfter, bool frozenAfter, bool canConfirmAny)
{
    for (TaskItemView &item : items) {
        const qsizetype old = indexOfItem(before, item.id);
        if (old < 0)
            continue;
        const bool wasOpen = confirmOpen(before.at(old), gatesBefore, frozenBefore);
        const bool open = confirmOpen(item, gatesAfter, frozenAfter);
        if (wasOpen != open)
            item.canConfirm = open && canConfirmAny && !item.myConfirmationId;
    }
}

} // namespace

std::optional<TaskSnapshot> applyTaskEventToSnapshot(const std::optional<QString> &myUserId,
                                                     const RealtimeTaskEvent &event, const TaskSnapshot &snapshot)
{
    if (event.sequence <= snapshot.lastEventSequence)
        return snapshot;

    Working w{
        snapshot.items,    snapshot.assignees,   snapshot.title,       snapshot.description,  snapshot.lifecycleStatus,
        snapshot.priority, snapshot.completedAt, snapshot.cancelledAt, snapshot.cancelReason, false};
    const Step step = runStep(w, myUserId, event);
    if (step == Step::reload)
        return std::nullopt;

    TaskSnapshot out = snapshot;
    out.taskVersion = std::max(snapshot.taskVersion, event.taskVersion);
    out.lastEventSequence = event.sequence;
    if (step == Step::unchanged)
        return out;

    if (w.itemsMoved)
        recomputeBlockedBy(w.items);
    out.gates = TaskGates::computeFor(w.items);
    out.executionStatus = executionStatusFor(w);
    recomputeConfirmRights(w.items, snapshot.items, snapshot.gates, frozen(snapshot), out.gates,
                           w.lifecycleStatus == QLatin1String("CANCELLED") ||
                               out.executionStatus == ExecutionStatus::completed,
                           snapshot.capabilities.canConfirmAny);
    out.items = std::move(w.items);
    out.assignees = std::move(w.assignees);
    out.title = std::move(w.title);
    out.description = std::move(w.description);
    out.lifecycleStatus = std::move(w.lifecycleStatus);
    out.priority = w.priority;
    out.completedAt = w.completedAt;
    out.cancelledAt = w.cancelledAt;
    out.cancelReason = std::move(w.cancelReason);
    out.updatedAt = event.occurredAt;
    return out;
}

std::optional<TaskListItem> applyTaskEventToListItem(const TaskListItem &row, const RealtimeTaskEvent &e)
{
    if (e.sequence < 1)
        return row;
    TaskListItemChanges c;
    c.taskVersion = std::max(row.taskVersion, e.taskVersion);
    c.updatedAt = e.occurredAt;
    const QString &t = e.type;
    if (t == QLatin1String("TASK_UPDATED")) {
        c.title = payload::text(e.payload, "title");
        c.description = payload::text(e.payload, "description");
    } else if (t == QLatin1String("TASK_PRIORITY_CHANGED")) {
        c.priority = priorityFrom(e.payload);
    } else if (t == QLatin1String("TASK_COMPLETED")) {
        c.executionStatus = ExecutionStatus::completed;
        c.completedAt = row.completedAt.value_or(e.occurredAt);
    } else if (t == QLatin1String("TASK_CANCELLED")) {
        c.lifecycleStatus = QStringLiteral("CANCELLED");
        c.cancelledAt = row.cancelledAt.value_or(e.occurredAt);
    } else if (t == QLatin1String("TASK_ASSIGNEE_ADDED")) {
        const auto userId = payload::text(e.payload, "userId");
        if (!userId)
            return std::nullopt;
        for (const AssigneeView &a : row.assignees)
            if (a.id == *userId)
                return row;
        const auto assignee = addedAssignee(e, *userId);
        if (!assignee)
            return std::nullopt;
        c.assignees = row.assignees;
        c.assignees->append(*assignee);
    } else if (t == QLatin1String("TASK_ASSIGNEE_REMOVED")) {
        const auto userId = payload::text(e.payload, "userId");
        if (!userId)
            return std::nullopt;
        c.assignees = row.assignees;
        c.assignees->removeIf([&](const AssigneeView &a) { return a.id == *userId; });
    } else {
        return row;
    }
    return copyWith(row, c);
}

std::optional<TimelineEvent> timelineEventFromRealtime(const RealtimeTaskEvent &event)
{
    TimelineEvent t;
    t.sequence = event.sequence;
    t.type = event.type;
    t.occurredAt = event.occurredAt;
    t.payload = event.payload;
    t.summary = event.summary;
    if (event.actor) {
        auto actor = readOwned(*event.actor, &TimelineActor::fromJson);
        if (!actor)
            return std::nullopt;
        t.actor = std::move(*actor);
    }
    return t;
}

bool isStructuralListEvent(const QString &type)
{
    return type == QLatin1String("TASK_PUBLISHED") || type == QLatin1String("TASK_RESTORED");
}

bool isOverviewCountEvent(const QString &type)
{
    static const QStringList types{QStringLiteral("TASK_PUBLISHED"),
                                   QStringLiteral("TASK_COMPLETED"),
                                   QStringLiteral("TASK_CANCELLED"),
                                   QStringLiteral("TASK_DELETED"),
                                   QStringLiteral("TASK_RESTORED"),
                                   QStringLiteral("ITEM_CONFIRMED"),
                                   QStringLiteral("ITEM_CONFIRMATION_REVOKED"),
                                   QStringLiteral("ITEM_MODIFIED"),
                                   QStringLiteral("ITEM_ADDED"),
                                   QStringLiteral("ITEM_REMOVED")};
    return types.contains(type);
}

} // namespace orvane
