#pragma once

// The detail page's form as its fields and sections read it: every value the
// user edits before a save, in the units QML shows.

#include "features/bot_config/domain/bot_detail_rules.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qobjectdefs.h>

namespace orvane::botconfig {

class BotDetailFormValue {
    Q_GADGET
    QML_VALUE_TYPE(botDetailFormValue)
    // Profile and persona.
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString description MEMBER description FINAL)
    Q_PROPERTY(QString systemPrompt MEMBER systemPrompt FINAL)
    // Wake-up and safety.
    Q_PROPERTY(bool overhearEnabled MEMBER overhearEnabled FINAL)
    Q_PROPERTY(bool triggerOnMention MEMBER triggerOnMention FINAL)
    Q_PROPERTY(bool triggerOnTaskAssigned MEMBER triggerOnTaskAssigned FINAL)
    Q_PROPERTY(bool safetyCheckEnabled MEMBER safetyCheckEnabled FINAL)
    Q_PROPERTY(QString safetyRules MEMBER safetyRules FINAL)
    // Reasoning and context, for the bot's mode (on-device or hosted).
    Q_PROPERTY(double autoCompactThreshold MEMBER autoCompactThreshold FINAL)
    Q_PROPERTY(QString compactPercent MEMBER compactPercent FINAL)
    Q_PROPERTY(QString reasoningEffort MEMBER reasoningEffort FINAL)
    Q_PROPERTY(int maxOutputTokens MEMBER maxOutputTokens FINAL)
    Q_PROPERTY(int maxSteps MEMBER maxSteps FINAL)
    // 12, 30, 45 and 60, or the current count with 12, 30 and 60.
    Q_PROPERTY(QVariantList stepChoices MEMBER stepChoices FINAL)
    Q_PROPERTY(bool webSearchEnabled MEMBER webSearchEnabled FINAL)
    // The local bridge's overrides and its manual set-up being shown.
    Q_PROPERTY(QString localModel MEMBER localModel FINAL)
    Q_PROPERTY(bool showManualFallback MEMBER showManualFallback FINAL)
    // The hosted connection.
    Q_PROPERTY(bool hostingEnabled MEMBER hostingEnabled FINAL)
    Q_PROPERTY(QString provider MEMBER provider FINAL)
    Q_PROPERTY(QString baseUrl MEMBER baseUrl FINAL)
    Q_PROPERTY(QString selectedModel MEMBER selectedModel FINAL)
    Q_PROPERTY(int contextWindowOverride MEMBER contextWindowOverride FINAL)
    // The on-device connection.
    Q_PROPERTY(QString directProvider MEMBER directProvider FINAL)
    Q_PROPERTY(QString directBaseUrl MEMBER directBaseUrl FINAL)
    Q_PROPERTY(QString directModel MEMBER directModel FINAL)
    Q_PROPERTY(QString directTemperature MEMBER directTemperature FINAL)
    Q_PROPERTY(int directContextWindowOverride MEMBER directContextWindowOverride FINAL)
    // The keys as typed on this page (never the stored ones).
    Q_PROPERTY(QString typedApiKey MEMBER typedApiKey FINAL)
    Q_PROPERTY(QString typedDirectApiKey MEMBER typedDirectApiKey FINAL)

public:
    QString name, description, systemPrompt;
    bool overhearEnabled = false, triggerOnMention = false, triggerOnTaskAssigned = false, safetyCheckEnabled = false;
    QString safetyRules;
    double autoCompactThreshold = 0.4;
    QString compactPercent, reasoningEffort;
    int maxOutputTokens = 8192, maxSteps = 30;
    QVariantList stepChoices;
    bool webSearchEnabled = false;
    QString localModel;
    bool showManualFallback = false;
    bool hostingEnabled = false;
    QString provider, baseUrl, selectedModel;
    int contextWindowOverride = 0; // 0: none
    QString directProvider, directBaseUrl, directModel, directTemperature;
    int directContextWindowOverride = 0;
    QString typedApiKey, typedDirectApiKey;
    bool operator==(const BotDetailFormValue &) const = default;

    // The form of a bot of `mode` as the page shows it.
    static BotDetailFormValue of(const BotDetailForm &form, BotBridgeMode mode);
};

} // namespace orvane::botconfig
