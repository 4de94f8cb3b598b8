// The shared schedule texts under a set time zone: the label of a run time
// and the starting rule of a new schedule, read on the injectable clock.
#include "core/time/iso8601.h"
#include "features/schedules/application/list/schedule_list_controller.h"
#include "features/tasks/api/schedule_texts.h"
#include "support/manual_clock.h"
#include "support/scoped_time_zone.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::schedules;

// The card's fields by name, as QML reads them.
QVariantMap textsCardMap(const ScheduleCard &card)
{
    // The card is a gadget, not a QObject, so its properties are read with readOnGadget from the
    // object's address. Starting at propertyOffset takes in the properties ScheduleCard declares
    // itself.
    QVariantMap map;
    const QMetaObject &meta = ScheduleCard::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        map.insert(QString::fromLatin1(meta.property(i).name()), meta.property(i).readOnGadget(&card));
    return map;
}

Instant at(const char *iso)
{
    // The text must be valid ISO 8601, since the parsed result is unwrapped without a check.
    return parseIso8601(QString::fromLatin1(iso)).value();
}

Clock::TimePoint wall(const char *iso)
{
    // The cast is explicit because an Instant and the clock may count in different units, and a
    // time point does not convert implicitly to a coarser one.
    return std::chrono::time_point_cast<Clock::TimePoint::duration>(at(iso));
}

TEST(ScheduleTexts, TimeLabelInLocalTime)
{
    // The two times are UTC texts, and the label is what a reader in the given zone should see.
    struct Case {
        const char *zone;
        const char *now;
        const char *time;
        const char *label;
    };
    // The year is left out when the run falls in the same local year as now. In Shanghai, eight
    // hours ahead of UTC, 01:00Z on 5 March reads 09:00 without a year, while a run in December
    // 2025 seen from March 2026 carries it.
    const std::vector<Case> cases = {
        {"Asia/Shanghai", "2026-03-01T02:00:00Z", "2026-03-05T01:00:00Z", "3月5日 周四 09:00"},
        {"Asia/Shanghai", "2026-03-01T02:00:00Z", "2025-12-30T01:00:00Z", "2025年12月30日 周二 09:00"},
        // A UTC time is shown in local time: Shanghai's Thursday 09:00 is Wednesday evening in New York.
        {"America/New_York", "2026-03-01T02:00:00Z", "2026-03-05T01:00:00Z", "3月4日 周三 20:00"},
        {"UTC", "2026-03-01T02:00:00Z", "2026-03-08T01:00:00Z", "3月8日 周日 01:00"},
        // The year follows the local calendar: New Year's Eve in New York is already 2027 in UTC.
        {"America/New_York", "2026-12-31T12:00:00Z", "2027-01-01T03:30:00Z", "12月31日 周四 22:30"},
        {"Asia/Shanghai", "2026-12-31T12:00:00Z", "2027-01-01T03:30:00Z", "2027年1月1日 周五 11:30"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time);
        // Zone and clock are in place before the label is made and live for one pass of the loop,
        // since the label function takes neither as an argument.
        ScopedTimeZone zone(c.zone);
        ManualClock clock(wall(c.now));
        EXPECT_EQ(scheduleTimeLabel(at(c.time)).toStdString(), std::string(c.label));
    }
}

TEST(ScheduleTexts, DefaultRuleIsWeeklyOnTodayAtNine)
{
    // Weekdays count from 1 for Monday to 7 for Sunday.
    struct Case {
        const char *zone;
        const char *now;
        int weekday;
    };
    // The weekday is that of the local date, not the UTC one. New York is five hours behind in
    // early March, so 03:00Z on Thursday the 5th is 22:00 on Wednesday the 4th, which gives 3.
    const std::vector<Case> cases = {
        {"Asia/Shanghai", "2026-03-01T02:00:00Z", 7},    // Sunday
        {"Asia/Shanghai", "2026-03-01T17:00:00Z", 1},    // already Monday 01:00 in Shanghai
        {"UTC", "2026-03-01T17:00:00Z", 7},              // still Sunday in UTC
        {"America/New_York", "2026-03-05T03:00:00Z", 3}, // Wednesday evening
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now);
        ScopedTimeZone zone(c.zone);
        ManualClock clock(wall(c.now));
        const ScheduleRule rule = defaultScheduleRule();
        EXPECT_EQ(rule.type, ScheduleRuleType::weekly);
        // A single weekday is chosen, so the starting rule is already a complete weekly rule.
        EXPECT_EQ(rule.weekdays, QList<int>{c.weekday});
        EXPECT_EQ(rule.time(), QStringLiteral("09:00"));
        // The fields of the other rule types hold neutral values. If the type changes to a weekday
        // of the month, nth 1 and weekday 1 mean the first Monday. The field weekday is separate
        // from the list weekdays.
        EXPECT_TRUE(rule.days.isEmpty());
        EXPECT_EQ(rule.nth, 1);
        EXPECT_EQ(rule.weekday, 1);
    }
}

TEST(ScheduleTexts, PausedSentencesAndRuns)
{
    EXPECT_EQ(schedulePausedSentence("BLUEPRINT_NOT_FOUND"), QStringLiteral("所用蓝图已不可用，计划已自动暂停。"));
    EXPECT_EQ(schedulePausedSentence("ORVANE_NOT_FOUND"), QStringLiteral("岚驿已不可用，计划已停止。"));
    EXPECT_EQ(schedulePausedSentence("AUTH_PERMISSION_DENIED"),
              QStringLiteral("创建者已不能在本岚驿发布任务，计划已自动暂停。请重新启用或交由其他管理员创建。"));
    // A code without a sentence of its own falls back to the general one and is not shown raw.
    EXPECT_EQ(schedulePausedSentence("RATE_LIMITED"), QStringLiteral("计划已暂停。"));

    struct Case {
        const char *status;
        // Optional, so that a run without a code and a run with an empty code can be told apart.
        // Both must read as an unknown reason.
        std::optional<QString> code;
        const char *subtitle;
        ScheduleRunTone tone;
    };
    // For a failed run the subtitle is a prefix plus the paused sentence of its code, so an
    // unknown code ends in the general sentence. A status outside the known three is shown as it
    // came, with the tone "other".
    const std::vector<Case> cases = {
        {"PUBLISHED", std::nullopt, "已发布", ScheduleRunTone::published},
        {"SKIPPED", std::nullopt, "已跳过：服务暂停期间错过", ScheduleRunTone::skipped},
        {"FAILED", std::nullopt, "发布失败：未知原因", ScheduleRunTone::failed},
        {"FAILED", QString(), "发布失败：未知原因", ScheduleRunTone::failed},
        {"FAILED", QStringLiteral("SOMETHING_ELSE"), "发布失败：计划已暂停。", ScheduleRunTone::failed},
        {"FAILED", QStringLiteral("BLUEPRINT_NOT_FOUND"), "发布失败：所用蓝图已不可用，计划已自动暂停。",
         ScheduleRunTone::failed},
        {"QUEUED", std::nullopt, "QUEUED", ScheduleRunTone::other},
    };
    for (const Case &c : cases) {
        ScheduleRun run;
        run.status = QString::fromLatin1(c.status);
        run.errorCode = c.code;
        EXPECT_EQ(scheduleRunSubtitle(run).toStdString(), std::string(c.subtitle));
        EXPECT_EQ(scheduleRunTone(run), c.tone) << c.status;
    }
}

TEST(ScheduleTexts, CardData)
{
    ScopedTimeZone zone("Asia/Shanghai");
    // The clock stands in the year of the next run used below, so the expected label has no year.
    ManualClock clock(wall("2026-03-01T02:00:00Z"));
    // Makes a fresh base record with a name and a rule text. A case changes just what it is about,
    // and the last one uses the base as it is.
    auto schedule = [] {
        TaskSchedule s;
        s.id = QStringLiteral("s1");
        s.name = QStringLiteral("周会");
        s.ruleText = QStringLiteral("每周四 09:00");
        return s;
    };
    // The items stay empty: the card shows how many there are, not what they hold.
    ScheduleTemplate three;
    three.items.resize(3);

    struct Case {
        const char *name;
        TaskSchedule schedule;
        const char *source;
        const char *status;
        const char *tone;
    };
    std::vector<Case> cases;
    {
        TaskSchedule s = schedule();
        s.enabled = true;
        // It takes both the enabled flag and a next run to show the time. The case after this one
        // is enabled but has no next run, and reads as paused.
        s.nextRunAt = at("2026-03-05T01:00:00Z");
        s.blueprintId = QStringLiteral("b1");
        s.blueprintTitle = QStringLiteral("例行检查");
        cases.push_back({"enabled with a next run", s, "例行检查", "下次发布：3月5日 周四 09:00", "success"});
    }
    {
        TaskSchedule s = schedule();
        s.enabled = true;
        s.scheduleTemplate = three;
        cases.push_back({"enabled without a next run", s, "3 个条目", "已暂停", "muted"});
    }
    {
        TaskSchedule s = schedule();
        // A reason turns the plain paused text into its own sentence and the tone into a warning.
        // With neither blueprint nor template, the source text counts zero entries.
        s.pausedReason = QStringLiteral("BLUEPRINT_NOT_FOUND");
        cases.push_back({"paused by the service", s, "0 个条目", "所用蓝图已不可用，计划已自动暂停。", "warning"});
    }
    cases.push_back({"paused by hand", schedule(), "0 个条目", "已暂停", "muted"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are the same for all the cases, since source, status and tone are what varies
        // here.
        const QVariantMap card = textsCardMap(scheduleCardData(c.schedule, true, false, true));
        EXPECT_EQ(card["sourceText"].toString().toStdString(), std::string(c.source));
        EXPECT_EQ(card["statusText"].toString().toStdString(), std::string(c.status));
        // Tones are compared by key name, so reordering the enum does not break the table. A value
        // without a key gives a null pointer, which must not reach std::string; the line below
        // puts an empty text in its place.
        const char *tone = QMetaEnum::fromType<ScheduleCard::Tone>().valueToKey(card["statusTone"].toInt());
        EXPECT_EQ(std::string(tone ? tone : ""), std::string(c.tone));
        // The border follows the tone: of the four cases, just the one with the warning tone has
        // it.
        EXPECT_EQ(card["warningBorder"].toBool(), std::string(c.tone) == "warning");
    }

    TaskSchedule urgent = schedule();
    urgent.priority = TaskPriority::urgent;
    // Two ids become a head count, "2 人". With no assignees the text is empty and not a zero
    // count, as the last check shows.
    urgent.assigneeIds = {QStringLiteral("u1"), QStringLiteral("u2")};
    QVariantMap card = textsCardMap(scheduleCardData(urgent, false, true, false));
    EXPECT_TRUE(card["urgent"].toBool());
    EXPECT_EQ(card["assigneesText"].toString(), QStringLiteral("2 人"));
    EXPECT_FALSE(card["mayToggle"].toBool());
    EXPECT_FALSE(card["tappable"].toBool());
    EXPECT_TRUE(textsCardMap(scheduleCardData(schedule(), true, false, true))["assigneesText"].toString().isEmpty());
}

} // namespace
} // namespace orvane::test
