#pragma once

// The timeline page's rows: a header for each local calendar day, then the
// day's events, newest first; and each event type's icon and colour.

#include "features/tasks/api/task_revision_models.h"

#include <QDate>
#include <QList>
#include <QString>

namespace orvane::tasks {

// Local calendar day of an instant (under the process's time zone).
QDate localDay(Instant t);
// "<year>年<month>月<day>日", numbers without leading zeros.
QString timelineDayLabel(const QDate &day);

struct TimelineRow {
    bool header = false;
    QString key;   // "day-<yyyy-MM-dd>" or "event-<sequence>"
    QString label; // the header's day label
    bool firstHeader = false;
    int eventIndex = -1; // into the events
    bool lastOfDay = false;
};
QList<TimelineRow> timelineRows(const QList<TimelineEvent> &events);

// The colour of an event's icon.
enum class TimelineTone { accent, success, danger, violet, secondary, tertiary };

struct TimelineTypeLook {
    QString icon;
    TimelineTone tone = TimelineTone::tertiary;
};
TimelineTypeLook timelineTypeLook(const QString &type);

} // namespace orvane::tasks
