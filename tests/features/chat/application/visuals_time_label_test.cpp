/*
 * Checks the label an instant gets relative to now: the clock time on the same day, 昨天 for the day
 * before, then month and day within the year, and the full date before that. Cases are written as
 * local wall-clock numbers, so the time zone is switched first and the numbers are turned into
 * instants inside it.
 */
#include "features/chat/application/visuals/conversation_time_label.h"
#include "support/scoped_time_zone.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>

namespace orvane::chat {
namespace {

// The instant of a local wall-clock time in the current TZ.
Instant local(int y, int mo, int d, int h, int mi)
{
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // Lets mktime work out whether daylight saving applies. With 0, 10:00 on 1 April in Berlin
    // would come out an hour late.
    tm.tm_isdst = -1;
    const std::time_t t = mktime(&tm);
    return Instant{std::chrono::seconds(t)};
}

struct Case {
    const char *what;
    // Year, month, day, hour and minute, in the order local() takes them.
    int now[5];
    int time[5];
    const char *expected;
};

void check(const char *zone, std::initializer_list<Case> cases)
{
    orvane::test::ScopedTimeZone tz(zone);
    for (const Case &c : cases) {
        const Instant now = local(c.now[0], c.now[1], c.now[2], c.now[3], c.now[4]);
        const Instant time = local(c.time[0], c.time[1], c.time[2], c.time[3], c.time[4]);
        EXPECT_EQ(conversationTimeLabel(time, now), QString::fromUtf8(c.expected)) << zone << ": " << c.what;
    }
}

TEST(ConversationTimeLabel, ReadsTodayYesterdayThisYearAndEarlier)
{
    // Days must be local ones. In Shanghai, 00:10 on 9 March and 23:59 the evening before fall on
    // the same UTC day, yet the label is 昨天. Yesterday also wins over the change of year: 31
    // December seen from 1 January.
    for (const char *zone : {"UTC", "Asia/Shanghai", "America/Los_Angeles", "Pacific/Auckland"}) {
        check(zone, {
                        {"earlier today", {2024, 3, 9, 18, 0}, {2024, 3, 9, 9, 5}, "09:05"},
                        {"a few minutes ahead", {2024, 3, 9, 18, 0}, {2024, 3, 9, 18, 7}, "18:07"},
                        {"just before midnight yesterday", {2024, 3, 9, 0, 10}, {2024, 3, 8, 23, 59}, "昨天"},
                        {"two days ago", {2024, 3, 9, 18, 0}, {2024, 3, 7, 9, 0}, "3/7"},
                        {"last year", {2024, 3, 9, 18, 0}, {2023, 12, 31, 12, 0}, "2023/12/31"},
                        {"new year's day: 31 December", {2024, 1, 1, 8, 0}, {2023, 12, 31, 22, 0}, "昨天"},
                        {"new year's day: 30 December", {2024, 1, 1, 8, 0}, {2023, 12, 30, 22, 0}, "2023/12/30"},
                    });
    }
}

TEST(ConversationTimeLabel, CountsCalendarDaysAcrossDaylightSavingChanges)
{
    // The day before "now" is 23 hours long (clocks went forward): still yesterday.
    check("Europe/Berlin", {
                               {"after spring forward", {2024, 4, 1, 10, 0}, {2024, 3, 31, 12, 0}, "昨天"},
                               {"the short day itself", {2024, 3, 31, 10, 0}, {2024, 3, 30, 23, 30}, "昨天"},
                               {"two days across it", {2024, 4, 1, 10, 0}, {2024, 3, 30, 12, 0}, "3/30"},
                               {"after fall back", {2024, 10, 28, 0, 30}, {2024, 10, 27, 23, 0}, "昨天"},
                           });
    // From 00:30 on 3 November to 00:05 on the 4th, 24 h 35 min pass, though the wall clocks
    // differ by only 23 h 35 min.
    check("America/New_York", {
                                  {"after spring forward", {2024, 3, 11, 9, 0}, {2024, 3, 10, 20, 0}, "昨天"},
                                  {"same day after the change", {2024, 3, 10, 20, 0}, {2024, 3, 10, 1, 30}, "01:30"},
                                  {"after fall back", {2024, 11, 4, 0, 5}, {2024, 11, 3, 0, 30}, "昨天"},
                              });
}

} // namespace
} // namespace orvane::chat
