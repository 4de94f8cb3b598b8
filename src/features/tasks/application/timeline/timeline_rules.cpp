/*
 * Turns a flat list of timeline events into display rows and picks an icon and tone for an event
 * type. timelineRows walks the events once, in the order given, and asks localDay for each one's
 * day; a change of day label puts a header row in front of the event. Events must arrive grouped
 * by day, because nothing here sorts them. timelineTypeLook works apart from the rows, on a fixed
 * table.
 */
#include "features/tasks/application/timeline/timeline_rules.h"

#include <QDateTime>
#include <QHash>
#include <chrono>

namespace orvane::tasks {

QDate localDay(Instant t)
{
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    // The result depends on the local zone: 17:30 UTC on 1 March is 2 March at UTC+8. Headers and
    // lastOfDay both go through this conversion, so they agree on where a day ends.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date();
}

QString timelineDayLabel(const QDate &day)
{
    return QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
}

QList<TimelineRow> timelineRows(const QList<TimelineEvent> &events)
{
    QList<TimelineRow> rows;
    QString lastLabel;
    bool anyHeader = false;
    for (int i = 0; i < events.size(); ++i) {
        const QDate day = localDay(events.at(i).occurredAt);
        const QString label = timelineDayLabel(day);
        // A day that comes back after a different day gets a second header with the same key, so
        // events of two days must not be interleaved.
        if (!anyHeader || label != lastLabel) {
            TimelineRow h;
            h.header = true;
            h.key = QStringLiteral("day-") + day.toString(Qt::ISODate);
            h.label = label;
            h.firstHeader = !anyHeader;
            rows.append(h);
            anyHeader = true;
            lastLabel = label;
        }
        TimelineRow r;
        r.key = QStringLiteral("event-%1").arg(events.at(i).sequence);
        r.eventIndex = i;
        // The size test comes first so that at(i + 1) stays in range. Events on days 5, 5, 4 give
        // false, true, true.
        r.lastOfDay = i + 1 >= events.size() || localDay(events.at(i + 1).occurredAt) != day;
        rows.append(r);
    }
    return rows;
}

TimelineTypeLook timelineTypeLook(const QString &type)
{
    static const QHash<QString, TimelineTypeLook> looks = {
        {QStringLiteral("TASK_PUBLISHED"), {QStringLiteral("send"), TimelineTone::accent}},
        {QStringLiteral("TASK_COMPLETED"), {QStringLiteral("check-circle"), TimelineTone::success}},
        {QStringLiteral("ITEM_CONFIRMED"), {QStringLiteral("check"), TimelineTone::success}},
        {QStringLiteral("ITEM_CONFIRMATION_REVOKED"), {QStringLiteral("back"), TimelineTone::danger}},
        {QStringLiteral("ITEM_MODIFIED"), {QStringLiteral("edit"), TimelineTone::violet}},
        {QStringLiteral("ITEM_ADDED"), {QStringLiteral("edit"), TimelineTone::violet}},
        {QStringLiteral("ITEM_REMOVED"), {QStringLiteral("edit"), TimelineTone::violet}},
        {QStringLiteral("TASK_CANCELLED"), {QStringLiteral("blocked"), TimelineTone::danger}},
        {QStringLiteral("TASK_PRIORITY_CHANGED"), {QStringLiteral("info"), TimelineTone::danger}},
        {QStringLiteral("TASK_DELETED"), {QStringLiteral("trash"), TimelineTone::secondary}},
        {QStringLiteral("TASK_RESTORED"), {QStringLiteral("refresh"), TimelineTone::accent}},
        {QStringLiteral("TASK_ASSIGNEE_ADDED"), {QStringLiteral("plus"), TimelineTone::accent}},
        {QStringLiteral("TASK_ASSIGNEE_REMOVED"), {QStringLiteral("close"), TimelineTone::secondary}},
        {QStringLiteral("ITEM_REORDERED"), {QStringLiteral("more"), TimelineTone::violet}},
        {QStringLiteral("TASK_UPDATED"), {QStringLiteral("edit"), TimelineTone::secondary}},
    };
    // Types match exactly, case included; an unknown one gets the clock in the tertiary tone.
    return looks.value(type, {QStringLiteral("clock"), TimelineTone::tertiary});
}

} // namespace orvane::tasks
