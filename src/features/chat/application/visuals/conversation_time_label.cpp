/*
 * Shortens a time to what a conversation row needs, by comparing local calendar dates instead of
 * elapsed hours. Both instants go through the same local conversion, and the overload without a
 * now supplies the clock's.
 */
#include "features/chat/application/visuals/conversation_time_label.h"

#include "core/time/clock.h"
#include "core/time/orvane_time.h"

#include <chrono>
#include <ctime>

namespace orvane::chat {

namespace {

// The local calendar date of an instant.
std::chrono::year_month_day localDate(Instant t)
{
    using namespace std::chrono;
    // Rounding down keeps instants before 1970 in the right second; truncation would move -0.5 s
    // forward to 0.
    const std::time_t secs = std::time_t(floor<seconds>(t).time_since_epoch().count());
    std::tm tm{};
    localtime_r(&secs, &tm);
    return year{tm.tm_year + 1900} / month{unsigned(tm.tm_mon + 1)} / day{unsigned(tm.tm_mday)};
}

} // namespace

QString conversationTimeLabel(Instant time, Instant now)
{
    using namespace std::chrono;
    const year_month_day date = localDate(time);
    const year_month_day today = localDate(now);
    // 23:59 against 00:01 the next morning is one day, though two minutes passed. A future date
    // gives a negative count and takes the first branch.
    const auto days = (sys_days(today) - sys_days(date)).count();
    if (days < 1)
        return OrvaneTime::hourMinute(time);
    if (days == 1)
        return QStringLiteral("昨天");
    const QString monthDay = QString::number(unsigned(date.month())) + u'/' + QString::number(unsigned(date.day()));
    if (date.year() == today.year())
        return monthDay;
    return QString::number(int(date.year())) + u'/' + monthDay;
}

QString conversationTimeLabel(Instant time)
{
    const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    return conversationTimeLabel(time, now);
}

} // namespace orvane::chat
