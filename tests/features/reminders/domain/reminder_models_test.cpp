// The reminder records as the service sends them: strict readers naming the
// bare key, the lenient fields, the overdue rule, and the one time formatter
// in the machine's zone.

#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "features/reminders/domain/reminder_models.h"
#include "support/manual_clock.h"
#include "support/scoped_time_zone.h"

#include <QTimeZone>

#include <gtest/gtest.h>
#include <string>

namespace orvane::reminders {
namespace {

using namespace std::chrono;
using test::ScopedTimeZone;

// A reminder with every required key, to which a test appends or overrides members.
const std::string kReminder = R"({"id":"r1","title":"交周报","createdAt":"2026-03-01T08:00:00Z",)"
                              R"("updatedAt":"2026-03-01T08:00:00Z")";
// Like the reminder text above, this stops before the closing brace. A use adds "}" at once, or
// first further members that start with a comma; on its own it is not complete JSON.
const std::string kList = R"({"id":"l1","name":"工作","createdAt":"2026-03-01T08:00:00Z",)"
                          R"("updatedAt":"2026-03-01T08:00:00Z")";

// Runs a record's own reader on a JSON text whose root must be an object. A strict member that
// does not fit makes the reader throw, and the exception passes through to the caller.
template <typename Record> Record readRecord(const std::string &json)
{
    // The parsed document has to be a named local, because the root element refers into it while
    // fromJson runs. It is gone once the record is returned, so a record must hold its own texts
    // and not views into the JSON.
    const JsonDocument doc = JsonDocument::parse(std::string_view(json));
    return Record::fromJson(jsonMap(doc.root(), "root"));
}

// The reader's message, or empty text when the object reads.
template <typename Record> QString failureOf(const std::string &json)
{
    // One exception type is caught here. Anything else thrown escapes into the test and fails it,
    // so an unexpected error cannot pass for a refused field.
    try {
        (void)readRecord<Record>(json);
    } catch (const JsonFormatException &e) {
        return e.message();
    }
    // Empty text means the object was read without complaint. The callers compare the start of the
    // message, so a record that wrongly reads fails their check instead of slipping through.
    return QString();
}

// Builds an instant directly from a UTC date and time, with no zone involved, so expected values
// do not depend on the machine. utc(2026, 3, 7, 1, 5) is 2026-03-07T01:05Z, and leaving out the
// hour and minute gives midnight.
Instant utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0)
{
    return Instant(sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi));
}

TEST(ReminderItemReader, ReadsEveryFieldOfAFullReminder)
{
    // The texts join into one object: kReminder leaves it open, and the last piece closes both the
    // snapshot and the reminder. lastFiredAt is null here, which the reader accepts as it would an
    // absent key.
    const auto r = readRecord<ReminderItem>(
        kReminder +
        R"(,"listId":"l1","notes":"周五前","status":"COMPLETED","priority":"HIGH","flagged":true,)"
        R"("remindAt":"2026-03-07T09:05:00+08:00","nextFireAt":"2026-03-08T01:05:00.250Z",)"
        R"("snoozedUntil":"2026-03-07T01:20:00Z","repeatRule":"WEEKDAYS","sourceType":"CHAT_MESSAGE",)"
        R"("sourceConversationId":"c1","sourceMessageId":"m1","lastFiredAt":null,)"
        R"("completedAt":"2026-03-07T02:00:00Z","repeatTimezone":"Asia/Shanghai",)"
        R"("sourceSnapshot":{"senderName":"阿岚","preview":"记得","conversationTitle":"晨星","messageKind":"TEXT"}})");
    EXPECT_EQ(r.id, QStringLiteral("r1"));
    EXPECT_EQ(r.listId, QStringLiteral("l1"));
    EXPECT_EQ(r.title, QStringLiteral("交周报"));
    EXPECT_EQ(r.notes, QStringLiteral("周五前"));
    EXPECT_EQ(r.status, ReminderStatus::completed);
    EXPECT_EQ(r.priority, ReminderPriority::high);
    EXPECT_TRUE(r.flagged);
    // 09:05 at +08:00 is eight hours ahead of UTC, so the stored instant is 01:05 UTC on the same
    // day.
    EXPECT_EQ(r.remindAt, utc(2026, 3, 7, 1, 5)) << "the zone given is kept as the instant";
    // The fraction .250 must survive as 250 milliseconds, so an instant kept in whole seconds
    // would fail here.
    EXPECT_EQ(r.nextFireAt, utc(2026, 3, 8, 1, 5) + milliseconds(250));
    EXPECT_EQ(r.snoozedUntil, utc(2026, 3, 7, 1, 20));
    EXPECT_EQ(r.repeatRule, ReminderRepeatRule::weekdays);
    EXPECT_EQ(r.sourceType, ReminderSourceType::chatMessage);
    EXPECT_EQ(r.sourceConversationId, QStringLiteral("c1"));
    EXPECT_EQ(r.sourceMessageId, QStringLiteral("m1"));
    // An ASSERT, not an EXPECT, since the next lines dereference the optional and must not run
    // when it is empty.
    ASSERT_TRUE(r.sourceSnapshot);
    EXPECT_EQ(r.sourceSnapshot->senderName, QStringLiteral("阿岚"));
    EXPECT_EQ(r.sourceSnapshot->preview, QStringLiteral("记得"));
    EXPECT_EQ(r.sourceSnapshot->conversationTitle, QStringLiteral("晨星"));

    const auto bare = readRecord<ReminderItem>(kReminder + "}");
    // Compares the whole item, so a member whose default changes shows up without a line of its
    // own. The expected value sets just id and title although the JSON also carries both required
    // times, so equality must hold without them.
    EXPECT_EQ(bare, (ReminderItem{.id = QStringLiteral("r1"), .title = QStringLiteral("交周报")}))
        << "absent optional members are none, lenient ones their fallback";
}

// The lenient members never fail: only the exact wire texts and JSON true count.
TEST(ReminderItemReader, LenientMembersFallBackInsteadOfFailing)
{
    // One row: the members appended to the base reminder, then what each lenient field must read
    // as. The last flag says whether a snapshot is present at all.
    struct Case {
        const char *members;
        ReminderStatus status;
        ReminderPriority priority;
        bool flagged;
        ReminderRepeatRule repeat;
        ReminderSourceType source;
        bool snapshot;
    };
    // The fallbacks shared by most rows, shortened so that a row's differing value stands out.
    const auto P = ReminderStatus::pending;
    const auto S = ReminderSourceType::standalone;
    // Text "true" and the number 1 both leave flagged false, and "completed" in lower case leaves
    // the status pending. Where a row pairs a good member with others, the good one still counts.
    // For the snapshot the shape decides: null, an array or a text gives none, while an object
    // gives one even when it is empty.
    const Case cases[] = {
        {R"("flagged":"true")", P, ReminderPriority::none, false, ReminderRepeatRule::none, S, false},
        {R"("flagged":1,"status":"completed")", P, ReminderPriority::none, false, ReminderRepeatRule::none, S, false},
        {R"("status":1,"priority":"high")", P, ReminderPriority::none, false, ReminderRepeatRule::none, S, false},
        {R"("priority":3,"repeatRule":"Daily")", P, ReminderPriority::none, false, ReminderRepeatRule::none, S, false},
        {R"("priority":"MEDIUM","repeatRule":"MONTHLY")", P, ReminderPriority::medium, false,
         ReminderRepeatRule::monthly, S, false},
        {R"("priority":["HIGH"],"repeatRule":{"r":1},"sourceType":"chat_message")", P, ReminderPriority::none, false,
         ReminderRepeatRule::none, S, false},
        {R"("status":"COMPLETED","flagged":true,"sourceType":"CHAT_MESSAGE")", ReminderStatus::completed,
         ReminderPriority::none, true, ReminderRepeatRule::none, ReminderSourceType::chatMessage, false},
        {R"("sourceSnapshot":null)", P, ReminderPriority::none, false, ReminderRepeatRule::none, S, false},
        {R"("sourceSnapshot":[{"senderName":"x"}])", P, ReminderPriority::none, false, ReminderRepeatRule::none, S,
         false},
        {R"("sourceSnapshot":"阿岚")", P, ReminderPriority::none, false, ReminderRepeatRule::none, S, false},
        {R"("sourceSnapshot":{})", P, ReminderPriority::none, false, ReminderRepeatRule::none, S, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.members);
        // The comma joins the row to the open reminder, so a row's text must not begin with one.
        const auto r = readRecord<ReminderItem>(kReminder + "," + c.members + "}");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.priority, c.priority);
        EXPECT_EQ(r.flagged, c.flagged);
        EXPECT_EQ(r.repeatRule, c.repeat);
        EXPECT_EQ(r.sourceType, c.source);
        EXPECT_EQ(r.sourceSnapshot.has_value(), c.snapshot);
        // Rows without a snapshot stop here, as dereferencing the empty optional would be
        // undefined.
        if (c.snapshot) {
            // Equality with a default snapshot would still hold if the reader and the defaults
            // changed together. The three literal texts below pin the actual wording.
            EXPECT_EQ(*r.sourceSnapshot, ReminderSourceSnapshot{}) << "an empty snapshot reads 成员 / [消息] / 会话";
            EXPECT_EQ(r.sourceSnapshot->senderName, QStringLiteral("成员"));
            EXPECT_EQ(r.sourceSnapshot->preview, QStringLiteral("[消息]"));
            EXPECT_EQ(r.sourceSnapshot->conversationTitle, QStringLiteral("会话"));
        }
    }
}

// A wrong type, a missing required key or an unparsable time fails the whole
// reminder, naming the bare key; so do the keys nothing reads afterwards.
TEST(ReminderItemReader, StrictMembersFailNamingTheBareKey)
{
    // These three are written out in full because kReminder already holds every required key, and
    // text can be appended to it but not taken away.
    const std::string noCreated = R"({"id":"r1","title":"t","updatedAt":"2026-03-01T08:00:00Z"})";
    const std::string noUpdated = R"({"id":"r1","title":"t","createdAt":"2026-03-01T08:00:00Z"})";
    const std::string noTitle = R"({"id":"r1","createdAt":"2026-03-01T08:00:00Z","updatedAt":"2026-03-01T08:00:00Z"})";
    struct Case {
        std::string json;
        const char *key;
    };
    // Each row breaks one key. "2026-02-30" has the right form but is no real date, and a time
    // given as a number is refused too. For a fault inside the snapshot the expected name is the
    // inner key alone, senderName and not a path through sourceSnapshot. So an object's members
    // are strict even though the snapshot as a whole is lenient.
    const Case cases[] = {
        {noCreated, "createdAt"},
        {noUpdated, "updatedAt"},
        {noTitle, "title"},
        {R"({"id":7,"title":"t","createdAt":"2026-03-01T08:00:00Z","updatedAt":"2026-03-01T08:00:00Z"})", "id"},
        {kReminder + R"(,"notes":["a"]})", "notes"},
        {kReminder + R"(,"listId":1})", "listId"},
        {kReminder + R"(,"remindAt":"明天"})", "remindAt"},
        {kReminder + R"(,"nextFireAt":1772870400})", "nextFireAt"},
        {kReminder + R"(,"snoozedUntil":"2026-02-30T08:00:00Z"})", "snoozedUntil"},
        {kReminder + R"(,"sourceConversationId":5})", "sourceConversationId"},
        {kReminder + R"(,"sourceMessageId":false})", "sourceMessageId"},
        {kReminder + R"(,"lastFiredAt":"yesterday"})", "lastFiredAt"},
        {kReminder + R"(,"completedAt":3})", "completedAt"},
        {kReminder + R"(,"repeatTimezone":8})", "repeatTimezone"},
        {kReminder + R"(,"sourceSnapshot":{"senderName":5}})", "senderName"},
        {kReminder + R"(,"sourceSnapshot":{"messageKind":1}})", "messageKind"},
        {kReminder + R"(,"sourceSnapshot":{"orvaneId":{}}})", "orvaneId"},
        {kReminder + R"(,"sourceSnapshot":{"preview":true}})", "preview"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const QString message = failureOf<ReminderItem>(c.json);
        // The space after the key is part of the check: without it, a message naming a longer key
        // with the same beginning would pass. When nothing was thrown the message is empty, and
        // this fails as well.
        EXPECT_TRUE(message.startsWith(QStringLiteral("字段 ") + QLatin1String(c.key) + QLatin1Char(' ')))
            << message.toStdString();
    }
}

TEST(ReminderListReader, DefaultsAndValidatedKeys)
{
    // A list with just its required keys gives the defaults, and the same record then serves as
    // the expected value for the null case below.
    const auto bare = readRecord<ReminderList>(kList + "}");
    EXPECT_EQ(bare.color, QStringLiteral("iris"));
    EXPECT_EQ(bare.icon, QStringLiteral("list"));
    EXPECT_EQ(bare.pendingCount, 0);
    EXPECT_FALSE(bare.isDefault);
    // A null colour, icon or count reads like an absent one. The text "true" is not JSON true, so
    // isDefault stays false and the whole record equals the bare one.
    EXPECT_EQ(readRecord<ReminderList>(kList + R"(,"color":null,"icon":null,"pendingCount":null,"isDefault":"true"})"),
              bare);

    // sortOrder is accepted here but has no expectation below; the failing rows show that its type
    // is still checked.
    const auto full = readRecord<ReminderList>(
        kList + R"(,"color":"coral","icon":"star","isDefault":true,"pendingCount":4,"sortOrder":2})");
    EXPECT_EQ(full.color, QStringLiteral("coral"));
    EXPECT_EQ(full.icon, QStringLiteral("star"));
    EXPECT_TRUE(full.isDefault);
    EXPECT_EQ(full.pendingCount, 4);

    struct Case {
        std::string json;
        const char *key;
    };
    // Null is forgiven for pendingCount and color, but a value of the wrong kind is not: 1.5 is no
    // whole number and 3 is no text. The last two rows each leave out one required key.
    const Case cases[] = {
        {kList + R"(,"sortOrder":"2"})", "sortOrder"},
        {kList + R"(,"pendingCount":1.5})", "pendingCount"},
        {kList + R"(,"color":3})", "color"},
        {R"({"id":"l1","name":"工作","updatedAt":"2026-03-01T08:00:00Z"})", "createdAt"},
        {R"({"id":"l1","createdAt":"2026-03-01T08:00:00Z","updatedAt":"2026-03-01T08:00:00Z"})", "name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const QString message = failureOf<ReminderList>(c.json);
        EXPECT_TRUE(message.startsWith(QStringLiteral("字段 ") + QLatin1String(c.key) + QLatin1Char(' ')))
            << message.toStdString();
    }
}

TEST(ReminderSummaryReader, CountsAndLists)
{
    // A summary has no required keys, unlike a reminder or a list, so an empty object reads.
    EXPECT_EQ(readRecord<ReminderSummary>("{}"), ReminderSummary{}) << "{} is the zero summary";
    // A lists value that is not an array gives an empty list and no failure. Once it is an array
    // its elements are strict, as the failing rows below show.
    for (const char *lists : {R"("lists":"工作")", R"("lists":{"id":"l1"})", R"("lists":null)"})
        EXPECT_TRUE(readRecord<ReminderSummary>(std::string("{") + lists + "}").lists.isEmpty()) << lists;

    // kList is closed by the "}," that follows it, which also separates the two elements.
    // completedCount is sent as 4.0 and must read as 4: a number with no fractional part counts as
    // whole, whereas 2.5 is refused below.
    const auto s = readRecord<ReminderSummary>(
        R"({"todayCount":3,"overdueCount":1,"scheduledCount":5,"flaggedCount":2,"allPendingCount":9,)"
        R"("completedCount":4.0,"lists":[)" +
        kList + "}," + R"({"id":"l2","name":"家","isDefault":true,"createdAt":"2026-03-01T08:00:00Z",)" +
        R"("updatedAt":"2026-03-01T08:00:00Z"}]})");
    EXPECT_EQ(s.todayCount, 3);
    EXPECT_EQ(s.overdueCount, 1);
    EXPECT_EQ(s.scheduledCount, 5);
    EXPECT_EQ(s.flaggedCount, 2);
    EXPECT_EQ(s.allPendingCount, 9);
    EXPECT_EQ(s.completedCount, 4);
    // The size is asserted first because indexing a shorter list below would be out of range.
    ASSERT_EQ(s.lists.size(), 2);
    EXPECT_EQ(s.lists[0].id, QStringLiteral("l1")) << "in the order received";
    EXPECT_TRUE(s.lists[1].isDefault);

    struct Case {
        std::string json;
        const char *key;
    };
    // An element that is not an object is reported as "lists[]", even when a good element comes
    // before it. An element that is an object reports its own key: {"id":"l1"} lacks the name and
    // both times, and the name is the one reported, so it has to be read before them.
    const Case cases[] = {
        {R"({"lists":[1]})", "lists[]"},
        {"{\"lists\":[" + kList + "},\"l2\"]}", "lists[]"},
        {R"({"lists":[{"id":"l1"}]})", "name"},
        {R"({"todayCount":"3"})", "todayCount"},
        {R"({"flaggedCount":2.5})", "flaggedCount"},
        {R"({"completedCount":true})", "completedCount"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const QString message = failureOf<ReminderSummary>(c.json);
        EXPECT_TRUE(message.startsWith(QStringLiteral("字段 ") + QLatin1String(c.key) + QLatin1Char(' ')))
            << message.toStdString();
    }
}

// The texts the service and the option lists rely on, in declaration order.
TEST(ReminderEnumerations, WireValuesMarksAndLabels)
{
    // The expected lists are whole and ordered, so a swapped pair of texts fails just as a changed
    // one does.
    const QStringList priorities{wireValue(ReminderPriority::none), wireValue(ReminderPriority::low),
                                 wireValue(ReminderPriority::medium), wireValue(ReminderPriority::high)};
    EXPECT_EQ(priorities, (QStringList{"NONE", "LOW", "MEDIUM", "HIGH"}));
    const QStringList marks{priorityMark(ReminderPriority::none), priorityMark(ReminderPriority::low),
                            priorityMark(ReminderPriority::medium), priorityMark(ReminderPriority::high)};
    EXPECT_EQ(marks, (QStringList{"", "!", "!!", "!!!"}));
    QStringList rules, ruleLabels;
    // Both lists are filled in the same pass, so a rule and its label share an index and can be
    // compared by position.
    for (auto r : {ReminderRepeatRule::none, ReminderRepeatRule::daily, ReminderRepeatRule::weekdays,
                   ReminderRepeatRule::weekly, ReminderRepeatRule::monthly}) {
        rules << wireValue(r);
        ruleLabels << repeatLabel(r);
    }
    EXPECT_EQ(rules, (QStringList{"NONE", "DAILY", "WEEKDAYS", "WEEKLY", "MONTHLY"}));
    EXPECT_EQ(ruleLabels, (QStringList{"不重复", "每天", "工作日", "每周", "每月"}));
    QStringList views, viewLabels;
    for (auto v : {ReminderViewFilter::today, ReminderViewFilter::scheduled, ReminderViewFilter::flagged,
                   ReminderViewFilter::all, ReminderViewFilter::completed}) {
        views << wireValue(v);
        viewLabels << viewLabel(v);
    }
    EXPECT_EQ(views, (QStringList{"today", "scheduled", "flagged", "all", "completed"}));
    EXPECT_EQ(viewLabels, (QStringList{"今天", "计划", "旗标", "全部", "已完成"}));

    // Any value, case-sensitively in its text form; "NONE" and no match give none.
    const JsonDocument doc = JsonDocument::parse(
        std::string_view(R"([null,"LOW","low","NONE",3,true,"WEEKLY","DAILY ","WEEKDAYS",{"a":"HIGH"}])"));
    // The results are kept as integers so that a whole run compares at once. This ties the
    // expectations to the enumerators' numeric values: LOW is 1, WEEKDAYS 2 and WEEKLY 3, and 0 is
    // none. Inserting an enumerator earlier would shift them.
    QList<int> parsedPriorities, parsedRules;
    for (simdjson::dom::element e : jsonList(doc.root(), "root")) {
        parsedPriorities << int(parseReminderPriority(JsonValue(e)));
        parsedRules << int(parseReminderRepeatRule(JsonValue(e)));
    }
    // Just the second element, "LOW", matches. The number 3 is not taken as an index, and the
    // "HIGH" inside the object is not looked for.
    EXPECT_EQ(parsedPriorities, (QList<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // "WEEKLY" at index 6 gives 3 and "WEEKDAYS" at index 8 gives 2. "DAILY " between them gives
    // 0, since its trailing space is not trimmed.
    EXPECT_EQ(parsedRules, (QList<int>{0, 0, 0, 0, 0, 0, 3, 0, 2, 0}));
    // A default-made value stands for a key that is not there, a different case from the JSON null
    // at the head of the array above.
    EXPECT_EQ(parseReminderPriority(JsonValue()), ReminderPriority::none) << "a missing value";
}

// The due moment is the snooze's end when set, else the remind time; it must
// lie strictly before now; completed reminders and those without a remind
// time are never overdue; nextFireAt plays no part.
TEST(ReminderOverdue, SnoozeStandsInForTheRemindTime)
{
    const Instant now = utc(2026, 3, 7, 12);
    struct Case {
        const char *name;
        std::optional<Instant> remindAt, snoozedUntil, nextFireAt;
        ReminderStatus status;
        bool overdue;
    };
    const auto P = ReminderStatus::pending;
    // The third row shows that a snooze replaces the remind time instead of the later of the two
    // winning: the remind time is two hours ahead, yet the snooze ended a minute ago, so it is
    // overdue. The fourth has a snooze long past but no remind time, so it is not.
    const Case cases[] = {
        {"remind time yesterday", now - hours(24), {}, {}, P, true},
        {"remind time yesterday, snoozed an hour ahead", now - hours(24), now + hours(1), {}, P, false},
        {"snoozed until a minute ago", now + hours(2), now - minutes(1), {}, P, true},
        {"only a snooze", {}, now - hours(5), {}, P, false},
        {"due exactly now", now, {}, {}, P, false},
        {"completed", now - hours(24), {}, {}, ReminderStatus::completed, false},
        {"next fire time passed, remind time ahead", now + hours(1), {}, now - hours(1), P, false},
    };
    for (const Case &c : cases) {
        // A fresh item for each row, filled directly and not read from JSON, so a time left from
        // the row before cannot affect the result.
        ReminderItem r;
        r.remindAt = c.remindAt;
        r.snoozedUntil = c.snoozedUntil;
        r.nextFireAt = c.nextFireAt;
        r.status = c.status;
        EXPECT_EQ(r.isOverdue(now), c.overdue) << c.name;
    }

    // The manual clock wants a time point in Clock's own duration, hence the cast. It must stay
    // alive while isOverdue() is called without an argument, as that form takes its now from the
    // process clock.
    test::ManualClock clock(Clock::TimePoint(duration_cast<Clock::TimePoint::duration>(now.time_since_epoch())));
    ReminderItem r;
    r.remindAt = now - seconds(1);
    EXPECT_TRUE(r.isOverdue()) << "against the process clock";
    // The clock moves from 12:00:00 back to 11:59:58 while the remind time stays at 11:59:59. The
    // same item is then no longer overdue, so the answer is worked out at each call and not
    // stored.
    clock.setWallTime(clock.now() - seconds(2));
    EXPECT_FALSE(r.isOverdue());
}

// Calendar dates in the machine's zone decide the day word; the clock text
// is the local hour and minute.
TEST(ReminderTimeFormat, OnAMachineEightHoursAheadOfUtc)
{
    // Held for the whole test, because the formatter takes its zone from the machine and the
    // expected texts are true for this one alone.
    const ScopedTimeZone zone("Asia/Shanghai");
    const Instant now = utc(2026, 3, 7, 2); // 10:00 local
    struct Case {
        Instant moment;
        const char *text;
    };
    // Local time is UTC plus eight hours: 16:00 UTC on 6 March is 00:00 on 7 March, so it is
    // today, while one minute earlier is yesterday. Two dates ahead gives month and day, and
    // another local year adds the year. Hours and minutes have two digits; month and day are not
    // padded.
    const Case cases[] = {
        {utc(2026, 3, 7, 1, 5), "今天 09:05"},
        {utc(2026, 3, 6, 16, 0), "今天 00:00"},
        {utc(2026, 3, 7, 15, 59), "今天 23:59"},
        {utc(2026, 3, 7, 23, 30), "明天 07:30"}, // 23:30 UTC is the next local date
        {utc(2026, 3, 6, 15, 59), "昨天 23:59"},
        {utc(2026, 3, 8, 16, 0), "3月9日 00:00"},
        {utc(2026, 11, 30, 22, 5), "12月1日 06:05"},
        {utc(2027, 3, 7, 1, 5), "2027/3/7 09:05"},
        {utc(2025, 12, 31, 15, 0), "2025/12/31 23:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatReminderTime(c.moment, now), QString::fromUtf8(c.text)) << c.text;
}

// One day back on 1 January is 昨天, not the year form; two days back is.
TEST(ReminderTimeFormat, AcrossTheYearBoundary)
{
    const ScopedTimeZone zone("Asia/Shanghai");
    const Instant now = utc(2027, 1, 1, 2); // 1 January 2027, 10:00 local
    // 14:00 UTC is 22:00 local on 31 December. The year differs from now's, yet the day word wins,
    // so nearness has to be tested before the year.
    EXPECT_EQ(formatReminderTime(utc(2026, 12, 31, 14, 0), now), QStringLiteral("昨天 22:00"));
    EXPECT_EQ(formatReminderTime(utc(2026, 12, 30, 14, 0), now), QStringLiteral("2026/12/30 22:00"));
    EXPECT_EQ(formatReminderTime(utc(2027, 1, 1, 15, 30), now), QStringLiteral("今天 23:30"));
    EXPECT_EQ(formatReminderTime(utc(2027, 1, 2, 0, 0), now), QStringLiteral("明天 08:00"));
    // Two dates ahead is past the day words, and the year is the same as now's, so the short form
    // without a year is used.
    EXPECT_EQ(formatReminderTime(utc(2027, 1, 3, 0, 0), now), QStringLiteral("1月3日 08:00"));
    // 31 December looking at 1 January: the next calendar date.
    EXPECT_EQ(formatReminderTime(utc(2026, 12, 31, 16, 30), utc(2026, 12, 31, 15, 0)), QStringLiteral("明天 00:30"));
}

// On the days the clocks change, a calendar day is 23 or 25 hours long:
// tomorrow stays 明天 and yesterday 昨天, and the clock text follows the
// offset of each moment.
TEST(ReminderTimeFormat, DaylightSavingDaysInNewYork)
{
    const ScopedTimeZone zone("America/New_York");
    struct Case {
        Instant now, moment;
        const char *text;
    };
    // Dividing elapsed time by 24 hours would go wrong here. From 10:00 EST on 7 March to 00:00
    // EDT on 9 March is 37 hours, but two dates. In the July rows the offset must be that of the
    // moment: 04:30 UTC on 1 January is 23:30 the evening before at five hours behind, while
    // July's four hours would give 00:30 on 1 January.
    const Case cases[] = {
        // 8 March 2026: 02:00 EST becomes 03:00 EDT.
        {utc(2026, 3, 8, 14), utc(2026, 3, 9, 13), "明天 09:00"},       // now 10:00 EDT, tomorrow 09:00 EDT
        {utc(2026, 3, 9, 14), utc(2026, 3, 8, 14), "昨天 10:00"},       // the 23-hour day behind
        {utc(2026, 3, 8, 5, 30), utc(2026, 3, 8, 6, 30), "今天 01:30"}, // still EST
        {utc(2026, 3, 8, 5, 30), utc(2026, 3, 8, 7, 30), "今天 03:30"}, // already EDT
        {utc(2026, 3, 7, 15), utc(2026, 3, 9, 4), "3月9日 00:00"},
        // 1 November 2026: 02:00 EDT becomes 01:00 EST.
        {utc(2026, 11, 1, 14), utc(2026, 11, 2, 13), "明天 08:00"},
        {utc(2026, 11, 1, 5, 30), utc(2026, 11, 1, 6, 30), "今天 01:30"}, // the second 01:30
        {utc(2026, 11, 2, 15), utc(2026, 11, 1, 4, 0), "昨天 00:00"},     // the 25-hour day behind
        {utc(2026, 7, 1, 12), utc(2026, 1, 1, 4, 30), "2025/12/31 23:30"},
        {utc(2026, 7, 1, 12), utc(2026, 1, 1, 5, 30), "1月1日 00:30"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatReminderTime(c.moment, c.now), QString::fromUtf8(c.text)) << c.text;
}

// The zone is looked up once and again whenever TZ changes.
TEST(ReminderTimeFormat, FollowsAChangeOfTheMachinesZone)
{
    const Instant now = utc(2026, 3, 7, 12);
    const Instant moment = utc(2026, 3, 7, 23, 30);
    // The second round returns to zones already used, so a zone kept from an earlier lookup would
    // show as a wrong text.
    for (int round = 0; round < 2; ++round) {
        {
            // Each zone sits in its own block so that its guard ends before the next one starts.
            // 23:30 UTC is 07:30 on the next date here, 18:30 on the same date in New York, and
            // unchanged in UTC.
            const ScopedTimeZone zone("Asia/Shanghai");
            EXPECT_EQ(formatReminderTime(moment, now), QStringLiteral("明天 07:30"));
        }
        {
            const ScopedTimeZone zone("America/New_York");
            EXPECT_EQ(formatReminderTime(moment, now), QStringLiteral("今天 18:30"));
        }
        {
            const ScopedTimeZone zone("UTC");
            EXPECT_EQ(formatReminderTime(moment, now), QStringLiteral("今天 23:30"));
        }
    }

    const ScopedTimeZone zone("Asia/Shanghai");
    // With the clock fixed at 12:00 UTC, 20:00 local, the one-argument form must give the same
    // text as passing that now by hand.
    test::ManualClock clock(Clock::TimePoint(duration_cast<Clock::TimePoint::duration>(now.time_since_epoch())));
    EXPECT_EQ(formatReminderTime(moment), QStringLiteral("明天 07:30")) << "against the process clock";
}

} // namespace
} // namespace orvane::reminders
