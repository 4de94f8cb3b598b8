#pragma once

// The plaza's rules: which rows a status filter keeps, their order, the
// sections they fall into, a card's status and progress, the overview's
// percentage, and when the list asks for its next page.

#include "features/tasks/api/task_revision_models.h"
#include "features/tasks/application/plaza/plaza_card_rows.h"

#include <QList>
#include <QString>

#include <iterator>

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

// Some rows of a list, in a given order, without copying them: the view
// shares the list (it stays valid when the caller's list is gone or changed)
// and keeps only the positions of its rows.
class PlazaRows {
public:
    PlazaRows() = default;
    // Every row of the list, in its order.
    explicit PlazaRows(QList<TaskListItem> source);
    // The rows at these positions of the list, in this order.
    PlazaRows(QList<TaskListItem> source, QList<qsizetype> positions);

    qsizetype size() const { return m_whole ? m_source.size() : m_positions.size(); }
    bool isEmpty() const { return size() == 0; }
    const TaskListItem &at(qsizetype i) const { return m_source.at(m_whole ? i : m_positions.at(i)); }
    const TaskListItem &operator[](qsizetype i) const { return at(i); }
    QList<TaskListItem> toList() const;

    class const_iterator {
    public:
        using value_type = TaskListItem;
        using difference_type = qsizetype;
        using reference = const TaskListItem &;
        using pointer = const TaskListItem *;
        using iterator_category = std::forward_iterator_tag;

        const_iterator() = default;
        const_iterator(const PlazaRows *rows, qsizetype i) : m_rows(rows), m_i(i) {}
        reference operator*() const { return m_rows->at(m_i); }
        pointer operator->() const { return &m_rows->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_i;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_i == b.m_i; }

    private:
        const PlazaRows *m_rows = nullptr;
        qsizetype m_i = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    QList<TaskListItem> m_source;
    QList<qsizetype> m_positions;
    bool m_whole = false;
};

struct PlazaSection {
    QString key;          // "urgent", "progress", "pending" or "filtered"
    QString label;        // 紧急, 进行中, 未开始, or the filter's label
    PlazaCard::Tone tone; // danger, accent, warning, or none (no colour)
    PlazaRows rows;       // a view of the visible rows
};
// Sections of already visible rows; empty sections are left out.
QList<PlazaSection> plazaSections(const QList<TaskListItem> &visible, PlazaStatusFilter filter);

struct PlazaRowStatus {
    PlazaCard::Tone tone; // tertiary, success, accent or warning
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
