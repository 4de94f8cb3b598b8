/*
 * Drives the model connection part of a bot's detail page, for both the hosted provider and the
 * direct one that keeps its key on this device. User actions write into the page's form or into
 * result members held here, then call the page's updateState(). refresh() turns the form, the bot
 * and those results into one view value and reports whether it differs from the last. Network work
 * runs as coroutines started through runQuietAction(), and after each wait they check that this
 * object and the page still exist before touching either. The picker task sits on top of the two
 * fetch tasks: it awaits one when its list is empty and then asks for the picker to be shown.
 */
#include "features/bot_config/application/bot_detail_connection_controller.h"

#include "core/errors/api_exception.h"
#include "features/bot_config/application/orvane_bot_detail_controller.h"
#include "features/bot_config/domain/connection_snippets.h"
#include "features/bot_config/domain/create_bot_form.h"
#include "features/bots/api/bot_repository.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_context.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>

namespace orvane::botconfig {

using namespace bots;

namespace {

// The match is exact and case-sensitive. "codex" gives "Codex", while an unlisted name such as
// "foo" is shown in capitals as "FOO". An engine that is not set gets its own text, but a set and
// empty string falls through to the last line and gives an empty label.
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

// The suffix tells where the window size came from: set by hand, declared by the interface, or,
// for any other source, found automatically. No result at all means the window is unknown, and no
// size is shown.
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

} // namespace

// A change of a busy flag reaches the view only through the page's update. m_pickingModel is not
// connected because refresh() reads nothing from it.
BotDetailConnectionController::BotDetailConnectionController(OrvaneBotDetailController *page) : m_page(page)
{
    // The sections' busy flags are part of the view.
    for (ActionState *state : {&m_fetchingModels, &m_testingConnection, &m_fetchingDirectModels})
        connect(state, &ActionState::busyChanged, m_page, &OrvaneBotDetailController::updateState);
}

BotDetailConnectionController::~BotDetailConnectionController() = default;

// Returns a reference into the page's own form, not a copy, so a write through it is an edit of
// the page even when made from a const method.
BotDetailForm &BotDetailConnectionController::form() const
{
    return m_page->m_form;
}

// Builds a whole new view and swaps it in only when it differs. It emits nothing itself; the
// caller acts on the returned bool. A new input must be read here, or a change to it will not show
// up in the view.
bool BotDetailConnectionController::refresh()
{
    const BotDetailForm &f = form();
    const OrvaneBot &bot = m_page->m_bot;
    BotDetailConnectionView v;
    v.providerLabel = byokProviderLabel(f.provider);
    v.apiKeyHint = byokProviderKeyHint(f.provider);
    v.savedKeyMask = bot.byok ? bot.byok->apiKeyMask : QString();
    v.defaultBaseUrl = byokProviderDefaultBaseUrl(f.provider);
    v.fetchingModels = m_fetchingModels.busy();
    v.modelsMessage = m_modelsMessage;
    v.modelsVerified = m_modelsVerified;
    v.modelCount = static_cast<int>(m_modelOptions.size());
    v.testingConnection = m_testingConnection.busy();
    v.connectionTestMessage = m_connectionTestMessage;
    v.connectionTestOk = m_connectionTestOk;
    // Zero stands for "no window known" in the view. This is the value kept with the chosen model
    // alone; windowStatus below also takes the manual override into account.
    v.resolvedContextWindow = static_cast<int>(f.resolvedContextWindow.value_or(0));
    for (BotByokProvider p : allByokProviders())
        v.providers.append(QVariantMap{{QStringLiteral("key"), byokProviderWire(p)},
                                       {QStringLiteral("title"), byokProviderLabel(p)},
                                       {QStringLiteral("subtitle"), byokProviderProtocolNote(p)},
                                       {QStringLiteral("selected"), p == f.provider}});
    for (localdirect::LocalDirectProvider p : localdirect::allLocalDirectProviders()) {
        // The form holds the direct provider as its wire id, while the hosted provider is an enum
        // value, so this comparison is between strings. If no id matches, the label, default
        // address, default model and key hint below keep their initial values.
        const bool chosen = localdirect::providerWireId(p) == f.directProvider;
        v.directProviders.append(QVariantMap{{QStringLiteral("key"), localdirect::providerWireId(p)},
                                             {QStringLiteral("title"), localdirect::providerLabel(p)},
                                             {QStringLiteral("subtitle"), localdirect::providerSubtitle(p)},
                                             {QStringLiteral("selected"), chosen}});
        if (chosen) {
            v.directProviderLabel = localdirect::providerLabel(p);
            v.directDefaultBaseUrl = localdirect::providerDefaultBaseUrl(p);
            v.directDefaultModel = localdirect::providerDefaultModel(p);
            v.directKeyHint = localdirect::providerKeyHint(p);
        }
    }
    v.directApiDeclaredContextWindow = static_cast<int>(f.directApiDeclaredContextWindow.value_or(0));
    v.fetchingDirectModels = m_fetchingDirectModels.busy();
    v.directModelsMessage = m_directModelsMessage;
    v.directModelsVerified = m_directModelsVerified;
    v.localEngineLabel = engineLabel(bot.localEngine);
    v.workspaceAlias = bot.localWorkspaceAlias.value_or(QStringLiteral("未指定"));
    v.workspacePath = bot.localWorkspacePath.value_or(QString());
    // For the other bridge modes the command and its copy label keep their initial values.
    if (bot.bridgeMode == BotBridgeMode::localBridge) {
        // The token is shown only by the dialog after a rotation.
        const QString token = QStringLiteral("<请轮换令牌生成>");
        v.connectCommand = buildLocalBridgeConnectCommand(m_page->m_apiBase, token);
        v.connectCopyLabel = isUsableBotToken(token) ? QStringLiteral("复制命令") : QStringLiteral("复制模板");
    }
    const QString chosenModel = f.selectedModel.value_or(QString()).trimmed();
    // An empty result means no window could be settled from the model, the manual override and the
    // size kept with the choice. Both windowStatus and windowResolved come from this one result,
    // so they cannot disagree.
    const auto hostedWindow =
        localdirect::resolveContextWindowStrict(chosenModel, f.contextWindowOverride, f.resolvedContextWindow);
    v.windowStatus = contextWindowStatus(hostedWindow);
    v.windowResolved = hostedWindow.has_value();
    v.modelSelected = !chosenModel.isEmpty();
    // Three cases in order: with "m1" chosen the row shows "m1"; with nothing chosen and no list
    // it asks for a fetch first; with nothing chosen but a list present it asks for a choice.
    v.modelRowValue = v.modelSelected            ? chosenModel
                      : m_modelOptions.isEmpty() ? QStringLiteral("先拉取模型")
                                                 : QStringLiteral("请选择");
    // The manual size selector appears only when a model is chosen and its window is still
    // unknown. Without a model there is nothing to size.
    v.showHostedWindowSelector = v.modelSelected && !v.windowResolved;
    const QString typedModel = f.directModel.trimmed();
    // With a blank model box the window is worked out for the provider's default model. The form
    // is not changed by this; the box stays blank.
    const auto directWindow = localdirect::resolveContextWindowStrict(
        typedModel.isEmpty() ? directProviderDefaultModel(f.directProvider) : typedModel, f.directContextWindowOverride,
        f.directApiDeclaredContextWindow);
    v.directWindowStatus = contextWindowStatus(directWindow);
    v.directWindowResolved = directWindow.has_value();
    const std::optional<DirectCredential> &kept = m_page->m_directCredential;
    // Only the masked form of the key goes into the view. A credential whose key is blank counts
    // as no key and gives an empty mask.
    v.directKeyMask = kept && !kept->apiKey.trimmed().isEmpty() ? kept->maskedKey() : QString();
    if (v == m_view)
        return false;
    m_view = v;
    return true;
}

void BotDetailConnectionController::toggleManualFallback()
{
    // Also offline and while saving: it only shows the manual set-up.
    form().showManualFallback = !form().showManualFallback;
    m_page->updateState();
}

// Drops what was learned from the previous provider, so that its models, window and test result
// are not shown for the new one. It does not update the page; the caller does so once its own
// edits are complete.
void BotDetailConnectionController::resetHostedResults()
{
    m_modelOptions.clear();
    form().selectedModel.reset();
    form().resolvedContextWindow.reset();
    m_modelsMessage.clear();
    m_connectionTestMessage.clear();
    m_modelsVerified = false;
    m_connectionTestOk = false;
    // The model must be fetched and chosen again before a save.
    form().connectionDirty = true;
}

void BotDetailConnectionController::selectProvider(const QString &wire)
{
    if (!m_page->editable())
        return;
    // Stays empty when the wire name matches no provider, and the call is then ignored, as is
    // choosing the current provider again.
    std::optional<BotByokProvider> next;
    for (BotByokProvider p : allByokProviders())
        if (byokProviderWire(p) == wire)
            next = p;
    if (!next || *next == form().provider)
        return;
    // Must be read before the provider is overwritten below. It is how an untouched default is
    // told apart from an address the user typed.
    const QString oldDefault = byokProviderDefaultBaseUrl(form().provider);
    const QString endpoint = form().baseUrl.trimmed();
    form().provider = *next;
    // An endpoint the user typed stays.
    if (endpoint.isEmpty() || endpoint == oldDefault)
        form().baseUrl = byokProviderDefaultBaseUrl(*next);
    // Each switch sets this anew: on for deepseek, off for the other providers, whatever it was
    // before.
    form().webSearchEnabled = *next == BotByokProvider::deepseek;
    resetHostedResults();
    m_page->updateState();
}

// Returns false without starting anything when the page cannot be edited. The work is in a
// separate task because modelPickerTask() awaits it too.
bool BotDetailConnectionController::fetchModels()
{
    if (!m_page->editable())
        return false;
    return runQuietAction(m_fetchingModels, this, &BotDetailConnectionController::fetchModelsTask);
}

QCoro::Task<> BotDetailConnectionController::fetchModelsTask()
{
    // The coroutine can outlive this object. The pointer turns null when the object is destroyed,
    // which the check after the wait relies on.
    QPointer<BotDetailConnectionController> self(this);
    const QString endpoint = form().baseUrl.trimmed();
    const QString key = form().apiKey.trimmed();
    // Both input checks end the task before anything is sent. They mark the list as unverified but
    // leave the fetched models and the current choice alone.
    if (!isHttpsUrl(endpoint)) {
        m_modelsVerified = false;
        m_modelsMessage = QStringLiteral("接口地址必须以 https:// 开头");
        m_page->updateState();
        co_return;
    }
    // With a hosted configuration the service uses the key it keeps.
    if (key.isEmpty() && !hasHostedConfig(m_page->m_bot)) {
        m_modelsVerified = false;
        m_modelsMessage = QStringLiteral("请先填写 API Key");
        m_page->updateState();
        co_return;
    }
    // Old messages are cleared and published before the wait, so the page does not show an earlier
    // outcome while the request is running.
    m_modelsMessage.clear();
    m_connectionTestMessage.clear();
    m_page->m_error.clear();
    m_page->updateState();
    // The local shared pointer keeps the repository alive for the whole wait.
    const std::shared_ptr<BotRepository> repository = m_page->ref().read(botRepositoryProvider);
    // A blank key is sent as "no key" and not as an empty string, which keeps it distinct from a
    // key the user entered.
    const std::optional<QString> sentKey = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
    std::optional<FetchByokModelsResult> reply;
    QString failure;
    try {
        reply = co_await repository->fetchByokModels(m_page->m_orvaneId, form().provider, endpoint, sentKey,
                                                     std::optional<QString>(m_page->m_bot.id));
    } catch (...) {
        // The text has to be taken inside the handler, while current_exception() still refers to
        // the error. It goes into a local, because members may be touched only after the check
        // that follows.
        failure = ActionFeedback::userMessage(std::current_exception());
    }
    // The test of self must come first: m_page is a member of this object and cannot be read once
    // the object is gone.
    if (!self || !m_page->mounted())
        co_return;
    if (!reply) {
        // The list and the choice stay as they were.
        m_modelsVerified = false;
        m_modelsMessage = failure;
    } else if (reply->ok && !reply->models.isEmpty()) {
        m_modelOptions = reply->models;
        const QString chosen = form().selectedModel.value_or(QString());
        // Keeps the user's model if the new list still has it, otherwise takes the first. With "b"
        // chosen and a list of a, b, c, the choice stays "b"; with "x" chosen it becomes "a". The
        // window is copied from the same entry, so the two always match here.
        std::optional<ByokModelOption> keep;
        for (const ByokModelOption &m : m_modelOptions)
            if (!chosen.isEmpty() && m.id == chosen)
                keep = m;
        const ByokModelOption picked = keep ? *keep : m_modelOptions.first();
        form().selectedModel = picked.id;
        form().resolvedContextWindow = picked.contextWindow;
        m_modelsVerified = true;
        m_modelsMessage = QStringLiteral("验证通过，共 %1 个模型").arg(m_modelOptions.size());
        // The list was fetched and a model from it is selected, which lifts the mark set by
        // resetHostedResults().
        form().connectionDirty = false;
    } else {
        // A refusal or an empty list drops the old models, unlike a thrown error. The model in the
        // form is not touched, and the next request for the picker will fetch again because the
        // list is empty.
        m_modelOptions.clear();
        m_modelsVerified = false;
        m_modelsMessage =
            reply->message.value_or(QString()).isEmpty() ? QStringLiteral("未能拉取模型列表") : *reply->message;
    }
    m_page->updateState();
}

// Both pickers share m_pickingModel and one task; the last argument picks the hosted list (false)
// or the direct one (true).
bool BotDetailConnectionController::requestModelPicker()
{
    return runQuietAction(m_pickingModel, this, &BotDetailConnectionController::modelPickerTask, false);
}

bool BotDetailConnectionController::requestDirectModelPicker()
{
    return runQuietAction(m_pickingModel, this, &BotDetailConnectionController::modelPickerTask, true);
}

// Shows the picker at once when a list is already held, without fetching it again. Otherwise it
// waits for the matching fetch and goes on only if that brought models.
QCoro::Task<> BotDetailConnectionController::modelPickerTask(bool direct)
{
    QPointer<BotDetailConnectionController> self(this);
    const bool empty = direct ? m_directModelOptions.isEmpty() : m_modelOptions.isEmpty();
    if (empty) {
        if (direct)
            co_await fetchDirectModelsTask();
        else
            co_await fetchModelsTask();
        if (!self || !m_page->mounted())
            co_return;
        // Nothing is reported here, since the fetch task has already set its own message for the
        // page.
        if (direct ? m_directModelOptions.isEmpty() : m_modelOptions.isEmpty())
            co_return;
    }
    // The current model is read after the fetch, which may have just chosen one. With an empty
    // form and a list of a, b, the hosted signal carries "a".
    emit modelPickerRequested(direct, direct ? form().directModel.trimmed() : form().selectedModel.value_or(QString()));
}

void BotDetailConnectionController::pickModel(const QString &id)
{
    if (!m_page->editable())
        return;
    if (id.isEmpty())
        return;
    form().selectedModel = id;
    // Cleared before the search, so that an id missing from the list does not inherit the previous
    // model's window.
    form().resolvedContextWindow.reset();
    for (const ByokModelOption &m : m_modelOptions)
        if (m.id == id)
            form().resolvedContextWindow = m.contextWindow;
    // The last test was made with the previous model and says nothing about this one.
    m_connectionTestMessage.clear();
    m_connectionTestOk = false;
    m_page->updateState();
}

bool BotDetailConnectionController::testConnection()
{
    if (!m_page->editable())
        return false;
    return runQuietAction(m_testingConnection, this, &BotDetailConnectionController::testConnectionTask);
}

// Tests the values now in the form, saved or not. A model is required, and its absence is reported
// without a request.
QCoro::Task<> BotDetailConnectionController::testConnectionTask()
{
    QPointer<BotDetailConnectionController> self(this);
    const QString model = form().selectedModel.value_or(QString()).trimmed();
    if (model.isEmpty()) {
        m_connectionTestOk = false;
        m_connectionTestMessage = QStringLiteral("请先验证并选择模型");
        m_page->updateState();
        co_return;
    }
    m_connectionTestMessage.clear();
    m_page->updateState();
    const std::shared_ptr<BotRepository> repository = m_page->ref().read(botRepositoryProvider);
    const QString key = form().apiKey.trimmed();
    const std::optional<QString> sentKey = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
    std::optional<TestByokConnectionResult> reply;
    QString failure;
    try {
        reply = co_await repository->testByokConnection(m_page->m_orvaneId, form().provider, form().baseUrl.trimmed(),
                                                        model, sentKey, std::optional<QString>(m_page->m_bot.id));
    } catch (...) {
        failure = ActionFeedback::userMessage(std::current_exception());
    }
    if (!self || !m_page->mounted())
        co_return;
    if (!reply) {
        m_connectionTestOk = false;
        m_connectionTestMessage = failure;
    } else {
        // A reply that says "not ok" is an answer, not an exception, so it is handled apart from
        // the failure above. Success shows the time taken, for example "连接正常 · 120ms"; a failure
        // shows the service's message, or a general text if that is missing or empty.
        m_connectionTestOk = reply->ok;
        m_connectionTestMessage = reply->ok ? QStringLiteral("连接正常 · %1ms").arg(reply->latencyMs)
                                  : reply->message.value_or(QString()).isEmpty() ? QStringLiteral("连接测试失败")
                                                                                 : *reply->message;
    }
    m_page->updateState();
}

void BotDetailConnectionController::selectDirectProvider(const QString &wire)
{
    if (!m_page->editable())
        return;
    if (wire == form().directProvider)
        return;
    // An id that is not in the provider list is ignored, so the form never takes an unknown
    // provider from this call.
    bool known = false;
    for (localdirect::LocalDirectProvider p : localdirect::allLocalDirectProviders())
        known = known || localdirect::providerWireId(p) == wire;
    if (!known)
        return;
    // Both defaults belong to the provider being left and must be read before directProvider
    // changes. A box that is blank or still holds the old default moves to the new default; other
    // text is kept.
    const QString oldBase = directProviderDefaultBaseUrl(form().directProvider);
    const QString oldModel = directProviderDefaultModel(form().directProvider);
    const QString endpoint = form().directBaseUrl.trimmed();
    const QString model = form().directModel.trimmed();
    form().directProvider = wire;
    if (endpoint.isEmpty() || endpoint == oldBase)
        form().directBaseUrl = directProviderDefaultBaseUrl(wire);
    // A model the user typed or picked stays.
    if (model.isEmpty() || model == oldModel)
        form().directModel = directProviderDefaultModel(wire);
    // The list, the declared window and the message came from the previous provider. An empty list
    // also makes the next picker request fetch anew.
    m_directModelOptions.clear();
    form().directApiDeclaredContextWindow.reset();
    m_directModelsMessage.clear();
    m_directModelsVerified = false;
    m_page->updateState();
}

bool BotDetailConnectionController::fetchDirectModels()
{
    if (!m_page->editable())
        return false;
    return runQuietAction(m_fetchingDirectModels, this, &BotDetailConnectionController::fetchDirectModelsTask);
}

// Uses the key typed in the form first, then the one stored for this bot, and stops with a message
// if both are blank. There are two waits, so the check for a destroyed object is made twice.
QCoro::Task<> BotDetailConnectionController::fetchDirectModelsTask()
{
    QPointer<BotDetailConnectionController> self(this);
    QString key = form().directApiKey.trimmed();
    if (key.isEmpty()) {
        // The key kept on this device for the bot (read again: it may have
        // loaded since the page opened).
        const std::shared_ptr<DirectCredentialStore> store = m_page->ref().read(directCredentialStoreProvider);
        QHash<QString, DirectCredential> stored;
        try {
            stored = co_await store->load();
        } catch (...) {
            // A store that cannot be read counts as holding no key, so the user is asked to enter
            // one instead of seeing a storage error.
            stored.clear();
        }
        if (!self || !m_page->mounted())
            co_return;
        // With no entry for this bot, value() gives a default credential, and the blank key test
        // below then applies.
        key = stored.value(m_page->m_bot.id).apiKey.trimmed();
    }
    if (key.isEmpty()) {
        m_directModelsVerified = false;
        m_directModelsMessage = QStringLiteral("请先填写 API Key");
        m_page->updateState();
        co_return;
    }
    m_directModelsMessage.clear();
    m_page->updateState();
    // Turns the form's wire id back into the enum value the client takes. This starting value is
    // used only if no id matches.
    localdirect::LocalDirectProvider provider = localdirect::LocalDirectProvider::deepseek;
    for (localdirect::LocalDirectProvider p : localdirect::allLocalDirectProviders())
        if (localdirect::providerWireId(p) == form().directProvider)
            provider = p;
    const std::shared_ptr<localdirect::LocalDirectLlmClient> client =
        m_page->ref().read(localdirect::localDirectLlmClientProvider);
    std::optional<QList<localdirect::LocalDirectModelOption>> options;
    QString failure;
    try {
        options = co_await client->fetchModelOptions(key, form().directBaseUrl.trimmed(), provider);
    } catch (const localdirect::LocalDirectLlmError &e) {
        failure = e.message();
    } catch (const ApiException &e) {
        failure = e.userMessage();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = ActionFeedback::userMessage(std::current_exception());
    }
    if (!self || !m_page->mounted())
        co_return;
    if (!options || options->isEmpty()) {
        // The list and the model text stay as they were.
        m_directModelsVerified = false;
        // A call that succeeds with no models leaves the failure text empty, so the general
        // message is shown; a call that threw shows its own reason.
        m_directModelsMessage = failure.isEmpty() ? QStringLiteral("未能拉取模型列表") : failure;
        m_page->updateState();
        co_return;
    }
    m_directModelOptions = *options;
    const QString model = form().directModel.trimmed();
    // Looks for the model named in the form. With "m2" there and a list of m1, m2, the text stays
    // and the window of m2 is taken. With "x" there, the text is replaced by "m1", the first
    // entry, along with its window.
    std::optional<localdirect::LocalDirectModelOption> named;
    for (const localdirect::LocalDirectModelOption &o : m_directModelOptions)
        if (o.id == model)
            named = o;
    if (!named) {
        named = m_directModelOptions.first();
        form().directModel = named->id;
    }
    form().directApiDeclaredContextWindow = named->contextWindow;
    m_directModelsVerified = true;
    m_directModelsMessage = QStringLiteral("已拉取 %1 个模型").arg(m_directModelOptions.size());
    m_page->updateState();
}

void BotDetailConnectionController::pickDirectModel(const QString &id)
{
    if (!m_page->editable())
        return;
    if (id.isEmpty())
        return;
    form().directModel = id;
    // As in pickModel(), the old window goes first, so an id outside the list ends with no
    // declared window.
    form().directApiDeclaredContextWindow.reset();
    for (const localdirect::LocalDirectModelOption &o : m_directModelOptions)
        if (o.id == id)
            form().directApiDeclaredContextWindow = o.contextWindow;
    m_page->updateState();
}

// Builds the rows for the picker that modelPickerRequested() asks for, from the list held now. It
// does not fetch, so the result is empty until a fetch has succeeded.
QVariantList BotDetailConnectionController::modelPickerOptions(bool direct) const
{
    QVariantList out;
    // A model without a display name is labelled by its id, and the size is added to the
    // description only when known. The value is the bare id, the same string pickModel() and
    // pickDirectModel() compare; the prefixed key serves only to identify the row.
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

// Both lists have rows of the same shape. The value is the wire id that selectProvider() or
// selectDirectProvider() matches against, so it must stay free of the prefix used in the key.
QVariantList BotDetailConnectionController::providerOptions(bool direct) const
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

} // namespace orvane::botconfig
