// Schedule records, the recurrence rule's JSON form and Chinese description,
// and the schedule repository against the fake service.
#include "features/feature_fixture.h"
#include "features/tasks/api/schedule_repository.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// Builds a rule at 09:00. Every field is set whatever the type, so a test can hand a rule values
// its type does not use and see them ignored.
ScheduleRule rule(ScheduleRuleType type, QList<int> weekdays = {}, QList<int> days = {}, int nth = 1, int weekday = 1)
{
    ScheduleRule r;
    r.type = type;
    r.hour = 9;
    r.minute = 0;
    r.weekdays = std::move(weekdays);
    r.days = std::move(days);
    r.nth = nth;
    r.weekday = weekday;
    return r;
}

TEST(ScheduleModels, RuleJsonAndDescription)
{
    // One rule with its expected JSON and its expected Chinese description.
    struct Case {
        ScheduleRule rule;
        const char *json;
        const char *description;
    };
    // The JSON carries the fields its type uses: the daily rule drops the weekdays 1 and 2 it was
    // given. Lists are written in ascending order, so 15, -1, 1 becomes -1, 1, 15, and as -1 means
    // the last day of the month, the description names that day first.
    const std::vector<Case> cases = {
        {rule(ScheduleRuleType::daily, {1, 2}), R"({"type":"DAILY","time":"09:00"})", "每天 09:00"},
        {rule(ScheduleRuleType::weekly, {3, 1}), R"({"type":"WEEKLY","time":"09:00","weekdays":[1,3]})",
         "每周一、三 09:00"},
        {rule(ScheduleRuleType::monthlyDay, {}, {15, -1, 1}),
         R"({"type":"MONTHLY_DAY","time":"09:00","days":[-1,1,15]})", "每月最后一天、1日、15日 09:00"},
        {rule(ScheduleRuleType::monthlyNthWeekday, {}, {}, -1, 5),
         R"({"type":"MONTHLY_NTH_WEEKDAY","time":"09:00","nth":-1,"weekday":5})", "每月最后一个周五 09:00"},
        {rule(ScheduleRuleType::monthlyNthWeekday, {}, {}, 2, 3),
         R"({"type":"MONTHLY_NTH_WEEKDAY","time":"09:00","nth":2,"weekday":3})", "每月第二个周三 09:00"},
        // Outside the numeral table: a neutral text, never a read past its end.
        {rule(ScheduleRuleType::weekly, {0, 8, 2}), R"({"type":"WEEKLY","time":"09:00","weekdays":[0,2,8]})",
         "每周二 09:00"},
        {rule(ScheduleRuleType::monthlyNthWeekday, {}, {}, 0, 8),
         R"({"type":"MONTHLY_NTH_WEEKDAY","time":"09:00","nth":0,"weekday":8})", "每月 09:00"},
        {rule(ScheduleRuleType::monthlyNthWeekday, {}, {}, 5, 1),
         R"({"type":"MONTHLY_NTH_WEEKDAY","time":"09:00","nth":5,"weekday":1})", "每月 09:00"},
    };
    for (const Case &c : cases) {
        // The serialized text is compared as a whole, so the order of the keys counts too. Numbers
        // out of range are still written as they are: 0 and 8 stay in the weekdays although the
        // description leaves them out.
        EXPECT_EQ(boost::json::serialize(c.rule.toJson()), std::string(c.json));
        EXPECT_EQ(c.rule.description().toStdString(), std::string(c.description));
    }
    ScheduleRule t = rule(ScheduleRuleType::daily);
    t.minute = 5;
    // The minute is padded to two digits, so 5 gives 09:05.
    EXPECT_EQ(t.time(), QStringLiteral("09:05"));
    // A weekly rule needs at least one weekday. The nth-weekday rule is already valid with the
    // helper's defaults, the first Monday.
    EXPECT_FALSE(rule(ScheduleRuleType::weekly).isValid());
    EXPECT_TRUE(rule(ScheduleRuleType::monthlyNthWeekday).isValid());

    // An empty result means the record could be read. Apart from type and time the reader is
    // lenient: a missing nth or weekday becomes 1, a list that is not an array becomes empty, and
    // entries that are not whole numbers are dropped, so 1, "2", 3.0 leaves 1 and 3.
    EXPECT_TRUE(readFailure(R"({"type":"MONTHLY_NTH_WEEKDAY","time":"8:30","weekdays":"x","days":[1,"2",3.0]})",
                            &ScheduleRule::fromJson,
                            [](const ScheduleRule &r) {
                                EXPECT_EQ(r.nth, 1);
                                EXPECT_EQ(r.weekday, 1);
                                // An hour of one digit is accepted on reading, and the description
                                // pads it again to 08:30.
                                EXPECT_EQ(r.hour, 8);
                                EXPECT_EQ(r.days, (QList<int>{1, 3}));
                                EXPECT_TRUE(r.weekdays.isEmpty());
                                EXPECT_EQ(r.description(), QStringLiteral("每月第一个周一 08:30"));
                            })
                    .isEmpty());
    // The time needs its colon and needs digits. A failure names the field, so a bad answer can be
    // traced to it.
    EXPECT_TRUE(readFailure(R"({"type":"DAILY","time":"0900"})", &ScheduleRule::fromJson).contains("rule.time"));
    EXPECT_TRUE(readFailure(R"({"type":"DAILY","time":"aa:bb"})", &ScheduleRule::fromJson).contains("rule.time"));
    EXPECT_TRUE(
        readFailure(R"({"type":"HOURLY","time":"09:00"})", &ScheduleRule::fromJson).contains("未知的周期类型：HOURLY"));
    // A missing type is refused like an unknown one. The huge nth, far beyond an int, does not
    // change which failure is reported.
    EXPECT_TRUE(readFailure(R"({"time":"09:00","nth":1e300})", &ScheduleRule::fromJson).contains("未知的周期类型"));
}

// The record mixes in values of the wrong kind: a null title, a number among the ids and a text
// where a boolean belongs. It also has no blueprint, no template and no flag for edits by others.
const char *kSchedule =
    R"({"id":"s1","orvaneId":"o1","name":"周会","taskTitle":null,"assigneeIds":["u1",7],)"
    R"("rule":{"type":"DAILY","time":"09:00"},"ruleText":"每天 09:00","enabled":true,"version":3,)"
    R"("capabilities":{"canManage":"yes"},"timezone":"Asia/Shanghai","createdBy":{"displayName":"A"},)"
    R"("upcoming":["2026-03-02T01:00:00Z"]})";

TEST(ScheduleModels, ScheduleRecord)
{
    // The record is read in spite of these values. Without a task title the display title falls
    // back to the name, the number 7 becomes the text "7", and "yes" is not a boolean, so managing
    // stays off.
    EXPECT_TRUE(readFailure(kSchedule, &TaskSchedule::fromJson, [](const TaskSchedule &s) {
                    EXPECT_FALSE(s.blueprintId);
                    EXPECT_FALSE(s.scheduleTemplate);
                    EXPECT_EQ(s.displayTitle(), QStringLiteral("周会"));
                    EXPECT_EQ(s.assigneeIds, (QStringList{"u1", "7"}));
                    EXPECT_FALSE(s.canManage);
                    EXPECT_FALSE(s.allowOtherMembersEdit);
                }).isEmpty());
    std::string bad = kSchedule;
    // 20 is the length of the replaced time text. The text must occur in the constant: if find
    // missed, replace would throw for a position past the end.
    bad.replace(bad.find("2026-03-02T01:00:00Z"), 20, "soon");
    // One bad entry fails the whole record. The brackets in the message say that the fault lies in
    // an element of the list.
    EXPECT_TRUE(readFailure(bad, &TaskSchedule::fromJson).contains("schedule.upcoming[]"));

    // Priority, assignees, time zone and the enabled flag are left unset, so the expected text
    // also pins their defaults. There is no key for a template when a blueprint is used.
    ScheduleDraft draft;
    draft.name = QStringLiteral("周会");
    draft.blueprintId = QStringLiteral("b1");
    draft.taskTitle = QStringLiteral("周会");
    draft.rule = rule(ScheduleRuleType::daily);
    EXPECT_EQ(
        boost::json::serialize(draft.toJson()),
        R"({"name":"周会","blueprintId":"b1","taskTitle":"周会","assigneeIds":[],"priority":"NORMAL",)"
        R"("allowOtherMembersEdit":false,"rule":{"type":"DAILY","time":"09:00"},"timezone":"Asia/Shanghai","enabled":true})");
}

// Runs the repository against the fake service with the demo data of one owner. The API client,
// the service and the owner come from the base fixture.
class ScheduleRepositoryTest : public FeatureTest {
protected:
    void SetUp() override
    {
        // The base has to be set up first, because the lines below use its client, service and
        // owner.
        FeatureTest::SetUp();
        repo = std::make_shared<ScheduleRepository>(api);
        // Seeding comes before the ids are read: the owner's first space and the first blueprint
        // are taken from the seeded data.
        service.store().seedDemo(*owner);
        spaceId = service.store().spacesOf(owner->id).first()->id;
        blueprintId = service.store().blueprints().first().id;
    }
    // Returns a new valid draft on each call, set to the last day of the month, so a test can
    // change its copy freely.
    ScheduleDraft draft() const
    {
        ScheduleDraft d;
        d.name = QStringLiteral("月底结账");
        d.blueprintId = blueprintId;
        d.taskTitle = QStringLiteral("月底结账");
        d.rule = rule(ScheduleRuleType::monthlyDay, {}, {-1});
        return d;
    }
    std::shared_ptr<ScheduleRepository> repo;
    QString spaceId;
    QString blueprintId;
};

TEST_F(ScheduleRepositoryTest, ListCreateUpdateDeleteForgetTheList)
{
    const QString list = "/orvanes/" + spaceId + "/schedules";
    EXPECT_EQ(runUntil(repo->list(spaceId)).size(), 3);
    // The event loop runs on for a moment after the answer before the kept list is looked at.
    runFor(20);
    ASSERT_TRUE(repo->peekList(spaceId));

    const TaskSchedule created = runUntil(repo->create(spaceId, draft()));
    EXPECT_EQ(last().method, QByteArray("POST"));
    EXPECT_EQ(last().path, list);
    // A successful create drops the kept list, which no longer matches the service. Keeping it
    // would show a list without the new schedule.
    EXPECT_FALSE(repo->peekList(spaceId));
    EXPECT_EQ(created.ruleText, QStringLiteral("每月最后一天 09:00"));
    EXPECT_TRUE(created.nextRunAt);

    // The list is fetched again so that there is something to forget. Without this the check after
    // the update would hold for the wrong reason.
    runUntil(repo->list(spaceId));
    runFor(20);
    // With no draft the request carries the version and the switch alone, so pausing a schedule
    // cannot overwrite its other fields.
    const TaskSchedule paused = runUntil(repo->update(spaceId, created.id, created.version, std::nullopt, false));
    EXPECT_EQ(bodyText(last()), "{\"expectedVersion\":" + std::to_string(created.version) + ",\"enabled\":false}");
    EXPECT_FALSE(paused.enabled);
    EXPECT_FALSE(repo->peekList(spaceId));

    // Draft and argument disagree on purpose: the draft says enabled, the argument says not, and
    // the argument wins in the body.
    ScheduleDraft enabledDraft = draft();
    enabledDraft.enabled = true;
    // The version comes from the answer to the last update, since the service has moved on from
    // the one returned by create.
    runUntil(repo->update(spaceId, created.id, paused.version, enabledDraft, false));
    const auto body = boost::json::parse(last().body.toStdString()).as_object();
    EXPECT_EQ(body.at("enabled"), boost::json::value(false));
    EXPECT_EQ(body.begin()->key(), "expectedVersion");

    // After two changes version 1 is out of date, so the service refuses the update instead of
    // overwriting newer data.
    EXPECT_EQ(apiFailure(repo->update(spaceId, created.id, 1, std::nullopt, true)).code(),
              QStringLiteral("SCHEDULE_VERSION_CONFLICT"));
    runUntil(repo->deleteSchedule(spaceId, created.id));
    EXPECT_EQ(last().method, QByteArray("DELETE"));
    // Deleting the same schedule again is an error and not a silent success.
    EXPECT_EQ(apiFailure(repo->deleteSchedule(spaceId, created.id)).code(), QStringLiteral("SCHEDULE_NOT_FOUND"));
}

TEST_F(ScheduleRepositoryTest, PreviewRunsAndMalformedAnswers)
{
    // The request names the time zone and a count of five by itself; the caller gives just the
    // space and the rule.
    const QList<Instant> upcoming = runUntil(repo->preview(spaceId, rule(ScheduleRuleType::weekly, {1})));
    EXPECT_EQ(bodyText(last()),
              R"({"rule":{"type":"WEEKLY","time":"09:00","weekdays":[1]},"timezone":"Asia/Shanghai","count":5})");
    // The answer must hold all five times, and they must come in ascending order.
    ASSERT_EQ(upcoming.size(), 5);
    EXPECT_TRUE(std::is_sorted(upcoming.begin(), upcoming.end()));
    // A weekly rule without weekdays never runs. It gives an error, not an empty preview.
    EXPECT_EQ(apiFailure(repo->preview(spaceId, rule(ScheduleRuleType::weekly))).code(),
              QStringLiteral("SCHEDULE_INVALID"));

    const QString id = service.store().schedules().first().id;
    // The run is appended to the store directly, as no request creates one. With the three seeded
    // runs this makes four, and the new one is expected last.
    service.store().schedules().first().runs.append(
        {Clock::instance().now(), QStringLiteral("FAILED"), QStringLiteral("BLUEPRINT_NOT_FOUND"), std::nullopt});
    const QList<ScheduleRun> runs = runUntil(repo->runs(spaceId, id));
    ASSERT_EQ(runs.size(), 4);
    EXPECT_EQ(runs.last().errorCode, QStringLiteral("BLUEPRINT_NOT_FOUND"));

    // Malformed answers are reported as INVALID_RESPONSE, naming the shape.
    service.on("GET", QStringLiteral("/orvanes/{id}/schedules"),
               [&](const FakeRequest &) { return service.ok(boost::json::object()); });
    const ApiException list = apiFailure(repo->list(spaceId));
    EXPECT_EQ(list.code(), QStringLiteral("INVALID_RESPONSE"));
    // The empty object has no list, and the message names the key that was expected.
    EXPECT_TRUE(list.message().contains("schedules"));
    runFor(20);
    // An answer that could not be read must not be kept as the space's list.
    EXPECT_FALSE(repo->peekList(spaceId));
    service.on("POST", QStringLiteral("/orvanes/{id}/schedules/preview"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse(R"({"upcoming":["later"]})")); });
    EXPECT_TRUE(apiFailure(repo->preview(spaceId, rule(ScheduleRuleType::daily))).message().contains("upcoming[]"));
}

TEST_F(ScheduleRepositoryTest, TheServiceRefusesBadRulesAndNonManagers)
{
    struct Case {
        const char *name;
        ScheduleRule rule;
    };
    // One wrong value is enough, as in the weekday list 1 and 8. A fifth weekday is refused
    // although some months have one.
    const std::vector<Case> cases = {
        {"a weekday past Sunday", rule(ScheduleRuleType::weekly, {1, 8})},
        {"a day past the 31st", rule(ScheduleRuleType::monthlyDay, {}, {32})},
        {"a fifth weekday of the month", rule(ScheduleRuleType::monthlyNthWeekday, {}, {}, 5, 1)},
        {"weekday zero", rule(ScheduleRuleType::monthlyNthWeekday, {}, {}, 1, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(apiFailure(repo->preview(spaceId, c.rule)).code(), QStringLiteral("SCHEDULE_INVALID"));
        // Only the rule differs from a draft the service accepts, so the refusal must come from
        // the rule.
        ScheduleDraft d = draft();
        d.rule = c.rule;
        EXPECT_EQ(apiFailure(repo->create(spaceId, d)).code(), QStringLiteral("SCHEDULE_INVALID"));
    }
    // The counterpart to the refused rules: -1 for the last one and 7 for Sunday are the ends of
    // the allowed range, and the preview is complete.
    EXPECT_EQ(runUntil(repo->preview(spaceId, rule(ScheduleRuleType::monthlyNthWeekday, {}, {}, -1, 7))).size(), 5);

    // Another time zone than the one schedules run in.
    auto body = ScheduleRepository::previewBody(rule(ScheduleRuleType::daily));
    // The repository fills in the zone itself, so its body is altered here and posted through the
    // client directly.
    body["timezone"] = "Europe/Berlin";
    EXPECT_EQ(apiFailure(api->post(QStringLiteral("/orvanes/") + spaceId + QStringLiteral("/schedules/preview"),
                                   boost::json::value(body)))
                  .code(),
              QStringLiteral("SCHEDULE_INVALID"));

    // A member may read schedules but neither create nor change them.
    FakeAccount &member = account("m@example.cn", "成员");
    // The account joins the space before it signs in, so what follows tests a member's rights and
    // not those of a stranger.
    service.store().addMember(*service.store().space(spaceId), member.id, QStringLiteral("MEMBER"), member.displayName);
    signInAs(member);
    const QList<TaskSchedule> seen = runUntil(repo->list(spaceId));
    // The list must not be empty, since its first entry is used below.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen.first().canManage);
    EXPECT_EQ(apiFailure(repo->create(spaceId, draft())).code(), QStringLiteral("AUTH_PERMISSION_DENIED"));
    // The version sent is the current one, so the refusal is about permission and not a version
    // conflict.
    EXPECT_EQ(apiFailure(repo->update(spaceId, seen.first().id, seen.first().version, std::nullopt, false)).code(),
              QStringLiteral("AUTH_PERMISSION_DENIED"));
    // The store is checked as well: the refused update must not have paused the schedule.
    EXPECT_TRUE(service.store().schedules().first().enabled);
}

} // namespace
