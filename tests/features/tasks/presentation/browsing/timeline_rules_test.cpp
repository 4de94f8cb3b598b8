// The timeline's day headers follow the local calendar of the set time zone.
#include "browsing_rows.h"
#include "features/tasks/application/timeline/timeline_rules.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

TimelineEvent event(qint64 sequence, const char *iso)
{
    TimelineEvent e;
    e.sequence = sequence;
    e.type = QStringLiteral("ITEM_CONFIRMED");
    // The trailing Z makes Qt read the text as UTC, so the instant stays the same whatever local
    // zone a test has set.
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    e.occurredAt = Instant(std::chrono::milliseconds(t.toMSecsSinceEpoch()));
    return e;
}

// "H:<label>" for a header, "E<sequence>" or "E<sequence>|" (last of its day).
QStringList shape(const QList<TimelineEvent> &events)
{
    // Flattens the rows into short strings, so one comparison covers their order, the labels and
    // both flags. An event row carries only an index into the list passed in, so events must be
    // that same list.
    QStringList out;
    for (const tasks::TimelineRow &r : tasks::timelineRows(events)) {
        if (r.header)
            out.append(QStringLiteral("H:") + r.label + (r.firstHeader ? QStringLiteral("(first)") : QString()));
        else
            out.append(QStringLiteral("E%1%2").arg(events.at(r.eventIndex).sequence).arg(r.lastOfDay ? "|" : ""));
    }
    return out;
}

TEST(TimelineRules, DayHeadersFollowTheLocalCalendar)
{
    // Newest first; 16:30 UTC is past midnight in Shanghai, not in London.
    const QList<TimelineEvent> events = {event(4, "2026-03-07T16:30:00Z"), event(3, "2026-03-07T09:00:00Z"),
                                         event(2, "2026-03-07T01:00:00Z"), event(1, "2026-03-06T15:00:00Z")};
    struct Case {
        const char *zone;
        QStringList rows;
    };
    // Event 4 at 16:30 UTC is 00:30 on the 8th in Shanghai and 08:30 on the 7th in Los Angeles.
    // Event 2 at 01:00 UTC is 17:00 on the 6th in Los Angeles, so there it joins event 1 under the
    // older header.
    const QList<Case> cases = {
        {"Asia/Shanghai", {"H:2026年3月8日(first)", "E4|", "H:2026年3月7日", "E3", "E2|", "H:2026年3月6日", "E1|"}},
        {"Europe/London", {"H:2026年3月7日(first)", "E4", "E3", "E2|", "H:2026年3月6日", "E1|"}},
        {"America/Los_Angeles", {"H:2026年3月7日(first)", "E4", "E3|", "H:2026年3月6日", "E2", "E1|"}},
    };
    for (const Case &c : cases) {
        // The zone must be set before shape() runs, because the rows are grouped by local day; it
        // holds for one pass of the loop.
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(shape(events), c.rows) << c.zone;
    }
}

TEST(TimelineRules, SameDayOneYearApartGetsItsOwnHeader)
{
    ScopedTimeZone zone("UTC");
    // Month and day are equal, so a grouping that left out the year would merge the two events
    // under one header.
    const QList<TimelineEvent> events = {event(2, "2026-05-01T10:00:00Z"), event(1, "2025-05-01T10:00:00Z")};
    EXPECT_EQ(shape(events), (QStringList{"H:2026年5月1日(first)", "E2|", "H:2025年5月1日", "E1|"}));
    EXPECT_TRUE(tasks::timelineRows({}).isEmpty());
}

TEST(TimelineRules, TypeLooks)
{
    EXPECT_EQ(tasks::timelineTypeLook(QStringLiteral("ITEM_CONFIRMATION_REVOKED")).tone, tasks::TimelineTone::danger);
    EXPECT_EQ(tasks::timelineTypeLook(QStringLiteral("ITEM_ADDED")).tone, tasks::TimelineTone::violet);
    EXPECT_EQ(tasks::timelineTypeLook(QStringLiteral("ITEM_DEPENDENCIES_CHANGED")).tone, tasks::TimelineTone::tertiary)
        << "unlisted types look neutral";
}

} // namespace
} // namespace orvane::test
