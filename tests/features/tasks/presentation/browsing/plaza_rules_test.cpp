// The plaza's filter, order and sections, the card's counter and gate bar,
// the overview's percentage and the paging threshold.
#include "browsing_rows.h"
#include "features/tasks/application/plaza/plaza_rules.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using tasks::PlazaCard;
using tasks::PlazaSort;
using tasks::PlazaStatusFilter;
constexpr auto inProgress = ExecutionStatus::inProgress;
constexpr auto notStarted = ExecutionStatus::notStarted;
constexpr auto completed = ExecutionStatus::completed;

// One list of every kind of row the plaza meets.
QList<TaskListItem> mixedRows()
{
    // The values after the title are status, urgent, cancelled, deleted and the update offset. The
    // order by title, the order by time and the incoming order all differ, so a sort that is
    // skipped or uses the wrong key shows up.
    return {
        row({"old-progress", "b 旧的", inProgress, false, false, false, 10}),
        row({"urgent-progress", "Z 急", inProgress, true, false, false, 5}),
        row({"new-pending", "a 新的", notStarted, false, false, false, 30}),
        row({"done", "完成", completed, false, false, false, 40}),
        row({"done-urgent", "完成急", completed, true, false, false, 45}),
        row({"voided-progress", "作废", inProgress, false, true, false, 50}),
        row({"deleted-pending", "删除", notStarted, false, false, true, 60}),
        row({"urgent-pending", "B 急", notStarted, true, false, false, 1}),
        row({"new-progress", "C 新", inProgress, false, false, false, 20}),
    };
}

// Each case runs the two steps in sequence: plazaVisibleItems filters and sorts the rows, then
// plazaSections cuts that result into labelled groups.
TEST(PlazaRules, FilterSortAndSectionsTable)
{
    struct Case {
        PlazaStatusFilter filter;
        PlazaSort sort;
        QStringList order;
        QStringList sections; // "<label>:<count>"
    };
    // In the first case done, done-urgent, voided-progress and deleted-pending drop out. The
    // urgent rows come first by offset, 5 before 1, and the others follow with 30, 20 and 10. The
    // sections then count 2 urgent, 2 in progress and 1 not started, which adds up to the five
    // visible rows.
    const QList<Case> cases = {
        // all: neither finished, voided nor deleted rows; urgent rows first and
        // listed only under 紧急.
        {PlazaStatusFilter::all,
         PlazaSort::recent,
         {"urgent-progress", "urgent-pending", "new-pending", "new-progress", "old-progress"},
         {"紧急:2", "进行中:2", "未开始:1"}},
        // Titles by code units: "B" and "Z" before "a", "b"; urgent rows still first.
        {PlazaStatusFilter::all,
         PlazaSort::title,
         {"urgent-pending", "urgent-progress", "new-progress", "new-pending", "old-progress"},
         {"紧急:2", "进行中:2", "未开始:1"}},
        // One section titled by the filter; a voided row stays out, the urgent one leads.
        {PlazaStatusFilter::inProgress,
         PlazaSort::recent,
         {"urgent-progress", "new-progress", "old-progress"},
         {"进行中:3"}},
        // 未开始 keeps a deleted row (the service does not list it there anyway) but no voided one.
        {PlazaStatusFilter::pending,
         PlazaSort::title,
         {"urgent-pending", "new-pending", "deleted-pending"},
         {"未开始:3"}},
    };
    for (const Case &c : cases) {
        const QList<TaskListItem> visible = tasks::plazaVisibleItems(mixedRows(), c.filter, c.sort);
        EXPECT_EQ(idsOf(visible), c.order) << int(c.filter) << "/" << int(c.sort);
        QStringList sections;
        // The sections are cut from the sorted list of the step before, under the same filter, so
        // their counts must add up to its size.
        for (const tasks::PlazaSection &s : tasks::plazaSections(visible, c.filter))
            sections.append(s.label + ":" + QString::number(s.rows.size()));
        EXPECT_EQ(sections, c.sections) << int(c.filter) << "/" << int(c.sort);
    }
}

// Rows that tie on what they are sorted by keep the order the service gave.
TEST(PlazaRules, TiesKeepTheIncomingOrder)
{
    // All rows but x share a title and an update time. Being urgent still moves u1 and u2 to the
    // front, while x, with offset 9 against 7, leads the remaining rows under recent and ends them
    // under title.
    const QList<TaskListItem> rows = {
        row({"p1", "同名", inProgress, false, false, false, 7}), row({"u1", "同名", notStarted, true, false, false, 7}),
        row({"p2", "同名", notStarted, false, false, false, 7}), row({"u2", "同名", inProgress, true, false, false, 7}),
        row({"p3", "同名", inProgress, false, false, false, 7}), row({"x", "甲", inProgress, false, false, false, 9}),
    };
    EXPECT_EQ(idsOf(tasks::plazaVisibleItems(rows, PlazaStatusFilter::all, PlazaSort::recent)),
              (QStringList{"u1", "u2", "x", "p1", "p2", "p3"}));
    EXPECT_EQ(idsOf(tasks::plazaVisibleItems(rows, PlazaStatusFilter::all, PlazaSort::title)),
              (QStringList{"u1", "u2", "p1", "p2", "p3", "x"}))
        << "同名 (U+540C) sorts before 甲 (U+7532)";
    // Search results don't put urgent rows first, so u2 stays between p1 and p3 where it came in;
    // u1 and p2 are not in progress and drop out.
    EXPECT_EQ(idsOf(tasks::plazaFilterSearchResults(rows, PlazaStatusFilter::inProgress, PlazaSort::title)),
              (QStringList{"p1", "u2", "p3", "x"}));

    // Enough tied rows that an unstable sort would shuffle them.
    QList<TaskListItem> many;
    QStringList urgentIds;
    QStringList otherIds;
    for (int i = 0; i < 64; ++i) {
        // RowSpec holds only a char pointer, so the bytes need a named local that lives until
        // row() has copied them into a QString.
        const QByteArray id = "r" + QByteArray::number(i);
        const bool urgent = i % 5 == 0;
        many.append(row({id.constData(), "同名", i % 2 ? inProgress : notStarted, urgent, false, false, 3}));
        (urgent ? urgentIds : otherIds).append(QString::fromLatin1(id));
    }
    // Every fifth row is urgent: r0, r5 and so on up to r60, 13 in all. They come first in
    // incoming order, followed by the other 51 in theirs.
    const QStringList expected = urgentIds + otherIds;
    for (const PlazaSort sort : {PlazaSort::recent, PlazaSort::title})
        EXPECT_EQ(idsOf(tasks::plazaVisibleItems(many, PlazaStatusFilter::all, sort)), expected) << int(sort);
    // Without the urgent-first rule all 64 rows tie on the title, so the result must equal the
    // input.
    EXPECT_EQ(idsOf(tasks::plazaFilterSearchResults(many, PlazaStatusFilter::all, PlazaSort::title)), idsOf(many));
}

// A section lists its rows in the visible order and keeps them after the
// list it was cut from is gone or changed.
TEST(PlazaRules, SectionRowsOutliveTheVisibleList)
{
    // Declared outside the block so that the sections outlive the list they were cut from.
    QList<tasks::PlazaSection> all;
    QList<tasks::PlazaSection> filtered;
    {
        QList<TaskListItem> visible = tasks::plazaVisibleItems(mixedRows(), PlazaStatusFilter::all, PlazaSort::recent);
        all = tasks::plazaSections(visible, PlazaStatusFilter::all);
        filtered = tasks::plazaSections(visible, PlazaStatusFilter::inProgress);
        // A section that merely pointed into the list would now show the changed id, or read rows
        // that clear() has removed.
        visible[0].id = QStringLiteral("changed");
        visible.clear();
    }
    // Reads the rows through iteration and through toList(), and expects both to give the same
    // ids.
    const auto ids = [](const tasks::PlazaRows &rows) {
        QStringList out;
        for (const TaskListItem &r : rows)
            out.append(r.id);
        EXPECT_EQ(idsOf(rows.toList()), out);
        return out;
    };
    // The order of the sections is fixed: urgent, in progress, not started. An urgent row is
    // listed in the first one whatever its status.
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(ids(all[0].rows), (QStringList{"urgent-progress", "urgent-pending"}));
    EXPECT_EQ(ids(all[1].rows), (QStringList{"new-progress", "old-progress"}));
    EXPECT_EQ(ids(all[2].rows), (QStringList{"new-pending"}));
    EXPECT_EQ(all[1].rows.at(1).title, u"b 旧的");
    ASSERT_EQ(filtered.size(), 1);
    // plazaSections does not filter again. Given the list made for the all filter, it puts all
    // five rows in one section, even those not started, so the caller must pass a list already
    // filtered the same way.
    EXPECT_EQ(ids(filtered[0].rows),
              (QStringList{"urgent-progress", "urgent-pending", "new-pending", "new-progress", "old-progress"}))
        << "a filtered section is the whole visible list";
}

TEST(PlazaRules, SectionsOfTheAllFilterCarryTheirColoursAndSkipEmptyOnes)
{
    const QList<TaskListItem> visible = tasks::plazaVisibleItems(
        {row({"p", "p", notStarted}), row({"q", "q", notStarted})}, PlazaStatusFilter::all, PlazaSort::recent);
    const auto sections = tasks::plazaSections(visible, PlazaStatusFilter::all);
    // Both rows are not started and not urgent, so the urgent and in-progress groups are empty and
    // must be left out rather than returned with no rows.
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].label, u"未开始");
    EXPECT_EQ(sections[0].tone, PlazaCard::Tone::warning);
    EXPECT_TRUE(tasks::plazaSections(tasks::plazaVisibleItems({row({"p", "p", inProgress})},
                                                              PlazaStatusFilter::inProgress, PlazaSort::recent),
                                     PlazaStatusFilter::inProgress)[0]
                    .tone == PlazaCard::Tone::none)
        << "a filtered section has no colour";
}

TEST(PlazaRules, SearchResultsKeepFinishedRowsAndSortOnlyByTitle)
{
    const QList<TaskListItem> rows = mixedRows();
    EXPECT_EQ(idsOf(tasks::plazaFilterSearchResults(rows, PlazaStatusFilter::all, PlazaSort::recent)), idsOf(rows))
        << "as the service returned them, every row";
    // By code units "C" comes before "Z", "Z" before "b", and the Chinese title last. The urgent
    // row is therefore second and the voided one fourth.
    EXPECT_EQ(idsOf(tasks::plazaFilterSearchResults(rows, PlazaStatusFilter::inProgress, PlazaSort::title)),
              (QStringList{"new-progress", "urgent-progress", "old-progress", "voided-progress"}))
        << "by title only, urgent rows not first, voided rows kept";
}

TEST(PlazaRules, EmptyStatesTellNoRowsFromFilteredRows)
{
    // The first argument says whether the list has no rows at all, the last whether the user may
    // publish. With rows present but filtered away the action clears the filter; with no rows it
    // offers publishing, if that is allowed.
    const auto filtered = tasks::plazaEmptyForList(false, TaskView::all, true);
    EXPECT_EQ(filtered.title, u"没有符合条件的任务");
    EXPECT_EQ(filtered.action, u"清除筛选");
    const auto none = tasks::plazaEmptyForList(true, TaskView::mine, false);
    EXPECT_EQ(none.title, u"没有指派给你的任务");
    EXPECT_TRUE(none.action.isEmpty()) << "no 发布任务 without the right to publish";
    EXPECT_EQ(tasks::plazaEmptyForList(true, TaskView::all, true).action, u"发布任务");
    // Only finished and voided rows under 全部状态: the filter hides them, the list is not empty.
    const QList<TaskListItem> finished = {row({"d", "d", completed}), row({"v", "v", inProgress, false, true})};
    EXPECT_TRUE(tasks::plazaVisibleItems(finished, PlazaStatusFilter::all, PlazaSort::recent).isEmpty());

    EXPECT_EQ(tasks::plazaEmptyForSearch(PlazaStatusFilter::all, QStringLiteral("周会")).message,
              u"在整个岚驿里都没有标题或说明包含「周会」的任务。");
    // Under a status filter the message names that filter, and the action leads back to all
    // statuses.
    const auto inFilter = tasks::plazaEmptyForSearch(PlazaStatusFilter::inProgress, QStringLiteral("周会"));
    EXPECT_EQ(inFilter.message, u"「进行中」里没有包含「周会」的任务，可以清除筛选再试。");
    EXPECT_EQ(inFilter.actionKind, u"status-all");
}

TEST(PlazaRules, CardCounterAndGateSegments)
{
    TaskCounts c;
    c.actionsTotal = 3;
    c.actionsConfirmed = 2;
    const auto progress = tasks::plazaProgress(c);
    EXPECT_EQ(progress.done, 2);
    // Three actions plus the final confirmation make 4. The final one is still open, so only the 2
    // confirmed actions count as done.
    EXPECT_EQ(progress.total, 4);
    const auto segments = tasks::gateSegments(c);
    ASSERT_EQ(segments.size(), 2) << "no preconditions: actions and the final one";
    // A segment's weight is the number of confirmations it stands for, and its fill is the
    // confirmed share of them.
    EXPECT_DOUBLE_EQ(segments[0].weight, 3);
    EXPECT_DOUBLE_EQ(segments[0].fill, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(segments[1].weight, 1);
    EXPECT_DOUBLE_EQ(segments[1].fill, 0);

    TaskCounts all{2, 2, 1, 1, true};
    EXPECT_EQ(tasks::plazaProgress(all).done, tasks::plazaProgress(all).total);
    EXPECT_EQ(tasks::gateSegments(all).size(), 3);
    // 5 confirmed out of 1 would fill the segment five times over; the fill stops at 1.
    TaskCounts over{1, 5, 0, 0, false}; // a count the service got wrong
    EXPECT_DOUBLE_EQ(tasks::gateSegments(over)[0].fill, 1.0) << "clamped";
}

TEST(PlazaRules, RowStatusTable)
{
    struct Case {
        TaskListItem row;
        const char16_t *label;
        PlazaCard::Tone tone;
        bool shown;
    };
    // The first row is both completed and cancelled, and being voided wins. Only the two final
    // states show their label; the open ones still carry a label and a tone, but with showLabel
    // false.
    const QList<Case> cases = {
        {row({"v", "", completed, false, true}), u"已作废", PlazaCard::Tone::tertiary, true},
        {row({"c", "", completed}), u"已完成", PlazaCard::Tone::success, true},
        {row({"p", "", inProgress}), u"进行中", PlazaCard::Tone::accent, false},
        {row({"n", "", notStarted}), u"未开始", PlazaCard::Tone::warning, false},
    };
    for (const Case &c : cases) {
        const auto s = tasks::plazaRowStatus(c.row);
        EXPECT_EQ(s.label, QStringView(c.label));
        EXPECT_EQ(s.tone, c.tone);
        EXPECT_EQ(s.showLabel, c.shown) << c.row.id.toStdString();
    }
}

TEST(PlazaRules, OverviewPercentRoundsHalvesUp)
{
    struct Case {
        qint64 completed, total;
        int percent;
    };
    // 1 of 8 is 12.5 and rounds to 13, and 1 of 200 is 0.5 and rounds to 1, while 1 of 201 is just
    // under a half and gives 0. A total of 0 gives 0 percent instead of a division by zero.
    for (const Case &c : {Case{0, 0, 0}, Case{1, 3, 33}, Case{2, 3, 67}, Case{1, 8, 13}, Case{3, 3, 100},
                          Case{1, 200, 1}, Case{1, 201, 0}}) {
        EXPECT_EQ(tasks::overviewPercent(c.completed, c.total), c.percent) << c.completed << "/" << c.total;
    }
    EXPECT_DOUBLE_EQ(tasks::overviewFraction(0, 0), 0);
    EXPECT_DOUBLE_EQ(tasks::overviewFraction(5, 4), 1) << "clamped";
}

TEST(PlazaRules, PagingThresholdAndWideWidth)
{
    // The limit is inclusive: a remaining distance of 320 counts as near the end, 321 does not.
    // With 0 of 200 the distance is 200, which is already within it.
    EXPECT_FALSE(tasks::plazaNearEnd(1000 - 321, 1000));
    EXPECT_TRUE(tasks::plazaNearEnd(1000 - 320, 1000));
    EXPECT_TRUE(tasks::plazaNearEnd(0, 200)) << "a short list is near its end at once";
    EXPECT_FALSE(tasks::plazaIsWide(899));
    EXPECT_TRUE(tasks::plazaIsWide(900));
}

} // namespace
} // namespace orvane::test
