#pragma once

#include "core/actions/action_state.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/bot_config/api/character_card_library.h"
#include "features/bot_config/application/bot_duty_config_sheet.h"
#include "features/bot_config/application/direct_credential_store.h"
#include "features/bot_config/domain/bot_detail_rules.h"
#include "features/local_direct_bots/api/local_direct_protocol.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QTimer;

namespace orvane::botconfig {

// Everything the detail page and its subpages draw, derived afresh from the
// form and the live copy of the bot after every change.
class BotDetailPageView {
    Q_GADGET
    QML_VALUE_TYPE(botDetailPageView)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString botId MEMBER botId FINAL)
    Q_PROPERTY(QString bridgeMode MEMBER bridgeMode FINAL)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel FINAL)
    // "muted", "danger", "success", "warning" or "secondary".
    Q_PROPERTY(QString statusTone MEMBER statusTone FINAL)
    Q_PROPERTY(QString hint MEMBER hint FINAL)
    Q_PROPERTY(QString enableTitle MEMBER enableTitle FINAL)
    Q_PROPERTY(bool botEnabled MEMBER botEnabled FINAL)
    Q_PROPERTY(bool switchMuted MEMBER switchMuted FINAL)
    Q_PROPERTY(bool appOnline MEMBER appOnline FINAL)
    Q_PROPERTY(bool botOnline MEMBER botOnline FINAL)
    Q_PROPERTY(bool customAvatar MEMBER customAvatar FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    // Rows of "配置".
    Q_PROPERTY(bool showHostingSwitch MEMBER showHostingSwitch FINAL)
    Q_PROPERTY(bool hostingEnabled MEMBER hostingEnabled FINAL)
    Q_PROPERTY(bool showModelRows MEMBER showModelRows FINAL)
    Q_PROPERTY(bool showHostedSections MEMBER showHostedSections FINAL)
    Q_PROPERTY(QString modelTitle MEMBER modelTitle FINAL)
    Q_PROPERTY(QString modelKey MEMBER modelKey FINAL)
    Q_PROPERTY(QString modelSummary MEMBER modelSummary FINAL)
    Q_PROPERTY(QString modelTone MEMBER modelTone FINAL)
    Q_PROPERTY(QString personaSummary MEMBER personaSummary FINAL)
    Q_PROPERTY(QString paramsSummary MEMBER paramsSummary FINAL)
    Q_PROPERTY(bool showBehavior MEMBER showBehavior FINAL)
    Q_PROPERTY(QString behaviorSummary MEMBER behaviorSummary FINAL)
    Q_PROPERTY(bool showDuties MEMBER showDuties FINAL)
    Q_PROPERTY(QString dutiesSummary MEMBER dutiesSummary FINAL)
    Q_PROPERTY(bool anyDuty MEMBER anyDuty FINAL)
    Q_PROPERTY(QString capabilitiesSummary MEMBER capabilitiesSummary FINAL)
    Q_PROPERTY(bool anyToolCategory MEMBER anyToolCategory FINAL)
    // Rows of "会话与安全".
    Q_PROPERTY(bool showResetContext MEMBER showResetContext FINAL)
    Q_PROPERTY(QString tokenValue MEMBER tokenValue FINAL)
    Q_PROPERTY(bool showClearByok MEMBER showClearByok FINAL)
    Q_PROPERTY(bool showDisableExplicit MEMBER showDisableExplicit FINAL)
    // The form.
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString description MEMBER description FINAL)
    Q_PROPERTY(QString systemPrompt MEMBER systemPrompt FINAL)
    Q_PROPERTY(bool overhearEnabled MEMBER overhearEnabled FINAL)
    Q_PROPERTY(bool triggerOnMention MEMBER triggerOnMention FINAL)
    Q_PROPERTY(bool triggerOnTaskAssigned MEMBER triggerOnTaskAssigned FINAL)
    Q_PROPERTY(bool safetyCheckEnabled MEMBER safetyCheckEnabled FINAL)
    Q_PROPERTY(QString safetyRules MEMBER safetyRules FINAL)
    Q_PROPERTY(double autoCompactThreshold MEMBER autoCompactThreshold FINAL)
    Q_PROPERTY(QString compactPercent MEMBER compactPercent FINAL)
    Q_PROPERTY(QString localModel MEMBER localModel FINAL)
    Q_PROPERTY(QString localEngineLabel MEMBER localEngineLabel FINAL)
    Q_PROPERTY(QString workspaceAlias MEMBER workspaceAlias FINAL)
    Q_PROPERTY(QString workspacePath MEMBER workspacePath FINAL)
    Q_PROPERTY(bool showManualFallback MEMBER showManualFallback FINAL)
    Q_PROPERTY(QString selectedModel MEMBER selectedModel FINAL)
    Q_PROPERTY(QString baseUrl MEMBER baseUrl FINAL)
    Q_PROPERTY(int maxOutputTokens MEMBER maxOutputTokens FINAL)
    Q_PROPERTY(int maxSteps MEMBER maxSteps FINAL)
    Q_PROPERTY(bool webSearchEnabled MEMBER webSearchEnabled FINAL)
    Q_PROPERTY(QString reasoningEffort MEMBER reasoningEffort FINAL)
    Q_PROPERTY(QStringList scopes MEMBER scopes FINAL)
    Q_PROPERTY(QStringList toolCategories MEMBER toolCategories FINAL)
    Q_PROPERTY(QStringList readyToolCategories MEMBER readyToolCategories FINAL)
    Q_PROPERTY(QStringList duties MEMBER duties FINAL)
    Q_PROPERTY(QStringList dutySubtitles MEMBER dutySubtitles FINAL)
    Q_PROPERTY(bool justSaved MEMBER justSaved FINAL)
    Q_PROPERTY(QString error MEMBER error FINAL)
    // The on-device key could not be moved into the keychain and is still in clear text.
    Q_PROPERTY(bool clearTextKeyNotice MEMBER clearTextKeyNotice FINAL)
    // The masked stored on-device key, or empty.
    Q_PROPERTY(QString directKeyMask MEMBER directKeyMask FINAL)
    // The hosted connection as its section draws it.
    Q_PROPERTY(QString provider MEMBER provider FINAL)
    Q_PROPERTY(QString providerLabel MEMBER providerLabel FINAL)
    Q_PROPERTY(QString apiKeyHint MEMBER apiKeyHint FINAL)
    Q_PROPERTY(QString savedKeyMask MEMBER savedKeyMask FINAL)
    Q_PROPERTY(bool fetchingModels MEMBER fetchingModels FINAL)
    Q_PROPERTY(QString modelsMessage MEMBER modelsMessage FINAL)
    Q_PROPERTY(bool modelsVerified MEMBER modelsVerified FINAL)
    Q_PROPERTY(int modelCount MEMBER modelCount FINAL)
    Q_PROPERTY(bool testingConnection MEMBER testingConnection FINAL)
    Q_PROPERTY(QString connectionTestMessage MEMBER connectionTestMessage FINAL)
    Q_PROPERTY(bool connectionTestOk MEMBER connectionTestOk FINAL)
    Q_PROPERTY(int contextWindowOverride MEMBER contextWindowOverride FINAL)
    Q_PROPERTY(int resolvedContextWindow MEMBER resolvedContextWindow FINAL)
    // The on-device connection.
    Q_PROPERTY(QString directProvider MEMBER directProvider FINAL)
    Q_PROPERTY(QString directProviderLabel MEMBER directProviderLabel FINAL)
    Q_PROPERTY(QString directBaseUrl MEMBER directBaseUrl FINAL)
    Q_PROPERTY(QString directModel MEMBER directModel FINAL)
    Q_PROPERTY(QString directTemperature MEMBER directTemperature FINAL)
    Q_PROPERTY(int directContextWindowOverride MEMBER directContextWindowOverride FINAL)
    Q_PROPERTY(int directApiDeclaredContextWindow MEMBER directApiDeclaredContextWindow FINAL)
    Q_PROPERTY(bool fetchingDirectModels MEMBER fetchingDirectModels FINAL)
    Q_PROPERTY(QString directModelsMessage MEMBER directModelsMessage FINAL)
    Q_PROPERTY(bool directModelsVerified MEMBER directModelsVerified FINAL)
    Q_PROPERTY(bool showMissingKeyRow MEMBER showMissingKeyRow FINAL)
    // The local bridge's manual set-up: the connect command with the token's placeholder.
    Q_PROPERTY(QString connectCommand MEMBER connectCommand FINAL)
    Q_PROPERTY(QString connectCopyLabel MEMBER connectCopyLabel FINAL)
    // The keys as typed on this page (never the stored ones).
    Q_PROPERTY(QString typedApiKey MEMBER typedApiKey FINAL)
    Q_PROPERTY(QString typedDirectApiKey MEMBER typedDirectApiKey FINAL)
    // The provider pickers' rows ({key, title, subtitle, selected}) and the step counts offered.
    Q_PROPERTY(QVariantList providers MEMBER providers FINAL)
    Q_PROPERTY(QVariantList directProviders MEMBER directProviders FINAL)
    Q_PROPERTY(QVariantList stepChoices MEMBER stepChoices FINAL)
    // A hosted model is chosen; the model row's value; the connection's window selector shows.
    Q_PROPERTY(bool modelSelected MEMBER modelSelected FINAL)
    Q_PROPERTY(QString modelRowValue MEMBER modelRowValue FINAL)
    Q_PROPERTY(bool showHostedWindowSelector MEMBER showHostedWindowSelector FINAL)
    // The fields' hints: the providers' default endpoints, model and key form.
    Q_PROPERTY(QString defaultBaseUrl MEMBER defaultBaseUrl FINAL)
    Q_PROPERTY(QString directDefaultBaseUrl MEMBER directDefaultBaseUrl FINAL)
    Q_PROPERTY(QString directDefaultModel MEMBER directDefaultModel FINAL)
    Q_PROPERTY(QString directKeyHint MEMBER directKeyHint FINAL)
    // The context-window selectors: the status line and whether the window resolves.
    Q_PROPERTY(QString windowStatus MEMBER windowStatus FINAL)
    Q_PROPERTY(bool windowResolved MEMBER windowResolved FINAL)
    Q_PROPERTY(QString directWindowStatus MEMBER directWindowStatus FINAL)
    Q_PROPERTY(bool directWindowResolved MEMBER directWindowResolved FINAL)

public:
    QString title, botId, bridgeMode, statusLabel, statusTone, hint, enableTitle, avatarPreset;
    bool botEnabled = false, switchMuted = false, appOnline = true, botOnline = false, customAvatar = false;
    bool showHostingSwitch = false, hostingEnabled = false, showModelRows = false, showHostedSections = false;
    QString modelTitle, modelKey, modelSummary, modelTone, personaSummary, paramsSummary;
    bool showBehavior = false;
    QString behaviorSummary;
    bool showDuties = false;
    QString dutiesSummary;
    bool anyDuty = false;
    QString capabilitiesSummary;
    bool anyToolCategory = false;
    bool showResetContext = false;
    QString tokenValue;
    bool showClearByok = false, showDisableExplicit = false;
    QString name, description, systemPrompt;
    bool overhearEnabled = false, triggerOnMention = false, triggerOnTaskAssigned = false, safetyCheckEnabled = false;
    QString safetyRules;
    double autoCompactThreshold = 0.4;
    QString compactPercent, localModel, localEngineLabel, workspaceAlias, workspacePath;
    bool showManualFallback = false;
    QString selectedModel, baseUrl;
    int maxOutputTokens = 8192, maxSteps = 30;
    bool webSearchEnabled = false;
    QString reasoningEffort;
    QStringList scopes, toolCategories, readyToolCategories, duties, dutySubtitles;
    bool justSaved = false;
    QString error;
    bool clearTextKeyNotice = false;
    QString directKeyMask;
    QString provider, providerLabel, apiKeyHint, savedKeyMask;
    bool fetchingModels = false;
    QString modelsMessage;
    bool modelsVerified = false;
    int modelCount = 0;
    bool testingConnection = false;
    QString connectionTestMessage;
    bool connectionTestOk = false;
    int contextWindowOverride = 0, resolvedContextWindow = 0; // 0: none
    QString directProvider, directProviderLabel, directBaseUrl, directModel, directTemperature;
    int directContextWindowOverride = 0, directApiDeclaredContextWindow = 0;
    bool fetchingDirectModels = false;
    QString directModelsMessage;
    bool directModelsVerified = false;
    bool showMissingKeyRow = false;
    QString connectCommand, connectCopyLabel;
    QString typedApiKey, typedDirectApiKey;
    QVariantList providers, directProviders, stepChoices;
    bool modelSelected = false, showHostedWindowSelector = false;
    QString modelRowValue;
    QString defaultBaseUrl, directDefaultBaseUrl, directDefaultModel, directKeyHint;
    QString windowStatus, directWindowStatus;
    bool windowResolved = false, directWindowResolved = false;
    bool operator==(const BotDetailPageView &) const = default;
};

// A confirmation the page asks before an operation.
class BotConfirmation {
    Q_GADGET
    QML_VALUE_TYPE(botConfirmation)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString message MEMBER message FINAL)
    Q_PROPERTY(QString confirmLabel MEMBER confirmLabel FINAL)

public:
    QString title, message, confirmLabel;
    bool operator==(const BotConfirmation &) const = default;
};

// The detail page of one bot ("<space id>/<bot id>"): every editable value in
// one form that nothing sends before a save, the live copy of the bot from
// the space's runtime list, and the operations that write at once.
class OrvaneBotDetailController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OrvaneBotDetailHandle")
    Q_PROPERTY(orvane::botconfig::BotDetailPageView view READ view NOTIFY revisionChanged FINAL)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged FINAL)
    Q_PROPERTY(orvane::ActionState *saving READ saving CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *avatar READ avatar CONSTANT FINAL)
    // The configuration sheet of the duty being configured.
    Q_PROPERTY(orvane::botconfig::BotDutyConfigSheetController *dutySheet READ dutySheet CONSTANT FINAL)
    // Something was changed on the service while the page was open.
    Q_PROPERTY(bool changed READ changed NOTIFY revisionChanged FINAL)

public:
    enum class Operation { Disable, ClearByok, RotateToken, ResetContext, Remove };
    Q_ENUM(Operation)

    static constexpr int savedFlashMs = 1800;
    static QString keyOf(const QString &orvaneId, const QString &botId) { return orvaneId + QLatin1Char('/') + botId; }

    OrvaneBotDetailController();
    ~OrvaneBotDetailController() override;

    QCoro::Task<quint64> build(Ref ref, QString key) override;

    BotDetailPageView view() const { return m_view; }
    int revision() const { return static_cast<int>(m_revision); }
    ActionState *saving() { return &m_saving; }
    ActionState *avatar() { return &m_avatar; }
    BotDutyConfigSheetController *dutySheet() { return &m_dutySheet; }
    bool changed() const { return m_changed; }

    // The form, as the page and its subpages edit it.
    Q_INVOKABLE void setName(const QString &text);
    Q_INVOKABLE void setDescription(const QString &text);
    Q_INVOKABLE void setSystemPrompt(const QString &text);
    // The persona import: the picker's rows, then the picked card fills the
    // persona and an empty description; the name stays. Saved with the page.
    Q_INVOKABLE QList<orvane::botconfig::CreateBotRow> characterCardRows() const;
    Q_INVOKABLE void importCharacterCard(int index);
    Q_INVOKABLE void setOverhear(bool on);
    Q_INVOKABLE void setTriggerOnMention(bool on);
    // On also grants "tasks:confirm_action" and "attachments:write"; off takes nothing away.
    Q_INVOKABLE void setTriggerOnTaskAssigned(bool on);
    Q_INVOKABLE void setSafetyCheck(bool on);
    Q_INVOKABLE void setSafetyRules(const QString &text);
    Q_INVOKABLE void setAutoCompactThreshold(double value);
    Q_INVOKABLE void setHostingEnabled(bool on);
    Q_INVOKABLE void setReasoningEffort(const QString &wire);
    Q_INVOKABLE void setMaxOutputTokens(int tokens);
    Q_INVOKABLE void setMaxSteps(int steps);
    Q_INVOKABLE void setWebSearch(bool on);
    Q_INVOKABLE void setLocalModel(const QString &text);
    Q_INVOKABLE void setLocalReasoningEffort(const QString &wire); // empty: the engine's default
    Q_INVOKABLE void toggleManualFallback();
    Q_INVOKABLE void toggleScope(const QString &scope);
    Q_INVOKABLE void toggleToolCategory(const QString &id);
    Q_INVOKABLE bool toolCategoryReady(const QString &id) const;
    // The capabilities subpage's lists for this bot's mode.
    Q_INVOKABLE QStringList offeredScopes() const;
    Q_INVOKABLE QStringList offeredToolCategories() const;
    // A duty on or off, with the scopes it needs (off takes away only the
    // moderation scopes no remaining duty needs). A duty that has not been
    // configured yet opens its sheet first and is on only once it is confirmed.
    Q_INVOKABLE void toggleDuty(const QString &wire, bool on);
    // A tap on a duty's row: its sheet, over the current settings.
    Q_INVOKABLE void configureDuty(const QString &wire);
    Q_INVOKABLE void setDirectApiKey(const QString &text);
    Q_INVOKABLE void setDirectModel(const QString &text);
    Q_INVOKABLE void setDirectTemperature(const QString &text);
    Q_INVOKABLE void setDirectContextWindow(int tokens); // 0: none
    Q_INVOKABLE void setDirectBaseUrl(const QString &text);
    Q_INVOKABLE void selectDirectProvider(const QString &wire);
    // "拉取模型" of the on-device section: the typed key, else the one kept on this device.
    Q_INVOKABLE bool fetchDirectModels();
    // "选择模型": fetches first when nothing was fetched, then asks the page
    // for the picker (modelPickerRequested); pickDirectModel takes the answer.
    Q_INVOKABLE bool requestDirectModelPicker();
    Q_INVOKABLE void pickDirectModel(const QString &id);

    // The hosted connection.
    Q_INVOKABLE void selectProvider(const QString &wire);
    // An edit of the endpoint or the key drops the fetched list and the chosen model.
    Q_INVOKABLE void setBaseUrl(const QString &text);
    Q_INVOKABLE void setApiKey(const QString &text);
    Q_INVOKABLE bool fetchModels();
    Q_INVOKABLE bool requestModelPicker();
    Q_INVOKABLE void pickModel(const QString &id);
    Q_INVOKABLE bool testConnection();
    Q_INVOKABLE void setContextWindow(int tokens); // 0: none
    // The picker's rows ({key, value, label, description}) of the fetched models.
    Q_INVOKABLE QVariantList modelPickerOptions(bool direct) const;
    // The providers the sections offer ({value, label, subtitle}).
    Q_INVOKABLE QVariantList providerOptions(bool direct) const;

    Q_INVOKABLE orvane::botconfig::BotConfirmation
    confirmation(orvane::botconfig::OrvaneBotDetailController::Operation op) const;

    // The operations (the page asks the confirmation first).
    // confirmRotation: the user agreed to make a new token because this
    // device holds none for the bot.
    Q_INVOKABLE bool saveAll(bool confirmRotation = false);
    Q_INVOKABLE bool toggleStatus(bool enable);
    Q_INVOKABLE bool clearByokConfig();
    Q_INVOKABLE bool rotateToken();
    Q_INVOKABLE bool resetContext();
    Q_INVOKABLE bool removeBot();
    Q_INVOKABLE bool uploadAvatar(const QString &croppedPath);
    Q_INVOKABLE bool removeAvatar();
    // The one-time token dialog has been closed: a rotation ends there.
    Q_INVOKABLE void tokenDialogClosed();

    const BotDetailForm &form() const { return m_form; }
    BotDetailForm &editForm() { return m_form; }
    const bots::OrvaneBot &bot() const { return m_bot; }
    // Applies an edit made outside the setters and bumps the revision.
    void updateState();
    // The new token this device could not store yet, kept until a save stores it.
    bool holdsUnstoredToken() const;

signals:
    void revisionChanged();
    // A save found no token on this device for the bot: making one stops the
    // token on every other device, so the page asks first (then saveAll(true)).
    void rotationConfirmationNeeded(const QString &message);
    // A new token to show once (external and local-bridge bots).
    void tokenIssued(const QString &title, const QString &token, bool sandboxEnabled);
    // The bot is gone: the page closes with true.
    void removed();
    // For the rotation that waits for the dialog.
    void tokenDialogClosedSignal();
    // The page shows `dutySheet`; a confirmed sheet applies itself.
    void dutySheetRequested();
    // The page shows the model picker over modelPickerOptions(direct).
    void modelPickerRequested(bool direct, const QString &current);

private:
    bots::OrvaneBot liveBot() const;
    QCoro::Task<> saveTask(bool confirmRotation);
    QCoro::Task<> toggleTask(bool enable);
    QCoro::Task<> clearByokTask();
    QCoro::Task<> rotateTask();
    QCoro::Task<> resetTask();
    QCoro::Task<> removeTask();
    QCoro::Task<> uploadAvatarTask(QString path);
    QCoro::Task<> removeAvatarTask();
    QCoro::Task<> hydrateDirectCredential();
    QCoro::Task<> fetchModelsTask();
    QCoro::Task<> fetchDirectModelsTask();
    QCoro::Task<> modelPickerTask(bool direct);
    QCoro::Task<> testConnectionTask();
    void resetHostedResults();
    QCoro::Task<> storeDirectCredential(DirectCredential credential);
    void afterWrite(const bots::OrvaneBot &bot);
    void invalidateSpace(bool runtime);
    void fail(const QString &message);
    void recompute();
    void openDutySheet(bots::BotDuty duty, bool turningOn);
    void applyDutyConfigs(bots::BotDuty duty, const bots::BotDutyConfigs &configs);
    // Unselects the categories that the scopes and duties no longer allow, and says so.
    void pruneToolCategories();

    QString m_orvaneId;
    QString m_botId;
    QString m_apiBase;
    bool m_sandboxEnabled = false;
    bool m_byokSupported = false;
    bots::OrvaneBot m_bot;
    std::optional<bots::OrvaneBot> m_live;
    bool m_appOnline = true;
    std::optional<DirectCredential> m_directCredential;
    BotDetailForm m_form;
    std::shared_ptr<const QList<CharacterCardImportPayload>> m_cards;
    bool m_changed = false;
    bool m_justSaved = false;
    bool m_keyInClearText = false;
    QString m_error;
    QTimer *m_savedFlash = nullptr;
    quint64 m_revision = 0;
    BotDetailPageView m_view;
    ActionState m_saving;
    ActionState m_avatar;
    BotDutyConfigSheetController m_dutySheet;
    // What the connection actions fetched and said; nothing of it outlives the page.
    QList<bots::ByokModelOption> m_modelOptions;
    QString m_modelsMessage, m_connectionTestMessage;
    bool m_modelsVerified = false, m_connectionTestOk = false;
    QList<localdirect::LocalDirectModelOption> m_directModelOptions;
    QString m_directModelsMessage;
    bool m_directModelsVerified = false;
    ActionState m_fetchingModels;
    ActionState m_testingConnection;
    ActionState m_fetchingDirectModels;
    ActionState m_pickingModel;
};

inline const AsyncNotifierFamily<OrvaneBotDetailController, QString> orvaneBotDetailProvider{"orvaneBotDetail",
                                                                                             AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OrvaneBotDetailHandle, orvane::botconfig::OrvaneBotDetailController, orvaneBotDetailProvider)

} // namespace orvane::botconfig
