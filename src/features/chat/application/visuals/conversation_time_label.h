#pragma once

#include "core/time/iso8601.h"

#include <QString>

namespace orvane::chat {

// The short time of a conversation row, in local time: "09:05" for today (or
// a time ahead of now), "昨天" for the calendar day before, "3/7" earlier this
// year, "2023/12/31" in another year. Days are calendar dates, so a day of 23
// or 25 hours (a daylight-saving change) counts as one day.
QString conversationTimeLabel(Instant time, Instant now);
// The same against the clock's now.
QString conversationTimeLabel(Instant time);

} // namespace orvane::chat
