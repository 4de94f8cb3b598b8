/*
 * Decides which cancelled or deleted tasks stay listed, and words their status and purge time.
 * binWindow filters through binKeeps, while binSubtitle joins the status text to the countdown
 * worked out by binPurgeTime and binPurgeText. No function here reads a clock: the caller passes
 * now, so one value can serve a whole batch.
 */
#include "features/tasks/application/recycle_bin/recycle_bin_rules.h"

#include <chrono>

namespace orvane::tasks {

using namespace std::chrono;

// Cancellation is tested first, so a row both cancelled and deleted counts as voided and reads as
// not restorable.
BinRowKind binRowKind(const TaskListItem &row)
{
    if (row.isCancelled())
        return BinRowKind::voided;
    if (row.deletedAt)
        return BinRowKind::deleted;
    return BinRowKind::other;
}

QString binStatusText(BinRowKind kind)
{
    switch (kind) {
    case BinRowKind::voided:
        return QStringLiteral("已作废，不可恢复");
    case BinRowKind::deleted:
        return QStringLiteral("已删除，可恢复");
    case BinRowKind::other:
        break;
    }
    return QString();
}

std::optional<Instant> binReferenceTime(const TaskListItem &row)
{
    return row.deletedAt ? row.deletedAt : row.cancelledAt;
}

bool binKeeps(const TaskListItem &row, Instant now)
{
    if (binRowKind(row) == BinRowKind::other)
        return false;
    const auto reference = binReferenceTime(row);
    // With no time to measure from, the row stays listed.
    if (!reference)
        return true;
    // Whole days, truncated.
    const auto days = duration_cast<std::chrono::days>(now - *reference).count();
    // An age of 30 days 23 hours truncates to 30 and stays; 31 full days drops out.
    return days <= 30;
}

QList<TaskListItem> binWindow(const QList<TaskListItem> &rows, Instant now)
{
    QList<TaskListItem> kept;
    for (const TaskListItem &row : rows)
        if (binKeeps(row, now))
            kept.append(row);
    return kept;
}

std::optional<Instant> binPurgeTime(const TaskListItem &row)
{
    if (row.purgeAt)
        return row.purgeAt;
    if (const auto reference = binReferenceTime(row))
        return *reference + seconds(2'592'000);
    return std::nullopt;
}

QString binPurgeText(Instant purgeAt, Instant now)
{
    const qint64 hours = duration_cast<std::chrono::hours>(purgeAt - now).count(); // toward zero
    // 24 h 59 min truncates to 24 and reads as today; 25 hours gives (25 + 23) / 24 = 2 days.
    if (hours > 24)
        return QStringLiteral("%1 天后清除").arg((hours + 23) / 24);
    return QStringLiteral("今天清除");
}

QString binSubtitle(const TaskListItem &row, Instant now)
{
    const QString status = binStatusText(binRowKind(row));
    const auto purge = binPurgeTime(row);
    if (!purge)
        return status;
    return status + QStringLiteral(" · ") + binPurgeText(*purge, now);
}

} // namespace orvane::tasks
