/*
 * Makes a changed copy of a task or an item: the whole record is copied, then each change that
 * holds a value overwrites its field. Fields without a counterpart in the change struct, such as
 * createdBy, come through as they were.
 */
#include "features/tasks/domain/task_model_copy.h"

namespace orvane {

namespace {
template <typename T> void take(T &target, const std::optional<T> &value)
{
    if (value)
        target = *value;
}
// Chosen when the target is itself optional, where the overload above cannot deduce a single T. A
// none leaves the earlier value in place instead of resetting it.
template <typename T> void take(std::optional<T> &target, const std::optional<T> &value)
{
    if (value)
        target = *value;
}
} // namespace

TaskSnapshot copyWith(const TaskSnapshot &task, const TaskSnapshotChanges &c)
{
    TaskSnapshot t = task;
    take(t.assignees, c.assignees);
    take(t.items, c.items);
    take(t.gates, c.gates);
    take(t.executionStatus, c.executionStatus);
    take(t.title, c.title);
    take(t.description, c.description);
    take(t.lifecycleStatus, c.lifecycleStatus);
    take(t.priority, c.priority);
    take(t.taskVersion, c.taskVersion);
    take(t.lastEventSequence, c.lastEventSequence);
    take(t.updatedAt, c.updatedAt);
    take(t.completedAt, c.completedAt);
    take(t.cancelledAt, c.cancelledAt);
    take(t.cancelReason, c.cancelReason);
    return t;
}

TaskItemView copyWith(const TaskItemView &item, const TaskItemViewChanges &c)
{
    TaskItemView i = item;
    take(i.activeConfirmations, c.activeConfirmations);
    take(i.blockedBy, c.blockedBy);
    take(i.canConfirm, c.canConfirm);
    take(i.canRevokeOwn, c.canRevokeOwn);
    take(i.confirmed, c.confirmed);
    take(i.content, c.content);
    take(i.currentVersion, c.currentVersion);
    take(i.dependsOn, c.dependsOn);
    take(i.edited, c.edited);
    take(i.myConfirmationId, c.myConfirmationId);
    // Runs after the take above, so clearing wins even when a new id is given as well.
    if (c.clearMyConfirmation)
        i.myConfirmationId.reset();
    return i;
}

} // namespace orvane
