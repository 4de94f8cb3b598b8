/*
 * Pins down which ISO 8601 texts the reader accepts, the instant each one means, and what the
 * writers give back. Most reader cases are table rows run through one parameterized test, which
 * parses a text and compares the result rewritten in UTC. The later tests cover daylight saving,
 * the QString overload, round trips, the limits of years 0 to 9999, QDateTime conversion and the
 * stored form. Texts without a zone depend on the process time zone, so tests that read them set
 * it first.
 */
#include "core/time/iso8601.h"

#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono;

namespace {

// Folds the optional into one string, so a single comparison checks both acceptance and value. An
// accepted text comes back in UTC with six fraction digits, whatever precision it was written
// with.
QString parsed(const char *text)
{
    const auto t = parseIso8601(std::string_view(text));
    return t ? toIso8601(*t) : QStringLiteral("rejected");
}

struct Case {
    const char *text;
    const char *utc; // "rejected" when the text is not accepted
};

// GoogleTest finds this overload by argument-dependent lookup and prints the input text for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class Iso8601Read : public ::testing::TestWithParam<Case> {
protected:
    // Local times are read in UTC+8 (no daylight saving there).
    ScopedTimeZone zone{"Asia/Shanghai"};
};

// The fixture's zone is in force for the zoned rows too, so they also show that a written Z or
// offset takes precedence over local time.
TEST_P(Iso8601Read, AcceptsTheGrammarOnly)
{
    EXPECT_EQ(parsed(GetParam().text), QString::fromLatin1(GetParam().utc)) << GetParam().text;
}

// Fraction digits past the sixth are cut, not rounded: .123456789 gives .123456, where rounding
// would give .123457. An offset is subtracted to reach UTC, so 01:05 at -05:30 becomes 06:35. The
// year limit applies to the UTC result: 9999-12-31T23:59:59+01:00 passes as 22:59:59, while 23:01
// at -00:59 lands exactly on midnight of year 10000 and is refused.
INSTANTIATE_TEST_SUITE_P(Zoned, Iso8601Read,
                         ::testing::Values(Case{"2026-03-07T09:05:00Z", "2026-03-07T09:05:00.000000Z"},
                                           Case{"2026-03-07T09:05:00.123456Z", "2026-03-07T09:05:00.123456Z"},
                                           Case{"2026-03-07T09:05:00.1Z", "2026-03-07T09:05:00.100000Z"},
                                           Case{"2026-03-07T09:05:00.123456789Z", "2026-03-07T09:05:00.123456Z"},
                                           Case{"2026-03-07T09:05:00,5Z", "2026-03-07T09:05:00.500000Z"},
                                           Case{"2026-03-07T09:05:00z", "2026-03-07T09:05:00.000000Z"},
                                           Case{"20260307T090500Z", "2026-03-07T09:05:00.000000Z"},
                                           Case{"2026-03-07 09:05Z", "2026-03-07T09:05:00.000000Z"},
                                           Case{"2026-03-07T09Z", "2026-03-07T09:00:00.000000Z"},
                                           Case{"2026-03-07T0905Z", "2026-03-07T09:05:00.000000Z"},
                                           Case{"2026-03-07T09:05:00+08:00", "2026-03-07T01:05:00.000000Z"},
                                           Case{"2026-03-07T09:05:00+0800", "2026-03-07T01:05:00.000000Z"},
                                           Case{"2026-03-07T09:05:00+08", "2026-03-07T01:05:00.000000Z"},
                                           Case{"2026-03-07T01:05:00-05:30", "2026-03-07T06:35:00.000000Z"},
                                           Case{"2026-12-31T23:30:00-01:00", "2027-01-01T00:30:00.000000Z"},
                                           Case{"2026-01-01T00:30:00+01:00", "2025-12-31T23:30:00.000000Z"},
                                           Case{"2024-02-29T00:00:00Z", "2024-02-29T00:00:00.000000Z"},
                                           Case{"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"},
                                           Case{"0001-01-01T00:00:00Z", "0001-01-01T00:00:00.000000Z"},
                                           // The four-digit years, once the zone is applied.
                                           Case{"0000-01-01T00:00:00Z", "0000-01-01T00:00:00.000000Z"},
                                           Case{"9999-12-31T23:59:59.999999Z", "9999-12-31T23:59:59.999999Z"},
                                           Case{"9999-12-31T23:59:59+01:00", "9999-12-31T22:59:59.000000Z"},
                                           Case{"0000-01-01T00:30:00-01:00", "0000-01-01T01:30:00.000000Z"},
                                           Case{"9999-12-31T23:59:59-01:00", "rejected"},
                                           Case{"9999-12-31T23:01:00-00:59", "rejected"},
                                           Case{"0000-01-01T00:30:00+01:00", "rejected"}));

// A date alone means local midnight, which in UTC+8 is 16:00 UTC on the day before. The range
// check follows the conversion here as well: 07:00 on the first day of year 0 falls into the year
// before once about eight hours are taken off.
INSTANTIATE_TEST_SUITE_P(LocalTime, Iso8601Read,
                         ::testing::Values(Case{"2026-03-07", "2026-03-06T16:00:00.000000Z"},
                                           Case{"20260307", "2026-03-06T16:00:00.000000Z"},
                                           Case{"2026-03-07T09:05", "2026-03-07T01:05:00.000000Z"},
                                           Case{"2026-03-07 09:05:30.25", "2026-03-07T01:05:30.250000Z"},
                                           Case{"2027-01-01T07:30:00", "2026-12-31T23:30:00.000000Z"},
                                           Case{"0000-01-01T07:00", "rejected"}));

// Date and time may each be compact or separated, but not a mixture within one of them, as in
// 2026-0307 or 09:0500. A fraction needs seconds before it, a zone needs a time, and lower-case t
// is refused although lower-case z is accepted. Values are checked against the calendar and the
// clock, so 29 February 2023, hour 24, second 60 and an offset of +24:00 fail. Surrounding spaces
// and trailing text are not skipped.
INSTANTIATE_TEST_SUITE_P(
    Rejected, Iso8601Read,
    ::testing::Values(Case{"", "rejected"}, Case{"not a date", "rejected"}, Case{"2026", "rejected"},
                      Case{"2026-03", "rejected"}, Case{"2026-3-7", "rejected"}, Case{"2026-0307", "rejected"},
                      Case{"202603-07", "rejected"}, Case{"26-03-07", "rejected"}, Case{"2026-03-07T", "rejected"},
                      Case{"2026-03-07T9:05", "rejected"}, Case{"2026-03-07t09:05", "rejected"},
                      Case{"2026-03-07T09:05:00.Z", "rejected"}, Case{"2026-03-07T09:05.5Z", "rejected"},
                      Case{"2026-03-07T09:0500", "rejected"}, Case{"2026-03-07T0905:00", "rejected"},
                      Case{"2026-03-07Z", "rejected"}, Case{"2026-03-07T09:05Zjunk", "rejected"},
                      Case{" 2026-03-07", "rejected"}, Case{"2026-03-07 ", "rejected"},
                      Case{"2026-03-07T09:05+8", "rejected"}, Case{"2026-03-07T09:05+08:", "rejected"},
                      Case{"2026-03-07T09:05+08:0", "rejected"}, Case{"2026-03-07T09:05+24:00", "rejected"},
                      Case{"2026-03-07T09:05+08:60", "rejected"}, Case{"2026-02-30", "rejected"},
                      Case{"2023-02-29T00:00Z", "rejected"}, Case{"2026-13-01", "rejected"},
                      Case{"2026-00-10", "rejected"}, Case{"2026-04-31", "rejected"},
                      Case{"2026-03-07T24:00", "rejected"}, Case{"2026-03-07T12:60", "rejected"},
                      Case{"2026-03-07T12:00:60", "rejected"}, Case{"1773000000", "rejected"}));

TEST(Iso8601, LocalTimeFollowsTheZonesDaylightSaving)
{
    ScopedTimeZone zone("America/New_York");
    // The offset must be looked up for the date being read: noon is 17:00 UTC in January (UTC-5)
    // but 16:00 UTC in July (UTC-4). One fixed offset would fail one of these two lines.
    EXPECT_EQ(parsed("2026-01-15T12:00"), QStringLiteral("2026-01-15T17:00:00.000000Z"));
    EXPECT_EQ(parsed("2026-07-15T12:00"), QStringLiteral("2026-07-15T16:00:00.000000Z"));
    // A zone in the text wins over TZ.
    EXPECT_EQ(parsed("2026-07-15T12:00Z"), QStringLiteral("2026-07-15T12:00:00.000000Z"));
}

TEST(Iso8601, QStringOverloadRejectsNonAscii)
{
    EXPECT_EQ(parseIso8601(QStringView(u"2026-03-07T09:05:00Z")),
              parseIso8601(std::string_view("2026-03-07T09:05:00Z")));
    // These digits are full-width forms, which count as digits in Unicode but not in this grammar.
    EXPECT_FALSE(parseIso8601(QStringView(u"２０２６-03-07T09:05:00Z")));
    // The trailing no-break space fits in Latin-1 but not in ASCII, so narrowing the text to
    // Latin-1 would not be enough to meet this.
    EXPECT_FALSE(parseIso8601(QStringView(u"2026-03-07T09:05:00Z\u00a0")));
}

TEST(Iso8601, WriterRoundTripsAtMicrosecondPrecision)
{
    // The samples include the epoch, one microsecond before it, a leap day's last microsecond, and
    // years 1000 and 9999. The long count is 2026-03-07T09:05:00.123456Z, which uses all six
    // fraction digits.
    const Instant samples[] = {
        Instant{},
        Instant{microseconds{-1}},
        Instant{microseconds{1772874300123456}},
        Instant{sys_days{2000y / February / 29}} + hours{23} + minutes{59} + seconds{59} + microseconds{999999},
        Instant{sys_days{9999y / December / 31}} + hours{23},
        Instant{sys_days{1000y / January / 1}},
    };
    for (const Instant t : samples) {
        const std::string text = toIso8601Utf8(t);
        // The width is fixed: 10 for the date, 1 for T, 8 for the time, 1 for the point, 6 for the
        // fraction and 1 for Z. Zero fractions are therefore written out in full.
        EXPECT_EQ(text.size(), 27u) << text;
        EXPECT_EQ(text.back(), 'Z');
        EXPECT_EQ(parseIso8601(text), std::optional<Instant>(t)) << text;
        EXPECT_EQ(toIso8601(t), QString::fromStdString(text));
    }
    // Seconds must be floored before the epoch. Division that truncates towards zero would give
    // second 0 with a negative fraction.
    EXPECT_EQ(toIso8601Utf8(Instant{microseconds{-1}}), "1969-12-31T23:59:59.999999Z");
}

// Whatever instant arithmetic makes, the writer stays inside the years the
// reader reads, so a written time always reads back.
TEST(Iso8601, WriterStaysInsideTheReadersYears)
{
    // Each end of the range is tested just outside it and years beyond it.
    const Instant samples[] = {
        kLatestInstant + hours{1},
        Instant{sys_days{year{30000} / January / 1}},
        kEarliestInstant - microseconds{1},
        Instant{sys_days{year{-5} / June / 1}},
    };
    for (const Instant t : samples) {
        const std::string text = toIso8601Utf8(t);
        EXPECT_TRUE(parseIso8601(text)) << text;
        EXPECT_TRUE(parseIso8601(toIso8601StoredUtf8(t))) << toIso8601StoredUtf8(t);
    }
    // Out-of-range instants are clamped to the nearest limit, not wrapped or refused, so the text
    // no longer equals the instant passed in.
    EXPECT_EQ(toIso8601Utf8(kLatestInstant + hours{1}), "9999-12-31T23:59:59.999999Z");
    EXPECT_EQ(toIso8601StoredUtf8(kEarliestInstant - hours{1}), "0000-01-01T00:00:00.000Z");
    EXPECT_EQ(parseIso8601(toIso8601Utf8(kLatestInstant)), std::optional<Instant>(kLatestInstant));

    // The Qt edge refuses what it cannot keep in range.
    EXPECT_FALSE(instantFromQDateTime(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)));
    // Qt has no year 0: its year -1 is year 0 in std::chrono, and its year -2 is chrono's -1. This
    // time is thus one hour before the earliest instant.
    EXPECT_FALSE(instantFromQDateTime(QDateTime(QDate(-2, 12, 31), QTime(23, 0), Qt::UTC)));
    EXPECT_TRUE(instantFromQDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59), Qt::UTC)));
}

TEST(Iso8601, QDateTimeConversions)
{
    const Instant t = *parseIso8601(std::string_view("2026-03-07T09:05:00.123999Z"));
    const QDateTime q = toQDateTime(t);
    EXPECT_EQ(q.timeSpec(), Qt::UTC);
    EXPECT_EQ(q.toString(Qt::ISODateWithMs), QStringLiteral("2026-03-07T09:05:00.123Z"));
    // QDateTime holds milliseconds, so .123999 becomes .123 and the way back is 999 microseconds
    // short of the original.
    EXPECT_EQ(instantFromQDateTime(q), std::optional<Instant>(t - microseconds{999}));
    // Truncation goes towards the past also before 1970.
    EXPECT_EQ(toQDateTime(Instant{microseconds{-1}}).toMSecsSinceEpoch(), -1);
    // A default-constructed QDateTime is invalid and gives no instant.
    EXPECT_FALSE(instantFromQDateTime(QDateTime()));
}

} // namespace

// The stored form has three fraction digits when the instant is a whole number of milliseconds and
// six otherwise: adding 456 microseconds turns .123 into .123456. A zero fraction is still
// written, as .000.
TEST(Iso8601Stored, MillisecondsUnlessMicrosecondsAreSet)
{
    const Instant t = *parseIso8601(std::string_view("2025-03-01T08:15:30.123Z"));
    EXPECT_EQ(toIso8601Stored(t), "2025-03-01T08:15:30.123Z");
    EXPECT_EQ(toIso8601Stored(t + std::chrono::microseconds(456)), "2025-03-01T08:15:30.123456Z");
    EXPECT_EQ(toIso8601Stored(*parseIso8601(std::string_view("2025-03-01T00:00:00+08:00"))),
              "2025-02-28T16:00:00.000Z");
}
