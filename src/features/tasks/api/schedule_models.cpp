/*
 * Reads schedules, their templates and their runs from JSON, writes drafts back as request bodies,
 * and words a rule in Chinese. Reading goes from the outside in: TaskSchedule::fromJson hands
 * nested objects to the rule and template readers, and the template passes its items on in turn.
 * An unknown rule type or an unreadable time throws, while the other rule fields fall back to an
 * empty list or 1. Writing mirrors this from ScheduleDraft::toJson, and one table ties each rule
 * type to its wire text and label.
 */
#include "features/tasks/api/schedule_models.h"

#include "features/attachments/api/json_rules.h"

#include <algorithm>
#include <boost/json.hpp>

namespace orvane {

namespace {

struct TypeRow {
    const char *wire;
    const char *label;
};
// The rows must follow the order of ScheduleRuleType: the enum value is the index here, and
// parseScheduleRuleType() casts the index back. A new type needs a row and a higher loop bound
// there.
constexpr TypeRow kTypes[] = {
    {"DAILY", "每天"}, {"WEEKLY", "每周"}, {"MONTHLY_DAY", "每月几号"}, {"MONTHLY_NTH_WEEKDAY", "每月第几个周几"}};

// 一 … 日 for 1 … 7; none outside.
std::optional<QString> numeral(int k)
{
    // UTF-16 gives each of these numerals exactly one element, so k − 1 is its index: 7 picks 日.
    static const char16_t digits[] = u"一二三四五六日";
    if (k < 1 || k > 7)
        return std::nullopt;
    return QString(QChar(digits[k - 1]));
}

// Works on its own copy, so const methods can use it without reordering the rule's lists.
QList<int> sorted(QList<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

boost::json::array intArray(const QList<int> &values)
{
    boost::json::array out;
    for (int v : values)
        out.emplace_back(v);
    return out;
}

// Lenient: a list keeps its integer elements that an int holds; anything else is empty.
QList<int> intList(JsonValue value)
{
    QList<int> out;
    JsonArray array;
    if (value.isMissing() || value.element().get(array) != simdjson::SUCCESS)
        return out;
    for (simdjson::dom::element e : array) {
        const auto v = looseInt(JsonValue(e));
        // The range is checked before narrowing: 3000000000 is left out instead of turning into
        // another number, and the remaining elements are kept.
        if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
            out.append(int(*v));
    }
    return out;
}

int intOr(JsonValue value, int fallback)
{
    const auto v = looseInt(value);
    // The fallback also covers an integer too large or too small for an int.
    if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
        return int(*v);
    return fallback;
}

// One part of "HH:mm": decimal digits with an optional sign, held by an int.
std::optional<int> timePart(const QString &text)
{
    bool ok = false;
    // Base 10 reads "08" as 8; base 0 would take the leading zero as an octal prefix.
    const int v = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

// Elements that are not text become their text form.
QStringList textList(JsonArray array)
{
    QStringList out;
    for (simdjson::dom::element e : array)
        out.append(jsonValueText(JsonValue(e)));
    return out;
}

} // namespace

QString scheduleRuleTypeWire(ScheduleRuleType t)
{
    return QString::fromLatin1(kTypes[int(t)].wire);
}
QString scheduleRuleTypeLabel(ScheduleRuleType t)
{
    return QString::fromUtf8(kTypes[int(t)].label);
}

ScheduleRuleType parseScheduleRuleType(JsonValue value)
{
    // Matching is exact, including upper case. Throwing on anything else keeps the type within the
    // table, which the wire and label lookups rely on.
    const auto text = looseString(value);
    if (text) {
        for (int i = 0; i < 4; ++i) {
            if (*text == QLatin1String(kTypes[i].wire))
                return ScheduleRuleType(i);
        }
    }
    throw JsonFormatException(QStringLiteral("未知的周期类型：") + (text ? *text : jsonValueText(value)));
}

QString ScheduleRule::time() const
{
    // Both parts are padded to two digits: hour 8 and minute 5 give "08:05".
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

bool ScheduleRule::isValid() const
{
    // Only the types that choose from a set can be incomplete. The others hold single values, and
    // their ranges are not examined here.
    switch (type) {
    case ScheduleRuleType::weekly:
        return !weekdays.isEmpty();
    case ScheduleRuleType::monthlyDay:
        return !days.isEmpty();
    default:
        return true;
    }
}

QString ScheduleRule::description() const
{
    const QString t = time();
    switch (type) {
    case ScheduleRuleType::daily:
        return QStringLiteral("每天 ") + t;
    case ScheduleRuleType::weekly: {
        QStringList names;
        // Weekdays {3, 1} at 09:00 read "每周一、三 09:00", whatever order they were stored in.
        for (int d : sorted(weekdays)) {
            // A weekday outside 1–7 has no numeral and is left out.
            if (const auto n = numeral(d))
                names.append(*n);
        }
        return QStringLiteral("每周") + names.join(QStringLiteral("、")) + QLatin1Char(' ') + t;
    }
    case ScheduleRuleType::monthlyDay: {
        QStringList names;
        // The last day is stored as −1 and therefore sorts to the front: {15, −1} reads
        // "最后一天、15日".
        for (int d : sorted(days))
            names.append(d == -1 ? QStringLiteral("最后一天") : QString::number(d) + QStringLiteral("日"));
        return QStringLiteral("每月") + names.join(QStringLiteral("、")) + QLatin1Char(' ') + t;
    }
    case ScheduleRuleType::monthlyNthWeekday: {
        const auto day = numeral(weekday);
        const auto which = numeral(nth);
        // numeral() knows numbers up to 7, so an nth of 5 to 7 has to be refused separately. −1
        // has no numeral and is exempted before that test.
        if (!day || (nth != -1 && (!which || nth > 4)))
            return QStringLiteral("每月 ") + t; // outside the table: a neutral text
        // *which is read only when nth is not −1, and the check above has then made sure that it
        // holds a numeral.
        const QString order =
            nth == -1 ? QStringLiteral("最后一个") : QStringLiteral("第") + *which + QStringLiteral("个");
        return QStringLiteral("每月") + order + QStringLiteral("周") + *day + QLatin1Char(' ') + t;
    }
    }
    return t;
}

// Writes only the fields of the current type, in sorted order. Rules that differ in leftover
// fields of another type, or in the order of their days, thus give the same JSON, which the
// recurrence section uses to skip needless previews.
boost::json::object ScheduleRule::toJson() const
{
    boost::json::object o;
    o["type"] = scheduleRuleTypeWire(type).toStdString();
    o["time"] = time().toStdString();
    if (type == ScheduleRuleType::weekly)
        o["weekdays"] = intArray(sorted(weekdays));
    if (type == ScheduleRuleType::monthlyDay)
        o["days"] = intArray(sorted(days));
    if (type == ScheduleRuleType::monthlyNthWeekday) {
        o["nth"] = nth;
        o["weekday"] = weekday;
    }
    return o;
}

ScheduleRule ScheduleRule::fromJson(JsonObject o)
{
    ScheduleRule r;
    const QString time = jsonString(field(o, "time"), "rule.time");
    const QStringList parts = time.split(QLatin1Char(':'));
    // Parts after the second are ignored: "08:30:00" gives hour 8 and minute 30, while "0830" has
    // one part and throws below.
    const auto hour = parts.size() >= 2 ? timePart(parts[0]) : std::nullopt;
    const auto minute = parts.size() >= 2 ? timePart(parts[1]) : std::nullopt;
    if (!hour || !minute)
        throw JsonFormatException(QStringLiteral("字段 rule.time 不是合法的时刻：") + time);
    r.hour = *hour;
    r.minute = *minute;
    r.type = parseScheduleRuleType(field(o, "type"));
    // These four are read whatever the type is, so a daily rule without them ends up with empty
    // lists and 1 for both numbers.
    r.weekdays = intList(field(o, "weekdays"));
    r.days = intList(field(o, "days"));
    r.nth = intOr(field(o, "nth"), 1);
    r.weekday = intOr(field(o, "weekday"), 1);
    return r;
}

ScheduleTemplateItem ScheduleTemplateItem::fromJson(JsonObject o)
{
    ScheduleTemplateItem i;
    i.key = jsonString(field(o, "key"), "template.item.key");
    i.kind = parseItemKind(field(o, "kind"), "template.item.kind");
    i.content = TaskContent::fromJson(jsonMap(field(o, "content"), "template.item.content"));
    const JsonValue deps = field(o, "dependsOn");
    // Null means that the item waits for nothing, and the list stays empty.
    if (!deps.isNull())
        i.dependsOn = textList(jsonList(deps, "template.item.dependsOn"));
    return i;
}

QList<AttachmentMeta> ScheduleTemplate::attachmentsFor(const QStringList &ids) const
{
    QList<AttachmentMeta> out;
    // The result follows the order of the ids, not of the attachments. An id without an attachment
    // adds nothing, and a repeated id adds its attachment again.
    for (const QString &id : ids) {
        for (const AttachmentMeta &a : attachments) {
            if (a.id == id)
                out.append(a);
        }
    }
    return out;
}

namespace {
// Every element an object (path "<path>[]") read by reader.
template <typename Reader> auto objectsAt(JsonArray array, std::string_view path, Reader reader)
{
    // The element type is taken from what the reader returns, with reference and const stripped so
    // that a QList can hold it.
    QList<std::decay_t<std::invoke_result_t<Reader &, JsonObject>>> out;
    // The path names the list but not the position: an element of "template.items" is reported as
    // "template.items[]".
    const std::string elementPath = std::string(path) + "[]";
    for (simdjson::dom::element e : array)
        out.append(reader(jsonMap(JsonValue(e), elementPath)));
    return out;
}
} // namespace

ScheduleTemplate ScheduleTemplate::fromJson(JsonObject o)
{
    ScheduleTemplate t;
    t.title = jsonString(field(o, "title"), "template.title");
    // A null description becomes an empty string, so later code need not tell the two apart.
    t.description = jsonStringOrNull(field(o, "description"), "template.description").value_or(QString());
    t.items =
        objectsAt(jsonList(field(o, "items"), "template.items"), "template.items", &ScheduleTemplateItem::fromJson);
    const JsonValue attachments = field(o, "attachments");
    if (!attachments.isNull())
        t.attachments =
            objectsAt(jsonList(attachments, "template.attachments"), "template.attachments", &AttachmentMeta::fromJson);
    return t;
}

QString TaskSchedule::displayTitle() const
{
    // The first title that is set wins, even if it is an empty string; the schedule's own name is
    // the last resort.
    if (taskTitle)
        return *taskTitle;
    if (scheduleTemplate)
        return scheduleTemplate->title;
    if (blueprintTitle)
        return *blueprintTitle;
    return name;
}

TaskSchedule TaskSchedule::fromJson(JsonObject o)
{
    TaskSchedule s;
    s.id = jsonString(field(o, "id"), "schedule.id");
    s.name = jsonString(field(o, "name"), "schedule.name");
    // Id and title are filled together, so after reading either both are set or neither is.
    if (const auto blueprint = jsonMapOrNull(field(o, "blueprint"), "schedule.blueprint")) {
        s.blueprintId = jsonString(field(*blueprint, "id"), "schedule.blueprint.id");
        s.blueprintTitle = jsonString(field(*blueprint, "title"), "schedule.blueprint.title");
    }
    if (const auto tmpl = jsonMapOrNull(field(o, "template"), "schedule.template"))
        s.scheduleTemplate = ScheduleTemplate::fromJson(*tmpl);
    s.taskTitle = jsonStringOrNull(field(o, "taskTitle"), "schedule.taskTitle");
    s.assigneeIds = textList(jsonList(field(o, "assigneeIds"), "schedule.assigneeIds"));
    s.priority = parseTaskPriority(field(o, "priority"));
    s.allowOtherMembersEdit = isJsonTrue(field(o, "allowOtherMembersEdit"));
    s.rule = ScheduleRule::fromJson(jsonMap(field(o, "rule"), "schedule.rule"));
    s.ruleText = jsonString(field(o, "ruleText"), "schedule.ruleText");
    s.enabled = jsonBool(field(o, "enabled"), "schedule.enabled");
    s.pausedReason = jsonStringOrNull(field(o, "pausedReason"), "schedule.pausedReason");
    s.nextRunAt = jsonDateTimeOrNull(field(o, "nextRunAt"), "schedule.nextRunAt");
    s.version = jsonInt(field(o, "version"), "schedule.version");
    s.canManage = isJsonTrue(field(jsonMap(field(o, "capabilities"), "schedule.capabilities"), "canManage"));
    (void)jsonString(field(o, "orvaneId"), "schedule.orvaneId");
    (void)jsonString(field(o, "timezone"), "schedule.timezone");
    // Like the two reads before it, this one and those of the upcoming times and the last run keep
    // no value; they matter only for how the readers react to bad data.
    const JsonObject createdBy = jsonMap(field(o, "createdBy"), "schedule.createdBy");
    (void)jsonString(field(createdBy, "displayName"), "schedule.createdBy.displayName");
    for (simdjson::dom::element e : jsonList(field(o, "upcoming"), "schedule.upcoming"))
        (void)jsonDateTime(JsonValue(e), "schedule.upcoming[]");
    (void)jsonDateTimeOrNull(field(o, "lastRunAt"), "schedule.lastRunAt");
    return s;
}

boost::json::object ScheduleTemplateDraft::toJson() const
{
    boost::json::object o;
    o["title"] = title.toStdString();
    o["description"] = description.toStdString();
    boost::json::array list;
    // The items are written in draft order.
    for (const TaskItemDraft &d : items)
        list.emplace_back(d.toJson());
    o["items"] = std::move(list);
    return o;
}

boost::json::object ScheduleDraft::toJson() const
{
    boost::json::object o;
    o["name"] = name.toStdString();
    // Without a blueprint or a template its key is left out altogether, unlike taskTitle below,
    // which is written as null.
    if (blueprintId)
        o["blueprintId"] = blueprintId->toStdString();
    if (scheduleTemplate)
        o["template"] = scheduleTemplate->toJson();
    // Always written; null when the task takes the blueprint's (or the template's) title.
    if (taskTitle)
        o["taskTitle"] = taskTitle->toStdString();
    else
        o["taskTitle"] = nullptr;
    o["assigneeIds"] = toJsonArray(assigneeIds);
    o["priority"] = taskPriorityWire(priority).toStdString();
    o["allowOtherMembersEdit"] = allowOtherMembersEdit;
    o["rule"] = rule.toJson();
    // The zone is a fixed constant and is sent with every draft, next to a rule whose time names
    // no zone.
    o["timezone"] = kScheduleTimeZone.toStdString();
    o["enabled"] = enabled;
    return o;
}

ScheduleRun ScheduleRun::fromJson(JsonObject o)
{
    ScheduleRun r;
    r.occurrenceAt = jsonDateTime(field(o, "occurrenceAt"), "run.occurrenceAt");
    // Kept as plain text, so a status this code does not know is still read.
    r.status = jsonString(field(o, "status"), "run.status");
    r.errorCode = jsonStringOrNull(field(o, "errorCode"), "run.errorCode");
    (void)jsonStringOrNull(field(o, "taskId"), "run.taskId");
    return r;
}

} // namespace orvane
