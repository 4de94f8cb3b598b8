/*
 * Fetches model lists, tests the connection and keeps the model choice for the new-bot page, in
 * two parallel sets of form fields: hosted, answered by the bot repository, and on-device,
 * answered by a LocalDirectModelLister. Each request checks its input, raises a busy flag, waits,
 * makes sure the controller still exists and then writes the outcome in one form update. The
 * public starters run these tasks detached, so results and failures are seen in the form. The
 * picker functions read whichever list the current mode uses, and opening the picker fetches that
 * list first if it is empty.
 */
#include "features/bot_config/application/create_bot_connection_controller.h"

#include "features/bot_config/application/create_bot_page_controller.h"
#include "features/bot_config/domain/bot_detail_rules.h"
#include "features/bots/api/bot_repository.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"

#include <QPointer>

namespace orvane::botconfig {

using bots::BotByokProvider;

namespace {

// The on-device model client's list, as the pickers take it. The key goes to
// the provider only, never to the service.
QCoro::Task<QList<bots::ByokModelOption>> listWithClient(std::shared_ptr<localdirect::LocalDirectLlmClient> client,
                                                         QString apiKey, QString baseUrl, LocalDirectProvider provider)
{
    // The parameters are taken by value, so the client and the texts live in the coroutine's frame
    // until the answer arrives.
    const QList<localdirect::LocalDirectModelOption> options =
        co_await client->fetchModelOptions(apiKey, baseUrl, provider);
    QList<bots::ByokModelOption> out;
    out.reserve(options.size());
    for (const localdirect::LocalDirectModelOption &o : options)
        out.append({o.id, o.displayName, o.contextWindow});
    co_return out;
}

} // namespace

// Forgets what was learned from one provider: the models, the choice, its context window, the
// messages and both success flags. The address and key stay, as they are input and not results.
void resetCreateHostedResults(CreateBotForm &f)
{
    f.modelOptions.clear();
    f.selectedModel.reset();
    f.resolvedContextWindow.reset();
    f.modelsMessage.reset();
    f.connectionTestMessage.reset();
    f.modelsVerified = false;
    f.connectionTestOk = false;
}

const Provider<LocalDirectModelLister> localDirectModelListerProvider{
    "localDirectModelLister", [](Ref &ref) {
        std::shared_ptr<localdirect::LocalDirectLlmClient> client = ref.read(localdirect::localDirectLlmClientProvider);
        return std::make_shared<LocalDirectModelLister>(
            [client](QString apiKey, QString baseUrl, LocalDirectProvider provider) {
                // The lambda is not a coroutine itself; it hands a copy of the client to
                // listWithClient(). The returned task therefore does not depend on the lambda's
                // captures staying alive.
                return listWithClient(client, std::move(apiKey), std::move(baseUrl), provider);
            });
    }};

CreateBotConnectionController::CreateBotConnectionController(CreateOrvaneBotPageController *page) : m_page(page) {}

CreateBotConnectionController::~CreateBotConnectionController() = default;

void CreateBotConnectionController::selectProvider(int providerIndex)
{
    const auto all = bots::allByokProviders();
    // The index is a place in allByokProviders(). Choosing the current provider again does
    // nothing, so its fetched models and test result survive.
    if (providerIndex < 0 || providerIndex >= all.size() || all[providerIndex] == m_page->m_form.provider)
        return;
    m_page->update([&](CreateBotForm &f) {
        const BotByokProvider next = all[providerIndex];
        const QString url = f.baseUrl.trimmed();
        // The address follows the provider only while it is blank or still the old provider's
        // default; a custom address is kept. This must run before f.provider changes, because it
        // compares with the old default.
        if (url.isEmpty() || url == bots::byokProviderDefaultBaseUrl(f.provider))
            f.baseUrl = bots::byokProviderDefaultBaseUrl(next);
        f.provider = next;
        // Web search is set anew on every change of provider: on for deepseek, off for the others,
        // whatever it was before.
        f.webSearchEnabled = next == BotByokProvider::deepseek;
        resetCreateHostedResults(f);
    });
}

void CreateBotConnectionController::fetchModels()
{
    spawnDetached(this, fetchModelsTask(), "fetch hosted models");
}

QCoro::Task<> CreateBotConnectionController::fetchModelsTask()
{
    const QString url = m_page->m_form.baseUrl.trimmed();
    const QString key = m_page->m_form.apiKey.trimmed();
    // The address is checked before the key, so with both unusable the address message is shown.
    // Either refusal returns before the busy flag is raised and sends nothing.
    if (!isHttpsUrl(url)) {
        m_page->update([](CreateBotForm &f) {
            f.modelsVerified = false;
            f.modelsMessage = QStringLiteral("接口地址必须以 https:// 开头");
        });
        co_return;
    }
    if (key.isEmpty()) {
        m_page->update([](CreateBotForm &f) {
            f.modelsVerified = false;
            f.modelsMessage = QStringLiteral("请先填写 API Key");
        });
        co_return;
    }
    // The earlier model list stays in place during the request; only the old messages and the
    // form's general error are cleared.
    m_page->update([](CreateBotForm &f) {
        f.fetchingModels = true;
        f.modelsMessage.reset();
        f.connectionTestMessage.reset();
        f.errors.error.reset();
    });
    QPointer<CreateBotConnectionController> self(this);
    const auto repository = m_page->m_ref->read(bots::botRepositoryProvider);
    // The failure is stored so that success and failure share the code below, which lowers the
    // busy flag in both cases.
    std::exception_ptr failure;
    bots::FetchByokModelsResult result;
    try {
        auto fetching =
            repository->fetchByokModels(m_page->m_space.orvaneId, m_page->m_form.provider, url, key, std::nullopt);
        result = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    // The controller may be destroyed during the wait, and m_page is reached through it, so this
    // check comes before any use of the form.
    if (!self)
        co_return;
    m_page->update([&](CreateBotForm &f) {
        f.fetchingModels = false;
        if (failure) {
            f.modelsVerified = false;
            f.modelsMessage = createBotFailureText(failure);
            // Rethrowing is how the stored exception's type is found. An ApiException drops the
            // list and the choice; another failure, such as a different exception type, keeps
            // them, though no longer marked verified. The empty handler keeps the exception from
            // leaving the update.
            try {
                std::rethrow_exception(failure);
            } catch (const ApiException &) {
                f.modelOptions.clear();
                f.selectedModel.reset();
            } catch (...) {
            }
            return;
        }
        // An ok answer without models is handled as a failure, which also makes first() below
        // valid.
        if (result.ok && !result.models.isEmpty()) {
            f.modelOptions = result.models;
            // The first model is the fallback, and an earlier choice wins if it is still offered.
            // With models a, b and c, a selected b stays, while a selected d becomes a.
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

void CreateBotConnectionController::pickModel(const QString &modelId)
{
    m_page->update([&](CreateBotForm &f) {
        f.selectedModel = modelId;
        // Reset first, so an id that is not in the list is still accepted but carries no window
        // over from the previous model.
        f.resolvedContextWindow.reset();
        for (const bots::ByokModelOption &m : f.modelOptions) {
            if (m.id == modelId)
                f.resolvedContextWindow = m.contextWindow;
        }
        // The last test was made with another model, so its outcome no longer applies.
        f.connectionTestMessage.reset();
        f.connectionTestOk = false;
    });
}

void CreateBotConnectionController::testConnection()
{
    spawnDetached(this, testConnectionTask(), "test hosted connection");
}

QCoro::Task<> CreateBotConnectionController::testConnectionTask()
{
    const QString model = m_page->m_form.selectedModel.value_or(QString()).trimmed();
    // A test needs a model to call, so a blank choice is answered with a message and no request.
    if (model.isEmpty()) {
        m_page->update([](CreateBotForm &f) {
            f.connectionTestOk = false;
            f.connectionTestMessage = QStringLiteral("请先验证并选择模型");
        });
        co_return;
    }
    m_page->update([](CreateBotForm &f) {
        f.testingConnection = true;
        f.connectionTestMessage.reset();
    });
    QPointer<CreateBotConnectionController> self(this);
    const auto repository = m_page->m_ref->read(bots::botRepositoryProvider);
    std::exception_ptr failure;
    bots::TestByokConnectionResult result;
    try {
        auto testing = repository->testByokConnection(m_page->m_space.orvaneId, m_page->m_form.provider,
                                                      m_page->m_form.baseUrl.trimmed(), model,
                                                      m_page->m_form.apiKey.trimmed(), std::nullopt);
        result = co_await testing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // The busy flag falls in the same update that brings the outcome, so the form is not published
    // as idle without a result.
    m_page->update([&](CreateBotForm &f) {
        f.testingConnection = false;
        if (failure) {
            f.connectionTestOk = false;
            f.connectionTestMessage = createBotFailureText(failure);
            return;
        }
        f.connectionTestOk = result.ok;
        // Success shows the measured time, so a latency of 230 reads "连接正常 · 230ms". A failure
        // shows the service's own message, or a general one if it sent none.
        f.connectionTestMessage = result.ok ? QStringLiteral("连接正常 · %1ms").arg(result.latencyMs)
                                            : result.message.value_or(QStringLiteral("连接测试失败"));
    });
}
// Filters the list of the current mode, the same one modelId() and modelDisplayName() read.
QList<int> CreateBotConnectionController::filteredModels(const QString &filter) const
{
    return filterModelOptions(m_page->m_form.mode == BotCreateMode::localDirect ? m_page->m_form.directModelOptions
                                                                                : m_page->m_form.modelOptions,
                              filter);
}

ModelPickerOptions CreateBotConnectionController::pickerOptions() const
{
    ModelPickerOptions options;
    options.models = m_page->m_form.mode == BotCreateMode::localDirect ? m_page->m_form.directModelOptions
                                                                       : m_page->m_form.modelOptions;
    return options;
}

void CreateBotConnectionController::requestModelPicker()
{
    spawnDetached(this, openModelPickerTask(), "open the model picker");
}

QCoro::Task<> CreateBotConnectionController::openModelPickerTask()
{
    QPointer<CreateBotConnectionController> self(this);
    // A list that is already filled opens the picker at once, without a new request.
    if (pickerOptions().count() == 0) {
        if (m_page->m_form.mode == BotCreateMode::localDirect)
            co_await fetchDirectModelsTask();
        else
            co_await fetchModelsTask();
        // The pointer is tested first because pickerOptions() is a member call and must not run on
        // a destroyed controller. If there are still no models, the picker stays closed.
        if (!self || pickerOptions().count() == 0)
            co_return;
    }
    emit modelPickerRequested();
}

int CreateBotConnectionController::pickerModelCount() const
{
    return int(m_page->m_form.mode == BotCreateMode::localDirect ? m_page->m_form.directModelOptions.size()
                                                                 : m_page->m_form.modelOptions.size());
}

QString CreateBotConnectionController::modelId(int index) const
{
    const auto &list = m_page->m_form.mode == BotCreateMode::localDirect ? m_page->m_form.directModelOptions
                                                                         : m_page->m_form.modelOptions;
    // An index outside the list gives an empty text: with three models, 0 to 2 are valid.
    return index >= 0 && index < list.size() ? list[index].id : QString();
}

QString CreateBotConnectionController::modelDisplayName(int index) const
{
    const auto &list = m_page->m_form.mode == BotCreateMode::localDirect ? m_page->m_form.directModelOptions
                                                                         : m_page->m_form.modelOptions;
    return index >= 0 && index < list.size() ? list[index].displayName : QString();
}

void CreateBotConnectionController::selectDirectProvider(int providerIndex)
{
    const auto all = localdirect::allLocalDirectProviders();
    if (providerIndex < 0 || providerIndex >= all.size() || all[providerIndex] == m_page->m_form.directProvider)
        return;
    m_page->update([&](CreateBotForm &f) {
        const LocalDirectProvider next = all[providerIndex];
        const QString url = f.directBaseUrl.trimmed();
        // As with the hosted address, only a blank or old default value is replaced, here for the
        // address and the model name alike. Both comparisons need the old directProvider, so it is
        // assigned after them.
        if (url.isEmpty() || url == localdirect::providerDefaultBaseUrl(f.directProvider))
            f.directBaseUrl = localdirect::providerDefaultBaseUrl(next);
        const QString model = f.directModel.trimmed();
        if (model.isEmpty() || model == localdirect::providerDefaultModel(f.directProvider))
            f.directModel = localdirect::providerDefaultModel(next);
        f.directProvider = next;
        // The list, the declared window and the verified mark came from the old provider and do
        // not hold for the new one.
        f.directModelOptions.clear();
        f.directApiDeclaredContextWindow.reset();
        f.directModelsMessage.reset();
        f.directModelsVerified = false;
    });
}

void CreateBotConnectionController::fetchDirectModels()
{
    spawnDetached(this, fetchDirectModelsTask(), "fetch on-device models");
}

QCoro::Task<> CreateBotConnectionController::fetchDirectModelsTask()
{
    const QString key = m_page->m_form.directApiKey.trimmed();
    if (key.isEmpty()) {
        m_page->update([](CreateBotForm &f) {
            f.directModelsVerified = false;
            f.directModelsMessage = QStringLiteral("请先填写 API Key");
        });
        co_return;
    }
    const auto lister = m_page->m_ref->read(localDirectModelListerProvider);
    // The provider's value is a callable that may be empty, and calling it then would throw.
    // Returning before the busy flag is raised keeps the form from waiting for an answer.
    if (!*lister)
        co_return;
    m_page->update([](CreateBotForm &f) {
        f.fetchingDirectModels = true;
        f.directModelsMessage.reset();
    });
    QPointer<CreateBotConnectionController> self(this);
    std::exception_ptr failure;
    QList<bots::ByokModelOption> models;
    try {
        auto listing = (*lister)(key, m_page->m_form.directBaseUrl.trimmed(), m_page->m_form.directProvider);
        models = co_await listing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_page->update([&](CreateBotForm &f) {
        f.fetchingDirectModels = false;
        // An exception and an empty list both end here, and the earlier models and the typed model
        // name are kept. fetchModelsTask() differs: it clears its list on an empty answer.
        if (failure || models.isEmpty()) {
            f.directModelsVerified = false;
            f.directModelsMessage = failure ? createBotFailureText(failure) : QStringLiteral("未能拉取模型列表");
            return;
        }
        f.directModelOptions = models;
        // Starts at null to tell whether the typed name is offered. With models a and b, "b "
        // matches b after trimming and the field is left alone, while "c" is replaced by a, the
        // first one.
        const bots::ByokModelOption *chosen = nullptr;
        for (const bots::ByokModelOption &m : models) {
            if (m.id == f.directModel.trimmed())
                chosen = &m;
        }
        if (!chosen) {
            chosen = &models.first();
            f.directModel = chosen->id;
        }
        // The window comes from the same entry as the model name, so the two stay in step.
        f.directApiDeclaredContextWindow = chosen->contextWindow;
        f.directModelsVerified = true;
        f.directModelsMessage = QStringLiteral("已拉取 %1 个模型").arg(models.size());
    });
}

void CreateBotConnectionController::pickDirectModel(const QString &modelId)
{
    m_page->update([&](CreateBotForm &f) {
        f.directModel = modelId;
        // Cleared before the search, so an id missing from the list leaves no window instead of
        // the previous model's.
        f.directApiDeclaredContextWindow.reset();
        for (const bots::ByokModelOption &m : f.directModelOptions) {
            if (m.id == modelId)
                f.directApiDeclaredContextWindow = m.contextWindow;
        }
    });
}

} // namespace orvane::botconfig
