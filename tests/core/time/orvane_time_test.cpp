/*
 * Checks that the display formats show an instant in the current local zone, to the minute. The
 * fixture sets UTC+8, and one test switches to New York to show that the output follows the zone.
 * The last test compares the precise and full formats across all four-digit years from 1000.
 */
#include "core/time/orvane_time.h"

#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono;

namespace {

// The result is dereferenced unchecked, so pass only text that the reader accepts.
Instant at(const char *iso)
{
    return *parseIso8601(std::string_view(iso));
}

class OrvaneTimeTest : public ::testing::Test {
protected:
    ScopedTimeZone zone{"Asia/Shanghai"};
};

// Seconds are dropped, not rounded: 23:59:59.999999 local stays 23:59. Month and day have no
// leading zero in the short form, but the hour does.
TEST_F(OrvaneTimeTest, FormatsInTheLocalZone)
{
    struct Case {
        const char *instant;
        const char *monthDayMinute, *hourMinute, *preciseAndFull;
    };
    const Case cases[] = {
        // UTC 23:30 on the last day of the year is already the next year in UTC+8.
        {"2026-12-31T23:30:00Z", "1月1日 07:30", "07:30", "2027-01-01 07:30"},
        {"2026-03-07T09:05:00+08:00", "3月7日 09:05", "09:05", "2026-03-07 09:05"},
        // Local midnight is 00:00, never 24:00.
        {"2026-03-06T16:00:00Z", "3月7日 00:00", "00:00", "2026-03-07 00:00"},
        {"2026-10-20T15:59:59.999999Z", "10月20日 23:59", "23:59", "2026-10-20 23:59"},
    };
    for (const Case &c : cases) {
        const Instant t = at(c.instant);
        EXPECT_EQ(OrvaneTime::monthDayMinute(t), QString::fromUtf8(c.monthDayMinute)) << c.instant;
        EXPECT_EQ(OrvaneTime::hourMinute(t), QString::fromUtf8(c.hourMinute)) << c.instant;
        EXPECT_EQ(OrvaneTime::precise(t), QString::fromUtf8(c.preciseAndFull)) << c.instant;
        EXPECT_EQ(OrvaneTime::full(t), QString::fromUtf8(c.preciseAndFull)) << c.instant;
    }
}

TEST_F(OrvaneTimeTest, FollowsTheSystemZone)
{
    // Replaces the fixture's zone for this body and is destroyed before it.
    ScopedTimeZone newYork("America/New_York");
    EXPECT_EQ(OrvaneTime::full(at("2026-12-31T23:30:00Z")), QStringLiteral("2026-12-31 18:30"));
    EXPECT_EQ(OrvaneTime::monthDayMinute(at("2026-07-04T04:00:00Z")), QStringLiteral("7月4日 00:00"));
}

TEST_F(OrvaneTimeTest, PreciseAndFullAgreeForYears1000To9999)
{
    for (int y = 1000; y <= 9999; ++y) {
        // Days stay within 1 to 28, so each date exists in any month. For 2026 this gives 11
        // November, 01:22 UTC.
        const Instant t = Instant{sys_days{year{y} / (1 + y % 12) / (1 + y % 28)}} + minutes{(y * 37) % 1440};
        ASSERT_EQ(OrvaneTime::precise(t), OrvaneTime::full(t)) << y;
    }
}

} // namespace
