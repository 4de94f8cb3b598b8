/*
 * Pure functions that decide what the task plaza shows; they keep no state and work only on their
 * arguments. For the list, plazaVisibleItems() filters and orders the rows and plazaSections()
 * then splits its result into headed groups. Search results take a separate path,
 * plazaFilterSearchResults(), with looser filtering and no lifting of urgent rows. The remaining
 * functions derive a row's status, progress figures, the paging trigger and the texts for empty
 * states.
 */
#include "features/tasks/presentation/plaza/plaza_rules.h"

#include <algorithm>
#include <cmath>

namespace orvane::tasks {

// The same label heads the section of a filtered list and is quoted in the empty search message,
// so a change of wording here shows up in both.
QString plazaStatusLabel(PlazaStatusFilter filter)
{
    switch (filter) {
    case PlazaStatusFilter::inProgress:
        return QStringLiteral("进行中");
    case PlazaStatusFilter::pending:
        return QStringLiteral("未开始");
    case PlazaStatusFilter::all:
        break;
    }
    return QStringLiteral("全部状态");
}

QString plazaSortLabel(PlazaSort sort)
{
    return sort == PlazaSort::title ? QStringLiteral("按标题") : QStringLiteral("按最近更新");
}

// Numbers without a meaning fall back to all: 0, 3 and -1 give the same filter.
PlazaStatusFilter plazaStatusFromInt(int value)
{
    return value == 1   ? PlazaStatusFilter::inProgress
           : value == 2 ? PlazaStatusFilter::pending
                        : PlazaStatusFilter::all;
}

PlazaSort plazaSortFromInt(int value)
{
    return value == 1 ? PlazaSort::title : PlazaSort::recent;
}

bool plazaListKeeps(PlazaStatusFilter filter, const TaskListItem &row)
{
    switch (filter) {
    case PlazaStatusFilter::all:
        // For the list, "all" means all open tasks: completed, cancelled and deleted rows are left
        // out.
        return row.executionStatus != ExecutionStatus::completed && !row.isCancelled() && !row.deletedAt;
    case PlazaStatusFilter::inProgress:
        return !row.isCancelled() && row.executionStatus == ExecutionStatus::inProgress;
    case PlazaStatusFilter::pending:
        return !row.isCancelled() && row.executionStatus == ExecutionStatus::notStarted;
    }
    // Reached only when the filter holds a value outside the enum, for example after a cast; such
    // a filter keeps nothing.
    return false;
}

// Looser than plazaListKeeps(): "all" also lets completed and cancelled rows through, and the
// other two filters look at the execution status alone. A cancelled task that was in progress is
// therefore found by search but not listed.
bool plazaSearchKeeps(PlazaStatusFilter filter, const TaskListItem &row)
{
    switch (filter) {
    case PlazaStatusFilter::all:
        return true;
    case PlazaStatusFilter::inProgress:
        return row.executionStatus == ExecutionStatus::inProgress;
    case PlazaStatusFilter::pending:
        return row.executionStatus == ExecutionStatus::notStarted;
    }
    return false;
}

namespace {

// Titles compare by UTF-16 code units, without collation.
bool titleLess(const TaskListItem &a, const TaskListItem &b)
{
    // Upper case sorts before lower case, so "Zebra" comes before "apple" (0x5A is less than
    // 0x61). Equal titles must give false, as the sort needs a strict order.
    return QStringView(a.title).compare(QStringView(b.title), Qt::CaseSensitive) < 0;
}

} // namespace

QList<TaskListItem> plazaVisibleItems(const QList<TaskListItem> &items, PlazaStatusFilter filter, PlazaSort sort)
{
    QList<TaskListItem> rows;
    rows.reserve(items.size());
    for (const TaskListItem &row : items)
        if (plazaListKeeps(filter, row))
            rows.append(row);
    // Urgency is compared first, so an urgent row last updated at 09:00 precedes a normal one from
    // 10:00 even under the recent sort. The sort is stable: rows with equal keys keep their
    // incoming order and don't swap places between rebuilds.
    std::stable_sort(rows.begin(), rows.end(), [sort](const TaskListItem &a, const TaskListItem &b) {
        const bool ua = a.isActiveUrgent();
        const bool ub = b.isActiveUrgent();
        if (ua != ub)
            return ua;
        if (sort == PlazaSort::title)
            return titleLess(a, b);
        return a.updatedAt > b.updatedAt;
    });
    return rows;
}

QList<TaskListItem> plazaFilterSearchResults(const QList<TaskListItem> &items, PlazaStatusFilter filter, PlazaSort sort)
{
    QList<TaskListItem> rows;
    for (const TaskListItem &row : items)
        if (plazaSearchKeeps(filter, row))
            rows.append(row);
    // Under the recent sort the results keep the order they came in; updatedAt is not consulted
    // here.
    if (sort == PlazaSort::title)
        std::stable_sort(rows.begin(), rows.end(), titleLess);
    return rows;
}

QList<PlazaSection> plazaSections(const QList<TaskListItem> &visible, PlazaStatusFilter filter)
{
    QList<PlazaSection> sections;
    // A specific status gives one section without a tone, and no section at all when there are no
    // rows. Urgent rows stay inside it, at the top if plazaVisibleItems() ordered them.
    if (filter != PlazaStatusFilter::all) {
        if (!visible.isEmpty())
            sections.append({QStringLiteral("filtered"), plazaStatusLabel(filter), QString(), visible});
        return sections;
    }
    PlazaSection urgent{QStringLiteral("urgent"), QStringLiteral("紧急"), QStringLiteral("danger"), {}};
    PlazaSection progress{QStringLiteral("progress"), QStringLiteral("进行中"), QStringLiteral("accent"), {}};
    PlazaSection pending{QStringLiteral("pending"), QStringLiteral("未开始"), QStringLiteral("warning"), {}};
    for (const TaskListItem &row : visible) {
        // The urgent test comes first, so an urgent task in progress appears under urgent only and
        // no row is listed twice. Completed rows that are not urgent match no branch and are left
        // out. Within a section the order of visible is kept.
        if (row.isActiveUrgent())
            urgent.rows.append(row);
        else if (row.isCancelled())
            continue;
        else if (row.executionStatus == ExecutionStatus::inProgress)
            progress.rows.append(row);
        else if (row.executionStatus == ExecutionStatus::notStarted)
            pending.rows.append(row);
    }
    // This list fixes the order of the sections on screen.
    for (PlazaSection *s : {&urgent, &progress, &pending})
        if (!s->rows.isEmpty())
            sections.append(*s);
    return sections;
}

PlazaRowStatus plazaRowStatus(const TaskListItem &row)
{
    // Cancellation outranks the execution status: a task voided while in progress reads as voided,
    // not as in progress.
    if (row.isCancelled())
        return {QStringLiteral("tertiary"), QStringLiteral("已作废"), true};
    switch (row.executionStatus) {
    case ExecutionStatus::completed:
        return {QStringLiteral("success"), QStringLiteral("已完成"), true};
    case ExecutionStatus::inProgress:
        return {QStringLiteral("accent"), QStringLiteral("进行中"), false};
    case ExecutionStatus::notStarted:
        break;
    }
    return {QStringLiteral("warning"), QStringLiteral("未开始"), false};
}

// The final confirmation counts as one more step, so total is 1 even for a task without items.
// With 2 of 3 preconditions and 1 of 4 actions confirmed and the final one open, the result is 3
// of 8.
PlazaProgress plazaProgress(const TaskCounts &c)
{
    return {c.preconditionsConfirmed + c.actionsConfirmed + (c.finalConfirmed ? 1 : 0),
            c.preconditionsTotal + c.actionsTotal + 1};
}

// A group without items gets no segment, while the final step always has one of weight 1. For 2 of
// 3 preconditions, 1 of 4 actions and no final confirmation the weights are 3, 4 and 1 and the
// fills about 0.67, 0.25 and 0. The weights add up to the total of plazaProgress().
QList<GateSegment> gateSegments(const TaskCounts &c)
{
    const auto fraction = [](qint64 done, qint64 total) {
        return total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 0.0;
    };
    QList<GateSegment> segments;
    if (c.preconditionsTotal > 0)
        segments.append({double(c.preconditionsTotal), fraction(c.preconditionsConfirmed, c.preconditionsTotal)});
    if (c.actionsTotal > 0)
        segments.append({double(c.actionsTotal), fraction(c.actionsConfirmed, c.actionsTotal)});
    segments.append({1.0, c.finalConfirmed ? 1.0 : 0.0});
    return segments;
}

int overviewPercent(qint64 completed, qint64 total)
{
    if (total <= 0)
        return 0;
    // Halves upwards, in integers: floor((200c + t) / 2t).
    return int((200 * completed + total) / (2 * total));
}

double overviewFraction(qint64 completed, qint64 total)
{
    return total > 0 ? std::clamp(double(completed) / double(total), 0.0, 1.0) : 0.0;
}

bool plazaNearEnd(double offset, double maxExtent)
{
    // With an extent of 1000 this is true from offset 680 on. If the extent is 320 or less it is
    // already true at offset 0, so a short list asks for more without being scrolled.
    return offset >= maxExtent - kPlazaPagingDistance;
}

PlazaEmptyText plazaEmptyForList(bool noRowsAtAll, TaskView view, bool mayPublish)
{
    // Rows exist but the filter hides them, so the offer is to reset the filter; view and
    // mayPublish play no part.
    if (!noRowsAtAll)
        return {QStringLiteral("没有符合条件的任务"), QStringLiteral("换一个状态看看。"), QStringLiteral("清除筛选"),
                QStringLiteral("filter-off"), QStringLiteral("reset")};
    PlazaEmptyText t;
    if (view == TaskView::all) {
        t.title = QStringLiteral("当前没有任务");
        t.message = QStringLiteral("发布任务，把要做的事拆成可以逐条确认的条目。");
        t.icon = QStringLiteral("checklist");
    } else {
        t.title = QStringLiteral("没有指派给你的任务");
        t.message = QStringLiteral("别人把任务指派给你后，会出现在这里。");
        t.icon = QStringLiteral("person");
    }
    // Without the right to publish, action and actionKind both stay empty. They are set as a pair,
    // since one is the button's text and the other what it does.
    if (mayPublish) {
        t.action = QStringLiteral("发布任务");
        t.actionKind = QStringLiteral("publish");
    }
    return t;
}

PlazaEmptyText plazaEmptyForSearch(PlazaStatusFilter filter, const QString &query)
{
    PlazaEmptyText t;
    t.title = QStringLiteral("没有找到相关任务");
    t.icon = QStringLiteral("search-off");
    if (filter == PlazaStatusFilter::all) {
        t.message = QStringLiteral("在整个岚驿里都没有标题或说明包含「%1」的任务。").arg(query);
    } else {
        // Both values go into a single arg() call, which replaces them in one pass. Chained calls
        // could take a "%2" inside an inserted text for a placeholder.
        t.message =
            QStringLiteral("「%1」里没有包含「%2」的任务，可以清除筛选再试。").arg(plazaStatusLabel(filter), query);
        t.action = QStringLiteral("清除筛选");
        t.actionKind = QStringLiteral("status-all");
    }
    return t;
}

} // namespace orvane::tasks
