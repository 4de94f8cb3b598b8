#pragma once

// The vocabulary the bot pages share: the sixteen permission scopes a bot can
// hold with their labels, the labels of the duty options, the quick templates
// and texts of the duty sheet with its checks, a duty row's subtitle, and the
// hint of a tool category whose prerequisites are missing.

#include "features/bots/api/bot_tool_categories.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::botconfig {

using bots::BotDuty;
using bots::BotDutyConfigs;

struct BotScopeDescriptor {
    QString scope;
    QString label;
    bool defaultAtCreation = false;
    bool sensitive = false;
    // Local-bridge bots may hold only general scopes (and never "sandbox:use").
    bool generalCapability = false;
};

const QList<BotScopeDescriptor> &botScopeDescriptors();
// The descriptors offered to a local-bridge bot: general, without "sandbox:use".
QList<BotScopeDescriptor> localBridgeScopeDescriptors();
// The label of a scope id; an unknown id is returned as it is.
QString botScopeDisplayLabel(const QString &scope);
// The subtitle of a scope row ("sandbox:use" only), or empty.
QString botScopeSubtitle(const QString &scope);

QString recapTriggerPermissionLabel(bots::RecapTriggerPermission v);
QString recapOutputModeLabel(bots::RecapOutputMode v);
QString joinReviewUncertainActionLabel(bots::JoinReviewUncertainAction v);
QString reportModerationMaxActionLabel(bots::ReportModerationMaxAction v);

struct BotDutyPreset {
    QString title;
    QString rules;
};
// Three per duty, in the sheet's order.
QList<BotDutyPreset> botDutyPresets(BotDuty duty);
QString dutyRulesLabel(BotDuty duty);
QString dutyRulesHint(BotDuty duty);
bool dutyRulesRequired(BotDuty duty);
inline constexpr int dutyRulesMaxLength = 1000;

// The subtitle of a duty's row in the duties section.
QString dutySubtitle(BotDuty duty, bool active, const BotDutyConfigs &configs);

// The choices of the duty sheet; an absent configuration counts as its default.
struct DutySheetChoices {
    bots::RecapTriggerPermission triggerPermission = bots::RecapTriggerPermission::allMembers;
    bots::RecapOutputMode outputMode = bots::RecapOutputMode::archiveAndSummary;
    bots::JoinReviewUncertainAction uncertainAction = bots::JoinReviewUncertainAction::escalateToOwner;
    bots::ReportModerationMaxAction maxAction = bots::ReportModerationMaxAction::recall;
    QString rules;
};
DutySheetChoices dutySheetChoices(BotDuty duty, const BotDutyConfigs &configs);

struct DutySheetResult {
    std::optional<BotDutyConfigs> configs; // set when the sheet may close
    QString rulesError;                    // set when it must stay open
};
// Confirms the sheet: checks the trimmed rules and replaces only this duty's
// configuration in a copy of `configs`.
DutySheetResult confirmDutySheet(BotDuty duty, const BotDutyConfigs &configs, const DutySheetChoices &choices);

// What a tool category still needs, or empty when nothing is to be named.
QString toolCategoryBlockedHint(const bots::BotToolCategoryDef &category);

// A threshold of the compaction slider as a whole percentage ("40%").
QString compactThresholdPercent(double value);
// Clamped to 0.3..0.7 and snapped to the slider's steps of 0.05.
double snapCompactThreshold(double value);

} // namespace orvane::botconfig
