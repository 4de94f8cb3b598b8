// The tasks resource: lists and search, the task, creation, edits, confirm and
// revoke along the gate path, voiding, the recycle bin, the timeline, item
// revisions and the audit export. Every change records a task event and
// publishes it over the realtime websocket.
#include "support/fake_service/fake_notifications.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

#include <algorithm>

namespace orvane::test {

using namespace routes;

namespace {

FakeResponse taskNotFound(FakeService &s)
{
    return s.error(404, QStringLiteral("TASK_NOT_FOUND"), QStringLiteral("Task not found"));
}

// Finds the task named by the `id` of the path. A task the user can't see gets the same 404 as one
// that doesn't exist, so the answer doesn't reveal that it is there. The handlers change the
// returned task in place.
FakeTask &requireTask(FakeService &s, const FakeRequest &r, const QString &userId)
{
    FakeTask *task = s.store().task(param(r, "id"));
    if (!task || !s.store().canSee(*task, userId))
        throw taskNotFound(s);
    return *task;
}

// Looks only within the given task, so an item id of another task is not found. The reference
// points into the task's item list and must not be used after items are inserted or removed.
FakeItem &requireItem(FakeService &s, FakeTask &task, const QString &itemId)
{
    FakeItem *item = task.item(itemId);
    if (!item)
        throw s.error(404, QStringLiteral("ITEM_NOT_FOUND"), QStringLiteral("Item not found"));
    return *item;
}

// The creator and managers may edit in any case. With `allowOtherMembersEdit` a user with some
// role in the task may too; an empty role means none, so the flag doesn't open the task to
// everybody.
bool canEditTask(FakeService &s, const FakeTask &task, const QString &userId)
{
    const QString role = s.store().roleIn(task, userId);
    return task.createdBy == userId || isManager(role) || (task.allowOtherMembersEdit && !role.isEmpty());
}

// The gate in front of the edit routes and of voiding. The state is tested before the right to
// edit, so a voided, deleted or completed task answers 409 even to a user who would otherwise get
// 403.
void requireEditable(FakeService &s, const FakeTask &task, const QString &userId)
{
    if (task.lifecycleStatus == QLatin1String("CANCELLED") || task.deletedAt || task.completedAt)
        throw s.error(409, QStringLiteral("TASK_FROZEN"), QStringLiteral("Task can no longer change"));
    if (!canEditTask(s, task, userId))
        throw s.error(403, QStringLiteral("TASK_EDIT_FORBIDDEN"), QStringLiteral("Not allowed to edit this task"));
}

// Accepts the three kinds by their exact spelling. The add and reorder routes use it; the items of
// a create body are read by taskItemsOf() instead.
QString kindOf(FakeService &s, const Body &body)
{
    const QString kind = body.text("kind");
    if (kind != QLatin1String("PRECONDITION") && kind != QLatin1String("ACTION") &&
        kind != QLatin1String("FINAL_CONFIRMATION"))
        throw invalid(s, "kind", "unknown item kind");
    return kind;
}

// The editable part of an item as a request sends it. Creating, adding and editing all read it
// through contentOf(), so the three accept the same shape.
struct Content {
    std::optional<QString> title;
    QString text;
    QStringList attachments;
};

// Only `text` is required, and an empty string satisfies that. A `title` that is not a string, or
// `attachments` that is not an array, is treated as left out and not refused.
Content contentOf(FakeService &s, const boost::json::object &o)
{
    Content c;
    const auto *text = o.if_contains("text");
    if (!text || !text->is_string())
        throw invalid(s, "content.text", "must be a string");
    c.text = utf8Text(*text);
    if (const auto *title = o.if_contains("title"); title && title->is_string())
        c.title = utf8Text(*title);
    if (const auto *a = o.if_contains("attachments"); a && a->is_array()) {
        for (const auto &e : a->get_array())
            c.attachments.append(utf8Text(e));
    }
    return c;
}

// Dependencies name items of the same kind and never close a cycle.
void refuseInvalidDependencies(FakeService &s, const QList<FakeItem> &items)
{
    // The map points into `items`, which must stay unchanged during the check. It serves both the
    // lookup of targets and the walk below.
    QHash<QString, const FakeItem *> byId;
    for (const FakeItem &item : items)
        byId.insert(item.id, &item);
    const auto refuse = [&s] {
        return s.error(400, QStringLiteral("ITEM_DEPENDENCY_INVALID"), QStringLiteral("Invalid dependency"));
    };
    for (const FakeItem &item : items) {
        for (const QString &dep : item.dependsOn) {
            // An unknown id gives null here and is refused. Passing this loop guarantees that each
            // dependency has an entry in the map, which the walk relies on when it dereferences
            // the lookup. A final confirmation may have no dependencies at all.
            const FakeItem *target = byId.value(dep);
            if (!target || target->kind != item.kind || item.kind == QLatin1String("FINAL_CONFIRMATION"))
                throw refuse();
        }
    }
    // Iterative colouring walk: 1 on the path, 2 done.
    QHash<QString, int> colour;
    // Starts a walk from each item not yet reached, since the dependencies may form several
    // unconnected groups. Items coloured by an earlier walk are skipped, so each item is expanded
    // once.
    for (const FakeItem &root : items) {
        if (colour.value(root.id))
            continue;
        // Each entry holds an item and the index of the next dependency to look at, which lets the
        // walk resume where it stopped when it comes back to that item.
        QList<QPair<QString, int>> stack{{root.id, 0}};
        colour.insert(root.id, 1);
        while (!stack.isEmpty()) {
            auto &[id, next] = stack.last();
            const QStringList &deps = byId.value(id)->dependsOn;
            if (next < deps.size()) {
                // `next` refers into the stack entry, so the increment is kept for the next round.
                // It has to happen before the append below, which may move the entries and leave
                // `id` and `next` dangling.
                const QString dep = deps[next++];
                const int c = colour.value(dep);
                // Meeting an item that is still on the path closes a cycle. With A depending on B
                // and B on A, the walk colours A, then B, and finds A at 1 again. An item that
                // depends on itself is caught in the same way. Colour 2 is fine: two items may
                // share a dependency.
                if (c == 1)
                    throw refuse();
                if (c == 0) {
                    colour.insert(dep, 1);
                    stack.append({dep, 0});
                }
                continue;
            }
            // `id` refers to the top entry, so the colour is set before that entry is removed.
            colour.insert(id, 2);
            stack.removeLast();
        }
    }
}

// Refuses at the first id that is not a member of the space; an empty list passes. Callers run it
// before they store or change anything, so a refused request leaves no trace.
void refuseOutsiders(FakeService &s, const FakeSpace &space, const QStringList &assigneeIds)
{
    for (const QString &id : assigneeIds) {
        if (!const_cast<FakeSpace &>(space).member(id))
            throw s.error(400, QStringLiteral("ASSIGNEE_NOT_MEMBER"), QStringLiteral("Assignee is not a member"));
    }
}

// A create repeated with the same idempotency key answers the task the first one made.
struct CreateReplays {
    QHash<QString, QString> taskByKey; // user id + "\n" + key → task id

    // The user id is part of the key, so two users who send the same header value don't get each
    // other's tasks. Without the header the result is empty, which replay() and remember() both
    // take as "don't track this request".
    static QString keyOf(const FakeRequest &r, const QString &userId)
    {
        const QByteArray key = r.header("idempotency-key");
        return key.isEmpty() ? QString() : userId + QLatin1Char('\n') + QString::fromUtf8(key);
    }
    std::optional<FakeResponse> replay(FakeService &s, const FakeRequest &r, const QString &userId) const
    {
        const QString key = keyOf(r, userId);
        if (key.isEmpty() || !taskByKey.contains(key))
            return std::nullopt;
        // If the remembered task is no longer in the store, nothing is replayed and the caller
        // creates a new one; remember() then points the key at it.
        FakeTask *task = s.store().task(taskByKey.value(key));
        if (!task)
            return std::nullopt;
        // Builds the answer from the task as it is now, not from a saved response, so edits made
        // since the first create show up. The status is 201 again, as for the first request.
        return s.ok(s.store().taskJson(*task, userId), 201);
    }
    // Called after the task has been stored. A create that was refused leaves no entry, so the
    // client can correct the body and send the same key again.
    void remember(const FakeRequest &r, const QString &userId, const QString &taskId)
    {
        const QString key = keyOf(r, userId);
        if (!key.isEmpty())
            taskByKey.insert(key, taskId);
    }
};

// The items of a create body, with draft keys turned into item ids.
QList<FakeItem> taskItemsOf(FakeService &s, const boost::json::array &drafts)
{
    QList<FakeItem> items;
    QHash<QString, QString> ids;
    // The draft keys of each item's dependencies, at the same index as in `items`. They wait here
    // because a draft may depend on one that comes later in the array and has no id yet.
    QList<QStringList> deps;
    for (const auto &d : drafts) {
        if (!d.is_object())
            throw invalid(s, "items", "each item must be an object");
        const boost::json::object &o = d.get_object();
        FakeItem item;
        item.id = s.store().newId("item");
        const auto *kind = o.if_contains("kind");
        item.kind = kind ? utf8Text(*kind) : QString();
        const auto *content = o.if_contains("content");
        if (!content || !content->is_object())
            throw invalid(s, "items.content", "must be an object");
        const Content c = contentOf(s, content->get_object());
        item.title = c.title;
        item.text = c.text;
        item.attachments = c.attachments;
        // A draft without a key is accepted, but no other draft can depend on it. If two drafts
        // use the same key, the later one wins.
        if (const auto *key = o.if_contains("key"))
            ids.insert(utf8Text(*key), item.id);
        QStringList d2;
        if (const auto *dep = o.if_contains("dependsOn"); dep && dep->is_array()) {
            for (const auto &e : dep->get_array())
                d2.append(utf8Text(e));
        }
        deps.append(d2);
        items.append(item);
    }
    // Second pass, now that each key has its id: if the second draft has key `b` and depends on
    // `a`, it ends up with the item id given to draft `a`. Keys that no draft has are refused
    // here, before the check for kinds and cycles.
    for (int i = 0; i < items.size(); ++i) {
        for (const QString &key : deps[i]) {
            if (!ids.contains(key))
                throw s.error(400, QStringLiteral("ITEM_DEPENDENCY_INVALID"), QStringLiteral("Unknown dependency"));
            items[i].dependsOn.append(ids.value(key));
        }
    }
    refuseInvalidDependencies(s, items);
    const bool anyAction =
        std::any_of(items.begin(), items.end(), [](const FakeItem &i) { return i.kind == QLatin1String("ACTION"); });
    if (!anyAction)
        throw s.error(400, QStringLiteral("TASK_STRUCTURE_INVALID"), QStringLiteral("A task needs an action item"));
    const bool anyFinal = std::any_of(items.begin(), items.end(),
                                      [](const FakeItem &i) { return i.kind == QLatin1String("FINAL_CONFIRMATION"); });
    // A body without a final confirmation gets one appended at the end. It has no dependencies, so
    // it doesn't need the check that has already run.
    if (!anyFinal) {
        FakeItem final;
        final.id = s.store().newId("item");
        final.kind = QStringLiteral("FINAL_CONFIRMATION");
        final.text = QStringLiteral("最终确认");
        items.append(final);
    }
    return items;
}

// Builds a task that is not in the store yet, so any refusal thrown on the way leaves the store's
// task list as it was. The caller sets the space and the blueprint and then hands the task to
// addTask().
FakeTask taskFromBody(FakeService &s, const Body &body, const QString &userId)
{
    FakeTask task;
    // A missing title and one made of spaces both end up empty here and are refused.
    task.title = body.optionalText("title").value_or(QString()).trimmed();
    if (task.title.isEmpty())
        throw invalid(s, "title", "title should not be empty");
    task.description = body.optionalText("description").value_or(QString());
    task.createdBy = userId;
    task.assigneeIds = body.has("assigneeIds") ? body.texts("assigneeIds") : QStringList();
    task.allowOtherMembersEdit = body.optionalFlag("allowOtherMembersEdit").value_or(false);
    // Anything but URGENT becomes NORMAL without an error, and in the same way any visibility but
    // PRIVATE becomes PUBLIC below.
    task.priority = body.optionalText("priority").value_or(QStringLiteral("NORMAL")) == QLatin1String("URGENT")
                        ? QStringLiteral("URGENT")
                        : QStringLiteral("NORMAL");
    task.visibility = body.optionalText("visibility").value_or(QStringLiteral("PUBLIC")) == QLatin1String("PRIVATE")
                          ? QStringLiteral("PRIVATE")
                          : QStringLiteral("PUBLIC");
    const auto *items = body.object().if_contains("items");
    // Missing items, or a value that is not an array, become an empty list, which taskItemsOf()
    // refuses because no action item is in it.
    task.items = taskItemsOf(s, items && items->is_array() ? items->get_array() : boost::json::array());
    return task;
}

// A create from a blueprint: what the body leaves out (title, description,
// items) comes from the blueprint.
FakeRequest withBlueprintDefaults(const FakeRequest &r, const FakeBlueprint &blueprint, boost::json::object body)
{
    // A value of the wrong type or an empty one counts as left out, the same for all three fields.
    // `body` is the function's own copy, so the object the caller passed stays as it was sent.
    const auto *title = body.if_contains("title");
    if (!title || !title->is_string() || title->get_string().empty())
        body["title"] = blueprint.title.toStdString();
    const auto *description = body.if_contains("description");
    if (!description || !description->is_string() || description->get_string().empty())
        body["description"] = blueprint.description.toStdString();
    const auto *items = body.if_contains("items");
    // All or nothing: a body with at least one item keeps its own list, and the blueprint's items
    // are not merged in.
    if (!items || !items->is_array() || items->get_array().empty()) {
        boost::json::array drafts;
        for (const FakeBlueprintItem &item : blueprint.items) {
            boost::json::object content;
            if (item.title)
                content["title"] = item.title->toStdString();
            content["text"] = item.text.toStdString();
            boost::json::array deps;
            for (const QString &d : item.dependsOn)
                deps.emplace_back(d.toStdString());
            // Blueprint items take the shape of a create body, with their own keys as draft keys.
            // taskItemsOf() then gives them new ids and resolves their dependencies like those of
            // any other create.
            drafts.emplace_back(boost::json::object{{"key", item.key.toStdString()},
                                                    {"kind", item.kind.toStdString()},
                                                    {"content", content},
                                                    {"dependsOn", deps}});
        }
        body["items"] = drafts;
    }
    // Goes back to a request because Body is built from one. The header with the idempotency key
    // and the path parameters are carried over by the copy.
    FakeRequest copy = r;
    copy.body = QByteArray::fromStdString(boost::json::serialize(body));
    return copy;
}

// current: not deleted, not finished; completed: finished or voided; deleted:
// the recycle bin (deleted or voided); receipts: finished ones assigned to the
// user; all: not deleted.
bool inScope(const FakeTask &t, const QString &scope, const QString &userId)
{
    const bool finished = t.completedAt || t.lifecycleStatus == QLatin1String("CANCELLED");
    // Has to come before the test for `deletedAt`, which would otherwise empty the recycle bin. A
    // voided task that is not deleted is therefore listed under `completed`, `deleted` and `all`,
    // but not under `current`.
    if (scope == QLatin1String("deleted"))
        return t.deletedAt.has_value() || t.lifecycleStatus == QLatin1String("CANCELLED");
    if (t.deletedAt)
        return false;
    if (scope == QLatin1String("all"))
        return true;
    if (scope == QLatin1String("completed"))
        return finished;
    // A voided task counts as finished but is no receipt unless it also has a completion time.
    if (scope == QLatin1String("receipts"))
        return t.completedAt && t.assigneeIds.contains(userId);
    // Reached by `current` and by any scope not known above, which is thus read as `current`.
    return !finished;
}

bool matchesQuery(const FakeTask &t, const std::optional<QString> &q)
{
    // A missing or blank search matches each task, so callers can pass the parameter on without
    // checking it.
    if (!q || q->trimmed().isEmpty())
        return true;
    const QString needle = q->trimmed();
    return t.title.contains(needle, Qt::CaseInsensitive) || t.description.contains(needle, Qt::CaseInsensitive);
}

FakeResponse listResponse(FakeService &s, const FakeRequest &r, const QString &userId, QList<FakeTask *> tasks)
{
    // Finished tasks (the wallet's receipts) come newest completion first.
    const QString scope = r.queryValue(QStringLiteral("scope")).value_or(QString());
    const bool byCompletion = scope == QLatin1String("receipts") || scope == QLatin1String("completed");
    // Stable, so tasks with equal times keep the order they came in and the pages don't shuffle
    // between requests. A voided task without a completion time is placed by its last update.
    std::stable_sort(tasks.begin(), tasks.end(), [byCompletion](const FakeTask *a, const FakeTask *b) {
        if (byCompletion)
            return a->completedAt.value_or(a->updatedAt) > b->completedAt.value_or(b->updatedAt);
        return a->updatedAt > b->updatedAt;
    });
    // Cut into pages after the sort; cutting first would order each page only within itself. The
    // 30 is the page size handed to page().
    const auto [items, next] = page(tasks, r, 30);
    boost::json::array list;
    for (FakeTask *t : items)
        list.emplace_back(s.store().taskRowJson(*t, userId));
    boost::json::object out;
    out["items"] = list;
    out["nextCursor"] = nextCursor(next);
    return s.ok(out);
}

// Counts the tasks by execution status. Deleted and voided ones are left out of `total` too, so it
// can be smaller than the number of tasks passed in. Each comparison adds 1 or 0.
boost::json::object overviewOf(const QList<FakeTask *> &tasks)
{
    int total = 0, inProgress = 0, notStarted = 0, completed = 0;
    for (const FakeTask *t : tasks) {
        if (t->deletedAt || t->lifecycleStatus == QLatin1String("CANCELLED"))
            continue;
        ++total;
        const QString status = t->executionStatus();
        inProgress += status == QLatin1String("IN_PROGRESS");
        notStarted += status == QLatin1String("NOT_STARTED");
        completed += status == QLatin1String("COMPLETED");
    }
    boost::json::object o;
    o["total"] = total;
    o["inProgress"] = inProgress;
    o["notStarted"] = notStarted;
    o["completed"] = completed;
    return o;
}

// Without `orvaneId` it goes through all the tasks of the store, which is what the routes under
// `/tasks/my` need. With one, a task that has no space never matches, since an empty optional
// differs from a set one.
QList<FakeTask *> visibleIn(FakeService &s, const std::optional<QString> &orvaneId, const QString &userId)
{
    QList<FakeTask *> out;
    for (FakeTask &t : s.store().tasks()) {
        if (orvaneId && t.orvaneId != orvaneId)
            continue;
        if (s.store().canSee(t, userId))
            out.append(&t);
    }
    return out;
}

// The common answer of confirm and revoke. It reads version, event sequence and counts from the
// task and item as they are, so it must be called after the change and its event have been made.
boost::json::object confirmationResult(const FakeTask &task, const FakeItem &item, const QString &confirmationId)
{
    boost::json::object o;
    o["confirmationId"] = u8(confirmationId);
    o["taskId"] = u8(task.id);
    o["itemId"] = u8(item.id);
    o["itemVersion"] = item.version;
    o["itemState"] = item.done() ? "CONFIRMED" : "OPEN";
    o["activeConfirmationCount"] = item.confirmations.size();
    o["taskVersion"] = task.taskVersion;
    o["eventSequence"] = task.lastEventSequence;
    o["taskCompleted"] = task.completedAt.has_value();
    o["completedAt"] =
        task.completedAt ? boost::json::value(u8(isoUtc(*task.completedAt))) : boost::json::value(nullptr);
    return o;
}

boost::json::object itemSummary(const FakeItem &item)
{
    boost::json::object summary;
    // A blank title falls back to the text, so the event has something to show. The result is a
    // copy and keeps the wording even when the item is edited or removed later.
    summary["itemText"] = u8(item.title && !item.title->trimmed().isEmpty() ? *item.title : item.text);
    return summary;
}

} // namespace

void installTaskRoutes(FakeService &service)
{
    FakeService *s = &service;
    // Shared by the two create routes and kept alive by their handlers. Because they use one map,
    // a key sent to one route is also found by the other.
    auto replays = std::make_shared<CreateReplays>();

    service.on("GET", QStringLiteral("/orvanes/{id}/tasks"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        requireMembership(*s, param(r, "id"), user.id);
        const QString view = r.queryValue(QStringLiteral("view")).value_or(QStringLiteral("all"));
        const QString scope = r.queryValue(QStringLiteral("scope")).value_or(QStringLiteral("current"));
        const auto q = r.queryValue(QStringLiteral("q"));
        QList<FakeTask *> tasks;
        for (FakeTask *t : visibleIn(*s, param(r, "id"), user.id)) {
            const bool mine = t->createdBy == user.id || t->assigneeIds.contains(user.id);
            // Only `mine` narrows the list, to tasks the user created or is assigned to; any other
            // `view` behaves like `all`. All three tests must hold for a task to be listed.
            if ((view != QLatin1String("mine") || mine) && inScope(*t, scope, user.id) && matchesQuery(*t, q))
                tasks.append(t);
        }
        return listResponse(*s, r, user.id, tasks);
    });

    service.on("GET", QStringLiteral("/orvanes/{id}/tasks/overview"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        requireMembership(*s, param(r, "id"), user.id);
        return s->ok(overviewOf(visibleIn(*s, param(r, "id"), user.id)));
    });

    service.on("GET", QStringLiteral("/tasks/my"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const QString kind = r.queryValue(QStringLiteral("kind")).value_or(QStringLiteral("all"));
        const QString scope = r.queryValue(QStringLiteral("scope")).value_or(QStringLiteral("current"));
        const auto q = r.queryValue(QStringLiteral("q"));
        QList<FakeTask *> tasks;
        for (FakeTask *t : visibleIn(*s, std::nullopt, user.id)) {
            // `direct` and `orvane` split the tasks between them by isDirect(); any other `kind`
            // keeps both sorts.
            if (kind == QLatin1String("direct") && !t->isDirect())
                continue;
            if (kind == QLatin1String("orvane") && t->isDirect())
                continue;
            if (inScope(*t, scope, user.id) && matchesQuery(*t, q))
                tasks.append(t);
        }
        return listResponse(*s, r, user.id, tasks);
    });

    service.on("GET", QStringLiteral("/tasks/my/overview"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        return s->ok(overviewOf(visibleIn(*s, std::nullopt, user.id)));
    });

    service.on("POST", QStringLiteral("/orvanes/{id}/tasks"), [s, replays](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        auto [space, member] = requireMembership(*s, param(r, "id"), user.id);
        // Managers may always publish, other members only where the space allows it. This is
        // tested before the replay, so a member who has lost the right doesn't get the earlier
        // answer either.
        if (!isManager(member->role) && !space->membersCanPublish)
            throw forbidden(*s);
        // Comes before the body is read, so a repeated key answers with the first task even if the
        // new body differs or would be refused.
        if (auto again = replays->replay(*s, r, user.id))
            return *again;
        const Body sent(*s, r);
        const FakeBlueprint *blueprint = nullptr;
        if (const auto bp = sent.optionalText("sourceBlueprintId")) {
            blueprint = s->store().blueprint(*bp);
            // A blueprint of another space gets the same 404 as an unknown one, so a task can't be
            // made from it here.
            if (!blueprint || blueprint->orvaneId != space->id)
                throw s->error(404, QStringLiteral("BLUEPRINT_NOT_FOUND"), QStringLiteral("Blueprint not found"));
        }
        // The blueprint id has to be read from the body as sent before the gaps can be filled,
        // hence the two Body objects: `sent` for the id, `body` for the task.
        const FakeRequest filled = blueprint ? withBlueprintDefaults(r, *blueprint, sent.object()) : r;
        const Body body(*s, filled);
        FakeTask task = taskFromBody(*s, body, user.id);
        refuseOutsiders(*s, *space, task.assigneeIds);
        task.orvaneId = space->id;
        // Id and version are both kept, so the task records which state of the blueprint it was
        // made from.
        if (blueprint) {
            task.sourceBlueprintId = blueprint->id;
            task.sourceBlueprintVersion = blueprint->version;
        }
        // From here on `stored` is used and not `task`, which is only the draft. The notification
        // and the replay entry need the id of the stored task.
        FakeTask &stored = s->store().addTask(task, user.id);
        fakeNotifications(*s).assigned(stored, stored.assigneeIds, user.id);
        replays->remember(r, user.id, stored.id);
        return s->ok(s->store().taskJson(stored, user.id), 201);
    });

    service.on("POST", QStringLiteral("/tasks/direct"), [s, replays](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        if (auto again = replays->replay(*s, r, user.id))
            return *again;
        const Body body(*s, r);
        FakeTask task = taskFromBody(*s, body, user.id);
        // Overrides whatever visibility the body asked for. No `orvaneId` is set either, which
        // leaves the task outside any space.
        task.visibility = QStringLiteral("PRIVATE");
        FakeTask &stored = s->store().addTask(task, user.id);
        replays->remember(r, user.id, stored.id);
        return s->ok(s->store().taskJson(stored, user.id), 201);
    });

    service.on("GET", QStringLiteral("/tasks/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        return s->ok(s->store().taskJson(requireTask(*s, r, user.id), user.id));
    });

    service.on("PATCH", QStringLiteral("/tasks/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        requireEditable(*s, task, user.id);
        const Body body(*s, r);
        // The client sends the version it last saw. If the task has moved on since, the edit is
        // refused, so it can't silently overwrite a change of another user.
        if (body.integer("expectedTaskVersion") != task.taskVersion)
            throw s->error(409, QStringLiteral("TASK_VERSION_CONFLICT"), QStringLiteral("Task version conflict"));
        const auto title = body.optionalText("title");
        const auto description = body.optionalText("description");
        // A title left out is not checked. One that is sent must hold something besides spaces and
        // at most 120 characters, so 120 passes and 121 is refused.
        if (title && (title->trimmed().isEmpty() || title->size() > 120))
            throw invalid(*s, "title", "1 to 120 characters");
        // Tested before title and description are touched, so an assignee from outside the space
        // leaves the task as it was. A direct task has no space whose members could be compared.
        if (body.has("assigneeIds") && task.orvaneId) {
            if (const FakeSpace *space = s->store().space(*task.orvaneId))
                refuseOutsiders(*s, *space, body.texts("assigneeIds"));
        }
        boost::json::object changed;
        boost::json::object payload;
        // A field counts as changed only if its value differs. The old title goes into the payload
        // before it is overwritten, since it can't be read from the task afterwards.
        if (title && *title != task.title) {
            payload["previousTitle"] = u8(task.title);
            payload["title"] = u8(*title);
            changed["title"] = true;
            task.title = *title;
        }
        if (description && *description != task.description) {
            changed["description"] = true;
            task.description = *description;
        }
        // Title and description share one event, and sending the values the task already has
        // records none.
        if (!changed.empty()) {
            boost::json::object summary;
            summary["changed"] = changed;
            s->store().recordEvent(task, QStringLiteral("TASK_UPDATED"), user.id, std::nullopt, payload, summary);
        }
        // The list replaces the assignees: leaving it out changes nobody, an empty one removes
        // them all. Going from a, b to b, c first adds c and then removes a, each with an event of
        // its own, and b is left alone.
        if (body.has("assigneeIds")) {
            const QStringList next = body.texts("assigneeIds");
            for (const QString &id : next) {
                // Also takes care of a repeated id: the second time it is already assigned, so no
                // second event or notification follows.
                if (!task.assigneeIds.contains(id)) {
                    boost::json::object p;
                    p["userId"] = u8(id);
                    task.assigneeIds.append(id);
                    s->store().recordEvent(task, QStringLiteral("TASK_ASSIGNEE_ADDED"), user.id, std::nullopt, p);
                    fakeNotifications(*s).assigned(task, {id}, user.id);
                }
            }
            // Loops over a copy because the body removes entries from the task's own list.
            for (const QString &id : QStringList(task.assigneeIds)) {
                if (!next.contains(id)) {
                    boost::json::object p;
                    p["userId"] = u8(id);
                    task.assigneeIds.removeAll(id);
                    s->store().recordEvent(task, QStringLiteral("TASK_ASSIGNEE_REMOVED"), user.id, std::nullopt, p);
                }
            }
        }
        return s->ok(s->store().taskJson(task, user.id));
    });

    service.on("PATCH", QStringLiteral("/tasks/{id}/priority"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        requireEditable(*s, task, user.id);
        const QString priority = Body(*s, r).text("priority");
        // This route can only take the urgency away. URGENT is accepted when a task is created,
        // but not here.
        if (priority != QLatin1String("NORMAL"))
            throw invalid(*s, "priority", "priority can only be cleared");
        // Clearing a priority that is already NORMAL still succeeds, but records no event.
        if (task.priority != priority) {
            task.priority = priority;
            boost::json::object p;
            p["to"] = "NORMAL";
            s->store().recordEvent(task, QStringLiteral("TASK_PRIORITY_CHANGED"), user.id, std::nullopt, p);
        }
        return s->ok(s->store().taskJson(task, user.id));
    });

    service.on("POST", QStringLiteral("/tasks/{id}/items"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        requireEditable(*s, task, user.id);
        const Body body(*s, r);
        const QString kind = kindOf(*s, body);
        // taskItemsOf() makes sure that a new task has a final confirmation, so another one is
        // never added here.
        if (kind == QLatin1String("FINAL_CONFIRMATION"))
            throw s->error(400, QStringLiteral("TASK_STRUCTURE_INVALID"),
                           QStringLiteral("One final confirmation only"));
        const Content c = contentOf(*s, body.objectAt("content"));
        FakeItem item;
        item.id = s->store().newId("item");
        item.kind = kind;
        item.title = c.title;
        item.text = c.text;
        item.attachments = c.attachments;
        // The first entry of the item's history. The edit route appends to this list, and the
        // revisions route reads it from the end.
        item.revisions = {FakeRevision{1, c.title, c.text, c.attachments, user.id, Clock::instance().now()}};
        // Before the final confirmation, after the last item of its kind.
        qsizetype at = task.items.size();
        for (qsizetype i = 0; i < task.items.size(); ++i) {
            // In precondition, action, final, a new precondition goes to index 1, before the
            // action, and a new action to index 2, before the final confirmation. If nothing
            // matches, `at` stays at the size and the item is appended.
            if (task.items[i].kind == QLatin1String("FINAL_CONFIRMATION") ||
                (kind == QLatin1String("PRECONDITION") && task.items[i].kind == QLatin1String("ACTION"))) {
                at = i;
                break;
            }
        }
        task.items.insert(at, item);
        // The insert shifts the items behind it, so all are numbered again to keep `sortOrder`
        // equal to the index.
        for (qsizetype i = 0; i < task.items.size(); ++i)
            task.items[i].sortOrder = i;
        boost::json::object p;
        p["kind"] = u8(kind);
        // Works with the local `item`, which has the same id and wording as the inserted copy.
        s->store().recordEvent(task, QStringLiteral("ITEM_ADDED"), user.id, item.id, p, itemSummary(item));
        return s->ok(s->store().taskJson(task, user.id), 201);
    });

    service.on("PATCH", QStringLiteral("/tasks/{id}/items/{itemId}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        requireEditable(*s, task, user.id);
        FakeItem &item = requireItem(*s, task, param(r, "itemId"));
        const Body body(*s, r);
        // Guards the single item and not the whole task, so two users can edit different items at
        // the same time without a conflict.
        if (body.integer("expectedItemVersion") != item.version)
            throw s->error(409, QStringLiteral("ITEM_VERSION_CONFLICT"), QStringLiteral("Item version conflict"));
        const Content c = contentOf(*s, body.objectAt("content"));
        // An edit that changes nothing is refused, because going on would raise the version and
        // throw away confirmations for no reason.
        if (c.title == item.title && c.text == item.text && c.attachments == item.attachments)
            throw s->error(400, QStringLiteral("ITEM_UNCHANGED"), QStringLiteral("Nothing changed"));
        boost::json::object summary = itemSummary(item);
        summary["previousText"] = summary["itemText"];
        // Counted before the list is cleared below; the event reports how many confirmations the
        // edit cost.
        const qsizetype lost = item.confirmations.size();
        boost::json::object p;
        p["kind"] = u8(item.kind);
        p["fromVersion"] = item.version;
        // Version and history move together: an item at version 3 becomes 4, and a revision 4 is
        // appended. That keeps the revisions in rising order, which the revisions route depends
        // on.
        item.version += 1;
        item.title = c.title;
        item.text = c.text;
        item.attachments = c.attachments;
        item.edited = true;
        // The confirmations were given for the old wording, so none of them carries over to the
        // new one.
        item.confirmations.clear();
        item.revisions.append(
            FakeRevision{item.version, c.title, c.text, c.attachments, user.id, Clock::instance().now()});
        p["toVersion"] = item.version;
        p["invalidatedConfirmations"] = lost;
        // Read again now that the item holds the new content; the summary was built from the old
        // one.
        summary["itemText"] = itemSummary(item)["itemText"];
        s->store().recordEvent(task, QStringLiteral("ITEM_MODIFIED"), user.id, item.id, p, summary);
        return s->ok(s->store().taskJson(task, user.id));
    });

    service.on("DELETE", QStringLiteral("/tasks/{id}/items/{itemId}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        requireEditable(*s, task, user.id);
        FakeItem &item = requireItem(*s, task, param(r, "itemId"));
        if (item.kind == QLatin1String("FINAL_CONFIRMATION"))
            throw s->error(400, QStringLiteral("ITEM_CANNOT_DELETE_FINAL"), QStringLiteral("Final item stays"));
        const auto actions = std::count_if(task.items.begin(), task.items.end(),
                                           [](const FakeItem &i) { return i.kind == QLatin1String("ACTION"); });
        // With a single action left it has to stay, which keeps the rule taskItemsOf() sets for
        // new tasks. Preconditions may all be removed.
        if (item.kind == QLatin1String("ACTION") && actions <= 1)
            throw s->error(400, QStringLiteral("ITEM_CANNOT_DELETE_LAST_ACTION"), QStringLiteral("Last action stays"));
        // Id, kind and summary are taken first, since `item` refers into the list and is no longer
        // valid once the removal has run.
        const QString id = item.id;
        boost::json::object p;
        p["kind"] = u8(item.kind);
        const boost::json::object summary = itemSummary(item);
        task.items.removeIf([&](const FakeItem &i) { return i.id == id; });
        // Items that depended on the removed one lose that dependency. A leftover id would point
        // at nothing, and refuseInvalidDependencies() would then refuse each later change of
        // dependencies in this task.
        for (FakeItem &i : task.items)
            i.dependsOn.removeAll(id);
        s->store().recordEvent(task, QStringLiteral("ITEM_REMOVED"), user.id, id, p, summary);
        return s->ok(s->store().taskJson(task, user.id));
    });

    service.on("PUT", QStringLiteral("/tasks/{id}/items/{itemId}/dependencies"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        requireEditable(*s, task, user.id);
        FakeItem &item = requireItem(*s, task, param(r, "itemId"));
        // The complete new set, not an addition; an empty list clears the dependencies.
        const QStringList deps = Body(*s, r).texts("dependsOn");
        boost::json::array texts;
        for (const QString &dep : deps) {
            const FakeItem *d = task.item(dep);
            // These tests on the single dependency come first because the loop also reads its
            // text, which needs an existing item. Cycles through several items are left to the
            // check of the whole list.
            if (!d || d->id == item.id || d->kind != item.kind)
                throw s->error(400, QStringLiteral("ITEM_DEPENDENCY_INVALID"), QStringLiteral("Invalid dependency"));
            texts.emplace_back(itemSummary(*d)["itemText"]);
        }
        // Refused when the new set closes a cycle; nothing changes then.
        QList<FakeItem> next = task.items;
        // The trial runs on a copy with the new set put in. Writing to `next` gives it items of
        // its own, so `item` still refers to the one in the task. If B already depends on A,
        // setting A to depend on B is found as a cycle here.
        for (FakeItem &i : next) {
            if (i.id == item.id)
                i.dependsOn = deps;
        }
        refuseInvalidDependencies(*s, next);
        item.dependsOn = deps;
        boost::json::object summary = itemSummary(item);
        summary["dependsOnTexts"] = texts;
        boost::json::object p;
        boost::json::array ids;
        for (const QString &dep : deps)
            ids.emplace_back(u8(dep));
        p["dependsOn"] = ids;
        s->store().recordEvent(task, QStringLiteral("ITEM_DEPENDENCIES_CHANGED"), user.id, item.id, p, summary);
        return s->ok(s->store().taskJson(task, user.id));
    });

    service.on("POST", QStringLiteral("/tasks/{id}/items/reorder"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        requireEditable(*s, task, user.id);
        const Body body(*s, r);
        const QString kind = kindOf(*s, body);
        const QStringList order = body.texts("itemIds");
        QStringList current;
        for (const FakeItem &i : task.items) {
            if (i.kind == kind)
                current.append(i.id);
        }
        // Sorted copies are compared, so the request has to name each item of the kind exactly
        // once; missing, foreign and repeated ids are all refused. This also guarantees that
        // `order[next++]` below stays within the list and finds its item.
        QStringList a = current, b = order;
        a.sort();
        b.sort();
        if (a != b)
            throw s->error(400, QStringLiteral("ITEM_ORDER_INVALID"), QStringLiteral("Item order is invalid"));
        QList<FakeItem> reordered;
        int next = 0;
        // Only the places held by this kind are filled anew; the others keep theirs. With P1, A1,
        // A2, F and the order A2, A1 for actions, the result is P1, A2, A1, F. It is built in a
        // separate list because the lookups still need the old one.
        for (const FakeItem &i : task.items)
            reordered.append(i.kind == kind ? *task.item(order[next++]) : i);
        task.items = reordered;
        for (qsizetype i = 0; i < task.items.size(); ++i)
            task.items[i].sortOrder = i;
        boost::json::object p;
        p["kind"] = u8(kind);
        s->store().recordEvent(task, QStringLiteral("ITEM_REORDERED"), user.id, std::nullopt, p);
        return s->ok(s->store().taskJson(task, user.id));
    });

    service.on("POST", QStringLiteral("/tasks/{id}/items/{itemId}/confirm"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        FakeItem &item = requireItem(*s, task, param(r, "itemId"));
        const Body body(*s, r);
        // Makes sure the user confirms the wording they have seen: after an edit, a confirm that
        // carries the older version is refused.
        if (body.integer("expectedItemVersion") != item.version)
            throw s->error(409, QStringLiteral("ITEM_VERSION_CONFLICT"), QStringLiteral("Item version conflict"));
        QString refusal;
        // The store decides and fills in the error code, which is passed on as it is.
        // requireEditable() isn't used here, since confirming doesn't take the right to edit.
        if (!s->store().canConfirmItem(task, item, user.id, &refusal))
            throw s->error(409, refusal, QStringLiteral("Item cannot be confirmed now"));
        const QStringList evidence = body.has("attachmentIds") ? body.texts("attachmentIds") : QStringList();
        const QString itemId = item.id;
        // Noted before the confirmation, which may complete the task. Comparing before and after
        // sends the completion notice only for the confirmation that finished it.
        const bool wasComplete = task.completedAt.has_value();
        const FakeConfirmation c = s->store().confirmItem(task, itemId, user.id, evidence);
        if (!wasComplete && task.completedAt)
            fakeNotifications(*s).completed(task);
        // Looks the item up again by its id, so the answer doesn't rest on the reference taken
        // before the store changed the task.
        return s->ok(confirmationResult(task, *task.item(itemId), c.id));
    });

    service.on("POST", QStringLiteral("/tasks/{id}/confirmations/{confirmationId}/revoke"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        const QString confirmationId = param(r, "confirmationId");
        // The path names no item, so the confirmations of all the items are searched.
        for (FakeItem &item : task.items) {
            for (const FakeConfirmation &c : item.confirmations) {
                if (c.id != confirmationId)
                    continue;
                // Only the user who gave a confirmation can take it back; managers have no
                // exception. This is tested before the state, so another user gets 403 even on a
                // finished task.
                if (c.userId != user.id)
                    throw forbidden(*s);
                if (task.completedAt || task.lifecycleStatus != QLatin1String("PUBLISHED") || task.deletedAt)
                    throw s->error(409, QStringLiteral("TASK_FROZEN"), QStringLiteral("Task can no longer change"));
                // Removes the entry that `c` refers to from the list being looped over. Neither
                // may be used after this, which is why the code below uses the copied id and
                // returns without another round.
                item.confirmations.removeIf([&](const FakeConfirmation &x) { return x.id == confirmationId; });
                boost::json::object p;
                p["kind"] = u8(item.kind);
                p["confirmationId"] = u8(confirmationId);
                s->store().recordEvent(task, QStringLiteral("ITEM_CONFIRMATION_REVOKED"), user.id, item.id, p,
                                       itemSummary(item));
                return s->ok(confirmationResult(task, item, confirmationId));
            }
        }
        throw s->error(404, QStringLiteral("CONFIRMATION_NOT_FOUND"), QStringLiteral("Confirmation not found"));
    });

    service.on("POST", QStringLiteral("/tasks/{id}/cancel"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        // Whoever may edit the task may void it. Since a voided task no longer passes this check,
        // voiding twice gives 409 and the first reason and time stay.
        requireEditable(*s, task, user.id);
        const Body body(*s, r, true);
        task.lifecycleStatus = QStringLiteral("CANCELLED");
        task.cancelledAt = Clock::instance().now();
        task.cancelReason = body.optionalText("reason");
        boost::json::object p;
        // The event always carries a `reason`, null if none was given, so readers find the field
        // in both cases.
        p["reason"] = task.cancelReason ? boost::json::value(u8(*task.cancelReason)) : boost::json::value(nullptr);
        s->store().recordEvent(task, QStringLiteral("TASK_CANCELLED"), user.id, std::nullopt, p);
        return s->ok(s->store().taskJson(task, user.id));
    });

    service.on("DELETE", QStringLiteral("/tasks/{id}"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        // Narrower than the right to edit: `allowOtherMembersEdit` is not enough here. The state
        // isn't looked at, so completed and voided tasks can be deleted as well.
        if (task.createdBy != user.id && !isManager(s->store().roleIn(task, user.id)))
            throw forbidden(*s);
        // Deleting twice answers 404 and leaves the first deletion time as it was, so the purge
        // date doesn't move.
        if (task.deletedAt)
            throw taskNotFound(*s);
        task.deletedAt = Clock::instance().now();
        s->store().recordEvent(task, QStringLiteral("TASK_DELETED"), user.id, std::nullopt);
        boost::json::object out;
        // 30 days after the deletion, so a task deleted on 1 March gets 31 March. It is worked out
        // for the answer and not written to the task.
        out["purgeAt"] = u8(isoUtc(*task.deletedAt + std::chrono::hours(24 * 30)));
        return s->ok(out);
    });

    service.on("POST", QStringLiteral("/tasks/{id}/restore"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        if (!task.deletedAt)
            throw s->error(409, QStringLiteral("TASK_INVALID_STATE"), QStringLiteral("Task is not deleted"));
        if (task.createdBy != user.id && !isManager(s->store().roleIn(task, user.id)))
            throw forbidden(*s);
        // Only the deletion is undone. A task that was completed or voided before is still so
        // afterwards and stays closed to edits.
        task.deletedAt.reset();
        s->store().recordEvent(task, QStringLiteral("TASK_RESTORED"), user.id, std::nullopt);
        return s->ok(s->store().taskJson(task, user.id));
    });

    service.on("GET", QStringLiteral("/tasks/{id}/timeline"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        bool ok = false;
        int limit = r.queryValue(QStringLiteral("limit")).value_or(QString()).toInt(&ok);
        // A missing, unreadable or non-positive limit becomes 30 here, while the storage routes
        // refuse such a value.
        if (!ok || limit <= 0)
            limit = 30;
        // Sets `ok` anew: from here on it tells whether `beforeSequence` was a number. If not, the
        // page starts at the newest event.
        const qint64 before = r.queryValue(QStringLiteral("beforeSequence")).value_or(QString()).toLongLong(&ok);
        QList<const FakeEvent *> older;
        // Goes from the end, so the newest events come first. All the older ones are collected,
        // not just one page, so that the code below can tell whether more remain.
        for (qsizetype i = task.events.size() - 1; i >= 0; --i) {
            if (!ok || task.events[i].sequence < before)
                older.append(&task.events[i]);
        }
        boost::json::array events;
        for (qsizetype i = 0; i < older.size() && i < limit; ++i)
            events.emplace_back(s->store().eventJson(task, *older[i]));
        boost::json::object out;
        out["events"] = events;
        // The sequence of the last event listed, to be sent as `beforeSequence` for the next page.
        // With events 1 to 50 and a limit of 30, the first page holds 50 to 21 and gives 21; the
        // second holds 20 to 1 and gives null.
        out["nextBeforeSequence"] =
            older.size() > limit ? boost::json::value(older[limit - 1]->sequence) : boost::json::value(nullptr);
        return s->ok(out);
    });

    service.on("GET", QStringLiteral("/tasks/{id}/events"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        // The opposite direction of the timeline: events after a known point, in stored order and
        // without pages. The bound is exclusive, so a client sends the last sequence it has and
        // gets only what followed. A text that is not a number reads as 0.
        const qint64 after = r.queryValue(QStringLiteral("afterSequence")).value_or(QStringLiteral("0")).toLongLong();
        boost::json::array events;
        for (const FakeEvent &e : task.events) {
            if (e.sequence > after)
                events.emplace_back(s->store().eventJson(task, e));
        }
        boost::json::object out;
        out["events"] = events;
        return s->ok(out);
    });

    service.on("GET", QStringLiteral("/tasks/{id}/items/{itemId}/revisions"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        FakeItem &item = requireItem(*s, task, param(r, "itemId"));
        bool ok = false;
        const qint64 before = r.queryValue(QStringLiteral("beforeVersion")).value_or(QString()).toLongLong(&ok);
        int limit = r.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("20")).toInt();
        boost::json::array revisions;
        bool more = false;
        std::optional<qint64> nextBefore;
        // Newest first, as in the timeline. The loop stops by itself once a page is full, so older
        // revisions aren't turned into JSON for nothing.
        for (qsizetype i = item.revisions.size() - 1; i >= 0; --i) {
            const FakeRevision &rev = item.revisions[i];
            if (ok && rev.version >= before)
                continue;
            // Tested only after the `beforeVersion` filter, so reaching it with a full page proves
            // that another revision exists. With versions 1 to 5 and a limit of 2, the first page
            // is 5 and 4 and gives 4 as the next bound; the following ones are 3 and 2, then 1
            // with `hasMore` false.
            if (qsizetype(revisions.size()) >= limit) {
                more = true;
                break;
            }
            boost::json::object ro;
            ro["version"] = rev.version;
            boost::json::object content;
            content["contentSchemaVersion"] = 1;
            if (rev.title)
                content["title"] = u8(*rev.title);
            content["text"] = u8(rev.text);
            ro["content"] = content;
            ro["contentSchemaVersion"] = 1;
            boost::json::object author;
            author["id"] = u8(rev.authorId);
            author["displayName"] = u8(s->store().displayNameOf(rev.authorId));
            ro["author"] = author;
            ro["changedAt"] = u8(isoUtc(rev.changedAt));
            ro["changeReason"] = nullptr;
            ro["isCurrent"] = rev.version == item.version;
            revisions.emplace_back(ro);
            nextBefore = rev.version;
        }
        boost::json::object out;
        out["itemId"] = u8(item.id);
        out["kind"] = u8(item.kind);
        out["currentVersion"] = item.version;
        out["revisions"] = revisions;
        out["hasMore"] = more;
        out["nextBeforeVersion"] = more && nextBefore ? boost::json::value(*nextBefore) : boost::json::value(nullptr);
        return s->ok(out);
    });

    service.on("GET", QStringLiteral("/tasks/{id}/audit-export"), [s](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeTask &task = requireTask(*s, r, user.id);
        QByteArray lines;
        // One JSON object per line with a line break after each, the NDJSON form named in the
        // content type. All the events are written in stored order, and a task without events
        // gives an empty body.
        for (const FakeEvent &e : task.events)
            lines += QByteArray::fromStdString(boost::json::serialize(s->store().eventJson(task, e))) + '\n';
        return FakeResponse::text(200, "application/x-ndjson", lines)
            .withHeader("content-disposition", "attachment; filename=\"audit-" + task.id.toUtf8() + ".ndjson\"");
    });
}

} // namespace orvane::test
