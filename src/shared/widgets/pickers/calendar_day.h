#pragma once

// A calendar date as the kit's pickers take and give it: year, month (1-12)
// and day, with no time and no zone, so that no conversion to a moment can
// move it to another day.

#include <QDate>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class CalendarDay {
    Q_GADGET
    QML_VALUE_TYPE(calendarDay)
    Q_PROPERTY(int year MEMBER year FINAL)
    Q_PROPERTY(int month MEMBER month FINAL)
    Q_PROPERTY(int day MEMBER day FINAL)
    Q_PROPERTY(bool valid READ valid FINAL)
public:
    int year = 0;
    int month = 0;
    int day = 0;

    bool valid() const { return QDate::isValid(year, month, day); }
    QDate toDate() const { return valid() ? QDate(year, month, day) : QDate(); }
    static CalendarDay fromDate(const QDate &date)
    {
        return date.isValid() ? CalendarDay{date.year(), date.month(), date.day()} : CalendarDay{};
    }

    bool operator==(const CalendarDay &) const = default;
};

} // namespace orvane
