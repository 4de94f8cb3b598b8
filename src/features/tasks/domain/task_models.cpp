/*
 * Reads task snapshots from JSON, maps the enums to wire names and labels, and answers questions
 * about a snapshot's items. TaskSnapshot::fromJson drives the nested readers for people, items,
 * gates and capabilities, and an item's reader goes on to its content and confirmations. Strict
 * fields throw and so abandon the whole snapshot, while lenient ones fall back to a default or
 * stay unset. Only TaskContent is written back to JSON here. The gates can come from the JSON or
 * be worked out from the items by TaskGates::computeFor.
 */
#include "features/tasks/domain/task_models.h"

#include "core/json/json_convert.h"
#include "features/attachments/domain/json_rules.h"

#include <array>

namespace orvane {

namespace {

// One enum value's wire name and display label. Each table below is indexed by the enum's number,
// so its rows must stand in the order of the enumerators; swapping two rows would swap their
// meaning both when reading and when writing.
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

// The lenient comparison behind the parsers that do not fail: a value that yields no text simply
// does not match.
bool looseEquals(JsonValue value, const char *wire)
{
    const auto text = looseString(value);
    return text && *text == QLatin1String(wire);
}

} // namespace

// The value is used as an index without a range check, so it must be one of the declared
// enumerators. The same holds for the other wire and label functions.
QString itemKindWire(ItemKind k)
{
    return QString::fromLatin1(kKinds[size_t(k)].wire);
}
QString itemKindLabel(ItemKind k)
{
    // Labels hold Chinese text and are decoded as UTF-8, whereas the wire names are plain ASCII
    // and go through Latin-1.
    return QString::fromUtf8(kKinds[size_t(k)].label);
}

std::optional<ItemKind> itemKindFromWire(const QString &wire)
{
    for (size_t i = 0; i < kKinds.size(); ++i) {
        // The position of the matching row is the enum value: "ACTION" is found at 1 and gives
        // ItemKind::action. Case counts.
        if (wire == QLatin1String(kKinds[i].wire))
            return ItemKind(i);
    }
    return std::nullopt;
}

ItemKind parseItemKind(JsonValue value, std::string_view path)
{
    const QString text = jsonString(value, path);
    // An unknown kind stops the read rather than falling back, unlike priority, scope and
    // visibility. The message carries the text received, not the path.
    if (const auto kind = itemKindFromWire(text))
        return *kind;
    throw JsonFormatException(QStringLiteral("未知的条目类型：") + text);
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
    const QString text = jsonString(value, "task.executionStatus");
    for (size_t i = 0; i < kStatuses.size(); ++i) {
        if (text == QLatin1String(kStatuses[i].wire))
            return ExecutionStatus(i);
    }
    // As with the item kind, there is no default status, so a new wire value has to be added to
    // kStatuses before it can be read.
    throw JsonFormatException(QStringLiteral("未知的执行状态：") + text);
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
TaskScope parseTaskScope(JsonValue v)
{
    // Any value other than "DIRECT" reads as the orvane scope, so an unknown scope does not fail
    // the task.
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
    // Any value other than "PRIVATE" reads as publicTask.
    return looseEquals(v, "PRIVATE") ? TaskVisibility::privateTask : TaskVisibility::publicTask;
}

QString TaskContent::summary() const
{
    // A title of blanks only counts as no title. The fallback text is returned as it is, untrimmed
    // and possibly empty.
    if (title && !title->trimmed().isEmpty())
        return title->trimmed();
    return text;
}

TaskContent TaskContent::fromJson(JsonObject o)
{
    TaskContent c;
    // The title may be absent, but the text is required. contentSchemaVersion is not looked at
    // when reading.
    c.title = jsonStringOrNull(field(o, "title"), "content.title");
    c.text = jsonString(field(o, "text"), "content.text");
    c.attachments = parseIdList(field(o, "attachments"));
    return c;
}

boost::json::object TaskContent::toJson() const
{
    boost::json::object o;
    o["contentSchemaVersion"] = 1;
    // A missing title leaves the key out, while an empty one is written as an empty string, so the
    // two stay distinct.
    if (title)
        o["title"] = title->toStdString();
    o["text"] = text.toStdString();
    // An empty list leaves the key out instead of writing an empty array.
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
    ConfirmationView c;
    c.id = jsonString(field(o, "id"), "confirmation.id");
    c.userId = jsonString(field(o, "userId"), "confirmation.userId");
    c.displayName = jsonString(field(o, "displayName"), "confirmation.displayName");
    // Anything but "BOT" becomes "HUMAN", so accountType holds one of these two values after
    // reading.
    c.accountType = looseEquals(field(o, "accountType"), "BOT") ? QStringLiteral("BOT") : QStringLiteral("HUMAN");
    c.confirmedAt = jsonDateTime(field(o, "confirmedAt"), "confirmation.confirmedAt");
    c.eventSequence = jsonInt(field(o, "eventSequence"), "confirmation.eventSequence");
    // The sticker is converted to its own object because simdjson's objects only refer into the
    // parsed document, and the confirmation may outlive that.
    if (const auto sticker = jsonMapOrNull(field(o, "sticker"), "confirmation.sticker"))
        c.sticker = toBoostObject(*sticker);
    c.avatarPreset = looseString(field(o, "avatarPreset"));
    c.attachmentIds = parseIdList(field(o, "attachmentIds"));
    return c;
}

// Most fields here are strict, so one malformed item makes the reading of its whole task fail. The
// confirmed flag and activeConfirmations are read separately and not reconciled; isDone accepts
// either.
TaskItemView TaskItemView::fromJson(JsonObject o)
{
    TaskItemView i;
    i.id = jsonString(field(o, "id"), "item.id");
    i.kind = parseItemKind(field(o, "kind"), "item.kind");
    i.sortOrder = jsonInt(field(o, "sortOrder"), "item.sortOrder");
    i.currentVersion = jsonInt(field(o, "currentVersion"), "item.currentVersion");
    i.content = TaskContent::fromJson(jsonMap(field(o, "content"), "item.content"));
    i.edited = jsonBool(field(o, "edited"), "item.edited");
    i.confirmed = jsonBool(field(o, "confirmed"), "item.confirmed");
    i.activeConfirmations =
        jsonObjectList(field(o, "activeConfirmations"), "item.activeConfirmations", &ConfirmationView::fromJson);
    i.myConfirmationId = jsonStringOrNull(field(o, "myConfirmationId"), "item.myConfirmationId");
    i.canConfirm = jsonBool(field(o, "canConfirm"), "item.canConfirm");
    i.canRevokeOwn = jsonBool(field(o, "canRevokeOwn"), "item.canRevokeOwn");
    i.dependsOn = parseIdList(field(o, "dependsOn"));
    i.blockedBy = parseIdList(field(o, "blockedBy"));
    // A level that cannot be read counts as 0 instead of failing the item.
    i.dependencyLevel = looseInt(field(o, "dependencyLevel")).value_or(0);
    return i;
}

// Takes the three flags as given; they are not checked against the items or against each other.
TaskGates TaskGates::fromJson(JsonObject o)
{
    TaskGates g;
    g.preconditionsComplete = jsonBool(field(o, "preconditionsComplete"), "gates.preconditionsComplete");
    g.actionsComplete = jsonBool(field(o, "actionsComplete"), "gates.actionsComplete");
    g.finalReady = jsonBool(field(o, "finalReady"), "gates.finalReady");
    return g;
}

// Derives the gates from the items alone, by isDone. Final confirmation items have no influence on
// the result.
TaskGates TaskGates::computeFor(const QList<TaskItemView> &items)
{
    // Starts true, so a task without preconditions has them complete.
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
    // Without any action the gate stays closed: one done precondition and no actions give true,
    // false, false. With one done action added, all three are true.
    g.actionsComplete = anyAction && actions;
    g.finalReady = g.preconditionsComplete && g.actionsComplete;
    return g;
}

TaskCapabilities TaskCapabilities::fromJson(JsonObject o)
{
    TaskCapabilities c;
    c.canEditTask = jsonBool(field(o, "canEditTask"), "capabilities.canEditTask");
    c.canChangeAssignees = jsonBool(field(o, "canChangeAssignees"), "capabilities.canChangeAssignees");
    // Only a JSON true grants this; other values read as false without an error, unlike the two
    // strict flags above.
    c.canDelete = isJsonTrue(field(o, "canDelete"));
    (void)jsonBool(field(o, "canConfirmAny"), "capabilities.canConfirmAny");
    return c;
}

// Also reads the task's creator, so a bad creator is reported under an "assignee." path.
AssigneeView AssigneeView::fromJson(JsonObject o)
{
    AssigneeView a;
    a.id = jsonString(field(o, "id"), "assignee.id");
    a.displayName = jsonString(field(o, "displayName"), "assignee.displayName");
    a.avatarPreset = looseString(field(o, "avatarPreset"));
    return a;
}

SourceBlueprint SourceBlueprint::fromJson(JsonObject o)
{
    SourceBlueprint s;
    s.id = jsonString(field(o, "id"), "sourceBlueprint.id");
    s.version = jsonInt(field(o, "version"), "sourceBlueprint.version");
    return s;
}

// Fills the snapshot from one JSON object and returns it only when all strict fields could be
// read. itemIndex is left null, since these lookups belong to the realtime applier.
TaskSnapshot TaskSnapshot::fromJson(JsonObject o)
{
    TaskSnapshot t;
    t.id = jsonString(field(o, "id"), "task.id");
    t.orvaneId = jsonStringOrNull(field(o, "orvaneId"), "task.orvaneId");
    t.orvaneName = jsonStringOrNull(field(o, "orvaneName"), "task.orvaneName");
    t.scope = parseTaskScope(field(o, "scope"));
    t.visibility = parseTaskVisibility(field(o, "visibility"));
    t.title = jsonString(field(o, "title"), "task.title");
    t.description = jsonString(field(o, "description"), "task.description");
    t.createdBy = jsonString(field(o, "createdBy"), "task.createdBy");
    const JsonValue creator = field(o, "creator");
    JsonObject creatorObject;
    // A creator that is missing or not an object is left unset. Once it is an object, though, its
    // id and displayName are required, and a bad one fails the whole task. The missing test must
    // come first, before element() is used.
    if (!creator.isMissing() && creator.element().get(creatorObject) == simdjson::SUCCESS)
        t.creator = AssigneeView::fromJson(creatorObject);
    // The blueprint is optional, but when present it needs both id and version.
    if (const auto source = jsonMapOrNull(field(o, "sourceBlueprint"), "task.sourceBlueprint"))
        t.sourceBlueprint = SourceBlueprint::fromJson(*source);
    t.allowOtherMembersEdit = jsonBool(field(o, "allowOtherMembersEdit"), "task.allowOtherMembersEdit");
    t.lifecycleStatus = jsonString(field(o, "lifecycleStatus"), "task.lifecycleStatus");
    t.executionStatus = parseExecutionStatus(field(o, "executionStatus"));
    t.taskVersion = jsonInt(field(o, "taskVersion"), "task.taskVersion");
    t.lastEventSequence = jsonInt(field(o, "lastEventSequence"), "task.lastEventSequence");
    t.completedAt = jsonDateTimeOrNull(field(o, "completedAt"), "task.completedAt");
    t.createdAt = jsonDateTime(field(o, "createdAt"), "task.createdAt");
    t.updatedAt = jsonDateTime(field(o, "updatedAt"), "task.updatedAt");
    const JsonValue role = field(o, "myRole");
    // A null role leaves myRole empty; other values go to the role parser.
    if (!role.isNull())
        t.myRole = parseOrvaneRole(role, "task.myRole");
    t.assignees = jsonObjectList(field(o, "assignees"), "task.assignees", &AssigneeView::fromJson);
    // Items keep the order of the JSON array; sortOrder is stored but not applied here.
    t.items = jsonObjectList(field(o, "items"), "task.items", &TaskItemView::fromJson);
    t.gates = TaskGates::fromJson(jsonMap(field(o, "gates"), "task.gates"));
    t.capabilities = TaskCapabilities::fromJson(jsonMap(field(o, "capabilities"), "task.capabilities"));
    t.priority = parseTaskPriority(field(o, "priority"));
    t.cancelledAt = jsonDateTimeOrNull(field(o, "cancelledAt"), "task.cancelledAt");
    t.cancelReason = looseString(field(o, "cancelReason"));
    t.attachments = parseAttachmentIndex(field(o, "attachments"));
    t.purgedAttachments = parsePurgedAttachmentIndex(field(o, "purgedAttachments"));
    t.sourceScheduleId = looseString(field(o, "sourceScheduleId"));
    t.attachmentsExpireAt = jsonDateTimeOrNull(field(o, "attachmentsExpireAt"), "task.attachmentsExpireAt");
    return t;
}

// Returns a copy of the first such item in list order, or none. Changing the copy does not change
// the snapshot.
std::optional<TaskItemView> TaskSnapshot::finalConfirmation() const
{
    for (const TaskItemView &item : items) {
        if (item.kind == ItemKind::finalConfirmation)
            return item;
    }
    return std::nullopt;
}

// All three conditions must hold: an urgent task that is cancelled or already completed is no
// longer flagged.
bool TaskSnapshot::isActiveUrgent() const
{
    return priority == TaskPriority::urgent && lifecycleStatus == QLatin1String("PUBLISHED") &&
           executionStatus != ExecutionStatus::completed;
}

// A linear search that copies the item found, so a caller looking up many ids pays for a scan each
// time.
std::optional<TaskItemView> TaskSnapshot::itemById(const QString &itemId) const
{
    for (const TaskItemView &item : items) {
        if (item.id == itemId)
            return item;
    }
    return std::nullopt;
}

// Backs preconditions() and actions(). The result holds copies in the snapshot's order and is
// empty when no item has the kind.
QList<TaskItemView> TaskSnapshot::itemsOf(ItemKind kind) const
{
    QList<TaskItemView> out;
    for (const TaskItemView &item : items) {
        if (item.kind == kind)
            out.append(item);
    }
    return out;
}

int TaskSnapshot::doneCount(ItemKind kind) const
{
    int n = 0;
    for (const TaskItemView &item : items) {
        // Counts by isDone rather than by the confirmed flag: an item with confirmed false and one
        // active confirmation still counts. Of two actions, one of them in that state and the
        // other untouched, the result is 1.
        if (item.kind == kind && item.isDone())
            ++n;
    }
    return n;
}

} // namespace orvane
