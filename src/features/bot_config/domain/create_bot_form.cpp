/*
 * Holds the rules behind the form that creates a bot: it sets up the starting state, applies user
 * edits, builds row summaries and turns a finished form into requests. The edit functions change a
 * CreateBotForm in place, and those that can take away a scope or duty, or switch the mode, end by
 * dropping tool categories that no longer qualify. checkCreateForm then reads the form without
 * altering it and gives either the first failure or a settled request. For hosted bots,
 * hostedUpsertRequest builds the model settings from the same form, and applyServiceFieldErrors
 * writes the service's refusals back into the form's error slots.
 */
#include "features/bot_config/domain/create_bot_form.h"

#include "features/bot_config/domain/bot_detail_rules.h"
#include "features/bot_config/domain/bot_scope_vocabulary.h"
#include "features/local_direct_bots/api/local_direct_endpoints.h"
#include "features/local_direct_bots/api/local_direct_protocol.h"

#include <QUrl>
#include <cmath>

namespace orvane::botconfig {

using bots::BotByokReasoningEffort;
using bots::BotDuty;
using bots::BotToolCategoryDef;

namespace {

const QString refusalSoloOnly = QStringLiteral("仅单人岚驿可用");

// Keeps the list free of duplicates and in the order of first addition, so a scope asked for by
// two duties or categories appears once and a single removal clears it.
void addScope(QStringList &scopes, const QString &scope)
{
    if (!scopes.contains(scope))
        scopes.append(scope);
}

void addScopes(QStringList &scopes, const QStringList &more)
{
    for (const QString &s : more)
        addScope(scopes, s);
}

// The fixed scopes of a localDirect bot, whatever the form's own scope list holds. Built once and
// handed out by reference, which lets toolCategoryReady bind to it without a copy.
const QStringList &localDirectScopes()
{
    static const QStringList scopes{QStringLiteral("orvanes:read"), QStringLiteral("chat:read"),
                                    QStringLiteral("chat:send")};
    return scopes;
}

// Null for an id that is not in the category table; pruneToolCategories relies on this to discard
// unknown ids.
const BotToolCategoryDef *categoryById(const QString &id)
{
    for (const BotToolCategoryDef &c : bots::botToolCategories()) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

// Integer division by 1024, rounding down: 16384 gives "16K" and 5000 gives "4K".
QString sizeLabel(qint64 limit)
{
    return QString::number(limit / 1024) + QLatin1Char('K');
}

QString effortSummary(BotByokReasoningEffort effort, qint64 limit)
{
    if (effort == BotByokReasoningEffort::off)
        return QStringLiteral("默认 · ") + sizeLabel(limit);
    return QStringLiteral("思考") + bots::reasoningEffortLabel(effort) + QStringLiteral(" · ") + sizeLabel(limit);
}

// A failure that belongs to no single field: the message stands for the form as a whole, with
// FormField::none and FormSection::none. `n` is the number of the check in checkCreateForm.
CreateCheckFailure formLine(int n, QString message)
{
    return {n, std::move(message), FormField::none, {}, FormSection::none};
}

// Carries two texts, the full message and a field text that may be shorter, along with the field
// and section they concern.
CreateCheckFailure fieldFailure(int n, QString message, FormField field, QString fieldText, FormSection section)
{
    return {n, std::move(message), field, std::move(fieldText), section};
}

// For checks whose message is short enough to serve as the field text too.
CreateCheckFailure sameText(int n, const QString &text, FormField field, FormSection section)
{
    return fieldFailure(n, text, field, text, section);
}

// The scopes the mode sends.
QStringList scopeListFor(const CreateBotForm &form)
{
    // The form's own scopes are ignored here but left in place, so switching back to another mode
    // finds the user's selection again.
    if (form.mode == BotCreateMode::localDirect)
        return localDirectScopes();
    // The bridge sends a narrowed copy: sandbox:use is dropped by name, and so is a scope the
    // descriptor table does not know, because isGeneralCapabilityScope is false for it. The result
    // can be empty even when form.scopes is not, which checkCreateForm then refuses.
    if (form.mode == BotCreateMode::localBridge) {
        QStringList out;
        for (const QString &s : form.scopes) {
            if (s != QLatin1String("sandbox:use") && isGeneralCapabilityScope(s))
                out.append(s);
        }
        return out;
    }
    return form.scopes;
}

// Ticked categories that the current mode supports, in the order they were ticked. Others are left
// out of the request without an error unless nothing remains, in which case checkCreateForm fails.
QStringList categoryListFor(const CreateBotForm &form)
{
    QStringList supported;
    for (const BotToolCategoryDef &c : supportedToolCategories(form))
        supported.append(c.id);
    QStringList out;
    for (const QString &id : form.toolCategories) {
        if (supported.contains(id))
            out.append(id);
    }
    return out;
}

// Turns blank text into "not set", so a field of spaces is not sent as an empty value.
std::optional<QString> trimmedOrNone(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

// Follows the order of the descriptor table, so the starting scope list has the same order for
// each new form.
QStringList defaultCreationScopes()
{
    QStringList out;
    for (const BotScopeDescriptor &d : botScopeDescriptors()) {
        if (d.defaultAtCreation)
            out.append(d.scope);
    }
    return out;
}

// A scope missing from the table counts as not general, which makes scopeListFor leave it out for
// a local bridge.
bool isGeneralCapabilityScope(const QString &scope)
{
    for (const BotScopeDescriptor &d : botScopeDescriptors()) {
        if (d.scope == scope)
            return d.generalCapability;
    }
    return false;
}

// Maps the form's mode to the bridge mode by which the category table is filtered. The return
// after the switch covers a value outside the enumerators and treats it as external.
BotBridgeMode categoryBridgeMode(BotCreateMode mode)
{
    switch (mode) {
    case BotCreateMode::byok:
        return BotBridgeMode::hostedByok;
    case BotCreateMode::localDirect:
        return BotBridgeMode::localDirect;
    case BotCreateMode::localBridge:
        return BotBridgeMode::localBridge;
    case BotCreateMode::externalToken:
        return BotBridgeMode::external;
    }
    return BotBridgeMode::external;
}

// Returns the slot itself, not a copy, so a caller can set or reset it through the reference while
// the errors object lives. FormField::none leads to the general error, which matches the failures
// made by formLine.
std::optional<QString> &CreateBotErrors::of(FormField f)
{
    switch (f) {
    case FormField::host:
        return host;
    case FormField::engine:
        return engine;
    case FormField::workspace:
        return workspace;
    case FormField::name:
        return name;
    case FormField::description:
        return description;
    case FormField::persona:
        return persona;
    case FormField::scopes:
        return scopes;
    case FormField::toolCategory:
        return toolCategory;
    case FormField::none:
        break;
    }
    return error;
}

// Picks the first mode the space allows: byok, then localDirect where local bots may be created,
// else externalToken, which needs neither condition. For example, a space with byokSupported false
// and canCreateLocalBridgeBot true starts in localDirect.
CreateBotForm newCreateBotForm(const CreateBotSpace &space)
{
    CreateBotForm f;
    f.mode = space.byokSupported             ? BotCreateMode::byok
             : space.canCreateLocalBridgeBot ? BotCreateMode::localDirect
                                             : BotCreateMode::externalToken;
    f.scopes = defaultCreationScopes();
    return f;
}

// Switches the mode and returns either a refusal or a notice of dropped categories. The refusal
// comes before the first write, so a refused switch leaves the form exactly as it was.
ToggleOutcome selectCreateMode(CreateBotForm &form, BotCreateMode mode, bool canCreateLocalBridgeBot)
{
    const bool local = mode == BotCreateMode::localDirect || mode == BotCreateMode::localBridge;
    if (local && !canCreateLocalBridgeBot)
        return {refusalSoloOnly, std::nullopt};
    form.mode = mode;
    switch (mode) {
    case BotCreateMode::byok:
    case BotCreateMode::externalToken:
        // Overhearing follows the mode's default only until the user has set it. Without the
        // overhearTouched test, passing through another mode would overwrite a deliberate choice.
        if (!form.overhearTouched)
            form.overhearEnabled = false;
        break;
    case BotCreateMode::localBridge:
        if (!form.overhearTouched)
            form.overhearEnabled = true;
        form.errors.error.reset();
        break;
    // Overhearing is left alone in this mode, since checkCreateForm sends false for localDirect
    // regardless of the form's value.
    case BotCreateMode::localDirect:
        form.errors.error.reset();
        break;
    }
    // Runs after the mode is stored, and tests categories by scopes and duties. Categories the new
    // mode does not support are not its concern: categoryListFor filters those when the request is
    // built.
    return {std::nullopt, pruneToolCategories(form)};
}

QList<BotToolCategoryDef> supportedToolCategories(const CreateBotForm &form)
{
    return bots::supportedBotToolCategories(categoryBridgeMode(form.mode));
}

// Without an explicit scope list it judges by what the mode works with: the fixed list for
// localDirect, else the form's scopes. checkCreateForm passes the list it is about to send, so for
// a bridge a scope that scopeListFor removed does not count.
bool toolCategoryReady(const CreateBotForm &form, const BotToolCategoryDef &category,
                       const std::optional<QStringList> &scopes)
{
    // Each branch refers to an existing list, so `set` is a reference and not a copy; it must not
    // outlive the form or the `scopes` argument.
    const QStringList &set = scopes                                    ? *scopes
                             : form.mode == BotCreateMode::localDirect ? localDirectScopes()
                                                                       : form.scopes;
    return category.canSelect(set, form.duties);
}

// Names one kind of missing requirement, in fixed precedence: a duty first, then the any-of
// scopes, then the required scopes by label. A category with both a duty and required scopes is
// therefore explained by its duty alone.
QString toolCategoryRefusal(const BotToolCategoryDef &category)
{
    QString missing;
    if (category.duty) {
        missing = QStringLiteral("「") + bots::botDutyLabel(*category.duty) + QStringLiteral("」职责");
    } else if (!category.anyOfScopes.isEmpty()) {
        missing = QStringLiteral("任一治理权限");
    } else {
        QStringList labels;
        for (const QString &s : category.requiredScopes)
            labels.append(botScopeDisplayLabel(s));
        missing = labels.join(QStringLiteral(" / "));
    }
    return QStringLiteral("请先开启：") + missing;
}

ToggleOutcome toggleToolCategory(CreateBotForm &form, const BotToolCategoryDef &category)
{
    // While a create request is under way the tick is ignored and an empty outcome is returned, so
    // the selection does not shift under a submission.
    if (form.submitting)
        return {};
    if (!toolCategoryReady(form, category))
        return {toolCategoryRefusal(category), std::nullopt};
    form.errors.toolCategory.reset();
    if (form.toolCategories.contains(category.id)) {
        form.toolCategories.removeAll(category.id);
    } else {
        form.toolCategories.append(category.id);
        // Readiness in localDirect is judged by the fixed list, while pruneToolCategories looks at
        // form.scopes. Copying the required scopes in keeps those requirements met in later prunes
        // as well. Unticking leaves the scopes as they are.
        addScopes(form.scopes, category.requiredScopes);
    }
    return {};
}

// Drops each category whose scopes or duty the form no longer has, and returns a notice naming
// them, or nothing when all still qualify. It must run after scopes and duties have reached their
// final state for the edit, otherwise it judges by outdated lists.
std::optional<QString> pruneToolCategories(CreateBotForm &form)
{
    // Collected first and removed in a second loop, because removing from form.toolCategories
    // while iterating over it would invalidate the iteration.
    QStringList stale;
    for (const QString &id : form.toolCategories) {
        const BotToolCategoryDef *c = categoryById(id);
        if (!c || !c->canSelect(form.scopes, form.duties))
            stale.append(id);
    }
    if (stale.isEmpty())
        return std::nullopt;
    QStringList labels;
    for (const QString &id : stale) {
        form.toolCategories.removeAll(id);
        labels.append(bots::botToolCategoryLabel(id));
    }
    return QStringLiteral("已取消缺少权限的工具类别：") + labels.join(QStringLiteral("、"));
}

// Adding a scope can leave categories untouched, while removing one can strand those that need it;
// both paths go through the prune and return its notice in the second member.
ToggleOutcome toggleScope(CreateBotForm &form, const QString &scope)
{
    if (form.scopes.contains(scope))
        form.scopes.removeAll(scope);
    else
        form.scopes.append(scope);
    form.errors.scopes.reset();
    return {std::nullopt, pruneToolCategories(form)};
}

// What counts as configured differs by duty: a discussion recap needs only a stored configuration,
// while join review and report moderation also need at least one rule.
bool hasConfiguredDuty(const CreateBotForm &form, BotDuty duty)
{
    switch (duty) {
    case BotDuty::discussionRecap:
        return form.dutyConfigs.discussionRecap.has_value();
    case BotDuty::joinReview:
        return form.dutyConfigs.joinReview && form.dutyConfigs.joinReview->hasRules();
    case BotDuty::reportModeration:
        return form.dutyConfigs.reportModeration && form.dutyConfigs.reportModeration->hasRules();
    }
    return false;
}

DutySwitchOutcome toggleDutySwitch(CreateBotForm &form, BotDuty duty, bool on)
{
    if (on) {
        // A duty without a usable configuration is not switched on: the form stays unchanged and
        // the true in the result reports this. applyDutyConfig is the path that stores a
        // configuration and enables the duty in one step.
        if (!hasConfiguredDuty(form, duty))
            return {true, std::nullopt};
        if (!form.duties.contains(duty))
            form.duties.append(duty);
        // The required scopes are worked out from the stored configuration, so the same duty can
        // need different scopes under different settings.
        addScopes(form.scopes, bots::resolveDutyRequiredScopes(duty, form.dutyConfigs));
        return {};
    }
    // Copied before the removal, because pruneDutyManagedScopes takes the duties both before and
    // after the change. The configurations stay the same here, so form.dutyConfigs is passed for
    // both sides, and switching the duty on again finds its settings.
    const QList<BotDuty> oldDuties = form.duties;
    form.duties.removeAll(duty);
    bots::pruneDutyManagedScopes(form.scopes, form.dutyConfigs, form.duties, form.dutyConfigs, oldDuties);
    return {false, pruneToolCategories(form)};
}

// Stores the new configurations and turns the duty on. Old duties and configurations are saved
// first, since the scope cleanup takes both the earlier and the new state.
std::optional<QString> applyDutyConfig(CreateBotForm &form, BotDuty duty, const bots::BotDutyConfigs &configs)
{
    const QList<BotDuty> oldDuties = form.duties;
    const bots::BotDutyConfigs oldConfigs = form.dutyConfigs;
    form.dutyConfigs = configs;
    if (!form.duties.contains(duty))
        form.duties.append(duty);
    bots::pruneDutyManagedScopes(form.scopes, form.dutyConfigs, form.duties, oldConfigs, oldDuties);
    // Comes after the cleanup so that the scopes the new configuration needs are present at the
    // end, even if the cleanup took one of them away. The category prune follows last and sees the
    // final scope list.
    addScopes(form.scopes, bots::resolveDutyRequiredScopes(duty, form.dutyConfigs));
    return pruneToolCategories(form);
}

// Turning this on also grants the two scopes listed below; turning it off leaves them in the list,
// where the user may have chosen them independently.
void setTriggerOnTaskAssigned(CreateBotForm &form, bool on)
{
    form.triggerOnTaskAssigned = on;
    if (on)
        addScopes(form.scopes, {QStringLiteral("tasks:confirm_action"), QStringLiteral("attachments:write")});
}

// Reasoning sets a floor of 16384 on the output limit: 8192 is raised to 16384, while 32768 stays.
// Switching back to off does not restore the earlier limit.
void setReasoningEffort(CreateBotForm &form, BotByokReasoningEffort effort)
{
    form.reasoningEffort = effort;
    if (effort != BotByokReasoningEffort::off && form.maxOutputTokens < 16384)
        form.maxOutputTokens = 16384;
}

// The same floor for localDirect, kept in separate fields so that settings for the hosted and
// direct modes do not affect each other.
void setDirectReasoningEffort(CreateBotForm &form, BotByokReasoningEffort effort)
{
    form.directReasoningEffort = effort;
    if (effort != BotByokReasoningEffort::off && form.directMaxOutputTokens < 16384)
        form.directMaxOutputTokens = 16384;
}

// Makes the choice of a host a fresh start: engine and workspace belong to one computer, so both
// are replaced by the new host's first entries and their errors cleared. A host with no ready
// engine leaves the engine unset, and one with no workspaces switches to a typed path.
void chooseHost(CreateBotForm &form, const LocalHostSummary &host)
{
    form.selectedHostId = host.id;
    const auto ready = host.readyEngines();
    form.selectedEngine = ready.isEmpty() ? std::nullopt : std::optional<QString>(ready.first().engine);
    if (host.workspaces.isEmpty()) {
        form.selectedWorkspacePath.reset();
        form.selectedWorkspaceAlias.reset();
    } else {
        form.selectedWorkspacePath = host.workspaces.first().path;
        form.selectedWorkspaceAlias = clampWorkspaceAlias(host.workspaces.first().alias);
    }
    form.useCustomWorkspace = host.workspaces.isEmpty();
    form.workspaceValidationMessage.reset();
    // An earlier validation result spoke of a path on the previous host, so it is discarded with
    // its message.
    form.workspaceValid = false;
    form.errors.host.reset();
    form.errors.engine.reset();
    form.errors.workspace.reset();
}

void chooseWorkspace(CreateBotForm &form, const LocalHostWorkspace &workspace)
{
    form.useCustomWorkspace = false;
    form.selectedWorkspacePath = workspace.path;
    form.selectedWorkspaceAlias = clampWorkspaceAlias(workspace.alias);
    form.workspaceValidationMessage.reset();
    form.errors.workspace.reset();
}

// Only the mode of entry changes. The previously selected path stays in the form, but
// checkCreateForm reads customWorkspacePath while this flag is set.
void useTypedWorkspace(CreateBotForm &form)
{
    form.useCustomWorkspace = true;
    form.workspaceValidationMessage.reset();
    form.workspaceValid = false;
    form.errors.workspace.reset();
}

void choosePickedFolder(CreateBotForm &form, const QString &path)
{
    form.useCustomWorkspace = false;
    form.selectedWorkspacePath = path;
    form.selectedWorkspaceAlias = clampWorkspaceAlias(lastPathSegment(path));
    // Remembered separately because the host may not list this folder yet. checkCreateForm accepts
    // an unlisted path only when it equals this one.
    form.pickedFolderPath = path;
    form.errors.workspace.reset();
}

// The order of the tests is the order of priority, as only the first two items are shown. With
// mention, task and overhear all on, a hosted bot reads "@唤醒 · 任务自动" and overhearing is left out.
QString createBehaviorSummary(const CreateBotForm &form, bool hosted)
{
    QStringList items;
    if (hosted && form.triggerOnMention)
        items.append(QStringLiteral("@唤醒"));
    if (hosted && form.triggerOnTaskAssigned)
        items.append(QStringLiteral("任务自动"));
    if (form.overhearEnabled)
        items.append(QStringLiteral("旁听开"));
    if (hosted && form.safetyCheckEnabled)
        items.append(QStringLiteral("安全底线"));
    if (items.isEmpty())
        return QStringLiteral("默认");
    return items.mid(0, 2).join(QStringLiteral(" · "));
}

// For a local bridge a typed model name wins over the reasoning effort. The other modes show
// effort and output limit, each from its own pair of fields.
QString createParamsSummary(const CreateBotForm &form)
{
    if (form.mode == BotCreateMode::localBridge) {
        if (const QString m = form.localModel.trimmed(); !m.isEmpty())
            return m;
        if (form.localReasoningEffort)
            return bots::reasoningEffortLabel(*form.localReasoningEffort);
        return QStringLiteral("默认");
    }
    if (form.mode == BotCreateMode::localDirect)
        return effortSummary(form.directReasoningEffort, form.directMaxOutputTokens);
    return effortSummary(form.reasoningEffort, form.maxOutputTokens);
}

// With no category ticked the row asks for one, matching the rule in checkCreateForm that at least
// one is needed. For localDirect the number of scopes is left out, since that mode's scopes are
// fixed and form.scopes does not describe them.
CapabilitiesRow capabilitiesRow(const CreateBotForm &form)
{
    if (form.toolCategories.isEmpty())
        return {true, QStringLiteral("请至少选择 1 类工具"), QStringLiteral("待选择")};
    const QString n = QString::number(form.toolCategories.size()) + QStringLiteral(" 类");
    if (form.mode == BotCreateMode::localDirect)
        return {false, {}, n};
    return {false, {}, n + QStringLiteral(" · ") + QString::number(form.scopes.size()) + QStringLiteral(" 权限")};
}

QString dutiesRowValue(const CreateBotForm &form)
{
    if (form.duties.isEmpty())
        return QStringLiteral("未开启");
    return QStringLiteral("已开 %1 项").arg(form.duties.size());
}

// Shows what would be used if the form were sent now, filling unset choices with the first ready
// engine and the first workspace, as checkCreateForm does. Nothing is returned when there is no
// active host.
std::optional<QString> localBridgeSelectionSummary(const CreateBotForm &form, const QList<LocalHostSummary> &hosts)
{
    const auto host = activeHost(hosts, form.selectedHostId);
    if (!host)
        return std::nullopt;
    std::optional<QString> engine = form.selectedEngine;
    if (!engine && !host->readyEngines().isEmpty())
        engine = host->readyEngines().first().engine;
    const QString engineLabel = engine ? localEngineDisplayName(*engine) : QStringLiteral("未选引擎");
    QString workspace;
    if (form.useCustomWorkspace) {
        workspace = form.customWorkspacePath.trimmed();
        if (workspace.isEmpty())
            workspace = QStringLiteral("待填路径");
    } else if (form.selectedWorkspaceAlias) {
        workspace = *form.selectedWorkspaceAlias;
    } else {
        // Reached when a path is selected without an alias: the alias is looked up by path, and
        // falls back to the host's first workspace if none matches.
        for (const LocalHostWorkspace &w : host->workspaces) {
            if (form.selectedWorkspacePath && w.path == *form.selectedWorkspacePath)
                workspace = w.alias;
        }
        if (workspace.isEmpty())
            workspace = host->workspaces.isEmpty() ? QStringLiteral("待选工作区") : host->workspaces.first().alias;
    }
    return host->displayName + QStringLiteral(" · ") + engineLabel + QStringLiteral(" · ") + workspace;
}

// Blank input means the provider's default address, which passes through the same checks as a
// typed one. The result holds either an error or the accepted text, trimmed but not otherwise
// rewritten.
BaseUrlCheck validateLocalDirectBaseUrl(const QString &text, LocalDirectProvider provider)
{
    const QString trimmed = text.trimmed();
    const QString url = trimmed.isEmpty() ? localdirect::providerDefaultBaseUrl(provider) : trimmed;
    const QUrl uri(url, QUrl::StrictMode);
    // The scheme is tested separately because a host name typed alone can parse as a valid
    // relative URL, which has no scheme.
    if (!uri.isValid() || uri.scheme().isEmpty())
        return {localdirect::llmtext::invalidAddress, std::nullopt};
    try {
        localdirect::validateEndpointUri(uri);
    } catch (const localdirect::LocalDirectLlmError &e) {
        // Only configuration errors are about the address typed and become form text; another kind
        // is passed on to the caller.
        if (e.kind() != localdirect::LocalDirectLlmError::Kind::config)
            throw;
        return {e.message(), std::nullopt};
    }
    return {std::nullopt, url};
}

// Below one million, thousands are rounded: 128000 gives "128K". From there up, units of 1048576
// are used with a threshold of 1.9, so that a decimal 2000000 (about 1.907) reads "2M", while
// 1500000 (about 1.43) reads "1M".
QString formatContextWindow(qint64 tokens)
{
    if (tokens < 1000000)
        return QString::number(std::llround(double(tokens) / 1000.0)) + QLatin1Char('K');
    const double m = double(tokens) / 1048576.0;
    if (m >= 1.9)
        return QString::number(std::llround(m)) + QLatin1Char('M');
    return QStringLiteral("1M");
}

// Runs the numbered checks in order and returns at the first failure, so the user sees one problem
// at a time. Access comes first, then the settings of a local mode, then profile, scopes and
// categories, and the hosted model last. Changing the order changes which message appears when
// several things are wrong.
CreateCheckResult checkCreateForm(const CreateBotForm &form, bool canCreateLocalBridgeBot,
                                  const QList<LocalHostSummary> &hosts)
{
    const BotCreateMode mode = form.mode;
    const bool direct = mode == BotCreateMode::localDirect;
    const bool bridge = mode == BotCreateMode::localBridge;
    const bool hosted = mode == BotCreateMode::byok;
    // Filled as the checks go and returned only after the last one passes, so a partly filled
    // value does not leave this function.
    SettledCreate settled;

    if ((direct || bridge) && !canCreateLocalBridgeBot)
        return formLine(1, QStringLiteral("当前岚驿有其他成员或待审批申请，仅单人岚驿可用"));

    if (direct) {
        const BaseUrlCheck url = validateLocalDirectBaseUrl(form.directBaseUrl, form.directProvider);
        if (url.error)
            return formLine(2, *url.error);
        settled.directBaseUrl = *url.url;
        if (form.directApiKey.trimmed().isEmpty())
            return formLine(3, QStringLiteral("请填写模型 API Key（仅保存在本机）"));
        const QString model = form.directModel.trimmed();
        if (model.isEmpty())
            return formLine(4, QStringLiteral("请填写模型名称"));
        if (const QString t = form.directTemperature.trimmed(); !t.isEmpty()) {
            bool ok = false;
            const double v = t.toDouble(&ok);
            // "nan" and "inf" parse too, and neither is a temperature.
            if (!ok || !std::isfinite(v) || v < 0.0 || v > 2.0)
                return formLine(5, QStringLiteral("温度参数需填写 0.0 到 2.0 之间的数字，或留空"));
            settled.directTemperature = v;
        }
        // Without a window from the override, the declared value or the model name, creation stops
        // here so that the user picks one.
        if (!resolveContextWindowStrict(model, form.directContextWindowOverride, form.directApiDeclaredContextWindow))
            return formLine(6, QStringLiteral("无法自动识别「") + model +
                                   QStringLiteral("」的上下文窗口，请在下方手动选择后再保存"));
    }

    std::optional<LocalHostSummary> host;
    QString engineId, workspacePath;
    std::optional<QString> workspaceAlias;
    if (bridge) {
        const QList<LocalHostSummary> usable = usableHosts(hosts);
        if (usable.isEmpty())
            return fieldFailure(
                7,
                QStringLiteral("当前没有在线的电脑主机，请先在 Mac / Windows 上打开岚驿桌面端并开启「本机遥控主机」"),
                FormField::host, QStringLiteral("当前没有在线的电脑主机"), FormSection::host);
        // An unset choice means the first usable host. A chosen host that has since left the
        // usable list matches nothing, which gives failure 8 instead of silently moving the bot to
        // another computer.
        for (const LocalHostSummary &h : usable) {
            if (h.id == form.selectedHostId.value_or(usable.first().id))
                host = h;
        }
        if (!host)
            return fieldFailure(8, QStringLiteral("所选电脑已离线或不可用，请刷新后重新选择在线电脑"), FormField::host,
                                QStringLiteral("所选电脑已离线或不可用"), FormSection::host);
        const auto ready = host->readyEngines();
        const std::optional<QString> wanted =
            form.selectedEngine ? form.selectedEngine
                                : (ready.isEmpty() ? std::nullopt : std::optional<QString>(ready.first().engine));
        // engineId is set only from a ready engine, so it stays empty both when the host has none
        // and when the selected one is no longer ready. Failure 9 covers both cases.
        for (const LocalHostEngineInfo &e : ready) {
            if (wanted && e.engine == *wanted)
                engineId = e.engine;
        }
        if (engineId.isEmpty())
            return fieldFailure(9,
                                QStringLiteral("所选电脑「") + host->displayName +
                                    QStringLiteral("」的所选引擎未就绪，请刷新后重新选择引擎"),
                                FormField::engine, QStringLiteral("所选引擎未就绪，请重新选择"), FormSection::engine);
        if (form.useCustomWorkspace) {
            workspacePath = form.customWorkspacePath.trimmed();
            workspaceAlias = clampWorkspaceAlias(form.selectedWorkspaceAlias);
        } else {
            const std::optional<QString> wantedPath =
                form.selectedWorkspacePath
                    ? form.selectedWorkspacePath
                    : (host->workspaces.isEmpty() ? std::nullopt
                                                  : std::optional<QString>(host->workspaces.first().path));
            // Points into host->workspaces, which stays unchanged for the rest of this block. An
            // unset path falls back to the host's first workspace.
            const LocalHostWorkspace *chosen = nullptr;
            for (const LocalHostWorkspace &w : host->workspaces) {
                if (wantedPath && w.path == *wantedPath)
                    chosen = &w;
            }
            if (chosen) {
                workspacePath = chosen->path.trimmed();
                workspaceAlias = clampWorkspaceAlias(chosen->alias);
            } else if (wantedPath && form.pickedFolderPath == wantedPath) {
                // A folder just picked on this computer, not listed by the
                // host before its daemon reports it; the service checks it.
                workspacePath = wantedPath->trimmed();
                workspaceAlias = clampWorkspaceAlias(form.selectedWorkspaceAlias);
            } else {
                return fieldFailure(10, QStringLiteral("请先选择一个固定工作区目录，或手动输入本机绝对路径"),
                                    FormField::workspace, QStringLiteral("请先选择工作区目录，或输入绝对路径"),
                                    FormSection::workspace);
            }
        }
        // The checks from here on apply to typed, listed and picked paths alike, and to the
        // trimmed text that is sent.
        if (workspacePath.isEmpty())
            return fieldFailure(11, QStringLiteral("请先选择一个固定工作区目录，或输入自定义工作区路径"),
                                FormField::workspace, QStringLiteral("工作区路径不能为空"), FormSection::workspace);
        if (!isAbsoluteWorkspacePath(workspacePath))
            return fieldFailure(
                12,
                QStringLiteral(
                    "工作区必须是本机绝对路径（例如 /Users/用户名/项目 或 D:\\work\\project），不能使用 ~/ 缩写"),
                FormField::workspace, QStringLiteral("必须是绝对路径（如 /Users/you/project），请勿使用 ~/ 或相对路径"),
                FormSection::workspace);
        if (workspacePath.size() > 512)
            return sameText(13, QStringLiteral("工作区路径不能超过 512 个字符"), FormField::workspace,
                            FormSection::workspace);
    }

    const QString name = form.name.trimmed();
    const QString description = form.description.trimmed();
    const QString persona = form.personaPrompt.trimmed();
    if (name.isEmpty())
        return sameText(14, QStringLiteral("请输入 Bot 名称"), FormField::name, FormSection::profile);
    // Lengths are taken after trimming and count UTF-16 units, so a character outside the basic
    // plane, as many emoji are, counts as two: 21 of them make 42 and are refused.
    if (name.size() > 40)
        return sameText(15, QStringLiteral("Bot 名称最多 40 个字符"), FormField::name, FormSection::profile);
    if (description.size() > 200)
        return sameText(16, QStringLiteral("Bot 简介最多 200 个字符"), FormField::description, FormSection::profile);

    // From here on the checks use what will be sent, not what is ticked. localDirect is exempt
    // from the scope test because its list is fixed.
    const QStringList scopes = scopeListFor(form);
    if (!direct && scopes.isEmpty())
        return sameText(17, QStringLiteral("请至少选择一项能力权限"), FormField::scopes, FormSection::capabilities);
    const QStringList categories = categoryListFor(form);
    if (categories.isEmpty())
        return sameText(18, QStringLiteral("请至少选择一类工具与能力"), FormField::toolCategory,
                        FormSection::capabilities);
    // Catches a category that was ready when ticked but lacks a scope in the list being sent, for
    // instance because scopeListFor removed it for the bridge.
    for (const BotToolCategoryDef &c : supportedToolCategories(form)) {
        if (categories.contains(c.id) && !toolCategoryReady(form, c, scopes))
            return fieldFailure(
                19, QStringLiteral("工具类别「") + c.label + QStringLiteral("」缺少所需权限，请检查能力权限"),
                FormField::toolCategory, QStringLiteral("工具类别「") + c.label + QStringLiteral("」缺少所需权限"),
                FormSection::capabilities);
    }
    if (persona.size() > 32000)
        return sameText(20, QStringLiteral("角色人设不能超过 32000 字"), FormField::persona, FormSection::persona);

    if (hosted) {
        if (!isHttpsUrl(form.baseUrl))
            return formLine(21, QStringLiteral("接口地址必须以 https:// 开头"));
        if (form.apiKey.trimmed().isEmpty())
            return formLine(22, QStringLiteral("请填写 API Key"));
        const QString model = form.selectedModel.value_or(QString()).trimmed();
        // A model name alone is not enough: modelsVerified must hold as well.
        if (!form.modelsVerified || model.isEmpty())
            return formLine(23, QStringLiteral("请先验证密钥并从拉取列表中选择模型"));
        if (!resolveContextWindowStrict(model, form.contextWindowOverride, form.resolvedContextWindow))
            return formLine(24, QStringLiteral("无法自动识别「") + model +
                                    QStringLiteral("」的上下文窗口，请在下方手动选择后再保存"));
    }

    bots::BotCreateRequest &r = settled.request;
    r.name = name;
    r.description = description;
    r.personaPrompt = persona;
    // Duties are sent for byok and externalToken. In the local modes they stay in the form but are
    // left out of the request.
    const bool withDuties = mode == BotCreateMode::byok || mode == BotCreateMode::externalToken;
    if (withDuties) {
        r.duties = form.duties;
        r.dutyConfigs = form.dutyConfigs;
    }
    r.overhearEnabled = direct ? false : form.overhearEnabled;
    r.scopes = scopes;
    r.toolCategories = categories;
    // The optional `host` is known to hold a value here, as the bridge checks above return when it
    // does not. For byok and externalToken no bridge mode is set, so the request keeps its
    // default.
    if (bridge) {
        r.bridgeMode = BotBridgeMode::localBridge;
        r.hostId = host->id;
        r.localEngine = engineId;
        r.localWorkspacePath = workspacePath;
        r.localWorkspaceAlias = workspaceAlias;
        r.localModel = trimmedOrNone(form.localModel);
        r.localReasoningEffort = form.localReasoningEffort;
    } else if (direct) {
        r.bridgeMode = BotBridgeMode::localDirect;
    }
    return settled;
}

// Builds the model settings without checking them; checkCreateForm should have passed on the same
// form, since an unset model becomes an empty string here. Text fields are trimmed just as that
// check trims them.
bots::BotByokUpsertRequest hostedUpsertRequest(const CreateBotForm &form)
{
    bots::BotByokUpsertRequest u;
    u.enabled = true;
    u.provider = form.provider;
    u.baseUrl = form.baseUrl.trimmed();
    u.model = form.selectedModel.value_or(QString()).trimmed();
    u.apiKey = form.apiKey.trimmed();
    u.systemPrompt = form.personaPrompt.trimmed();
    u.triggerOnMention = form.triggerOnMention;
    u.triggerOnTaskAssigned = form.triggerOnTaskAssigned;
    u.maxSteps = form.maxSteps;
    // The switch may remain on in the form after a change of provider, so the provider is tested
    // again here and web search goes out only for deepseek.
    u.webSearchEnabled = form.webSearchEnabled && form.provider == bots::BotByokProvider::deepseek;
    u.reasoningEffort = form.reasoningEffort;
    u.maxOutputTokens = form.maxOutputTokens;
    u.contextWindowOverride = form.contextWindowOverride;
    // The exact opposite of having an override, so that an absent value is sent as an explicit
    // request to clear it.
    u.clearContextWindowOverride = !form.contextWindowOverride.has_value();
    u.apiDeclaredContextWindow = form.resolvedContextWindow;
    u.safetyCheckEnabled = form.safetyCheckEnabled;
    // Rules typed earlier stay in the form when the safety check is off, but are sent as empty.
    u.safetyRules = form.safetyCheckEnabled ? form.safetyRules.trimmed() : QString();
    return u;
}

// Replaces all earlier errors, sets the general message, and returns the first section with a
// field error, or FormSection::none when no known field is named. A path without a row below is
// covered by the general message alone.
FormSection applyServiceFieldErrors(CreateBotErrors &errors, const QString &userMessage,
                                    const QList<FieldError> &fieldErrors)
{
    errors = CreateBotErrors{};
    errors.error = userMessage;
    const auto textOf = [&](const char *key) -> std::optional<QString> {
        // The first entry for a path wins; later ones with the same path are ignored.
        for (const FieldError &f : fieldErrors) {
            if (f.path == QLatin1String(key))
                return f.text;
        }
        return std::nullopt;
    };
    struct Row {
        std::optional<QString> text;
        std::optional<QString> *target;
        FormSection section;
    };
    // Path and alias share one error slot. The alias text is used only when the path has none.
    std::optional<QString> workspace = textOf("localWorkspacePath");
    if (!workspace)
        workspace = textOf("localWorkspaceAlias");
    // The order decides the returned section: errors on both "name" and "hostId" fill both slots
    // but lead to the host section. `target` points into `errors`, so writing through it fills the
    // caller's object.
    const Row rows[] = {
        {textOf("hostId"), &errors.host, FormSection::host},
        {textOf("localEngine"), &errors.engine, FormSection::engine},
        {workspace, &errors.workspace, FormSection::workspace},
        {textOf("name"), &errors.name, FormSection::profile},
        {textOf("description"), &errors.description, FormSection::profile},
        {textOf("personaPrompt"), &errors.persona, FormSection::persona},
        {textOf("scopes"), &errors.scopes, FormSection::capabilities},
    };
    FormSection first = FormSection::none;
    for (const Row &row : rows) {
        if (!row.text)
            continue;
        *row.target = row.text;
        if (first == FormSection::none)
            first = row.section;
    }
    return first;
}

// Returns positions in `models`, not copies, so the result is valid only for that same list in
// that same order. A blank filter keeps all entries; otherwise the id or the display name must
// contain the text, regardless of case.
QList<int> filterModelOptions(const QList<bots::ByokModelOption> &models, const QString &filter)
{
    const QString query = filter.trimmed().toLower();
    QList<int> out;
    out.reserve(models.size());
    for (int i = 0; i < models.size(); ++i) {
        const bots::ByokModelOption &m = models[i];
        if (query.isEmpty() || m.id.contains(query, Qt::CaseInsensitive) ||
            m.displayName.contains(query, Qt::CaseInsensitive))
            out.append(i);
    }
    return out;
}

// Makes sure the current value can be shown as selected. A standard value gives the usual four;
// another one takes the place of 45 and is sorted in, so 20 gives 12, 20, 30, 60.
QList<qint64> maxStepChoices(qint64 current)
{
    const QList<qint64> standard{12, 30, 45, 60};
    if (standard.contains(current))
        return standard;
    QList<qint64> out{12, 30, 60, current};
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace orvane::botconfig
