/*
 * Runs the bot detail page: it loads one bot, holds the edited form beside the server's copy, and
 * carries out saving, enabling, token rotation, memory reset, removal and avatar changes. Each
 * operation has a plain method that checks its conditions and starts a coroutine, which calls the
 * repository, takes the answer into m_bot and publishes through updateState(). For on-device bots
 * the credential store is a second place to write, and a new token waits in the shared
 * unstored-token map until that write succeeds. Coroutines hold a QPointer to the controller,
 * because it can be destroyed while they are suspended.
 */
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
#include "features/bots/api/bot_runtime.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_context.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"
#include "features/orvanes/api/orvane_providers.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace orvane::botconfig {

using namespace bots;

namespace {

// Sent by saveTask() when an on-device bot has no token here and the caller has not yet agreed to
// a rotation.
const QString rotationQuestion = QStringLiteral("本设备没有这个 Bot 的令牌，重新生成会让其他设备上的令牌失效");

OrvaneBotDetailController::Tone toneOf(StatusTone tone)
{
    using Tone = OrvaneBotDetailController::Tone;
    switch (tone) {
    case StatusTone::muted:
        return Tone::muted;
    case StatusTone::danger:
        return Tone::danger;
    case StatusTone::success:
        return Tone::success;
    case StatusTone::warning:
        return Tone::warning;
    // Breaks out to the final return, which also gives a result for a value outside the listed
    // ones.
    case StatusTone::secondary:
        break;
    }
    return Tone::secondary;
}

Instant nowUtc()
{
    // The cast drops what is finer than a microsecond: 1.2345678 s becomes 1.234567 s.
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

// A failed check of the form: its message is what the page and the toast show.
ApiException formError(const QString &message)
{
    return ApiException(QStringLiteral("BOT_FORM_INVALID"), message);
}

} // namespace

QString DirectCredential::maskedKey() const
{
    // Goes through the on-device credential type so that its masking rule is the one used here
    // too.
    return toLocalDirect(*this).apiKeyMask();
}

OrvaneBotDetailController::OrvaneBotDetailController()
{
    // Single-shot, so each successful save lights the mark once and the timeout clears it;
    // saveTask() stops and restarts the timer. The controller is its parent and deletes it.
    m_savedFlash = new QTimer(this);
    m_savedFlash->setSingleShot(true);
    m_savedFlash->setInterval(savedFlashMs);
    connect(m_savedFlash, &QTimer::timeout, this, [this] {
        m_justSaved = false;
        updateState();
    });
}

OrvaneBotDetailController::~OrvaneBotDetailController() = default;

QCoro::Task<quint64> OrvaneBotDetailController::build(Ref ref, QString key)
{
    QPointer<OrvaneBotDetailController> self(this);
    // The key is split at its first slash: "s1/b2" gives "s1" and "b2". Without a slash indexOf()
    // is -1, left(-1) returns the whole key and the bot id stays empty.
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    m_orvaneId = key.left(slash);
    m_botId = slash < 0 ? QString() : key.mid(slash + 1);
    ref.listen(
        orvaneBotsRuntimeProvider(m_orvaneId),
        [self](const BotListState &live) {
            if (!self)
                return;
            // Cleared before the search, so a bot that has left the list, or a list that is not
            // there, makes liveBot() fall back to m_bot.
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
    // The bot as the page's opener knew it: the cached list, else the service's.
    const std::shared_ptr<BotRepository> repository = ref.read(botRepositoryProvider);
    const SpaceBot found = co_await findSpaceBot(repository, m_orvaneId, m_botId);
    // The controller may have gone during the lookup; from here on its members are touched, so the
    // coroutine has to stop first.
    if (!self)
        co_return quint64(0);
    const OrvaneBotList *list = &found.list;
    const OrvaneBot *bot = &found.bot;
    m_sandboxEnabled = list->orvaneSandboxEnabled;
    m_byokSupported = list->byokSupported;
    m_bot = *bot;
    // The form starts from the server's copy and is published before the credential is read, so
    // hydrateDirectCredential() later overwrites only the on-device fields.
    m_form = BotDetailForm::fromBot(m_bot);
    updateState();
    // Not awaited: the page appears without waiting for the credential, and directCredentialLoaded
    // tells the view when that read has ended.
    if (m_bot.bridgeMode == BotBridgeMode::localDirect)
        spawnDetached(this, hydrateDirectCredential(), "read the bot's on-device credential");
    co_return ++m_revision;
}

// The runtime's copy wins while there is one, since it carries the current status and online flag;
// m_bot is the copy from the last load or write.
OrvaneBot OrvaneBotDetailController::liveBot() const
{
    return m_live ? *m_live : m_bot;
}

// Brings what the page reads in line with the members, and has to be called after changing them.
// It counts up the revision on each call, but signals only the parts whose value differs from
// before.
void OrvaneBotDetailController::updateState()
{
    ++m_revision;
    const bool viewChanged = refreshPageView();
    const BotDetailFormValue form = BotDetailFormValue::of(m_form, m_bot.bridgeMode);
    const bool formChanged = form != m_formValue;
    m_formValue = form;
    // All four parts are refreshed before the first signal, so a handler of one never reads an
    // outdated state of another.
    const bool connectionChanged = m_connection.refresh();
    const bool capabilitiesChanged = m_capabilities.refresh();
    // The qualified this-> is needed below, because the local bool of the same name hides the
    // signal.
    if (viewChanged)
        emit this->viewChanged();
    if (formChanged)
        emit this->formChanged();
    if (connectionChanged)
        emit m_connection.viewChanged();
    if (capabilitiesChanged)
        emit m_capabilities.viewChanged();
}

OrvaneBotDetailController::BridgeMode OrvaneBotDetailController::bridgeMode() const
{
    // Decided by m_bot and not by the live copy, as the form belongs to the bot that was loaded or
    // last written.
    switch (m_bot.bridgeMode) {
    case BotBridgeMode::external:
        return BridgeMode::external;
    case BotBridgeMode::hostedByok:
        return BridgeMode::hostedByok;
    case BotBridgeMode::localBridge:
        return BridgeMode::localBridge;
    case BotBridgeMode::localDirect:
        break;
    }
    return BridgeMode::localDirect;
}

// Builds a whole new view from the bot, the live copy and the form, then compares it with the last
// one. Returns true when the view or either tone changed, which is what lets updateState() skip
// the signal.
bool OrvaneBotDetailController::refreshPageView()
{
    const OrvaneBot live = liveBot();
    const bool direct = m_bot.bridgeMode == BotBridgeMode::localDirect;
    const bool localBridge = m_bot.bridgeMode == BotBridgeMode::localBridge;
    // On-device setup counts as complete only with a credential in memory that itself reports a
    // full configuration; until the store has been read it is incomplete.
    const bool complete =
        live.bridgeMode == BotBridgeMode::localDirect && m_directCredential && m_directCredential->hasCompleteConfig();
    const DetailView dv{m_appOnline, live, complete};
    const DetailStatus status = detailStatus(dv);
    const bool hosted = showHostedSections(m_bot, live, m_byokSupported, m_form.hostingEnabled);
    BotDetailPageView v;
    // The title follows the typing: " Ada " shows as "Ada", while a name of blanks only falls back
    // to the saved one.
    const QString typedName = m_form.name.trimmed();
    v.title = typedName.isEmpty() ? m_bot.name : typedName;
    v.botId = m_bot.id;
    v.statusLabel = status.label;
    v.hint = recoveryHint(dv);
    // True also for a bot that has hosted configuration but currently runs in another mode.
    const bool liveHosted = live.bridgeMode == BotBridgeMode::hostedByok || hasHostedConfig(live);
    v.enableTitle = liveHosted ? QStringLiteral("启用云端 Bot") : QStringLiteral("启用 Bot");
    v.botEnabled = live.isEffectivelyEnabled();
    const bool awaiting = awaitingConnection(dv);
    v.switchMuted = awaiting || !m_appOnline;
    v.appOnline = m_appOnline;
    v.botOnline = m_appOnline && live.online;
    v.avatarPreset = m_form.avatarPreset.value_or(QString());
    v.customAvatar = v.avatarPreset.startsWith(QLatin1String("image:"));
    // Offered only to bots that could still become hosted: the server supports it, the bot runs
    // neither on this device nor over a local bridge, and it has no hosted setup yet.
    v.showHostingSwitch = m_byokSupported && !direct && !localBridge && !liveHosted;
    v.showHostedSections = hosted;
    v.showModelRows = showModelRows(m_bot, hosted);
    v.modelTitle = localBridge ? QStringLiteral("本地遥控绑定") : QStringLiteral("模型连接");
    v.modelKey = localBridge ? QStringLiteral("bot-detail-local-bridge-info") : QStringLiteral("bot-detail-open-model");
    v.modelSummary = modelSummary(m_bot, m_form, complete);
    v.personaSummary = personaSummary(m_form);
    v.paramsSummary = paramsSummary(m_bot, m_form);
    v.showBehavior = !direct;
    v.behaviorSummary = behaviorSummary(m_form, hosted);
    v.showDuties = !m_bot.isSoloOnly();
    v.dutiesSummary = dutiesSummary(m_form);
    v.anyDuty = !m_form.duties.isEmpty();
    v.capabilitiesSummary = capabilitiesSummary(m_bot, m_form);
    v.anyToolCategory = !m_form.toolCategories.isEmpty();
    // Waits for directCredentialLoaded, so the row does not flash up while the store is still
    // being read.
    v.showMissingKeyRow = direct && m_form.directCredentialLoaded && !complete;
    v.showResetContext = live.bridgeMode != BotBridgeMode::localDirect || m_form.hasDirectCredential;
    // Only the prefix is shown here; the full token appears once, through tokenIssued.
    v.tokenValue = m_bot.tokenPrefix + QStringLiteral("…");
    v.showClearByok = m_byokSupported && !localBridge && hasHostedConfig(m_bot);
    v.showDisableExplicit = live.status == OrvaneBotStatus::active && awaiting;
    v.justSaved = m_justSaved;
    v.error = m_error;
    v.clearTextKeyNotice = m_keyInClearText;
    v.changed = m_changed;
    const Tone statusTone = toneOf(status.tone);
    // Warning for an on-device bot whose loaded credential is incomplete, success for a local
    // bridge, accent for the rest.
    const Tone modelTone = direct && m_form.directCredentialLoaded && !complete ? Tone::warning
                           : localBridge                                        ? Tone::success
                                                                                : Tone::accent;
    // The tones are kept outside the view struct, so they need their own comparison or a change of
    // colour alone would go unnoticed.
    const bool changed = v != m_view || statusTone != m_statusTone || modelTone != m_modelTone;
    m_view = v;
    m_statusTone = statusTone;
    m_modelTone = modelTone;
    return changed;
}

// ---- the form ----

void OrvaneBotDetailController::setText(Field field, const QString &text)
{
    edit(field, text);
}

void OrvaneBotDetailController::setFlag(Field field, bool on)
{
    edit(field, on);
}

void OrvaneBotDetailController::setNumber(Field field, double value)
{
    edit(field, value);
}

// The common path of setText(), setFlag() and setNumber(). Edits are dropped while m_saving is
// busy, so the form cannot shift under a running operation, and the hosting switch is also refused
// offline.
void OrvaneBotDetailController::edit(Field field, const QVariant &value)
{
    if (m_saving.busy() || (field == Field::HostingEnabled && !m_appOnline))
        return;
    const BotDetailEditEffect effect = applyDetailEdit(m_form, m_bot.bridgeMode, field, value);
    if (!effect.applied)
        return;
    // Results fetched with the former connection settings no longer match the form, so they are
    // discarded before the view is published.
    if (effect.hostedConnectionStale)
        m_connection.resetHostedResults();
    updateState();
}

void OrvaneBotDetailController::importCharacterCard(const charactercards::CharacterCardImportPayload &payload)
{
    if (m_saving.busy())
        return;
    // A description the user already has is kept; an empty or blank one takes the card's, cut to
    // 200 characters, so a text of 250 loses its last 50. The system prompt below is replaced in
    // either case.
    if (m_form.description.trimmed().isEmpty() && !payload.description.isEmpty())
        m_form.description = payload.description.left(200);
    m_form.systemPrompt = payload.systemPrompt;
    updateState();
}

// Supplies the title, the explanation and the button text for an operation that needs consent. It
// only reads state; the operation itself is started by its own method.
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
        // The on-device text differs because resetTask() clears a local session there as well as
        // the server's memory.
        return {QStringLiteral("清空「") + name + QStringLiteral("」对话记忆？"),
                liveBot().bridgeMode == BotBridgeMode::localDirect
                    ? QStringLiteral("将清除本机保存的端侧对话上下文，并同步服务端记忆纪元。大厅历史消息不受影响。")
                    : QStringLiteral("清空后将遗忘此前所有会话上下文，下次唤醒时重新开始。大厅历史消息不受影响。"),
                QStringLiteral("确认清空")};
    // Removal breaks out to the final return, which therefore serves as the answer for it.
    case Operation::Remove:
        break;
    }
    return {QStringLiteral("移除「") + name + QStringLiteral("」？"),
            QStringLiteral("移除后令牌与模型配置将永久失效，历史消息与记录会保留。"), QStringLiteral("确认移除")};
}

// ---- the operations ----

void OrvaneBotDetailController::fail(const QString &message)
{
    // The message is published before the throw, so the page shows it as well as whoever receives
    // the exception. This never returns, and saveTask() relies on that to stop at a failed check.
    m_error = message;
    updateState();
    throw formError(message);
}

void OrvaneBotDetailController::invalidateSpace(bool runtime)
{
    // The space's detail is refreshed after each kind of write that calls this; the runtime list
    // only on request, for changes to status, mode or token.
    ref().invalidate(orvaneDetailProvider(m_orvaneId));
    if (runtime)
        ref().invalidate(orvaneBotsRuntimeProvider(m_orvaneId));
}

// Takes the server's answer as the new base and marks the page as changed, a mark that is not
// taken back here. It does not publish: callers first adjust the form and then call updateState().
void OrvaneBotDetailController::afterWrite(const OrvaneBot &bot)
{
    m_bot = bot;
    m_changed = true;
}

// With confirmRotation false, a save that would need a new token only raises the question and
// ends; a second call with true lets it go on.
bool OrvaneBotDetailController::saveAll(bool confirmRotation)
{
    if (!m_appOnline)
        return false;
    return runAction(m_saving, this, &OrvaneBotDetailController::saveTask, confirmRotation);
}

// Saves in a fixed order: check the form, settle key and token for an on-device bot, update the
// settings, store the credential, then write the hosted configuration. Whatever can be refused
// locally is refused before the first write.
QCoro::Task<> OrvaneBotDetailController::saveTask(bool confirmRotation)
{
    QPointer<OrvaneBotDetailController> self(this);
    const OrvaneBot live = liveBot();
    // The plan holds the finished requests along with any error, so a form that fails its checks
    // sends nothing to the server.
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
        // An absent entry becomes nullopt, which is different from a failed read: that has already
        // thrown at the load.
        const std::optional<DirectCredential> mine =
            stored.contains(botId) ? std::optional<DirectCredential>(stored.value(botId)) : std::nullopt;
        // A typed key wins over the stored one. The form is emptied after each save, so an empty
        // field normally means "keep the stored key"; only when both are empty does the save fail.
        key = m_form.directApiKey.trimmed();
        if (key.isEmpty() && mine)
            key = mine->apiKey.trimmed();
        if (key.isEmpty())
            fail(QStringLiteral("请先填写 API Key 再保存端侧配置"));
        // The token is looked for in the store first, then among those issued earlier but not yet
        // stored. A rotation is needed only when both come up empty.
        token = mine ? mine->botToken : QString();
        if (token.isEmpty())
            token = unstored->tokens.value(botId);
        if (token.isEmpty() && !confirmRotation) {
            // Another device may hold the only token: ask before replacing it.
            emit rotationConfirmationNeeded(rotationQuestion);
            co_return;
        }
    }

    // Reached only once the checks have passed, so a refused or questioned save leaves the
    // previous "saved" mark alone.
    m_justSaved = false;
    m_error.clear();
    updateState();

    std::optional<OrvaneBot> patched;
    try {
        OrvaneBot latest = co_await repository->update(orvaneId, botId, plan.update);
        // Remembered at once: if a later step throws, the catch block can still take over what the
        // server has accepted.
        patched = latest;
        if (direct) {
            // With confirmRotation true but a token at hand, nothing is rotated; the consent alone
            // does not invalidate a working token.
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
            // Dropped only after the upsert has returned. If that throws, the entry stays and the
            // next save finds it in the lookup above instead of rotating again.
            unstored->tokens.remove(botId);
            if (self) {
                m_directCredential = c;
                m_form.hasDirectCredential = true;
                m_form.directCredentialLoaded = true;
                // The key now lives in the store; with the field empty, the next save falls back
                // to the stored one.
                m_form.directApiKey.clear();
            }
        }
        if (plan.byok) {
            // The last answer replaces latest, so m_bot ends up with the state after the hosted
            // write and not the one before it.
            latest = co_await repository->upsertByok(orvaneId, botId, *plan.byok);
            if (self) {
                m_form.apiKey.clear();
                m_form.connectionDirty = false;
            }
        }
        if (!self || !mounted())
            co_return;
        // A timer still running from an earlier save would otherwise end this save's mark too
        // soon.
        m_savedFlash->stop();
        afterWrite(latest);
        // The switch follows the server's answer: on only when the bot is hosted or has hosted
        // configuration and is also enabled. A hosted but disabled bot leaves it off.
        m_form.hostingEnabled = (latest.bridgeMode == BotBridgeMode::hostedByok || hasHostedConfig(latest)) &&
                                latest.isEffectivelyEnabled();
        m_justSaved = true;
        updateState();
        m_savedFlash->start();
        invalidateSpace(true);
    } catch (...) {
        // Kept in a variable because it is used three times: to sort out its type, to word the
        // message and to be thrown on.
        const std::exception_ptr failure = std::current_exception();
        if (self && mounted()) {
            // Thrown again only to tell the types apart. An ApiException is an expected answer and
            // is not logged; other exceptions are.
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
        // Thrown on even after the page shows the message, so that the action sees a failure and
        // not a success.
        std::rethrow_exception(failure);
    }
}

bool OrvaneBotDetailController::toggleStatus(bool enable)
{
    if (!m_appOnline)
        return false;
    return runAction(m_saving, this, &OrvaneBotDetailController::toggleTask, enable);
}

// Sends the status alone, so other edits in the form are neither saved nor lost by switching the
// bot on or off.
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
    // Only hosted bots have their hosting switch tied to the status; for the others the form's
    // value stays as it is.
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

// Deletes the hosted configuration on the server and only then sets the form back to defaults, so
// a failed call leaves the user's entries in place.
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
    // Has to follow the provider's reset, because the default address is derived from it.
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
    // No fixed note: rotateTask() sets its own for an on-device bot, and other bots get the token
    // dialog.
    m_saving.setSuccessNote(QString());
    return runAction(m_saving, this, &OrvaneBotDetailController::rotateTask);
}

// Rotates on the server first, since the new token comes from there. An on-device bot then writes
// it to the store without showing it; for other bots it is shown once.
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
    // A snapshot taken before the first suspension, used only if the store turns out to have no
    // entry for this bot. Blank address and model fall back to the provider's defaults.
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
        // Text that is not a number leaves the temperature unset: "0.7" gives 0.7, while "" or
        // "warm" gives none.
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
            // A stored credential is preferred and only its token and time change, so unsaved
            // edits in the form do not slip into the store through a rotation.
            DirectCredential c = stored.contains(botId) ? stored.value(botId) : fresh;
            c.botToken = created.token;
            c.updatedAt = nowUtc();
            // A missing key does not stop the write, because the token has to be kept anyway; it
            // only changes the closing note.
            keyMissing = c.apiKey.trimmed().isEmpty();
            co_await store->upsert(c);
            unstored->tokens.remove(botId);
            if (self) {
                m_directCredential = c;
                m_form.hasDirectCredential = true;
            }
        } catch (...) {
            // The server has already rotated, so its answer is taken over even though the local
            // write failed. The token stays in the unstored map, where saveTask() looks for it.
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

// True between a rotation and the successful write of its token, including after that write has
// failed.
bool OrvaneBotDetailController::holdsUnstoredToken() const
{
    return ref().read(unstoredBotTokensProvider)->tokens.contains(m_bot.id);
}

void OrvaneBotDetailController::tokenDialogClosed()
{
    // Resumes rotateTask(); without this signal m_saving would stay busy and edit() would go on
    // dropping input.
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
        // The local session goes first, so an unreachable server still leaves the device cleared.
        // If this step throws, the server is not asked at all.
        co_await store->forgetSession(live.id);
        std::optional<OrvaneBot> result;
        try {
            result = co_await repository->resetContext(m_orvaneId, live.id);
        } catch (const ApiException &e) {
            // Only a network failure is held back, to be reported after the page has been updated;
            // other errors leave at once.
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
        // Thrown last, so the change and the refreshed view stand while the user is told that the
        // server part has to be repeated.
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
    // The server goes first: if it refuses, the exception leaves here and the local credential is
    // still there for the bot.
    co_await repository->remove(m_orvaneId, botId);
    // Set before the local removal, so the page counts as changed even if that step throws.
    if (self)
        m_changed = true;
    // Works on locals only, so the credential is removed even when the page has been closed in the
    // meantime.
    if (direct)
        co_await store->remove(botId);
    if (!self || !mounted())
        co_return;
    invalidateSpace(false);
    emit removed();
}

bool OrvaneBotDetailController::uploadAvatar(const QString &croppedPath)
{
    // Avatar work runs in its own action but also respects m_saving, since both replace m_bot with
    // the server's answer.
    if (m_saving.busy() || m_avatar.busy() || croppedPath.isEmpty())
        return false;
    m_avatar.setSuccessNote(QStringLiteral("头像已更新"));
    return runAction(m_avatar, this, &OrvaneBotDetailController::uploadAvatarTask, croppedPath);
}

// The path is taken by value, because the coroutine's frame must own it across the suspensions.
QCoro::Task<> OrvaneBotDetailController::uploadAvatarTask(QString path)
{
    QPointer<OrvaneBotDetailController> self(this);
    m_error.clear();
    updateState();
    const std::shared_ptr<BotAvatarPreparer> preparer = ref().read(botAvatarPreparerProvider);
    const std::shared_ptr<BotRepository> repository = ref().read(botRepositoryProvider);
    const QString orvaneId = m_orvaneId;
    const QString botId = m_bot.id;
    // Preparation comes before any request, so an image that cannot be prepared sends nothing.
    const PreparedUpload upload = co_await preparer->prepare(path);
    const OrvaneBot result = co_await repository->uploadAvatar(orvaneId, botId, upload);
    if (!self || !mounted())
        co_return;
    afterWrite(result);
    // Of the form only the avatar is taken over; the user's other unsaved edits stay.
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

// Fills the on-device part of the form from the credential store after build(). With no entry for
// this bot the form keeps its values, and only the loaded flag and the clear-text notice are set.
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
        // The key itself is not copied into the form; it stays in m_directCredential, and
        // saveTask() reads it from the store when the field is empty.
        m_directCredential = c;
        m_form.hasDirectCredential = true;
        m_form.directProvider = c.provider;
        m_form.directBaseUrl = c.baseUrl;
        m_form.directModel = c.model;
        m_form.directReasoningEffort = c.reasoningEffort;
        m_form.directMaxOutputTokens = c.maxOutputTokens;
        // An unset temperature becomes an empty field and 0.7 becomes "0.7"; QString::number keeps
        // six significant digits.
        m_form.directTemperature = c.temperature ? QString::number(*c.temperature) : QString();
        m_form.directContextWindowOverride = c.contextWindowOverride;
        m_form.directApiDeclaredContextWindow = c.apiDeclaredContextWindow;
    }
    updateState();
}

} // namespace orvane::botconfig
