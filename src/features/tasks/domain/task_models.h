#pragma once

// One task in full, as the client holds it: the snapshot with its items, each
// item's active confirmations and content, the gates, the signed-in user's
// capabilities, the people on it and the blueprint it came from. Immutable
// values built by the readers, by realtime application or by the copies.
//
// Readers fail with JsonFormatException naming the field path ("task.title",
// "item.kind", "task.items[3]"); lenient fields never fail.

#include "core/json/json_fwd.h"
#include "core/json/shared_json_object.h"
#include "core/time/iso8601.h"
#include "features/attachments/domain/attachment_models.h"
#include "features/orvanes/domain/orvane_models.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace orvane {

enum class ItemKind { precondition, action, finalConfirmation };
enum class ExecutionStatus { notStarted, inProgress, completed };
enum class TaskPriority { normal, urgent };
enum class TaskScope { orvane, direct };
enum class TaskVisibility { publicTask, privateTask };

QString itemKindWire(ItemKind kind);
QString itemKindLabel(ItemKind kind);
// Exactly one of the three wire values; any other string fails with
// "未知的条目类型：" + the value.
ItemKind parseItemKind(JsonValue value, std::string_view path);
std::optional<ItemKind> itemKindFromWire(const QString &wire);

QString executionStatusWire(ExecutionStatus status);
QString executionStatusLabel(ExecutionStatus status);
// At path "task.executionStatus"; "未知的执行状态：" + the value otherwise.
ExecutionStatus parseExecutionStatus(JsonValue value);

QString taskPriorityWire(TaskPriority priority);
QString taskPriorityLabel(TaskPriority priority);
// "URGENT" exactly gives urgent; anything else normal. Never fails.
TaskPriority parseTaskPriority(JsonValue value);

QString taskScopeWire(TaskScope scope);
QString taskScopeLabel(TaskScope scope);
TaskScope parseTaskScope(JsonValue value);

QString taskVisibilityWire(TaskVisibility visibility);
QString taskVisibilityLabel(TaskVisibility visibility);
TaskVisibility parseTaskVisibility(JsonValue value);

// The content of a task item, blueprint item, template item or revision.
struct TaskContent {
    std::optional<QString> title;
    QString text;
    QStringList attachments;

    // The trimmed title when it is not blank, otherwise the text.
    QString summary() const;

    static TaskContent fromJson(JsonObject object);
    // contentSchemaVersion 1, title (when given, also empty), text, attachments (when any).
    boost::json::object toJson() const;

    friend bool operator==(const TaskContent &, const TaskContent &) = default;
};

struct ConfirmationView {
    QString id;
    QString userId;
    QString displayName;
    QString accountType = QStringLiteral("HUMAN");
    Instant confirmedAt{};
    qint64 eventSequence = 0;
    SharedJsonObject sticker;
    std::optional<QString> avatarPreset;
    QStringList attachmentIds;

    static ConfirmationView fromJson(JsonObject object);
};

struct TaskItemView {
    QString id;
    ItemKind kind = ItemKind::action;
    qint64 sortOrder = 0;
    qint64 currentVersion = 0;
    TaskContent content;
    bool edited = false;
    bool confirmed = false;
    QList<ConfirmationView> activeConfirmations;
    std::optional<QString> myConfirmationId;
    bool canConfirm = false;
    bool canRevokeOwn = false;
    QStringList dependsOn;
    QStringList blockedBy;
    qint64 dependencyLevel = 0;

    // Confirmed, or holding at least one active confirmation.
    bool isDone() const { return confirmed || !activeConfirmations.isEmpty(); }
    bool awaitingMyCosign() const { return isDone() && !myConfirmationId && canConfirm; }
    bool isBlockedByDependencies() const { return !blockedBy.isEmpty(); }

    static TaskItemView fromJson(JsonObject object);
};

struct TaskGates {
    bool preconditionsComplete = false;
    bool actionsComplete = false;
    bool finalReady = false;

    static TaskGates fromJson(JsonObject object);
    // The gates the done rule gives for these items.
    static TaskGates computeFor(const QList<TaskItemView> &items);
    friend bool operator==(const TaskGates &, const TaskGates &) = default;
};

struct TaskCapabilities {
    bool canEditTask = false;
    bool canChangeAssignees = false;
    bool canDelete = false;
    // The signed-in user may confirm items of this task at all (the gates and
    // prerequisites aside).
    bool canConfirmAny = false;

    static TaskCapabilities fromJson(JsonObject object);
};

struct AssigneeView {
    QString id;
    QString displayName;
    std::optional<QString> avatarPreset;

    static AssigneeView fromJson(JsonObject object);
    friend bool operator==(const AssigneeView &, const AssigneeView &) = default;
};

struct SourceBlueprint {
    QString id;
    qint64 version = 0;

    static SourceBlueprint fromJson(JsonObject object);
};

// Lookups the realtime applier keeps with a snapshot it produced (defined in
// task_realtime_apply.cpp); a missing or stale one is built again there.
struct TaskItemIndex;

struct TaskSnapshot {
    QString id;
    std::optional<QString> orvaneId;
    std::optional<QString> orvaneName;
    TaskScope scope = TaskScope::orvane;
    TaskVisibility visibility = TaskVisibility::publicTask;
    QString title;
    QString description;
    QString createdBy;
    std::optional<AssigneeView> creator;
    std::optional<SourceBlueprint> sourceBlueprint;
    bool allowOtherMembersEdit = false;
    QString lifecycleStatus;
    ExecutionStatus executionStatus = ExecutionStatus::notStarted;
    qint64 taskVersion = 0;
    qint64 lastEventSequence = 0;
    std::optional<Instant> completedAt;
    Instant createdAt{};
    Instant updatedAt{};
    std::optional<OrvaneRole> myRole;
    QList<AssigneeView> assignees;
    QList<TaskItemView> items;
    TaskGates gates;
    TaskCapabilities capabilities;
    TaskPriority priority = TaskPriority::normal;
    std::optional<Instant> cancelledAt;
    std::optional<QString> cancelReason;
    QHash<QString, AttachmentMeta> attachments;
    QHash<QString, PurgedAttachmentInfo> purgedAttachments;
    std::optional<QString> sourceScheduleId;
    std::optional<Instant> attachmentsExpireAt;
    std::shared_ptr<const TaskItemIndex> itemIndex;

    QList<TaskItemView> preconditions() const { return itemsOf(ItemKind::precondition); }
    QList<TaskItemView> actions() const { return itemsOf(ItemKind::action); }
    std::optional<TaskItemView> finalConfirmation() const;
    int confirmedPreconditions() const { return doneCount(ItemKind::precondition); }
    int confirmedActions() const { return doneCount(ItemKind::action); }
    bool isCancelled() const { return lifecycleStatus == QLatin1String("CANCELLED"); }
    bool isActiveUrgent() const;
    std::optional<TaskItemView> itemById(const QString &itemId) const;
    QList<AttachmentMeta> attachmentsFor(const QStringList &ids) const { return entriesFor(attachments, ids); }
    QList<PurgedAttachmentInfo> purgedAttachmentsFor(const QStringList &ids) const
    {
        return entriesFor(purgedAttachments, ids);
    }

    static TaskSnapshot fromJson(JsonObject object);

private:
    QList<TaskItemView> itemsOf(ItemKind kind) const;
    int doneCount(ItemKind kind) const;
};

} // namespace orvane
