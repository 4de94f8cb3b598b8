/*
 * Checks the four quick reminder times built from a moment, and the reverse step that finds which
 * of them a chosen time belongs to. The expected moments carry a +08:00 offset, so each test pins
 * the zone to Asia/Shanghai before it builds anything; otherwise the clock texts and the fixed
 * hours would change with the machine. The presets come either from a moment passed in or from the
 * process clock, which the manual clock controls. A match is given as an index into the built
 * list, or -1.
 */
#include "features/reminders/application/reminder_quick_preset.h"
#include "support/manual_clock.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

namespace orvane::reminders {
namespace {

using namespace std::chrono_literals;

// Reads a moment written in a test. Text that cannot be parsed fails the test without ending it,
// and a default Instant is returned so that the empty optional is not dereferenced.
Instant instant(const char *iso)
{
    const std::optional<Instant> at = parseIso8601(QString::fromLatin1(iso));
    EXPECT_TRUE(at) << iso;
    return at.value_or(Instant{});
}

// The four quick times in the machine's zone: the third card turns from
// 今晚 to 明天中午 once 20:00 is no more than 20 minutes away, and
// "tomorrow" rolls over the end of a month and of a year.
TEST(ReminderQuickPreset, FourQuickTimesByTheClock)
{
    test::ScopedTimeZone zone("Asia/Shanghai");
    // The first three rows straddle the switch of the third card: at 19:39 there are 21 minutes
    // left to 20:00 and tonight stays, at 19:40 there are exactly 20 and noon of the next day
    // takes its place. At 23:50 the relative presets cross midnight too, to 00:05 and 00:50 on the
    // 8th.
    struct Case {
        const char *now;
        const char *third; // the third card's label
        QStringList times;
        const char *at[4];
    } cases[] = {
        {"2026-03-07T19:39:00+08:00",
         "今晚",
         {"19:54", "20:39", "20:00", "09:00"},
         {"2026-03-07T19:54:00+08:00", "2026-03-07T20:39:00+08:00", "2026-03-07T20:00:00+08:00",
          "2026-03-08T09:00:00+08:00"}},
        {"2026-03-07T19:40:00+08:00",
         "明天中午",
         {"19:55", "20:40", "12:00", "09:00"},
         {"2026-03-07T19:55:00+08:00", "2026-03-07T20:40:00+08:00", "2026-03-08T12:00:00+08:00",
          "2026-03-08T09:00:00+08:00"}},
        {"2026-03-07T19:41:00+08:00",
         "明天中午",
         {"19:56", "20:41", "12:00", "09:00"},
         {"2026-03-07T19:56:00+08:00", "2026-03-07T20:41:00+08:00", "2026-03-08T12:00:00+08:00",
          "2026-03-08T09:00:00+08:00"}},
        {"2026-03-07T23:50:00+08:00",
         "明天中午",
         {"00:05", "00:50", "12:00", "09:00"},
         {"2026-03-08T00:05:00+08:00", "2026-03-08T00:50:00+08:00", "2026-03-08T12:00:00+08:00",
          "2026-03-08T09:00:00+08:00"}},
        {"2026-01-31T10:00:00+08:00",
         "今晚",
         {"10:15", "11:00", "20:00", "09:00"},
         {"2026-01-31T10:15:00+08:00", "2026-01-31T11:00:00+08:00", "2026-01-31T20:00:00+08:00",
          "2026-02-01T09:00:00+08:00"}},
        {"2026-12-31T21:00:00+08:00",
         "明天中午",
         {"21:15", "22:00", "12:00", "09:00"},
         {"2026-12-31T21:15:00+08:00", "2026-12-31T22:00:00+08:00", "2027-01-01T12:00:00+08:00",
          "2027-01-01T09:00:00+08:00"}},
        // Seconds and fractions are kept by the relative presets only.
        {"2026-03-07T08:00:30.250+08:00",
         "今晚",
         {"08:15", "09:00", "20:00", "09:00"},
         {"2026-03-07T08:15:30.250+08:00", "2026-03-07T09:00:30.250+08:00", "2026-03-07T20:00:00+08:00",
          "2026-03-08T09:00:00+08:00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now);
        const QList<ReminderQuickPreset> presets = ReminderQuickPreset::build(instant(c.now));
        // The loop below reads four entries by index, so a wrong count has to stop the test here.
        ASSERT_EQ(presets.size(), 4);
        QStringList labels, times;
        for (int i = 0; i < 4; ++i) {
            labels << presets[i].label;
            times << presets[i].timeText;
            EXPECT_EQ(presets[i].at, instant(c.at[i])) << i;
        }
        EXPECT_EQ(labels, (QStringList{QStringLiteral("15 分钟后"), QStringLiteral("1 小时后"),
                                       QString::fromUtf8(c.third), QStringLiteral("明早")}));
        EXPECT_EQ(times, c.times);
    }
}

TEST(ReminderQuickPreset, BuildsFromTheProcessClock)
{
    test::ScopedTimeZone zone("Asia/Shanghai");
    test::ManualClock clock;
    // Ten minutes before midnight, so that both the text and the date of the first preset depend
    // on the clock that was set.
    clock.setWallTime(instant("2026-03-07T23:50:00+08:00"));
    const QList<ReminderQuickPreset> presets = ReminderQuickPreset::build();
    ASSERT_EQ(presets.size(), 4);
    EXPECT_EQ(presets[0].timeText, QStringLiteral("00:05"));
    EXPECT_EQ(presets[0].at, instant("2026-03-08T00:05:00+08:00"));
}

// A remind time matches a preset while the whole minutes between them are
// -1, 0 or 1 (truncated toward zero); the first such preset wins.
TEST(ReminderQuickPreset, MatchesWithinAWholeMinute)
{
    test::ScopedTimeZone zone("Asia/Shanghai");
    const QList<ReminderQuickPreset> presets = ReminderQuickPreset::build(instant("2026-03-07T10:00:00+08:00"));
    // The one-hour preset, 11:00, is the base of the offsets: 119.999999 s truncates to 1 minute
    // and matches, 120 s gives 2 and does not.
    const Instant hour = presets[1].at;
    struct Case {
        const char *what;
        std::optional<Instant> remindAt;
        int index;
    } cases[] = {
        {"none", std::nullopt, -1},
        {"exactly", hour, 1},
        {"+90 s", hour + 90s, 1},
        {"+119.999 s", hour + 119'999'999us, 1},
        {"+2 min", hour + 2min, -1},
        {"-61 s", hour - 61s, 1},
        {"-120 s", hour - 120s, -1},
        {"tonight", instant("2026-03-07T20:00:40+08:00"), 2},
        {"no preset near", instant("2026-03-07T15:00:00+08:00"), -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matchReminderPreset(presets, c.remindAt), c.index) << c.what;
    // Without presets even a set time has nothing to match.
    EXPECT_EQ(matchReminderPreset({}, hour), -1);
}

} // namespace
} // namespace orvane::reminders
