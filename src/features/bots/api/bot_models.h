/*
 * Value types that carry a space's bots from the service's JSON into the program, together with
 * the enums used on both sides. Replies enter through the static fromJson functions, which
 * BotRepository applies to response bodies; enums go back out as text through the Wire functions
 * while a request body is built. An OrvaneBot holds its hosted configuration and live state by
 * value, nested as optionals, so an absent part can be told from one with default values. Request
 * values are separate types in the repository header, and these structs are not sent back.
 */
#pragma once

// The bots of a space as the service returns them: the bot, the answer of the
// space's bot list, the hosted-model configuration, the live state of a
// local-bridge bot, and the small answers of creating a bot, testing a model
// connection and listing a provider's models. Strict readers; only OrvaneBot
// has a copy operation.

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"
#include "features/bots/api/bot_runtime_metrics.h"
#include "features/bots/api/bot_tool_categories.h"
#include "shared/widgets/bot_status/bot_metrics.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::bots {

enum class OrvaneBotStatus { active, disabled, removed };
// botUpdateBody sends this text as "status"; the label does not go into a request body.
QString botStatusWire(OrvaneBotStatus status);
QString botStatusLabel(OrvaneBotStatus status);
// Must be a string ("bot.status"); unknown text gives disabled.
OrvaneBotStatus parseBotStatus(JsonValue value);

// Sent as "bridgeMode" when a bot is created. BotUpdateRequest has no such member, so an update
// cannot carry a mode.
QString botBridgeModeWire(BotBridgeMode mode);
QString botBridgeModeLabel(BotBridgeMode mode);
// Any value; unknown (or not a string) gives external.
BotBridgeMode parseBotBridgeMode(JsonValue value);

enum class BotByokProvider { deepseek, openaiResponses, openaiCompatible, anthropic, googleGemini, googleVertex };
QList<BotByokProvider> allByokProviders();
QString byokProviderWire(BotByokProvider p);
QString byokProviderLabel(BotByokProvider p);
QString byokProviderShortLabel(BotByokProvider p);
QString byokProviderDefaultBaseUrl(BotByokProvider p);
QString byokProviderProtocolNote(BotByokProvider p);
QString byokProviderKeyHint(BotByokProvider p);
// Must be a string ("byok.provider"); unknown text gives openaiCompatible.
BotByokProvider parseByokProvider(JsonValue value);

enum class BotByokReasoningEffort { off, low, high, max };
// Serves two settings: reasoningEffort of the hosted configuration and localReasoningEffort of a
// bot.
QString reasoningEffortWire(BotByokReasoningEffort e);
QString reasoningEffortLabel(BotByokReasoningEffort e);
// Any value; unknown gives off.
BotByokReasoningEffort parseReasoningEffort(JsonValue value);

// The hosted configuration as read. It has a mask in place of the key, so a key to send has to
// come from the caller. The defaults differ from BotByokUpsertRequest (here triggerOnMention is
// false and maxSteps 0, there true and 8), so code that turns a stored configuration into a
// request must copy each setting and not rely on defaults.
struct BotByokConfig {
    bool enabled = false;
    BotByokProvider provider = BotByokProvider::openaiCompatible;
    QString baseUrl;
    QString model;
    QString apiKeyMask;
    QString systemPrompt;
    bool triggerOnMention = false;
    bool triggerOnTaskAssigned = false;
    qint64 maxSteps = 0;
    bool webSearchEnabled = false;
    BotByokReasoningEffort reasoningEffort = BotByokReasoningEffort::off;
    qint64 maxOutputTokens = 8192;
    // Empty means no override, which is not the same as an override of 0.
    std::optional<qint64> contextWindowOverride;
    bool safetyCheckEnabled = false;
    QString safetyRules;
    bool operator==(const BotByokConfig &) const = default;
    static BotByokConfig fromJson(JsonObject o);
};

struct BotLocalCwdEntry {
    QString alias;
    QString path;
    bool operator==(const BotLocalCwdEntry &) const = default;
    static BotLocalCwdEntry fromJson(JsonObject o);
};

struct BotLocalSlashCommand {
    QString name; // always begins with "/"
    QString description;
    std::optional<QString> inputHint;
    bool operator==(const BotLocalSlashCommand &) const = default;
    static BotLocalSlashCommand fromJson(JsonObject o);
};

struct BotLocalSessionSummary {
    QString id;
    QString title;
    std::optional<qint64> turnCount;
    std::optional<QString> createdAt; // as received
    std::optional<QString> updatedAt;
    bool operator==(const BotLocalSessionSummary &) const = default;
    static BotLocalSessionSummary fromJson(JsonObject o);
};

struct BotLocalRuntimeState {
    QString engine = QStringLiteral("external");
    std::optional<BotLocalCwdEntry> workspace;
    std::optional<QString> currentCwd;
    QList<BotLocalCwdEntry> allowedCwds;
    std::optional<QString> currentSessionId;
    QList<BotLocalSessionSummary> recentSessions;
    QList<BotLocalSlashCommand> nativeCommands;
    bool busy = false;
    qint64 pendingInteractions = 0;
    bool operator==(const BotLocalRuntimeState &) const = default;

    static BotLocalRuntimeState fromJson(JsonObject o);
    // The result may be empty; check it before using alias or path.
    std::optional<BotLocalCwdEntry> resolvedWorkspace() const;
};

struct OrvaneBot {
    QString id;
    QString orvaneId;
    QString botUserId;
    QString name;
    QString description;
    std::optional<QString> avatarPreset;
    OrvaneBotStatus status = OrvaneBotStatus::active;
    BotBridgeMode bridgeMode = BotBridgeMode::external;
    QList<BotDuty> duties;
    BotDutyConfigs dutyConfigs;
    QString personaPrompt;
    bool overhearEnabled = false;
    std::optional<QString> hostId;
    std::optional<QString> localEngine;
    std::optional<QString> localWorkspacePath;
    std::optional<QString> localWorkspaceAlias;
    std::optional<QString> localModel;
    std::optional<BotByokReasoningEffort> localReasoningEffort;
    std::optional<BotRuntimeMetrics> runtimeMetrics;
    QStringList scopes;
    QStringList toolCategories;
    double autoCompactThreshold = 0.4;
    QString tokenPrefix;
    bool online = false;
    // Empty means no state is known, unlike a present state with busy false and no pending
    // interactions.
    std::optional<BotLocalRuntimeState> localState;
    qint64 contextEpoch = 1;
    std::optional<BotByokConfig> byok;
    QString createdBy;
    std::optional<Instant> lastUsedAt;
    Instant createdAt{};
    Instant updatedAt{};
    // Compares the live members too: two bots that differ only in online, runtimeMetrics or
    // localState are unequal.
    bool operator==(const OrvaneBot &) const = default;

    static OrvaneBot fromJson(JsonObject o);

    bool isEffectivelyEnabled() const;
    bool isHostedPaused() const;
    QString effectivePersonaPrompt() const;
    // Matches a whole list entry, case included; a longer scope that merely starts with this text
    // does not count.
    bool hasSandboxScope() const { return scopes.contains(QStringLiteral("sandbox:use")); }
    bool isSoloOnly() const
    {
        return bridgeMode == BotBridgeMode::localBridge || bridgeMode == BotBridgeMode::localDirect;
    }

    // An empty optional cannot ask for both "keep" and "clear", hence separate flags for the two
    // members that may themselves be empty. online is a plain bool and needs no flag.
    OrvaneBot copyWith(std::optional<bool> online, std::optional<BotLocalRuntimeState> localState,
                       std::optional<BotRuntimeMetrics> runtimeMetrics, bool clearLocalState = false,
                       bool clearRuntimeMetrics = false) const;
};

struct OrvaneBotList {
    bool orvaneSandboxEnabled = false;
    bool byokSupported = false;
    bool hasLocalBridgeBot = false;
    bool hasLocalDirectBot = false;
    bool canCreateLocalBridgeBot = false;
    // isOwner compares this exactly, so "owner" in lower case does not make an owner.
    std::optional<QString> myRole;
    QList<OrvaneBot> items;
    bool operator==(const OrvaneBotList &) const = default;

    static OrvaneBotList fromJson(JsonObject o);
    // Only a role the service reported: a list without one grants nothing.
    bool isOwner() const { return myRole && *myRole == QLatin1String("OWNER"); }
};

// Answers both BotRepository::create and rotateToken, so item can also be a bot that existed
// before the call.
struct CreatedOrvaneBot {
    QString token; // the plain token: shown once, never logged or cached
    OrvaneBot item;
    bool provisionedOnHost = false;
    static CreatedOrvaneBot fromJson(JsonObject o);
};

// A request that completes can still carry ok = false. The repository hands that back as a value
// and does not throw for it, so callers must read ok.
struct TestByokConnectionResult {
    bool ok = false;
    qint64 latencyMs = 0;
    std::optional<QString> message;
    static TestByokConnectionResult fromJson(JsonObject o);
};

struct ByokModelOption {
    QString id;
    QString displayName;
    std::optional<qint64> contextWindow;
    bool operator==(const ByokModelOption &) const = default;
    static ByokModelOption fromJson(JsonObject o);
};

// Read ok before models: an empty list alone does not tell a failed lookup from a provider that
// lists nothing.
struct FetchByokModelsResult {
    bool ok = false;
    QList<ByokModelOption> models;
    std::optional<QString> message;
    static FetchByokModelsResult fromJson(JsonObject o);
};

} // namespace orvane::bots
