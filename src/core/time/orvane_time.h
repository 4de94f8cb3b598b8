#pragma once

#include "core/time/iso8601.h"

#include <QString>

namespace orvane {

// The short date and time texts of lists and details. Every format converts
// the instant to the system's local time zone first and uses the 24-hour clock.
class OrvaneTime {
public:
    // "3月7日 09:05"
    static QString monthDayMinute(Instant t);
    // "09:05"
    static QString hourMinute(Instant t);
    // "2026-03-07 09:05", through Qt's date formatting
    static QString precise(Instant t);
    // "2026-03-07 09:05", assembled by hand
    static QString full(Instant t);
};

} // namespace orvane
