/*
 * Folds one realtime event into a full task snapshot, a list row or a timeline entry. A snapshot
 * event is first run by type on a Working copy, which records the items it touched, the done
 * states it flipped and the dependencies it changed. A new TaskItemIndex is then derived from the
 * old one and those notes, and blockedBy, the gates, the execution status and canConfirm follow in
 * that order, since each reads what came before. An empty result means the event could not be
 * applied and the data has to be loaded again. List rows take a shorter path without an index.
 */
#include "features/tasks/domain/task_realtime_apply.h"

#include "core/json/json_document.h"
#include "core/json/json_format_exception.h"
#include "core/json/json_write.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {

namespace payload {

// Absent, non-string and empty values all give nullopt, so callers can treat a present result as
// non-empty. An update event carrying an empty title therefore leaves the held title as it is.
std::optional<QString> text(const boost::json::object &object, std::string_view key)
{
    const auto *value = object.if_contains(key);
    if (!value || !value->is_string() || value->get_string().empty())
        return std::nullopt;
    const auto &s = value->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Reads an integer from whichever numeric form the JSON parser chose. Values outside the qint64
// range are clamped to its nearest end; a missing or non-numeric value gives nullopt, which
// callers replace with a fallback of their own.
std::optional<qint64> number(const boost::json::object &object, std::string_view key)
{
    const auto *value = object.if_contains(key);
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64()) {
        // The comparison is made unsigned, before the cast, because a value above the signed
        // maximum would otherwise turn negative.
        const auto u = value->get_uint64();
        return u > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(u);
    }
    if (value->is_double()) {
        // Truncation goes toward zero: 3.9 gives 3 and -3.9 gives -3. Infinity and NaN pass
        // through trunc unchanged and are turned away by the next test.
        const double d = std::trunc(value->get_double());
        if (!std::isfinite(d))
            return std::nullopt;
        // The limit sits a little below the real maximum of about 9.223e18, since converting a
        // double that does not fit in qint64 is undefined behaviour. Anything from 9.2e18 upward
        // is clamped instead of cast.
        if (d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    return std::nullopt;
}

// A missing key, a value that is not an array and an empty array all give an empty list, so
// callers cannot tell them apart. Elements that are not strings are skipped, while empty strings
// are kept.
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
        // The strict readers take the other JSON library's object type, so the value is written
        // out and parsed again. Both the text and the document stay alive until the reader has
        // returned, because the parsed object refers to memory the document owns; the result
        // leaves by value.
        const std::string text = writeJson(object);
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

// A non-null "to" wins over "priority", even if it is not a string. So {"to": null, "priority":
// "URGENT"} gives urgent, while {"to": 5, "priority": "URGENT"} gives normal, as does any text
// other than exactly URGENT.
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

// What a TASK_ASSIGNEE_ADDED event asks for.
struct AddedAssignee {
    // The default is unreadable, so a plain `return {}` in addedAssignee tells the caller that the
    // event cannot be applied. An ignored event is different: it is accepted without changing the
    // assignees.
    enum { add, ignore, unreadable } outcome = unreadable;
    AssigneeView assignee;
};

// The assignee the event names: the payload's object, else the summary's
// display name. The id checked against the list is the id appended: an object
// whose id is not payload.userId names two people, and the event is ignored
// (checking one id and appending the other would add the same person again at
// every repeat of the event).
AddedAssignee addedAssignee(const RealtimeTaskEvent &e, const QString &userId)
{
    if (const auto *object = objectAt(e.payload, "assignee")) {
        auto assignee = readOwned(*object, &AssigneeView::fromJson);
        if (!assignee)
            return {};
        if (assignee->id != userId)
            return {AddedAssignee::ignore, {}};
        return {AddedAssignee::add, std::move(*assignee)};
    }
    // Reached when the payload has no assignee object. An object that is present but cannot be
    // read has already returned as unreadable and does not fall back to the summary name.
    if (const auto name = payload::text(e.summary, "displayName"))
        return {AddedAssignee::add, AssigneeView{userId, *name, std::nullopt}};
    return {};
}

} // namespace

// What the applier keeps with a snapshot so that an event costs what it
// touches: where each item sits, who depends on it, and the counts the gates
// and the execution status follow from.
struct TaskItemIndex {
    // The item list this index describes. Holding it keeps the list shared, so
    // any change to the snapshot's items copies them and the index no longer
    // matches (see indexFor).
    TaskItemList items;
    // Valid for one particular list layout. Whoever adds, removes or reorders items must call
    // placeItems before looking anything up here again.
    QHash<QString, qsizetype> position;     // first occurrence of each id
    // The reverse of dependsOn. It may hold ids that match no item, because an item can depend on
    // something that is not in the list.
    QHash<QString, QStringList> dependents; // id -> ids whose dependsOn lists it
    int preconditions = 0;
    int preconditionsDone = 0;
    int actions = 0;
    int actionsDone = 0;
    int withConfirmations = 0;
    bool uniqueIds = true;
    // Every item's blockedBy is what the done rule gives.
    bool blockedByDerived = true;

    // Adds an item to the counts with sign 1 and takes it out with sign -1. For an update, the old
    // state must be taken out and the new one added: a precondition that becomes done leaves
    // preconditions at the same number and raises preconditionsDone by one.
    void count(const TaskItemView &item, int sign)
    {
        if (item.kind == ItemKind::precondition) {
            preconditions += sign;
            preconditionsDone += item.isDone() ? sign : 0;
        } else if (item.kind == ItemKind::action) {
            actions += sign;
            actionsDone += item.isDone() ? sign : 0;
        }
        // Counts items of every kind, final confirmations included, because one confirmation
        // anywhere is enough for the task to be in progress.
        withConfirmations += item.activeConfirmations.isEmpty() ? 0 : sign;
    }
    void addDependencies(const TaskItemView &item)
    {
        for (const QString &dependency : item.dependsOn) {
            // The lookup creates the list on first use. The check below keeps an id from being
            // entered twice when dependsOn repeats a dependency.
            QStringList &list = dependents[dependency];
            if (!list.contains(item.id))
                list.append(item.id);
        }
    }
    // Takes the old dependsOn as a separate argument, because by the time this runs the item
    // itself may already carry the new one. Dependencies without an entry are skipped, so repeats
    // in the list do no harm.
    void dropDependencies(const QString &id, const QStringList &dependsOn)
    {
        for (const QString &dependency : dependsOn) {
            auto it = dependents.find(dependency);
            if (it == dependents.end())
                continue;
            it->removeAll(id);
            if (it->isEmpty())
                dependents.erase(it);
        }
    }
    // With ids a, b, a the positions become a=0 and b=1, and uniqueIds turns false. That flag
    // makes later events rebuild the index and recompute blockedBy over the whole list.
    void placeItems(const TaskItemList &list)
    {
        position.clear();
        position.reserve(list.size());
        uniqueIds = true;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (position.contains(list.at(i).id))
                uniqueIds = false;
            else
                position.insert(list.at(i).id, i);
        }
    }
    // Over `list`, laid out as `position` says (the held items or the ones
    // being built from them).
    bool isDone(const QString &id, const TaskItemList &list) const
    {
        // An id that is not in the list counts as not done, so an item depending on it stays
        // blocked.
        const qsizetype at = position.value(id, -1);
        return at >= 0 && list.at(at).isDone();
    }
    // Keeps the order of dependsOn. Callers compare the result with the stored blockedBy as lists,
    // so the same ids in another order count as a difference.
    QStringList blockedByOf(const TaskItemView &item, const TaskItemList &list) const
    {
        QStringList blocked;
        for (const QString &dependency : item.dependsOn)
            if (!isDone(dependency, list))
                blocked.append(dependency);
        return blocked;
    }
    // Having no preconditions counts as complete (0 == 0), but having no actions does not, so
    // finalReady needs at least one action. With 2 of 2 preconditions and 2 of 3 actions done,
    // only preconditionsComplete holds.
    TaskGates gates() const
    {
        TaskGates g;
        g.preconditionsComplete = preconditionsDone == preconditions;
        g.actionsComplete = actions > 0 && actionsDone == actions;
        g.finalReady = g.preconditionsComplete && g.actionsComplete;
        return g;
    }

    // Full build, costing a pass over all items. The positions are placed first because
    // blockedByOf looks done states up through them.
    static std::shared_ptr<TaskItemIndex> build(const TaskItemList &items)
    {
        auto index = std::make_shared<TaskItemIndex>();
        index->items = items;
        index->placeItems(items);
        for (const TaskItemView &item : items) {
            index->count(item, 1);
            index->addDependencies(item);
        }
        for (const TaskItemView &item : items)
            if (index->blockedByOf(item, items) != item.blockedBy) {
                // One mismatch is enough: the stored lists then cannot be updated piecemeal, and
                // the next event that moves item state recomputes them all.
                index->blockedByDerived = false;
                break;
            }
        return index;
    }
};

namespace {

std::shared_ptr<const TaskItemIndex> indexFor(const TaskSnapshot &s)
{
    const auto &held = s.itemIndex;
    // An index carried over from earlier events is only trusted while the ids
    // are unique: with a repeated id (bad data from the service) positions
    // depend on the order things happened in, so build it again.
    if (held && held->uniqueIds && held->items.isSharedWith(s.items))
        return held;
    return TaskItemIndex::build(s.items);
}

// The scratch state one event is applied to. It is filled by position with a braced list in
// applyTaskEventToSnapshot, so the fields up to index must keep their order.
struct Working {
    // Starts out sharing its data with the snapshot's list. The first write makes a copy, so the
    // caller's snapshot stays as it was.
    TaskItemList items;
    QList<AssigneeView> assignees;
    QString title;
    QString description;
    QString lifecycleStatus;
    TaskPriority priority = TaskPriority::normal;
    std::optional<Instant> completedAt;
    std::optional<Instant> cancelledAt;
    std::optional<QString> cancelReason;
    // Where the items stood before the event.
    const TaskItemIndex *index = nullptr;
    // Whether the done state, the ids or the dependencies of any item moved.
    bool itemsMoved = false;
    // Whether items were added, removed or reordered (positions moved).
    bool structural = false;
    // Positions (in items) of the items this event changed.
    QList<qsizetype> touched;
    // Ids whose done state flipped, and ids whose dependsOn changed.
    QStringList doneFlipped;
    // An id belongs here whenever its item's dependsOn was edited or is new, otherwise
    // updateBlockedBy will not look at that item.
    QStringList dependenciesChanged;
    // An added item and a removed one, for the index.
    std::optional<TaskItemView> added;
    // A copy taken before the removal, since nextIndex still needs its kind, done state and
    // dependencies to take it out of the counts.
    std::optional<TaskItemView> removed;

    // Every write to an item goes through here so that its position is recorded; nextIndex
    // corrects the counts only for recorded items. Positions refer to the final layout, so a step
    // that adds or removes items must do that before calling this.
    TaskItemView &item(qsizetype at)
    {
        if (!touched.contains(at))
            touched.append(at);
        return items[at];
    }
};

// With applied, the derived fields are worked out again. With unchanged, only the versions and the
// sequence number advance. With reload, the event needs data or an item that is not there, and the
// caller gets no snapshot.
enum class Step { applied, unchanged, reload };

// Looks in the layout from before the event, so the result no longer fits w.items once a step has
// added, removed or reordered items. A missing id gives -1, as an unknown one does.
qsizetype indexOfItem(const Working &w, const std::optional<QString> &itemId)
{
    return itemId ? w.index->position.value(*itemId, -1) : -1;
}

// Call after the edit, with the done state read before it. A flip is what makes the dependents of
// this item have their blockedBy worked out again.
void noteDone(Working &w, const TaskItemView &item, bool wasDone)
{
    if (wasDone != item.isDone()) {
        w.itemsMoved = true;
        w.doneFlipped.append(item.id);
    }
}

Step confirmItem(Working &w, const std::optional<QString> &me, const RealtimeTaskEvent &e)
{
    const qsizetype index = indexOfItem(w, e.itemId);
    const auto confirmationId = payload::text(e.payload, "confirmationId");
    if (index < 0 || !confirmationId)
        return Step::reload;
    const TaskItemView &current = w.items.at(index);
    // A confirmation already in the list is accepted as a repeat. The check comes before w.item()
    // so that a repeat does not copy the list or mark the item as touched.
    for (const ConfirmationView &c : current.activeConfirmations)
        if (c.id == *confirmationId)
            return Step::unchanged;

    ConfirmationView c;
    c.id = *confirmationId;
    // Takes the first source that has an id: the payload, then a non-empty actorUserId, then the
    // actor object. If none does, the id is left empty and the confirmation is still added.
    c.userId = payload::text(e.payload, "userId")
                   .value_or(e.actorUserId && !e.actorUserId->isEmpty() ? *e.actorUserId
                                                                        : actorText(e, "id").value_or(QString()));
    c.displayName = actorText(e, "displayName").value_or(QString());
    c.confirmedAt = e.occurredAt;
    c.eventSequence = e.sequence;
    c.avatarPreset = actorText(e, "avatarPreset");
    c.attachmentIds = payload::textList(e.payload, "attachmentIds");

    const bool wasDone = current.isDone();
    TaskItemView &item = w.item(index);
    item.activeConfirmations.append(c);
    // Keeps the list in event order; confirmations with equal sequence numbers stay in the order
    // they had.
    std::stable_sort(
        item.activeConfirmations.begin(), item.activeConfirmations.end(),
        [](const ConfirmationView &a, const ConfirmationView &b) { return a.eventSequence < b.eventSequence; });
    // A missing itemVersion counts as 0, so the version can rise here but not fall: 4 held and 6
    // received gives 6, and 4 held with none received stays 4.
    item.currentVersion = std::max(item.currentVersion, payload::number(e.payload, "itemVersion").value_or(0));
    // The rights are set only when the acting user is the current one. Other people's
    // confirmations leave myConfirmationId and the two flags alone.
    if (me && e.actorUserId && *me == *e.actorUserId) {
        item.myConfirmationId = *confirmationId;
        item.canConfirm = false;
        item.canRevokeOwn = true;
    }
    noteDone(w, item, wasDone);
    return Step::applied;
}

Step revokeConfirmation(Working &w, const RealtimeTaskEvent &e)
{
    const qsizetype index = indexOfItem(w, e.itemId);
    const auto confirmationId = payload::text(e.payload, "confirmationId");
    if (index < 0 || !confirmationId)
        return Step::reload;
    TaskItemView &item = w.item(index);
    const bool wasDone = item.isDone();
    // An item without a confirmation of the user's own compares unequal here, so revoking somebody
    // else's confirmation does not change the user's rights.
    const bool mine = item.myConfirmationId == *confirmationId;
    item.activeConfirmations.removeIf([&](const ConfirmationView &c) { return c.id == *confirmationId; });
    item.currentVersion = std::max(item.currentVersion, payload::number(e.payload, "itemVersion").value_or(0));
    // The flag stays as it was while other confirmations remain. It has to be cleared before
    // noteDone reads the new done state.
    if (item.activeConfirmations.isEmpty())
        item.confirmed = false;
    if (mine) {
        item.myConfirmationId.reset();
        item.canConfirm = true;
        item.canRevokeOwn = false;
    }
    noteDone(w, item, wasDone);
    return Step::applied;
}

// New content voids what was confirmed about the old one, so all confirmations go, the user's own
// included. All payload checks come before the first write, and an unknown item or unreadable
// content asks for a reload.
Step modifyItem(Working &w, const RealtimeTaskEvent &e)
{
    const qsizetype index = indexOfItem(w, e.itemId);
    if (index < 0)
        return Step::reload;
    const auto *itemObject = objectAt(e.payload, "item");
    const auto *contentObject = itemObject ? objectAt(*itemObject, "content") : nullptr;
    if (!contentObject)
        return Step::reload;
    const auto content = readOwned(*contentObject, &TaskContent::fromJson);
    if (!content)
        return Step::reload;
    TaskItemView &item = w.item(index);
    const bool wasDone = item.isDone();
    // Takes the higher of the two versions in the event, with the held one standing in for a
    // missing currentVersion. With toVersion 5, no currentVersion and 4 held, the result is 5.
    item.currentVersion = std::max(payload::number(e.payload, "toVersion").value_or(0),
                                   payload::number(*itemObject, "currentVersion").value_or(item.currentVersion));
    item.content = *content;
    item.edited = true;
    item.confirmed = false;
    item.activeConfirmations.clear();
    item.myConfirmationId.reset();
    item.canRevokeOwn = false;
    noteDone(w, item, wasDone);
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
    // An item already in the list is a repeat of the event. It is accepted before its content is
    // parsed, and the held item is kept.
    if (indexOfItem(w, id) >= 0)
        return Step::unchanged;
    const auto kind = itemKindFromWire(*kindText);
    const auto content = readOwned(*objectAt(*itemObject, "content"), &TaskContent::fromJson);
    if (!kind || !content)
        return Step::reload;
    TaskItemView item;
    item.id = *id;
    item.kind = *kind;
    // Without a sortOrder the item gets the current item count: the sixth item of a list gets 5.
    // The count is read before the append.
    item.sortOrder = payload::number(*itemObject, "sortOrder").value_or(w.items.size());
    item.currentVersion = payload::number(*itemObject, "currentVersion").value_or(1);
    item.content = *content;
    item.dependsOn = payload::textList(*itemObject, "dependsOn");
    w.items.append(item);
    // The new item is always last, and nextIndex recognises it by that position together with
    // w.added. It has no earlier state to take out of the counts.
    w.touched.append(w.items.size() - 1);
    w.added = item;
    w.dependenciesChanged.append(item.id);
    w.itemsMoved = true;
    w.structural = true;
    return Step::applied;
}

Step removeItem(Working &w, const RealtimeTaskEvent &e)
{
    const qsizetype index = indexOfItem(w, e.itemId);
    // Being already gone is the wanted end state, so an unknown id needs no reload here, unlike in
    // the other item steps.
    if (index < 0)
        return Step::unchanged;
    w.removed = w.items.at(index);
    w.items.removeAt(index);
    // What depended on the removed item no longer waits for it.
    if (!w.index->uniqueIds) {
        // With repeated ids the index knows just the first position of each, so the whole list is
        // searched for dependents instead.
        for (qsizetype i = 0; i < w.items.size(); ++i)
            if (w.items.at(i).dependsOn.contains(*e.itemId)) {
                w.item(i).dependsOn.removeAll(*e.itemId);
                w.dependenciesChanged.append(w.items.at(i).id);
            }
    } else {
        const QStringList dependents = w.index->dependents.value(*e.itemId);
        for (const QString &dependent : dependents) {
            const qsizetype at = w.index->position.value(dependent, -1);
            if (at < 0 || at == index)
                continue;
            // The index still describes the list with the removed item in it. If position 2 was
            // removed, a dependent at 5 is now at 4, while one at 1 has not moved.
            const qsizetype now = at > index ? at - 1 : at;
            w.item(now).dependsOn.removeAll(*e.itemId);
            w.dependenciesChanged.append(dependent);
        }
    }
    w.itemsMoved = true;
    w.structural = true;
    return Step::applied;
}

Step reorderItems(Working &w, const RealtimeTaskEvent &e)
{
    const QStringList order = payload::textList(e.payload, "itemIds");
    if (order.isEmpty())
        return Step::reload;
    // If the order names an id twice, the later place replaces the earlier one. Ids that match no
    // item have no effect.
    QHash<QString, qsizetype> position;
    position.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        position.insert(order.at(i), i);
    // Rank each item once (listed ones by their place in the order, before
    // the unlisted ones by sortOrder), then sort by the ranks.
    struct Ranked {
        bool unlisted;
        qint64 rank;
        qsizetype at;
    };
    QList<Ranked> ranked;
    ranked.reserve(w.items.size());
    for (qsizetype i = 0; i < w.items.size(); ++i) {
        const TaskItemView &item = w.items.at(i);
        const qsizetype listed = position.value(item.id, -1);
        ranked.append({listed < 0, listed < 0 ? item.sortOrder : qint64(listed), i});
    }
    // For the order [c, a] and items a, b (sortOrder 5), d (sortOrder 3), c, the result is c, a,
    // d, b. Equal ranks keep their present order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        return a.unlisted != b.unlisted ? b.unlisted : a.rank < b.rank;
    });
    // For each new place, the position the item comes from.
    QList<qsizetype> from;
    from.reserve(ranked.size());
    for (const Ranked &r : ranked)
        from.append(r.at);
    w.items = w.items.permuted(from);
    // Only positions moved. Done states and dependencies are tied to ids, so itemsMoved stays
    // false and blockedBy is not worked out again.
    w.structural = true;
    return Step::applied;
}

Step changeDependencies(Working &w, const RealtimeTaskEvent &e)
{
    const qsizetype index = indexOfItem(w, e.itemId);
    if (index < 0)
        return Step::reload;
    // The event carries the full new list, not a difference. An absent or empty "to" leaves the
    // item without dependencies.
    w.item(index).dependsOn = payload::textList(e.payload, "to");
    w.dependenciesChanged.append(w.items.at(index).id);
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
    const AddedAssignee added = addedAssignee(e, *userId);
    if (added.outcome == AddedAssignee::unreadable)
        return Step::reload;
    if (added.outcome == AddedAssignee::ignore)
        return Step::unchanged;
    w.assignees.append(added.assignee);
    return Step::applied;
}

// Picks the step for the event type. A type with no branch here ends in reload, so its effect is
// fetched with the whole task instead of being lost.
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
        // A completion time that is already held is kept, so a further completion event does not
        // move it.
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
void recomputeBlockedBy(Working &w, const TaskItemIndex &index)
{
    // Used when the stored lists cannot be relied on. Items are compared through const access
    // first, so an unchanged one is neither copied nor counted as rewritten.
    for (qsizetype i = 0; i < w.items.size(); ++i) {
        QStringList blocked = index.blockedByOf(w.items.at(i), w.items);
        if (blocked != w.items.at(i).blockedBy)
            w.item(i).blockedBy = std::move(blocked);
    }
}

bool frozen(const TaskSnapshot &s)
{
    return s.isCancelled() || s.executionStatus == ExecutionStatus::completed;
}

// Whether the service lets anyone confirm the item now, the user's own right aside.
bool confirmOpen(const TaskItemView &item, const TaskGates &gates, bool frozen)
{
    // Reads blockedBy, so for the state after an event it gives the right answer only once
    // blockedBy has been brought up to date.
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

// The index after the event: positions and dependents follow the structure,
// the counts follow the changed items.
std::shared_ptr<TaskItemIndex> nextIndex(const Working &w, const TaskItemIndex &before, const TaskItemList &old)
{
    auto next = std::make_shared<TaskItemIndex>(before);
    if (w.structural)
        next->placeItems(w.items);
    // The removed item is absent from w.items and from touched, so the loop below cannot account
    // for it.
    if (w.removed) {
        next->count(*w.removed, -1);
        next->dropDependencies(w.removed->id, w.removed->dependsOn);
        next->dependents.remove(w.removed->id);
    }
    for (const qsizetype at : w.touched) {
        const TaskItemView &now = w.items.at(at);
        if (w.added && at == w.items.size() - 1) {
            next->count(now, 1);
            next->addDependencies(now);
            continue;
        }
        // Touched positions belong to the new layout. After a structural change the old item is
        // therefore found by id; without one, both lists have it at the same place.
        const TaskItemView &was = w.structural ? old.at(before.position.value(now.id)) : old.at(at);
        next->count(was, -1);
        next->count(now, 1);
        if (was.dependsOn != now.dependsOn) {
            // The old dependencies are taken out before the new ones go in, otherwise a dependency
            // present in both lists would lose its entry.
            next->dropDependencies(now.id, was.dependsOn);
            next->addDependencies(now);
        }
    }
    return next;
}

// blockedBy of the items the event can have opened or closed: the dependents
// of an item whose done state flipped and the items whose dependencies changed.
void updateBlockedBy(Working &w, const TaskItemIndex &index)
{
    // If B depends on A and A has just become done, doneFlipped holds A and its dependents bring
    // in B, whose blockedBy goes from [A] to empty. An id that comes up twice is harmless, as the
    // second comparison finds no difference.
    QStringList ids = w.dependenciesChanged;
    for (const QString &id : std::as_const(w.doneFlipped))
        ids += index.dependents.value(id);
    for (const QString &id : std::as_const(ids)) {
        const qsizetype at = index.position.value(id, -1);
        if (at < 0)
            continue;
        QStringList blocked = index.blockedByOf(w.items.at(at), w.items);
        if (blocked != w.items.at(at).blockedBy)
            w.item(at).blockedBy = std::move(blocked);
    }
}

// canConfirm is the service's answer for the gates and prerequisites it saw.
// An event that opens or closes an item's gate or prerequisites leaves that
// answer stale (an opened action would still read as not mine to confirm), so
// those items get it again by the service's rule. Only the changed items can
// flip unless the gates or the frozen state moved.
void recomputeConfirmRights(Working &w, const TaskItemList &before, const TaskItemIndex &beforeIndex, bool everyItem,
                            const TaskGates &gatesBefore, bool frozenBefore, const TaskGates &gatesAfter,
                            bool frozenAfter, bool canConfirmAny)
{
    // Compares one item before and after the event. If it was open both times or closed both
    // times, the canConfirm it carries stands. An item that was just added has no earlier state
    // and is left alone.
    auto check = [&](qsizetype at) {
        const TaskItemView &item = w.items.at(at);
        const qsizetype old = w.structural ? beforeIndex.position.value(item.id, -1) : at;
        if (old < 0 || old >= before.size())
            return;
        const bool wasOpen = confirmOpen(before.at(old), gatesBefore, frozenBefore);
        const bool open = confirmOpen(item, gatesAfter, frozenAfter);
        if (wasOpen == open)
            return;
        // Open is not enough: the user must also be allowed to confirm and must not have confirmed
        // the item already.
        const bool can = open && canConfirmAny && !item.myConfirmationId;
        if (item.canConfirm != can)
            w.item(at).canConfirm = can;
    };
    // A gate is shared by all items of a kind, so when it moves, items the event never touched can
    // open or close too.
    if (everyItem || gatesBefore != gatesAfter || frozenBefore != frozenAfter) {
        for (qsizetype i = 0; i < w.items.size(); ++i)
            check(i);
        return;
    }
    // Iterates over a copy, because check can write through w.item(), which works on the original
    // list.
    const QList<qsizetype> touched = w.touched;
    for (const qsizetype at : touched)
        check(at);
}

} // namespace

std::optional<TaskSnapshot> applyTaskEventToSnapshot(const std::optional<QString> &myUserId,
                                                     const RealtimeTaskEvent &event, const TaskSnapshot &snapshot)
{
    return applyTaskEventToSnapshot(myUserId, event, snapshot, nullptr);
}

// Returns the snapshot itself for an event already covered, nullopt when a reload is needed, and
// otherwise a new snapshot. The stats are written only when the event was really applied, so a
// caller must not read them as fresh in the other cases.
std::optional<TaskSnapshot> applyTaskEventToSnapshot(const std::optional<QString> &myUserId,
                                                     const RealtimeTaskEvent &event, const TaskSnapshot &snapshot,
                                                     TaskApplyStats *stats)
{
    // Makes repeated and late events harmless: with 41 held, events 41 and 40 change nothing.
    if (event.sequence <= snapshot.lastEventSequence)
        return snapshot;

    // Held here for the whole call, since Working keeps just a plain pointer to it.
    const std::shared_ptr<const TaskItemIndex> index = indexFor(snapshot);
    Working w{snapshot.items,           snapshot.assignees, snapshot.title,       snapshot.description,
              snapshot.lifecycleStatus, snapshot.priority,  snapshot.completedAt, snapshot.cancelledAt,
              snapshot.cancelReason,    index.get()};
    const Step step = runStep(w, myUserId, event);
    if (step == Step::reload)
        return std::nullopt;

    TaskSnapshot out = snapshot;
    // The version does not go down even if the event carries a lower one, while the sequence
    // number is already known to be higher.
    out.taskVersion = std::max(snapshot.taskVersion, event.taskVersion);
    out.lastEventSequence = event.sequence;
    if (step == Step::unchanged)
        return out;

    // Positions, dependents and counts after the step; blockedBy is read
    // through it, so the done states it sees are the new ones.
    auto next = nextIndex(w, *index, snapshot.items);
    // The short path updates only affected items, which is right only if all stored lists followed
    // the done rule before and each id stands for one item.
    const bool everyItem = w.itemsMoved && (!index->blockedByDerived || !index->uniqueIds);
    if (w.itemsMoved) {
        if (everyItem)
            recomputeBlockedBy(w, *next);
        else
            updateBlockedBy(w, *next);
        // Holds on both paths: either every list was just recomputed, or they all followed the
        // rule before and the affected ones were updated.
        next->blockedByDerived = true;
    }
    out.gates = next->gates();
    // A completion time outranks everything else. Without one, a single item with an active
    // confirmation means in progress, and revoking the last one brings the task back to not
    // started.
    out.executionStatus = w.completedAt                 ? ExecutionStatus::completed
                          : next->withConfirmations > 0 ? ExecutionStatus::inProgress
                                                        : ExecutionStatus::notStarted;
    // The frozen state after the event is put together from w and the new execution status,
    // because out still carries the old lifecycleStatus at this point.
    recomputeConfirmRights(w, snapshot.items, *index, everyItem, snapshot.gates, frozen(snapshot), out.gates,
                           w.lifecycleStatus == QLatin1String("CANCELLED") ||
                               out.executionStatus == ExecutionStatus::completed,
                           snapshot.capabilities.canConfirmAny);
    if (stats)
        stats->itemsRewritten = w.touched.size();
    out.items = std::move(w.items);
    // The index must share the very list stored in the snapshot, as indexFor compares by sharing.
    // It is taken from out because w.items has been moved from.
    next->items = out.items;
    out.itemIndex = std::move(next);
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

// A row is not checked against a last sequence number, so the branches guard against repeats
// themselves. An empty result comes only from assignee events that cannot be read; item events and
// unknown types give the row back unchanged, version included.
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
        // The time already in the row wins, so receiving the event again does not shift it.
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
        const AddedAssignee added = addedAssignee(e, *userId);
        if (added.outcome == AddedAssignee::unreadable)
            return std::nullopt;
        if (added.outcome == AddedAssignee::ignore)
            return row;
        // The changes start with no assignee list, so the row's list has to be copied in before
        // the append can go through the optional.
        c.assignees = row.assignees;
        c.assignees->append(added.assignee);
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

// An event without an actor is fine, but one whose actor object cannot be read gives no entry at
// all, rather than an entry with the actor missing.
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

// Neither type has a branch in applyTaskEventToListItem, which hands the row back untouched for
// them, so a caller has to deal with them in another way.
bool isStructuralListEvent(const QString &type)
{
    return type == QLatin1String("TASK_PUBLISHED") || type == QLatin1String("TASK_RESTORED");
}

bool isOverviewCountEvent(const QString &type)
{
    // Built once, on the first call. Types such as ITEM_REORDERED, ITEM_DEPENDENCIES_CHANGED and
    // the assignee events are absent and give false.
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
