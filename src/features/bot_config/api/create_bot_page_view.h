/*
 * Declares QML value types that carry data from C++ to the interface by copy: a list row, the
 * whole page and a token dialog. The page value holds its rows in lists, so a change in one row
 * makes the whole page value unequal to the previous one. Defaulted equality lets a producer build
 * a fresh value and compare it with the last before publishing. There are no signals here, so a
 * reader sees new data only when the holder hands over a new value. A new field needs both a
 * member with a starting value and a Q_PROPERTY to be visible in QML.
 */
#pragma once

// What the new-bot page and its subpages draw, made from the form at every
// change: plain values and rows, no rules.

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qobjectdefs.h>

namespace orvane::botconfig {

// One row of a list on the page: a computer, an engine, a workspace, a
// scope, a tool category or a duty.
class CreateBotRow {
    // Q_GADGET gives named properties without QObject, so rows can be copied, compared and stored
    // in a QList. A gadget cannot emit signals, so whoever holds a row must replace it, or its
    // list, to show a change.
    Q_GADGET
    QML_VALUE_TYPE(createBotRow)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString value MEMBER value FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    Q_PROPERTY(bool enabled MEMBER enabled FINAL)
    Q_PROPERTY(bool sensitive MEMBER sensitive FINAL)
public:
    // Declaration order matters: characterCardPickerRows fills rows by position. Its first card
    // becomes key "0", the name, the description, an empty value, then false, true, false for
    // selected, enabled and sensitive. Swapping two strings or two flags here would still compile
    // and put data in the wrong field.
    QString key, title, subtitle, value;
    bool selected = false;
    // Rows are enabled unless their builder says otherwise, while the other two flags have to be
    // switched on.
    bool enabled = true;
    bool sensitive = false;
    // The key takes part, so two cards with the same name and description at indexes 0 and 1 are
    // still different rows. New fields are compared without further work.
    bool operator==(const CreateBotRow &) const = default;
};

// One flat value for the page and its subpages, so all of them can read the same snapshot. MEMBER
// properties expose the fields directly, with no getter to compute or check anything, so labels,
// hints and flags must be final when the value is built. Row lists spell out the full namespace
// because moc records property types as written.
class CreateBotPageView {
    Q_GADGET
    QML_VALUE_TYPE(createBotPageView)
    Q_PROPERTY(QString orvaneName MEMBER orvaneName FINAL)
    Q_PROPERTY(int mode MEMBER mode FINAL)
    Q_PROPERTY(bool byokSupported MEMBER byokSupported FINAL)
    Q_PROPERTY(bool canCreateLocal MEMBER canCreateLocal FINAL)
    Q_PROPERTY(bool online MEMBER online FINAL)
    Q_PROPERTY(bool submitting MEMBER submitting FINAL)
    Q_PROPERTY(bool retrying MEMBER retrying FINAL)
    Q_PROPERTY(QString submitLabel MEMBER submitLabel FINAL)
    Q_PROPERTY(QString submitBusyLabel MEMBER submitBusyLabel FINAL)
    Q_PROPERTY(bool canSubmit MEMBER canSubmit FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString avatarName MEMBER avatarName FINAL)
    Q_PROPERTY(QString avatarPath MEMBER avatarPath FINAL)
    Q_PROPERTY(QString description MEMBER description FINAL)
    Q_PROPERTY(QString personaPrompt MEMBER personaPrompt FINAL)
    Q_PROPERTY(QString error MEMBER error FINAL)
    Q_PROPERTY(QString nameError MEMBER nameError FINAL)
    Q_PROPERTY(QString descriptionError MEMBER descriptionError FINAL)
    Q_PROPERTY(QString personaError MEMBER personaError FINAL)
    Q_PROPERTY(QString capabilitiesError MEMBER capabilitiesError FINAL)
    Q_PROPERTY(QString scopesError MEMBER scopesError FINAL)
    Q_PROPERTY(QString toolCategoryError MEMBER toolCategoryError FINAL)
    Q_PROPERTY(QString hostError MEMBER hostError FINAL)
    Q_PROPERTY(QString engineError MEMBER engineError FINAL)
    Q_PROPERTY(QString workspaceError MEMBER workspaceError FINAL)
    // Rows of "能力与更多设置".
    Q_PROPERTY(bool capabilitiesMissing MEMBER capabilitiesMissing FINAL)
    Q_PROPERTY(QString capabilitiesSubtitle MEMBER capabilitiesSubtitle FINAL)
    Q_PROPERTY(QString capabilitiesValue MEMBER capabilitiesValue FINAL)
    Q_PROPERTY(QString paramsSummary MEMBER paramsSummary FINAL)
    Q_PROPERTY(QString behaviorSummary MEMBER behaviorSummary FINAL)
    Q_PROPERTY(QString dutiesValue MEMBER dutiesValue FINAL)
    Q_PROPERTY(bool dutiesOn MEMBER dutiesOn FINAL)
    // Hosted connection and parameters.
    Q_PROPERTY(QString providerLabel MEMBER providerLabel FINAL)
    Q_PROPERTY(QList<orvane::botconfig::CreateBotRow> providers MEMBER providers FINAL)
    Q_PROPERTY(QString baseUrl MEMBER baseUrl FINAL)
    Q_PROPERTY(QString baseUrlHint MEMBER baseUrlHint FINAL)
    Q_PROPERTY(QString apiKey MEMBER apiKey FINAL)
    Q_PROPERTY(QString apiKeyHint MEMBER apiKeyHint FINAL)
    Q_PROPERTY(bool fetchingModels MEMBER fetchingModels FINAL)
    Q_PROPERTY(bool testingConnection MEMBER testingConnection FINAL)
    Q_PROPERTY(QString modelsMessage MEMBER modelsMessage FINAL)
    Q_PROPERTY(bool modelsVerified MEMBER modelsVerified FINAL)
    Q_PROPERTY(QString connectionTestMessage MEMBER connectionTestMessage FINAL)
    Q_PROPERTY(bool connectionTestOk MEMBER connectionTestOk FINAL)
    Q_PROPERTY(bool modelSelected MEMBER modelSelected FINAL)
    Q_PROPERTY(QString modelRowValue MEMBER modelRowValue FINAL)
    Q_PROPERTY(int modelCount MEMBER modelCount FINAL)
    Q_PROPERTY(bool connectionNeedsWindow MEMBER connectionNeedsWindow FINAL)
    Q_PROPERTY(QString windowStatus MEMBER windowStatus FINAL)
    Q_PROPERTY(bool windowResolved MEMBER windowResolved FINAL)
    Q_PROPERTY(double windowOverride MEMBER windowOverride FINAL)
    Q_PROPERTY(bool showWebSearch MEMBER showWebSearch FINAL)
    Q_PROPERTY(bool webSearchEnabled MEMBER webSearchEnabled FINAL)
    Q_PROPERTY(QString reasoningEffort MEMBER reasoningEffort FINAL)
    Q_PROPERTY(double maxOutputTokens MEMBER maxOutputTokens FINAL)
    Q_PROPERTY(double maxSteps MEMBER maxSteps FINAL)
    Q_PROPERTY(QList<double> stepChoices MEMBER stepChoices FINAL)
    Q_PROPERTY(bool triggerOnMention MEMBER triggerOnMention FINAL)
    Q_PROPERTY(bool triggerOnTaskAssigned MEMBER triggerOnTaskAssigned FINAL)
    Q_PROPERTY(bool overhearEnabled MEMBER overhearEnabled FINAL)
    Q_PROPERTY(bool safetyCheckEnabled MEMBER safetyCheckEnabled FINAL)
    Q_PROPERTY(QString safetyRules MEMBER safetyRules FINAL)
    // On-device connection and parameters.
    Q_PROPERTY(QString directProviderLabel MEMBER directProviderLabel FINAL)
    Q_PROPERTY(QList<orvane::botconfig::CreateBotRow> directProviders MEMBER directProviders FINAL)
    Q_PROPERTY(QString directBaseUrl MEMBER directBaseUrl FINAL)
    Q_PROPERTY(QString directBaseUrlHint MEMBER directBaseUrlHint FINAL)
    Q_PROPERTY(QString directApiKey MEMBER directApiKey FINAL)
    Q_PROPERTY(QString directApiKeyHint MEMBER directApiKeyHint FINAL)
    Q_PROPERTY(QString directModel MEMBER directModel FINAL)
    Q_PROPERTY(QString directModelHint MEMBER directModelHint FINAL)
    Q_PROPERTY(QString directTemperature MEMBER directTemperature FINAL)
    Q_PROPERTY(bool fetchingDirectModels MEMBER fetchingDirectModels FINAL)
    Q_PROPERTY(bool directFetchAvailable MEMBER directFetchAvailable FINAL)
    Q_PROPERTY(QString directModelsMessage MEMBER directModelsMessage FINAL)
    Q_PROPERTY(bool directModelsVerified MEMBER directModelsVerified FINAL)
    Q_PROPERTY(bool directNeedsWindow MEMBER directNeedsWindow FINAL)
    Q_PROPERTY(QString directWindowStatus MEMBER directWindowStatus FINAL)
    Q_PROPERTY(bool directWindowResolved MEMBER directWindowResolved FINAL)
    Q_PROPERTY(double directWindowOverride MEMBER directWindowOverride FINAL)
    Q_PROPERTY(QString directReasoningEffort MEMBER directReasoningEffort FINAL)
    Q_PROPERTY(double directMaxOutputTokens MEMBER directMaxOutputTokens FINAL)
    // Local bridge.
    Q_PROPERTY(bool hostsLoading MEMBER hostsLoading FINAL)
    Q_PROPERTY(bool hasActiveHost MEMBER hasActiveHost FINAL)
    Q_PROPERTY(bool singleHost MEMBER singleHost FINAL)
    Q_PROPERTY(bool bridgeReady MEMBER bridgeReady FINAL)
    Q_PROPERTY(QList<orvane::botconfig::CreateBotRow> hosts MEMBER hosts FINAL)
    Q_PROPERTY(QList<orvane::botconfig::CreateBotRow> engines MEMBER engines FINAL)
    Q_PROPERTY(QList<orvane::botconfig::CreateBotRow> workspaces MEMBER workspaces FINAL)
    Q_PROPERTY(bool useCustomWorkspace MEMBER useCustomWorkspace FINAL)
    Q_PROPERTY(QString customWorkspacePath MEMBER customWorkspacePath FINAL)
    Q_PROPERTY(QString customWorkspaceHint MEMBER customWorkspaceHint FINAL)
    Q_PROPERTY(bool validatingWorkspace MEMBER validatingWorkspace FINAL)
    Q_PROPERTY(QString workspaceValidationMessage MEMBER workspaceValidationMessage FINAL)
    Q_PROPERTY(bool workspaceValid MEMBER workspaceValid FINAL)
    Q_PROPERTY(QString selectionSummary MEMBER selectionSummary FINAL)
    Q_PROPERTY(QString localModel MEMBER localModel FINAL)
    Q_PROPERTY(QString localReasoningEffort MEMBER localReasoningEffort FINAL)
    // Capabilities subpage.
    Q_PROPERTY(bool showScopes MEMBER showScopes FINAL)
    Q_PROPERTY(QList<orvane::botconfig::CreateBotRow> scopes MEMBER scopes FINAL)
    Q_PROPERTY(QList<orvane::botconfig::CreateBotRow> categories MEMBER categories FINAL)
    Q_PROPERTY(QList<orvane::botconfig::CreateBotRow> duties MEMBER duties FINAL)
public:
    QString orvaneName;
    // Crosses to QML as a bare int, so the numbers are an agreement between the builder and the
    // QML that reads them. The compiler will not notice if only one side is renumbered.
    int mode = 0;
    // online is the only flag here that starts true, so a value not yet filled does not present
    // the page as offline.
    bool byokSupported = false, canCreateLocal = false, online = true, submitting = false, retrying = false;
    QString submitLabel, submitBusyLabel;
    // Nothing in this type ties the flag to the error texts below; the builder has to keep them
    // consistent. It starts false, so a default value does not offer submission.
    bool canSubmit = false;
    QString name, avatarName, avatarPath, description, personaPrompt;
    // Separate texts let several errors stand at once, each beside its own field. Building from a
    // fresh value clears old ones, as they all start empty.
    QString error, nameError, descriptionError, personaError, capabilitiesError, scopesError, toolCategoryError,
        hostError, engineError, workspaceError;
    // Starts true, unlike most flags here: capabilities count as missing until the builder says
    // they are present.
    bool capabilitiesMissing = true;
    QString capabilitiesSubtitle, capabilitiesValue, paramsSummary, behaviorSummary, dutiesValue;
    bool dutiesOn = false;
    QString providerLabel;
    // QList shares its data between copies, so copying the page value does not duplicate the rows
    // until one copy is changed.
    QList<CreateBotRow> providers;
    QString baseUrl, baseUrlHint, apiKey, apiKeyHint;
    bool fetchingModels = false, testingConnection = false;
    QString modelsMessage;
    bool modelsVerified = false;
    QString connectionTestMessage;
    bool connectionTestOk = false, modelSelected = false;
    QString modelRowValue;
    // Only the number of models travels in this value; unlike the providers, the models themselves
    // have no list here.
    int modelCount = 0;
    bool connectionNeedsWindow = false;
    QString windowStatus;
    bool windowResolved = false;
    // QML numbers are doubles, and a double holds whole numbers exactly up to 2^53. A value such
    // as 3000000000 fits here but would overflow a 32-bit int property.
    double windowOverride = 0;
    bool showWebSearch = false, webSearchEnabled = false;
    QString reasoningEffort;
    double maxOutputTokens = 0, maxSteps = 0;
    // Has the same element type as maxSteps, so the current setting can be matched against a
    // choice without conversion.
    QList<double> stepChoices;
    bool triggerOnMention = false, triggerOnTaskAssigned = false, overhearEnabled = false, safetyCheckEnabled = false;
    QString safetyRules;
    QString directProviderLabel;
    QList<CreateBotRow> directProviders;
    // The on-device fields stand beside the hosted ones instead of sharing them, so one value can
    // hold both sets of entries. The temperature is text, which can keep a half-typed entry such
    // as "0." that a double could not represent.
    QString directBaseUrl, directBaseUrlHint, directApiKey, directApiKeyHint, directModel, directModelHint,
        directTemperature;
    bool fetchingDirectModels = false, directFetchAvailable = false;
    QString directModelsMessage;
    bool directModelsVerified = false, directNeedsWindow = false;
    QString directWindowStatus;
    bool directWindowResolved = false;
    double directWindowOverride = 0;
    QString directReasoningEffort;
    double directMaxOutputTokens = 0;
    // The flags are independent and start false. Read hostsLoading along with hasActiveHost, since
    // a missing host during loading need not be the final answer.
    bool hostsLoading = false, hasActiveHost = false, singleHost = false, bridgeReady = false;
    QList<CreateBotRow> hosts, engines, workspaces;
    bool useCustomWorkspace = false;
    QString customWorkspacePath, customWorkspaceHint;
    bool validatingWorkspace = false;
    QString workspaceValidationMessage;
    bool workspaceValid = false;
    QString selectionSummary, localModel;
    QString localReasoningEffort;
    // Shown by default, so a builder has to turn the scope section off explicitly.
    bool showScopes = true;
    // Row order counts in the comparison below: the same scopes in another order make the page
    // value different.
    QList<CreateBotRow> scopes, categories, duties;
    // Members are compared in declaration order, and lists row by row. Keep NaN out of the double
    // fields: NaN never equals itself, so an unchanged page would look changed every time.
    bool operator==(const CreateBotPageView &) const = default;
};

// The one-time token dialog's content.
class OneTimeTokenView {
    Q_GADGET
    QML_VALUE_TYPE(oneTimeTokenView)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString token MEMBER token FINAL)
    Q_PROPERTY(bool localBridge MEMBER localBridge FINAL)
    Q_PROPERTY(QString connectCommand MEMBER connectCommand FINAL)
    Q_PROPERTY(QString snippet MEMBER snippet FINAL)
    Q_PROPERTY(QString snippetButtonLabel MEMBER snippetButtonLabel FINAL)
public:
    // Plain copies of the text to show; clearing one copy leaves other copies of the view as they
    // were.
    QString title, token;
    bool localBridge = false;
    // These start empty, and nothing here links them to localBridge, so the builder must set the
    // flag and the texts together.
    QString connectCommand, snippet, snippetButtonLabel;
    bool operator==(const OneTimeTokenView &) const = default;
};

} // namespace orvane::botconfig
