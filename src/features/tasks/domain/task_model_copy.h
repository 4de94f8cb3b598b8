#pragma once

// Immutable updates of task records. A value given as none keeps the old one,
// so completedAt, cancelledAt and cancelReason can be set but never cleared.

#include "features/tasks/api/task_models.h"

namespace orvane {

struct TaskSnapshotChanges {
    std::optional<QList<AssigneeView>> assignees;
    std::optional<TaskItemList> items;
    std::optional<TaskGates> gates;
    std::optional<ExecutionStatus> executionStatus;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> lifecycleStatus;
    std::optional<TaskPriority> priority;
    std::optional<qint64> taskVersion;
    std::optional<qint64> lastEventSequence;
    std::optional<Instant> updatedAt;
    std::optional<Instant> completedAt;
    std::optional<Instant> cancelledAt;
    std::optional<QString> cancelReason;
};

struct TaskItemViewChanges {
    std::optional<QList<ConfirmationView>> activeConfirmations;
    std::optional<QStringList> blockedBy;
    std::optional<bool> canConfirm;
    std::optional<bool> canRevokeOwn;
    std::optional<bool> confirmed;
    std::optional<TaskContent> content;
    std::optional<qint64> currentVersion;
    std::optional<QStringList> dependsOn;
    std::optional<bool> edited;
    std::optional<QString> myConfirmationId;
    bool clearMyConfirmation = false;
};

TaskSnapshot copyWith(const TaskSnapshot &task, const TaskSnapshotChanges &changes);
// id, kind, sortOrder and dependencyLevel are always kept.
TaskItemView copyWith(const TaskItemView &item, const TaskItemViewChanges &changes);

} // namespace orvane
