#pragma once

// The plaza's rules: which rows a status filter keeps, their order, the
// sections they fall into, a card's status and progress, the overview's
// percentage, and when the list asks for its next page.

#include "features/tasks/domain/task_revision_models.h"

#include <QList>
#include <QString>

namespace orvane::tasks {

enum class PlazaStatusFilter { all = 0, inProgress = 1, pending = 2 };
enum class PlazaSort { recent = 0, title = 1 };

QString plazaStatusLabel(PlazaStatusFilter filter);
QString plazaSortLabel(PlazaSort sort);
PlazaStatusFilter plazaStatusFromInt(int value);
PlazaSort plazaSortFromInt(int value);

bool plazaListKeeps(PlazaStatusFilter filter, const TaskListItem &row);
bool plazaSearchKeeps(PlazaStatusFilter filter, const TaskListItem &row);

// The rows the filter keeps, active-urgent rows first, then by the sort.
QList<TaskListItem> plazaVisibleItems(const QList<TaskListItem> &items, PlazaStatusFilter filter, PlazaSort sort);
// Search results: the filter's search column; sorted by title only under the title sort.
QList<TaskListItem> plazaFilterSearchResults(const QList<TaskListItem> &items, PlazaStatusFilter filter,
                                             PlazaSort sort);

struct PlazaSection {
    QString key;   // "urgent", "progress", "pending" or "filtered"
    QString label; // 紧急, 进行中, 未开始, or the filter's label
    QString tone;  // "danger", "accent", "warning", or empty (no colour)
    QList<TaskListItem> rows;
};
// Sections of already visible rows; empty sections are left out.
QList<PlazaSection> plazaSections(const QList<TaskListItem> &visible, PlazaStatusFilter filter);

struct PlazaRowStatus {
    QString tone; // "tertiary", "success", "accent", "warning"
    QString label;
    bool showLabel = false; // only cancelled and completed rows say it on the card
};
PlazaRowStatus plazaRowStatus(const TaskListItem &row);

struct PlazaProgress {
    qint64 done = 0;
    qint64 total = 1;
};
PlazaProgress plazaProgress(const TaskCounts &counts);

// The gate bar's segments in gate order: weight (share of width) and fill 0..1.
struct GateSegment {
    double weight = 1;
    double fill = 0;
};
QList<GateSegment> gateSegments(const TaskCounts &counts);

// Completed over total as a whole percentage, halves rounded up; 0 without tasks.
int overviewPercent(qint64 completed, qint64 total);
double overviewFraction(qint64 completed, qint64 total);

inline constexpr double kPlazaPagingDistance = 320;
inline constexpr double kPlazaWideWidth = 900;
// True once the offset is within 320 px of the end of what can scroll.
bool plazaNearEnd(double offset, double maxExtent);
inline bool plazaIsWide(double width)
{
    return width >= kPlazaWideWidth;
}

// The empty states' texts.
struct PlazaEmptyText {
    QString title;
    QString message;
    QString action; // empty: no action
    QString icon;
    QString actionKind; // "publish", "reset", "status-all" or empty
};
PlazaEmptyText plazaEmptyForList(bool noRowsAtAll, TaskView view, bool mayPublish);
PlazaEmptyText plazaEmptyForSearch(PlazaStatusFilter filter, const QString &query);

inline constexpr int kSearchResultLimit = 50;

} // namespace orvane::tasks
