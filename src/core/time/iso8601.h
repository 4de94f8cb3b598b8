#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// A point in time with microsecond precision (UTC based, no zone attached).
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// The instants that are read and written: the four-digit years, from
// 0000-01-01T00:00:00Z to 9999-12-31T23:59:59.999999Z. An instant outside
// them is a format error where it enters (reader, Qt edge).
inline constexpr Instant kEarliestInstant =
    Instant{std::chrono::sys_days{std::chrono::year{0} / std::chrono::January / 1}};
inline constexpr Instant kLatestInstant =
    Instant{std::chrono::sys_days{std::chrono::year{10000} / std::chrono::January / 1}} - std::chrono::microseconds{1};

// Reads an ISO-8601 date-time:
//   date   YYYY-MM-DD or YYYYMMDD
//   time   optional, after "T" or a blank: HH, HH:MM, HH:MM:SS, HH:MM:SS.ffffff
//          (or the same without colons: HHMM, HHMMSS); "," also separates the fraction.
//          Fraction digits beyond microseconds are dropped.
//   zone   optional, after a time: "Z", or ±HH, ±HH:MM, ±HHMM
// A value with a zone is that instant; a value without one is local time in
// the system time zone (TZ). Impossible dates and times (February 30, 24:00,
// minute 60) are rejected, and so are instants outside the four-digit years
// once the zone is applied ("9999-12-31T23:59:59-01:00", "0000-01-01T00:30+01:00").
// Returns nothing for anything else.
std::optional<Instant> parseIso8601(std::string_view text);
std::optional<Instant> parseIso8601(QStringView text);

// Writes the instant in UTC with microseconds: "2026-03-07T09:05:00.000000Z".
// An instant outside the four-digit years (only arithmetic makes one) is
// written as the nearest end of the range, so that every written text reads back.
std::string toIso8601Utf8(Instant instant);
QString toIso8601(Instant instant);

// The stored form of the client's own files: UTC with milliseconds and "Z",
// with three more digits only when the microseconds are not zero:
// "2025-03-01T08:15:30.123Z", "2025-03-01T08:15:30.123456Z".
std::string toIso8601StoredUtf8(Instant instant);
QString toIso8601Stored(Instant instant);

// Conveniences for the Qt edge. QDateTime keeps milliseconds only, so the
// conversion to it truncates towards the past.
QDateTime toQDateTime(Instant instant);
// An invalid QDateTime, or one outside the four-digit years, gives nothing.
std::optional<Instant> instantFromQDateTime(const QDateTime &dateTime);

} // namespace orvane
