/*
 * Turns the controller's form, its space settings and its connection state into one flat view
 * value for the new-bot page. rebuildView() fills a local view from top to bottom, stores it in
 * m_view and then passes six of its row lists on through publishRows(). The order inside matters:
 * a pending creation overrides the label picked by mode, and whether the page can submit depends
 * on the host block having run. The form is only read here, so defaults such as a preselected
 * engine or workspace exist in the view alone.
 */
#include "features/bot_config/application/create_bot_page_controller.h"

#include "features/local_hosts/api/local_hosts_controller.h"
#include "features/bot_config/domain/bot_detail_rules.h"
#include "features/bot_config/domain/bot_scope_vocabulary.h"

// What the new-bot page draws, made from its form at every change.

namespace orvane::botconfig {

using bots::BotByokProvider;
using bots::BotDuty;

namespace {

QString orEmpty(const std::optional<QString> &v)
{
    return v.value_or(QString());
}

// An absent window gives only the "not recognised" text. Otherwise the formatted size gets a
// suffix by source, and a source other than the two compared here falls through to the automatic
// suffix.
QString windowStatus(const std::optional<ResolvedContextWindow> &w)
{
    if (!w)
        return QStringLiteral("未识别");
    const QString size = formatContextWindow(w->tokens);
    if (w->source == QLatin1String("user_override"))
        return size + QStringLiteral(" · 已指定");
    if (w->source == QLatin1String("api_declared"))
        return size + QStringLiteral(" · 接口声明");
    return size + QStringLiteral(" · 自动");
}

} // namespace

// An empty list can mean no ref, another mode, no notifier or hosts not known yet. Callers that
// must tell "none" from "not yet" also need hostsLoading().
QList<LocalHostSummary> CreateOrvaneBotPageController::knownHosts() const
{
    if (!m_ref || m_form.mode != BotCreateMode::localBridge)
        return {};
    const auto *hosts = m_ref->notifier(localhosts::localHostsProvider);
    return hosts ? hosts->known().value_or(QList<LocalHostSummary>{}) : QList<LocalHostSummary>{};
}

// A missing ref or notifier counts as loading. A refresh while a list is already known does not,
// so rows on screen are not replaced by a loading state.
bool CreateOrvaneBotPageController::hostsLoading() const
{
    if (!m_ref)
        return true;
    const auto *hosts = m_ref->notifier(localhosts::localHostsProvider);
    return !hosts || (hosts->loading() && !hosts->known());
}

void CreateOrvaneBotPageController::rebuildView()
{
    const CreateBotForm &f = m_form;
    CreateBotPageView v;
    v.orvaneName = m_space.orvaneName;
    v.mode = static_cast<int>(f.mode);
    v.byokSupported = m_space.byokSupported;
    v.canCreateLocal = m_space.canCreateLocalBridgeBot;
    v.online = m_online;
    v.submitting = f.submitting;
    v.retrying = m_pending.has_value();
    switch (f.mode) {
    case BotCreateMode::localBridge:
        v.submitLabel = QStringLiteral("创建并启动");
        v.submitBusyLabel = QStringLiteral("启动中…");
        break;
    case BotCreateMode::externalToken:
        v.submitLabel = QStringLiteral("创建令牌");
        v.submitBusyLabel = QStringLiteral("创建中…");
        break;
    // Every mode without its own case lands here, localDirect included.
    default:
        v.submitLabel = QStringLiteral("创建并启用");
        v.submitBusyLabel = QStringLiteral("创建中…");
    }
    // Has to follow the switch, since it replaces whichever label the mode chose. The busy label
    // stays the mode's own.
    if (m_pending)
        v.submitLabel = QStringLiteral("重试");
    v.name = f.name;
    // The name field keeps the text as typed while the avatar uses it trimmed: "  Ada " gives
    // "Ada", and a name of spaces alone gives "Bot".
    v.avatarName = f.name.trimmed().isEmpty() ? QStringLiteral("Bot") : f.name.trimmed();
    v.avatarPath = orEmpty(f.avatarPath);
    v.description = f.description;
    v.personaPrompt = f.personaPrompt;
    v.error = orEmpty(f.errors.error);
    v.nameError = orEmpty(f.errors.name);
    v.descriptionError = orEmpty(f.errors.description);
    v.personaError = orEmpty(f.errors.persona);
    v.scopesError = orEmpty(f.errors.scopes);
    v.toolCategoryError = orEmpty(f.errors.toolCategory);
    // One capabilities row stands for both tool categories and scopes, so it can show one error;
    // the tool category error wins when both are set.
    v.capabilitiesError = f.errors.toolCategory ? *f.errors.toolCategory : orEmpty(f.errors.scopes);
    v.hostError = orEmpty(f.errors.host);
    v.engineError = orEmpty(f.errors.engine);
    v.workspaceError = orEmpty(f.errors.workspace);

    const CapabilitiesRow caps = capabilitiesRow(f);
    v.capabilitiesMissing = caps.missing;
    v.capabilitiesSubtitle = caps.subtitle;
    v.capabilitiesValue = caps.value;
    v.paramsSummary = createParamsSummary(f);
    v.behaviorSummary = createBehaviorSummary(f, f.hosted());
    v.dutiesValue = dutiesRowValue(f);
    v.dutiesOn = !f.duties.isEmpty();

    // Rows are filled by position: key, title, subtitle, value, selected, enabled, sensitive. The
    // last three are flags, so swapping two of them would still compile.
    for (const BotByokProvider p : bots::allByokProviders())
        v.providers.append({bots::byokProviderWire(p),
                            bots::byokProviderLabel(p),
                            bots::byokProviderProtocolNote(p),
                            {},
                            p == f.provider,
                            true,
                            false});
    for (const LocalDirectProvider p : localdirect::allLocalDirectProviders())
        v.directProviders.append({localdirect::providerWireId(p),
                                  localdirect::providerLabel(p),
                                  localdirect::providerSubtitle(p),
                                  {},
                                  p == f.directProvider,
                                  true,
                                  false});
    v.providerLabel = bots::byokProviderLabel(f.provider);
    v.baseUrl = f.baseUrl;
    v.baseUrlHint = bots::byokProviderDefaultBaseUrl(f.provider);
    v.apiKey = f.apiKey;
    v.apiKeyHint = bots::byokProviderKeyHint(f.provider);
    v.fetchingModels = f.fetchingModels;
    v.testingConnection = f.testingConnection;
    v.modelsMessage = orEmpty(f.modelsMessage);
    v.modelsVerified = f.modelsVerified;
    v.connectionTestMessage = orEmpty(f.connectionTestMessage);
    v.connectionTestOk = f.connectionTestOk;
    // Trimmed first, so a selection made only of spaces counts as no model in the row text and the
    // window check below.
    const QString model = f.selectedModel.value_or(QString()).trimmed();
    v.modelSelected = !model.isEmpty();
    // Three cases: the chosen model, a prompt to fetch models while there are no options, or a
    // prompt to choose once there are.
    v.modelRowValue = v.modelSelected            ? model
                      : f.modelOptions.isEmpty() ? QStringLiteral("先拉取模型")
                                                 : QStringLiteral("请选择");
    v.modelCount = int(f.modelOptions.size());
    const auto hostedWindow = resolveContextWindowStrict(model, f.contextWindowOverride, f.resolvedContextWindow);
    // Asks for a window only once a model is chosen. Without one the status text may still read as
    // not recognised, but the connection is not flagged.
    v.connectionNeedsWindow = v.modelSelected && !hostedWindow;
    v.windowStatus = windowStatus(hostedWindow);
    v.windowResolved = hostedWindow.has_value();
    // Zero stands for "no override" in the view, here and in the direct variant below.
    v.windowOverride = f.contextWindowOverride.value_or(0);
    v.showWebSearch = f.provider == BotByokProvider::deepseek;
    v.webSearchEnabled = f.webSearchEnabled;
    v.reasoningEffort = bots::reasoningEffortWire(f.reasoningEffort);
    v.maxOutputTokens = f.maxOutputTokens;
    v.maxSteps = f.maxSteps;
    for (const qint64 n : maxStepChoices(f.maxSteps))
        v.stepChoices.append(double(n));
    v.triggerOnMention = f.triggerOnMention;
    v.triggerOnTaskAssigned = f.triggerOnTaskAssigned;
    v.overhearEnabled = f.overhearEnabled;
    v.safetyCheckEnabled = f.safetyCheckEnabled;
    v.safetyRules = f.safetyRules;

    v.directProviderLabel = localdirect::providerLabel(f.directProvider);
    v.directBaseUrl = f.directBaseUrl;
    v.directBaseUrlHint = localdirect::providerDefaultBaseUrl(f.directProvider);
    v.directApiKey = f.directApiKey;
    v.directApiKeyHint = localdirect::providerKeyHint(f.directProvider);
    v.directModel = f.directModel;
    v.directModelHint = localdirect::providerDefaultModel(f.directProvider);
    v.directTemperature = f.directTemperature;
    v.fetchingDirectModels = f.fetchingDirectModels;
    // m_ref is tested first because the read goes through it. The provider's value can itself be
    // an empty lister, which the cast turns into false.
    v.directFetchAvailable = m_ref && static_cast<bool>(*m_ref->read(localDirectModelListerProvider));
    v.directModelsMessage = orEmpty(f.directModelsMessage);
    v.directModelsVerified = f.directModelsVerified;
    // A blank model field falls back to the provider's default model for resolving the window,
    // while directModel above stays as typed. There is then a model name to resolve without a
    // choice, so directNeedsWindow has no "model selected" condition, unlike the hosted one.
    const QString directModel = f.directModel.trimmed().isEmpty() ? localdirect::providerDefaultModel(f.directProvider)
                                                                  : f.directModel.trimmed();
    const auto directWindow =
        resolveContextWindowStrict(directModel, f.directContextWindowOverride, f.directApiDeclaredContextWindow);
    v.directNeedsWindow = !directWindow;
    v.directWindowStatus = windowStatus(directWindow);
    v.directWindowResolved = directWindow.has_value();
    v.directWindowOverride = f.directContextWindowOverride.value_or(0);
    v.directReasoningEffort = bots::reasoningEffortWire(f.directReasoningEffort);
    v.directMaxOutputTokens = f.directMaxOutputTokens;

    // In the other modes this block is skipped and the host, engine and workspace rows stay empty.
    if (f.mode == BotCreateMode::localBridge) {
        const QList<LocalHostSummary> all = knownHosts();
        const QList<LocalHostSummary> usable = usableHosts(all);
        // Looked up among all known hosts, not just the usable ones listed below. If the active
        // host is not usable, its engines and workspaces still appear but no host row is marked.
        const auto active = activeHost(all, f.selectedHostId);
        v.hostsLoading = hostsLoading() && all.isEmpty();
        v.hasActiveHost = active.has_value();
        v.singleHost = usable.size() == 1;
        // An active host is not enough: it needs at least one ready engine. canSubmit relies on
        // this in local-bridge mode.
        v.bridgeReady = active && !active->readyEngines().isEmpty();
        for (const LocalHostSummary &h : usable)
            v.hosts.append({h.id, hostRowTitle(h), hostRowSubtitle(h),
                            v.singleHost ? QStringLiteral("在线") : QString(), active && active->id == h.id, true,
                            false});
        if (active) {
            // Without a choice the first ready engine is marked. With A not ready and B ready, no
            // choice marks B, but an explicit choice of A marks nothing, because a row must be
            // ready to be selected.
            std::optional<QString> engine = f.selectedEngine;
            if (!engine && !active->readyEngines().isEmpty())
                engine = active->readyEngines().first().engine;
            for (const LocalHostEngineInfo &e : active->engines) {
                const bool ready = e.installed && e.ready;
                v.engines.append({e.engine, localEngineDisplayName(e.engine), engineRowSubtitle(e),
                                  ready ? QString() : QStringLiteral("未安装"), ready && engine == e.engine, ready,
                                  false});
            }
            // The first workspace is the default in the same way, but turning on the custom
            // workspace clears the mark from every listed row.
            std::optional<QString> path = f.selectedWorkspacePath;
            if (!path && !active->workspaces.isEmpty())
                path = active->workspaces.first().path;
            for (const LocalHostWorkspace &w : active->workspaces)
                v.workspaces.append(
                    {w.path, w.alias, w.path, {}, !f.useCustomWorkspace && path == w.path, true, false});
            v.customWorkspaceHint = active->platform == QLatin1String("windows")
                                        ? QStringLiteral("C:\\Users\\me\\Projects\\Orvane")
                                        : QStringLiteral("/Users/me/Projects/Orvane");
        }
        v.selectionSummary = localBridgeSelectionSummary(f, all).value_or(QString());
    }
    v.useCustomWorkspace = f.useCustomWorkspace;
    v.customWorkspacePath = f.customWorkspacePath;
    v.validatingWorkspace = f.validatingWorkspace;
    v.workspaceValidationMessage = orEmpty(f.workspaceValidationMessage);
    v.workspaceValid = f.workspaceValid;
    v.localModel = f.localModel;
    // The effort is optional for a local engine, and an empty string tells the page that none was
    // chosen.
    v.localReasoningEffort = f.localReasoningEffort ? bots::reasoningEffortWire(*f.localReasoningEffort) : QString();

    v.showScopes = f.mode != BotCreateMode::localDirect;
    // The rows are built even when showScopes is false. Local-bridge mode keeps just the general
    // capabilities and drops sandbox:use even if it is marked as one.
    for (const BotScopeDescriptor &d : botScopeDescriptors()) {
        if (f.mode == BotCreateMode::localBridge && (!d.generalCapability || d.scope == QLatin1String("sandbox:use")))
            continue;
        v.scopes.append(
            {d.scope,
             d.label,
             d.scope == QLatin1String("sandbox:use") ? QStringLiteral("按需调起，60 秒 = 1 算力点") : QString(),
             {},
             f.scopes.contains(d.scope),
             !f.submitting,
             d.sensitive});
    }
    for (const bots::BotToolCategoryDef &c : supportedToolCategories(f)) {
        // The blocked hint replaces the description only when the row is not ready and a hint
        // exists; with an empty hint the description stays. Selection is independent of readiness,
        // so a chosen category that becomes blocked remains marked.
        const bool ready = !f.submitting && toolCategoryReady(f, c);
        v.categories.append(
            {c.id, c.label, ready || toolCategoryBlockedHint(c).isEmpty() ? c.description : toolCategoryBlockedHint(c),
             ready ? QString() : QStringLiteral("未满足"), f.toolCategories.contains(c.id), ready, false});
    }
    for (const BotDuty d : bots::allBotDuties())
        v.duties.append({bots::botDutyWire(d),
                         bots::botDutyLabel(d),
                         bots::botDutyDescription(d),
                         {},
                         f.duties.contains(d),
                         !f.submitting,
                         false});

    // Field errors play no part here. For example, an online form in local-bridge mode whose host
    // has no ready engine cannot submit, while the same form in another mode can, since
    // bridgeReady is then ignored.
    v.canSubmit = !f.submitting && m_online && (f.mode != BotCreateMode::localBridge || v.bridgeReady);
    // The view is replaced in one step after everything is computed. publishRows() reads m_view,
    // so it has to come after this move.
    m_view = std::move(v);
    publishRows();
}

// Sends the current view's lists to the row models. Provider and direct provider rows are not
// among them and stay in the view only. Outside local-bridge mode the first three lists are empty,
// which replaces rows left from an earlier mode.
void CreateOrvaneBotPageController::publishRows()
{
    m_hostRows.set(m_view.hosts);
    m_engineRows.set(m_view.engines);
    m_workspaceRows.set(m_view.workspaces);
    m_scopeRows.set(m_view.scopes);
    m_categoryRows.set(m_view.categories);
    m_dutyRows.set(m_view.duties);
}

// Wraps each row in its own QVariant, keeping order. CreateBotRowList::rowsOf() accepts a list of
// this shape and unpacks the rows again.
QVariantList CreateOrvaneBotPageController::rowList(const QList<CreateBotRow> &rows)
{
    QVariantList out;
    out.reserve(rows.size());
    for (const CreateBotRow &row : rows)
        out << QVariant::fromValue(row);
    return out;
}

} // namespace orvane::botconfig
