/*
 * Plain value types carry decoded answers from the fromJson factories to their users. The three
 * page types hold rows, events or revisions together with an optional marker for where to
 * continue. A row already held can be brought up to date by filling a TaskListItemChanges and
 * passing it to copyWith, which returns a new row. TaskListQuery identifies a list by space and
 * view and works as a hash key.
 */
#pragma once

// The other records of the tasks resource: list rows and pages, the timeline
// and item revisions, the list keys, and the timeline's Chinese sentences.

#include "features/tasks/api/task_models.h"

#include <boost/json.hpp>

#include <QHashFunctions>
#include <functional>

namespace orvane {

// The confirmed numbers are taken as they come and are not checked against the totals, so code
// that computes a share must handle a total of 0 itself.
struct TaskCounts {
    qint64 preconditionsTotal = 0;
    qint64 preconditionsConfirmed = 0;
    qint64 actionsTotal = 0;
    qint64 actionsConfirmed = 0;
    bool finalConfirmed = false;

    static TaskCounts fromJson(JsonObject object);
};

struct TaskListItem {
    QString id;
    std::optional<QString> orvaneId;
    std::optional<QString> orvaneName;
    TaskScope scope = TaskScope::orvane;
    TaskVisibility visibility = TaskVisibility::publicTask;
    QString title;
    QString description;
    ExecutionStatus executionStatus = ExecutionStatus::notStarted;
    qint64 taskVersion = 0;
    std::optional<Instant> completedAt;
    Instant updatedAt{};
    TaskCounts counts;
    QList<AssigneeView> assignees;
    bool isAssignedToMe = false;
    TaskPriority priority = TaskPriority::normal;
    // Kept as the wire text and not as an enum, so a state this code does not know survives
    // unchanged. Comparisons are exact and case-sensitive.
    QString lifecycleStatus = QStringLiteral("PUBLISHED");
    std::optional<Instant> cancelledAt;
    std::optional<Instant> deletedAt;
    std::optional<Instant> purgeAt;

    bool isCancelled() const { return lifecycleStatus == QLatin1String("CANCELLED"); }
    bool isActiveUrgent() const;

    static TaskListItem fromJson(JsonObject object);
};

// The caller must set taskVersion and updatedAt, since copyWith copies them unconditionally; left
// at their defaults they would put version 0 on the row. An empty optional means "keep the old
// value", not "clear it".
struct TaskListItemChanges {
    qint64 taskVersion = 0;
    Instant updatedAt{};
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<ExecutionStatus> executionStatus;
    std::optional<Instant> completedAt;
    std::optional<QList<AssigneeView>> assignees;
    std::optional<TaskPriority> priority;
    std::optional<QString> lifecycleStatus;
    std::optional<Instant> cancelledAt;
};
// taskVersion and updatedAt always replace; the rest only when given.
TaskListItem copyWith(const TaskListItem &row, const TaskListItemChanges &changes);

struct TaskListPage {
    QList<TaskListItem> items;
    std::optional<QString> nextCursor;

    static TaskListPage fromJson(JsonObject object);
};

enum class TaskView { mine, all };
QString taskViewWire(TaskView view);
QString taskViewLabel(TaskView view);

enum class TaskListScope { current, completed, receipts, deleted };
QString taskListScopeWire(TaskListScope scope);

// The pseudo space id of the lists across all of the user's spaces.
inline const QString kMyAllOrvanes = QStringLiteral("__my_all__");

struct TaskListQuery {
    QString orvaneId;
    TaskView view = TaskView::all;

    QString toString() const;
    friend bool operator==(const TaskListQuery &, const TaskListQuery &) = default;
};
// Equal keys must hash alike, so this may use only fields that == compares. A field added to the
// struct joins the defaulted == by itself but not this hash; lookups stay correct, with more
// collisions.
inline size_t qHash(const TaskListQuery &key, size_t seed = 0)
{
    return qHashMulti(seed, key.orvaneId, int(key.view));
}

struct TimelineActor {
    QString displayName;
    std::optional<QString> avatarPreset;

    static TimelineActor fromJson(JsonObject object);
};

struct TimelineEvent {
    qint64 sequence = 0;
    QString type;
    std::optional<TimelineActor> actor;
    Instant occurredAt{};
    // The event owns both objects, so pointers found by looking up members in them must not
    // outlive the event or a change to it.
    boost::json::object payload;
    boost::json::object summary;

    static TimelineEvent fromJson(JsonObject object);
};

struct TimelinePage {
    QList<TimelineEvent> events;
    // Empty when the answer gives no sequence to continue from; test it before asking for older
    // events.
    std::optional<qint64> nextBeforeSequence;

    static TimelinePage fromJson(JsonObject object);
};

struct RevisionAuthor {
    QString displayName;
    std::optional<QString> avatarPreset;

    static RevisionAuthor fromJson(JsonObject object);
};

struct TaskItemRevision {
    qint64 version = 0;
    TaskContent content;
    RevisionAuthor author;
    Instant changedAt{};
    std::optional<QString> changeReason;
    bool isCurrent = false;

    static TaskItemRevision fromJson(JsonObject object);
};

struct TaskItemRevisionPage {
    QString itemId;
    ItemKind kind = ItemKind::action;
    qint64 currentVersion = 0;
    QList<TaskItemRevision> revisions;
    bool hasMore = false;
    std::optional<qint64> nextBeforeVersion;

    static TaskItemRevisionPage fromJson(JsonObject object);
};

// The short label of an event type; "更新了任务" for any other.
QString timelineTypeLabel(const QString &type);
// One sentence telling the event; resolve maps a user id to a display name.
QString timelineEventSummary(const TimelineEvent &event,
                             const std::function<std::optional<QString>(const QString &)> &resolve = {});

} // namespace orvane
