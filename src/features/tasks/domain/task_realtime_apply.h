#pragma once

// Realtime task events applied to the records the client holds: a task
// snapshot, a list row, a timeline entry. Pure functions over values; they
// read payloads loosely and never throw.
//
// applyTaskEventToSnapshot answers
//   - the snapshot unchanged when the event is already included (its sequence
//     is not above lastEventSequence);
//   - a new snapshot otherwise, also for an event that changes nothing (a
//     repeated confirmation, an item that already exists): its sequence and
//     version still advance, so the event after it is not taken for a gap;
//   - none when the event cannot be applied locally: the caller fetches the task.

#include "core/realtime/realtime_events.h"
#include "features/tasks/api/task_models.h"
#include "features/tasks/api/task_revision_models.h"

#include <optional>

namespace orvane {

std::optional<TaskSnapshot> applyTaskEventToSnapshot(const std::optional<QString> &myUserId,
                                                     const RealtimeTaskEvent &event, const TaskSnapshot &snapshot);

// What one application did, for the tests and the benchmarks.
struct TaskApplyStats {
    // Items of the result that were changed rather than taken over as they were.
    qsizetype itemsRewritten = 0;
};
// The same, reporting into stats.
std::optional<TaskSnapshot> applyTaskEventToSnapshot(const std::optional<QString> &myUserId,
                                                     const RealtimeTaskEvent &event, const TaskSnapshot &snapshot,
                                                     TaskApplyStats *stats);

// The row itself (nothing to change), a new row, or none (an assignee event
// without usable data: the row cannot be patched). The caller passes the row
// of the event's task.
std::optional<TaskListItem> applyTaskEventToListItem(const TaskListItem &row, const RealtimeTaskEvent &event);

// None when the event's actor object cannot be read.
std::optional<TimelineEvent> timelineEventFromRealtime(const RealtimeTaskEvent &event);

// TASK_PUBLISHED and TASK_RESTORED: rows may appear, the list is fetched again.
bool isStructuralListEvent(const QString &type);
// The types that can change the overview counts.
bool isOverviewCountEvent(const QString &type);

// Loose payload readers (exposed for the tests and the other appliers).
namespace payload {
// A non-empty string, else none.
std::optional<QString> text(const boost::json::object &object, std::string_view key);
// Any number cut toward zero, else none.
std::optional<qint64> number(const boost::json::object &object, std::string_view key);
// The string elements of a list in order; anything else gives the empty list.
QStringList textList(const boost::json::object &object, std::string_view key);
} // namespace payload

} // namespace orvane
