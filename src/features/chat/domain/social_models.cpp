/*
 * Builds the social records from parsed JSON and maps relations to and from their wire strings.
 * Each reader pulls members out with field(), passes them to a typed json reader along with a
 * fixed path for error messages, and returns the filled record by value. SocialUser's reader is
 * the shared base: cards hand it their own object, while friends, requests and blocked users hand
 * it a nested "user" object. No state is kept between calls, and the order of reads decides which
 * of several bad members is reported.
 */
#include "features/chat/domain/social_models.h"

#include "core/json/json_readers.h"

namespace orvane::chat {

namespace {

// The object member at `path`, required.
JsonObject object(JsonObject parent, std::string_view key, std::string_view path)
{
    return jsonMap(field(parent, key), path);
}

} // namespace

// The paths are fixed, so a bad id reads "user.id" whether the user came from a card, a friend or
// a request.
SocialUser SocialUser::fromJson(JsonObject o)
{
    SocialUser u;
    u.id = jsonString(field(o, "id"), "user.id");
    u.userCode = jsonString(field(o, "userCode"), "user.userCode");
    u.displayName = jsonString(field(o, "displayName"), "user.displayName");
    u.avatarPreset = jsonStringOrNull(field(o, "avatarPreset"), "user.avatarPreset");
    u.proRingPreset = jsonStringOrNull(field(o, "proRingPreset"), "user.proRingPreset");
    return u;
}

QString relationWire(Relation relation)
{
    switch (relation) {
    case Relation::self:
        return QStringLiteral("SELF");
    case Relation::friendOf:
        return QStringLiteral("FRIEND");
    case Relation::requested:
        return QStringLiteral("REQUESTED");
    case Relation::incoming:
        return QStringLiteral("INCOMING");
    case Relation::blocked:
        return QStringLiteral("BLOCKED");
    // Leaves the switch for the return below, which also answers for a value outside the
    // enumerators.
    case Relation::none:
        break;
    }
    return QStringLiteral("NONE");
}

Relation parseRelation(JsonValue value)
{
    const QString wire = jsonString(value, "card.relation");
    // Inverts relationWire by trying each relation, so the strings are spelled in one place:
    // "INCOMING" fails against three and matches the fourth. A new relation must be added to this
    // list as well as to the switch, or its string throws. The match is exact, including case.
    for (Relation r : {Relation::self, Relation::friendOf, Relation::requested, Relation::incoming, Relation::blocked,
                       Relation::none}) {
        if (relationWire(r) == wire)
            return r;
    }
    throw JsonFormatException(QStringLiteral("未知的关系：") + wire);
}

UserCardBotInfo UserCardBotInfo::fromJson(JsonObject o)
{
    UserCardBotInfo b;
    b.botId = jsonString(field(o, "botId"), "card.bot.botId");
    b.orvaneId = jsonString(field(o, "orvaneId"), "card.bot.orvaneId");
    b.orvaneName = jsonString(field(o, "orvaneName"), "card.bot.orvaneName");
    b.description = jsonStringOrNull(field(o, "description"), "card.bot.description").value_or(QString());
    b.status = jsonString(field(o, "status"), "card.bot.status");
    b.online = jsonBool(field(o, "online"), "card.bot.online");
    b.canManage = jsonBool(field(o, "canManage"), "card.bot.canManage");
    const JsonValue mode = field(o, "bridgeMode");
    std::string_view wire;
    // Lenient, unlike the reads above: a missing or non-string mode leaves bridgeMode unset, while
    // a string that botBridgeModeFromWire does not know becomes external. The view is copied into
    // a QString here.
    if (!mode.isMissing() && mode.element().get(wire) == simdjson::SUCCESS)
        b.bridgeMode = botBridgeModeFromWire(QString::fromUtf8(wire.data(), qsizetype(wire.size())))
                           .value_or(BotBridgeMode::external);
    return b;
}

UserCard UserCard::fromJson(JsonObject o)
{
    UserCard c;
    c.user = SocialUser::fromJson(o);
    c.relation = parseRelation(field(o, "relation"));
    c.remark = jsonString(field(o, "remark"), "card.remark");
    c.pendingRequestId = jsonStringOrNull(field(o, "pendingRequestId"), "card.pendingRequestId");
    c.accountType = jsonStringOrNull(field(o, "accountType"), "card.accountType").value_or(QStringLiteral("HUMAN"));
    const JsonValue bot = field(o, "bot");
    JsonObject botObject;
    // A missing, null or non-object "bot" leaves the card without bot info and raises no error.
    // Once it is an object, the strict reads apply, and a failure inside it fails the whole card.
    if (!bot.isMissing() && bot.element().get(botObject) == simdjson::SUCCESS)
        c.bot = UserCardBotInfo::fromJson(botObject);
    return c;
}

Friend Friend::fromJson(JsonObject o)
{
    Friend f;
    f.user = SocialUser::fromJson(object(o, "user", "friend.user"));
    f.remark = jsonString(field(o, "remark"), "friend.remark");
    (void)jsonDateTime(field(o, "since"), "friend.since");
    return f;
}

FriendRequest FriendRequest::fromJson(JsonObject o)
{
    FriendRequest r;
    const QString status = jsonString(field(o, "status"), "request.status");
    r.id = jsonString(field(o, "id"), "request.id");
    // Any string other than "INCOMING" counts as outgoing; only status, below, rejects unknown
    // words.
    r.incoming = jsonString(field(o, "direction"), "request.direction") == QLatin1String("INCOMING");
    r.user = SocialUser::fromJson(object(o, "user", "request.user"));
    r.message = jsonString(field(o, "message"), "request.message");
    if (status == QLatin1String("PENDING"))
        r.status = FriendRequestStatus::pending;
    else if (status == QLatin1String("ACCEPTED"))
        r.status = FriendRequestStatus::accepted;
    else if (status == QLatin1String("REJECTED"))
        r.status = FriendRequestStatus::rejected;
    else if (status == QLatin1String("CANCELLED"))
        r.status = FriendRequestStatus::cancelled;
    else
        throw JsonFormatException(QStringLiteral("未知的申请状态：") + status);
    (void)jsonDateTime(field(o, "createdAt"), "request.createdAt");
    return r;
}

FriendRequests FriendRequests::fromJson(JsonObject o)
{
    FriendRequests r;
    // Each request takes its incoming flag from its own "direction", not from the list that holds
    // it.
    r.incoming = jsonObjectList(field(o, "incoming"), "requests.incoming", &FriendRequest::fromJson);
    r.outgoing = jsonObjectList(field(o, "outgoing"), "requests.outgoing", &FriendRequest::fromJson);
    return r;
}

BlockedUser BlockedUser::fromJson(JsonObject o)
{
    BlockedUser b;
    b.user = SocialUser::fromJson(object(o, "user", "blocked.user"));
    (void)jsonDateTime(field(o, "since"), "blocked.since");
    return b;
}

SendRequestResult SendRequestResult::fromJson(JsonObject o)
{
    SendRequestResult r;
    // Any other status string, such as "PENDING", gives false without an error.
    r.accepted = jsonString(field(o, "status"), "result.status") == QLatin1String("ACCEPTED");
    (void)UserCard::fromJson(object(o, "card", "result.card"));
    return r;
}

} // namespace orvane::chat
