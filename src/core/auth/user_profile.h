#pragma once

#include "core/json/json_fwd.h"
#include "core/json/shared_json_object.h"
#include "core/time/iso8601.h"

#include <QString>
#include <optional>

namespace orvane {

// Who may see the user's presence.
enum class PresenceVisibility { everyone, friends, nobody };

// "EVERYONE", "FRIENDS", "NOBODY".
QString presenceVisibilityWire(PresenceVisibility visibility);
// The member whose wire value equals the text exactly; anything else
// (lower case, unknown, none) gives friends.
PresenceVisibility presenceVisibilityFromWire(const std::optional<QString> &value);

// The signed-in user's own profile.
//
// Read from the service's user object and from the session file; written back
// in the same member order. Two profiles are equal (==) when their ids are;
// hasSameFields() compares every member.
struct UserProfile {
    QString id;
    QString email;
    QString displayName;
    Instant createdAt{};
    // The profile sticker object, kept as the service sent it.
    SharedJsonObject sticker;
    // An avatar preset string; never blank.
    std::optional<QString> avatarPreset;
    int notificationRetentionDays = 90;
    QString userCode;
    bool discoverable = true;
    PresenceVisibility presenceVisibility = PresenceVisibility::friends;
    // The aura ring preset id; never blank.
    std::optional<QString> proRingPreset;

    // Required members missing or mistyped fail with JsonFormatException (paths
    // "user.id", …); optional members of another type fail with JsonTypeError.
    static UserProfile fromJson(JsonObject object);
    boost::json::object toJson() const;

    bool hasSameFields(const UserProfile &other) const;

    friend bool operator==(const UserProfile &a, const UserProfile &b) { return a.id == b.id; }
};

} // namespace orvane
