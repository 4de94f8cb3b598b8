#pragma once

// A bot's standing duties with their configurations, the scopes each duty
// needs, the pruning of moderation scopes after a duty change, and the fixed
// table of tool categories.

#include "core/json/json_fwd.h"
#include "shared/widgets/bot_status/bot_metrics.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <boost/json/fwd.hpp>
#include <optional>

namespace orvane::bots {

enum class BotDuty { discussionRecap, joinReview, reportModeration };

QString botDutyWire(BotDuty duty);
QString botDutyLabel(BotDuty duty);
QString botDutyDescription(BotDuty duty);
QStringList botDutyBaseScopes(BotDuty duty);
// The duty whose wire value equals the value; none for anything else.
std::optional<BotDuty> parseBotDuty(JsonValue value);
QList<BotDuty> allBotDuties();

enum class RecapTriggerPermission { allMembers, managersOnly };
enum class RecapOutputMode { archiveAndSummary, summaryOnly };
enum class JoinReviewUncertainAction { escalateToOwner, autoReject };
enum class ReportModerationMaxAction { escalateOnly, warn, recall, recallAndMute };

QString recapTriggerPermissionWire(RecapTriggerPermission v);
QString recapOutputModeWire(RecapOutputMode v);
QString joinReviewUncertainActionWire(JoinReviewUncertainAction v);
QString reportModerationMaxActionWire(ReportModerationMaxAction v);

struct DiscussionRecapDutyConfig {
    RecapTriggerPermission triggerPermission = RecapTriggerPermission::allMembers;
    RecapOutputMode outputMode = RecapOutputMode::archiveAndSummary;
    QString rules;
    bool operator==(const DiscussionRecapDutyConfig &) const = default;
    static DiscussionRecapDutyConfig fromJson(JsonObject o);
    boost::json::object toJson() const;
};

struct JoinReviewDutyConfig {
    JoinReviewUncertainAction uncertainAction = JoinReviewUncertainAction::escalateToOwner;
    QString rules;
    bool operator==(const JoinReviewDutyConfig &) const = default;
    bool hasRules() const { return !rules.trimmed().isEmpty(); }
    static JoinReviewDutyConfig fromJson(JsonObject o);
    boost::json::object toJson() const;
};

struct ReportModerationDutyConfig {
    ReportModerationMaxAction maxAction = ReportModerationMaxAction::recall;
    QString rules;
    bool operator==(const ReportModerationDutyConfig &) const = default;
    bool hasRules() const { return !rules.trimmed().isEmpty(); }
    static ReportModerationDutyConfig fromJson(JsonObject o);
    boost::json::object toJson() const;
};

struct BotDutyConfigs {
    std::optional<DiscussionRecapDutyConfig> discussionRecap;
    std::optional<JoinReviewDutyConfig> joinReview;
    std::optional<ReportModerationDutyConfig> reportModeration;
    bool operator==(const BotDutyConfigs &) const = default;

    // Any value: a non-object gives all three absent.
    static BotDutyConfigs fromJson(JsonValue value);
    boost::json::object toJson() const;
    BotDutyConfigs copyWith(std::optional<DiscussionRecapDutyConfig> recap = std::nullopt,
                            std::optional<JoinReviewDutyConfig> join = std::nullopt,
                            std::optional<ReportModerationDutyConfig> report = std::nullopt) const;
};

// An insertion-ordered set of scopes is a QStringList without repeats.
QStringList resolveDutyRequiredScopes(BotDuty duty, const BotDutyConfigs &configs);
QStringList resolveAllDutyRequiredScopes(const QList<BotDuty> &duties, const BotDutyConfigs &configs);
// Removes the moderation scopes that the duties before the change required and
// the duties after it do not; no other scope is ever removed.
void pruneDutyManagedScopes(QStringList &scopes, const BotDutyConfigs &nextConfigs, const QList<BotDuty> &nextDuties,
                            const BotDutyConfigs &previousConfigs, const QList<BotDuty> &previousDuties);

struct BotToolCategoryDef {
    QString id;
    QString label;
    QString description;
    QStringList requiredScopes;
    QStringList anyOfScopes;
    std::optional<BotDuty> duty;
    QStringList extraScopes;

    bool canSelect(const QStringList &scopes, const QList<BotDuty> &enabledDuties) const;
};

const QList<BotToolCategoryDef> &botToolCategories();
QList<BotToolCategoryDef> supportedBotToolCategories(BotBridgeMode mode);
QString botToolCategoryLabel(const QString &id);

} // namespace orvane::bots
