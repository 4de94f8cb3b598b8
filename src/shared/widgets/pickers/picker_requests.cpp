/*
 * Opens the picker views as modals on the root navigator and turns their result values into
 * signals. Each open() packs the starting values into view properties, gets a promise through
 * showView() and hands it to follow(). decide() checks the value and emits picked for a usable
 * one, dismissed for anything else.
 */
#include "shared/widgets/pickers/picker_requests.h"

#include "shared/design/motion/haptics.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <algorithm>

namespace orvane {

namespace {

// Returns null, with a warning, when there is no navigator or no component for the view; the
// haptic click plays only once both are found.
OrvanePromise *showView(QQuickItem *context, const QString &file, const QVariantMap &properties)
{
    OrvaneNavigator *navigator = OrvaneNavigator::rootOf(context);
    QQmlComponent *c = navigator ? kitViewComponent(context, file) : nullptr;
    if (!navigator || !c) {
        qWarning("no navigator for a picker from %s", context ? context->metaObject()->className() : "nothing");
        return nullptr;
    }
    Haptics::play(Haptics::Kind::selectionClick);
    return navigator->showModal(c, properties);
}

} // namespace

ClockTime ClockTime::clamped(int hour, int minute)
{
    // Each part is limited on its own, with no carry: 24:75 becomes 23:59, not 1:15.
    return {std::clamp(hour, 0, 23), std::clamp(minute, 0, 59)};
}

OrvanePromise *showOrvaneDatePicker(QQuickItem *context, const QString &title, const CalendarDay &first,
                                    const CalendarDay &last, const CalendarDay &initial)
{
    return showView(context, QStringLiteral("OrvaneDatePickerView.qml"),
                    {{QStringLiteral("title"), title},
                     {QStringLiteral("first"), QVariant::fromValue(first)},
                     {QStringLiteral("last"), QVariant::fromValue(last)},
                     {QStringLiteral("initial"), QVariant::fromValue(initial)}});
}

OrvanePromise *showOrvaneTimePicker(QQuickItem *context, const QString &title, int hour, int minute)
{
    const ClockTime start = ClockTime::clamped(hour, minute);
    return showView(context, QStringLiteral("OrvaneTimePickerView.qml"),
                    {{QStringLiteral("title"), title},
                     {QStringLiteral("hour"), start.hour},
                     {QStringLiteral("minute"), start.minute}});
}

bool OrvaneDatePickerRequest::open(QQuickItem *context, const CalendarDay &first, const CalendarDay &last,
                                   const CalendarDay &initial)
{
    return follow(context, showOrvaneDatePicker(context, m_title, first, last, initial));
}

void OrvaneDatePickerRequest::decide(const QVariant &value)
{
    // An empty variant, or one that does not convert, yields a default CalendarDay of 0/0/0, which
    // is not valid and so counts as a dismissal.
    const CalendarDay day = value.value<CalendarDay>();
    if (day.valid())
        emit picked(day);
    else
        emit dismissed();
}

bool OrvaneTimePickerRequest::open(QQuickItem *context, int hour, int minute)
{
    return follow(context, showOrvaneTimePicker(context, m_title, hour, minute));
}

void OrvaneTimePickerRequest::decide(const QVariant &value)
{
    // The flag tells midnight, a genuine 0, from a value that is no number, for which toInt() also
    // returns 0.
    bool ok = false;
    const int minutes = value.toInt(&ok);
    // The last minute accepted is 1439, or 23:59. The check comes before the conversion because
    // fromMinutesOfDay() clamps: 1500 would pass as 23:00.
    if (!ok || minutes < 0 || minutes >= 24 * 60) {
        emit dismissed();
        return;
    }
    const ClockTime time = ClockTime::fromMinutesOfDay(minutes);
    emit picked(time.hour, time.minute);
}

} // namespace orvane
