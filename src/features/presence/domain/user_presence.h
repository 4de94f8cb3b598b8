#pragma once

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QString>
#include <optional>

namespace orvane::presence {

// Whether a user is connected now, or when they were last; `hidden` users
// hide their presence from the viewer and show nothing.
struct UserPresence {
    QString userId;
    bool online = false;
    bool hidden = false;
    std::optional<Instant> lastSeenAt;

    // userId must be text; online and hidden are true only for the boolean
    // true; lastSeenAt an ISO-8601 date-time or null.
    static UserPresence fromJson(JsonObject object);
    friend bool operator==(const UserPresence &, const UserPresence &) = default;
};

// The line beside a name: "在线", a last-seen time, or none (hidden, unknown,
// or no last-seen time). Whole units, truncated; past a week the local date.
std::optional<QString> presenceLabel(const std::optional<UserPresence> &presence, Instant now);

// True when the label shows a relative last-seen time, which must advance.
bool presenceNeedsClock(const std::optional<UserPresence> &presence);

} // namespace orvane::presence
