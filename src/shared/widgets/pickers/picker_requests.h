#pragma once

// The kit's date and time pickers, declared in QML as the other modals are:
//
//   OrvaneDatePicker { id: datePicker; onPicked: (day) => … }
//   datePicker.open(root, first, last, initial)
//
// Each answers once per opening: picked(...) after "确定" (or Enter),
// dismissed() after "取消", Escape or a tap beside the card; closed()
// follows either.

#include "shared/widgets/pickers/calendar_day.h"
#include "shared/widgets/route/orvane_modal_requests.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class OrvanePromise;

// The hour (0-23) and minute (0-59) a time picker starts at: out-of-range
// values are brought to the nearer end.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    static ClockTime clamped(int hour, int minute);
    // What the time picker's view closes with, and back.
    int minutesOfDay() const { return hour * 60 + minute; }
    static ClockTime fromMinutesOfDay(int minutes) { return clamped(minutes / 60, minutes % 60); }
    bool operator==(const ClockTime &) const = default;
};

// Opens the pickers' views on the window's root navigator; for C++ callers
// that await the promise (a CalendarDay, or the minutes of the day).
OrvanePromise *showOrvaneDatePicker(QQuickItem *context, const QString &title, const CalendarDay &first,
                                    const CalendarDay &last, const CalendarDay &initial);
OrvanePromise *showOrvaneTimePicker(QQuickItem *context, const QString &title, int hour, int minute);

// A month grid: only the days from `first` to `last` can be chosen; it
// opens on the month of `initial` (brought into that range) with that day
// chosen. The arrows move the day, Enter picks it, Escape cancels.
class OrvaneDatePickerRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrvaneDatePicker)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY optionsChanged FINAL)

public:
    explicit OrvaneDatePickerRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool open(QQuickItem *context, const orvane::CalendarDay &first, const orvane::CalendarDay &last,
                          const orvane::CalendarDay &initial);

signals:
    void optionsChanged();
    void picked(const orvane::CalendarDay &day);

protected:
    void decide(const QVariant &value) override;

private:
    QString m_title = QStringLiteral("选择日期");
};

// The hour and the minute on a 24-hour clock, whatever the system's setting.
class OrvaneTimePickerRequest : public orvane::OrvaneModalRequest {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrvaneTimePicker)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY optionsChanged FINAL)

public:
    explicit OrvaneTimePickerRequest(QObject *parent = nullptr) : OrvaneModalRequest(parent) {}
    Q_INVOKABLE bool open(QQuickItem *context, int hour, int minute);

signals:
    void optionsChanged();
    void picked(int hour, int minute);

protected:
    void decide(const QVariant &value) override;

private:
    QString m_title = QStringLiteral("选择时间");
};

} // namespace orvane
