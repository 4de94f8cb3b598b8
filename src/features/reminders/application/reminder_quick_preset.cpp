/*
 * Works out the quick times from one given moment and finds which of them a remind time belongs
 * to. build() computes in local time and returns a fixed order, and matchReminderPreset answers
 * with an index into that list, so both must be used with the same list.
 */
#include "features/reminders/application/reminder_quick_preset.h"

#include "core/time/clock.h"

#include <QDateTime>
#include <QTimeZone>

namespace orvane::reminders {

namespace {

QString clockText(const QDateTime &local)
{
    return local.toString(QStringLiteral("HH:mm"));
}

Instant instantOf(const QDateTime &local, Instant fallback)
{
    return instantFromQDateTime(local).value_or(fallback);
}

} // namespace

QList<ReminderQuickPreset> ReminderQuickPreset::build(Instant now)
{
    using namespace std::chrono;
    const QDateTime nowLocal = toQDateTime(now).toLocalTime();
    const QDate tomorrow = nowLocal.date().addDays(1);
    QList<ReminderQuickPreset> out;
    out.reserve(4);

    const Instant in15 = now + minutes(15);
    out.append({QStringLiteral("15 分钟后"), clockText(toQDateTime(in15).toLocalTime()), in15});
    const Instant in60 = now + hours(1);
    out.append({QStringLiteral("1 小时后"), clockText(toQDateTime(in60).toLocalTime()), in60});

    // If the local time cannot be converted, the fallback is now, which fails the test below and
    // leads to tomorrow noon.
    const Instant tonight = instantOf(QDateTime(nowLocal.date(), QTime(20, 0), Qt::LocalTime), now);
    // Strictly more than 20 minutes: at 19:39 tonight is offered, at exactly 19:40 it is not.
    if (tonight > now + minutes(20))
        out.append({QStringLiteral("今晚"), QStringLiteral("20:00"), tonight});
    else
        out.append({QStringLiteral("明天中午"), QStringLiteral("12:00"),
                    instantOf(QDateTime(tomorrow, QTime(12, 0), Qt::LocalTime), now + hours(24))});
    out.append({QStringLiteral("明早"), QStringLiteral("09:00"),
                instantOf(QDateTime(tomorrow, QTime(9, 0), Qt::LocalTime), now + hours(24))});
    return out;
}

QList<ReminderQuickPreset> ReminderQuickPreset::build()
{
    return build(std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now()));
}

int matchReminderPreset(const QList<ReminderQuickPreset> &presets, std::optional<Instant> remindAt)
{
    if (!remindAt)
        return -1;
    for (int i = 0; i < presets.size(); ++i) {
        // Integer division truncates toward zero, as the rule asks.
        const auto wholeMinutes = (*remindAt - presets.at(i).at).count() / 60'000'000;
        // A difference of 119 seconds gives 1 and matches, 120 seconds gives 2 and does not. The
        // first match wins: at 19:00 both "1 小时后" and "今晚" mean 20:00, and index 1 is returned.
        if (wholeMinutes >= -1 && wholeMinutes <= 1)
            return i;
    }
    return -1;
}

} // namespace orvane::reminders
