/*
 * Builds TaskListItem rows from a few plain fields and turns a list of rows back into ids, so that
 * a rule test can state its input and the expected order briefly.
 */
#pragma once

// Task rows for the browsing tests, built field by field.

#include "features/tasks/api/task_revision_models.h"

#include <chrono>

namespace orvane::test {

inline Instant at(qint64 secondsSinceEpoch)
{
    return Instant(std::chrono::seconds(secondsSinceEpoch));
}

// Tests fill this by position, so the order of the fields matters; only id has no default.
struct RowSpec {
    const char *id;
    const char *title = "";
    ExecutionStatus status = ExecutionStatus::notStarted;
    bool urgent = false;
    bool cancelled = false;
    bool deleted = false;
    qint64 updated = 0;
};

inline TaskListItem row(const RowSpec &s)
{
    TaskListItem r;
    r.id = QString::fromUtf8(s.id);
    r.title = QString::fromUtf8(s.title);
    r.executionStatus = s.status;
    r.priority = s.urgent ? TaskPriority::urgent : TaskPriority::normal;
    r.lifecycleStatus = s.cancelled ? QStringLiteral("CANCELLED") : QStringLiteral("PUBLISHED");
    if (s.deleted)
        r.deletedAt = at(1'700'000'000);
    // An offset of 10 gives 1'700'000'010; a larger offset is a newer row.
    r.updatedAt = at(1'700'000'000 + s.updated);
    return r;
}

inline QStringList idsOf(const QList<TaskListItem> &rows)
{
    QStringList ids;
    for (const TaskListItem &r : rows)
        ids.append(r.id);
    return ids;
}

} // namespace orvane::test
