/*
 * Turns the service's JSON for a task into a TaskSnapshot and its nested values, and maps the task
 * enums to and from their wire strings and display labels. TaskSnapshot::fromJson drives the
 * reading: it passes nested objects to the readers of items, gates, capabilities and people, and
 * items in turn read their content and confirmations. Strict fields throw with a field path and so
 * abandon the whole snapshot, while lenient ones fall back to a default. The remaining methods
 * answer questions about a loaded snapshot, resting on TaskItemView::isDone for what counts as
 * finished.
 */
#include "features/tasks/api/task_models.h"

#include "core/json/json_convert.h"
#include "features/attachments/api/json_rules.h"

#include <array>

namespace orvane {

namespace {

// One enum value's wire string and label. Rows stand in the order of the enum's declaration,
// because the value itself is cast to the index and a found index is cast back: ItemKind::action
// is 1 and must meet "ACTION" at position 1. Reordering an enum or its table alone would silently
// swap meanings, and an enum value without a row would read past the array.
struct Row {
    const char *wire;
    const char *label;
};
constexpr std::array<Row, 3> kKinds{
    {{"PRECONDITION", "前置条件"}, {"ACTION", "执行条目"}, {"FINAL_CONFIRMATION", "最终确认"}}};
constexpr std::array<Row, 3> kStatuses{{{"NOT_STARTED", "未开始"}, {"IN_PROGRESS", "进行中"}, {"COMPLETED", "已完成"}}};
constexpr std::array<Row, 2> kPriorities{{{"NORMAL", "普通"}, {"URGENT", "紧急"}}};
constexpr std::array<Row, 2> kScopes{{{"ORVANE", "岚驿"}, {"DIRECT", "好友"}}};
constexpr std::array<Row, 2> kVisibilities{{{"PUBLIC", "岚驿公开"}, {"PRIVATE", "私密任务"}}};

// The text of a string value without copying it; none for anything else.
std::optional<std::string_view> textView(JsonValue value)
{
    std::string_view s;
    // The missing check comes first, so element() is not asked of a field that is not there.
    if (value.isMissing() || value.element().get(s) != simdjson::SUCCESS)
        return std::nullopt;
    // The view points into storage owned by the simdjson parser, so it is for immediate comparison
    // and must not be kept beyond the parsed document.
    return s;
}

// Exact, case-sensitive comparison that never throws: a missing field, a null or a number is
// simply not equal. The lenient enum readers get their defaults from this.
bool looseEquals(JsonValue value, const char *wire)
{
    const auto text = textView(value);
    return text && *text == wire;
}

// The index of the row whose wire value the string equals; -1 when none
// matches. A value that is not a string fails as jsonString does at path.
template <size_t N> int wireIndex(JsonValue value, std::string_view path, const std::array<Row, N> &rows)
{
    const auto text = textView(value);
    // Called only for the exception it raises. The loop below dereferences text, so it relies on
    // control not coming back here for a value that is not a string.
    if (!text)
        (void)jsonString(value, path);
    for (size_t i = 0; i < N; ++i) {
        if (*text == rows[i].wire)
            return int(i);
    }
    return -1;
}

} // namespace

QString itemKindWire(ItemKind k)
{
    return QString::fromLatin1(kKinds[size_t(k)].wire);
}
QString itemKindLabel(ItemKind k)
{
    return QString::fromUtf8(kKinds[size_t(k)].label);
}

// Unlike parseItemKind, an unknown string gives an empty result here and not an exception, so the
// caller decides what to do with it.
std::optional<ItemKind> itemKindFromWire(const QString &wire)
{
    for (size_t i = 0; i < kKinds.size(); ++i) {
        if (wire == QLatin1String(kKinds[i].wire))
            return ItemKind(i);
    }
    return std::nullopt;
}

// "ACTION" is found at index 1 and becomes ItemKind::action. A string outside the table gives -1
// and is read once more as a QString for the message, whereas a value that is no string has
// already failed inside wireIndex.
ItemKind parseItemKind(JsonValue value, std::string_view path)
{
    const int i = wireIndex(value, path, kKinds);
    if (i >= 0)
        return ItemKind(i);
    throw JsonFormatException(QStringLiteral("未知的条目类型：") + jsonString(value, path));
}

QString executionStatusWire(ExecutionStatus s)
{
    return QString::fromLatin1(kStatuses[size_t(s)].wire);
}
QString executionStatusLabel(ExecutionStatus s)
{
    return QString::fromUtf8(kStatuses[size_t(s)].label);
}

ExecutionStatus parseExecutionStatus(JsonValue value)
{
    const int i = wireIndex(value, "task.executionStatus", kStatuses);
    if (i >= 0)
        return ExecutionStatus(i);
    throw JsonFormatException(QStringLiteral("未知的执行状态：") + jsonString(value, "task.executionStatus"));
}

QString taskPriorityWire(TaskPriority p)
{
    return QString::fromLatin1(kPriorities[size_t(p)].wire);
}
QString taskPriorityLabel(TaskPriority p)
{
    return QString::fromUtf8(kPriorities[size_t(p)].label);
}
TaskPriority parseTaskPriority(JsonValue v)
{
    return looseEquals(v, "URGENT") ? TaskPriority::urgent : TaskPriority::normal;
}

QString taskScopeWire(TaskScope s)
{
    return QString::fromLatin1(kScopes[size_t(s)].wire);
}
QString taskScopeLabel(TaskScope s)
{
    return QString::fromUtf8(kScopes[size_t(s)].label);
}
// Falls back to orvane for a missing or unknown value, so a scope this client does not know does
// not stop the task from loading.
TaskScope parseTaskScope(JsonValue v)
{
    return looseEquals(v, "DIRECT") ? TaskScope::direct : TaskScope::orvane;
}

QString taskVisibilityWire(TaskVisibility v)
{
    return QString::fromLatin1(kVisibilities[size_t(v)].wire);
}
QString taskVisibilityLabel(TaskVisibility v)
{
    return QString::fromUtf8(kVisibilities[size_t(v)].label);
}
TaskVisibility parseTaskVisibility(JsonValue v)
{
    return looseEquals(v, "PRIVATE") ? TaskVisibility::privateTask : TaskVisibility::publicTask;
}

// A title of only spaces counts as blank: title "  " with text "Check valve" gives "Check valve".
// The title comes back trimmed, the text exactly as stored.
QString TaskContent::summary() const
{
    if (title && !title->trimmed().isEmpty())
        return title->trimmed();
    return text;
}

TaskContent TaskContent::fromJson(JsonObject o)
{
    JsonFields f(o);
    TaskContent c;
    c.title = jsonStringOrNull(f["title"], "content.title");
    c.text = jsonString(f["text"], "content.text");
    c.attachments = parseIdList(f["attachments"]);
    return c;
}

boost::json::object TaskContent::toJson() const
{
    boost::json::object o;
    // Written on output only; fromJson does not look at it.
    o["contentSchemaVersion"] = 1;
    if (title)
        o["title"] = title->toStdString();
    o["text"] = text.toStdString();
    if (!attachments.isEmpty()) {
        boost::json::array ids;
        for (const QString &id : attachments)
            ids.emplace_back(id.toStdString());
        o["attachments"] = std::move(ids);
    }
    return o;
}

ConfirmationView ConfirmationView::fromJson(JsonObject o)
{
    JsonFields f(o);
    ConfirmationView c;
    c.id = jsonString(f["id"], "confirmation.id");
    c.userId = jsonString(f["userId"], "confirmation.userId");
    c.displayName = jsonString(f["displayName"], "confirmation.displayName");
    // Narrowed to two values, so code comparing accountType meets either "BOT" or "HUMAN" whatever
    // the service sent.
    c.accountType = looseEquals(f["accountType"], "BOT") ? QStringLiteral("BOT") : QStringLiteral("HUMAN");
    c.confirmedAt = jsonDateTime(f["confirmedAt"], "confirmation.confirmedAt");
    c.eventSequence = jsonInt(f["eventSequence"], "confirmation.eventSequence");
    // Converted to a boost object, which owns its data; the JsonObject only refers to the parsed
    // document and could not outlive it in the view.
    if (const auto sticker = jsonMapOrNull(f["sticker"], "confirmation.sticker"))
        c.sticker = toBoostObject(*sticker);
    c.avatarPreset = looseString(f["avatarPreset"]);
    c.attachmentIds = parseIdList(f["attachmentIds"]);
    return c;
}

TaskItemView TaskItemView::fromJson(JsonObject o)
{
    JsonFields f(o);
    TaskItemView i;
    i.id = jsonString(f["id"], "item.id");
    i.kind = parseItemKind(f["kind"], "item.kind");
    i.sortOrder = jsonInt(f["sortOrder"], "item.sortOrder");
    i.currentVersion = jsonInt(f["currentVersion"], "item.currentVersion");
    i.content = TaskContent::fromJson(jsonMap(f["content"], "item.content"));
    i.edited = jsonBool(f["edited"], "item.edited");
    i.confirmed = jsonBool(f["confirmed"], "item.confirmed");
    i.activeConfirmations =
        jsonObjectList(f["activeConfirmations"], "item.activeConfirmations", &ConfirmationView::fromJson);
    i.myConfirmationId = jsonStringOrNull(f["myConfirmationId"], "item.myConfirmationId");
    i.canConfirm = jsonBool(f["canConfirm"], "item.canConfirm");
    i.canRevokeOwn = jsonBool(f["canRevokeOwn"], "item.canRevokeOwn");
    i.dependsOn = parseIdList(f["dependsOn"]);
    i.blockedBy = parseIdList(f["blockedBy"]);
    // Lenient, with 0 when no number can be read, while sortOrder and currentVersion above are
    // required.
    i.dependencyLevel = looseInt(f["dependencyLevel"]).value_or(0);
    return i;
}

TaskGates TaskGates::fromJson(JsonObject o)
{
    JsonFields f(o);
    TaskGates g;
    g.preconditionsComplete = jsonBool(f["preconditionsComplete"], "gates.preconditionsComplete");
    g.actionsComplete = jsonBool(f["actionsComplete"], "gates.actionsComplete");
    g.finalReady = jsonBool(f["finalReady"], "gates.finalReady");
    return g;
}

// Recomputes the gates from the items alone. Final confirmation items are ignored, since
// finalReady says whether that step may begin, not whether it is done. Two done preconditions and
// one of two actions done give true, false, false.
TaskGates TaskGates::computeFor(const TaskItemList &items)
{
    // Starts true, so a task without preconditions passes this gate.
    bool preconditions = true;
    bool anyAction = false;
    bool actions = true;
    for (const TaskItemView &item : items) {
        if (item.kind == ItemKind::precondition && !item.isDone())
            preconditions = false;
        if (item.kind == ItemKind::action) {
            anyAction = true;
            if (!item.isDone())
                actions = false;
        }
    }
    TaskGates g;
    g.preconditionsComplete = preconditions;
    // Without anyAction a task with no actions would count as complete; as it is, such a task
    // never becomes finalReady by this rule.
    g.actionsComplete = anyAction && actions;
    g.finalReady = g.preconditionsComplete && g.actionsComplete;
    return g;
}

TaskCapabilities TaskCapabilities::fromJson(JsonObject o)
{
    JsonFields f(o);
    TaskCapabilities c;
    c.canEditTask = jsonBool(f["canEditTask"], "capabilities.canEditTask");
    c.canChangeAssignees = jsonBool(f["canChangeAssignees"], "capabilities.canChangeAssignees");
    // Read leniently and without a path, unlike its neighbours: anything but a JSON true leaves
    // deletion off.
    c.canDelete = isJsonTrue(f["canDelete"]);
    c.canConfirmAny = jsonBool(f["canConfirmAny"], "capabilities.canConfirmAny");
    return c;
}

AssigneeView AssigneeView::fromJson(JsonObject o)
{
    JsonFields f(o);
    AssigneeView a;
    a.id = jsonString(f["id"], "assignee.id");
    a.displayName = jsonString(f["displayName"], "assignee.displayName");
    a.avatarPreset = looseString(f["avatarPreset"]);
    return a;
}

SourceBlueprint SourceBlueprint::fromJson(JsonObject o)
{
    JsonFields f(o);
    SourceBlueprint s;
    s.id = jsonString(f["id"], "sourceBlueprint.id");
    s.version = jsonInt(f["version"], "sourceBlueprint.version");
    return s;
}

// Fills a local value, so a throw from any field leaves the caller with no half-read task.
// itemIndex is not set here and stays null, which its users must expect.
TaskSnapshot TaskSnapshot::fromJson(JsonObject o)
{
    JsonFields f(o);
    TaskSnapshot t;
    t.id = jsonString(f["id"], "task.id");
    t.orvaneId = jsonStringOrNull(f["orvaneId"], "task.orvaneId");
    t.orvaneName = jsonStringOrNull(f["orvaneName"], "task.orvaneName");
    t.scope = parseTaskScope(f["scope"]);
    t.visibility = parseTaskVisibility(f["visibility"]);
    t.title = jsonString(f["title"], "task.title");
    t.description = jsonString(f["description"], "task.description");
    t.createdBy = jsonString(f["createdBy"], "task.createdBy");
    const JsonValue creator = f["creator"];
    JsonObject creatorObject;
    // The creator is optional as a whole: a missing field, a null or a non-object leaves it empty.
    // Once it is an object, though, AssigneeView's id and displayName are required, and a bad one
    // fails the snapshot.
    if (!creator.isMissing() && creator.element().get(creatorObject) == simdjson::SUCCESS)
        t.creator = AssigneeView::fromJson(creatorObject);
    if (const auto source = jsonMapOrNull(f["sourceBlueprint"], "task.sourceBlueprint"))
        t.sourceBlueprint = SourceBlueprint::fromJson(*source);
    t.allowOtherMembersEdit = jsonBool(f["allowOtherMembersEdit"], "task.allowOtherMembersEdit");
    t.lifecycleStatus = jsonString(f["lifecycleStatus"], "task.lifecycleStatus");
    t.executionStatus = parseExecutionStatus(f["executionStatus"]);
    t.taskVersion = jsonInt(f["taskVersion"], "task.taskVersion");
    t.lastEventSequence = jsonInt(f["lastEventSequence"], "task.lastEventSequence");
    t.completedAt = jsonDateTimeOrNull(f["completedAt"], "task.completedAt");
    t.createdAt = jsonDateTime(f["createdAt"], "task.createdAt");
    t.updatedAt = jsonDateTime(f["updatedAt"], "task.updatedAt");
    const JsonValue role = f["myRole"];
    // A null role leaves myRole empty; it is tested first so that it is not handed to the role
    // parser.
    if (!role.isNull())
        t.myRole = parseOrvaneRole(role, "task.myRole");
    t.assignees = jsonObjectList(f["assignees"], "task.assignees", &AssigneeView::fromJson);
    t.items = jsonObjectList(f["items"], "task.items", &TaskItemView::fromJson);
    // The gates are taken as the service states them; computeFor is not consulted while reading.
    t.gates = TaskGates::fromJson(jsonMap(f["gates"], "task.gates"));
    t.capabilities = TaskCapabilities::fromJson(jsonMap(f["capabilities"], "task.capabilities"));
    t.priority = parseTaskPriority(f["priority"]);
    t.cancelledAt = jsonDateTimeOrNull(f["cancelledAt"], "task.cancelledAt");
    t.cancelReason = looseString(f["cancelReason"]);
    t.attachments = parseAttachmentIndex(f["attachments"]);
    t.purgedAttachments = parsePurgedAttachmentIndex(f["purgedAttachments"]);
    t.sourceScheduleId = looseString(f["sourceScheduleId"]);
    t.attachmentsExpireAt = jsonDateTimeOrNull(f["attachmentsExpireAt"], "task.attachmentsExpireAt");
    return t;
}

// Returns a copy of the first item of that kind in list order, or nothing when the task has none.
std::optional<TaskItemView> TaskSnapshot::finalConfirmation() const
{
    for (const TaskItemView &item : items) {
        if (item.kind == ItemKind::finalConfirmation)
            return item;
    }
    return std::nullopt;
}

// All three conditions must hold: an urgent task that is cancelled fails on the lifecycle status,
// and one that is finished fails on the execution status.
bool TaskSnapshot::isActiveUrgent() const
{
    return priority == TaskPriority::urgent && lifecycleStatus == QLatin1String("PUBLISHED") &&
           executionStatus != ExecutionStatus::completed;
}

// Walks the list from the start and returns a copy, so changing the result does not change the
// snapshot.
std::optional<TaskItemView> TaskSnapshot::itemById(const QString &itemId) const
{
    for (const TaskItemView &item : items) {
        if (item.id == itemId)
            return item;
    }
    return std::nullopt;
}

// Backs preconditions() and actions(). The copies keep the order of the item list; sortOrder is
// not consulted.
QList<TaskItemView> TaskSnapshot::itemsOf(ItemKind kind) const
{
    QList<TaskItemView> out;
    for (const TaskItemView &item : items) {
        if (item.kind == kind)
            out.append(item);
    }
    return out;
}

// Counts by isDone, not by the confirmed flag alone. Of three actions, one confirmed, one
// unconfirmed but with an active confirmation and one with neither, it counts 2, in agreement with
// computeFor.
int TaskSnapshot::doneCount(ItemKind kind) const
{
    int n = 0;
    for (const TaskItemView &item : items) {
        if (item.kind == kind && item.isDone())
            ++n;
    }
    return n;
}

} // namespace orvane
