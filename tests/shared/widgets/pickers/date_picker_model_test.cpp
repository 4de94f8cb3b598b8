#include "shared/widgets/pickers/date_picker_model.h"
#include "support/manual_clock.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <gtest/gtest.h>

namespace orvane {
namespace {

CalendarDay day(int y, int m, int d)
{
    return {y, m, d};
}

// The days of the shown month that can be chosen, and the one chosen.
struct GridView {
    int firstSelectable = 0, lastSelectable = 0, selected = 0, blanksBefore = 0, cells = 0;
};
GridView view(const DatePickerModel &model)
{
    GridView v;
    v.cells = int(model.cellRows().size());
    bool seenDay = false;
    for (const DatePickerCell &c : model.cellRows()) {
        if (c.day == 0 && !seenDay)
            ++v.blanksBefore;
        seenDay = seenDay || c.day > 0;
        if (c.selectable && v.firstSelectable == 0)
            v.firstSelectable = c.day;
        if (c.selectable)
            v.lastSelectable = c.day;
        if (c.selected)
            v.selected = c.day;
        EXPECT_FALSE(c.day == 0 && (c.selectable || c.selected)) << "a blank cell is never offered";
    }
    return v;
}

TEST(DatePickerRules, MonthGridStartsOnMondayAndSpansItsWeeks)
{
    struct Case {
        int year, month;
        QDate start;
        int rows;
        const char *title;
    } cases[] = {
        {2026, 3, QDate(2026, 2, 23), 6, "2026年3月"},    // starts on a Sunday, 31 days
        {2021, 2, QDate(2021, 2, 1), 4, "2021年2月"},     // starts on a Monday, 28 days
        {2024, 2, QDate(2024, 1, 29), 5, "2024年2月"},    // leap February from a Thursday
        {2026, 12, QDate(2026, 11, 30), 5, "2026年12月"}, // starts on a Tuesday
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(datepicker::gridStart(c.year, c.month), c.start);
        EXPECT_EQ(datepicker::gridStart(c.year, c.month).dayOfWeek(), 1);
        EXPECT_EQ(datepicker::weekRows(c.year, c.month), c.rows);
        EXPECT_EQ(datepicker::monthTitle(c.year, c.month), QString::fromUtf8(c.title));
    }
    EXPECT_EQ(datepicker::weekdayLabels().join(QString()), QStringLiteral("一二三四五六日"));
}

// The initial day is brought into the range; the month shown is its month,
// and only the range's days of it can be chosen.
TEST(DatePickerModel, OpensOnTheInitialDayBroughtIntoRange)
{
    // 2026-03-18 12:00 UTC: 18 March wherever the test runs.
    test::ManualClock clock(Clock::TimePoint(std::chrono::seconds(1'773'835'200)));
    struct Case {
        const char *name;
        CalendarDay first, last, initial;
        CalendarDay selected;
        GridView grid;
        bool previous, next;
    } cases[] = {
        {"inside",
         day(2026, 3, 10),
         day(2031, 1, 1),
         day(2026, 3, 18),
         day(2026, 3, 18),
         {10, 31, 18, 6, 42},
         false,
         true},
        {"before the first",
         day(2026, 3, 10),
         day(2031, 1, 1),
         day(2026, 1, 2),
         day(2026, 3, 10),
         {10, 31, 10, 6, 42},
         false,
         true},
        {"after the last",
         day(2026, 3, 10),
         day(2031, 1, 1),
         day(2032, 5, 5),
         day(2031, 1, 1),
         {1, 1, 1, 2, 35},
         true,
         false},
        {"no initial day: today",
         day(2026, 3, 1),
         day(2026, 4, 30),
         {},
         day(2026, 3, 18),
         {1, 31, 18, 6, 42},
         false,
         true},
        {"last before first: one day",
         day(2026, 3, 10),
         day(2026, 2, 1),
         day(2026, 3, 1),
         day(2026, 3, 10),
         {10, 10, 10, 6, 42},
         false,
         false},
        {"open range", {}, {}, day(2024, 2, 29), day(2024, 2, 29), {1, 29, 29, 3, 35}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DatePickerModel model;
        QAbstractItemModelTester tester(model.cells(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.start(c.first, c.last, c.initial);
        EXPECT_EQ(model.selected(), c.selected);
        EXPECT_EQ(model.shownYear(), c.selected.year);
        EXPECT_EQ(model.shownMonth(), c.selected.month);
        const GridView v = view(model);
        EXPECT_EQ(v.firstSelectable, c.grid.firstSelectable);
        EXPECT_EQ(v.lastSelectable, c.grid.lastSelectable);
        EXPECT_EQ(v.selected, c.grid.selected);
        EXPECT_EQ(v.blanksBefore, c.grid.blanksBefore);
        EXPECT_EQ(v.cells, c.grid.cells);
        EXPECT_EQ(model.canShowPrevious(), c.previous);
        EXPECT_EQ(model.canShowNext(), c.next);
    }
}

// The arrows move the chosen day across months and stop at the range's
// ends; the month buttons stop at the months that still offer a day.
TEST(DatePickerModel, KeysAndMonthsStayWithinTheRange)
{
    DatePickerModel model;
    QAbstractItemModelTester tester(model.cells(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.start(day(2026, 3, 10), day(2026, 5, 3), day(2026, 3, 30));

    EXPECT_TRUE(model.moveBy(7)); // into April: its month is shown
    EXPECT_EQ(model.selected(), day(2026, 4, 6));
    EXPECT_EQ(model.monthTitle(), QStringLiteral("2026年4月"));
    EXPECT_TRUE(model.moveBy(-1));
    EXPECT_EQ(model.selected(), day(2026, 4, 5));
    EXPECT_TRUE(model.moveBy(27));
    EXPECT_TRUE(model.moveBy(7)); // 3 May is the last: the week's step stops there
    EXPECT_EQ(model.selected(), day(2026, 5, 3));
    EXPECT_FALSE(model.moveBy(1));
    EXPECT_FALSE(model.moveBy(7));
    EXPECT_EQ(model.selected(), day(2026, 5, 3));
    EXPECT_FALSE(model.canShowNext());
    EXPECT_FALSE(model.showNext());
    EXPECT_FALSE(model.choose(4)) << "after the last day";
    EXPECT_TRUE(model.choose(1));

    // Another month is shown; the chosen day stays until a day of it is chosen.
    EXPECT_TRUE(model.showPrevious());
    EXPECT_TRUE(model.showPrevious());
    EXPECT_EQ(model.shownMonth(), 3);
    EXPECT_FALSE(model.canShowPrevious());
    EXPECT_FALSE(model.showPrevious());
    EXPECT_EQ(model.selected(), day(2026, 5, 1));
    EXPECT_EQ(view(model).selected, 0);
    EXPECT_FALSE(model.choose(9)) << "before the first day";
    EXPECT_FALSE(model.choose(32));
    EXPECT_TRUE(model.choose(10));
    EXPECT_EQ(model.selected(), day(2026, 3, 10));
    EXPECT_EQ(view(model).selected, 10);
    EXPECT_FALSE(model.moveBy(-7)) << "the first day stops the week's step back";
}

} // namespace
} // namespace orvane
