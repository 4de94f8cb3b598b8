#pragma once

// Timeline entries kept newest first, strictly by descending sequence, and
// the task overview counts.

#include "features/tasks/api/task_revision_models.h"

namespace orvane {

// held and incoming together, newest first, one entry per sequence. held is
// already in order (as every list built here is); incoming may be in any
// order. With heldWins an entry of held replaces one of incoming of the same
// sequence, otherwise the other way round. Linear in the sizes once incoming
// is sorted.
QList<TimelineEvent> mergeTimeline(const QList<TimelineEvent> &held, QList<TimelineEvent> incoming, bool heldWins);

struct TaskOverview {
    qint64 total = 0;
    qint64 inProgress = 0;
    qint64 notStarted = 0;
    qint64 completed = 0;

    // Cancelled rows are left out.
    static TaskOverview fromItems(const QList<TaskListItem> &rows);
    // Numbers cut to integers; absent or null count 0; any other type fails
    // with an ApiException INVALID_RESPONSE.
    static TaskOverview fromAnswer(const boost::json::object &answer);
    friend bool operator==(const TaskOverview &, const TaskOverview &) = default;
};

} // namespace orvane
