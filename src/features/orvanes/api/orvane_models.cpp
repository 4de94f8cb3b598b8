/*
 * Reads the service's JSON into plain value records, nested ones through their own fromJson.
 * Required keys go through the strict readers, which take a path such as "orvane.id"; some flags
 * and optional parts go through looser ones that fall back to a default. Role texts and labels
 * come from one table, used for writing and parsing alike. The join outcome is the record whose
 * shape depends on its status, and it may build a space from partial data.
 */
#include "features/orvanes/api/orvane_models.h"

#include "core/time/clock.h"
#include "features/attachments/api/json_rules.h"

#include <array>

namespace orvane {

namespace {

struct RoleRow {
    OrvaneRole role;
    const char *wire;
    const char *label;
};
// Rows stand in the order of the OrvaneRole enumerators, since orvaneRoleWire and orvaneRoleLabel
// index by the enum value: admin is 1 and finds "ADMIN" in row 1. A new role needs its row at the
// matching position.
constexpr std::array<RoleRow, 4> kRoles{{
    {OrvaneRole::owner, "OWNER", "所有者"},
    {OrvaneRole::admin, "ADMIN", "管理员"},
    {OrvaneRole::member, "MEMBER", "成员"},
    {OrvaneRole::bot, "BOT", "Bot"},
}};

// Treats absent, empty and whitespace-only text alike: " gold " gives "gold", while "   " gives
// none.
std::optional<QString> trimmedOrNone(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString t = text->trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

} // namespace

QString orvaneRoleWire(OrvaneRole role)
{
    return QString::fromLatin1(kRoles[size_t(role)].wire);
}

QString orvaneRoleLabel(OrvaneRole role)
{
    // The labels hold Chinese text in UTF-8, which fromLatin1 would garble; the wire texts are
    // plain ASCII.
    return QString::fromUtf8(kRoles[size_t(role)].label);
}

OrvaneRole parseOrvaneRole(JsonValue value, std::string_view path)
{
    const QString text = jsonString(value, path);
    for (const RoleRow &row : kRoles) {
        if (text == QLatin1String(row.wire))
            return row.role;
    }
    throw JsonFormatException(QStringLiteral("未知的岚驿角色：") + text);
}

OrvaneSettings OrvaneSettings::fromJson(JsonObject o)
{
    OrvaneSettings s;
    const JsonValue publish = field(o, "membersCanPublish");
    // A null takes the default of true, but a present value must pass the strict bool reader.
    s.membersCanPublish = publish.isNull() ? true : jsonBool(publish, "settings.membersCanPublish");
    // Looser than its neighbours: the feed is off only when isJsonFalse accepts the value, so an
    // unexpected value leaves it on.
    s.hallTaskFeed = !isJsonFalse(field(o, "hallTaskFeed"));
    const JsonValue approval = field(o, "joinApprovalRequired");
    s.joinApprovalRequired = approval.isNull() ? true : jsonBool(approval, "settings.joinApprovalRequired");
    const auto days = looseInt(field(o, "hallRetentionDays"));
    s.hallRetentionDays = 90;
    // Only these five periods are kept; another number, such as 45, becomes 90 instead of failing.
    // The test comes before the narrowing to int, so a huge value cannot wrap into a valid one.
    if (days && (*days == 7 || *days == 30 || *days == 90 || *days == 180 || *days == 360))
        s.hallRetentionDays = int(*days);
    s.defaultBotUserId = jsonStringOrNull(field(o, "defaultBotUserId"), "settings.defaultBotUserId");
    return s;
}

OrvaneCapabilities OrvaneCapabilities::fromJson(JsonObject o)
{
    OrvaneCapabilities c;
    for (simdjson::dom::element e : jsonList(field(o, "permissions"), "capabilities.permissions"))
        c.permissions.append(jsonString(JsonValue(e), "capabilities.permissions[]"));
    c.canManageMembers = jsonBool(field(o, "canManageMembers"), "capabilities.canManageMembers");
    c.canManageRoles = jsonBool(field(o, "canManageRoles"), "capabilities.canManageRoles");
    c.canUpdateSettings = jsonBool(field(o, "canUpdateSettings"), "capabilities.canUpdateSettings");
    c.canPublishTasks = jsonBool(field(o, "canPublishTasks"), "capabilities.canPublishTasks");
    return c;
}

OrvaneSummary OrvaneSummary::fromJson(JsonObject o)
{
    OrvaneSummary s;
    s.id = jsonString(field(o, "id"), "orvane.id");
    s.name = jsonString(field(o, "name"), "orvane.name");
    s.role = parseOrvaneRole(field(o, "role"), "orvane.role");
    s.settings = OrvaneSettings::fromJson(jsonMap(field(o, "settings"), "orvane.settings"));
    s.createdAt = jsonDateTime(field(o, "createdAt"), "orvane.createdAt");
    s.avatar = jsonStringOrNull(field(o, "avatar"), "orvane.avatar");
    return s;
}

OrvaneMember OrvaneMember::fromJson(JsonObject o)
{
    OrvaneMember m;
    m.role = parseOrvaneRole(field(o, "role"), "member.role");
    const auto accountType = stringOrAbsent(field(o, "accountType"), "member.accountType");
    // Either sign is enough: role MEMBER with account type " BOT " counts as a bot. Storing the
    // normalised "BOT" or "HUMAN" below lets isBot(), which compares without trimming, reach the
    // same answer.
    const bool bot = m.role == OrvaneRole::bot || (accountType && accountType->trimmed() == QLatin1String("BOT"));
    m.accountType = bot ? QStringLiteral("BOT") : QStringLiteral("HUMAN");
    m.userId = jsonString(field(o, "userId"), "member.userId");
    m.displayName = jsonString(field(o, "displayName"), "member.displayName");
    m.joinedAt = jsonDateTime(field(o, "joinedAt"), "member.joinedAt");
    m.avatarPreset = trimmedOrNone(stringOrAbsent(field(o, "avatarPreset"), "member.avatarPreset"));
    // A bot is never Pro, whatever the service sends.
    m.isPro = !bot && isJsonTrue(field(o, "isPro"));
    const auto ring = trimmedOrNone(stringOrAbsent(field(o, "proRingPreset"), "member.proRingPreset"));
    // The ring depends on isPro, so a member who is not Pro carries none even when the service
    // sent one.
    m.proRingPreset = m.isPro ? ring : std::nullopt;
    return m;
}

OrvaneDetail OrvaneDetail::fromJson(JsonObject o)
{
    OrvaneDetail d;
    d.id = jsonString(field(o, "id"), "orvane.id");
    d.name = jsonString(field(o, "name"), "orvane.name");
    d.creatorUserId = jsonString(field(o, "creatorUserId"), "orvane.creatorUserId");
    d.settings = OrvaneSettings::fromJson(jsonMap(field(o, "settings"), "orvane.settings"));
    d.myRole = parseOrvaneRole(field(o, "myRole"), "orvane.myRole");
    d.capabilities = OrvaneCapabilities::fromJson(jsonMap(field(o, "capabilities"), "orvane.capabilities"));
    d.members = jsonObjectList(field(o, "members"), "orvane.members", &OrvaneMember::fromJson);
    d.createdAt = jsonDateTime(field(o, "createdAt"), "orvane.createdAt");
    d.updatedAt = jsonDateTime(field(o, "updatedAt"), "orvane.updatedAt");
    d.avatar = jsonStringOrNull(field(o, "avatar"), "orvane.avatar");
    return d;
}

OrvaneInvite OrvaneInvite::fromJson(JsonObject o)
{
    OrvaneInvite i;
    i.id = jsonString(field(o, "id"), "invite.id");
    i.code = jsonString(field(o, "code"), "invite.code");
    i.expiresAt = jsonDateTime(field(o, "expiresAt"), "invite.expiresAt");
    i.createdAt = jsonDateTimeOrNull(field(o, "createdAt"), "invite.createdAt");
    const JsonValue by = field(o, "createdBy");
    JsonObject byObject;
    // The creator is optional: a missing or non-object value leaves createdBy unset. An object
    // whose displayName is null sets it to an empty string instead, so "no creator" and "creator
    // without a name" stay distinct.
    if (!by.isMissing() && by.element().get(byObject) == simdjson::SUCCESS) {
        const JsonValue name = field(byObject, "displayName");
        i.createdBy = name.isNull() ? QString() : jsonValueText(name);
    }
    i.useCount = truncatedIntOrNull(field(o, "useCount"), "invite.useCount").value_or(0);
    i.expired = isJsonTrue(field(o, "expired"));
    return i;
}

JoinRequest JoinRequest::fromJson(JsonObject o)
{
    JoinRequest r;
    r.id = jsonString(field(o, "id"), "joinRequest.id");
    r.orvaneId = jsonString(field(o, "orvaneId"), "joinRequest.orvaneId");
    r.userId = jsonString(field(o, "userId"), "joinRequest.userId");
    r.displayName = jsonString(field(o, "displayName"), "joinRequest.displayName");
    r.status = jsonString(field(o, "status"), "joinRequest.status");
    r.requestedAt = jsonDateTime(field(o, "requestedAt"), "joinRequest.requestedAt");
    r.avatarPreset = stringOrAbsent(field(o, "avatarPreset"), "joinRequest.avatarPreset");
    r.note = jsonStringOrNull(field(o, "note"), "joinRequest.note");
    return r;
}

MyJoinRequest MyJoinRequest::fromJson(JsonObject o)
{
    // Without an override, the space's name is required in the request object itself.
    return fromJson(o, std::nullopt);
}

MyJoinRequest MyJoinRequest::fromJson(JsonObject o, std::optional<QString> orvaneNameOverride)
{
    MyJoinRequest r;
    r.id = jsonString(field(o, "id"), "myJoinRequest.id");
    r.orvaneId = jsonString(field(o, "orvaneId"), "myJoinRequest.orvaneId");
    // An override wins even when it is empty, and orvaneName is then not read at all; only nullopt
    // leads to the strict read.
    r.orvaneName =
        orvaneNameOverride ? *orvaneNameOverride : jsonString(field(o, "orvaneName"), "myJoinRequest.orvaneName");
    r.status = jsonString(field(o, "status"), "myJoinRequest.status");
    r.requestedAt = jsonDateTime(field(o, "requestedAt"), "myJoinRequest.requestedAt");
    const JsonValue resolved = field(o, "resolvedAt");
    // The date is parsed only if looseString finds text here, so a request that is still open
    // keeps resolvedAt unset.
    if (looseString(resolved))
        r.resolvedAt = jsonDateTime(resolved, "myJoinRequest.resolvedAt");
    r.note = jsonStringOrNull(field(o, "note"), "myJoinRequest.note");
    return r;
}

JoinOrvaneOutcome JoinOrvaneOutcome::fromJson(JsonObject o)
{
    // The time is cut to whole microseconds; it matters only where a placeholder space is built.
    return fromJson(o, std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now()));
}

JoinOrvaneOutcome JoinOrvaneOutcome::fromJson(JsonObject o, Instant now)
{
    JoinOrvaneOutcome out;
    out.status = jsonString(field(o, "status"), "join.status");
    // JOINED demands a full space and a role, and returns with `request` unset. Each other status
    // takes the tolerant path below, where `role` stays unset.
    if (out.status == QLatin1String("JOINED")) {
        out.orvane = OrvaneSummary::fromJson(jsonMap(field(o, "orvane"), "join.orvane"));
        out.role = parseOrvaneRole(field(o, "role"), "join.role");
        return out;
    }
    const JsonValue orvaneValue = field(o, "orvane");
    JsonObject orvaneObject;
    // Outside JOINED the space may be absent or not an object; that is remembered here and is no
    // failure.
    const bool hasOrvane = !orvaneValue.isMissing() && orvaneValue.element().get(orvaneObject) == simdjson::SUCCESS;
    JsonObject requestObject;
    const JsonValue requestValue = field(o, "request");
    if (!requestValue.isMissing() && requestValue.element().get(requestObject) == simdjson::SUCCESS) {
        QString name;
        if (hasOrvane) {
            const JsonValue n = field(orvaneObject, "name");
            if (!n.isNull())
                name = jsonValueText(n);
        }
        // `name` is passed even if it stayed empty, so a request without its own orvaneName is
        // still read. For a space named "Lab", the request's orvaneName becomes "Lab".
        out.request = MyJoinRequest::fromJson(requestObject, name);
    }
    if (hasOrvane) {
        // Builds a placeholder from the only two keys required here, id and name. The rest is
        // fixed: role member, creation time `now`, and publishing off, although the default of
        // OrvaneSettings is on. Avatar and default bot stay unset.
        OrvaneSummary s;
        s.id = jsonString(field(orvaneObject, "id"), "join.orvane.id");
        s.name = jsonString(field(orvaneObject, "name"), "join.orvane.name");
        s.role = OrvaneRole::member;
        s.createdAt = now;
        s.settings.membersCanPublish = false;
        s.settings.hallTaskFeed = true;
        s.settings.joinApprovalRequired = true;
        s.settings.hallRetentionDays = 90;
        out.orvane = s;
    }
    return out;
}

QString orvaneAsrProviderWire(OrvaneAsrProvider p)
{
    // Here and in the three functions below, whatever is not deepseek is taken as
    // OpenAI-compatible, so a new enumerator would silently get those values until each function
    // is extended.
    return p == OrvaneAsrProvider::deepseek ? QStringLiteral("deepseek") : QStringLiteral("openai_compatible");
}

QString orvaneAsrProviderLabel(OrvaneAsrProvider p)
{
    return p == OrvaneAsrProvider::deepseek ? QStringLiteral("DeepSeek 官方") : QStringLiteral("OpenAI 兼容");
}

QString orvaneAsrProviderDefaultBaseUrl(OrvaneAsrProvider p)
{
    return p == OrvaneAsrProvider::deepseek ? QStringLiteral("https://api.deepseek.com")
                                            : QStringLiteral("https://api.openai.com/v1");
}

QString orvaneAsrProviderDefaultModel(OrvaneAsrProvider p)
{
    // DeepSeek gets an empty string: there is no default model for it here.
    return p == OrvaneAsrProvider::deepseek ? QString() : QStringLiteral("whisper-1");
}

std::optional<OrvaneAsrProvider> tryParseOrvaneAsrProvider(JsonValue value)
{
    const auto text = looseString(value);
    if (!text)
        return std::nullopt;
    // These texts must stay equal to those of orvaneAsrProviderWire, or a provider written by one
    // could not be read back by the other.
    if (*text == QLatin1String("deepseek"))
        return OrvaneAsrProvider::deepseek;
    if (*text == QLatin1String("openai_compatible"))
        return OrvaneAsrProvider::openaiCompatible;
    return std::nullopt;
}

OrvaneAsrConfig OrvaneAsrConfig::fromJson(JsonObject o)
{
    OrvaneAsrConfig c;
    // `configured` and `enabled` need an explicit true, while `supported` holds unless it is
    // explicitly false. An object without the three keys thus reads as supported, but neither
    // configured nor enabled.
    c.configured = isJsonTrue(field(o, "configured"));
    c.supported = !isJsonFalse(field(o, "supported"));
    c.enabled = isJsonTrue(field(o, "enabled"));
    c.provider = tryParseOrvaneAsrProvider(field(o, "provider"));
    c.baseUrl = jsonStringOrNull(field(o, "baseUrl"), "asrConfig.baseUrl");
    c.model = jsonStringOrNull(field(o, "model"), "asrConfig.model");
    c.apiKeyMask = jsonStringOrNull(field(o, "apiKeyMask"), "asrConfig.apiKeyMask");
    c.updatedAt = jsonDateTimeOrNull(field(o, "updatedAt"), "asrConfig.updatedAt");
    return c;
}

} // namespace orvane
