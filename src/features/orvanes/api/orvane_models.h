#pragma once

// The records of a collaboration space as the service sends them. Immutable
// values; each is read from a JSON object by fromJson with the strict readers,
// key by key in a fixed order, so the first bad key is the one reported.

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// The role of a person or bot in a space; the order is also the sort rank.
enum class OrvaneRole { owner, admin, member, bot };

QString orvaneRoleWire(OrvaneRole role);
QString orvaneRoleLabel(OrvaneRole role);
// Reads the value as a string at path; any text other than the four wire
// values (exact case) fails with "未知的岚驿角色：" + the text.
OrvaneRole parseOrvaneRole(JsonValue value, std::string_view path);

struct OrvaneSettings {
    bool membersCanPublish = true;
    bool hallTaskFeed = true;
    bool joinApprovalRequired = true;
    int hallRetentionDays = 90;
    std::optional<QString> defaultBotUserId;

    static OrvaneSettings fromJson(JsonObject object);
    friend bool operator==(const OrvaneSettings &, const OrvaneSettings &) = default;
};

struct OrvaneCapabilities {
    QStringList permissions;
    bool canManageMembers = false;
    bool canManageRoles = false;
    bool canUpdateSettings = false;
    bool canPublishTasks = false;

    static OrvaneCapabilities fromJson(JsonObject object);
};

struct OrvaneSummary {
    QString id;
    QString name;
    OrvaneRole role = OrvaneRole::member;
    OrvaneSettings settings;
    Instant createdAt{};
    std::optional<QString> avatar;

    static OrvaneSummary fromJson(JsonObject object);
    // Equal when the ids are.
    friend bool operator==(const OrvaneSummary &a, const OrvaneSummary &b) { return a.id == b.id; }
};

struct OrvaneMember {
    OrvaneRole role = OrvaneRole::member;
    QString accountType = QStringLiteral("HUMAN");
    QString userId;
    QString displayName;
    Instant joinedAt{};
    std::optional<QString> avatarPreset;
    bool isPro = false;
    std::optional<QString> proRingPreset;

    // Role BOT or account type "BOT".
    bool isBot() const { return role == OrvaneRole::bot || accountType == QLatin1String("BOT"); }

    static OrvaneMember fromJson(JsonObject object);
};

struct OrvaneDetail {
    QString id;
    QString name;
    QString creatorUserId;
    OrvaneSettings settings;
    OrvaneRole myRole = OrvaneRole::member;
    OrvaneCapabilities capabilities;
    QList<OrvaneMember> members;
    Instant createdAt{};
    Instant updatedAt{};
    std::optional<QString> avatar;

    static OrvaneDetail fromJson(JsonObject object);
};

struct OrvaneInvite {
    QString id;
    QString code;
    Instant expiresAt{};
    std::optional<Instant> createdAt;
    std::optional<QString> createdBy;
    qint64 useCount = 0;
    bool expired = false;

    static OrvaneInvite fromJson(JsonObject object);
};

struct JoinRequest {
    QString id;
    QString orvaneId;
    QString userId;
    QString displayName;
    QString status;
    Instant requestedAt{};
    std::optional<QString> avatarPreset;
    std::optional<QString> note;

    static JoinRequest fromJson(JsonObject object);
};

struct JoinRequestPage {
    QList<JoinRequest> items;
    std::optional<QString> nextCursor;
};

struct MyJoinRequest {
    QString id;
    QString orvaneId;
    QString orvaneName;
    QString status;
    Instant requestedAt{};
    std::optional<Instant> resolvedAt;
    std::optional<QString> note;

    static MyJoinRequest fromJson(JsonObject object);
    // orvaneName given instead of read (the join outcome sets it from its space).
    static MyJoinRequest fromJson(JsonObject object, std::optional<QString> orvaneNameOverride);
};

struct JoinOrvaneOutcome {
    QString status;
    std::optional<OrvaneSummary> orvane;
    std::optional<OrvaneRole> role;
    std::optional<MyJoinRequest> request;

    bool pending() const { return status == QLatin1String("PENDING"); }

    // `now` is the creation time of a placeholder space.
    static JoinOrvaneOutcome fromJson(JsonObject object);
    static JoinOrvaneOutcome fromJson(JsonObject object, Instant now);
};

enum class OrvaneAsrProvider { deepseek, openaiCompatible };

QString orvaneAsrProviderWire(OrvaneAsrProvider provider);
QString orvaneAsrProviderLabel(OrvaneAsrProvider provider);
QString orvaneAsrProviderDefaultBaseUrl(OrvaneAsrProvider provider);
QString orvaneAsrProviderDefaultModel(OrvaneAsrProvider provider);
// None for anything but one of the two wire strings. Never fails.
std::optional<OrvaneAsrProvider> tryParseOrvaneAsrProvider(JsonValue value);

struct OrvaneAsrConfig {
    bool configured = false;
    bool supported = true;
    bool enabled = false;
    std::optional<OrvaneAsrProvider> provider;
    std::optional<QString> baseUrl;
    std::optional<QString> model;
    std::optional<QString> apiKeyMask;
    std::optional<Instant> updatedAt;

    static OrvaneAsrConfig fromJson(JsonObject object);
};

} // namespace orvane
