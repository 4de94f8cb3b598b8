#pragma once

// Pure rules of the notification list and routing.

#include "core/time/iso8601.h"

#include <QString>
#include <optional>

namespace orvane::notifications {

// The day group of a notification: "今天" for today or a later day, "昨天"
// for the calendar day before, "更早" for anything older; days are the
// calendar dates of the machine's zone, so a day of 23 or 25 hours counts as one.
QString dayGroupLabel(Instant createdAt, Instant now);

// The same groups for many notifications at one moment: the local midnights
// of today and yesterday are found once, and a notification's group is two
// comparisons of its time against them.
class DayGroupBounds {
public:
    explicit DayGroupBounds(Instant now);
    QString labelOf(Instant createdAt) const;
    // The group as a number: 0 today, 1 yesterday, 2 earlier.
    int groupOf(Instant createdAt) const { return createdAt >= m_today ? 0 : createdAt >= m_yesterday ? 1 : 2; }
    // The label of a group number.
    static QString label(int group);
    // Local midnight of the day these groups were found on, and of the day after.
    Instant today() const { return m_today; }
    Instant tomorrow() const { return m_tomorrow; }

private:
    Instant m_tomorrow{};
    Instant m_today{};
    Instant m_yesterday{};
};

// Whether a notification leads anywhere (the detail sheet's "前往查看").
bool canDirectlyRouteNotification(const std::optional<QString> &taskId, const std::optional<QString> &orvaneId,
                                  const QString &type);

// What routing a type does; the application layer carries it out.
enum class RouteKind {
    joinRequests,  // push the space's join requests
    joinApproved,  // refresh join requests and spaces, select the space
    joinRejected,  // refresh join requests
    manage,        // push the space's manage page
    computeUsage,  // refresh spaces, push the compute usage page
    orvaneDeleted, // refresh spaces, clear the active space
    memberRemoved, // refresh spaces
    nothing,       // reports and announcements
    task,          // open the task
};
RouteKind routeKindForType(const QString &type);

bool isEmptyId(const std::optional<QString> &id);

} // namespace orvane::notifications
