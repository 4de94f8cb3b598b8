// The development service's reminders: views and counts reckoned in the
// request's zone, the record's every key, partial changes, repeats, the
// default list, the realtime events of writes and of due reminders on the
// clock, and ids that need encoding in a path.
#include "chat_test_fixture.h"
#include "support/fake_service/fake_reminders.h"
#include "support/manual_clock.h"

namespace orvane::test {
namespace {

using boost::json::object;

// Dereferences the parse result without a check, so pass it only well-formed literals.
Clock::TimePoint reminderUtc(const char *iso)
{
    return Clock::TimePoint(*parseIso8601(std::string_view(iso)));
}

// Keeps the order of the response, which lets a comparison test the sorting as well as the
// selection. A value that is no array, or an item without a title, throws from Boost.JSON instead
// of giving a short list.
QStringList reminderTitles(const boost::json::value &items)
{
    QStringList out;
    for (const auto &item : items.as_array())
        out.append(text(item.at("title")));
    return out;
}

// Fixture for the reminder routes, with the clock stopped at a moment half an hour before midnight
// in Shanghai. The clock is a member of this class while the service is inherited, so by C++ rules
// the clock would be destroyed first. Resetting the service in the destructor body, which runs
// before any member goes, turns that order round.
class ReminderRoutesTest : public ChatServiceTest {
protected:
    // The service goes before the clock its timers run on.
    ~ReminderRoutesTest() override { service.reset(); }

    // 23:30 on 9 March in Shanghai.
    ManualClock clock{reminderUtc("2026-03-09T15:30:00Z")};

    // Posts as the owner unless a user is named, and returns the created record from the envelope.
    // The status check is an EXPECT because gtest allows the fatal ASSERT macros only in functions
    // that return void.
    object create(object body, const QString &user = {})
    {
        const HttpResult r = call("POST", "/reminders", user.isEmpty() ? owner : user, body);
        EXPECT_EQ(r.status, 201) << r.body.toStdString();
        return data(r).as_object();
    }
    // Returns the data part of the answer and does not check the status. Tests of a refusal
    // therefore use call() directly.
    boost::json::value get(const QString &pathAndQuery, const QString &user = {})
    {
        return data(call("GET", pathAndQuery, user.isEmpty() ? owner : user));
    }
    QString idOf(const object &reminder) { return text(reminder.at("id")); }
};

// The clock stands at 15:30Z and midnight in Shanghai is 16:00Z, so moments shortly before and
// after 16:00Z fall on different days there but on the same day in UTC. One set of reminders is
// read back through the summary and then through the views, and the two must agree.
TEST_F(ReminderRoutesTest, ViewsAndCountsFollowTheCalendarDayOfTheRequestedZone)
{
    const QString list = text(
        data(call("POST", "/reminder-lists", owner, object{{"name", "工作"}, {"color", "coral"}, {"icon", "work"}}))
            .at("id"));
    // 15:50Z is 23:50 in Shanghai, twenty minutes ahead of the clock: due today, but not overdue.
    create({{"title", "零点前"}, {"remindAt", "2026-03-09T15:50:00.000Z"}, {"flagged", true}});
    // 16:10Z is 00:10 on 10 March in Shanghai, so this one is scheduled but not part of today. It
    // goes into the new list; those without a listId land in the default one.
    create({{"title", "零点后"}, {"remindAt", "2026-03-09T16:10:00.000Z"}, {"listId", js(list)}});
    // The capital K in the notes is there for the search case below, which asks for the word in
    // lower case.
    create({{"title", "今早逾期"}, {"remindAt", "2026-03-09T01:00:00.000Z"}, {"notes", "带上 Keys"}});
    const object yesterday = create({{"title", "昨天逾期"}, {"remindAt", "2026-03-08T01:00:00Z"}});
    create({{"title", "没有时间"}, {"flagged", true}, {"listId", js(list)}});
    // Completed at once, so it must drop out of the pending counts although its time lies on
    // today's date.
    const object done = create({{"title", "已经做完"}, {"remindAt", "2026-03-09T02:00:00Z"}});
    ASSERT_EQ(call("POST", "/reminders/" + idOf(done) + "/complete", owner, object{}).status, 200);
    // A snooze past midnight takes the overdue one out of today and out of the overdue count.
    const object snoozed = create({{"title", "延后了"}, {"remindAt", "2026-03-09T03:00:00Z"}});
    // The snooze is reckoned from now, not from the old time: 15:30Z plus 60 minutes is 16:30Z, or
    // 00:30 on 10 March in Shanghai.
    ASSERT_EQ(call("POST", "/reminders/" + idOf(snoozed) + "/snooze", owner, object{{"minutes", 60}}).status, 200);
    // Someone else's reminder is never counted.
    create({{"title", "别人的"}, {"remindAt", "2026-03-09T15:40:00Z"}}, member);

    const boost::json::value summary = get("/reminders/summary?timezone=Asia/Shanghai");
    // Today takes in what is overdue from earlier days: yesterday's, this morning's and the one at
    // 23:50 make three.
    EXPECT_EQ(summary.at("todayCount"), 3);
    // Yesterday's and this morning's. The snoozed one had a past time too, but its snooze end now
    // counts.
    EXPECT_EQ(summary.at("overdueCount"), 2);
    // Pending reminders that have a time: the three of today, the one at 00:10 and the snoozed
    // one. The undated one makes the difference to the six of allPendingCount.
    EXPECT_EQ(summary.at("scheduledCount"), 5);
    EXPECT_EQ(summary.at("flaggedCount"), 2);
    EXPECT_EQ(summary.at("allPendingCount"), 6);
    EXPECT_EQ(summary.at("completedCount"), 1);
    const auto &lists = summary.at("lists").as_array();
    ASSERT_EQ(lists.size(), 2u);
    // The default list stands first, although this test created only the other one.
    EXPECT_EQ(lists[0].at("name"), "提醒");
    EXPECT_EQ(lists[0].at("isDefault"), true);
    // The four pending ones created without a listId: 23:50, this morning, yesterday and the
    // snoozed one. The completed one is in this list too but is not counted.
    EXPECT_EQ(lists[0].at("pendingCount"), 4);
    EXPECT_EQ(lists[1].at("name"), "工作");
    EXPECT_EQ(lists[1].at("isDefault"), false);
    EXPECT_EQ(lists[1].at("pendingCount"), 2);

    // A query string without its question mark, and the titles it must return in exactly this
    // order.
    struct Case {
        QString query;
        QStringList titles;
    };
    // Dated reminders are ordered by the moment that counts for them, so the snoozed one sorts at
    // 16:30Z, behind 16:10Z, and not at its original 03:00Z. Undated ones follow the dated ones,
    // and the completed one comes last. With limit=2 the two earliest remain.
    const Case cases[] = {
        {"view=today", {"昨天逾期", "今早逾期", "零点前"}},
        // In UTC the same moments fall on other days: 00:10 in Shanghai is still 9 March there.
        {"view=today&timezone=UTC", {"昨天逾期", "今早逾期", "零点前", "零点后", "延后了"}},
        {"view=scheduled", {"昨天逾期", "今早逾期", "零点前", "零点后", "延后了"}},
        {"view=flagged", {"零点前", "没有时间"}},
        {"view=all", {"昨天逾期", "今早逾期", "零点前", "零点后", "延后了", "没有时间"}},
        {"view=completed", {"已经做完"}},
        {"view=all&listId=" + list, {"零点后", "没有时间"}},
        // The search reads title and notes in any case; blanks around it do not count.
        {"view=all&q=%20keys%20", {"今早逾期"}},
        {"view=all&q=%E9%80%BE%E6%9C%9F", {"昨天逾期", "今早逾期"}},
        {"view=scheduled&limit=2", {"昨天逾期", "今早逾期"}},
        // Without a view: every reminder of the list query, pending ones first.
        {"", {"昨天逾期", "今早逾期", "零点前", "零点后", "延后了", "没有时间", "已经做完"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        QStringList parts;
        // Shanghai is filled in unless the case names a zone itself, so the parameter is never
        // sent twice.
        if (!c.query.contains(QLatin1String("timezone")))
            parts << QStringLiteral("timezone=Asia/Shanghai");
        if (!c.query.isEmpty())
            parts << c.query;
        // Joined into one string, so that a failure prints both sequences whole, and a wrong order
        // fails just as a wrong selection does.
        EXPECT_EQ(
            reminderTitles(get("/reminders?" + parts.join(QLatin1Char('&'))).at("items")).join(u'|').toStdString(),
            c.titles.join(u'|').toStdString());
    }

    // A bad query parameter and the field name the error must report for it.
    struct Refusal {
        const char *query;
        const char *field;
    };
    // A limit that is a number but too small and one that is no number are both refused, not
    // replaced by a default.
    for (const Refusal &bad : {Refusal{"view=tomorrow", "view"}, Refusal{"limit=0", "limit"},
                               Refusal{"limit=x", "limit"}, Refusal{"timezone=Mars/Olympus", "timezone"}}) {
        SCOPED_TRACE(bad.query);
        const HttpResult r = call("GET", "/reminders?" + QString::fromUtf8(bad.query), owner);
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(errorCode(r), "VALIDATION_FAILED");
        // The path of the first entry in details.fields tells the client which parameter was
        // refused.
        EXPECT_EQ(r.json().at("error").at("details").at("fields").at(0).at("path"), bad.field);
    }
    // In UTC the day lasts until 24:00Z, so 16:10Z and 16:30Z join the three of Shanghai. That
    // gives five, the same as the today view with timezone=UTC.
    EXPECT_EQ(get("/reminders/summary?timezone=UTC").at("todayCount"), 5);
    EXPECT_EQ(yesterday.at("nextFireAt"), nullptr) << "a past one-off has nothing left to fire";
}

// Pins the shape of the record: which keys it has and in what order, how times are written, and
// how the source fields follow from the conversation and message ids sent in.
TEST_F(ReminderRoutesTest, ANewReminderCarriesEveryKeyAndTheSnapshotOfItsMessage)
{
    // Sent by the other user, so that the snapshot's sender name cannot be confused with the
    // reminder's owner.
    const object message = sendText(member, "周五前把合同寄出去");
    const object made = create({{"title", "寄合同"},
                                {"notes", "顺丰"},
                                {"priority", "HIGH"},
                                {"flagged", false},
                                {"remindAt", "2026-03-10T01:00:00.000Z"},
                                {"repeatRule", "NONE"},
                                {"repeatTimezone", "Asia/Shanghai"},
                                {"sourceConversationId", js(hall)},
                                {"sourceMessageId", message.at("id")}});
    // Boost.JSON iterates an object in insertion order, so the list shows the keys as the response
    // wrote them. The comparison fails on a missing key, an extra one or a changed order.
    QStringList keys;
    for (const auto &kv : made)
        keys.append(QString::fromUtf8(kv.key().data(), qsizetype(kv.key().size())));
    EXPECT_EQ(keys, QStringList({"id",
                                 "listId",
                                 "title",
                                 "notes",
                                 "status",
                                 "priority",
                                 "flagged",
                                 "remindAt",
                                 "nextFireAt",
                                 "snoozedUntil",
                                 "repeatRule",
                                 "sourceType",
                                 "sourceConversationId",
                                 "sourceMessageId",
                                 "sourceSnapshot",
                                 "lastFiredAt",
                                 "completedAt",
                                 "repeatTimezone",
                                 "createdAt",
                                 "updatedAt"}));
    EXPECT_EQ(made.at("status"), "PENDING");
    EXPECT_EQ(made.at("remindAt"), "2026-03-10T01:00:00.000Z");
    // Without a snooze, a time still ahead is also the next moment to fire.
    EXPECT_EQ(made.at("nextFireAt"), "2026-03-10T01:00:00.000Z");
    // Creation time comes from the manual clock, which is why it can be compared exactly.
    EXPECT_EQ(made.at("createdAt"), "2026-03-09T15:30:00.000Z");
    // No listId was sent, so the reminder belongs to the default list, the first in the summary.
    EXPECT_EQ(made.at("listId"), get("/reminders/summary").at("lists").at(0).at("id"));
    EXPECT_EQ(made.at("sourceType"), "CHAT_MESSAGE");
    // Compares the whole object, so an additional key in the snapshot fails too. Key order does
    // not matter here, unlike in the list of record keys above.
    EXPECT_EQ(made.at("sourceSnapshot"), (object{{"senderName", "成员"},
                                                 {"preview", "周五前把合同寄出去"},
                                                 {"conversationTitle", "晨星"},
                                                 {"messageKind", "TEXT"},
                                                 {"orvaneId", js(spaceId)}}));
    // A message the service does not know: still from a chat, without a snapshot.
    const object unknown =
        create({{"title", "x"}, {"sourceConversationId", js(hall)}, {"sourceMessageId", "msg_nope"}});
    EXPECT_EQ(unknown.at("sourceType"), "CHAT_MESSAGE");
    EXPECT_EQ(unknown.at("sourceSnapshot"), nullptr);
    // With no source ids in the body the type falls back to STANDALONE.
    EXPECT_EQ(create({{"title", "独立"}}).at("sourceType"), "STANDALONE");

    // A name for the failure trace, the body to post, and the status and code expected for it.
    struct Refusal {
        const char *name;
        object body;
        int status;
        const char *code;
    };
    // Types and enum names are taken strictly: the text "true" is no flag and "high" is not HIGH.
    // A title of blanks counts as missing. An unknown list differs from the rest, since the body
    // is well formed but points at nothing, hence 404 instead of 400.
    const Refusal refusals[] = {
        {"blank title", {{"title", "  "}}, 400, "VALIDATION_FAILED"},
        {"no title", {{"notes", "x"}}, 400, "VALIDATION_FAILED"},
        {"flag as text", {{"title", "x"}, {"flagged", "true"}}, 400, "VALIDATION_FAILED"},
        {"priority in lower case", {{"title", "x"}, {"priority", "high"}}, 400, "VALIDATION_FAILED"},
        {"unknown rule", {{"title", "x"}, {"repeatRule", "YEARLY"}}, 400, "VALIDATION_FAILED"},
        {"time that is no time", {{"title", "x"}, {"remindAt", "明天"}}, 400, "VALIDATION_FAILED"},
        {"unknown zone", {{"title", "x"}, {"repeatTimezone", "Asia/Nowhere"}}, 400, "VALIDATION_FAILED"},
        {"someone else's list", {{"title", "x"}, {"listId", "rml_nope"}}, 404, "REMINDER_LIST_NOT_FOUND"},
    };
    for (const Refusal &bad : refusals) {
        SCOPED_TRACE(bad.name);
        const HttpResult r = call("POST", "/reminders", owner, bad.body);
        EXPECT_EQ(r.status, bad.status);
        EXPECT_EQ(errorCode(r), bad.code);
    }
    // Uses call() because create() would turn the empty user into the owner.
    EXPECT_EQ(call("POST", "/reminders", QString(), object{{"title", "x"}}).status, 401);
}

// A partial change tells an absent key from a null one: absent leaves the value alone, null clears
// it where the field may be empty, and is refused where it may not.
TEST_F(ReminderRoutesTest, AChangeKeepsWhatItDoesNotNameAndNullClears)
{
    const object made = create({{"title", "买菜"},
                                {"notes", "西红柿"},
                                {"priority", "LOW"},
                                {"remindAt", "2026-03-10T01:00:00Z"},
                                {"repeatRule", "DAILY"}});
    const QString path = "/reminders/" + idOf(made);
    object flagged = data(call("PATCH", path, owner, object{{"flagged", true}})).as_object();
    EXPECT_EQ(flagged.at("flagged"), true);
    // Compared with the record from creation, including nextFireAt, which is derived and must not
    // shift when an unrelated field changes.
    for (const char *kept : {"title", "notes", "priority", "remindAt", "nextFireAt", "repeatRule", "listId"})
        EXPECT_EQ(flagged.at(kept), made.at(kept)) << kept;

    // Clearing remindAt takes nextFireAt with it, as nothing is left to derive it from.
    const object cleared =
        data(call("PATCH", path, owner, object{{"flagged", true}, {"notes", nullptr}, {"remindAt", nullptr}}))
            .as_object();
    EXPECT_EQ(cleared.at("notes"), nullptr);
    EXPECT_EQ(cleared.at("remindAt"), nullptr);
    EXPECT_EQ(cleared.at("nextFireAt"), nullptr);
    EXPECT_EQ(cleared.at("title"), "买菜");

    // Setting a time again brings nextFireAt back without a separate call.
    const object moved =
        data(call("PATCH", path, owner, object{{"flagged", false}, {"remindAt", "2026-03-11T02:00:00.000Z"}}))
            .as_object();
    EXPECT_EQ(moved.at("nextFireAt"), "2026-03-11T02:00:00.000Z");

    EXPECT_EQ(call("PATCH", path, owner, object{{"listId", nullptr}}).status, 400) << "never out of every list";
    EXPECT_EQ(call("PATCH", path, owner, object{{"title", ""}}).status, 400);
    // Read back through the list, not from the refused answers, to see what is really stored.
    EXPECT_EQ(get("/reminders?view=all").at("items").at(0).at("title"), "买菜") << "a refused change changes nothing";
    EXPECT_EQ(call("PATCH", path, member, object{{"flagged", true}}).status, 404) << "another user's";
    EXPECT_EQ(errorCode(call("PATCH", "/reminders/rem_nope", owner, object{{"flagged", true}})), "REMINDER_NOT_FOUND");

    // The second delete answers 404, so a repeated delete is not reported as a success.
    EXPECT_EQ(call("DELETE", path, owner).status, 204);
    EXPECT_EQ(call("DELETE", path, owner).status, 404);
    // Asked without a view, which would also show a completed reminder, so an empty array means
    // the record is gone and not merely marked as done.
    EXPECT_TRUE(get("/reminders").at("items").as_array().empty());
}

// Completion has two outcomes. A repeating reminder stays pending and its remindAt moves to the
// next occurrence; a one-off gets the COMPLETED status, from which reopen brings it back.
TEST_F(ReminderRoutesTest, CompletingARepeatingReminderMovesItOnAndAOneOffIsDone)
{
    // 09:00 in Shanghai every day; completing it before it is due still moves it a day.
    const object daily = create({{"title", "吃药"}, {"remindAt", "2026-03-10T01:00:00.000Z"}, {"repeatRule", "DAILY"}});
    // The clock is at 9 March 15:30Z and the reminder is due on 10 March 01:00Z. The coming
    // occurrence is the one being completed, so the result is 11 March and not 10 March.
    object next = data(call("POST", "/reminders/" + idOf(daily) + "/complete", owner, object{})).as_object();
    EXPECT_EQ(next.at("status"), "PENDING");
    EXPECT_EQ(next.at("remindAt"), "2026-03-11T01:00:00.000Z");
    EXPECT_EQ(next.at("nextFireAt"), "2026-03-11T01:00:00.000Z");
    // Completing one occurrence leaves no completion time on the record, since the reminder itself
    // goes on.
    EXPECT_EQ(next.at("completedAt"), nullptr);

    // A repeat rule, the time before completion and the time expected after it.
    struct Case {
        const char *rule;
        const char *from;
        const char *to;
    };
    // Days behind: the next moment after now. Weekdays skip the weekend (9 March 2026 is a Monday).
    const Case cases[] = {
        {"DAILY", "2026-03-06T01:00:00.000Z", "2026-03-10T01:00:00.000Z"},
        {"WEEKDAYS", "2026-03-13T01:00:00.000Z", "2026-03-16T01:00:00.000Z"},
        {"WEEKLY", "2026-03-02T01:00:00.000Z", "2026-03-16T01:00:00.000Z"},
        {"MONTHLY", "2026-02-10T01:00:00.000Z", "2026-03-10T01:00:00.000Z"},
    };
    // Daily from 6 March passes over 7, 8 and 9 March, all before 15:30Z on the 9th, and stops at
    // the 10th. Weekly from 2 March passes over 9 March 01:00Z and stops at the 16th. Weekdays
    // from Friday the 13th, still ahead, goes to Monday the 16th.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const object made = create({{"title", "重复"}, {"remindAt", c.from}, {"repeatRule", c.rule}});
        // Sent without a body, where the other completions send an empty object; both are
        // accepted.
        next = data(call("POST", "/reminders/" + idOf(made) + "/complete", owner)).as_object();
        EXPECT_EQ(next.at("remindAt"), c.to);
        EXPECT_EQ(next.at("status"), "PENDING");
    }

    const object once = create({{"title", "一次"}, {"remindAt", "2026-03-10T01:00:00Z"}});
    const QString path = "/reminders/" + idOf(once);
    // Snoozed before it is completed, so that the null snoozedUntil below shows completion
    // clearing a value that was set.
    ASSERT_EQ(call("POST", path + "/snooze", owner, object{{"minutes", 15}}).status, 200);
    const object done = data(call("POST", path + "/complete", owner, object{})).as_object();
    EXPECT_EQ(done.at("status"), "COMPLETED");
    EXPECT_EQ(done.at("completedAt"), "2026-03-09T15:30:00.000Z");
    EXPECT_EQ(done.at("nextFireAt"), nullptr);
    EXPECT_EQ(done.at("snoozedUntil"), nullptr);
    // A completed reminder cannot be snoozed; it has to be reopened first.
    EXPECT_EQ(errorCode(call("POST", path + "/snooze", owner, object{{"minutes", 15}})), "REMINDER_COMPLETED");
    const object reopened = data(call("POST", path + "/reopen", owner, object{})).as_object();
    EXPECT_EQ(reopened.at("status"), "PENDING");
    EXPECT_EQ(reopened.at("completedAt"), nullptr);
    // Back to the chosen time. The earlier snooze, which would have ended at 15:45Z, does not
    // return.
    EXPECT_EQ(reopened.at("nextFireAt"), "2026-03-10T01:00:00.000Z");

    // Counted from the clock: 15:30Z plus 60 minutes is 16:30Z, which is earlier than remindAt and
    // still takes precedence as the next moment to fire.
    const object snoozed = data(call("POST", path + "/snooze", owner, object{{"minutes", 60}})).as_object();
    EXPECT_EQ(snoozed.at("snoozedUntil"), "2026-03-09T16:30:00.000Z");
    EXPECT_EQ(snoozed.at("nextFireAt"), "2026-03-09T16:30:00.000Z");
    EXPECT_EQ(snoozed.at("remindAt"), "2026-03-10T01:00:00.000Z") << "the chosen time stays";
    // Zero, a number sent as text and a fraction are all refused; nothing is rounded or converted.
    for (const boost::json::value &minutes : {boost::json::value(0), boost::json::value("15"), boost::json::value(1.5)})
        EXPECT_EQ(call("POST", path + "/snooze", owner, object{{"minutes", minutes}}).status, 400);
}

// A reminder belongs to a list at all times, so deleting a list moves its reminders to the default
// one, and the default list itself cannot be deleted.
TEST_F(ReminderRoutesTest, TheDefaultListTakesTheRemindersOfADeletedList)
{
    // The blanks around the name are cut before it is stored.
    const object list = data(call("POST", "/reminder-lists", owner,
                                  object{{"name", " 购物 "}, {"color", "mint"}, {"icon", "shopping"}}))
                            .as_object();
    EXPECT_EQ(list.at("name"), "购物");
    EXPECT_EQ(list.at("isDefault"), false);
    EXPECT_EQ(list.at("pendingCount"), 0);
    const QString listPath = "/reminder-lists/" + text(list.at("id"));
    const object renamed =
        data(call("PATCH", listPath, owner, object{{"name", "采购"}, {"color", "sky"}, {"icon", "shopping"}}))
            .as_object();
    EXPECT_EQ(renamed.at("name"), "采购");
    EXPECT_EQ(renamed.at("color"), "sky");

    // Two reminders go into the list, so that the move is shown for more than one.
    const object milk = create({{"title", "牛奶"}, {"listId", list.at("id")}});
    create({{"title", "面包"}, {"listId", list.at("id")}});
    const boost::json::value before = get("/reminders/summary");
    // The default list is first in the summary and the test's own list second; the positions used
    // here rest on that order.
    const boost::json::value defaultId = before.at("lists").at(0).at("id");
    EXPECT_EQ(before.at("lists").at(1).at("pendingCount"), 2);

    // A conflict, not a missing list: the default has to remain as the place the others' reminders
    // move to.
    const HttpResult refused = call("DELETE", "/reminder-lists/" + text(defaultId), owner);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(errorCode(refused), "REMINDER_LIST_DEFAULT");
    EXPECT_EQ(call("DELETE", listPath, member).status, 404) << "another user's";

    EXPECT_EQ(call("DELETE", listPath, owner).status, 204);
    const boost::json::value after = get("/reminders/summary");
    ASSERT_EQ(after.at("lists").as_array().size(), 1u);
    // The default list had none of its own, so both of these came from the deleted list.
    EXPECT_EQ(after.at("lists").at(0).at("pendingCount"), 2);
    EXPECT_EQ(get("/reminders?view=all").at("items").at(0).at("listId"), defaultId);
    // The view above checks one item. This change names only the flag, and its answer shows the
    // stored listId of the milk reminder as well.
    EXPECT_EQ(data(call("PATCH", "/reminders/" + idOf(milk), owner, object{{"flagged", true}})).at("listId"),
              defaultId);
    EXPECT_EQ(errorCode(call("DELETE", listPath, owner)), "REMINDER_LIST_NOT_FOUND");
    EXPECT_EQ(errorCode(call("PATCH", listPath, owner, object{{"name", "x"}})), "REMINDER_LIST_NOT_FOUND");
    // Blank once its ends are cut, so refused like a missing name.
    EXPECT_EQ(call("POST", "/reminder-lists", owner, object{{"name", " "}}).status, 400);
}

// Time moves only through clock.advance(), while the events travel over real sockets. Each step
// therefore moves the clock first and then waits in real time for the event to arrive.
TEST_F(ReminderRoutesTest, WritesTellTheOwnerAndADueReminderFiresOnTheClock)
{
    // Both sockets are open before the first write, so the owner misses no event and the other
    // user's silence means something.
    auto mine = socketOf(owner);
    auto theirs = socketOf(member);
    // Due one minute after the clock's start, and the daily one below after two, so the two can be
    // fired one at a time.
    const object once = create({{"title", "一次"}, {"remindAt", "2026-03-09T15:31:00.000Z"}});
    const object daily = create({{"title", "每天"}, {"remindAt", "2026-03-09T15:32:00.000Z"}, {"repeatRule", "DAILY"}});
    ASSERT_TRUE(waitUntil([&] { return mine->ofKind("reminder.changed").size() == 2; }));
    const object changed = mine->ofKind("reminder.changed").at(0);
    EXPECT_EQ(changed.at("action"), "created");
    EXPECT_EQ(changed.at("entityId"), once.at("id"));
    // The event carries the full record, equal to the answer of the POST, so a client need not
    // fetch it again.
    EXPECT_EQ(changed.at("reminder"), once);

    // Now 15:30:59Z, one second short. The wait that follows gives an event sent too early time to
    // come through before its absence is checked.
    clock.advance(59 * 1000);
    runFor(200);
    EXPECT_TRUE(mine->ofKind("reminder.due").isEmpty()) << "not before its moment";
    // Exactly 15:31:00Z: a reminder fires when its moment is reached, not after it has passed.
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return mine->ofKind("reminder.due").size() == 1; }));
    object due = mine->ofKind("reminder.due").at(0);
    EXPECT_EQ(due.at("firedAt"), "2026-03-09T15:31:00.000Z");
    EXPECT_EQ(due.at("reminder").at("id"), once.at("id"));
    EXPECT_EQ(due.at("reminder").at("lastFiredAt"), "2026-03-09T15:31:00.000Z");
    EXPECT_EQ(due.at("reminder").at("nextFireAt"), nullptr);
    // Firing does not complete a reminder; that takes a call of its own.
    EXPECT_EQ(due.at("reminder").at("status"), "PENDING");

    clock.advance(60 * 1000);
    ASSERT_TRUE(waitUntil([&] { return mine->ofKind("reminder.due").size() == 2; }));
    due = mine->ofKind("reminder.due").at(1);
    EXPECT_EQ(due.at("reminder").at("id"), daily.at("id"));
    EXPECT_EQ(due.at("reminder").at("nextFireAt"), "2026-03-10T15:32:00.000Z") << "a repeat moves on";
    EXPECT_EQ(due.at("reminder").at("remindAt"), "2026-03-09T15:32:00.000Z") << "until it is completed";

    // A snooze fires again at its end; a deleted reminder never does.
    const QString path = "/reminders/" + idOf(once);
    // The clock is at 15:32Z, so the snooze ends at 15:37Z. The reminder deleted below was due at
    // 15:35Z, within the same five minutes.
    ASSERT_EQ(call("POST", path + "/snooze", owner, object{{"minutes", 5}}).status, 200);
    const object doomed = create({{"title", "删掉"}, {"remindAt", "2026-03-09T15:35:00.000Z"}});
    ASSERT_EQ(call("DELETE", "/reminders/" + idOf(doomed), owner).status, 204);
    clock.advance(5 * 60 * 1000);
    ASSERT_TRUE(waitUntil([&] { return mine->ofKind("reminder.due").size() == 3; }));
    EXPECT_EQ(mine->ofKind("reminder.due").at(2).at("reminder").at("id"), once.at("id"));
    // A third event has already come; this leaves time for a wrong fourth one from the deleted
    // reminder.
    runFor(200);
    EXPECT_EQ(mine->ofKind("reminder.due").size(), 3);
    const QList<object> writes = mine->ofKind("reminder.changed");
    // Two created, one snoozed, one created, one deleted. The three firings add none, as they are
    // told by reminder.due alone.
    ASSERT_EQ(writes.size(), 5);
    EXPECT_EQ(writes.at(2).at("action"), "snoozed");
    EXPECT_EQ(writes.at(4).at("action"), "deleted");
    EXPECT_TRUE(theirs->frames.isEmpty()) << "nothing of it reaches another user";
}

// Ids holding a slash and a question mark must survive as one path segment when encoded.
TEST_F(ReminderRoutesTest, AnIdThatNeedsEncodingIsFoundByItsEncodedPath)
{
    // Put straight into the service's store, because the test needs ids of its own choosing. The
    // second id is the part of the first before the slash, so a path cut there would hit the wrong
    // reminder.
    FakeReminderDraft draft;
    draft.id = QStringLiteral("a/b?c");
    draft.title = QStringLiteral("奇怪的编号");
    fakeReminders(*service).add(owner, draft);
    fakeReminders(*service).add(owner, FakeReminderDraft{.id = QStringLiteral("a"), .title = QStringLiteral("a")});

    const HttpResult patched = call("PATCH", "/reminders/a%2Fb%3Fc", owner, object{{"flagged", true}});
    ASSERT_EQ(patched.status, 200) << patched.body.toStdString();
    EXPECT_EQ(patched.json().at("data").at("id"), "a/b?c");
    EXPECT_EQ(data(call("POST", "/reminders/a%2Fb%3Fc/complete", owner, object{})).at("status"), "COMPLETED");
    // Sent bare, the slash and the question mark retarget the call.
    EXPECT_EQ(errorCode(call("PATCH", "/reminders/a/b?c", owner, object{{"flagged", true}})), "NOT_FOUND");
    // The completed reminder is absent from this view, so the first item is the one with id "a".
    EXPECT_EQ(get("/reminders?view=all").at("items").at(0).at("flagged"), false) << "the other one stays as it was";
}

} // namespace
} // namespace orvane::test
