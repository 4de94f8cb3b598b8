/*
 * Reads a user's presence from JSON and words it as the short line shown to others. presenceLabel
 * tests hidden first, then online, then the last-seen time, so a hidden user who is online still
 * shows nothing.
 */
#include "features/presence/domain/user_presence.h"

#include "core/json/json_readers.h"

#include <QDateTime>

namespace orvane::presence {

namespace {

// Absent, null and non-boolean values all count as false instead of failing the parse.
bool strictTrue(JsonValue value)
{
    if (value.isNull())
        return false;
    bool b = false;
    return value.element().get(b) == simdjson::SUCCESS && b;
}

} // namespace

UserPresence UserPresence::fromJson(JsonObject object)
{
    UserPresence p;
    p.userId = jsonString(field(object, "userId"), "presence.userId");
    p.online = strictTrue(field(object, "online"));
    p.hidden = strictTrue(field(object, "hidden"));
    p.lastSeenAt = jsonDateTimeOrNull(field(object, "lastSeenAt"), "presence.lastSeenAt");
    return p;
}

std::optional<QString> presenceLabel(const std::optional<UserPresence> &presence, Instant now)
{
    using namespace std::chrono;
    if (!presence || presence->hidden)
        return std::nullopt;
    if (presence->online)
        return QStringLiteral("在线");
    if (!presence->lastSeenAt)
        return std::nullopt;
    const auto seen = *presence->lastSeenAt;
    const qint64 secs = duration_cast<seconds>(now - seen).count();
    // A last-seen time ahead of the local clock gives a negative difference and lands here too.
    if (secs < 60)
        return QStringLiteral("最近上线 1 分钟内");
    if (secs < 3600)
        return QStringLiteral("最近上线 %1 分钟前").arg(secs / 60);
    // Division truncates: 7199 seconds is 7199 / 3600 = 1 hour, and 86400 seconds is the first
    // value worded as a day.
    if (secs < 86400)
        return QStringLiteral("最近上线 %1 小时前").arg(secs / 3600);
    if (secs < 7 * 86400)
        return QStringLiteral("最近上线 %1 天前").arg(secs / 86400);
    const qint64 ms = duration_cast<milliseconds>(seen.time_since_epoch()).count();
    const QDate date = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().date();
    const qint64 nowMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const int thisYear = QDateTime::fromMSecsSinceEpoch(nowMs).toLocalTime().date().year();
    // Both years are taken in local time, so the year is left out by the viewer's own calendar.
    if (date.year() == thisYear)
        return QStringLiteral("最近上线 %1月%2日").arg(date.month()).arg(date.day());
    return QStringLiteral("最近上线 %1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

bool presenceNeedsClock(const std::optional<UserPresence> &presence)
{
    return presence && !presence->hidden && !presence->online;
}

} // namespace orvane::presence
