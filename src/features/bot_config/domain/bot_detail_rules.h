#pragma once

// The rules of a bot's detail page as plain functions over its form: the
// status, recovery hint and row summaries per bridge mode, the scopes sent per
// mode, the checks of a save in their order and the request bodies they give,
// and the list row's pill and subtitle.

#include "features/bots/api/bot_models.h"
#include "features/bots/api/bot_repository.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orvane::botconfig {

using bots::BotByokProvider;
using bots::BotByokReasoningEffort;
using bots::BotDuty;
using bots::BotDutyConfigs;
using bots::OrvaneBot;

// Every editable value of the detail page, taken from the bot when it opens.
struct BotDetailForm {
    QString name;
    QString description;
    std::optional<QString> avatarPreset;
    QStringList scopes;
    QStringList toolCategories;
    double autoCompactThreshold = 0.4;
    QList<BotDuty> duties;
    BotDutyConfigs dutyConfigs;
    // On-device model connection (LOCAL_DIRECT); the provider is kept by its wire value.
    QString directProvider = QStringLiteral("deepseek");
    QString directBaseUrl;
    QString directApiKey;
    QString directModel = QStringLiteral("deepseek-chat");
    BotByokReasoningEffort directReasoningEffort = BotByokReasoningEffort::off;
    qint64 directMaxOutputTokens = 8192;
    QString directTemperature;
    std::optional<qint64> directContextWindowOverride;
    std::optional<qint64> directApiDeclaredContextWindow;
    bool directCredentialLoaded = false;
    bool hasDirectCredential = false;
    // Local-bridge overrides.
    QString localModel;
    std::optional<BotByokReasoningEffort> localReasoningEffort;
    // Hosted model.
    bool hostingEnabled = false;
    BotByokProvider provider = BotByokProvider::deepseek;
    QString baseUrl;
    QString apiKey;
    QString systemPrompt;
    bool overhearEnabled = false;
    QString safetyRules;
    std::optional<QString> selectedModel;
    std::optional<qint64> contextWindowOverride;
    std::optional<qint64> resolvedContextWindow;
    bool connectionDirty = false;
    bool triggerOnMention = true;
    bool triggerOnTaskAssigned = false;
    qint64 maxSteps = 30;
    bool webSearchEnabled = true;
    BotByokReasoningEffort reasoningEffort = BotByokReasoningEffort::off;
    qint64 maxOutputTokens = 8192;
    bool safetyCheckEnabled = false;
    bool showManualFallback = false;

    static BotDetailForm fromBot(const OrvaneBot &bot);
};

bool hasHostedConfig(const OrvaneBot &bot);

enum class StatusTone { muted, danger, success, warning, secondary };

struct DetailStatus {
    QString label;
    StatusTone tone = StatusTone::muted;
    bool operator==(const DetailStatus &) const = default;
};

// What the page derives from the live copy of the bot on every build.
struct DetailView {
    bool appOnline = true;
    OrvaneBot liveBot;
    bool hasCompleteDirectConfig = false;
};

bool awaitingConnection(const DetailView &v);
DetailStatus detailStatus(const DetailView &v);
// Empty when there is none.
QString recoveryHint(const DetailView &v);
bool showHostedSections(const OrvaneBot &bot, const OrvaneBot &liveBot, bool byokSupported, bool hostingEnabled);
bool showModelRows(const OrvaneBot &bot, bool hostedSections);

QString modelSummary(const OrvaneBot &bot, const BotDetailForm &f, bool hasCompleteDirectConfig);
QString paramsSummary(const OrvaneBot &bot, const BotDetailForm &f);
QString behaviorSummary(const BotDetailForm &f, bool hostedSections);
QString personaSummary(const BotDetailForm &f);
QString dutiesSummary(const BotDetailForm &f);
QString capabilitiesSummary(const OrvaneBot &bot, const BotDetailForm &f);
QString outputSizeLabel(qint64 tokens);

// The scopes a save sends for the bot's bridge mode, in the form's order.
QStringList scopesToSend(BotBridgeMode mode, const QStringList &scopes);
// The tool-category mode of the detail page's checks and lists.
BotBridgeMode detailCategoryBridgeMode(const OrvaneBot &liveBot, bool hostingEnabled);

// The context window of a model: the user's choice, else what the provider
// declared, else the built-in table that on-device bots keep. Until that
// table is there only the first two are known.
using ContextWindowResolver = std::function<std::optional<qint64>(const QString &model, std::optional<qint64> override,
                                                                  std::optional<qint64> declared)>;
ContextWindowResolver &contextWindowResolver();

// The on-device part of a save, as the checks leave it.
struct DirectSavePart {
    QString baseUrl;
    QString model;
    std::optional<double> temperature;
};

// The outcome of a save's checks: the first failing message, or every body.
struct SavePlan {
    QString error;
    bots::BotUpdateRequest update;
    std::optional<bots::BotByokUpsertRequest> byok;
    std::optional<DirectSavePart> direct;
};

// The checks before the on-device credential is read (that is async), in the
// order of the page: name, scopes, tool categories, the hosted part, the
// on-device base URL, temperature and window. `liveBot` decides the mode and
// whether a hosted configuration exists; `bot` is the stored copy compared with.
SavePlan planSave(const OrvaneBot &bot, const OrvaneBot &liveBot, const BotDetailForm &form, bool byokSupported);

// The body member `enabled` of the hosted configuration: a first switch-on
// enables, a later save keeps whether the bot runs.
bool byokEnabledOnSave(const OrvaneBot &liveBot);

// On-device base URL: https, or http for this computer; blank gives the default.
struct DirectUrlCheck {
    QString url;
    QString error;
};
DirectUrlCheck validateDirectBaseUrl(const QString &text, const QString &providerWire);
QString directProviderDefaultBaseUrl(const QString &providerWire);
QString directProviderDefaultModel(const QString &providerWire);
QString directProviderShortName(const QString &providerWire);
bool isHttpsUrl(const QString &text);

// The list row's pill and subtitle.
struct BotPill {
    QString text;
    StatusTone tone = StatusTone::muted;
    bool accent = false;
    bool operator==(const BotPill &) const = default;
};
BotPill botListPill(const OrvaneBot &bot);
QString botListSubtitle(const OrvaneBot &bot);

// Effort change of a parameters subpage: raises the output limit to 16384
// when thinking is on (never lowers it).
qint64 outputLimitForEffort(BotByokReasoningEffort effort, qint64 current);

} // namespace orvane::botconfig
