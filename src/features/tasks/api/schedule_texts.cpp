/*
 * Supplies the starting rule of a new schedule and the Chinese wording for run times, pauses and
 * run results. Times are broken into local calendar fields, and the current moment comes from
 * Clock. Statuses and codes are compared as exact strings, each chain ending in a fallback for
 * unknown values.
 */
#include "features/tasks/api/schedule_texts.h"

#include "core/time/clock.h"
#include "core/time/orvane_time.h"

#include <ctime>

namespace orvane::schedules {

namespace {

// Uses the device's own zone, not kScheduleTimeZone. localtime_r fills the caller's struct instead
// of a shared buffer, so two results can be held side by side.
std::tm localFields(std::time_t secs)
{
    std::tm tm{};
    localtime_r(&secs, &tm);
    return tm;
}

std::time_t secondsOf(Clock::TimePoint t)
{
    return std::time_t(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}

// tm_wday counts from Sunday = 0.
int isoWeekday(const std::tm &tm)
{
    return tm.tm_wday == 0 ? 7 : tm.tm_wday;
}

} // namespace

int localWeekdayToday()
{
    return isoWeekday(localFields(secondsOf(Clock::instance().now())));
}

ScheduleRule defaultScheduleRule()
{
    ScheduleRule rule;
    rule.type = ScheduleRuleType::weekly;
    rule.weekdays = {localWeekdayToday()};
    rule.hour = 9;
    rule.minute = 0;
    rule.nth = 1;
    rule.weekday = 1;
    return rule;
}

QString scheduleTimeLabel(Instant time)
{
    static const QString numerals = QStringLiteral("一二三四五六日");
    // floor goes to the earlier second even before 1970, where a plain cast would round towards
    // zero: −0.5 s becomes −1, not 0.
    const std::tm at =
        localFields(std::time_t(std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count()));
    const std::tm now = localFields(secondsOf(Clock::instance().now()));
    QString out;
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 11 read as 2025年 and 12月.
    if (at.tm_year != now.tm_year)
        out += QString::number(at.tm_year + 1900) + QStringLiteral("年");
    out += QString::number(at.tm_mon + 1) + QStringLiteral("月") + QString::number(at.tm_mday) +
           QStringLiteral("日 周") + numerals[isoWeekday(at) - 1] + u' ' + OrvaneTime::hourMinute(time);
    return out;
}

// Also words the failed runs in scheduleRunSubtitle, so a changed sentence shows in both places.
QString schedulePausedSentence(const QString &code)
{
    if (code == QLatin1String("AUTH_PERMISSION_DENIED"))
        return QStringLiteral("创建者已不能在本岚驿发布任务，计划已自动暂停。请重新启用或交由其他管理员创建。");
    if (code == QLatin1String("BLUEPRINT_NOT_FOUND"))
        return QStringLiteral("所用蓝图已不可用，计划已自动暂停。");
    if (code == QLatin1String("ORVANE_NOT_FOUND"))
        return QStringLiteral("岚驿已不可用，计划已停止。");
    return QStringLiteral("计划已暂停。");
}

// Matches the same three status words as scheduleRunSubtitle; a new status needs a branch in both.
ScheduleRunTone scheduleRunTone(const ScheduleRun &run)
{
    if (run.status == QLatin1String("PUBLISHED"))
        return ScheduleRunTone::published;
    if (run.status == QLatin1String("SKIPPED"))
        return ScheduleRunTone::skipped;
    if (run.status == QLatin1String("FAILED"))
        return ScheduleRunTone::failed;
    return ScheduleRunTone::other;
}

QString scheduleRunSubtitle(const ScheduleRun &run)
{
    if (run.status == QLatin1String("PUBLISHED"))
        return QStringLiteral("已发布");
    if (run.status == QLatin1String("SKIPPED"))
        return QStringLiteral("已跳过：服务暂停期间错过");
    if (run.status == QLatin1String("FAILED")) {
        // A missing code and an empty one are treated alike.
        const QString code = run.errorCode.value_or(QString());
        return QStringLiteral("发布失败：") +
               (code.isEmpty() ? QStringLiteral("未知原因") : schedulePausedSentence(code));
    }
    // Not expected from the service: shown by its own status word.
    return run.status;
}

} // namespace orvane::schedules
