// The reminder records' two hot spots, each against its obvious form in the same run:
//   parse   a listing of 100 reminders from its JSON text with the strict
//           readers, against QJsonDocument and the same checks on QJsonObject;
//   format  1,000 reminder times over a month around now with the zone looked
//           up once, against a QDateTime::toLocalTime conversion per call.
// Times are formatted in America/New_York, whose clock changes in the month
// measured. One run; on a loaded machine compare the ratios, not the times.

#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "features/reminders/domain/reminder_models.h"
#include "support/bench_figures.h"
#include "support/bench_stats.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace orvane;
using namespace orvane::reminders;

namespace {

using orvane::bench::bestOfMs;

// Each member cycles on its own modulus, so both parsers meet nulls, present values and missing
// keys in many mixes. Item 6, for example, has a null listId (6 % 3 == 0), null notes, a PENDING
// status and no sourceSnapshot.
std::string listingText()
{
    boost::json::array items;
    for (int i = 0; i < 100; ++i) {
        char at[32];
        // The moduli keep each part in range: i = 99 gives day 16, hour 03, minute 39, so
        // "2026-03-16T03:39:00.000Z". That is 24 characters and the terminator, which fits the 32
        // bytes.
        std::snprintf(at, sizeof at, "2026-03-%02dT%02d:%02d:00.000Z", 1 + i % 28, i % 24, i % 60);
        boost::json::object r{{"id", "rem_" + std::to_string(i)},
                              {"listId", i % 3 ? boost::json::value("list_1") : boost::json::value(nullptr)},
                              {"title", "周报提醒 " + std::to_string(i)},
                              {"notes", i % 2 ? boost::json::value("记得附上数据") : boost::json::value(nullptr)},
                              {"status", i % 7 ? "PENDING" : "COMPLETED"},
                              {"priority", i % 4 ? "NONE" : "HIGH"},
                              {"flagged", i % 5 == 0},
                              {"remindAt", at},
                              {"nextFireAt", at},
                              {"snoozedUntil", nullptr},
                              {"repeatRule", i % 6 ? "NONE" : "DAILY"},
                              {"repeatTimezone", "Asia/Shanghai"},
                              {"sourceType", i % 2 ? "CHAT_MESSAGE" : "STANDALONE"},
                              {"sourceConversationId", i % 2 ? boost::json::value("conv_9") : nullptr},
                              {"sourceMessageId", i % 2 ? boost::json::value("msg_" + std::to_string(i)) : nullptr},
                              {"lastFiredAt", nullptr},
                              {"completedAt", nullptr},
                              {"createdAt", "2026-02-27T08:00:00.000Z"},
                              {"updatedAt", "2026-02-27T08:00:00.000Z"}};
        // On even items the key is left out, not set to null, so half the records exercise the
        // missing member path.
        if (i % 2)
            r["sourceSnapshot"] = {{"senderName", "林小满"}, {"preview", "明天开会"}, {"conversationTitle", "晨星"}};
        items.push_back(std::move(r));
    }
    return boost::json::serialize(boost::json::object{{"items", items}, {"nextCursor", nullptr}});
}

// Goes through the body once: the root must be a map, "items" a list and each entry a map before
// ReminderItem::fromJson reads it. The names passed along label the place being read.
QList<ReminderItem> parseOurs(const std::string &text)
{
    // simdjson elements refer into the parsed document, so the body stays a named local that
    // outlives the loop over its items.
    const JsonBody body = JsonBody::parse(std::string_view(text));
    const JsonObject o = jsonMap(body.value(), "reminders");
    QList<ReminderItem> out;
    for (simdjson::dom::element e : jsonList(field(o, "items"), "items"))
        out.append(ReminderItem::fromJson(jsonMap(JsonValue(e), "items[]")));
    return out;
}

// The QJsonDocument path with the same checks: required texts and times,
// optional ones, the lenient members.
std::optional<Instant> timeOf(const QJsonObject &o, const QString &key, bool required)
{
    // QJsonObject::value gives Undefined for a missing key, so a missing member and an explicit
    // null take the same branch: nullopt when optional, abort when required.
    const QJsonValue v = o.value(key);
    if (v.isNull() || v.isUndefined()) {
        if (required)
            std::abort();
        return std::nullopt;
    }
    if (!v.isString())
        std::abort();
    // The trailing Z makes the parsed QDateTime a UTC one, so the instant doesn't depend on the
    // machine's zone.
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        std::abort();
    return instantFromQDateTime(t);
}

// Null and missing both give nullopt, while a number, bool or object aborts. Callers that
// dereference the result directly, as parseQt does for id and title, rely on listingText writing
// those members in each item.
std::optional<QString> textOf(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        std::abort();
    return v.toString();
}

// Fills the same record as parseOurs so that main can compare the two lists with !=. Members it
// doesn't store, such as lastFiredAt and createdAt, are still read and checked, so that their cost
// is part of the time measured.
QList<ReminderItem> parseQt(const std::string &text)
{
    // fromRawData wraps the string's bytes without copying them, so text must stay alive and
    // unchanged while fromJson reads it.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    const QJsonArray items = doc.object().value(QStringLiteral("items")).toArray();
    QList<ReminderItem> out;
    for (const QJsonValue &v : items) {
        const QJsonObject o = v.toObject();
        ReminderItem r;
        r.id = *textOf(o, QStringLiteral("id"));
        r.listId = textOf(o, QStringLiteral("listId"));
        r.title = *textOf(o, QStringLiteral("title"));
        r.notes = textOf(o, QStringLiteral("notes"));
        // Only the values listingText writes are told apart; any other status becomes pending, and
        // priority, repeatRule and sourceType below fall back the same way. A new value in the
        // listing needs its own case here to keep the two parsers' results equal.
        r.status = o.value(QStringLiteral("status")).toString() == QLatin1String("COMPLETED")
                       ? ReminderStatus::completed
                       : ReminderStatus::pending;
        const QString priority = o.value(QStringLiteral("priority")).toString();
        r.priority = priority == QLatin1String("HIGH") ? ReminderPriority::high : ReminderPriority::none;
        r.flagged = o.value(QStringLiteral("flagged")).toBool();
        r.remindAt = timeOf(o, QStringLiteral("remindAt"), false);
        r.nextFireAt = timeOf(o, QStringLiteral("nextFireAt"), false);
        r.snoozedUntil = timeOf(o, QStringLiteral("snoozedUntil"), false);
        r.repeatRule = o.value(QStringLiteral("repeatRule")).toString() == QLatin1String("DAILY")
                           ? ReminderRepeatRule::daily
                           : ReminderRepeatRule::none;
        r.sourceType = o.value(QStringLiteral("sourceType")).toString() == QLatin1String("CHAT_MESSAGE")
                           ? ReminderSourceType::chatMessage
                           : ReminderSourceType::standalone;
        r.sourceConversationId = textOf(o, QStringLiteral("sourceConversationId"));
        r.sourceMessageId = textOf(o, QStringLiteral("sourceMessageId"));
        const QJsonValue s = o.value(QStringLiteral("sourceSnapshot"));
        // A missing snapshot is Undefined and not an object, so sourceSnapshot stays as the record
        // was constructed.
        if (s.isObject()) {
            const QJsonObject so = s.toObject();
            ReminderSourceSnapshot snapshot;
            // A missing or null text keeps the default that the snapshot's own constructor gave
            // the field.
            snapshot.senderName = textOf(so, QStringLiteral("senderName")).value_or(snapshot.senderName);
            snapshot.preview = textOf(so, QStringLiteral("preview")).value_or(snapshot.preview);
            snapshot.conversationTitle =
                textOf(so, QStringLiteral("conversationTitle")).value_or(snapshot.conversationTitle);
            r.sourceSnapshot = snapshot;
        }
        (void)timeOf(o, QStringLiteral("lastFiredAt"), false);
        (void)timeOf(o, QStringLiteral("completedAt"), false);
        (void)textOf(o, QStringLiteral("repeatTimezone"));
        (void)timeOf(o, QStringLiteral("createdAt"), true);
        (void)timeOf(o, QStringLiteral("updatedAt"), true);
        out.append(r);
    }
    return out;
}

// The formatter as one writes it first: both moments converted to local
// time on every call.
QString formatNaive(Instant moment, Instant now)
{
    const QDateTime m = toQDateTime(moment).toLocalTime();
    const QDateTime n = toQDateTime(now).toLocalTime();
    const QString clock = m.toString(QStringLiteral("HH:mm"));
    // Counts calendar days between local dates, not spans of 24 hours. With now at 10:00 on March
    // 7 in New York, 04:30 UTC on March 8 is still 23:30 today, and 05:30 UTC is 00:30 tomorrow.
    const qint64 days = n.date().daysTo(m.date());
    if (days == 0)
        return QStringLiteral("今天 ") + clock;
    if (days == 1)
        return QStringLiteral("明天 ") + clock;
    if (days == -1)
        return QStringLiteral("昨天 ") + clock;
    const QDate d = m.date();
    // Within the same local year the date is written without it. The moments main builds all fall
    // in 2026, so there the longer form below isn't reached.
    if (d.year() == n.date().year())
        return QStringLiteral("%1月%2日 ").arg(d.month()).arg(d.day()) + clock;
    return QStringLiteral("%1/%2/%3 ").arg(d.year()).arg(d.month()).arg(d.day()) + clock;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Figures figures("reminders_records");

    // parse
    const std::string text = listingText();
    // Compared in full before timing, so the two figures are for the same result. Any difference
    // ends the run without printing figures.
    if (parseOurs(text) != parseQt(text))
        std::abort();
    // The size check uses each parse's result, so the work can't be dropped as unused.
    const double ours = bestOfMs(200, [&] {
        if (parseOurs(text).size() != 100)
            std::abort();
    });
    const double qt = bestOfMs(200, [&] {
        if (parseQt(text).size() != 100)
            std::abort();
    });
    figures.lower("parse 100 reminders (strict readers)", ours, "ms", 1);
    figures.lower("parse 100 reminders (QJsonDocument; naive)", qt, "ms");
    figures.higher("parse: QJsonDocument / ours", qt / ours, "x");

    // format
    qputenv("TZ", "America/New_York");
    // Makes the C library take up the new TZ value; it has to run before the first local
    // conversion below.
    tzset();
    using namespace std::chrono;
    // 15:00 UTC is 10:00 in New York, the day before the clocks go forward on March 8, so the
    // moments fall on both sides of the change.
    const Instant now = Instant(sys_days(2026y / 3 / 7) + hours(15));
    std::vector<Instant> moments;
    // Moments lie 43 minutes apart, starting ten days before now. The last offset, 999 * 43 =
    // 42,957 minutes, is under the 43,200 of 30 days, so the remainder doesn't wrap and the list
    // runs in rising order to March 27, 10:57 UTC.
    for (int i = 0; i < 1000; ++i)
        moments.push_back(now + minutes((i * 43) % (30 * 24 * 60)) - days(10));
    // Checks 28 moments spread over the whole list, from index 0 to 999 (27 * 37), so days before
    // and after the clock change are both compared.
    for (size_t i = 0; i < moments.size(); i += 37) {
        if (formatReminderTime(moments[i], now) != formatNaive(moments[i], now))
            std::abort();
    }
    qsizetype sink = 0;
    const double cached = bestOfMs(50, [&] {
        for (Instant m : moments)
            sink += formatReminderTime(m, now).size();
    });
    const double perCall = bestOfMs(50, [&] {
        for (Instant m : moments)
            sink += formatNaive(m, now).size();
    });
    // Reading the sum after both loops keeps the formatted lengths in use, so neither loop can be
    // optimized away.
    if (sink == 0)
        std::abort();
    figures.lower("format 1,000 reminder times (zone cached)", cached, "ms", 1);
    figures.lower("format 1,000 reminder times (toLocalTime per call; naive)", perCall, "ms");
    figures.higher("format: per call / cached", perCall / cached, "x");

    figures.print();
    return 0;
}
