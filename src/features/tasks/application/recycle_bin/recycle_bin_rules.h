#pragma once

// The recycle bin's rules: which rows it shows (a 30-day window), what kind
// each is, and when the service will purge it.

#include "features/tasks/api/task_revision_models.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::tasks {

enum class BinRowKind { voided, deleted, other };

BinRowKind binRowKind(const TaskListItem &row);
QString binStatusText(BinRowKind kind);

// Deleted, else voided time.
std::optional<Instant> binReferenceTime(const TaskListItem &row);
// Voided or deleted, and its reference time absent or at most 30 whole days ago.
bool binKeeps(const TaskListItem &row, Instant now);
QList<TaskListItem> binWindow(const QList<TaskListItem> &rows, Instant now);

// purgeAt, else the reference time plus 30 days.
std::optional<Instant> binPurgeTime(const TaskListItem &row);
// "今天清除" within 24 whole hours (or past), else "<n> 天后清除" with n rounded up.
QString binPurgeText(Instant purgeAt, Instant now);
// The row's second line: status, and when known " · " and the purge text.
QString binSubtitle(const TaskListItem &row, Instant now);

} // namespace orvane::tasks
