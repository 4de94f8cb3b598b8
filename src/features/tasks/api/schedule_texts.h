#pragma once

// The shared texts of the schedule pages: the starting rule of a new
// schedule, the date-and-time label of a run, and the sentences of paused
// schedules and failed runs.

#include "features/tasks/api/schedule_models.h"

#include <QString>

namespace orvane::schedules {

// A weekly rule on today's weekday (local time, by the injectable clock) at
// 09:00; nth 1 and weekday 1 (Monday) for the other types.
ScheduleRule defaultScheduleRule();

// Local time: "3月5日 周四 09:00" in the current year, else "2025年12月30日 周二 09:00".
QString scheduleTimeLabel(Instant time);

// Today's weekday in local time, 1 = Monday … 7 = Sunday.
int localWeekdayToday();

// The sentence of a schedule paused by the service, by its reason code.
QString schedulePausedSentence(const QString &code);

// The subtitle of one run ("已发布", "已跳过：服务暂停期间错过", "发布失败：…").
QString scheduleRunSubtitle(const ScheduleRun &run);
// How a run is drawn, by its status.
enum class ScheduleRunTone { published, skipped, failed, other };
ScheduleRunTone scheduleRunTone(const ScheduleRun &run);

} // namespace orvane::schedules
