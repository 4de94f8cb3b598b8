#include "features/bot_config/application/create_bot_page_controller.h"

#include "core/actions/action_state.h"
#include "core/config/app_config.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/network_failure.h"
#include "core/networking/networking_providers.h"
#include "features/bot_config/application/desktop_local_host_controller.h"
#include "features/bot_config/application/local_hosts_controller.h"
#include "features/bot_config/data/local_host_repository.h"
#include "features/bot_config/domain/bot_detail_rules.h"
#include "features/bot_config/domain/bot_scope_vocabulary.h"
#include "features/bots/api/bot_repository.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"

#include "core/time/clock.h"

#include <QDateTime>
#include <QFileInfo>

namespace orvane::botconfig {

using bots::BotByokProvider;
using bots::BotByokReasoningEffort;
using bots::BotDuty;

namespace {

// The on-device model client's list, as the pickers take it. The key goes to
// the provider only, never to the service.
QCoro::Task<QList<bots::ByokModelOption>> listWithClient(std::shared_ptr<localdirect::LocalDirectLlmClient> client,
                                                         QString apiKey, QString baseUrl, LocalDirectProvider provider)
{
    const QList<localdirect::LocalDirectModelOption> options =
        co_await client->fetchModelOptions(apiKey, baseUrl, provider);
    QList<bots::ByokModelOption> out;
    out.reserve(options.size());
    for (const localdirect::LocalDirectModelOption &o : options)
        out.append({o.id, o.displayName, o.contextWindow});
    co_return out;
}

} // namespace

const Provider<LocalDirectModelLister> localDirectModelListerProvider{
    "localDirectModelLister", [](Ref &ref) {
        std::shared_ptr<localdirect::LocalDirectLlmClient> client = ref.read(localdirect::localDirectLlmClientProvider);
        return std::make_shared<LocalDirectModelLister>(
            [client](QString apiKey, QString baseUrl, LocalDirectProvider provider) {
                return listWithClient(client, std::move(apiKey), std::move(baseUrl), provider);
            });
    }};

namespace {

// A refusal or notice the page shows in the error tone.
class PageNotice : public ApiException {
public:
    explicit PageNotice(const QString &message) : ApiException(QStringLiteral("BOT_CONFIG_NOTICE"), message) {}
};

QString failureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.userMessage();
    } catch (const localdirect::LocalDirectLlmError &e) {
        return e.message();
    } catch (...) {
    }
    if (const auto known = NetworkFailure::classifyKnownClientError(error))
        return known->userMessage();
    return NetworkFailure::describe(error);
}

QString orEmpty(const std::optional<QString> &v)
{
    return v.value_or(QString());
}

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

CreateOrvaneBotPageController::Section toSection(FormSection s)
{
    return static_cast<CreateOrvaneBotPageController::Section>(static_cast<int>(s));
}

BotByokReasoningEffort effortOf(const QString &wire)
{
    for (const BotByokReasoningEffort e : {BotByokReasoningEffort::off, BotByokReasoningEffort::low,
                                           BotByokReasoningEffort::high, BotByokReasoningEffort::max})
        if (bots::reasoningEffortWire(e) == wire)
            return e;
    return BotByokReasoningEffort::off;
}

void resetHostedResults(CreateBotForm &f)
{
    f.modelOptions.clear();
    f.selectedModel.reset();
    f.resolvedContextWindow.reset();
    f.modelsMessage.reset();
    f.connectionTestMessage.reset();
    f.modelsVerified = false;
    f.connectionTestOk = false;
}

DirectCredential directCredentialOf(const CreateBotForm &form, const SettledCreate &settled, const QString &botId,
                                    const QString &botToken, Instant now)
{
    DirectCredential c;
    c.botId = botId;
    c.botToken = botToken;
    c.provider = localdirect::providerWireId(form.directProvider);
    c.baseUrl = settled.directBaseUrl;
    c.apiKey = form.directApiKey.trimmed();
    c.model = form.directModel.trimmed();
    c.reasoningEffort = form.directReasoningEffort;
    c.maxOutputTokens = form.directMaxOutputTokens;
    c.temperature = settled.directTemperature;
    c.contextWindowOverride = form.directContextWindowOverride;
    c.apiDeclaredContextWindow = form.directApiDeclaredContextWindow;
    c.updatedAt = now;
    return c;
}

} // namespace

QCoro::Task<CreateBotSpace> CreateOrvaneBotPageController::build(Ref ref, QString orvaneId)
{
    m_ref = ref;
    const auto repository = ref.read(bots::botRepositoryProvider);
    m_apiBase = ref.read(appConfigProvider)->apiBase();
    m_online = ref.read(appConnectivityOnlineProvider);
    QPointer<CreateOrvaneBotPageController> self(this);
    ref.listen(appConnectivityOnlineProvider, [self](const bool &online) {
        if (self) {
            self->m_online = online;
            self->publish();
        }
    });
    std::optional<bots::OrvaneBotList> list = repository->peekList(orvaneId);
    if (!list)
        list = co_await repository->list(orvaneId);
    CreateBotSpace space;
    space.orvaneId = orvaneId;
    space.orvaneName = m_space.orvaneName;
    space.orvaneSandboxEnabled = list->orvaneSandboxEnabled;
    space.byokSupported = list->byokSupported;
    space.canCreateLocalBridgeBot = list->canCreateLocalBridgeBot;
    m_space = space;
    if (!m_formStarted) {
        m_formStarted = true;
        m_form = newCreateBotForm(space);
    }
    publish();
    co_return space;
}

void CreateOrvaneBotPageController::publish()
{
    ++m_revision;
    rebuildView();
    emit revisionChanged();
}

QList<LocalHostSummary> CreateOrvaneBotPageController::knownHosts() const
{
    if (!m_ref || m_form.mode != BotCreateMode::localBridge)
        return {};
    const auto *hosts = m_ref->notifier(localHostsProvider);
    return hosts ? hosts->known().value_or(QList<LocalHostSummary>{}) : QList<LocalHostSummary>{};
}

bool CreateOrvaneBotPageController::hostsLoading() const
{
    if (!m_ref)
        return true;
    const auto *hosts = m_ref->notifier(localHostsProvider);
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
    default:
        v.submitLabel = QStringLiteral("创建并启用");
        v.submitBusyLabel = QStringLiteral("创建中…");
    }
    if (m_pending)
        v.submitLabel = QStringLiteral("重试");
    v.name = f.name;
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
    const QString model = f.selectedModel.value_or(QString()).trimmed();
    v.modelSelected = !model.isEmpty();
    v.modelRowValue = v.modelSelected            ? model
                      : f.modelOptions.isEmpty() ? QStringLiteral("先拉取模型")
                                                 : QStringLiteral("请选择");
    v.modelCount = int(f.modelOptions.size());
    const auto hostedWindow = resolveContextWindowStrict(model, f.contextWindowOverride, f.resolvedContextWindow);
    v.connectionNeedsWindow = v.modelSelected && !hostedWindow;
    v.windowStatus = windowStatus(hostedWindow);
    v.windowResolved = hostedWindow.has_value();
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
    v.directFetchAvailable = m_ref && static_cast<bool>(*m_ref->read(localDirectModelListerProvider));
    v.directModelsMessage = orEmpty(f.directModelsMessage);
    v.directModelsVerified = f.directModelsVerified;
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

    if (f.mode == BotCreateMode::localBridge) {
        const QList<LocalHostSummary> all = knownHosts();
        const QList<LocalHostSummary> usable = usableHosts(all);
        const auto active = activeHost(all, f.selectedHostId);
        v.hostsLoading = hostsLoading() && all.isEmpty();
        v.hasActiveHost = active.has_value();
        v.singleHost = usable.size() == 1;
        v.bridgeReady = active && !active->readyEngines().isEmpty();
        for (const LocalHostSummary &h : usable)
            v.hosts.append({h.id, hostRowTitle(h), hostRowSubtitle(h),
                            v.singleHost ? QStringLiteral("在线") : QString(), active && active->id == h.id, true,
                            false});
        if (active) {
            std::optional<QString> engine = f.selectedEngine;
            if (!engine && !active->readyEngines().isEmpty())
                engine = active->readyEngines().first().engine;
            for (const LocalHostEngineInfo &e : active->engines) {
                const bool ready = e.installed && e.ready;
                v.engines.append({e.engine, localEngineDisplayName(e.engine), engineRowSubtitle(e),
                                  ready ? QString() : QStringLiteral("未安装"), ready && engine == e.engine, ready,
                                  false});
            }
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
    v.localReasoningEffort = f.localReasoningEffort ? bots::reasoningEffortWire(*f.localReasoningEffort) : QString();

    v.showScopes = f.mode != BotCreateMode::localDirect;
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

    v.canSubmit = !f.submitting && m_online && (f.mode != BotCreateMode::localBridge || v.bridgeReady);
    m_view = std::move(v);
}

void CreateOrvaneBotPageController::notifyError(const QString &message)
{
    ActionFeedback::reportError(std::make_exception_ptr(PageNotice(message)));
}

void CreateOrvaneBotPageController::notifyOutcome(const ToggleOutcome &outcome)
{
    if (outcome.refusal)
        notifyError(*outcome.refusal);
    if (outcome.notice)
        notifyError(*outcome.notice);
}

void CreateOrvaneBotPageController::setOrvaneName(const QString &name)
{
    m_space.orvaneName = name;
    publish();
}

void CreateOrvaneBotPageController::selectMode(Mode mode)
{
    if (m_form.submitting || m_pending)
        return;
    const auto wanted = static_cast<BotCreateMode>(static_cast<int>(mode));
    const ToggleOutcome outcome = selectCreateMode(m_form, wanted, m_space.canCreateLocalBridgeBot);
    if (wanted == BotCreateMode::localBridge && !outcome.refusal && m_ref) {
        QPointer<CreateOrvaneBotPageController> self(this);
        m_ref->listen(localHostsProvider, [self](const auto &) {
            if (self)
                self->publish();
        });
    }
    publish();
    notifyOutcome(outcome);
}

void CreateOrvaneBotPageController::setText(TextField field, const QString &text)
{
    CreateBotForm &f = m_form;
    if (f.submitting)
        return;
    switch (field) {
    case TextField::name:
        f.name = text;
        f.errors.name.reset();
        break;
    case TextField::description:
        f.description = text;
        f.errors.description.reset();
        break;
    case TextField::personaPrompt:
        f.personaPrompt = text;
        break;
    case TextField::baseUrl:
    case TextField::apiKey: {
        (field == TextField::baseUrl ? f.baseUrl : f.apiKey) = text;
        // Results fetched with the old endpoint or key no longer hold.
        if (!f.modelOptions.isEmpty() || f.selectedModel || f.modelsMessage || f.connectionTestMessage)
            resetHostedResults(f);
        break;
    }
    case TextField::safetyRules:
        f.safetyRules = text;
        break;
    case TextField::customWorkspacePath:
        f.customWorkspacePath = text;
        break;
    case TextField::localModel:
        f.localModel = text;
        break;
    case TextField::directBaseUrl:
        f.directBaseUrl = text;
        break;
    case TextField::directApiKey:
        f.directApiKey = text;
        break;
    case TextField::directModel:
        f.directModel = text;
        f.directApiDeclaredContextWindow.reset();
        break;
    case TextField::directTemperature:
        f.directTemperature = text;
        break;
    }
    publish();
}

void CreateOrvaneBotPageController::setAvatarPath(const QString &path)
{
    if (m_form.submitting || path.isEmpty())
        return;
    update([&](CreateBotForm &f) { f.avatarPath = path; });
}

void CreateOrvaneBotPageController::clearAvatar()
{
    update([](CreateBotForm &f) { f.avatarPath.reset(); });
}

void CreateOrvaneBotPageController::importPersona(const QString &name, const QString &description,
                                                  const QString &systemPrompt)
{
    if (m_form.submitting)
        return;
    update([&](CreateBotForm &f) {
        if (f.name.trimmed().isEmpty() && !name.isEmpty())
            f.name = name;
        if (f.description.trimmed().isEmpty() && !description.isEmpty())
            f.description = description;
        f.personaPrompt = systemPrompt;
    });
}

QList<CreateBotRow> CreateOrvaneBotPageController::characterCardRows() const
{
    if (!m_ref)
        return {};
    return characterCardPickerRows(*m_ref->read(characterCardLibraryProvider));
}

void CreateOrvaneBotPageController::importCharacterCard(int index)
{
    if (!m_ref || m_form.submitting)
        return;
    const std::optional<CharacterCardImportPayload> card =
        characterCardAt(*m_ref->read(characterCardLibraryProvider), index);
    if (card)
        importPersona(card->name, card->description, card->systemPrompt);
}

void CreateOrvaneBotPageController::selectProvider(int providerIndex)
{
    const auto all = bots::allByokProviders();
    if (providerIndex < 0 || providerIndex >= all.size() || all[providerIndex] == m_form.provider)
        return;
    update([&](CreateBotForm &f) {
        const BotByokProvider next = all[providerIndex];
        const QString url = f.baseUrl.trimmed();
        if (url.isEmpty() || url == bots::byokProviderDefaultBaseUrl(f.provider))
            f.baseUrl = bots::byokProviderDefaultBaseUrl(next);
        f.provider = next;
        f.webSearchEnabled = next == BotByokProvider::deepseek;
        resetHostedResults(f);
    });
}

void CreateOrvaneBotPageController::fetchModels()
{
    spawnDetached(this, fetchModelsTask(), "fetch hosted models");
}

QCoro::Task<> CreateOrvaneBotPageController::fetchModelsTask()
{
    const QString url = m_form.baseUrl.trimmed();
    const QString key = m_form.apiKey.trimmed();
    if (!isHttpsUrl(url)) {
        update([](CreateBotForm &f) {
            f.modelsVerified = false;
            f.modelsMessage = QStringLiteral("接口地址必须以 https:// 开头");
        });
        co_return;
    }
    if (key.isEmpty()) {
        update([](CreateBotForm &f) {
            f.modelsVerified = false;
            f.modelsMessage = QStringLiteral("请先填写 API Key");
        });
        co_return;
    }
    update([](CreateBotForm &f) {
        f.fetchingModels = true;
        f.modelsMessage.reset();
        f.connectionTestMessage.reset();
        f.errors.error.reset();
    });
    QPointer<CreateOrvaneBotPageController> self(this);
    const auto repository = m_ref->read(bots::botRepositoryProvider);
    std::exception_ptr failure;
    bots::FetchByokModelsResult result;
    try {
        auto fetching = repository->fetchByokModels(m_space.orvaneId, m_form.provider, url, key, std::nullopt);
        result = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    update([&](CreateBotForm &f) {
        f.fetchingModels = false;
        if (failure) {
            f.modelsVerified = false;
            f.modelsMessage = failureText(failure);
            try {
                std::rethrow_exception(failure);
            } catch (const ApiException &) {
                f.modelOptions.clear();
                f.selectedModel.reset();
            } catch (...) {
            }
            return;
        }
        if (result.ok && !result.models.isEmpty()) {
            f.modelOptions = result.models;
            const bots::ByokModelOption *chosen = &result.models.first();
            for (const bots::ByokModelOption &m : result.models) {
                if (f.selectedModel && m.id == *f.selectedModel)
                    chosen = &m;
            }
            f.selectedModel = chosen->id;
            f.resolvedContextWindow = chosen->contextWindow;
            f.modelsVerified = true;
            f.modelsMessage = QStringLiteral("验证通过，共 %1 个模型").arg(result.models.size());
        } else {
            f.modelOptions.clear();
            f.modelsVerified = false;
            f.modelsMessage = result.message.value_or(QStringLiteral("未能拉取模型列表"));
            f.selectedModel.reset();
        }
    });
}

void CreateOrvaneBotPageController::pickModel(const QString &modelId)
{
    update([&](CreateBotForm &f) {
        f.selectedModel = modelId;
        f.resolvedContextWindow.reset();
        for (const bots::ByokModelOption &m : f.modelOptions) {
            if (m.id == modelId)
                f.resolvedContextWindow = m.contextWindow;
        }
        f.connectionTestMessage.reset();
        f.connectionTestOk = false;
    });
}

void CreateOrvaneBotPageController::testConnection()
{
    spawnDetached(this, testConnectionTask(), "test hosted connection");
}

QCoro::Task<> CreateOrvaneBotPageController::testConnectionTask()
{
    const QString model = m_form.selectedModel.value_or(QString()).trimmed();
    if (model.isEmpty()) {
        update([](CreateBotForm &f) {
            f.connectionTestOk = false;
            f.connectionTestMessage = QStringLiteral("请先验证并选择模型");
        });
        co_return;
    }
    update([](CreateBotForm &f) {
        f.testingConnection = true;
        f.connectionTestMessage.reset();
    });
    QPointer<CreateOrvaneBotPageController> self(this);
    const auto repository = m_ref->read(bots::botRepositoryProvider);
    std::exception_ptr failure;
    bots::TestByokConnectionResult result;
    try {
        auto testing = repository->testByokConnection(m_space.orvaneId, m_form.provider, m_form.baseUrl.trimmed(),
                                                      model, m_form.apiKey.trimmed(), std::nullopt);
        result = co_await testing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    update([&](CreateBotForm &f) {
        f.testingConnection = false;
        if (failure) {
            f.connectionTestOk = false;
            f.connectionTestMessage = failureText(failure);
            return;
        }
        f.connectionTestOk = result.ok;
        f.connectionTestMessage = result.ok ? QStringLiteral("连接正常 · %1ms").arg(result.latencyMs)
                                            : result.message.value_or(QStringLiteral("连接测试失败"));
    });
}

void CreateOrvaneBotPageController::setContextWindowOverride(double tokens)
{
    update([&](CreateBotForm &f) {
        f.contextWindowOverride = tokens > 0 ? std::optional<qint64>(qint64(tokens)) : std::nullopt;
    });
}

void CreateOrvaneBotPageController::setWebSearchEnabled(bool on)
{
    update([&](CreateBotForm &f) { f.webSearchEnabled = on; });
}

void CreateOrvaneBotPageController::setReasoningEffort(const QString &effort)
{
    update([&](CreateBotForm &f) { botconfig::setReasoningEffort(f, effortOf(effort)); });
}

void CreateOrvaneBotPageController::setMaxOutputTokens(double tokens)
{
    update([&](CreateBotForm &f) { f.maxOutputTokens = qint64(tokens); });
}

void CreateOrvaneBotPageController::setMaxSteps(double steps)
{
    update([&](CreateBotForm &f) { f.maxSteps = qint64(steps); });
}

void CreateOrvaneBotPageController::setTriggerOnMention(bool on)
{
    update([&](CreateBotForm &f) { f.triggerOnMention = on; });
}

void CreateOrvaneBotPageController::setTriggerOnTaskAssigned(bool on)
{
    update([&](CreateBotForm &f) { botconfig::setTriggerOnTaskAssigned(f, on); });
}

void CreateOrvaneBotPageController::setOverhearEnabled(bool on)
{
    update([&](CreateBotForm &f) {
        f.overhearEnabled = on;
        f.overhearTouched = true;
    });
}

void CreateOrvaneBotPageController::setSafetyCheckEnabled(bool on)
{
    update([&](CreateBotForm &f) { f.safetyCheckEnabled = on; });
}

QList<int> CreateOrvaneBotPageController::filteredModels(const QString &filter) const
{
    return filterModelOptions(
        m_form.mode == BotCreateMode::localDirect ? m_form.directModelOptions : m_form.modelOptions, filter);
}

ModelPickerOptions CreateOrvaneBotPageController::pickerOptions() const
{
    ModelPickerOptions options;
    options.models = m_form.mode == BotCreateMode::localDirect ? m_form.directModelOptions : m_form.modelOptions;
    return options;
}

void CreateOrvaneBotPageController::requestModelPicker()
{
    spawnDetached(this, openModelPickerTask(), "open the model picker");
}

QCoro::Task<> CreateOrvaneBotPageController::openModelPickerTask()
{
    QPointer<CreateOrvaneBotPageController> self(this);
    if (pickerOptions().count() == 0) {
        if (m_form.mode == BotCreateMode::localDirect)
            co_await fetchDirectModelsTask();
        else
            co_await fetchModelsTask();
        if (!self || pickerOptions().count() == 0)
            co_return;
    }
    emit modelPickerRequested();
}

int CreateOrvaneBotPageController::pickerModelCount() const
{
    return int(m_form.mode == BotCreateMode::localDirect ? m_form.directModelOptions.size()
                                                         : m_form.modelOptions.size());
}

QString CreateOrvaneBotPageController::modelId(int index) const
{
    const auto &list = m_form.mode == BotCreateMode::localDirect ? m_form.directModelOptions : m_form.modelOptions;
    return index >= 0 && index < list.size() ? list[index].id : QString();
}

QString CreateOrvaneBotPageController::modelDisplayName(int index) const
{
    const auto &list = m_form.mode == BotCreateMode::localDirect ? m_form.directModelOptions : m_form.modelOptions;
    return index >= 0 && index < list.size() ? list[index].displayName : QString();
}

void CreateOrvaneBotPageController::selectDirectProvider(int providerIndex)
{
    const auto all = localdirect::allLocalDirectProviders();
    if (providerIndex < 0 || providerIndex >= all.size() || all[providerIndex] == m_form.directProvider)
        return;
    update([&](CreateBotForm &f) {
        const LocalDirectProvider next = all[providerIndex];
        const QString url = f.directBaseUrl.trimmed();
        if (url.isEmpty() || url == localdirect::providerDefaultBaseUrl(f.directProvider))
            f.directBaseUrl = localdirect::providerDefaultBaseUrl(next);
        const QString model = f.directModel.trimmed();
        if (model.isEmpty() || model == localdirect::providerDefaultModel(f.directProvider))
            f.directModel = localdirect::providerDefaultModel(next);
        f.directProvider = next;
        f.directModelOptions.clear();
        f.directApiDeclaredContextWindow.reset();
        f.directModelsMessage.reset();
        f.directModelsVerified = false;
    });
}

void CreateOrvaneBotPageController::fetchDirectModels()
{
    spawnDetached(this, fetchDirectModelsTask(), "fetch on-device models");
}

QCoro::Task<> CreateOrvaneBotPageController::fetchDirectModelsTask()
{
    const QString key = m_form.directApiKey.trimmed();
    if (key.isEmpty()) {
        update([](CreateBotForm &f) {
            f.directModelsVerified = false;
            f.directModelsMessage = QStringLiteral("请先填写 API Key");
        });
        co_return;
    }
    const auto lister = m_ref->read(localDirectModelListerProvider);
    if (!*lister)
        co_return;
    update([](CreateBotForm &f) {
        f.fetchingDirectModels = true;
        f.directModelsMessage.reset();
    });
    QPointer<CreateOrvaneBotPageController> self(this);
    std::exception_ptr failure;
    QList<bots::ByokModelOption> models;
    try {
        auto listing = (*lister)(key, m_form.directBaseUrl.trimmed(), m_form.directProvider);
        models = co_await listing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    update([&](CreateBotForm &f) {
        f.fetchingDirectModels = false;
        if (failure || models.isEmpty()) {
            f.directModelsVerified = false;
            f.directModelsMessage = failure ? failureText(failure) : QStringLiteral("未能拉取模型列表");
            return;
        }
        f.directModelOptions = models;
        const bots::ByokModelOption *chosen = nullptr;
        for (const bots::ByokModelOption &m : models) {
            if (m.id == f.directModel.trimmed())
                chosen = &m;
        }
        if (!chosen) {
            chosen = &models.first();
            f.directModel = chosen->id;
        }
        f.directApiDeclaredContextWindow = chosen->contextWindow;
        f.directModelsVerified = true;
        f.directModelsMessage = QStringLiteral("已拉取 %1 个模型").arg(models.size());
    });
}

void CreateOrvaneBotPageController::pickDirectModel(const QString &modelId)
{
    update([&](CreateBotForm &f) {
        f.directModel = modelId;
        f.directApiDeclaredContextWindow.reset();
        for (const bots::ByokModelOption &m : f.directModelOptions) {
            if (m.id == modelId)
                f.directApiDeclaredContextWindow = m.contextWindow;
        }
    });
}

void CreateOrvaneBotPageController::setDirectContextWindowOverride(double tokens)
{
    update([&](CreateBotForm &f) {
        f.directContextWindowOverride = tokens > 0 ? std::optional<qint64>(qint64(tokens)) : std::nullopt;
    });
}

void CreateOrvaneBotPageController::setDirectReasoningEffort(const QString &effort)
{
    update([&](CreateBotForm &f) { botconfig::setDirectReasoningEffort(f, effortOf(effort)); });
}

void CreateOrvaneBotPageController::setDirectMaxOutputTokens(double tokens)
{
    update([&](CreateBotForm &f) { f.directMaxOutputTokens = qint64(tokens); });
}

void CreateOrvaneBotPageController::refreshHosts()
{
    if (m_ref)
        m_ref->invalidate(localHostsProvider);
}

void CreateOrvaneBotPageController::chooseHost(const QString &hostId)
{
    for (const LocalHostSummary &h : usableHosts(knownHosts())) {
        if (h.id == hostId)
            update([&](CreateBotForm &f) { botconfig::chooseHost(f, h); });
    }
}

void CreateOrvaneBotPageController::chooseEngine(const QString &engine)
{
    update([&](CreateBotForm &f) {
        f.selectedEngine = engine;
        f.errors.engine.reset();
    });
}

void CreateOrvaneBotPageController::chooseWorkspace(const QString &path)
{
    const auto host = activeHost(knownHosts(), m_form.selectedHostId);
    if (!host)
        return;
    for (const LocalHostWorkspace &w : host->workspaces) {
        if (w.path == path)
            update([&](CreateBotForm &f) { botconfig::chooseWorkspace(f, w); });
    }
}

void CreateOrvaneBotPageController::useTypedWorkspace()
{
    update([](CreateBotForm &f) { botconfig::useTypedWorkspace(f); });
}

void CreateOrvaneBotPageController::choosePickedFolder(const QString &path)
{
    if (path.trimmed().isEmpty())
        return;
    update([&](CreateBotForm &f) { botconfig::choosePickedFolder(f, path.trimmed()); });
    refreshHosts();
}

void CreateOrvaneBotPageController::pickFolder()
{
    if (!m_ref || m_form.submitting)
        return;
    runAction(m_pickingFolder, this, &CreateOrvaneBotPageController::pickFolderTask,
              &CreateOrvaneBotPageController::onFolderPicked);
}

QCoro::Task<std::optional<QString>> CreateOrvaneBotPageController::pickFolderTask()
{
    const std::shared_ptr<DesktopLocalHostController> desktop = m_ref->read(desktopLocalHostProvider);
    std::optional<QString> path;
    std::optional<QString> refusal;
    try {
        auto picking = desktop->pickAndAddWorkspace();
        path = co_await picking;
    } catch (const MediaBridgeException &e) {
        refusal = e.message(); // the dialog's own sentence ("当前设备不支持选取文件夹")
    }
    if (refusal)
        throw PageNotice(*refusal);
    co_return path;
}

void CreateOrvaneBotPageController::onFolderPicked(std::optional<QString> path)
{
    if (path && !m_form.submitting)
        choosePickedFolder(*path);
}

void CreateOrvaneBotPageController::validateCustomWorkspace()
{
    spawnDetached(this, validateCustomWorkspaceTask(), "validate workspace");
}

QCoro::Task<> CreateOrvaneBotPageController::validateCustomWorkspaceTask()
{
    const auto host = activeHost(knownHosts(), m_form.selectedHostId);
    if (!host)
        co_return;
    const QString path = m_form.customWorkspacePath.trimmed();
    if (path.isEmpty()) {
        update([](CreateBotForm &f) {
            f.workspaceValid = false;
            f.workspaceValidationMessage = QStringLiteral("请输入目录绝对路径");
        });
        co_return;
    }
    update([](CreateBotForm &f) {
        f.validatingWorkspace = true;
        f.workspaceValidationMessage.reset();
    });
    QPointer<CreateOrvaneBotPageController> self(this);
    const auto repository = m_ref->read(localHostRepositoryProvider);
    std::exception_ptr failure;
    ValidateLocalWorkspaceResult result;
    try {
        auto validating = repository->validateWorkspace(host->id, path);
        result = co_await validating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    update([&](CreateBotForm &f) {
        f.validatingWorkspace = false;
        if (failure) {
            f.workspaceValid = false;
            f.workspaceValidationMessage = failureText(failure);
            return;
        }
        f.workspaceValid = result.valid;
        if (result.valid) {
            f.workspaceValidationMessage =
                QStringLiteral("目录可用 · ") + result.alias.value_or(result.resolvedPath.value_or(path));
            f.selectedWorkspacePath = result.resolvedPath.value_or(path);
            f.selectedWorkspaceAlias = result.alias;
        } else {
            f.workspaceValidationMessage = result.message.value_or(QStringLiteral("目录不存在或无读权限"));
        }
    });
}

void CreateOrvaneBotPageController::setLocalReasoningEffort(const QString &effort)
{
    update([&](CreateBotForm &f) {
        f.localReasoningEffort =
            effort.isEmpty() ? std::nullopt : std::optional<BotByokReasoningEffort>(effortOf(effort));
    });
}

void CreateOrvaneBotPageController::toggleScope(const QString &scope)
{
    if (m_form.submitting)
        return;
    ToggleOutcome outcome;
    update([&](CreateBotForm &f) { outcome = botconfig::toggleScope(f, scope); });
    notifyOutcome(outcome);
}

void CreateOrvaneBotPageController::toggleToolCategory(const QString &categoryId)
{
    for (const bots::BotToolCategoryDef &c : bots::botToolCategories()) {
        if (c.id != categoryId)
            continue;
        ToggleOutcome outcome;
        update([&](CreateBotForm &f) { outcome = botconfig::toggleToolCategory(f, c); });
        notifyOutcome(outcome);
    }
}

bool CreateOrvaneBotPageController::toggleDuty(int duty, bool on)
{
    if (m_form.submitting)
        return false;
    DutySwitchOutcome outcome;
    update([&](CreateBotForm &f) { outcome = toggleDutySwitch(f, static_cast<BotDuty>(duty), on); });
    if (outcome.notice)
        notifyError(*outcome.notice);
    return outcome.needsSheet;
}

void CreateOrvaneBotPageController::confirmDutyConfig(int duty, int choice, const QString &rules)
{
    const auto d = static_cast<BotDuty>(duty);
    bots::BotDutyConfigs configs = m_form.dutyConfigs;
    switch (d) {
    case BotDuty::discussionRecap: {
        bots::DiscussionRecapDutyConfig c;
        c.triggerPermission = static_cast<bots::RecapTriggerPermission>(choice & 1);
        c.outputMode = static_cast<bots::RecapOutputMode>((choice >> 1) & 1);
        c.rules = rules.trimmed();
        configs.discussionRecap = c;
        break;
    }
    case BotDuty::joinReview: {
        bots::JoinReviewDutyConfig c;
        c.uncertainAction = static_cast<bots::JoinReviewUncertainAction>(std::clamp(choice, 0, 1));
        c.rules = rules.trimmed();
        configs.joinReview = c;
        break;
    }
    case BotDuty::reportModeration: {
        bots::ReportModerationDutyConfig c;
        c.maxAction = static_cast<bots::ReportModerationMaxAction>(std::clamp(choice, 0, 3));
        c.rules = rules.trimmed();
        configs.reportModeration = c;
        break;
    }
    }
    std::optional<QString> notice;
    update([&](CreateBotForm &f) { notice = applyDutyConfig(f, d, configs); });
    if (notice)
        notifyError(*notice);
}

void CreateOrvaneBotPageController::submit()
{
    if (m_form.submitting)
        return;
    spawnDetached(this, submitTask(), "create bot");
}

void CreateOrvaneBotPageController::onCheckFailed(const CreateCheckFailure &failure)
{
    if (!failure.isField()) {
        update([&](CreateBotForm &f) { f.errors.error = failure.message; });
        return;
    }
    update([&](CreateBotForm &f) {
        f.errors = CreateBotErrors{};
        f.errors.error = failure.message;
        f.errors.of(failure.field) = failure.fieldText;
    });
    emit scrollToSection(toSection(failure.section));
    notifyError(failure.message);
}

CreateOrvaneBotPageController::SetUpServices CreateOrvaneBotPageController::setUpServices() const
{
    return {m_ref->read(bots::botRepositoryProvider), m_ref->read(directCredentialStoreProvider),
            m_ref->read(botAvatarPreparerProvider), m_ref->read(appLoggerProvider)};
}

QCoro::Task<> CreateOrvaneBotPageController::submitTask()
{
    QPointer<CreateOrvaneBotPageController> self(this);
    const SetUpServices services = setUpServices();
    const QString orvaneId = m_space.orvaneId;
    if (m_pending) {
        // The bot exists: only the step that failed runs again.
        const bots::CreatedOrvaneBot created = *m_pending;
        const SettledCreate settled = *m_pendingSettled;
        update([](CreateBotForm &f) {
            f.submitting = true;
            f.errors = CreateBotErrors{};
        });
        auto retrying = runSetUp(self, services, orvaneId, m_form, settled, created, false);
        const SetUpOutcome outcome = co_await retrying;
        if (self)
            self->onSetUpDone(created, outcome.failure);
        co_return;
    }
    const CreateCheckResult checked =
        checkCreateForm(m_form, m_space.canCreateLocalBridgeBot,
                        m_form.mode == BotCreateMode::localBridge ? knownHosts() : QList<LocalHostSummary>{});
    if (const auto *failure = std::get_if<CreateCheckFailure>(&checked)) {
        onCheckFailed(*failure);
        co_return;
    }
    const SettledCreate settled = std::get<SettledCreate>(checked);
    const CreateBotForm form = m_form;
    update([](CreateBotForm &f) {
        f.submitting = true;
        f.errors = CreateBotErrors{};
    });
    std::exception_ptr failure;
    bots::CreatedOrvaneBot created;
    try {
        auto creating = services.repository->create(orvaneId, settled.request);
        created = co_await creating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!self)
            co_return;
        self->onCreateFailed(failure, services.logger);
        co_return;
    }
    // From here the bot exists; its token is held until its set-up ends, and
    // the set-up's writes run even when the page has gone.
    if (self) {
        self->m_pending = created;
        self->m_pendingSettled = settled;
    }
    auto settingUp = runSetUp(self, services, orvaneId, form, settled, created, true);
    const SetUpOutcome outcome = co_await settingUp;
    if (self)
        self->onSetUpDone(created, outcome.failure);
}

void CreateOrvaneBotPageController::onCreateFailed(const std::exception_ptr &failure,
                                                   const std::shared_ptr<AppLogger> &logger)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        FormSection section = FormSection::none;
        update([&](CreateBotForm &f) {
            section = applyServiceFieldErrors(f.errors, e.userMessage(), e.fieldErrors());
            f.submitting = false;
        });
        if (section != FormSection::none)
            emit scrollToSection(toSection(section));
        notifyError(e.userMessage());
        return;
    } catch (...) {
    }
    logger->error(QStringLiteral("创建岚驿 Bot 失败"), NetworkFailure::describe(failure));
    const QString text = failureText(failure);
    update([&](CreateBotForm &f) {
        f.errors.error = text;
        f.submitting = false;
    });
    notifyError(text);
}

QCoro::Task<CreateOrvaneBotPageController::SetUpOutcome>
CreateOrvaneBotPageController::runSetUp(QPointer<CreateOrvaneBotPageController> self, SetUpServices services,
                                        QString orvaneId, CreateBotForm form, SettledCreate settled,
                                        bots::CreatedOrvaneBot created, bool withAvatar)
{
    if (form.mode == BotCreateMode::localDirect) {
        // The token is given once and never shown for this mode: it goes
        // into the credential before anything else can happen to it.
        try {
            const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
            auto storing =
                services.credentials->upsert(directCredentialOf(form, settled, created.item.id, created.token, now));
            co_await storing;
        } catch (...) {
            co_return SetUpOutcome{std::current_exception()};
        }
    }
    if (withAvatar && form.avatarPath && self) {
        try {
            auto preparing = services.avatar->prepare(*form.avatarPath);
            const PreparedUpload upload = co_await preparing;
            if (self) {
                auto uploading = services.repository->uploadAvatar(orvaneId, created.item.id, upload);
                co_await uploading;
            }
        } catch (...) {
            services.logger->error(QStringLiteral("新建 Bot 后上传头像失败"),
                                   NetworkFailure::describe(std::current_exception()));
        }
    }
    if (form.mode == BotCreateMode::byok) {
        try {
            auto saving = services.repository->upsertByok(orvaneId, created.item.id, hostedUpsertRequest(form));
            co_await saving;
        } catch (...) {
            co_return SetUpOutcome{std::current_exception()};
        }
    }
    co_return SetUpOutcome{};
}

void CreateOrvaneBotPageController::onSetUpDone(const bots::CreatedOrvaneBot &created,
                                                const std::exception_ptr &failure)
{
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException &) {
        } catch (...) {
            m_ref->read(appLoggerProvider)
                ->error(QStringLiteral("创建岚驿 Bot 失败"), NetworkFailure::describe(failure));
        }
        failAfterCreation(QStringLiteral("Bot 已创建，但模型配置未保存：") + failureText(failure));
        return;
    }
    switch (m_form.mode) {
    case BotCreateMode::localDirect:
    case BotCreateMode::byok:
        m_pending.reset();
        update([](CreateBotForm &f) { f.submitting = false; });
        emit finished(true);
        return;
    case BotCreateMode::localBridge:
        if (created.provisionedOnHost) {
            m_pending.reset();
            m_ref->invalidate(localHostsProvider);
            update([](CreateBotForm &f) { f.submitting = false; });
            emit finished(true);
            return;
        }
        break;
    case BotCreateMode::externalToken:
        break;
    }
    update([](CreateBotForm &f) { f.submitting = false; });
    openTokenDialog(created);
}

void CreateOrvaneBotPageController::failAfterCreation(const QString &text)
{
    update([&](CreateBotForm &f) {
        f.errors.error = text;
        f.submitting = false;
    });
    notifyError(text);
}

void CreateOrvaneBotPageController::openTokenDialog(const bots::CreatedOrvaneBot &created)
{
    const OneTimeTokenContent c =
        oneTimeTokenContent(m_apiBase, created.item, created.token, m_space.orvaneSandboxEnabled);
    m_tokenDialog = {QStringLiteral("Bot 已创建"), c.token, c.localBridge, c.connectCommand, c.snippet,
                     c.snippetButtonLabel};
    emit tokenDialogChanged();
    emit tokenDialogRequested();
}

void CreateOrvaneBotPageController::tokenDialogClosed()
{
    m_tokenDialog = {};
    m_pending.reset();
    emit tokenDialogChanged();
    emit finished(true);
}

} // namespace orvane::botconfig
