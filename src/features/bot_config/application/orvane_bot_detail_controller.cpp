#include "features/bot_config/application/orvane_bot_detail_controller.h"

#include "core/config/app_config.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/logging/app_logger.h"
#include "core/time/clock.h"
#include "features/bot_config/application/local_direct_credential_bridge.h"
#include "features/bot_config/application/space_bot_lookup.h"
#include "features/bot_config/domain/bot_scope_vocabulary.h"
#include "features/bot_config/domain/connection_snippets.h"
#include "features/bot_config/domain/create_bot_form.h"
#include "features/bots/api/bot_repository.h"
#include "features/bots/application/bot_runtime.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_context.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"
#include "features/orvanes/api/orvane_providers.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>

#include <qcoro/qcorosignal.h>

namespace orvane::botconfig {

using namespace bots;

namespace {

const QString rotationQuestion = QStringLiteral("本设备没有这个 Bot 的令牌，重新生成会让其他设备上的令牌失效");

QString toneName(StatusTone tone)
{
    switch (tone) {
    case StatusTone::muted:
        return QStringLiteral("muted");
    case StatusTone::danger:
        return QStringLiteral("danger");
    case StatusTone::success:
        return QStringLiteral("success");
    case StatusTone::warning:
        return QStringLiteral("warning");
    case StatusTone::secondary:
        break;
    }
    return QStringLiteral("secondary");
}

Instant nowUtc()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

QString engineLabel(const std::optional<QString> &engine)
{
    if (!engine)
        return QStringLiteral("未指定");
    const QString e = *engine;
    if (e == QLatin1String("qxr"))
        return QStringLiteral("QXR");
    if (e == QLatin1String("agy"))
        return QStringLiteral("Antigravity (AGY)");
    if (e == QLatin1String("codex"))
        return QStringLiteral("Codex");
    if (e == QLatin1String("claude"))
        return QStringLiteral("Claude Code");
    return e.toUpper();
}

std::optional<BotByokReasoningEffort> effortOf(const QString &wire)
{
    for (BotByokReasoningEffort e : {BotByokReasoningEffort::off, BotByokReasoningEffort::low,
                                     BotByokReasoningEffort::high, BotByokReasoningEffort::max})
        if (reasoningEffortWire(e) == wire)
            return e;
    return std::nullopt;
}

// A failed check of the form: its message is what the page and the toast show.
ApiException formError(const QString &message)
{
    return ApiException(QStringLiteral("BOT_FORM_INVALID"), message);
}

QString contextWindowStatus(const std::optional<localdirect::ResolvedContextWindowResult> &w)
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

// A duty whose settings are complete enough to switch it on without its sheet.
bool dutyConfigured(BotDuty duty, const BotDutyConfigs &configs)
{
    switch (duty) {
    case BotDuty::discussionRecap:
        return configs.discussionRecap.has_value();
    case BotDuty::joinReview:
        return configs.joinReview && configs.joinReview->hasRules();
    case BotDuty::reportModeration:
        break;
    }
    return configs.reportModeration && configs.reportModeration->hasRules();
}

} // namespace

QString DirectCredential::maskedKey() const
{
    return toLocalDirect(*this).apiKeyMask();
}

OrvaneBotDetailController::OrvaneBotDetailController()
{
    m_savedFlash = new QTimer(this);
    m_savedFlash->setSingleShot(true);
    m_savedFlash->setInterval(savedFlashMs);
    connect(m_savedFlash, &QTimer::timeout, this, [this] {
        m_justSaved = false;
        updateState();
    });
    connect(&m_dutySheet, &BotDutyConfigSheetController::confirmed, this, &OrvaneBotDetailController::applyDutyConfigs);
    // The sections' busy flags are part of the view.
    for (ActionState *state : {&m_fetchingModels, &m_testingConnection, &m_fetchingDirectModels})
        connect(state, &ActionState::busyChanged, this, &OrvaneBotDetailController::updateState);
}

OrvaneBotDetailController::~OrvaneBotDetailController() = default;

QCoro::Task<quint64> OrvaneBotDetailController::build(Ref ref, QString key)
{
    QPointer<OrvaneBotDetailController> self(this);
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    m_orvaneId = key.left(slash);
    m_botId = slash < 0 ? QString() : key.mid(slash + 1);
    ref.listen(
        orvaneBotsRuntimeProvider(m_orvaneId),
        [self](const BotListState &live) {
            if (!self)
                return;
            self->m_live.reset();
            if (live)
                for (const OrvaneBot &b : live->items)
                    if (b.id == self->m_botId)
                        self->m_live = b;
            self->updateState();
        },
        true);
    ref.listen(
        appConnectivityOnlineProvider,
        [self](const bool &online) {
            if (!self)
                return;
            self->m_appOnline = online;
            self->updateState();
        },
        true);

    m_apiBase = ref.read(appConfigProvider)->apiBase();
    m_cards = ref.read(characterCardLibraryProvider);
    // The bot as the page's opener knew it: the cached list, else the service's.
    const std::shared_ptr<BotRepository> repository = ref.read(botRepositoryProvider);
    const SpaceBot found = co_await findSpaceBot(repository, m_orvaneId, m_botId);
    if (!self)
        co_return quint64(0);
    const OrvaneBotList *list = &found.list;
    const OrvaneBot *bot = &found.bot;
    m_sandboxEnabled = list->orvaneSandboxEnabled;
    m_byokSupported = list->byokSupported;
    m_bot = *bot;
    m_form = BotDetailForm::fromBot(m_bot);
    updateState();
    if (m_bot.bridgeMode == BotBridgeMode::localDirect)
        spawnDetached(this, hydrateDirectCredential(), "read the bot's on-device credential");
    co_return ++m_revision;
}

OrvaneBot OrvaneBotDetailController::liveBot() const
{
    return m_live ? *m_live : m_bot;
}

void OrvaneBotDetailController::updateState()
{
    ++m_revision;
    recompute();
    emit revisionChanged();
}

void OrvaneBotDetailController::recompute()
{
    const OrvaneBot live = liveBot();
    const bool direct = m_bot.bridgeMode == BotBridgeMode::localDirect;
    const bool localBridge = m_bot.bridgeMode == BotBridgeMode::localBridge;
    const bool complete =
        live.bridgeMode == BotBridgeMode::localDirect && m_directCredential && m_directCredential->hasCompleteConfig();
    const DetailView dv{m_appOnline, live, complete};
    const DetailStatus status = detailStatus(dv);
    const bool hosted = showHostedSections(m_bot, live, m_byokSupported, m_form.hostingEnabled);
    BotDetailPageView v;
    const QString typedName = m_form.name.trimmed();
    v.title = typedName.isEmpty() ? m_bot.name : typedName;
    v.botId = m_bot.id;
    v.bridgeMode = botBridgeModeWire(m_bot.bridgeMode);
    v.statusLabel = status.label;
    v.statusTone = toneName(status.tone);
    v.hint = recoveryHint(dv);
    const bool liveHosted = live.bridgeMode == BotBridgeMode::hostedByok || hasHostedConfig(live);
    v.enableTitle = liveHosted ? QStringLiteral("启用云端 Bot") : QStringLiteral("启用 Bot");
    v.botEnabled = live.isEffectivelyEnabled();
    const bool awaiting = awaitingConnection(dv);
    v.switchMuted = awaiting || !m_appOnline;
    v.appOnline = m_appOnline;
    v.botOnline = m_appOnline && live.online;
    v.avatarPreset = m_form.avatarPreset.value_or(QString());
    v.customAvatar = v.avatarPreset.startsWith(QLatin1String("image:"));
    v.showHostingSwitch = m_byokSupported && !direct && !localBridge && !liveHosted;
    v.hostingEnabled = m_form.hostingEnabled;
    v.showHostedSections = hosted;
    v.showModelRows = showModelRows(m_bot, hosted);
    v.modelTitle = localBridge ? QStringLiteral("本地遥控绑定") : QStringLiteral("模型连接");
    v.modelKey = localBridge ? QStringLiteral("bot-detail-local-bridge-info") : QStringLiteral("bot-detail-open-model");
    v.modelSummary = modelSummary(m_bot, m_form, complete);
    v.modelTone = direct && m_form.directCredentialLoaded && !complete ? QStringLiteral("warning")
                  : localBridge                                        ? QStringLiteral("success")
                                                                       : QStringLiteral("accent");
    v.personaSummary = personaSummary(m_form);
    v.paramsSummary = paramsSummary(m_bot, m_form);
    v.showBehavior = !direct;
    v.behaviorSummary = behaviorSummary(m_form, hosted);
    v.showDuties = !m_bot.isSoloOnly();
    v.dutiesSummary = dutiesSummary(m_form);
    v.anyDuty = !m_form.duties.isEmpty();
    v.capabilitiesSummary = capabilitiesSummary(m_bot, m_form);
    v.anyToolCategory = !m_form.toolCategories.isEmpty();
    v.showResetContext = live.bridgeMode != BotBridgeMode::localDirect || m_form.hasDirectCredential;
    v.tokenValue = m_bot.tokenPrefix + QStringLiteral("…");
    v.showClearByok = m_byokSupported && !localBridge && hasHostedConfig(m_bot);
    v.showDisableExplicit = live.status == OrvaneBotStatus::active && awaiting;
    v.name = m_form.name;
    v.description = m_form.description;
    v.systemPrompt = m_form.systemPrompt;
    v.overhearEnabled = m_form.overhearEnabled;
    v.triggerOnMention = m_form.triggerOnMention;
    v.triggerOnTaskAssigned = m_form.triggerOnTaskAssigned;
    v.safetyCheckEnabled = m_form.safetyCheckEnabled;
    v.safetyRules = m_form.safetyRules;
    v.autoCompactThreshold = m_form.autoCompactThreshold;
    v.compactPercent = compactThresholdPercent(m_form.autoCompactThreshold);
    v.localModel = m_form.localModel;
    v.localEngineLabel = engineLabel(m_bot.localEngine);
    v.workspaceAlias = m_bot.localWorkspaceAlias.value_or(QStringLiteral("未指定"));
    v.workspacePath = m_bot.localWorkspacePath.value_or(QString());
    v.showManualFallback = m_form.showManualFallback;
    v.selectedModel = m_form.selectedModel.value_or(QString());
    v.baseUrl = m_form.baseUrl;
    v.maxOutputTokens = static_cast<int>(direct ? m_form.directMaxOutputTokens : m_form.maxOutputTokens);
    v.maxSteps = static_cast<int>(m_form.maxSteps);
    v.webSearchEnabled = m_form.webSearchEnabled;
    v.reasoningEffort =
        localBridge ? (m_form.localReasoningEffort ? reasoningEffortWire(*m_form.localReasoningEffort) : QString())
                    : reasoningEffortWire(direct ? m_form.directReasoningEffort : m_form.reasoningEffort);
    v.scopes = m_form.scopes;
    v.toolCategories = m_form.toolCategories;
    for (const BotToolCategoryDef &d :
         supportedBotToolCategories(detailCategoryBridgeMode(live, m_form.hostingEnabled)))
        if (d.canSelect(scopesToSend(m_bot.bridgeMode, m_form.scopes), m_form.duties))
            v.readyToolCategories << d.id;
    for (BotDuty d : m_form.duties)
        v.duties << botDutyWire(d);
    for (BotDuty d : allBotDuties())
        v.dutySubtitles << dutySubtitle(d, m_form.duties.contains(d), m_form.dutyConfigs);
    v.justSaved = m_justSaved;
    v.error = m_error;
    v.clearTextKeyNotice = m_keyInClearText;
    v.provider = byokProviderWire(m_form.provider);
    v.providerLabel = byokProviderLabel(m_form.provider);
    v.apiKeyHint = byokProviderKeyHint(m_form.provider);
    v.savedKeyMask = m_bot.byok ? m_bot.byok->apiKeyMask : QString();
    v.fetchingModels = m_fetchingModels.busy();
    v.modelsMessage = m_modelsMessage;
    v.modelsVerified = m_modelsVerified;
    v.modelCount = static_cast<int>(m_modelOptions.size());
    v.testingConnection = m_testingConnection.busy();
    v.connectionTestMessage = m_connectionTestMessage;
    v.connectionTestOk = m_connectionTestOk;
    v.contextWindowOverride = static_cast<int>(m_form.contextWindowOverride.value_or(0));
    v.resolvedContextWindow = static_cast<int>(m_form.resolvedContextWindow.value_or(0));
    v.defaultBaseUrl = byokProviderDefaultBaseUrl(m_form.provider);
    v.typedApiKey = m_form.apiKey;
    v.typedDirectApiKey = m_form.directApiKey;
    for (BotByokProvider p : allByokProviders())
        v.providers.append(QVariantMap{{QStringLiteral("key"), byokProviderWire(p)},
                                       {QStringLiteral("title"), byokProviderLabel(p)},
                                       {QStringLiteral("subtitle"), byokProviderProtocolNote(p)},
                                       {QStringLiteral("selected"), p == m_form.provider}});
    for (localdirect::LocalDirectProvider p : localdirect::allLocalDirectProviders())
        v.directProviders.append(
            QVariantMap{{QStringLiteral("key"), localdirect::providerWireId(p)},
                        {QStringLiteral("title"), localdirect::providerLabel(p)},
                        {QStringLiteral("subtitle"), localdirect::providerSubtitle(p)},
                        {QStringLiteral("selected"), localdirect::providerWireId(p) == m_form.directProvider}});
    // 12, 30, 45 and 60, or the current count with 12, 30 and 60.
    QList<int> steps{12, 30, 45, 60};
    const int currentSteps = static_cast<int>(m_form.maxSteps);
    if (!steps.contains(currentSteps)) {
        steps = {currentSteps, 12, 30, 60};
        std::sort(steps.begin(), steps.end());
    }
    for (int n : steps)
        v.stepChoices.append(n);
    v.directProvider = m_form.directProvider;
    for (localdirect::LocalDirectProvider p : localdirect::allLocalDirectProviders())
        if (localdirect::providerWireId(p) == m_form.directProvider) {
            v.directProviderLabel = localdirect::providerLabel(p);
            v.directDefaultBaseUrl = localdirect::providerDefaultBaseUrl(p);
            v.directDefaultModel = localdirect::providerDefaultModel(p);
            v.directKeyHint = localdirect::providerKeyHint(p);
        }
    v.directBaseUrl = m_form.directBaseUrl;
    v.directModel = m_form.directModel;
    v.directTemperature = m_form.directTemperature;
    v.directContextWindowOverride = static_cast<int>(m_form.directContextWindowOverride.value_or(0));
    v.directApiDeclaredContextWindow = static_cast<int>(m_form.directApiDeclaredContextWindow.value_or(0));
    v.fetchingDirectModels = m_fetchingDirectModels.busy();
    v.directModelsMessage = m_directModelsMessage;
    v.directModelsVerified = m_directModelsVerified;
    v.showMissingKeyRow = direct && m_form.directCredentialLoaded && !complete;
    if (localBridge) {
        // The token is shown only by the dialog after a rotation.
        const QString token = QStringLiteral("<请轮换令牌生成>");
        v.connectCommand = buildLocalBridgeConnectCommand(m_apiBase, token);
        v.connectCopyLabel = isUsableBotToken(token) ? QStringLiteral("复制命令") : QStringLiteral("复制模板");
    }
    const auto hostedWindow = localdirect::resolveContextWindowStrict(
        m_form.selectedModel.value_or(QString()).trimmed(), m_form.contextWindowOverride, m_form.resolvedContextWindow);
    v.windowStatus = contextWindowStatus(hostedWindow);
    v.windowResolved = hostedWindow.has_value();
    const QString chosenModel = m_form.selectedModel.value_or(QString()).trimmed();
    v.modelSelected = !chosenModel.isEmpty();
    v.modelRowValue = v.modelSelected            ? chosenModel
                      : m_modelOptions.isEmpty() ? QStringLiteral("先拉取模型")
                                                 : QStringLiteral("请选择");
    v.showHostedWindowSelector = v.modelSelected && !v.windowResolved;
    const QString typedModel = m_form.directModel.trimmed();
    const auto directWindow = localdirect::resolveContextWindowStrict(
        typedModel.isEmpty() ? directProviderDefaultModel(m_form.directProvider) : typedModel,
        m_form.directContextWindowOverride, m_form.directApiDeclaredContextWindow);
    v.directWindowStatus = contextWindowStatus(directWindow);
    v.directWindowResolved = directWindow.has_value();
    v.directKeyMask = m_directCredential && !m_directCredential->apiKey.trimmed().isEmpty()
                          ? m_directCredential->maskedKey()
                          : QString();
    m_view = v;
}

// ---- the form ----

#define ORVANE_EDIT_GUARD                                                                                              \
    if (m_saving.busy())                                                                                               \
    return

void OrvaneBotDetailController::setName(const QString &text)
{
    ORVANE_EDIT_GUARD;
    m_form.name = text.left(40);
    updateState();
}

void OrvaneBotDetailController::setDescription(const QString &text)
{
    ORVANE_EDIT_GUARD;
    m_form.description = text.left(200);
    updateState();
}

void OrvaneBotDetailController::setSystemPrompt(const QString &text)
{
    ORVANE_EDIT_GUARD;
    m_form.systemPrompt = text;
    updateState();
}

QList<CreateBotRow> OrvaneBotDetailController::characterCardRows() const
{
    return m_cards ? characterCardPickerRows(*m_cards) : QList<CreateBotRow>{};
}

void OrvaneBotDetailController::importCharacterCard(int index)
{
    ORVANE_EDIT_GUARD;
    const std::optional<CharacterCardImportPayload> card = m_cards ? characterCardAt(*m_cards, index) : std::nullopt;
    if (!card)
        return;
    if (m_form.description.trimmed().isEmpty() && !card->description.isEmpty())
        m_form.description = card->description.left(200);
    m_form.systemPrompt = card->systemPrompt;
    updateState();
}

void OrvaneBotDetailController::setOverhear(bool on)
{
    ORVANE_EDIT_GUARD;
    m_form.overhearEnabled = on;
    updateState();
}

void OrvaneBotDetailController::setTriggerOnMention(bool on)
{
    ORVANE_EDIT_GUARD;
    m_form.triggerOnMention = on;
    updateState();
}

void OrvaneBotDetailController::setTriggerOnTaskAssigned(bool on)
{
    ORVANE_EDIT_GUARD;
    m_form.triggerOnTaskAssigned = on;
    if (on)
        for (const QString &s : {QStringLiteral("tasks:confirm_action"), QStringLiteral("attachments:write")})
            if (!m_form.scopes.contains(s))
                m_form.scopes.append(s);
    updateState();
}

void OrvaneBotDetailController::setSafetyCheck(bool on)
{
    ORVANE_EDIT_GUARD;
    m_form.safetyCheckEnabled = on;
    updateState();
}

void OrvaneBotDetailController::setSafetyRules(const QString &text)
{
    ORVANE_EDIT_GUARD;
    m_form.safetyRules = text.left(2000);
    updateState();
}

void OrvaneBotDetailController::setAutoCompactThreshold(double value)
{
    ORVANE_EDIT_GUARD;
    m_form.autoCompactThreshold = snapCompactThreshold(value);
    updateState();
}

void OrvaneBotDetailController::setHostingEnabled(bool on)
{
    if (m_saving.busy() || !m_appOnline)
        return;
    m_form.hostingEnabled = on;
    updateState();
}

void OrvaneBotDetailController::setReasoningEffort(const QString &wire)
{
    ORVANE_EDIT_GUARD;
    const auto effort = effortOf(wire);
    if (!effort)
        return;
    if (m_bot.bridgeMode == BotBridgeMode::localDirect) {
        m_form.directReasoningEffort = *effort;
        m_form.directMaxOutputTokens = outputLimitForEffort(*effort, m_form.directMaxOutputTokens);
    } else {
        m_form.reasoningEffort = *effort;
        m_form.maxOutputTokens = outputLimitForEffort(*effort, m_form.maxOutputTokens);
    }
    updateState();
}

void OrvaneBotDetailController::setMaxOutputTokens(int tokens)
{
    ORVANE_EDIT_GUARD;
    if (m_bot.bridgeMode == BotBridgeMode::localDirect)
        m_form.directMaxOutputTokens = tokens;
    else
        m_form.maxOutputTokens = tokens;
    updateState();
}

void OrvaneBotDetailController::setMaxSteps(int steps)
{
    ORVANE_EDIT_GUARD;
    m_form.maxSteps = steps;
    updateState();
}

void OrvaneBotDetailController::setWebSearch(bool on)
{
    ORVANE_EDIT_GUARD;
    m_form.webSearchEnabled = on;
    updateState();
}

void OrvaneBotDetailController::setLocalModel(const QString &text)
{
    ORVANE_EDIT_GUARD;
    m_form.localModel = text;
    updateState();
}

void OrvaneBotDetailController::setLocalReasoningEffort(const QString &wire)
{
    ORVANE_EDIT_GUARD;
    m_form.localReasoningEffort = effortOf(wire);
    updateState();
}

void OrvaneBotDetailController::toggleManualFallback()
{
    // Also offline and while saving: it only shows the manual set-up.
    m_form.showManualFallback = !m_form.showManualFallback;
    updateState();
}

void OrvaneBotDetailController::toggleScope(const QString &scope)
{
    ORVANE_EDIT_GUARD;
    if (m_form.scopes.contains(scope))
        m_form.scopes.removeAll(scope);
    else
        m_form.scopes.append(scope);
    updateState();
    pruneToolCategories();
}

void OrvaneBotDetailController::pruneToolCategories()
{
    // Every selected category, offered to this mode or not, against the scopes
    // as they stand; an id outside the table is stale too.
    QStringList stale;
    for (const QString &id : m_form.toolCategories) {
        const BotToolCategoryDef *found = nullptr;
        for (const BotToolCategoryDef &d : botToolCategories())
            if (d.id == id)
                found = &d;
        if (!found || !found->canSelect(m_form.scopes, m_form.duties))
            stale.append(id);
    }
    if (stale.isEmpty())
        return;
    QStringList labels;
    for (const QString &id : stale) {
        m_form.toolCategories.removeAll(id);
        labels.append(botToolCategoryLabel(id));
    }
    updateState();
    ActionFeedback::reportError(std::make_exception_ptr(
        formError(QStringLiteral("已取消缺少权限的工具类别：") + labels.join(QStringLiteral("、")))));
}

bool OrvaneBotDetailController::toolCategoryReady(const QString &id) const
{
    if (m_saving.busy())
        return false;
    const BotBridgeMode mode = detailCategoryBridgeMode(liveBot(), m_form.hostingEnabled);
    for (const BotToolCategoryDef &d : supportedBotToolCategories(mode))
        if (d.id == id)
            return d.canSelect(scopesToSend(m_bot.bridgeMode, m_form.scopes), m_form.duties);
    return false;
}

void OrvaneBotDetailController::toggleToolCategory(const QString &id)
{
    ORVANE_EDIT_GUARD;
    const BotBridgeMode mode = detailCategoryBridgeMode(liveBot(), m_form.hostingEnabled);
    std::optional<BotToolCategoryDef> category;
    for (const BotToolCategoryDef &d : supportedBotToolCategories(mode))
        if (d.id == id)
            category = d;
    if (!category)
        return;
    if (!toolCategoryReady(id)) {
        // Named by the category alone, whichever part of it is missing.
        QString missing;
        if (category->duty) {
            missing = QStringLiteral("「") + botDutyLabel(*category->duty) + QStringLiteral("」职责");
        } else if (!category->anyOfScopes.isEmpty()) {
            missing = QStringLiteral("任一治理权限");
        } else {
            QStringList labels;
            for (const QString &s : category->requiredScopes)
                labels.append(botScopeDisplayLabel(s));
            missing = labels.join(QStringLiteral(" / "));
        }
        ActionFeedback::reportError(std::make_exception_ptr(formError(QStringLiteral("请先开启：") + missing)));
        return;
    }
    if (m_form.toolCategories.contains(id)) {
        // Its scopes stay granted.
        m_form.toolCategories.removeAll(id);
    } else {
        m_form.toolCategories.append(id);
        for (const QString &s : category->requiredScopes)
            if (!m_form.scopes.contains(s))
                m_form.scopes.append(s);
    }
    updateState();
}

QStringList OrvaneBotDetailController::offeredScopes() const
{
    QStringList out;
    if (m_bot.bridgeMode == BotBridgeMode::localDirect)
        return out;
    const QList<BotScopeDescriptor> table =
        m_bot.bridgeMode == BotBridgeMode::localBridge ? localBridgeScopeDescriptors() : botScopeDescriptors();
    for (const BotScopeDescriptor &d : table)
        out << d.scope;
    return out;
}

QStringList OrvaneBotDetailController::offeredToolCategories() const
{
    QStringList out;
    for (const BotToolCategoryDef &d :
         supportedBotToolCategories(detailCategoryBridgeMode(liveBot(), m_form.hostingEnabled)))
        out << d.id;
    return out;
}

void OrvaneBotDetailController::toggleDuty(const QString &wire, bool on)
{
    ORVANE_EDIT_GUARD;
    std::optional<BotDuty> duty;
    for (BotDuty d : allBotDuties())
        if (botDutyWire(d) == wire)
            duty = d;
    if (!duty || m_bot.isSoloOnly() || on == m_form.duties.contains(*duty))
        return;
    const QList<BotDuty> before = m_form.duties;
    if (on) {
        if (!dutyConfigured(*duty, m_form.dutyConfigs)) {
            openDutySheet(*duty, true);
            return;
        }
        m_form.duties.append(*duty);
        for (const QString &s : resolveDutyRequiredScopes(*duty, m_form.dutyConfigs))
            if (!m_form.scopes.contains(s))
                m_form.scopes.append(s);
        updateState();
        return;
    }
    m_form.duties.removeAll(*duty);
    pruneDutyManagedScopes(m_form.scopes, m_form.dutyConfigs, m_form.duties, m_form.dutyConfigs, before);
    updateState();
    pruneToolCategories();
}

void OrvaneBotDetailController::configureDuty(const QString &wire)
{
    ORVANE_EDIT_GUARD;
    for (BotDuty d : allBotDuties())
        if (botDutyWire(d) == wire && !m_bot.isSoloOnly())
            openDutySheet(d, !m_form.duties.contains(d));
}

void OrvaneBotDetailController::openDutySheet(BotDuty duty, bool turningOn)
{
    m_dutySheet.open(duty, m_form.dutyConfigs, turningOn);
    emit dutySheetRequested();
}

void OrvaneBotDetailController::applyDutyConfigs(BotDuty duty, const BotDutyConfigs &configs)
{
    // A sheet confirmed while a save runs changes nothing.
    ORVANE_EDIT_GUARD;
    const QList<BotDuty> oldDuties = m_form.duties;
    const BotDutyConfigs oldConfigs = m_form.dutyConfigs;
    m_form.dutyConfigs = configs;
    if (!m_form.duties.contains(duty))
        m_form.duties.append(duty);
    pruneDutyManagedScopes(m_form.scopes, m_form.dutyConfigs, m_form.duties, oldConfigs, oldDuties);
    for (const QString &s : resolveDutyRequiredScopes(duty, m_form.dutyConfigs))
        if (!m_form.scopes.contains(s))
            m_form.scopes.append(s);
    updateState();
    pruneToolCategories();
}

void OrvaneBotDetailController::setDirectApiKey(const QString &text)
{
    ORVANE_EDIT_GUARD;
    m_form.directApiKey = text;
    updateState();
}

void OrvaneBotDetailController::setDirectModel(const QString &text)
{
    ORVANE_EDIT_GUARD;
    m_form.directModel = text;
    m_form.directApiDeclaredContextWindow.reset();
    updateState();
}

void OrvaneBotDetailController::setDirectTemperature(const QString &text)
{
    ORVANE_EDIT_GUARD;
    m_form.directTemperature = text;
    updateState();
}

void OrvaneBotDetailController::setDirectContextWindow(int tokens)
{
    ORVANE_EDIT_GUARD;
    m_form.directContextWindowOverride = tokens > 0 ? std::optional<qint64>(tokens) : std::nullopt;
    updateState();
}

// ---- the model connections ----

void OrvaneBotDetailController::resetHostedResults()
{
    m_modelOptions.clear();
    m_form.selectedModel.reset();
    m_form.resolvedContextWindow.reset();
    m_modelsMessage.clear();
    m_connectionTestMessage.clear();
    m_modelsVerified = false;
    m_connectionTestOk = false;
    // The model must be fetched and chosen again before a save.
    m_form.connectionDirty = true;
}

void OrvaneBotDetailController::selectProvider(const QString &wire)
{
    ORVANE_EDIT_GUARD;
    std::optional<BotByokProvider> next;
    for (BotByokProvider p : allByokProviders())
        if (byokProviderWire(p) == wire)
            next = p;
    if (!next || *next == m_form.provider)
        return;
    const QString oldDefault = byokProviderDefaultBaseUrl(m_form.provider);
    const QString endpoint = m_form.baseUrl.trimmed();
    m_form.provider = *next;
    // An endpoint the user typed stays.
    if (endpoint.isEmpty() || endpoint == oldDefault)
        m_form.baseUrl = byokProviderDefaultBaseUrl(*next);
    m_form.webSearchEnabled = *next == BotByokProvider::deepseek;
    resetHostedResults();
    updateState();
}

void OrvaneBotDetailController::setBaseUrl(const QString &text)
{
    ORVANE_EDIT_GUARD;
    m_form.baseUrl = text;
    resetHostedResults();
    updateState();
}

void OrvaneBotDetailController::setApiKey(const QString &text)
{
    ORVANE_EDIT_GUARD;
    m_form.apiKey = text;
    resetHostedResults();
    updateState();
}

void OrvaneBotDetailController::setContextWindow(int tokens)
{
    ORVANE_EDIT_GUARD;
    m_form.contextWindowOverride = tokens > 0 ? std::optional<qint64>(tokens) : std::nullopt;
    updateState();
}

bool OrvaneBotDetailController::fetchModels()
{
    if (m_saving.busy())
        return false;
    return runQuietAction(m_fetchingModels, this, &OrvaneBotDetailController::fetchModelsTask);
}

QCoro::Task<> OrvaneBotDetailController::fetchModelsTask()
{
    QPointer<OrvaneBotDetailController> self(this);
    const QString endpoint = m_form.baseUrl.trimmed();
    const QString key = m_form.apiKey.trimmed();
    if (!isHttpsUrl(endpoint)) {
        m_modelsVerified = false;
        m_modelsMessage = QStringLiteral("接口地址必须以 https:// 开头");
        updateState();
        co_return;
    }
    // With a hosted configuration the service uses the key it keeps.
    if (key.isEmpty() && !hasHostedConfig(m_bot)) {
        m_modelsVerified = false;
        m_modelsMessage = QStringLiteral("请先填写 API Key");
        updateState();
        co_return;
    }
    m_modelsMessage.clear();
    m_connectionTestMessage.clear();
    m_error.clear();
    updateState();
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    const std::optional<QString> sentKey = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
    std::optional<FetchByokModelsResult> reply;
    QString failure;
    try {
        reply = co_await repository->fetchByokModels(m_orvaneId, m_form.provider, endpoint, sentKey,
                                                     std::optional<QString>(m_bot.id));
    } catch (...) {
        failure = ActionFeedback::userMessage(std::current_exception());
    }
    if (!self || !mounted())
        co_return;
    if (!reply) {
        // The list and the choice stay as they were.
        m_modelsVerified = false;
        m_modelsMessage = failure;
    } else if (reply->ok && !reply->models.isEmpty()) {
        m_modelOptions = reply->models;
        const QString chosen = m_form.selectedModel.value_or(QString());
        std::optional<ByokModelOption> keep;
        for (const ByokModelOption &m : m_modelOptions)
            if (!chosen.isEmpty() && m.id == chosen)
                keep = m;
        const ByokModelOption picked = keep ? *keep : m_modelOptions.first();
        m_form.selectedModel = picked.id;
        m_form.resolvedContextWindow = picked.contextWindow;
        m_modelsVerified = true;
        m_modelsMessage = QStringLiteral("验证通过，共 %1 个模型").arg(m_modelOptions.size());
        m_form.connectionDirty = false;
    } else {
        m_modelOptions.clear();
        m_modelsVerified = false;
        m_modelsMessage =
            reply->message.value_or(QString()).isEmpty() ? QStringLiteral("未能拉取模型列表") : *reply->message;
    }
    updateState();
}

bool OrvaneBotDetailController::requestModelPicker()
{
    return runQuietAction(m_pickingModel, this, &OrvaneBotDetailController::modelPickerTask, false);
}

bool OrvaneBotDetailController::requestDirectModelPicker()
{
    return runQuietAction(m_pickingModel, this, &OrvaneBotDetailController::modelPickerTask, true);
}

QCoro::Task<> OrvaneBotDetailController::modelPickerTask(bool direct)
{
    QPointer<OrvaneBotDetailController> self(this);
    const bool empty = direct ? m_directModelOptions.isEmpty() : m_modelOptions.isEmpty();
    if (empty) {
        if (direct)
            co_await fetchDirectModelsTask();
        else
            co_await fetchModelsTask();
        if (!self || !mounted())
            co_return;
        if (direct ? m_directModelOptions.isEmpty() : m_modelOptions.isEmpty())
            co_return;
    }
    emit modelPickerRequested(direct, direct ? m_form.directModel.trimmed() : m_form.selectedModel.value_or(QString()));
}

void OrvaneBotDetailController::pickModel(const QString &id)
{
    ORVANE_EDIT_GUARD;
    if (id.isEmpty())
        return;
    m_form.selectedModel = id;
    m_form.resolvedContextWindow.reset();
    for (const ByokModelOption &m : m_modelOptions)
        if (m.id == id)
            m_form.resolvedContextWindow = m.contextWindow;
    m_connectionTestMessage.clear();
    m_connectionTestOk = false;
    updateState();
}

bool OrvaneBotDetailController::testConnection()
{
    if (m_saving.busy())
        return false;
    return runQuietAction(m_testingConnection, this, &OrvaneBotDetailController::testConnectionTask);
}

QCoro::Task<> OrvaneBotDetailController::testConnectionTask()
{
    QPointer<OrvaneBotDetailController> self(this);
    const QString model = m_form.selectedModel.value_or(QString()).trimmed();
    if (model.isEmpty()) {
        m_connectionTestOk = false;
        m_connectionTestMessage = QStringLiteral("请先验证并选择模型");
        updateState();
        co_return;
    }
    m_connectionTestMessage.clear();
    updateState();
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    const QString key = m_form.apiKey.trimmed();
    const std::optional<QString> sentKey = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
    std::optional<TestByokConnectionResult> reply;
    QString failure;
    try {
        reply = co_await repository->testByokConnection(m_orvaneId, m_form.provider, m_form.baseUrl.trimmed(), model,
                                                        sentKey, std::optional<QString>(m_bot.id));
    } catch (...) {
        failure = ActionFeedback::userMessage(std::current_exception());
    }
    if (!self || !mounted())
        co_return;
    if (!reply) {
        m_connectionTestOk = false;
        m_connectionTestMessage = failure;
    } else {
        m_connectionTestOk = reply->ok;
        m_connectionTestMessage = reply->ok ? QStringLiteral("连接正常 · %1ms").arg(reply->latencyMs)
                                  : reply->message.value_or(QString()).isEmpty() ? QStringLiteral("连接测试失败")
                                                                                 : *reply->message;
    }
    updateState();
}

void OrvaneBotDetailController::setDirectBaseUrl(const QString &text)
{
    ORVANE_EDIT_GUARD;
    // The fetched list stays: only a change of provider drops it.
    m_form.directBaseUrl = text;
    updateState();
}

void OrvaneBotDetailController::selectDirectProvider(const QString &wire)
{
    ORVANE_EDIT_GUARD;
    if (wire == m_form.directProvider)
        return;
    bool known = false;
    for (localdirect::LocalDirectProvider p : localdirect::allLocalDirectProviders())
        known = known || localdirect::providerWireId(p) == wire;
    if (!known)
        return;
    const QString oldBase = directProviderDefaultBaseUrl(m_form.directProvider);
    const QString oldModel = directProviderDefaultModel(m_form.directProvider);
    const QString endpoint = m_form.directBaseUrl.trimmed();
    const QString model = m_form.directModel.trimmed();
    m_form.directProvider = wire;
    if (endpoint.isEmpty() || endpoint == oldBase)
        m_form.directBaseUrl = directProviderDefaultBaseUrl(wire);
    // A model the user typed or picked stays.
    if (model.isEmpty() || model == oldModel)
        m_form.directModel = directProviderDefaultModel(wire);
    m_directModelOptions.clear();
    m_form.directApiDeclaredContextWindow.reset();
    m_directModelsMessage.clear();
    m_directModelsVerified = false;
    updateState();
}

bool OrvaneBotDetailController::fetchDirectModels()
{
    if (m_saving.busy())
        return false;
    return runQuietAction(m_fetchingDirectModels, this, &OrvaneBotDetailController::fetchDirectModelsTask);
}

QCoro::Task<> OrvaneBotDetailController::fetchDirectModelsTask()
{
    QPointer<OrvaneBotDetailController> self(this);
    QString key = m_form.directApiKey.trimmed();
    if (key.isEmpty()) {
        // The key kept on this device for the bot (read again: it may have
        // loaded since the page opened).
        const std::shared_ptr<DirectCredentialStore> store = ref().read(directCredentialStoreProvider);
        QHash<QString, DirectCredential> stored;
        try {
            stored = co_await store->load();
        } catch (...) {
            stored.clear();
        }
        if (!self || !mounted())
            co_return;
        key = stored.value(m_bot.id).apiKey.trimmed();
    }
    if (key.isEmpty()) {
        m_directModelsVerified = false;
        m_directModelsMessage = QStringLiteral("请先填写 API Key");
        updateState();
        co_return;
    }
    m_directModelsMessage.clear();
    updateState();
    localdirect::LocalDirectProvider provider = localdirect::LocalDirectProvider::deepseek;
    for (localdirect::LocalDirectProvider p : localdirect::allLocalDirectProviders())
        if (localdirect::providerWireId(p) == m_form.directProvider)
            provider = p;
    const std::shared_ptr<localdirect::LocalDirectLlmClient> client =
        ref().read(localdirect::localDirectLlmClientProvider);
    std::optional<QList<localdirect::LocalDirectModelOption>> options;
    QString failure;
    try {
        options = co_await client->fetchModelOptions(key, m_form.directBaseUrl.trimmed(), provider);
    } catch (const localdirect::LocalDirectLlmError &e) {
        failure = e.message();
    } catch (const ApiException &e) {
        failure = e.userMessage();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = ActionFeedback::userMessage(std::current_exception());
    }
    if (!self || !mounted())
        co_return;
    if (!options || options->isEmpty()) {
        // The list and the model text stay as they were.
        m_directModelsVerified = false;
        m_directModelsMessage = failure.isEmpty() ? QStringLiteral("未能拉取模型列表") : failure;
        updateState();
        co_return;
    }
    m_directModelOptions = *options;
    const QString model = m_form.directModel.trimmed();
    std::optional<localdirect::LocalDirectModelOption> named;
    for (const localdirect::LocalDirectModelOption &o : m_directModelOptions)
        if (o.id == model)
            named = o;
    if (!named) {
        named = m_directModelOptions.first();
        m_form.directModel = named->id;
    }
    m_form.directApiDeclaredContextWindow = named->contextWindow;
    m_directModelsVerified = true;
    m_directModelsMessage = QStringLiteral("已拉取 %1 个模型").arg(m_directModelOptions.size());
    updateState();
}

void OrvaneBotDetailController::pickDirectModel(const QString &id)
{
    ORVANE_EDIT_GUARD;
    if (id.isEmpty())
        return;
    m_form.directModel = id;
    m_form.directApiDeclaredContextWindow.reset();
    for (const localdirect::LocalDirectModelOption &o : m_directModelOptions)
        if (o.id == id)
            m_form.directApiDeclaredContextWindow = o.contextWindow;
    updateState();
}

QVariantList OrvaneBotDetailController::modelPickerOptions(bool direct) const
{
    QVariantList out;
    const auto row = [&out](const QString &id, const QString &name, const std::optional<qint64> &window) {
        out.append(QVariantMap{
            {QStringLiteral("key"), QStringLiteral("byok-model-option-") + id},
            {QStringLiteral("value"), id},
            {QStringLiteral("label"), name.isEmpty() ? id : name},
            {QStringLiteral("description"), window ? id + QStringLiteral(" · ") + formatContextWindow(*window) : id}});
    };
    if (direct)
        for (const localdirect::LocalDirectModelOption &o : m_directModelOptions)
            row(o.id, o.displayName, o.contextWindow);
    else
        for (const ByokModelOption &o : m_modelOptions)
            row(o.id, o.displayName, o.contextWindow);
    return out;
}

QVariantList OrvaneBotDetailController::providerOptions(bool direct) const
{
    QVariantList out;
    if (direct) {
        for (localdirect::LocalDirectProvider p : localdirect::allLocalDirectProviders())
            out.append(QVariantMap{
                {QStringLiteral("key"), QStringLiteral("direct-provider-") + localdirect::providerWireId(p)},
                {QStringLiteral("value"), localdirect::providerWireId(p)},
                {QStringLiteral("label"), localdirect::providerLabel(p)},
                {QStringLiteral("description"), localdirect::providerSubtitle(p)}});
        return out;
    }
    for (BotByokProvider p : allByokProviders())
        out.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("byok-provider-") + byokProviderWire(p)},
                               {QStringLiteral("value"), byokProviderWire(p)},
                               {QStringLiteral("label"), byokProviderLabel(p)},
                               {QStringLiteral("description"), byokProviderProtocolNote(p)}});
    return out;
}

#undef ORVANE_EDIT_GUARD

BotConfirmation OrvaneBotDetailController::confirmation(Operation op) const
{
    const QString name = m_form.name.trimmed().isEmpty() ? m_bot.name : m_form.name.trimmed();
    switch (op) {
    case Operation::Disable:
        return {QStringLiteral("停用「") + name + QStringLiteral("」？"),
                QStringLiteral("停用后将立即断开连接，可随时重新启用。"), QStringLiteral("停用")};
    case Operation::ClearByok:
        return {QStringLiteral("清除托管模型配置？"),
                QStringLiteral("将永久删除已保存的接口地址、模型、提示词与密钥。Bot 账号仍保留。"),
                QStringLiteral("确认清除")};
    case Operation::RotateToken:
        return {QStringLiteral("轮换「") + name + QStringLiteral("」令牌？"),
                QStringLiteral("旧令牌将立即失效并断开连接。"), QStringLiteral("确认轮换")};
    case Operation::ResetContext:
        return {QStringLiteral("清空「") + name + QStringLiteral("」对话记忆？"),
                liveBot().bridgeMode == BotBridgeMode::localDirect
                    ? QStringLiteral("将清除本机保存的端侧对话上下文，并同步服务端记忆纪元。大厅历史消息不受影响。")
                    : QStringLiteral("清空后将遗忘此前所有会话上下文，下次唤醒时重新开始。大厅历史消息不受影响。"),
                QStringLiteral("确认清空")};
    case Operation::Remove:
        break;
    }
    return {QStringLiteral("移除「") + name + QStringLiteral("」？"),
            QStringLiteral("移除后令牌与模型配置将永久失效，历史消息与记录会保留。"), QStringLiteral("确认移除")};
}

// ---- the operations ----

void OrvaneBotDetailController::fail(const QString &message)
{
    m_error = message;
    updateState();
    throw formError(message);
}

void OrvaneBotDetailController::invalidateSpace(bool runtime)
{
    ref().invalidate(orvaneDetailProvider(m_orvaneId));
    if (runtime)
        ref().invalidate(orvaneBotsRuntimeProvider(m_orvaneId));
}

void OrvaneBotDetailController::afterWrite(const OrvaneBot &bot)
{
    m_bot = bot;
    m_changed = true;
}

bool OrvaneBotDetailController::saveAll(bool confirmRotation)
{
    if (!m_appOnline)
        return false;
    return runAction(m_saving, this, &OrvaneBotDetailController::saveTask, confirmRotation);
}

QCoro::Task<> OrvaneBotDetailController::saveTask(bool confirmRotation)
{
    QPointer<OrvaneBotDetailController> self(this);
    const OrvaneBot live = liveBot();
    const SavePlan plan = planSave(m_bot, live, m_form, m_byokSupported);
    if (!plan.error.isEmpty())
        fail(plan.error);
    const QString botId = m_bot.id;
    const QString orvaneId = m_orvaneId;
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    const std::shared_ptr<DirectCredentialStore> store = ref().read(directCredentialStoreProvider);
    const std::shared_ptr<UnstoredBotTokens> unstored = ref().read(unstoredBotTokensProvider);

    const bool direct = live.bridgeMode == BotBridgeMode::localDirect;
    QString key;
    QString token;
    if (direct) {
        // A failed read of the keychain stops the save here: it never reads as
        // "no token", which would make a new one.
        const QHash<QString, DirectCredential> stored = co_await store->load();
        if (!self || !mounted())
            co_return;
        const std::optional<DirectCredential> mine =
            stored.contains(botId) ? std::optional<DirectCredential>(stored.value(botId)) : std::nullopt;
        key = m_form.directApiKey.trimmed();
        if (key.isEmpty() && mine)
            key = mine->apiKey.trimmed();
        if (key.isEmpty())
            fail(QStringLiteral("请先填写 API Key 再保存端侧配置"));
        token = mine ? mine->botToken : QString();
        if (token.isEmpty())
            token = unstored->tokens.value(botId);
        if (token.isEmpty() && !confirmRotation) {
            // Another device may hold the only token: ask before replacing it.
            emit rotationConfirmationNeeded(rotationQuestion);
            co_return;
        }
    }

    m_justSaved = false;
    m_error.clear();
    updateState();

    std::optional<OrvaneBot> patched;
    try {
        OrvaneBot latest = co_await repository->update(orvaneId, botId, plan.update);
        patched = latest;
        if (direct) {
            if (token.isEmpty()) {
                const CreatedOrvaneBot created = co_await repository->rotateToken(orvaneId, botId);
                token = created.token;
                latest = created.item;
                // Held until it is stored, so that a failed store loses nothing.
                unstored->tokens.insert(botId, token);
            }
            DirectCredential c;
            c.botId = botId;
            c.botToken = token;
            c.provider = m_form.directProvider;
            c.baseUrl = plan.direct->baseUrl;
            c.apiKey = key;
            c.model = plan.direct->model;
            c.reasoningEffort = m_form.directReasoningEffort;
            c.maxOutputTokens = m_form.directMaxOutputTokens;
            c.temperature = plan.direct->temperature;
            c.contextWindowOverride = m_form.directContextWindowOverride;
            c.apiDeclaredContextWindow = m_form.directApiDeclaredContextWindow;
            c.updatedAt = nowUtc();
            co_await store->upsert(c);
            unstored->tokens.remove(botId);
            if (self) {
                m_directCredential = c;
                m_form.hasDirectCredential = true;
                m_form.directCredentialLoaded = true;
                m_form.directApiKey.clear();
            }
        }
        if (plan.byok) {
            latest = co_await repository->upsertByok(orvaneId, botId, *plan.byok);
            if (self) {
                m_form.apiKey.clear();
                m_form.connectionDirty = false;
            }
        }
        if (!self || !mounted())
            co_return;
        m_savedFlash->stop();
        afterWrite(latest);
        m_form.hostingEnabled = (latest.bridgeMode == BotBridgeMode::hostedByok || hasHostedConfig(latest)) &&
                                latest.isEffectivelyEnabled();
        m_justSaved = true;
        updateState();
        m_savedFlash->start();
        invalidateSpace(true);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self && mounted()) {
            try {
                std::rethrow_exception(failure);
            } catch (const ApiException &) {
            } catch (const std::exception &e) {
                AppLogger::instance().error(QStringLiteral("保存 Bot 设置失败"), QString::fromUtf8(e.what()));
            } catch (...) {
                AppLogger::instance().error(QStringLiteral("保存 Bot 设置失败"));
            }
            // What the update already saved stays shown as saved.
            if (patched)
                afterWrite(*patched);
            m_error = ActionFeedback::userMessage(failure);
            updateState();
        }
        std::rethrow_exception(failure);
    }
}

bool OrvaneBotDetailController::toggleStatus(bool enable)
{
    if (!m_appOnline)
        return false;
    return runAction(m_saving, this, &OrvaneBotDetailController::toggleTask, enable);
}

QCoro::Task<> OrvaneBotDetailController::toggleTask(bool enable)
{
    QPointer<OrvaneBotDetailController> self(this);
    const OrvaneBot bot = liveBot();
    BotUpdateRequest request;
    request.status = enable ? OrvaneBotStatus::active : OrvaneBotStatus::disabled;
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    updateState();
    const OrvaneBot result = co_await repository->update(m_orvaneId, bot.id, request);
    if (!self || !mounted())
        co_return;
    afterWrite(result);
    if (result.bridgeMode == BotBridgeMode::hostedByok || hasHostedConfig(result))
        m_form.hostingEnabled = result.isEffectivelyEnabled();
    updateState();
    invalidateSpace(true);
}

bool OrvaneBotDetailController::clearByokConfig()
{
    if (!m_appOnline)
        return false;
    m_saving.setSuccessNote(QStringLiteral("已清除托管模型配置"));
    return runAction(m_saving, this, &OrvaneBotDetailController::clearByokTask);
}

QCoro::Task<> OrvaneBotDetailController::clearByokTask()
{
    QPointer<OrvaneBotDetailController> self(this);
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    updateState();
    const OrvaneBot result = co_await repository->deleteByok(m_orvaneId, m_bot.id);
    if (!self || !mounted())
        co_return;
    afterWrite(result);
    BotDetailForm &f = m_form;
    f.hostingEnabled = false;
    f.provider = BotByokProvider::deepseek;
    f.baseUrl = byokProviderDefaultBaseUrl(f.provider);
    f.selectedModel.reset();
    f.connectionDirty = false;
    f.apiKey.clear();
    f.systemPrompt.clear();
    f.safetyRules.clear();
    f.webSearchEnabled = true;
    f.reasoningEffort = BotByokReasoningEffort::off;
    f.maxOutputTokens = 8192;
    f.contextWindowOverride.reset();
    f.resolvedContextWindow.reset();
    f.safetyCheckEnabled = false;
    updateState();
    invalidateSpace(false);
}

bool OrvaneBotDetailController::rotateToken()
{
    if (!m_appOnline)
        return false;
    m_saving.setSuccessNote(QString());
    return runAction(m_saving, this, &OrvaneBotDetailController::rotateTask);
}

QCoro::Task<> OrvaneBotDetailController::rotateTask()
{
    QPointer<OrvaneBotDetailController> self(this);
    const bool direct = m_bot.bridgeMode == BotBridgeMode::localDirect;
    const QString botId = m_bot.id;
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    const std::shared_ptr<DirectCredentialStore> store = ref().read(directCredentialStoreProvider);
    const std::shared_ptr<UnstoredBotTokens> unstored = ref().read(unstoredBotTokensProvider);
    // The on-device form as it stands now.
    DirectCredential fresh;
    if (direct) {
        fresh.botId = botId;
        fresh.provider = m_form.directProvider;
        const QString url = m_form.directBaseUrl.trimmed();
        fresh.baseUrl = url.isEmpty() ? directProviderDefaultBaseUrl(m_form.directProvider) : url;
        const QString model = m_form.directModel.trimmed();
        fresh.model = model.isEmpty() ? directProviderDefaultModel(m_form.directProvider) : model;
        fresh.apiKey = m_form.directApiKey.trimmed();
        fresh.reasoningEffort = m_form.directReasoningEffort;
        fresh.maxOutputTokens = m_form.directMaxOutputTokens;
        fresh.contextWindowOverride = m_form.directContextWindowOverride;
        fresh.apiDeclaredContextWindow = m_form.directApiDeclaredContextWindow;
        bool ok = false;
        const double t = m_form.directTemperature.trimmed().toDouble(&ok);
        if (ok)
            fresh.temperature = t;
    }
    updateState();
    const CreatedOrvaneBot created = co_await repository->rotateToken(m_orvaneId, botId);
    if (direct) {
        // Held until stored: the old token no longer works.
        unstored->tokens.insert(botId, created.token);
        bool keyMissing = false;
        try {
            const QHash<QString, DirectCredential> stored = co_await store->load();
            DirectCredential c = stored.contains(botId) ? stored.value(botId) : fresh;
            c.botToken = created.token;
            c.updatedAt = nowUtc();
            keyMissing = c.apiKey.trimmed().isEmpty();
            co_await store->upsert(c);
            unstored->tokens.remove(botId);
            if (self) {
                m_directCredential = c;
                m_form.hasDirectCredential = true;
            }
        } catch (...) {
            if (self && mounted()) {
                afterWrite(created.item);
                m_error = QStringLiteral("新令牌未能保存到本机，保存设置时会再次尝试：") +
                          ActionFeedback::userMessage(std::current_exception());
                updateState();
            }
            throw;
        }
        if (!self || !mounted())
            co_return;
        afterWrite(created.item);
        updateState();
        m_saving.setNote(keyMissing ? QStringLiteral("新凭证已保存到本机，如需聊天请补全 API Key")
                                    : QStringLiteral("已刷新本机 Bot 凭证"));
        co_return;
    }
    if (!self || !mounted())
        co_return;
    afterWrite(created.item);
    updateState();
    // The page stays busy until the one-time dialog is closed.
    auto closed = qCoro(this, &OrvaneBotDetailController::tokenDialogClosedSignal);
    emit tokenIssued(QStringLiteral("令牌已轮换"), created.token, m_sandboxEnabled);
    co_await closed;
}

bool OrvaneBotDetailController::holdsUnstoredToken() const
{
    return ref().read(unstoredBotTokensProvider)->tokens.contains(m_bot.id);
}

void OrvaneBotDetailController::tokenDialogClosed()
{
    emit tokenDialogClosedSignal();
}

bool OrvaneBotDetailController::resetContext()
{
    if (!m_appOnline)
        return false;
    m_saving.setSuccessNote(QStringLiteral("已清空对话记忆"));
    return runAction(m_saving, this, &OrvaneBotDetailController::resetTask);
}

QCoro::Task<> OrvaneBotDetailController::resetTask()
{
    QPointer<OrvaneBotDetailController> self(this);
    const OrvaneBot live = liveBot();
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    updateState();
    if (live.bridgeMode == BotBridgeMode::localDirect) {
        const std::shared_ptr<DirectCredentialStore> store = ref().read(directCredentialStoreProvider);
        co_await store->forgetSession(live.id);
        std::optional<OrvaneBot> result;
        try {
            result = co_await repository->resetContext(m_orvaneId, live.id);
        } catch (const ApiException &e) {
            if (!e.isNetwork())
                throw;
        }
        if (!self || !mounted())
            co_return;
        ref().invalidate(orvaneBotsRuntimeProvider(m_orvaneId));
        if (result)
            m_bot = *result;
        m_changed = true;
        updateState();
        if (!result)
            throw ApiException(QStringLiteral("BOT_RESET_UNSYNCED"),
                               QStringLiteral("本机已清空；当前网络不可用，联网后请重试服务端同步"));
        co_return;
    }
    const OrvaneBot result = co_await repository->resetContext(m_orvaneId, m_bot.id);
    if (!self || !mounted())
        co_return;
    afterWrite(result);
    updateState();
}

bool OrvaneBotDetailController::removeBot()
{
    if (!m_appOnline)
        return false;
    m_saving.setSuccessNote(QString());
    return runAction(m_saving, this, &OrvaneBotDetailController::removeTask);
}

QCoro::Task<> OrvaneBotDetailController::removeTask()
{
    QPointer<OrvaneBotDetailController> self(this);
    const bool direct = m_bot.bridgeMode == BotBridgeMode::localDirect;
    const QString botId = m_bot.id;
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    const std::shared_ptr<DirectCredentialStore> store = ref().read(directCredentialStoreProvider);
    updateState();
    co_await repository->remove(m_orvaneId, botId);
    if (self)
        m_changed = true;
    if (direct)
        co_await store->remove(botId);
    if (!self || !mounted())
        co_return;
    invalidateSpace(false);
    emit removed();
}

bool OrvaneBotDetailController::uploadAvatar(const QString &croppedPath)
{
    if (m_saving.busy() || m_avatar.busy() || croppedPath.isEmpty())
        return false;
    m_avatar.setSuccessNote(QStringLiteral("头像已更新"));
    return runAction(m_avatar, this, &OrvaneBotDetailController::uploadAvatarTask, croppedPath);
}

QCoro::Task<> OrvaneBotDetailController::uploadAvatarTask(QString path)
{
    QPointer<OrvaneBotDetailController> self(this);
    m_error.clear();
    updateState();
    const std::shared_ptr<BotAvatarPreparer> preparer = ref().read(botAvatarPreparerProvider);
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    const QString orvaneId = m_orvaneId;
    const QString botId = m_bot.id;
    const PreparedUpload upload = co_await preparer->prepare(path);
    const OrvaneBot result = co_await repository->uploadAvatar(orvaneId, botId, upload);
    if (!self || !mounted())
        co_return;
    afterWrite(result);
    m_form.avatarPreset = result.avatarPreset;
    updateState();
    invalidateSpace(false);
}

bool OrvaneBotDetailController::removeAvatar()
{
    if (m_saving.busy() || m_avatar.busy())
        return false;
    m_avatar.setSuccessNote(QString());
    return runAction(m_avatar, this, &OrvaneBotDetailController::removeAvatarTask);
}

QCoro::Task<> OrvaneBotDetailController::removeAvatarTask()
{
    QPointer<OrvaneBotDetailController> self(this);
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    const OrvaneBot result = co_await repository->removeAvatar(m_orvaneId, m_bot.id);
    if (!self || !mounted())
        co_return;
    afterWrite(result);
    m_form.avatarPreset = result.avatarPreset;
    updateState();
    invalidateSpace(false);
}

QCoro::Task<> OrvaneBotDetailController::hydrateDirectCredential()
{
    QPointer<OrvaneBotDetailController> self(this);
    const std::shared_ptr<DirectCredentialStore> store = ref().read(directCredentialStoreProvider);
    QHash<QString, DirectCredential> stored;
    try {
        stored = co_await store->load();
    } catch (...) {
        if (self)
            m_form.directCredentialLoaded = true;
        throw;
    }
    if (!self || !mounted())
        co_return;
    m_form.directCredentialLoaded = true;
    m_keyInClearText = store->keptInClearText(m_bot.id);
    if (stored.contains(m_bot.id)) {
        const DirectCredential c = stored.value(m_bot.id);
        m_directCredential = c;
        m_form.hasDirectCredential = true;
        m_form.directProvider = c.provider;
        m_form.directBaseUrl = c.baseUrl;
        m_form.directModel = c.model;
        m_form.directReasoningEffort = c.reasoningEffort;
        m_form.directMaxOutputTokens = c.maxOutputTokens;
        m_form.directTemperature = c.temperature ? QString::number(*c.temperature) : QString();
        m_form.directContextWindowOverride = c.contextWindowOverride;
        m_form.directApiDeclaredContextWindow = c.apiDeclaredContextWindow;
    }
    updateState();
}

} // namespace orvane::botconfig
