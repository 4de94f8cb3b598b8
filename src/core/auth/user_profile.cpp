/*
 * Converts a user profile between JSON and its struct, and compares profiles field by field.
 * Reading is strict about identity members and falls back to defaults for several preferences;
 * writing emits each key, with null for an empty optional. Both directions share the visibility
 * wire texts, so what toJson() stores is what fromJson() recognises.
 */
#include "core/auth/user_profile.h"

#include "core/auth/model_fields.h"

namespace orvane {

namespace {

boost::json::value textOrNull(const std::optional<QString> &text)
{
    if (!text)
        return nullptr;
    return boost::json::string(text->toStdString());
}

} // namespace

QString presenceVisibilityWire(PresenceVisibility visibility)
{
    switch (visibility) {
    case PresenceVisibility::everyone:
        return QStringLiteral("EVERYONE");
    case PresenceVisibility::friends:
        return QStringLiteral("FRIENDS");
    case PresenceVisibility::nobody:
        return QStringLiteral("NOBODY");
    }
    // Reached only when the enum holds a value outside its three members; it matches the fallback
    // used when reading.
    return QStringLiteral("FRIENDS");
}

PresenceVisibility presenceVisibilityFromWire(const std::optional<QString> &value)
{
    // An empty optional compares unequal to any text, so it falls through to friends. "FRIENDS"
    // needs no test of its own because the last return covers it.
    if (value == QStringLiteral("EVERYONE"))
        return PresenceVisibility::everyone;
    if (value == QStringLiteral("NOBODY"))
        return PresenceVisibility::nobody;
    return PresenceVisibility::friends;
}

UserProfile UserProfile::fromJson(JsonObject o)
{
    UserProfile p;
    p.id = jsonString(field(o, "id"), "user.id");
    p.email = jsonString(field(o, "email"), "user.email");
    p.displayName = jsonString(field(o, "displayName"), "user.displayName");
    p.createdAt = jsonDateTime(field(o, "createdAt"), "user.createdAt");
    p.sticker = detail::objectOrNone(field(o, "sticker"), "user.sticker");
    p.avatarPreset = detail::trimmedText(field(o, "avatarPreset"), "user.avatarPreset");
    // 90 applies when no number is obtained, the same default as the member's initializer.
    p.notificationRetentionDays =
        detail::truncatedInt(field(o, "notificationRetentionDays"), "user.notificationRetentionDays").value_or(90);
    // A missing code becomes an empty string rather than an error.
    p.userCode = detail::textIfText(field(o, "userCode")).value_or(QString());
    const JsonValue discoverable = field(o, "discoverable");
    // Despite its name, this receives whichever boolean the JSON holds. JSON false sets
    // discoverable to false and true sets it to true; a missing member or a value such as "no"
    // leaves the default true.
    bool isFalse = false;
    if (!discoverable.isMissing() && discoverable.element().get(isFalse) == simdjson::SUCCESS)
        p.discoverable = isFalse;
    p.presenceVisibility = presenceVisibilityFromWire(detail::textIfText(field(o, "presenceVisibility")));
    p.proRingPreset = detail::trimmedText(field(o, "proRingPreset"), "user.proRingPreset");
    return p;
}

boost::json::object UserProfile::toJson() const
{
    boost::json::object o;
    // boost::json::object keeps insertion order, so the order of these assignments is the order in
    // the stored text.
    o["id"] = id.toStdString();
    o["email"] = email.toStdString();
    o["displayName"] = displayName.toStdString();
    o["createdAt"] = detail::storedDateTime(createdAt);
    if (sticker)
        o["sticker"] = *sticker;
    else
        o["sticker"] = nullptr;
    o["avatarPreset"] = textOrNull(avatarPreset);
    o["notificationRetentionDays"] = notificationRetentionDays;
    o["userCode"] = userCode.toStdString();
    o["discoverable"] = discoverable;
    o["presenceVisibility"] = presenceVisibilityWire(presenceVisibility).toStdString();
    o["proRingPreset"] = textOrNull(proRingPreset);
    return o;
}

// Stricter than ==, which looks at the id alone: the same user with a changed displayName is equal
// by == but differs here. A new member has to be added here as well as in fromJson() and toJson().
bool UserProfile::hasSameFields(const UserProfile &other) const
{
    // boost::json compares objects by keys and values, member order aside.
    return id == other.id && email == other.email && displayName == other.displayName && createdAt == other.createdAt &&
           sticker == other.sticker && avatarPreset == other.avatarPreset &&
           notificationRetentionDays == other.notificationRetentionDays && userCode == other.userCode &&
           discoverable == other.discoverable && presenceVisibility == other.presenceVisibility &&
           proRingPreset == other.proRingPreset;
}

} // namespace orvane
