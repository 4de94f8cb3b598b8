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

// Reads an ISO-8601 date-time:
//   date   YYYY-MM-DD or YYYYMMDD
//   time   optional, after "T" or a blank: HH, HH:MM, HH:MM:SS, HH:MM:SS.ffffff
//          (or the same without colons: HHMM, HHMMSS); "," also separates the fraction.
//          Fraction digits beyond microseconds are dropped.
//   zone   optional, after a time: "Z", or ±HH, ±HH:MM, ±HHMM
// A value with a zone is that instant; a value without one is local time in
// the system time zone (TZ). Impossible dates and times (February 30, 24:00,
// minute 60) are rejected. Returns nothing for anything else.
std::optional<Instant> parseIso8601(std::string_view text);
std::optional<Instant> parseIso8601(QStringView text);

// Writes the instant in UTC with microseconds: "2026-03-07T09:05:00.000000Z".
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
// An invalid QDateTime gives nothing.
std::optional<Instant> instantFromQDateTime(const QDateTime &dateTime);

} // namespace orvane
