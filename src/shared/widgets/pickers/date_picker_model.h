#pragma once

// The month grid of the kit's date picker: which month is shown, which days
// of it can be chosen (only those from the first to the last day given), the
// chosen day and its moves by the arrow keys. The grid's weeks start on
// Monday.

#include "core/providers/list_model.h"
#include "shared/widgets/pickers/calendar_day.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace datepicker {

// The range a picker offers; an invalid end leaves that side open, and a
// last day before the first is the first.
struct DayRange {
    QDate first, last;
    bool contains(const QDate &day) const;
    // The day itself inside the range, else the nearer end.
    QDate clamp(const QDate &day) const;
    // Some day of the month (1-12) lies in the range.
    bool touchesMonth(int year, int month) const;
};
DayRange dayRange(const QDate &first, const QDate &last);

// The Monday on or before the first of the month.
QDate gridStart(int year, int month);
// The weeks the month spans in a Monday-first grid (4 to 6).
int weekRows(int year, int month);
// "2026年3月".
QString monthTitle(int year, int month);
// "一" … "日".
QStringList weekdayLabels();

} // namespace datepicker

// One cell of the grid: a day of the shown month, or a blank (day 0) before
// the first or after the last of it.
class DatePickerCell {
    Q_GADGET
    QML_VALUE_TYPE(datePickerCell)
    Q_PROPERTY(int day MEMBER day FINAL)
    Q_PROPERTY(bool selectable MEMBER selectable FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
public:
    int index = 0;
    int day = 0;
    bool selectable = false;
    bool selected = false;
    bool operator==(const DatePickerCell &) const = default;
};

class DatePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The grid of the shown month, a row per cell, Monday first.
    Q_PROPERTY(orvane::ListModelBase *cells READ cells CONSTANT FINAL)
    Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT FINAL)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged FINAL)
    Q_PROPERTY(int shownYear READ shownYear NOTIFY monthChanged FINAL)
    Q_PROPERTY(int shownMonth READ shownMonth NOTIFY monthChanged FINAL)
    Q_PROPERTY(bool canShowPrevious READ canShowPrevious NOTIFY monthChanged FINAL)
    Q_PROPERTY(bool canShowNext READ canShowNext NOTIFY monthChanged FINAL)
    Q_PROPERTY(orvane::CalendarDay selected READ selected NOTIFY selectedChanged FINAL)

public:
    explicit DatePickerModel(QObject *parent = nullptr);

    ListModelBase *cells() { return &m_cells; }
    const std::vector<DatePickerCell> &cellRows() const { return m_cells.rows(); }
    QStringList weekdays() const { return datepicker::weekdayLabels(); }
    QString monthTitle() const { return datepicker::monthTitle(m_year, m_month); }
    int shownYear() const { return m_year; }
    int shownMonth() const { return m_month; }
    bool canShowPrevious() const;
    bool canShowNext() const;
    CalendarDay selected() const { return CalendarDay::fromDate(m_selected); }

    // Offers first…last with `initial` chosen (brought into the range; today
    // when it is not a day) and its month shown.
    Q_INVOKABLE void start(const orvane::CalendarDay &first, const orvane::CalendarDay &last,
                           const orvane::CalendarDay &initial);
    // The month before or after the shown one, while it has a day to offer;
    // the chosen day stays.
    Q_INVOKABLE bool showPrevious();
    Q_INVOKABLE bool showNext();
    // Chooses a day of the shown month by its number; false for one outside the range.
    Q_INVOKABLE bool choose(int day);
    // Moves the chosen day by `days` (the arrows: ±1, ±7), stopping at the
    // range's ends, and shows its month; false when it cannot move.
    Q_INVOKABLE bool moveBy(int days);

signals:
    void monthChanged();
    void selectedChanged();

private:
    void show(int year, int month);
    void select(const QDate &day);
    void rebuild();

    datepicker::DayRange m_range;
    QDate m_selected;
    int m_year = 0;
    int m_month = 0;
    KeyedListModel<DatePickerCell> m_cells;
};

} // namespace orvane
