// The reminders resource against the fake service on loopback: queries and
// bodies as the service receives them, ids that stay inside their segment,
// answers of the wrong shape reported as the service's fault, and every call
// against the service's own reminder routes.

#include "core/errors/network_failure.h"
#include "core/offline/offline_state.h"
#include "core/time/clock.h"
#include "features/feature_fixture.h"
#include "features/reminders/data/reminder_repository.h"
#include "support/fake_service/fake_chat.h"
#include "support/scoped_time_zone.h"

#include <QTimeZone>

#include <boost/json.hpp>

namespace orvane::reminders {
namespace {

using namespace std::chrono;
using test::FakeRequest;
using test::runUntil;

// Smallest reminder the strict reader accepts here: dropping createdAt makes a read fail. Members
// left out, such as flagged, are filled by the client's defaults.
boost::json::object reminderJson(const QString &id)
{
    return {{"id", id.toStdString()},
            {"title", "交周报"},
            {"status", "PENDING"},
            {"remindAt", "2026-03-07T01:00:00.000Z"},
            {"createdAt", "2026-03-01T08:00:00Z"},
            {"updatedAt", "2026-03-01T08:00:00Z"}};
}

// A list as the fake answers it in the summary, on creation and on update; it has no color or
// icon, so those have to be optional to the reader.
boost::json::object listJson(const QString &id)
{
    return {{"id", id.toStdString()},
            {"name", "工作"},
            {"createdAt", "2026-03-01T08:00:00Z"},
            {"updatedAt", "2026-03-01T08:00:00Z"}};
}

// Answers each route with a canned body, so a test can look at exactly what the client sent
// without depending on any stored reminders or lists. The error test replaces single routes
// through answer().
class ReminderRepositoryTest : public test::FeatureTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below use the api and service it leaves
        // ready.
        FeatureTest::SetUp();
        repo = std::make_shared<ReminderRepository>(api);
        test::FakeService *s = &service;
        // The answer echoes the id decoded from the path, and falls back to "new" on routes
        // without {id}. A creation therefore reads back as "new", while complete("r1") reads back
        // as "r1", which shows that the id reached the right route.
        const auto item = [s](const FakeRequest &r) { return s->ok(reminderJson(r.params.value("id", "new"))); };
        const auto list = [s](const FakeRequest &r) { return s->ok(listJson(r.params.value("id", "new"))); };
        const auto none = [s](const FakeRequest &) { return s->noContent(); };
        service.on("GET", "/reminders/summary", [s](const FakeRequest &) {
            return s->ok(boost::json::object{{"todayCount", 2}, {"lists", boost::json::array{listJson("l1")}}});
        });
        // Two reminders in a fixed order: the reads below count them and check that r1 still comes
        // before r2.
        service.on("GET", "/reminders", [s](const FakeRequest &) {
            return s->ok(boost::json::object{{"items", boost::json::array{reminderJson("r1"), reminderJson("r2")}},
                                             {"nextCursor", nullptr}});
        });
        service.on("POST", "/reminders", item);
        service.on("PATCH", "/reminders/{id}", item);
        service.on("DELETE", "/reminders/{id}", none);
        for (const char *action : {"snooze", "complete", "reopen"})
            service.on("POST", QStringLiteral("/reminders/{id}/") + QLatin1String(action), item);
        service.on("POST", "/reminder-lists", list);
        service.on("PATCH", "/reminder-lists/{id}", list);
        service.on("DELETE", "/reminder-lists/{id}", none);
    }

    // Answers the route with `data` (as the success envelope's member).
    void answer(const QByteArray &method, const QString &pattern, boost::json::value data)
    {
        // The handler captures the service pointer and its own copy of data, so it outlives the
        // call and can answer repeatedly. A route registered again answers with the newest
        // handler, which is how a canned answer from SetUp is overridden.
        test::FakeService *s = &service;
        service.on(method, pattern, [s, data](const FakeRequest &) { return s->ok(data); });
    }

    std::shared_ptr<ReminderRepository> repo;
};

using Query = QList<QPair<QString, QString>>;

// Puts the time zone in front of the rest. The comparison with the received query is between
// lists, so the position of each pair counts as well as its value: {{"limit", "100"}} becomes
// timezone first, then limit.
Query zoneAnd(Query rest)
{
    Query q{{"timezone", "Asia/Shanghai"}};
    q.append(rest);
    return q;
}

// The reads' queries, member by member in the order sent.
TEST_F(ReminderRepositoryTest, ReadsSendTheZoneAndTheirQueryInOrder)
{
    struct Row {
        const char *name;
        std::function<void()> run;
        const char *path;
        Query query;
    };
    // Options left out, null or blank add no pair to the query, with the exception of limit, which
    // falls back to 100. A search of three spaces thus gives the same query as no search at all.
    const std::vector<Row> rows{
        {"summary", [&] { EXPECT_EQ(runUntil(repo->summary()).todayCount, 2); }, "/reminders/summary", zoneAnd({})},
        {"all defaults", [&] { EXPECT_EQ(runUntil(repo->list(std::nullopt)).size(), 2); }, "/reminders",
         zoneAnd({{"limit", "100"}})},
        {"no view, empty list id, blank search",
         [&] { runUntil(repo->list(std::nullopt, {.listId = QString(), .q = QStringLiteral("   ")})); }, "/reminders",
         zoneAnd({{"limit", "100"}})},
        {"the local schedule's listing", [&] { runUntil(repo->list(ReminderViewFilter::scheduled, {.limit = 64})); },
         "/reminders", zoneAnd({{"limit", "64"}, {"view", "scheduled"}})},
        {"every member",
         [&] {
             // The list id holds a space, "&" and "=", and must arrive as one value: unescaped, "l
             // 1&x=y" would split into listId and a second parameter x. The search text loses its
             // outer spaces but keeps the one between the words.
             runUntil(repo->list(ReminderViewFilter::all,
                                 {.listId = QStringLiteral("l 1&x=y"), .q = QStringLiteral("  周报 草稿 ")}));
         },
         "/reminders", zoneAnd({{"limit", "100"}, {"view", "all"}, {"listId", "l 1&x=y"}, {"q", "周报 草稿"}})},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.run();
        // Read after the call has finished, so it is the request of this row and not of the one
        // before.
        const FakeRequest r = last();
        EXPECT_EQ(r.method, QByteArray("GET"));
        EXPECT_EQ(r.path, QString::fromLatin1(row.path));
        EXPECT_EQ(r.query, row.query);
    }
    const QList<ReminderItem> items = runUntil(repo->list(ReminderViewFilter::today));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].id, QStringLiteral("r1")) << "in the order received";
    EXPECT_EQ(items[1].id, QStringLiteral("r2"));
}

// The writes' bodies, member by member in the order sent; times in UTC with
// milliseconds (microseconds only when there are some) and "Z".
TEST_F(ReminderRepositoryTest, WritesSendTheirBodiesInOrder)
{
    // Must be in place before nineLocal is computed, because a QDateTime without an explicit zone
    // uses the local one. 09:00 in this zone is 01:00 UTC, the value expected in the bodies.
    const test::ScopedTimeZone zone("Asia/Shanghai");
    // 09:00 on a machine eight hours ahead of UTC.
    const Instant nineLocal = *instantFromQDateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
    // Built from sys_days, so it is in UTC and the local zone has no part in it: midnight plus one
    // hour plus 123456 microseconds is sent as 01:00:00.123456Z.
    const Instant withMicros = Instant(sys_days(2026y / 3 / 7) + hours(1) + microseconds(123456));
    // The body is compared as text, so member order and spacing matter. Rows for deletions expect
    // "none", meaning no body was sent, whereas complete and reopen send an empty object.
    struct Row {
        const char *name;
        std::function<void()> run;
        const char *method;
        QString path;
        std::string body;
    };
    const QString r1 = QStringLiteral("/reminders/r1");
    // In the first row, priority, flagged, repeatRule and repeatTimezone are sent even when the
    // caller gives just a title; the list, notes, time and source are left out altogether and not
    // sent as null.
    const std::vector<Row> rows{
        {"create, nothing but a title",
         [&] { EXPECT_EQ(runUntil(repo->create({.title = QStringLiteral("交周报")})).id, QStringLiteral("new")); },
         "POST", "/reminders",
         R"({"title":"交周报","priority":"NONE","flagged":false,"repeatRule":"NONE","repeatTimezone":"Asia/Shanghai"})"},
        {"create, every member",
         [&] {
             // Creation treats text unevenly: the title goes out as given, leading space included,
             // while the notes lose their outer spaces and newline.
             runUntil(repo->create({.title = QStringLiteral(" 交周报"),
                                    .remindAt = nineLocal,
                                    .listId = QStringLiteral("l1"),
                                    .notes = QStringLiteral("  周五前 \n"),
                                    .priority = ReminderPriority::high,
                                    .flagged = true,
                                    .repeatRule = ReminderRepeatRule::weekdays,
                                    .sourceConversationId = QStringLiteral("c1"),
                                    .sourceMessageId = QStringLiteral("m1")}));
         },
         "POST", "/reminders",
         R"({"title":" 交周报","listId":"l1","notes":"周五前","priority":"HIGH","flagged":true,)"
         R"("remindAt":"2026-03-07T01:00:00.000Z","repeatRule":"WEEKDAYS","repeatTimezone":"Asia/Shanghai",)"
         R"("sourceConversationId":"c1","sourceMessageId":"m1"})"},
        {"create, blank notes and a time with microseconds",
         [&] {
             // Notes that are blank after trimming are dropped from the body, so they count as no
             // notes.
             runUntil(
                 repo->create({.title = QStringLiteral("t"), .remindAt = withMicros, .notes = QStringLiteral("  ")}));
         },
         "POST", "/reminders",
         R"({"title":"t","priority":"NONE","flagged":false,"remindAt":"2026-03-07T01:00:00.123456Z",)"
         R"("repeatRule":"NONE","repeatTimezone":"Asia/Shanghai"})"},
        {"update, the flag alone", [&] { runUntil(repo->update("r1", {.flagged = true})); }, "PATCH", r1,
         R"({"flagged":true})"},
        {"update, blank notes are sent untrimmed",
         [&] { runUntil(repo->update("r1", {.notes = QStringLiteral("   ")})); }, "PATCH", r1,
         R"({"notes":"   ","flagged":false})"},
        {"update, clearing wins over the values given",
         [&] {
             // A clear flag turns the member into an explicit null even when a value is given too.
             // That differs from leaving the member out, which keeps what the service has. flagged
             // goes out as false here because an update sends it whether or not the caller set it.
             runUntil(repo->update(
                 "r1",
                 {.notes = QStringLiteral("n"), .clearNotes = true, .remindAt = nineLocal, .clearRemindAt = true}));
         },
         "PATCH", r1, R"({"notes":null,"flagged":false,"remindAt":null})"},
        {"update, every member",
         [&] {
             // Unlike creation, an update keeps the outer spaces of the notes and sends no
             // repeatTimezone. The body follows the client's fixed order, with listId ahead of
             // title and flagged after priority, not the order of the initializers.
             runUntil(repo->update("r1", {.flagged = true,
                                          .listId = QStringLiteral("l2"),
                                          .title = QStringLiteral(" 周报 "),
                                          .notes = QStringLiteral(" n "),
                                          .priority = ReminderPriority::low,
                                          .remindAt = nineLocal,
                                          .repeatRule = ReminderRepeatRule::monthly}));
         },
         "PATCH", r1,
         R"({"listId":"l2","title":" 周报 ","notes":" n ","priority":"LOW","flagged":true,)"
         R"("remindAt":"2026-03-07T01:00:00.000Z","repeatRule":"MONTHLY"})"},
        {"delete", [&] { runUntil(repo->remove("r1")); }, "DELETE", r1, "none"},
        {"snooze", [&] { EXPECT_EQ(runUntil(repo->snooze("r1", 15)).id, QStringLiteral("r1")); }, "POST",
         r1 + "/snooze", R"({"minutes":15})"},
        {"complete", [&] { runUntil(repo->complete("r1")); }, "POST", r1 + "/complete", "{}"},
        {"reopen", [&] { runUntil(repo->reopen("r1")); }, "POST", r1 + "/reopen", "{}"},
        {"create a list",
         [&] {
             // The empty icon is sent as an empty string and not dropped, unlike the blank notes
             // of a new reminder.
             EXPECT_EQ(
                 runUntil(repo->createList({QStringLiteral("工作"), QStringLiteral("iris"), QStringLiteral("")})).id,
                 QStringLiteral("new"));
         },
         "POST", "/reminder-lists", R"({"name":"工作","color":"iris","icon":""})"},
        {"update a list",
         [&] {
             runUntil(repo->updateList("l1", {QStringLiteral("家"), QStringLiteral("coral"), QStringLiteral("home")}));
         },
         "PATCH", "/reminder-lists/l1", R"({"name":"家","color":"coral","icon":"home"})"},
        {"delete a list", [&] { runUntil(repo->deleteList("l1")); }, "DELETE", "/reminder-lists/l1", "none"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.run();
        const FakeRequest r = last();
        EXPECT_EQ(r.method, QByteArray(row.method));
        EXPECT_EQ(r.path, row.path);
        // Writes carry no query at all; the time zone pair belongs to the reads.
        EXPECT_TRUE(r.rawQuery.isEmpty());
        EXPECT_EQ(bodyText(r), row.body);
    }
}

// An id is one path segment whatever it holds: it reaches the route it was
// meant for, decoded back to itself; one that names another resource
// however it is encoded (empty, "." or "..") sends nothing.
TEST_F(ReminderRepositoryTest, IdsStayInsideTheirSegment)
{
    // Each id breaks a different shortcut: "/", "?" and "#" would end the segment or start another
    // URL part, "..a" only looks like a dot segment, "50%" has a bare percent sign, and "%2F"
    // would decode to a slash unless its own percent sign is escaped.
    for (const QString &id : {QStringLiteral("a/../b?c=1#d"), QStringLiteral("..a"), QStringLiteral("/.."),
                              QStringLiteral("50%"), QStringLiteral("%2F"), QStringLiteral("提醒 1")}) {
        SCOPED_TRACE(id.toStdString());
        // Starts the record afresh for this id, so the indexes below match the four calls that
        // follow.
        service.clearRequests();
        EXPECT_EQ(runUntil(repo->complete(id)).id, id);
        EXPECT_EQ(runUntil(repo->update(id, {.flagged = true})).id, id);
        runUntil(repo->remove(id));
        EXPECT_EQ(runUntil(repo->updateList(id, {QStringLiteral("n"), QStringLiteral("c"), QStringLiteral("i")})).id,
                  id);
        const QList<FakeRequest> sent = service.requests();
        // Stops here on a wrong count, since the loop below indexes four entries.
        ASSERT_EQ(sent.size(), 4);
        // Same order as the calls above: complete, update, remove, updateList. Update and remove
        // share a pattern and are told apart by method.
        const QStringList patterns{"/reminders/{id}/complete", "/reminders/{id}", "/reminders/{id}",
                                   "/reminder-lists/{id}"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sent[i].params.value("id"), id) << patterns[i].toStdString();
            // The method is taken from the request itself, so PATCH and DELETE on the shared
            // pattern are counted apart and each gives one.
            EXPECT_EQ(service.requestsTo(patterns[i], sent[i].method).size(), 1);
            EXPECT_TRUE(sent[i].rawQuery.isEmpty()) << "nothing of the id became a query";
        }
        // The path is counted in its encoded form. Had "a/../b?c=1#d" been put in raw, its own
        // slashes would bring the count to four.
        EXPECT_EQ(sent[1].path.count(QLatin1Char('/')), 2)
            << "one segment after /reminders: " << sent[1].path.toStdString();
    }
    // Drops the requests of the valid ids, so that the count of zero at the end speaks for the
    // rejected ids alone.
    service.clearRequests();
    // The three calls cover an id in the middle of a path, one at its end, and one under the lists
    // resource; the refusal has to come before sending in all of them.
    for (const QString &id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        EXPECT_EQ(test::apiFailure(repo->snooze(id, 15)).code(), QStringLiteral("INVALID_ID"));
        EXPECT_EQ(test::apiFailure(repo->remove(id)).code(), QStringLiteral("INVALID_ID"));
        EXPECT_EQ(test::apiFailure(repo->deleteList(id)).code(), QStringLiteral("INVALID_ID"));
    }
    EXPECT_EQ(service.requestCount(), 0);
}

// An answer of the wrong shape is an ApiException INVALID_RESPONSE naming
// the label or the bare key; a failure of the service passes unchanged.
TEST_F(ReminderRepositoryTest, AnswersOfTheWrongShapeAreInvalidResponses)
{
    // data is what the route answers with, and named is the member or label the error message has
    // to mention.
    struct Row {
        const char *name;
        QByteArray method;
        QString pattern;
        boost::json::value data;
        std::function<ApiException()> run;
        const char *named;
    };
    // Lacks a required member, so reading it must fail wherever it turns up, alone or inside a
    // listing.
    boost::json::object noCreated = reminderJson("r1");
    noCreated.erase("createdAt");
    // Its flagged is text where a boolean belongs. This is used after the loop to show that such a
    // member does not fail the read.
    boost::json::object lowerCase = reminderJson("r1");
    lowerCase["flagged"] = "true";
    // The name depends on where the shape breaks: a label such as "reminders" for the whole
    // answer, the key for a missing or mistyped member, and the key with "[]" for a bad element. A
    // key inside an element is named bare, so the bad second reminder gives "createdAt" with no
    // index.
    const std::vector<Row> rows{
        {"listing without items", "GET", "/reminders", boost::json::object{{"reminders", boost::json::array{}}},
         [&] { return test::apiFailure(repo->list(std::nullopt)); }, "items"},
        {"items holding a number", "GET", "/reminders",
         boost::json::object{{"items", boost::json::array{reminderJson("r1"), 1}}},
         [&] { return test::apiFailure(repo->list(std::nullopt)); }, "items[]"},
        {"items as an object", "GET", "/reminders", boost::json::object{{"items", boost::json::object{}}},
         [&] { return test::apiFailure(repo->list(std::nullopt)); }, "items"},
        {"listing as an array", "GET", "/reminders", boost::json::array{},
         [&] { return test::apiFailure(repo->list(std::nullopt)); }, "reminders"},
        {"one bad reminder fails the listing", "GET", "/reminders",
         boost::json::object{{"items", boost::json::array{reminderJson("r1"), noCreated}}},
         [&] { return test::apiFailure(repo->list(std::nullopt)); }, "createdAt"},
        {"summary as text", "GET", "/reminders/summary", "ok", [&] { return test::apiFailure(repo->summary()); },
         "summary"},
        {"summary lists holding a number", "GET", "/reminders/summary",
         boost::json::object{{"lists", boost::json::array{2}}}, [&] { return test::apiFailure(repo->summary()); },
         "lists[]"},
        {"created reminder without createdAt", "POST", "/reminders", noCreated,
         [&] { return test::apiFailure(repo->create({.title = QStringLiteral("t")})); }, "createdAt"},
        {"completed reminder as text", "POST", "/reminders/{id}/complete", "done",
         [&] { return test::apiFailure(repo->complete("r1")); }, "reminder"},
        {"list as an array", "PATCH", "/reminder-lists/{id}", boost::json::array{},
         [&] {
             return test::apiFailure(
                 repo->updateList("l1", {QStringLiteral("n"), QStringLiteral("c"), QStringLiteral("i")}));
         },
         "reminderList"},
        {"created list without name", "POST", "/reminder-lists", boost::json::object{{"id", "l1"}},
         [&] {
             // The answer also lacks createdAt and updatedAt, but the message is expected to name
             // "name".
             return test::apiFailure(repo->createList({QStringLiteral("n"), QStringLiteral("c"), QStringLiteral("i")}));
         },
         "name"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Overrides the route before the call is made. Earlier overrides stay in force, so each
        // row has to set the answer it depends on.
        answer(row.method, row.pattern, row.data);
        const ApiException e = row.run();
        EXPECT_EQ(e.code(), QStringLiteral("INVALID_RESPONSE"));
        // The space after the name is part of the check: "items" must be followed by a space, so a
        // message about "items[]" does not satisfy a row that expects "items".
        EXPECT_TRUE(e.message().contains(QStringLiteral("字段 ") + QLatin1String(row.named) + QLatin1Char(' ')))
            << e.message().toStdString();
    }
    // A lenient member read leniently: the same answer shape succeeds.
    answer("POST", "/reminders/{id}/snooze", lowerCase);
    // The text "true" is not converted: the value falls back to false and the rest of the reminder
    // is still read.
    EXPECT_FALSE(runUntil(repo->snooze("r1", 60)).flagged);

    test::FakeService *s = &service;
    // A well-formed error answer keeps the service's own code; it must not be folded into
    // INVALID_RESPONSE.
    service.on("POST", "/reminders/{id}/reopen", [s](const FakeRequest &) {
        return s->error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("提醒不存在"));
    });
    EXPECT_EQ(test::apiFailure(repo->reopen("gone")).code(), QStringLiteral("NOT_FOUND"));
}

// Every call against the service's own routes: each body the client sends is
// accepted and each answer reads with the strict readers, down to the keys
// only validated and a message's snapshot.
class ReminderRepositoryOnServiceTest : public test::FeatureTest {};

// One continuous story against stored state: later counts and orderings depend on the lists and
// reminders made, moved and cleared earlier, so a step inserted or removed midway changes the
// numbers further down.
TEST_F(ReminderRepositoryOnServiceTest, TheServiceTakesWhatIsSentAndAnswersWhatIsRead)
{
    const ReminderRepository repo(api);
    // Flooring to the second and then adding 250123 microseconds gives a fraction that rounding to
    // milliseconds would change: a now of 10:20:30.9 becomes 13:20:30.250123. Three hours ahead
    // keeps the time in the future while the test runs.
    const Instant at = floor<seconds>(Clock::instance().now()) + hours(3) + microseconds(250123);

    const ReminderList work =
        runUntil(repo.createList({QStringLiteral("工作"), QStringLiteral("coral"), QStringLiteral("work")}));
    EXPECT_EQ(work.name, QStringLiteral("工作"));
    EXPECT_EQ(work.color, QStringLiteral("coral"));
    EXPECT_EQ(work.icon, QStringLiteral("work"));
    EXPECT_FALSE(work.isDefault);

    // A reminder made from a message needs a real one to point at, so a second account, a direct
    // conversation with the owner and a posted message have to exist first. The name and text
    // given here come back in the snapshot.
    test::FakeAccount &peer = service.accounts().createAccount(QStringLiteral("peer@example.cn"),
                                                               QStringLiteral("password-1"), QStringLiteral("阿岚"));
    test::FakeChat &chat = test::fakeChat(service);
    const QString conversationId = chat.directBetween(owner->id, peer.id).id;
    const QString messageId = chat.postAs(conversationId, peer.id, QStringLiteral("周五前交周报")).id;

    const ReminderItem full = runUntil(repo.create({.title = QStringLiteral("交周报"),
                                                    .remindAt = at,
                                                    .listId = work.id,
                                                    .notes = QStringLiteral("  周五前 "),
                                                    .priority = ReminderPriority::high,
                                                    .flagged = true,
                                                    .repeatRule = ReminderRepeatRule::daily,
                                                    .sourceConversationId = conversationId,
                                                    .sourceMessageId = messageId}));
    EXPECT_EQ(full.listId, work.id);
    // The client trimmed the notes before sending, so the stored text has no outer spaces.
    EXPECT_EQ(full.notes, QStringLiteral("周五前"));
    EXPECT_EQ(full.priority, ReminderPriority::high);
    EXPECT_TRUE(full.flagged);
    EXPECT_EQ(full.remindAt, at) << "microseconds survive the round trip";
    // Nothing has been snoozed yet, so the next firing is the reminder time itself.
    EXPECT_EQ(full.nextFireAt, at);
    EXPECT_EQ(full.repeatRule, ReminderRepeatRule::daily);
    EXPECT_EQ(full.sourceType, ReminderSourceType::chatMessage);
    // Asserted and not just expected, because the next lines dereference the optional.
    ASSERT_TRUE(full.sourceSnapshot);
    EXPECT_EQ(full.sourceSnapshot->senderName, QStringLiteral("阿岚"));
    EXPECT_EQ(full.sourceSnapshot->preview, QStringLiteral("周五前交周报"));

    // With no source ids given, the reminder is standalone; with no list given, the service picks
    // one.
    const ReminderItem plain = runUntil(repo.create({.title = QStringLiteral("买牛奶")}));
    EXPECT_EQ(plain.sourceType, ReminderSourceType::standalone);
    EXPECT_FALSE(plain.remindAt);
    ASSERT_TRUE(plain.listId) << "a reminder given no list lands in the default one";
    EXPECT_NE(*plain.listId, work.id);
    // Kept now because the update below moves this reminder into the work list, and the default
    // list's id is needed again for the summary and after the deletion.
    const QString defaultListId = *plain.listId;

    ReminderItem changed = runUntil(repo.update(plain.id, {.flagged = true,
                                                           .listId = work.id,
                                                           .title = QStringLiteral("买牛奶和面包"),
                                                           .notes = QStringLiteral(" 两盒 "),
                                                           .priority = ReminderPriority::low,
                                                           .remindAt = at + hours(1),
                                                           .repeatRule = ReminderRepeatRule::weekly}));
    EXPECT_EQ(changed.listId, work.id);
    EXPECT_EQ(changed.title, QStringLiteral("买牛奶和面包"));
    // Updates do not trim, so the outer spaces survive, unlike the notes of the reminder created
    // above.
    EXPECT_EQ(changed.notes, QStringLiteral(" 两盒 "));
    EXPECT_EQ(changed.priority, ReminderPriority::low);
    EXPECT_EQ(changed.remindAt, at + hours(1));
    EXPECT_EQ(changed.repeatRule, ReminderRepeatRule::weekly);
    changed = runUntil(repo.update(plain.id, {.flagged = false}));
    EXPECT_FALSE(changed.flagged);
    EXPECT_EQ(changed.title, QStringLiteral("买牛奶和面包")) << "members not sent are kept";
    EXPECT_EQ(changed.remindAt, at + hours(1));
    // Null clears both members on the service. The call sends flagged as false too, which changes
    // nothing here because the flag was already taken off.
    changed = runUntil(repo.update(plain.id, {.clearNotes = true, .clearRemindAt = true}));
    EXPECT_FALSE(changed.notes);
    EXPECT_FALSE(changed.remindAt);

    // Snoozing does not complete the reminder, so it still counts as pending in the summary.
    EXPECT_TRUE(runUntil(repo.snooze(full.id, 15)).snoozedUntil);
    EXPECT_TRUE(runUntil(repo.complete(plain.id)).completed());
    // Only the plain reminder is completed at this point; it is reopened next, so that both are
    // pending for the listings and counts below.
    EXPECT_EQ(runUntil(repo.list(ReminderViewFilter::completed)).size(), 1);
    EXPECT_FALSE(runUntil(repo.reopen(plain.id)).completed());

    const auto ids = [](const QList<ReminderItem> &items) {
        QStringList out;
        for (const ReminderItem &r : items)
            out << r.id;
        return out;
    };
    // Both reminders are in the work list, so the search is what narrows the result: the other
    // one's title does not contain the text and its notes were cleared.
    EXPECT_EQ(ids(runUntil(repo.list(ReminderViewFilter::all, {.listId = work.id, .q = QStringLiteral(" 周报 ")}))),
              QStringList{full.id});
    // The plain reminder lost its time above, which keeps it out of the scheduled view.
    EXPECT_EQ(ids(runUntil(repo.list(ReminderViewFilter::scheduled, {.limit = 64}))), QStringList{full.id});
    EXPECT_EQ(runUntil(repo.list(std::nullopt)).size(), 2);

    const ReminderSummary summary = runUntil(repo.summary());
    // Two pending reminders, one snoozed and one reopened; the flag remains on the first alone.
    EXPECT_EQ(summary.allPendingCount, 2);
    EXPECT_EQ(summary.flaggedCount, 1);
    ASSERT_EQ(summary.lists.size(), 2);
    // The default list comes first although the work list was created by an explicit call. The
    // work list holds both reminders since the update moved the plain one there.
    EXPECT_EQ(summary.lists[0].id, defaultListId);
    EXPECT_TRUE(summary.lists[0].isDefault);
    EXPECT_EQ(summary.lists[1].pendingCount, 2);

    const ReminderList renamed =
        runUntil(repo.updateList(work.id, {QStringLiteral("工作日程"), QStringLiteral("sky"), QStringLiteral("idea")}));
    EXPECT_EQ(renamed.name, QStringLiteral("工作日程"));
    EXPECT_EQ(renamed.icon, QStringLiteral("idea"));
    // Both reminders are still in this list, so the loop below checks that they moved to the
    // default list and were not deleted with it.
    runUntil(repo.deleteList(work.id));
    for (const ReminderItem &r : runUntil(repo.list(ReminderViewFilter::all)))
        EXPECT_EQ(r.listId, defaultListId) << "the default list takes a deleted list's reminders";
    runUntil(repo.remove(full.id));
    EXPECT_EQ(ids(runUntil(repo.list(ReminderViewFilter::all))), QStringList{plain.id});
}

// Offline the two reads are answered from what was cached for the same path
// and query, without asking the service; a read never cached fails, and every
// write fails read-only.
TEST_F(ReminderRepositoryOnServiceTest, OfflineTheReadsComeFromTheCache)
{
    const ReminderRepository repo(api);
    const ReminderItem made = runUntil(repo.create({.title = QStringLiteral("交周报")}));
    ASSERT_EQ(runUntil(repo.list(ReminderViewFilter::all)).size(), 1);
    ASSERT_EQ(runUntil(repo.summary()).allPendingCount, 1);
    // Makes the service and the cache disagree: the service now has two reminders while the cached
    // answers know one, so the answer of one below can only come from the cache.
    runUntil(repo.create({.title = QStringLiteral("买牛奶")})); // after the answers were cached

    OfflineState::markOffline();
    // Done after going offline, so the zero below covers just the two cached reads.
    service.clearRequests();
    const QList<ReminderItem> cached = runUntil(repo.list(ReminderViewFilter::all));
    ASSERT_EQ(cached.size(), 1);
    EXPECT_EQ(cached[0].id, made.id);
    EXPECT_EQ(runUntil(repo.summary()).allPendingCount, 1);
    EXPECT_EQ(service.requestCount(), 0);

    // With the service stopped, a read that misses the cache cannot be answered. The today view
    // differs from the cached one in its query, which is enough to miss.
    service.stop();
    EXPECT_TRUE(NetworkFailure::isOfflineClass(test::apiFailure(repo.list(ReminderViewFilter::today)).code()))
        << "another query was never cached";
    // The write is refused with its own read-only code, distinct from the connection failures that
    // an uncached read reports.
    EXPECT_EQ(test::apiFailure(repo.complete(made.id)).code(), QStringLiteral("OFFLINE_READ_ONLY"));
}

} // namespace
} // namespace orvane::reminders
