/*
 * Groups notifications by local calendar day and decides from a type and its ids whether a
 * notification can be opened. The day bounds are worked out once from the given moment, and a
 * creation time is then only compared with them. For routing, the type string first becomes a
 * RouteKind, and that kind settles which id, if any, must be present.
 */
#include "features/notifications/domain/notification_rules.h"

#include <QDateTime>
#include <QHash>

namespace orvane::notifications {

namespace {
QDate localDate(Instant t)
{
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date();
}

Instant startOf(QDate day)
{
    // startOfDay gives the first moment that exists on that date, so a zone whose clock change
    // skips midnight still gets a valid bound.
    return Instant(std::chrono::milliseconds(day.startOfDay(Qt::LocalTime).toMSecsSinceEpoch()));
}
} // namespace

QString dayGroupLabel(Instant createdAt, Instant now)
{
    return DayGroupBounds(now).labelOf(createdAt);
}

DayGroupBounds::DayGroupBounds(Instant now)
{
    const QDate today = localDate(now);
    m_today = startOf(today);
    // addDays steps the calendar date before the conversion to an instant; subtracting 24 hours
    // from m_today would miss midnight by an hour after a clock change.
    m_yesterday = startOf(today.addDays(-1));
    m_tomorrow = startOf(today.addDays(1));
}

QString DayGroupBounds::labelOf(Instant createdAt) const
{
    // Calendar dates: whatever lies from today's local midnight on (a later
    // day too) is today, the day before is yesterday however long it was.
    return label(groupOf(createdAt));
}

QString DayGroupBounds::label(int group)
{
    switch (group) {
    case 0:
        return QStringLiteral("今天");
    case 1:
        return QStringLiteral("昨天");
    default:
        return QStringLiteral("更早");
    }
}

bool isEmptyId(const std::optional<QString> &id)
{
    return !id || id->isEmpty();
}

RouteKind routeKindForType(const QString &type)
{
    static const QHash<QString, RouteKind> kinds{
        {QStringLiteral("ORVANE_JOIN_REQUESTED"), RouteKind::joinRequests},
        {QStringLiteral("ORVANE_JOIN_APPROVED"), RouteKind::joinApproved},
        {QStringLiteral("ORVANE_JOIN_REJECTED"), RouteKind::joinRejected},
        {QStringLiteral("ORVANE_STORAGE_WARNING"), RouteKind::manage},
        {QStringLiteral("COMPUTE_CREDITS_LOW"), RouteKind::computeUsage},
        {QStringLiteral("HOSTED_BOT_PAUSED"), RouteKind::computeUsage},
        {QStringLiteral("ORVANE_DELETED"), RouteKind::orvaneDeleted},
        {QStringLiteral("ORVANE_MEMBER_REMOVED"), RouteKind::memberRemoved},
        {QStringLiteral("REPORT_BOT_HANDLED"), RouteKind::nothing},
        {QStringLiteral("REPORT_RESOLVED"), RouteKind::nothing},
        {QStringLiteral("SYSTEM_ANNOUNCEMENT"), RouteKind::nothing},
    };
    // A type without an entry counts as a task notification, so it can be opened only when it
    // carries a task id.
    return kinds.value(type, RouteKind::task);
}

bool canDirectlyRouteNotification(const std::optional<QString> &taskId, const std::optional<QString> &orvaneId,
                                  const QString &type)
{
    switch (routeKindForType(type)) {
    case RouteKind::joinRequests:
    case RouteKind::joinApproved:
    case RouteKind::manage:
        return !isEmptyId(orvaneId);
    case RouteKind::computeUsage:
        return true;
    case RouteKind::joinRejected:
    case RouteKind::orvaneDeleted:
    case RouteKind::memberRemoved:
    case RouteKind::nothing:
        return false;
    case RouteKind::task:
        return !isEmptyId(taskId);
    }
    // The switch covers each RouteKind without a default, so this is reached only by a value
    // outside the enumerators.
    return false;
}

} // namespace orvane::notifications
