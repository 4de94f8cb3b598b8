#pragma once

// The state of the new-bot form and the rules over it that need no service:
// choosing a mode, the checks a submission runs (in order, the first failure
// wins), the request each mode sends, the tool-category and duty toggles and
// the summaries the form's rows show. The page's controller owns one
// CreateBotForm and changes it only through these functions and its setters.

#include "core/errors/api_exception.h"
#include "features/bot_config/domain/local_host_rules.h"
#include "features/bots/api/bot_models.h"
#include "features/bots/api/bot_repository.h"
#include "features/bots/api/bot_tool_categories.h"
#include "features/local_direct_bots/api/local_direct_bot_models.h"
#include "features/local_direct_bots/api/local_direct_context.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace orvane::botconfig {

using localdirect::LocalDirectProvider;
using ResolvedContextWindow = localdirect::ResolvedContextWindowResult;
using localdirect::resolveContextWindowStrict;

enum class BotCreateMode { byok, localDirect, localBridge, externalToken };
BotBridgeMode categoryBridgeMode(BotCreateMode mode);

// The sections a failed check scrolls into view.
enum class FormSection { none, host, engine, workspace, profile, persona, capabilities };
// The field errors of the form.
enum class FormField { none, host, engine, workspace, name, description, persona, scopes, toolCategory };

struct CreateBotErrors {
    std::optional<QString> error;
    std::optional<QString> host, engine, workspace, name, description, persona, scopes, toolCategory;
    bool operator==(const CreateBotErrors &) const = default;
    std::optional<QString> &of(FormField f);
};

struct CreateBotForm {
    BotCreateMode mode = BotCreateMode::externalToken;
    QString name;
    QString description;
    std::optional<QString> avatarPath;
    bool overhearEnabled = false;
    bool overhearTouched = false;

    LocalDirectProvider directProvider = LocalDirectProvider::deepseek;
    QString directBaseUrl = localdirect::providerDefaultBaseUrl(LocalDirectProvider::deepseek);
    QString directApiKey;
    QString directModel = localdirect::providerDefaultModel(LocalDirectProvider::deepseek);
    bots::BotByokReasoningEffort directReasoningEffort = bots::BotByokReasoningEffort::off;
    qint64 directMaxOutputTokens = 8192;
    QString directTemperature;
    std::optional<qint64> directContextWindowOverride;
    std::optional<qint64> directApiDeclaredContextWindow;
    bool fetchingDirectModels = false;
    std::optional<QString> directModelsMessage;
    bool directModelsVerified = false;
    QList<bots::ByokModelOption> directModelOptions;

    QList<bots::BotDuty> duties;
    bots::BotDutyConfigs dutyConfigs;

    std::optional<QString> selectedHostId;
    std::optional<QString> selectedEngine;
    std::optional<QString> selectedWorkspacePath;
    std::optional<QString> selectedWorkspaceAlias;
    // The folder last chosen through "选择其他文件夹": the host daemon adds
    // it, and the host lists it only once the daemon has reported it.
    std::optional<QString> pickedFolderPath;
    bool useCustomWorkspace = false;
    QString customWorkspacePath;
    bool validatingWorkspace = false;
    std::optional<QString> workspaceValidationMessage;
    bool workspaceValid = false;
    QString localModel;
    std::optional<bots::BotByokReasoningEffort> localReasoningEffort;

    bots::BotByokProvider provider = bots::BotByokProvider::deepseek;
    QString baseUrl = bots::byokProviderDefaultBaseUrl(bots::BotByokProvider::deepseek);
    QString apiKey;
    QString personaPrompt;
    QString safetyRules;
    QList<bots::ByokModelOption> modelOptions;
    std::optional<QString> selectedModel;
    std::optional<qint64> contextWindowOverride;
    std::optional<qint64> resolvedContextWindow;
    bool fetchingModels = false;
    bool testingConnection = false;
    std::optional<QString> modelsMessage;
    bool modelsVerified = false;
    std::optional<QString> connectionTestMessage;
    bool connectionTestOk = false;
    bool triggerOnMention = true;
    bool triggerOnTaskAssigned = false;
    qint64 maxSteps = 30;
    bool webSearchEnabled = true;
    bots::BotByokReasoningEffort reasoningEffort = bots::BotByokReasoningEffort::off;
    qint64 maxOutputTokens = 8192;
    bool safetyCheckEnabled = false;

    QStringList scopes;
    QStringList toolCategories;
    bool submitting = false;
    CreateBotErrors errors;

    bool hosted() const { return mode == BotCreateMode::byok; }
};

// What the space's bot list says about creating bots in it.
struct CreateBotSpace {
    QString orvaneId;
    QString orvaneName;
    bool orvaneSandboxEnabled = false;
    bool byokSupported = false;
    bool canCreateLocalBridgeBot = true;
};

// A fresh form: the start mode, the default scopes, nothing else chosen.
CreateBotForm newCreateBotForm(const CreateBotSpace &space);

// Choosing a mode; the refusal "仅单人岚驿可用" for a local mode the space
// does not allow (nothing changes then). Prunes the tool categories after.
struct ToggleOutcome {
    std::optional<QString> refusal; // shown in the error tone
    std::optional<QString> notice;  // the prune notice, also in the error tone
};
ToggleOutcome selectCreateMode(CreateBotForm &form, BotCreateMode mode, bool canCreateLocalBridgeBot);

// Tool categories and duties.
QList<bots::BotToolCategoryDef> supportedToolCategories(const CreateBotForm &form);
bool toolCategoryReady(const CreateBotForm &form, const bots::BotToolCategoryDef &category,
                       const std::optional<QStringList> &scopes = std::nullopt);
// "请先开启：…" for a category that is not ready.
QString toolCategoryRefusal(const bots::BotToolCategoryDef &category);
ToggleOutcome toggleToolCategory(CreateBotForm &form, const bots::BotToolCategoryDef &category);
// The notice "已取消缺少权限的工具类别：…", or none when nothing was dropped.
std::optional<QString> pruneToolCategories(CreateBotForm &form);
ToggleOutcome toggleScope(CreateBotForm &form, const QString &scope);
bool hasConfiguredDuty(const CreateBotForm &form, bots::BotDuty duty);
// Switching on a duty that has not been configured asks for its sheet first:
// needsSheet is then true and nothing changed.
struct DutySwitchOutcome {
    bool needsSheet = false;
    std::optional<QString> notice;
};
DutySwitchOutcome toggleDutySwitch(CreateBotForm &form, bots::BotDuty duty, bool on);
// The sheet confirmed `configs` for the duty: it is on afterwards.
std::optional<QString> applyDutyConfig(CreateBotForm &form, bots::BotDuty duty, const bots::BotDutyConfigs &configs);
void setTriggerOnTaskAssigned(CreateBotForm &form, bool on);
void setReasoningEffort(CreateBotForm &form, bots::BotByokReasoningEffort effort);
void setDirectReasoningEffort(CreateBotForm &form, bots::BotByokReasoningEffort effort);

// Local bridge choices.
void chooseHost(CreateBotForm &form, const LocalHostSummary &host);
void chooseWorkspace(CreateBotForm &form, const LocalHostWorkspace &workspace);
void useTypedWorkspace(CreateBotForm &form);
void choosePickedFolder(CreateBotForm &form, const QString &path);

// The row values of the form.
QString createBehaviorSummary(const CreateBotForm &form, bool hosted);
QString createParamsSummary(const CreateBotForm &form);
struct CapabilitiesRow {
    bool missing = true;
    QString subtitle; // "请至少选择 1 类工具" while nothing is chosen
    QString value;
    bool operator==(const CapabilitiesRow &) const = default;
};
CapabilitiesRow capabilitiesRow(const CreateBotForm &form);
QString dutiesRowValue(const CreateBotForm &form);
// The one line of the local bridge summary card, or none without a host.
std::optional<QString> localBridgeSelectionSummary(const CreateBotForm &form, const QList<LocalHostSummary> &hosts);

// The URL checks of the model connections (isHttpsUrl: bot_detail_rules.h).
struct BaseUrlCheck {
    std::optional<QString> error;
    std::optional<QString> url;
};
BaseUrlCheck validateLocalDirectBaseUrl(const QString &text, LocalDirectProvider provider);
QString formatContextWindow(qint64 tokens);

// A failed check: a form line (the error line only) or a field (the error
// line, the field's own text, a toast and a scroll to its section).
struct CreateCheckFailure {
    int number = 0;
    QString message;
    FormField field = FormField::none;
    QString fieldText;
    FormSection section = FormSection::none;
    bool isField() const { return field != FormField::none; }
    bool operator==(const CreateCheckFailure &) const = default;
};

// What the checks settled, ready to send.
struct SettledCreate {
    bots::BotCreateRequest request;
    // Local direct: the normalised endpoint and the parsed temperature.
    QString directBaseUrl;
    std::optional<double> directTemperature;
};

using CreateCheckResult = std::variant<CreateCheckFailure, SettledCreate>;
// hosts: the current value of the account's local hosts (empty while none).
CreateCheckResult checkCreateForm(const CreateBotForm &form, bool canCreateLocalBridgeBot,
                                  const QList<LocalHostSummary> &hosts);

// The hosted model settings sent after a hosted bot exists.
bots::BotByokUpsertRequest hostedUpsertRequest(const CreateBotForm &form);
// The scopes a new bot starts with, in table order; the general ones.
QStringList defaultCreationScopes();
bool isGeneralCapabilityScope(const QString &scope);

// Service field errors mapped onto the form: the first section found, in
// the order host, engine, workspace, name, description, persona, scopes.
FormSection applyServiceFieldErrors(CreateBotErrors &errors, const QString &userMessage,
                                    const QList<FieldError> &fieldErrors);

// The model picker's filter: trimmed, lower-cased, matched against the id
// and the display name; the given order stays.
QList<int> filterModelOptions(const QList<bots::ByokModelOption> &models, const QString &filter);
// The step counts the steps tray offers for a current maximum.
QList<qint64> maxStepChoices(qint64 current);

} // namespace orvane::botconfig
