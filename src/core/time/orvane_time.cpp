/*
 * Turns an instant into date and time text. Each public method first breaks the instant into local
 * calendar fields through toLocal, then joins them, either by hand with two() for padding or
 * through Qt's formatter. The calls share nothing but a constant pattern.
 */
#include "core/time/orvane_time.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <ctime>

namespace orvane {

namespace {

struct LocalFields {
    int year, month, day, hour, minute;
};

LocalFields toLocal(Instant t)
{
    using namespace std::chrono;
    // floor rounds toward the past, so half a second before the epoch gives -1 rather than 0 and
    // stays in the earlier minute.
    const std::time_t secs = std::time_t(floor<seconds>(t).time_since_epoch().count());
    std::tm tm{};
    localtime_r(&secs, &tm);
    // tm counts years from 1900 and months from 0: 126 and 2 become 2026 and 3.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

QString two(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QString OrvaneTime::monthDayMinute(Instant t)
{
    const LocalFields l = toLocal(t);
    return QString::number(l.month) + QStringLiteral("月") + QString::number(l.day) + QStringLiteral("日 ") +
           two(l.hour) + u':' + two(l.minute);
}

QString OrvaneTime::hourMinute(Instant t)
{
    const LocalFields l = toLocal(t);
    return two(l.hour) + u':' + two(l.minute);
}

QString OrvaneTime::precise(Instant t)
{
    static const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm");
    const LocalFields l = toLocal(t);
    // The fields are already local; Qt::UTC keeps Qt from converting them again.
    const QDateTime dt(QDate(l.year, l.month, l.day), QTime(l.hour, l.minute), Qt::UTC);
    // The C locale keeps the digits the same whatever locale the user has set.
    return QLocale::c().toString(dt, pattern);
}

QString OrvaneTime::full(Instant t)
{
    const LocalFields l = toLocal(t);
    return QString::number(l.year) + u'-' + two(l.month) + u'-' + two(l.day) + u' ' + two(l.hour) + u':' +
           two(l.minute);
}

} // namespace orvane
