/*
 * Pure functions behind the plaza's list: they turn rows and counts into filtered orders,
 * sections, labels, fractions and empty-state texts, and keep nothing between calls. For the list,
 * the result of plazaVisibleItems goes to plazaSections, which groups rows by position without
 * sorting again, so a section keeps the order it was given. Search results take a separate path
 * through plazaFilterSearchResults, whose filter is looser and which doesn't lift urgent rows.
 * Both paths sort small keys that point into the caller's list and copy rows only at the end.
 */
#include "features/tasks/application/plaza/plaza_rules.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvane::tasks {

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

// Unknown numbers fall back to all, so a bad value widens the list instead of failing: 2 gives
// pending, 7 or -1 gives all.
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

// A cancelled row still carries an execution status, so each case tests for cancellation as well;
// a cancelled row that was in progress isn't listed under 进行中.
bool plazaListKeeps(PlazaStatusFilter filter, const TaskListItem &row)
{
    switch (filter) {
    case PlazaStatusFilter::all:
        return row.executionStatus != ExecutionStatus::completed && !row.isCancelled() && !row.deletedAt;
    case PlazaStatusFilter::inProgress:
        return !row.isCancelled() && row.executionStatus == ExecutionStatus::inProgress;
    case PlazaStatusFilter::pending:
        return !row.isCancelled() && row.executionStatus == ExecutionStatus::notStarted;
    }
    return false;
}

// Unlike plazaListKeeps, all drops nothing here, so a search can show completed or cancelled rows
// that the list hides.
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
int titleCompare(const QString &a, const QString &b)
{
    return QStringView(a).compare(QStringView(b), Qt::CaseSensitive);
}

// What the order of a kept row depends on, worked out once per row rather
// than in every comparison; the position breaks ties, so the order is the
// stable one.
struct OrderKey {
    Instant updatedAt;
    // Points into the list the keys were built from, so that list must stay alive and unchanged
    // until rowsAt has run.
    const QString *title;
    qsizetype position;
    // Only the list's order uses this; the search path sets it to false and doesn't compare it.
    bool urgent;
};

QList<TaskListItem> rowsAt(const QList<TaskListItem> &items, const std::vector<OrderKey> &keys)
{
    QList<TaskListItem> rows;
    rows.reserve(qsizetype(keys.size()));
    for (const OrderKey &k : keys)
        rows.append(items.at(k.position));
    return rows;
}

} // namespace

// m_positions stays empty; m_whole makes size() and at() go straight to the list, so no 0, 1, 2...
// index list is built.
PlazaRows::PlazaRows(QList<TaskListItem> source) : m_source(std::move(source)), m_whole(true) {}

// Each position must be a valid index of source, since at() uses it as it is. m_whole stays false,
// so empty positions mean no rows rather than the whole list.
PlazaRows::PlazaRows(QList<TaskListItem> source, QList<qsizetype> positions)
    : m_source(std::move(source)), m_positions(std::move(positions))
{}

QList<TaskListItem> PlazaRows::toList() const
{
    if (m_whole)
        return m_source;
    QList<TaskListItem> rows;
    rows.reserve(m_positions.size());
    for (qsizetype p : m_positions)
        rows.append(m_source.at(p));
    return rows;
}

// With A (updated 10:00), B (urgent, updated 09:00) and C (updated 10:00), the recent sort gives
// B, A, C: urgency outranks time, and A stays ahead of C because it came first.
QList<TaskListItem> plazaVisibleItems(const QList<TaskListItem> &items, PlazaStatusFilter filter, PlazaSort sort)
{
    std::vector<OrderKey> keys;
    keys.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TaskListItem &row = items.at(i);
        if (plazaListKeeps(filter, row))
            keys.push_back({row.updatedAt, &row.title, i, row.isActiveUrgent()});
    }
    if (sort == PlazaSort::title) {
        std::sort(keys.begin(), keys.end(), [](const OrderKey &a, const OrderKey &b) {
            if (a.urgent != b.urgent)
                return a.urgent;
            if (const int c = titleCompare(*a.title, *b.title); c != 0)
                return c < 0;
            // std::sort doesn't keep equal elements in order, so the position has to decide
            // between equal titles.
            return a.position < b.position;
        });
    } else {
        std::sort(keys.begin(), keys.end(), [](const OrderKey &a, const OrderKey &b) {
            if (a.urgent != b.urgent)
                return a.urgent;
            // Reversed on purpose: the later time comes first.
            if (a.updatedAt != b.updatedAt)
                return a.updatedAt > b.updatedAt;
            return a.position < b.position;
        });
    }
    return rowsAt(items, keys);
}

// Under the recent sort the kept rows stay in the order they arrived in; nothing here compares
// their times.
QList<TaskListItem> plazaFilterSearchResults(const QList<TaskListItem> &items, PlazaStatusFilter filter, PlazaSort sort)
{
    std::vector<OrderKey> keys;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TaskListItem &row = items.at(i);
        if (plazaSearchKeeps(filter, row))
            keys.push_back({row.updatedAt, &row.title, i, false});
    }
    if (sort == PlazaSort::title)
        std::sort(keys.begin(), keys.end(), [](const OrderKey &a, const OrderKey &b) {
            if (const int c = titleCompare(*a.title, *b.title); c != 0)
                return c < 0;
            return a.position < b.position;
        });
    return rowsAt(items, keys);
}

// Expects rows that plazaVisibleItems has already filtered and sorted with the same filter.
QList<PlazaSection> plazaSections(const QList<TaskListItem> &visible, PlazaStatusFilter filter)
{
    QList<PlazaSection> sections;
    // A narrowed filter gives a single section over the whole list, so urgent rows don't get a
    // section of their own there; they just lead it.
    if (filter != PlazaStatusFilter::all) {
        if (!visible.isEmpty())
            sections.append(
                {QStringLiteral("filtered"), plazaStatusLabel(filter), PlazaCard::Tone::none, PlazaRows(visible)});
        return sections;
    }
    QList<qsizetype> urgent;
    QList<qsizetype> progress;
    QList<qsizetype> pending;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const TaskListItem &row = visible.at(i);
        // The order of these tests puts a row in one section at most: an urgent row in progress
        // goes to urgent only. A row that matches no test, such as a completed one that isn't
        // urgent, is left out.
        if (row.isActiveUrgent())
            urgent.append(i);
        else if (row.isCancelled())
            continue;
        else if (row.executionStatus == ExecutionStatus::inProgress)
            progress.append(i);
        else if (row.executionStatus == ExecutionStatus::notStarted)
            pending.append(i);
    }
    if (!urgent.isEmpty())
        sections.append({QStringLiteral("urgent"), QStringLiteral("紧急"), PlazaCard::Tone::danger,
                         PlazaRows(visible, std::move(urgent))});
    if (!progress.isEmpty())
        sections.append({QStringLiteral("progress"), QStringLiteral("进行中"), PlazaCard::Tone::accent,
                         PlazaRows(visible, std::move(progress))});
    if (!pending.isEmpty())
        sections.append({QStringLiteral("pending"), QStringLiteral("未开始"), PlazaCard::Tone::warning,
                         PlazaRows(visible, std::move(pending))});
    return sections;
}

PlazaRowStatus plazaRowStatus(const TaskListItem &row)
{
    // Cancellation is tested first, so a cancelled row reads 已作废 even if its execution status says
    // completed.
    if (row.isCancelled())
        return {PlazaCard::Tone::tertiary, QStringLiteral("已作废"), true};
    switch (row.executionStatus) {
    case ExecutionStatus::completed:
        return {PlazaCard::Tone::success, QStringLiteral("已完成"), true};
    case ExecutionStatus::inProgress:
        return {PlazaCard::Tone::accent, QStringLiteral("进行中"), false};
    case ExecutionStatus::notStarted:
        break;
    }
    return {PlazaCard::Tone::warning, QStringLiteral("未开始"), false};
}

// The final confirmation counts as one more step, so a task without preconditions or actions still
// has a total of 1. With 2 of 3 preconditions, 1 of 4 actions and no final confirmation the result
// is 3 of 8.
PlazaProgress plazaProgress(const TaskCounts &c)
{
    return {c.preconditionsConfirmed + c.actionsConfirmed + (c.finalConfirmed ? 1 : 0),
            c.preconditionsTotal + c.actionsTotal + 1};
}

// Groups without entries get no segment, but the final one is always there. With 2 of 4
// preconditions, no actions and the final confirmation open, the result is {4, 0.5} and {1, 0}.
QList<GateSegment> gateSegments(const TaskCounts &c)
{
    const auto fraction = [](qint64 done, qint64 total) {
        // The cast comes before the division, since integer division would turn 1 of 2 into 0; the
        // clamp keeps the bar within its segment if done exceeds total.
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

// Integers avoid floating-point error at the halves. 1 of 8 is 12.5 percent: (200 + 8) / 16 = 13.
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

// With a maxExtent of 1000 this turns true at 680. When less than 320 px can scroll the threshold
// is negative, so offset 0 already counts as near the end.
bool plazaNearEnd(double offset, double maxExtent)
{
    return offset >= maxExtent - kPlazaPagingDistance;
}

// noRowsAtAll tells an empty list from one whose rows the status filter dropped; only the second
// offers to clear the filter. TaskPlazaController::emptyActionTriggered acts on the actionKind
// strings set here, so both must change together.
PlazaEmptyText plazaEmptyForList(bool noRowsAtAll, TaskView view, bool mayPublish)
{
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
        t.icon = QStringLiteral("group");
    }
    // Without the right to publish, action and actionKind stay empty and the text stands without a
    // button.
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
        // No action here: with the status filter at all, there is nothing to clear.
        t.message = QStringLiteral("在整个岚驿里都没有标题或说明包含「%1」的任务。").arg(query);
    } else {
        // arg() with two strings fills both places in one pass, so a query that itself contains %1
        // or %2 is shown as typed.
        t.message =
            QStringLiteral("「%1」里没有包含「%2」的任务，可以清除筛选再试。").arg(plazaStatusLabel(filter), query);
        t.action = QStringLiteral("清除筛选");
        t.actionKind = QStringLiteral("status-all");
    }
    return t;
}

} // namespace orvane::tasks
