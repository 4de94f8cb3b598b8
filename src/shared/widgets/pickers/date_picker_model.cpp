/*
 * Keeps a month grid in step with a range, a shown month and a chosen day. The free functions do
 * the date arithmetic, and the model holds the state they work on, which start() sets as a whole.
 * Browsing changes only the shown month, through show(); choosing goes through select(). Both
 * return early when nothing changes and otherwise rebuild the cells before they emit, so a
 * listener finds the new grid in place.
 */
#include "shared/widgets/pickers/date_picker_model.h"

#include "core/time/clock.h"

#include <QDateTime>
#include <chrono>

namespace orvane {

namespace datepicker {

bool DayRange::contains(const QDate &day) const
{
    // An invalid day lies in no range, not even one open on both sides; choose() relies on this.
    return day.isValid() && (!first.isValid() || day >= first) && (!last.isValid() || day <= last);
}

QDate DayRange::clamp(const QDate &day) const
{
    if (first.isValid() && day < first)
        return first;
    if (last.isValid() && day > last)
        return last;
    return day;
}

bool DayRange::touchesMonth(int year, int month) const
{
    const QDate start(year, month, 1);
    if (!start.isValid())
        return false;
    const QDate end = start.addMonths(1).addDays(-1);
    // Two spans overlap when each starts no later than the other ends: a range from 20 March to 5
    // April touches both months, but not May.
    return (!first.isValid() || end >= first) && (!last.isValid() || start <= last);
}

DayRange dayRange(const QDate &first, const QDate &last)
{
    DayRange range{first, last};
    // A reversed range shrinks to its first day: 10 March to 5 March offers 10 March alone.
    if (first.isValid() && last.isValid() && last < first)
        range.last = first;
    return range;
}

QDate gridStart(int year, int month)
{
    const QDate start(year, month, 1);
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday). 1 March 2026 is a Sunday, so the grid starts
    // 6 days earlier, on 23 February.
    return start.addDays(1 - start.dayOfWeek());
}

int weekRows(int year, int month)
{
    const QDate start(year, month, 1);
    const int lead = start.dayOfWeek() - 1;
    // Adding 6 rounds the division up: March 2026 has 6 leading blanks and 31 days, so (6 + 31 +
    // 6) / 7 gives 6 weeks.
    return (lead + start.daysInMonth() + 6) / 7;
}

QString monthTitle(int year, int month)
{
    return QStringLiteral("%1年%2月").arg(year).arg(month);
}

QStringList weekdayLabels()
{
    return {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
            QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
}

} // namespace datepicker

namespace {

QDate today()
{
    using namespace std::chrono;
    const qint64 ms = duration_cast<milliseconds>(Clock::instance().now().time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().date();
}

} // namespace

DatePickerModel::DatePickerModel(QObject *parent)
    : QObject(parent),
      // Keyed by the cell's place, so that a new month changes the cells' data, not the cells.
      m_cells([](const DatePickerCell &c) { return QString::number(c.index); },
              {{"day", [](const DatePickerCell &c) { return QVariant(c.day); }},
               {"selectable", [](const DatePickerCell &c) { return QVariant(c.selectable); }},
               {"selected", [](const DatePickerCell &c) { return QVariant(c.selected); }}})
{
    // Gives the model a real month from the outset, since the initial year 0 and month 0 make no
    // date.
    start({}, {}, {});
}

bool DatePickerModel::canShowPrevious() const
{
    const QDate before = QDate(m_year, m_month, 1).addMonths(-1);
    return before.isValid() && m_range.touchesMonth(before.year(), before.month());
}

bool DatePickerModel::canShowNext() const
{
    const QDate after = QDate(m_year, m_month, 1).addMonths(1);
    return after.isValid() && m_range.touchesMonth(after.year(), after.month());
}

void DatePickerModel::start(const CalendarDay &first, const CalendarDay &last, const CalendarDay &initial)
{
    m_range = datepicker::dayRange(first.toDate(), last.toDate());
    const QDate wanted = initial.valid() ? initial.toDate() : today();
    // Set directly, not through select(), which would rebuild the grid for the month shown before.
    m_selected = m_range.clamp(wanted);
    // Year 0 matches no QDate, so show() cannot return early, and its monthChanged makes bindings
    // read canShowPrevious and canShowNext again for the new range.
    m_year = 0; // always rebuilt: the range may differ with the same month
    show(m_selected.year(), m_selected.month());
    emit selectedChanged();
}

bool DatePickerModel::showPrevious()
{
    if (!canShowPrevious())
        return false;
    const QDate before = QDate(m_year, m_month, 1).addMonths(-1);
    show(before.year(), before.month());
    return true;
}

bool DatePickerModel::showNext()
{
    if (!canShowNext())
        return false;
    const QDate after = QDate(m_year, m_month, 1).addMonths(1);
    show(after.year(), after.month());
    return true;
}

bool DatePickerModel::choose(int day)
{
    // A number the month lacks, such as 31 in April, becomes an invalid date, which contains()
    // then refuses.
    const QDate date = QDate::isValid(m_year, m_month, day) ? QDate(m_year, m_month, day) : QDate();
    if (!m_range.contains(date))
        return false;
    select(date);
    return true;
}

bool DatePickerModel::moveBy(int days)
{
    // With the last day on 31 March, +7 from 30 March stops at the 31st; another +7 lands there
    // again and returns false.
    const QDate target = m_range.clamp(m_selected.addDays(days));
    if (!target.isValid() || target == m_selected)
        return false;
    // Within one month show() returns early, so the rebuild in select() is what moves the mark;
    // across months show() rebuilds again for the new one.
    select(target);
    show(target.year(), target.month());
    return true;
}

void DatePickerModel::show(int year, int month)
{
    if (year == m_year && month == m_month)
        return;
    m_year = year;
    m_month = month;
    rebuild();
    emit monthChanged();
}

void DatePickerModel::select(const QDate &day)
{
    if (day == m_selected)
        return;
    m_selected = day;
    rebuild();
    emit selectedChanged();
}

void DatePickerModel::rebuild()
{
    const QDate start = datepicker::gridStart(m_year, m_month);
    const int count = datepicker::weekRows(m_year, m_month) * 7;
    std::vector<DatePickerCell> cells;
    cells.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDate date = start.addDays(i);
        DatePickerCell cell;
        cell.index = i;
        // The grid spans six weeks at most, so the month number is enough to tell its days from
        // the neighbours', which stay blank and cannot be chosen.
        if (date.month() == m_month) {
            cell.day = date.day();
            cell.selectable = m_range.contains(date);
            cell.selected = date == m_selected;
        }
        cells.push_back(cell);
    }
    m_cells.apply(std::move(cells));
}

} // namespace orvane
