/*
 * Reads reminder JSON into value types, maps the enumerations to wire strings and labels, and
 * prints moments as local time. The record readers nest: a summary reads its lists and an item
 * reads its source snapshot, and a format error in a nested record fails the outer one too.
 * Parsing of priorities and repeat rules compares against wireValue, so those spellings are
 * written once. The formatter shifts moments by UTC offsets cached per thread, and processNow
 * supplies the current moment to the overloads that take none.
 */
#include "features/reminders/domain/reminder_models.h"

#include "core/json/json_readers.h"
#include "core/time/clock.h"

#include <QTimeZone>

#include <array>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>

namespace orvane::reminders {

// ---- enumerations ----

QString wireValue(ReminderPriority priority)
{
    // The none case leaves the switch for the final return, which also covers a value outside the
    // enumeration. With no default label, compilers can warn when a new enumerator is not handled;
    // the other switches here are built alike.
    switch (priority) {
    case ReminderPriority::none:
        break;
    case ReminderPriority::low:
        return QStringLiteral("LOW");
    case ReminderPriority::medium:
        return QStringLiteral("MEDIUM");
    case ReminderPriority::high:
        return QStringLiteral("HIGH");
    }
    return QStringLiteral("NONE");
}

QString priorityMark(ReminderPriority priority)
{
    switch (priority) {
    case ReminderPriority::none:
        break;
    case ReminderPriority::low:
        return QStringLiteral("!");
    case ReminderPriority::medium:
        return QStringLiteral("!!");
    case ReminderPriority::high:
        return QStringLiteral("!!!");
    }
    return QString();
}

QString wireValue(ReminderRepeatRule rule)
{
    switch (rule) {
    case ReminderRepeatRule::none:
        break;
    case ReminderRepeatRule::daily:
        return QStringLiteral("DAILY");
    case ReminderRepeatRule::weekdays:
        return QStringLiteral("WEEKDAYS");
    case ReminderRepeatRule::weekly:
        return QStringLiteral("WEEKLY");
    case ReminderRepeatRule::monthly:
        return QStringLiteral("MONTHLY");
    }
    return QStringLiteral("NONE");
}

QString repeatLabel(ReminderRepeatRule rule)
{
    switch (rule) {
    case ReminderRepeatRule::none:
        break;
    case ReminderRepeatRule::daily:
        return QStringLiteral("每天");
    case ReminderRepeatRule::weekdays:
        return QStringLiteral("工作日");
    case ReminderRepeatRule::weekly:
        return QStringLiteral("每周");
    case ReminderRepeatRule::monthly:
        return QStringLiteral("每月");
    }
    return QStringLiteral("不重复");
}

QString wireValue(ReminderViewFilter view)
{
    switch (view) {
    case ReminderViewFilter::today:
        break;
    case ReminderViewFilter::scheduled:
        return QStringLiteral("scheduled");
    case ReminderViewFilter::flagged:
        return QStringLiteral("flagged");
    case ReminderViewFilter::all:
        return QStringLiteral("all");
    case ReminderViewFilter::completed:
        return QStringLiteral("completed");
    }
    return QStringLiteral("today");
}

QString viewLabel(ReminderViewFilter view)
{
    switch (view) {
    case ReminderViewFilter::today:
        break;
    case ReminderViewFilter::scheduled:
        return QStringLiteral("计划");
    case ReminderViewFilter::flagged:
        return QStringLiteral("旗标");
    case ReminderViewFilter::all:
        return QStringLiteral("全部");
    case ReminderViewFilter::completed:
        return QStringLiteral("已完成");
    }
    return QStringLiteral("今天");
}

ReminderPriority parseReminderPriority(JsonValue value)
{
    const std::optional<QString> text = jsonTextForm(value);
    if (!text)
        return ReminderPriority::none;
    // Each candidate is compared by its own wire value. A new enumerator has to be added to this
    // list as well as to wireValue, otherwise its text is silently read as none.
    for (ReminderPriority p : {ReminderPriority::low, ReminderPriority::medium, ReminderPriority::high}) {
        if (*text == wireValue(p))
            return p;
    }
    return ReminderPriority::none;
}

ReminderRepeatRule parseReminderRepeatRule(JsonValue value)
{
    const std::optional<QString> text = jsonTextForm(value);
    if (!text)
        return ReminderRepeatRule::none;
    // As with priorities, a rule missing from this list would be read as none.
    for (ReminderRepeatRule r : {ReminderRepeatRule::daily, ReminderRepeatRule::weekdays, ReminderRepeatRule::weekly,
                                 ReminderRepeatRule::monthly}) {
        if (*text == wireValue(r))
            return r;
    }
    return ReminderRepeatRule::none;
}

// ---- records ----

namespace {

// Lenient by design of its result: a missing value, a null or a non-string gives false instead of
// raising. The missing test must stay first, so that element() is asked only of a value that is
// there.
bool isText(JsonValue value, std::string_view text)
{
    std::string_view s;
    return !value.isMissing() && value.element().get(s) == simdjson::SUCCESS && s == text;
}

// Only the JSON literal true counts; the number 1, the string "true", null and a missing value all
// give false.
bool isJsonTrue(JsonValue value)
{
    bool b = false;
    return !value.isMissing() && value.element().get(b) == simdjson::SUCCESS && b;
}

// Where jsonIntOrNull finds no number the count is 0, but an exception it raises for a wrong type
// is not caught.
int count(JsonObject o, std::string_view key)
{
    return int(jsonIntOrNull(field(o, key), key).value_or(0));
}

Instant processNow()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

} // namespace

// A field without a value keeps the member's default text, while an empty string replaces it. The
// results of the last two reads are dropped; they remain so that a value of the wrong type still
// raises.
ReminderSourceSnapshot ReminderSourceSnapshot::fromJson(JsonObject o)
{
    ReminderSourceSnapshot s;
    if (auto v = jsonStringOrNull(field(o, "senderName"), "senderName"))
        s.senderName = *v;
    if (auto v = jsonStringOrNull(field(o, "preview"), "preview"))
        s.preview = *v;
    if (auto v = jsonStringOrNull(field(o, "conversationTitle"), "conversationTitle"))
        s.conversationTitle = *v;
    (void)jsonStringOrNull(field(o, "messageKind"), "messageKind");
    (void)jsonStringOrNull(field(o, "orvaneId"), "orvaneId");
    return s;
}

ReminderItem ReminderItem::fromJson(JsonObject o)
{
    ReminderItem r;
    r.id = jsonString(field(o, "id"), "id");
    r.listId = jsonStringOrNull(field(o, "listId"), "listId");
    r.title = jsonString(field(o, "title"), "title");
    r.notes = jsonStringOrNull(field(o, "notes"), "notes");
    // Anything but the exact text "COMPLETED" reads as pending, including "completed" in lower
    // case, so an unknown status never hides a reminder as done.
    r.status = isText(field(o, "status"), "COMPLETED") ? ReminderStatus::completed : ReminderStatus::pending;
    r.priority = parseReminderPriority(field(o, "priority"));
    r.flagged = isJsonTrue(field(o, "flagged"));
    r.remindAt = jsonDateTimeOrNull(field(o, "remindAt"), "remindAt");
    r.nextFireAt = jsonDateTimeOrNull(field(o, "nextFireAt"), "nextFireAt");
    r.snoozedUntil = jsonDateTimeOrNull(field(o, "snoozedUntil"), "snoozedUntil");
    r.repeatRule = parseReminderRepeatRule(field(o, "repeatRule"));
    r.sourceType = isText(field(o, "sourceType"), "CHAT_MESSAGE") ? ReminderSourceType::chatMessage
                                                                  : ReminderSourceType::standalone;
    r.sourceConversationId = jsonStringOrNull(field(o, "sourceConversationId"), "sourceConversationId");
    r.sourceMessageId = jsonStringOrNull(field(o, "sourceMessageId"), "sourceMessageId");
    const JsonValue snapshot = field(o, "sourceSnapshot");
    JsonObject snapshotObject;
    // A snapshot that is null or not an object is skipped and sourceSnapshot stays empty. Once it
    // is an object it is read strictly, and a bad field inside it fails the whole reminder.
    if (!snapshot.isMissing() && snapshot.element().get(snapshotObject) == simdjson::SUCCESS)
        r.sourceSnapshot = ReminderSourceSnapshot::fromJson(snapshotObject);
    // Checked although nothing reads them: a reminder without them is not one.
    (void)jsonDateTimeOrNull(field(o, "lastFiredAt"), "lastFiredAt");
    (void)jsonDateTimeOrNull(field(o, "completedAt"), "completedAt");
    (void)jsonStringOrNull(field(o, "repeatTimezone"), "repeatTimezone");
    (void)jsonDateTime(field(o, "createdAt"), "createdAt");
    (void)jsonDateTime(field(o, "updatedAt"), "updatedAt");
    return r;
}

bool ReminderItem::isOverdue(Instant now) const
{
    if (completed() || !remindAt)
        return false;
    // A snooze replaces the original time. With remindAt 09:00 and snoozedUntil 09:30, the item is
    // not overdue at 09:10 nor at exactly 09:30, but is one microsecond later.
    const Instant due = snoozedUntil ? *snoozedUntil : *remindAt;
    return due < now;
}

bool ReminderItem::isOverdue() const
{
    // The clock is read anew on each call; to judge many items by one moment, pass the same now to
    // the other overload.
    return isOverdue(processNow());
}

// A list without a color or icon keeps the defaults declared in the struct. The reads whose
// results are dropped at the end are type checks only.
ReminderList ReminderList::fromJson(JsonObject o)
{
    ReminderList l;
    l.id = jsonString(field(o, "id"), "id");
    l.name = jsonString(field(o, "name"), "name");
    if (auto v = jsonStringOrNull(field(o, "color"), "color"))
        l.color = *v;
    if (auto v = jsonStringOrNull(field(o, "icon"), "icon"))
        l.icon = *v;
    l.isDefault = isJsonTrue(field(o, "isDefault"));
    l.pendingCount = count(o, "pendingCount");
    (void)jsonIntOrNull(field(o, "sortOrder"), "sortOrder");
    (void)jsonDateTime(field(o, "createdAt"), "createdAt");
    (void)jsonDateTime(field(o, "updatedAt"), "updatedAt");
    return l;
}

ReminderSummary ReminderSummary::fromJson(JsonObject o)
{
    ReminderSummary s;
    s.todayCount = count(o, "todayCount");
    s.overdueCount = count(o, "overdueCount");
    s.scheduledCount = count(o, "scheduledCount");
    s.flaggedCount = count(o, "flaggedCount");
    s.allPendingCount = count(o, "allPendingCount");
    s.completedCount = count(o, "completedCount");
    const JsonValue lists = field(o, "lists");
    JsonArray array;
    // A missing or non-array value leaves the lists empty, yet a bad element within an array
    // raises.
    if (!lists.isMissing() && lists.element().get(array) == simdjson::SUCCESS) {
        s.lists.reserve(qsizetype(array.size()));
        for (simdjson::dom::element element : array)
            s.lists.append(ReminderList::fromJson(jsonMap(JsonValue(element), "lists[]")));
    }
    return s;
}

// ---- the time formatter ----

namespace {

using std::chrono::microseconds;

// The machine's zone, looked up once per value of TZ, with the UTC offset of
// the last moment converted and the span of time it holds for (between two
// transitions), so that a run of moments converts without asking the zone.
class LocalZone {
public:
    // Answers from a cached span when one contains the moment, else looks the moment up and stores
    // the new span.
    qint64 offsetSeconds(Instant moment)
    {
        // Must come before the search: the cached offsets belong to the zone loaded last and would
        // be wrong after a change of TZ.
        refreshIfZoneChanged();
        const qint64 us = moment.time_since_epoch().count();
        for (Span &span : m_spans) {
            // The span is half open, so the microsecond of a transition already takes the new
            // offset.
            if (span.valid && us >= span.fromUs && us < span.untilUs)
                return span.offset;
        }
        Span &span = m_spans[m_next];
        // The two slots are overwritten in turn. Two are enough for a summer moment and a winter
        // now to be converted repeatedly without evicting each other.
        m_next = (m_next + 1) % m_spans.size();
        span = lookUp(us);
        return span.offset;
    }

private:
    // Bounds are microseconds since the epoch in UTC; offset is in seconds to add to UTC.
    struct Span {
        bool valid = false;
        qint64 fromUs = 0, untilUs = 0;
        qint64 offset = 0;
    };

    void refreshIfZoneChanged()
    {
        const char *tz = std::getenv("TZ");
        const bool set = tz != nullptr;
        // m_loaded forces the first lookup even when TZ is unset, which would otherwise look
        // unchanged. An unset TZ and an empty one count as different, and !set keeps the
        // comparison from reading a null pointer.
        if (m_loaded && set == m_tzSet && (!set || m_tz == tz))
            return;
        m_loaded = true;
        m_tzSet = set;
        // The text is copied because the pointer from getenv may stop being valid once the
        // environment changes.
        m_tz = set ? std::string(tz) : std::string();
        m_zone = QTimeZone::systemTimeZone();
        m_spans = {};
    }

    // Finds the offset at the moment and the nearest transitions on both sides. Qt's
    // previousTransition searches strictly before its argument, so one millisecond is added to
    // include a transition at the moment itself; nextTransition searches strictly after.
    Span lookUp(qint64 us) const
    {
        constexpr qint64 kUsPerMs = 1000;
        // Rounds down for negative values too, where plain division would round towards zero: -1
        // us gives -1 ms, -1000 gives -1 and -1001 gives -2. Otherwise a moment just before a
        // transition could be taken as lying on it.
        const qint64 ms = us >= 0 ? us / kUsPerMs : -((-us + kUsPerMs - 1) / kUsPerMs);
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
        Span span;
        span.valid = true;
        // An invalid zone falls back to UTC.
        span.offset = m_zone.isValid() ? m_zone.offsetFromUtc(at) : 0;
        // Both ends start unbounded, so a zone without transitions needs one lookup, and a side
        // with no known transition stays open.
        span.fromUs = std::numeric_limits<qint64>::min();
        span.untilUs = std::numeric_limits<qint64>::max();
        if (!m_zone.isValid() || !m_zone.hasTransitions())
            return span;
        // Transitions fall on whole milliseconds: the one at or before the
        // moment's millisecond, and the first after it.
        const QTimeZone::OffsetData before = m_zone.previousTransition(at.addMSecs(1));
        const QTimeZone::OffsetData after = m_zone.nextTransition(at);
        if (before.atUtc.isValid())
            span.fromUs = before.atUtc.toMSecsSinceEpoch() * kUsPerMs;
        if (after.atUtc.isValid())
            span.untilUs = after.atUtc.toMSecsSinceEpoch() * kUsPerMs;
        if (span.untilUs <= us || span.fromUs > us) {
            // Transitions that do not bracket the moment (a zone without
            // rules for it): hold the offset for this microsecond only.
            span.fromUs = us;
            span.untilUs = us + 1;
        }
        return span;
    }

    bool m_loaded = false;
    bool m_tzSet = false;
    std::string m_tz;
    QTimeZone m_zone;
    std::array<Span, 2> m_spans{};
    size_t m_next = 0;
};

// One cache per thread, so no lock is needed; the reference should not be passed to another
// thread.
LocalZone &localZone()
{
    thread_local LocalZone zone;
    return zone;
}

// day and date hold the same local calendar day, day for subtracting and date for printing.
// Although sys_days normally means UTC, the value here is already shifted by the offset.
struct LocalTime {
    std::chrono::year_month_day date;
    std::chrono::sys_days day;
    int hour = 0, minute = 0;
};

LocalTime localTime(Instant moment)
{
    const qint64 offset = localZone().offsetSeconds(moment);
    // Flooring, unlike a cast, keeps times before 1970 in the right second and day. With an offset
    // of 28800, 16:30:45 UTC on 1 March becomes 00:30:45 on 2 March: 1845 seconds into the day,
    // hour 0, minute 30.
    const auto local = std::chrono::floor<std::chrono::seconds>(moment) + std::chrono::seconds(offset);
    LocalTime t;
    t.day = std::chrono::floor<std::chrono::days>(local);
    t.date = std::chrono::year_month_day(t.day);
    const auto secondsOfDay = (local - t.day).count();
    t.hour = int(secondsOfDay / 3600);
    t.minute = int(secondsOfDay / 60 % 60);
    return t;
}

// Expects 0 to 99, as 7 gives "07"; a larger number would produce a character that is not a digit.
void appendTwoDigits(QString &out, int n)
{
    out += QChar(u'0' + n / 10);
    out += QChar(u'0' + n % 10);
}

} // namespace

QString formatReminderTime(Instant moment, Instant now)
{
    const LocalTime m = localTime(moment);
    const LocalTime today = localTime(now);
    const qint64 days = (m.day - today.day).count();
    QString out;
    out.reserve(20);
    // The neighbouring days are tested before the year, so on 31 December a moment on 1 January
    // reads "明天" and not a full date. Calendar days count, not elapsed hours: at 23:50, a reminder
    // for 00:10 is already "明天 00:10". In the dated forms month and day are not padded.
    if (days == 0) {
        out += QStringLiteral("今天 ");
    } else if (days == 1) {
        out += QStringLiteral("明天 ");
    } else if (days == -1) {
        out += QStringLiteral("昨天 ");
    } else if (m.date.year() == today.date.year()) {
        out += QString::number(unsigned(m.date.month()));
        out += QStringLiteral("月");
        out += QString::number(unsigned(m.date.day()));
        out += QStringLiteral("日 ");
    } else {
        out += QString::number(int(m.date.year()));
        out += u'/';
        out += QString::number(unsigned(m.date.month()));
        out += u'/';
        out += QString::number(unsigned(m.date.day()));
        out += u' ';
    }
    appendTwoDigits(out, m.hour);
    out += u':';
    appendTwoDigits(out, m.minute);
    return out;
}

QString formatReminderTime(Instant moment)
{
    return formatReminderTime(moment, processNow());
}

} // namespace orvane::reminders
