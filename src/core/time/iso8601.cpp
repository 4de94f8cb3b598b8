/*
 * Converts between ISO-8601 text, Instant and QDateTime. Reading runs in stages: scan checks the
 * syntax and field ranges and fills a Fields, then the zone decides whether the C library's local
 * time or plain UTC arithmetic makes the instant, and inRange checks the result last. Writing goes
 * through toIso8601Utf8, whose fixed layout the stored form relies on when it shortens the text.
 */
#include "core/time/iso8601.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace orvane {

namespace {

using namespace std::chrono;

// A small cursor over ASCII text.
class Scanner {
public:
    explicit Scanner(std::string_view s) : m_s(s) {}

    bool atEnd() const { return m_pos == m_s.size(); }
    char peek() const { return atEnd() ? '\0' : m_s[m_pos]; }
    bool isDigitAt(size_t offset) const
    {
        const size_t i = m_pos + offset;
        return i < m_s.size() && m_s[i] >= '0' && m_s[i] <= '9';
    }
    bool take(char c)
    {
        // peek() gives '\0' at the end, so the atEnd() test keeps take('\0') from matching there
        // and moving past the text.
        if (peek() != c || atEnd())
            return false;
        ++m_pos;
        return true;
    }
    // Exactly n digits as a number.
    std::optional<int> digits(int n)
    {
        // On failure the digits already read stay consumed; scan gives up at once, so nothing
        // reads on from there.
        int v = 0;
        for (int i = 0; i < n; ++i) {
            if (!isDigitAt(0))
                return std::nullopt;
            v = v * 10 + (m_s[m_pos] - '0');
            ++m_pos;
        }
        return v;
    }
    // One or more digits, read as microseconds (first six digits kept).
    std::optional<int> fraction()
    {
        if (!isDigitAt(0))
            return std::nullopt;
        int v = 0;
        int count = 0;
        while (isDigitAt(0)) {
            if (count < 6) {
                v = v * 10 + (m_s[m_pos] - '0');
                ++count;
            }
            ++m_pos;
        }
        // Pads short fractions to microseconds: "5" becomes 500000, and "1234567" has already been
        // cut to 123456.
        for (; count < 6; ++count)
            v *= 10;
        return v;
    }

private:
    std::string_view m_s;
    size_t m_pos = 0;
};

struct Fields {
    int year = 0, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, micro = 0;
    // False means local time. "Z" sets it with an offset of 0, which keeps UTC apart from a text
    // without a zone.
    bool hasZone = false;
    int offsetMinutes = 0; // east of UTC
};

std::optional<Fields> scan(std::string_view text)
{
    Scanner s(text);
    Fields f;

    auto year = s.digits(4);
    if (!year)
        return std::nullopt;
    f.year = *year;
    // The first separator sets the style for the whole date: "2026-0307" fails for lack of the
    // second hyphen, and "202603-07" fails because the day must start with a digit.
    const bool hyphenated = s.take('-');
    auto month = s.digits(2);
    if (!month || (hyphenated && !s.take('-')))
        return std::nullopt;
    auto day = s.digits(2);
    if (!day)
        return std::nullopt;
    f.month = *month;
    f.day = *day;

    if (!s.atEnd()) {
        if (!s.take('T') && !s.take(' '))
            return std::nullopt;
        auto hour = s.digits(2);
        if (!hour)
            return std::nullopt;
        f.hour = *hour;
        // Minutes and seconds share one style: all with colons or none.
        const bool colons = s.peek() == ':';
        // Reads the next two digits, asking for a colon first only in the colon style.
        auto nextPart = [&]() -> std::optional<int> {
            if (colons && !s.take(':'))
                return std::nullopt;
            return s.digits(2);
        };
        if (colons || s.isDigitAt(0)) {
            auto minute = nextPart();
            if (!minute)
                return std::nullopt;
            f.minute = *minute;
            // A change of style is not read as seconds: in "09:0500" the last "00" is left over
            // and the end check below rejects the text.
            if ((colons && s.peek() == ':') || (!colons && s.isDigitAt(0))) {
                auto second = nextPart();
                if (!second)
                    return std::nullopt;
                f.second = *second;
                if (s.take('.') || s.take(',')) {
                    auto micro = s.fraction();
                    if (!micro)
                        return std::nullopt;
                    f.micro = *micro;
                }
            }
        }
        if (s.take('Z') || s.take('z')) {
            f.hasZone = true;
        } else if (s.peek() == '+' || s.peek() == '-') {
            // The sign applies to hours and minutes together, so "-01:30" gives -90. The offset's
            // colon is independent of the time's style: "09:05+0530" is accepted.
            const int sign = s.peek() == '-' ? -1 : 1;
            s.take(s.peek());
            auto oh = s.digits(2);
            if (!oh || *oh > 23)
                return std::nullopt;
            int om = 0;
            const bool colon = s.take(':');
            if (colon || s.isDigitAt(0)) {
                auto m = s.digits(2);
                if (!m || *m > 59)
                    return std::nullopt;
                om = *m;
            }
            f.hasZone = true;
            f.offsetMinutes = sign * (*oh * 60 + om);
        }
        if (!s.atEnd())
            return std::nullopt;
    }

    if (f.hour > 23 || f.minute > 59 || f.second > 59)
        return std::nullopt;
    // Checks the day against the month and leap year. parseIso8601 converts the date to days
    // without another check, so it relies on this one.
    const year_month_day ymd{std::chrono::year{f.year}, std::chrono::month{unsigned(f.month)},
                             std::chrono::day{unsigned(f.day)}};
    if (!ymd.ok())
        return std::nullopt;
    return f;
}

std::optional<Instant> fromLocal(const Fields &f)
{
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // -1 lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    // mktime returns -1 both on failure and for the second before 1970 began, so errno is cleared
    // here and tells the two apart.
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    if (t == std::time_t(-1) && errno != 0)
        return std::nullopt;
    return Instant{seconds{t}} + microseconds{f.micro};
}

// Passes an empty value through, so a failed conversion needs no check of its own before this
// call.
std::optional<Instant> inRange(std::optional<Instant> t)
{
    if (t && (*t < kEarliestInstant || *t > kLatestInstant))
        return std::nullopt;
    return t;
}

} // namespace

std::optional<Instant> parseIso8601(std::string_view text)
{
    const auto f = scan(text);
    if (!f)
        return std::nullopt;
    if (!f->hasZone)
        return inRange(fromLocal(*f));
    const sys_days date{std::chrono::year{f->year} / f->month / f->day};
    // The offset is east of UTC and is therefore subtracted: 09:05 at +05:30 is 03:35 UTC. The
    // range check has to follow, as the shift can cross either end of the range.
    return inRange(Instant{date} + hours{f->hour} + minutes{f->minute} + seconds{f->second} + microseconds{f->micro} -
                   minutes{f->offsetMinutes});
}

std::optional<Instant> parseIso8601(QStringView text)
{
    // With ASCII only, the Latin-1 conversion below keeps each character as one byte and replaces
    // none.
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const QByteArray latin = text.toLatin1();
    return parseIso8601(std::string_view(latin.constData(), size_t(latin.size())));
}

std::string toIso8601Utf8(Instant instant)
{
    // Only four-digit years are written, the years that the reader accepts.
    instant = std::clamp(instant, kEarliestInstant, kLatestInstant);
    // floor rounds towards the past, so the time of day is not negative before 1970 either: one
    // microsecond before 1970 gives the previous day and 23:59:59.999999.
    const auto day = floor<days>(instant);
    const year_month_day ymd{day};
    const hh_mm_ss<microseconds> tod{instant - day};
    const int y = int(ymd.year());
    // Written by hand: this runs for every timestamp of every written record.
    std::string out(27, '0');
    // Fills the field from its right end with leading zeros, so 5 in width 2 is "05". Digits
    // beyond the width would be dropped; the clamp above keeps the year within four.
    auto put = [&out](size_t at, unsigned value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            out[at + size_t(i)] = char('0' + value % 10);
            value /= 10;
        }
    };
    put(0, unsigned(y), 4);
    out[4] = '-';
    put(5, unsigned(ymd.month()), 2);
    out[7] = '-';
    put(8, unsigned(ymd.day()), 2);
    out[10] = 'T';
    put(11, unsigned(tod.hours().count()), 2);
    out[13] = ':';
    put(14, unsigned(tod.minutes().count()), 2);
    out[16] = ':';
    put(17, unsigned(tod.seconds().count()), 2);
    out[19] = '.';
    put(20, unsigned(tod.subseconds().count()), 6);
    out[26] = 'Z';
    return out;
}

QString toIso8601(Instant instant)
{
    return QString::fromLatin1(toIso8601Utf8(instant));
}

std::string toIso8601StoredUtf8(Instant instant)
{
    std::string text = toIso8601Utf8(instant); // ...SS.ffffffZ
    // z is the index of "Z", and the three characters before it are the microsecond digits:
    // ".123000Z" becomes ".123Z", while ".123456Z" stays whole.
    const size_t z = text.size() - 1;
    if (text.compare(z - 3, 3, "000") == 0)
        text.erase(z - 3, 3);
    return text;
}

QString toIso8601Stored(Instant instant)
{
    return QString::fromLatin1(toIso8601StoredUtf8(instant));
}

QDateTime toQDateTime(Instant instant)
{
    // A plain duration_cast would round towards zero and move instants before 1970 into the
    // future.
    const auto ms = floor<milliseconds>(instant).time_since_epoch().count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

std::optional<Instant> instantFromQDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return std::nullopt;
    // Compared while still in milliseconds, because building the Instant multiplies by 1000 before
    // inRange can look at it.
    const qint64 ms = dateTime.toMSecsSinceEpoch();
    // Far outside the range, and the microseconds would overflow.
    if (ms < -62'167'219'200'000LL || ms > 253'402'300'799'999LL)
        return std::nullopt;
    return inRange(Instant{milliseconds{ms}});
}

} // namespace orvane
