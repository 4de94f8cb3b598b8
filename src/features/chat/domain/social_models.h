#pragma once

// The social records: users as friend lists and cards show them, the relation
// of a user to the signed-in user, friends, friend requests and blocked users.
// Readers are strict and name the path of the first failure ("card.relation").

#include "core/json/json_fwd.h"
#include "shared/widgets/bot_status/bot_metrics.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::chat {

// The user summary of social payloads (paths "user.").
struct SocialUser {
    QString id;
    QString userCode;
    QString displayName;
    std::optional<QString> avatarPreset;
    std::optional<QString> proRingPreset;

    static SocialUser fromJson(JsonObject object);
    bool operator==(const SocialUser &) const = default;
};

// How a user stands to the signed-in user.
enum class Relation { self, friendOf, requested, incoming, blocked, none };

// The wire value ("SELF", "FRIEND", ...).
QString relationWire(Relation relation);
// Reads the wire value at "card.relation"; any other string fails with
// "未知的关系：" and the value.
Relation parseRelation(JsonValue value);

// The bot part of a user card (paths "card.bot.").
struct UserCardBotInfo {
    QString botId;
    QString orvaneId;
    QString orvaneName;
    QString description;
    QString status;
    bool online = false;
    bool canManage = false;
    std::optional<BotBridgeMode> bridgeMode;

    bool isActive() const { return status == QLatin1String("ACTIVE"); }
    static UserCardBotInfo fromJson(JsonObject object);
    bool operator==(const UserCardBotInfo &) const = default;
};

// One user as the card shows them: the user's members and the card's own in
// one flat object (paths "card.").
struct UserCard {
    SocialUser user;
    Relation relation = Relation::none;
    QString remark;
    std::optional<QString> pendingRequestId;
    QString accountType = QStringLiteral("HUMAN");
    std::optional<UserCardBotInfo> bot;

    bool isBot() const { return accountType == QLatin1String("BOT") || bot.has_value(); }
    static UserCard fromJson(JsonObject object);
    bool operator==(const UserCard &) const = default;
};

// A friend (paths "friend.").
struct Friend {
    SocialUser user;
    QString remark;

    // The remark when set, else the display name.
    QString shownName() const { return remark.isEmpty() ? user.displayName : remark; }
    static Friend fromJson(JsonObject object);
    bool operator==(const Friend &) const = default;
};

enum class FriendRequestStatus { pending, accepted, rejected, cancelled };

// A friend request (paths "request.").
struct FriendRequest {
    QString id;
    bool incoming = false;
    SocialUser user;
    QString message;
    FriendRequestStatus status = FriendRequestStatus::pending;

    static FriendRequest fromJson(JsonObject object);
    bool operator==(const FriendRequest &) const = default;
};

// The requests received and sent, in the service's order (paths "requests.").
struct FriendRequests {
    QList<FriendRequest> incoming;
    QList<FriendRequest> outgoing;

    static FriendRequests fromJson(JsonObject object);
    bool operator==(const FriendRequests &) const = default;
};

// A user the signed-in user blocked (paths "blocked.").
struct BlockedUser {
    SocialUser user;

    static BlockedUser fromJson(JsonObject object);
    bool operator==(const BlockedUser &) const = default;
};

// The answer to a friend request sent (paths "result."): accepted when the
// two became friends at once.
struct SendRequestResult {
    bool accepted = false;

    static SendRequestResult fromJson(JsonObject object);
};

} // namespace orvane::chat
