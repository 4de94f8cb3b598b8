/*
 * Keeps the state of the new-bot page and carries a submission from the form's check to the
 * finished bot. Setters change m_form and then publish, which raises the revision, rebuilds the
 * view and signals QML. A submission checks the form, creates the bot, runs its set-up and then
 * either closes the page or opens the one-time token dialog. Once the bot exists, m_pending holds
 * it with its token, so a further submit repeats the set-up instead of creating a second bot.
 * Coroutines hold the page through a QPointer and test it after waiting, because the page may be
 * destroyed while a request runs. build has to run before a submission, since the services are
 * read through m_ref.
 */
#include "features/bot_config/application/create_bot_page_controller.h"

#include "core/actions/action_state.h"
#include "core/config/app_config.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/network_failure.h"
#include "core/networking/networking_providers.h"
#include "core/time/clock.h"
#include "features/bot_config/domain/bot_detail_rules.h"
#include "features/bot_config/domain/bot_scope_vocabulary.h"
#include "features/bots/api/bot_repository.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"
#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "features/local_hosts/api/local_host_repository.h"
#include "features/local_hosts/api/local_hosts_controller.h"

namespace orvane::botconfig {

using bots::BotByokProvider;
using bots::BotByokReasoningEffort;
using bots::BotDuty;

// Rethrows the error to choose the text by its type: an ApiException or an on-device model error
// speaks for itself. Anything else drops through the empty handler to the known client errors, and
// last to the general description. The pointer must hold an exception, because rethrowing a null
// one is undefined.
QString createBotFailureText(const std::exception_ptr &error)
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

namespace {

// Converts by number, not by name, so both enums must list their sections in the same order. For
// example, the form section with the value 4 becomes Section::profile.
CreateOrvaneBotPageController::Section toSection(FormSection s)
{
    return static_cast<CreateOrvaneBotPageController::Section>(static_cast<int>(s));
}

// Compares the text with the wire value of each listed effort; text that matches none of them
// gives off. A new effort has to be added to this list, or its wire value would be read as off.
BotByokReasoningEffort effortOf(const QString &wire)
{
    for (const BotByokReasoningEffort e : {BotByokReasoningEffort::off, BotByokReasoningEffort::low,
                                           BotByokReasoningEffort::high, BotByokReasoningEffort::max})
        if (bots::reasoningEffortWire(e) == wire)
            return e;
    return BotByokReasoningEffort::off;
}

// Joins two sources: the base URL and temperature come from the settled result of the form check,
// the rest from the form itself. The key and the model are trimmed here because setText stores
// them exactly as typed.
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

// The members receive the page while it is still being constructed, so their constructors may keep
// the pointer but must not call back into the page.
CreateOrvaneBotPageController::CreateOrvaneBotPageController()
    : m_hostRows(this), m_engineRows(this), m_workspaceRows(this), m_scopeRows(this), m_categoryRows(this),
      m_dutyRows(this), m_connection(this), m_bridge(this)
{}

CreateOrvaneBotPageController::~CreateOrvaneBotPageController() = default;

// Loads what the space allows and starts the form. It can suspend while the bot list is fetched,
// and setters called meanwhile already work on m_form and m_space.
QCoro::Task<CreateBotSpace> CreateOrvaneBotPageController::build(Ref ref, QString orvaneId)
{
    m_ref = ref;
    const auto repository = ref.read(bots::botRepositoryProvider);
    m_apiBase = ref.read(appConfigProvider)->apiBase();
    m_online = ref.read(appConnectivityOnlineProvider);
    // The listener goes through a QPointer, which turns null with the page, so a late connectivity
    // change does nothing.
    QPointer<CreateOrvaneBotPageController> self(this);
    ref.listen(appConnectivityOnlineProvider, [self](const bool &online) {
        if (self) {
            self->m_online = online;
            self->publish();
        }
    });
    // The repository's list is awaited only when peekList has nothing to offer.
    std::optional<bots::OrvaneBotList> list = repository->peekList(orvaneId);
    if (!list)
        list = co_await repository->list(orvaneId);
    CreateBotSpace space;
    space.orvaneId = orvaneId;
    // m_space is replaced as a whole below, so a name that setOrvaneName stored earlier has to be
    // carried over or it would be lost.
    space.orvaneName = m_space.orvaneName;
    space.orvaneSandboxEnabled = list->orvaneSandboxEnabled;
    space.byokSupported = list->byokSupported;
    space.canCreateLocalBridgeBot = list->canCreateLocalBridgeBot;
    m_space = space;
    // A later build renews the space but leaves the form alone, so what the user has entered
    // survives it.
    if (!m_formStarted) {
        m_formStarted = true;
        m_form = newCreateBotForm(space);
    }
    publish();
    co_return space;
}

// The view is rebuilt before the signal goes out, because QML reads it again on revisionChanged
// and would otherwise get the state from before the change.
void CreateOrvaneBotPageController::publish()
{
    ++m_revision;
    rebuildView();
    emit revisionChanged();
}

// Wraps the text in an exception because the feedback channel takes an exception pointer rather
// than a string.
void CreateOrvaneBotPageController::notifyError(const QString &message)
{
    ActionFeedback::reportError(std::make_exception_ptr(CreateBotPageNotice(message)));
}

// A refusal is shown before a notice, and an outcome with neither shows nothing.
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

// Locked during a submission and while a created bot waits for its set-up: a retry and its ending
// choose their steps by the form's mode, so another mode would run the wrong steps for that bot.
void CreateOrvaneBotPageController::selectMode(Mode mode)
{
    if (m_form.submitting || m_pending)
        return;
    // The cast goes by number, so Mode and BotCreateMode must keep the same order.
    const auto wanted = static_cast<BotCreateMode>(static_cast<int>(mode));
    const ToggleOutcome outcome = selectCreateMode(m_form, wanted, m_space.canCreateLocalBridgeBot);
    // This listener is added only after the bridge mode was accepted; from then on a change in the
    // hosts republishes the page.
    if (wanted == BotCreateMode::localBridge && !outcome.refusal && m_ref) {
        QPointer<CreateOrvaneBotPageController> self(this);
        m_ref->listen(localhosts::localHostsProvider, [self](const auto &) {
            if (self)
                self->publish();
        });
    }
    publish();
    notifyOutcome(outcome);
}

// Stores the text untrimmed and ignores edits during a submission. Editing the name or the
// description also clears that field's own error, while the page's general error line stays.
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
            resetCreateHostedResults(f);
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
        // The declared context window belongs to the model it was reported for. Without this reset
        // the credential would carry the old model's window beside the new model's id.
        f.directApiDeclaredContextWindow.reset();
        break;
    case TextField::directTemperature:
        f.directTemperature = text;
        break;
    }
    publish();
}

// An empty path leaves the chosen avatar in place; clearAvatar is what removes it.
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

// A name or description counts as empty when only blanks are left: with "  " in the form an
// imported "Ada" is taken, with "Bob" it is not. The persona prompt is replaced in either case,
// even by an empty one.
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

void CreateOrvaneBotPageController::importCharacterCard(const charactercards::CharacterCardImportPayload &payload)
{
    if (!m_ref || m_form.submitting)
        return;
    importPersona(payload.name, payload.description, payload.systemPrompt);
}

// Zero or a negative number clears the override. Other values lose their fraction, so 32000.0 is
// stored as 32000.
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
    // The namespace is spelled out because this member hides the free function of the same name;
    // the same holds for the other qualified calls below.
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
        // Set on each call, even when the switch returns to its former value, so it records that
        // the switch was used and not that it differs.
        f.overhearTouched = true;
    });
}

void CreateOrvaneBotPageController::setSafetyCheckEnabled(bool on)
{
    update([&](CreateBotForm &f) { f.safetyCheckEnabled = on; });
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

// The empty text is handled before effortOf, which would turn it into off; here it has to stay "no
// choice".
void CreateOrvaneBotPageController::setLocalReasoningEffort(const QString &effort)
{
    update([&](CreateBotForm &f) {
        f.localReasoningEffort =
            effort.isEmpty() ? std::nullopt : std::optional<BotByokReasoningEffort>(effortOf(effort));
    });
}

// The outcome is carried out of the lambda so that its message is raised after the changed form
// has been published.
void CreateOrvaneBotPageController::toggleScope(const QString &scope)
{
    if (m_form.submitting)
        return;
    ToggleOutcome outcome;
    update([&](CreateBotForm &f) { outcome = botconfig::toggleScope(f, scope); });
    notifyOutcome(outcome);
}

// Looks the category up by its id. An unknown id changes nothing and publishes nothing.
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

// The duty arrives as the number of its BotDuty value. When the result is true, the sheet's answer
// comes back through confirmDutyConfig; during a submission the result is false, so no sheet is
// asked for.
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

// Turns the sheet's single number into the settings of one duty; what the number means depends on
// the duty.
void CreateOrvaneBotPageController::confirmDutyConfig(int duty, int choice, const QString &rules)
{
    const auto d = static_cast<BotDuty>(duty);
    // Starts from a copy of the present settings, so the other duties keep theirs when one is
    // replaced.
    bots::BotDutyConfigs configs = m_form.dutyConfigs;
    switch (d) {
    case BotDuty::discussionRecap: {
        bots::DiscussionRecapDutyConfig c;
        // Two answers share the number: bit 0 is the trigger permission and bit 1 the output mode.
        // A choice of 2 gives permission 0 and output mode 1, and a choice of 3 gives 1 for both.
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
        // Clamped before the cast so that the enum gets a value from 0 to 3: a choice of 5 becomes
        // 3, and -1 becomes 0.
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

// A second press is ignored because submitTask sets submitting before it first waits.
void CreateOrvaneBotPageController::submit()
{
    if (m_form.submitting)
        return;
    spawnDetached(this, submitTask(), "create bot");
}

// A failure that belongs to no field only sets the general error line. A field failure also marks
// its field, scrolls to its section and raises a message.
void CreateOrvaneBotPageController::onCheckFailed(const CreateCheckFailure &failure)
{
    if (!failure.isField()) {
        update([&](CreateBotForm &f) { f.errors.error = failure.message; });
        return;
    }
    update([&](CreateBotForm &f) {
        // Starts from empty errors so that a field marked by an earlier check doesn't stay marked.
        f.errors = CreateBotErrors{};
        f.errors.error = failure.message;
        f.errors.of(failure.field) = failure.fieldText;
    });
    emit scrollToSection(toSection(failure.section));
    notifyError(failure.message);
}

// Read before the first wait and held as shared pointers, so the set-up can go on using them after
// the page and its m_ref are gone.
CreateOrvaneBotPageController::SetUpServices CreateOrvaneBotPageController::setUpServices() const
{
    return {m_ref->read(bots::botRepositoryProvider), m_ref->read(directCredentialStoreProvider),
            m_ref->read(botAvatarPreparerProvider), m_ref->read(appLoggerProvider)};
}

// Runs one of two paths: with a bot pending it repeats the set-up, otherwise it checks the form,
// creates the bot and sets it up. Work after a wait touches the page only through self.
QCoro::Task<> CreateOrvaneBotPageController::submitTask()
{
    QPointer<CreateOrvaneBotPageController> self(this);
    const SetUpServices services = setUpServices();
    const QString orvaneId = m_space.orvaneId;
    if (m_pending) {
        // The bot exists: only the step that failed runs again.
        const bots::CreatedOrvaneBot created = *m_pending;
        // Filled together with m_pending, so it has a value whenever m_pending does.
        const SettledCreate settled = *m_pendingSettled;
        update([](CreateBotForm &f) {
            f.submitting = true;
            f.errors = CreateBotErrors{};
        });
        // Passes the form as it stands now, so an on-device key corrected after the failure is the
        // one that gets stored.
        auto retrying = runSetUp(self, services, orvaneId, m_form, settled, created, false);
        const SetUpOutcome outcome = co_await retrying;
        if (self)
            self->onSetUpDone(created, outcome.failure);
        co_return;
    }
    // The known hosts are looked up only for the bridge mode; the other modes are checked against
    // an empty list.
    const CreateCheckResult checked =
        checkCreateForm(m_form, m_space.canCreateLocalBridgeBot,
                        m_form.mode == BotCreateMode::localBridge ? knownHosts() : QList<LocalHostSummary>{});
    if (const auto *failure = std::get_if<CreateCheckFailure>(&checked)) {
        onCheckFailed(*failure);
        co_return;
    }
    const SettledCreate settled = std::get<SettledCreate>(checked);
    // The set-up works on this copy, so changes to m_form during the requests, or the end of the
    // page, don't alter what is saved.
    const CreateBotForm form = m_form;
    update([](CreateBotForm &f) {
        f.submitting = true;
        f.errors = CreateBotErrors{};
    });
    // The exception is kept and handled after the try block, where self is tested first: the page
    // may have gone during the request, and then nothing is left to show the failure on.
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
        // From here selectMode is locked and the next submit takes the retry path, so this has to
        // be in place before the set-up can fail.
        self->m_pending = created;
        self->m_pendingSettled = settled;
    }
    auto settingUp = runSetUp(self, services, orvaneId, form, settled, created, true);
    const SetUpOutcome outcome = co_await settingUp;
    if (self)
        self->onSetUpDone(created, outcome.failure);
}

// An answer from the service is spread over the form's field errors, and the page scrolls to the
// section this yields, if there is one. Each path clears submitting in the same update as the
// errors, so the page publishes once and can be submitted again.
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
    // Reached only by errors other than ApiException, whose handler has returned; only these are
    // logged.
    logger->error(QStringLiteral("创建岚驿 Bot 失败"), NetworkFailure::describe(failure));
    const QString text = createBotFailureText(failure);
    update([&](CreateBotForm &f) {
        f.errors.error = text;
        f.submitting = false;
    });
    notifyError(text);
}

// Parameters are taken by value because a reference could dangle once the coroutine has suspended.
// A failed credential or hosted save ends the set-up and is returned, while a failed avatar is
// only logged and the bot still counts as set up.
QCoro::Task<CreateOrvaneBotPageController::SetUpOutcome>
CreateOrvaneBotPageController::runSetUp(QPointer<CreateOrvaneBotPageController> self, SetUpServices services,
                                        QString orvaneId, CreateBotForm form, SettledCreate settled,
                                        bots::CreatedOrvaneBot created, bool withAvatar)
{
    if (form.mode == BotCreateMode::localDirect) {
        // The token is given once and never shown for this mode: it goes
        // into the credential before anything else can happen to it.
        try {
            // Cut to whole microseconds before it becomes the credential's updatedAt.
            const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
            auto storing =
                services.credentials->upsert(directCredentialOf(form, settled, created.item.id, created.token, now));
            co_await storing;
        } catch (...) {
            co_return SetUpOutcome{std::current_exception()};
        }
    }
    // The avatar is the one step dropped when the page has gone: self is tested before the image
    // is prepared and again before it is uploaded.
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
    // Doesn't ask for self, so the hosted settings are saved even after the page was closed.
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

// Ends a first run or a retry. The hosted and on-device modes close the page at once; an
// external-token bot, or a bridge bot not yet provisioned on its host, goes on to the token
// dialog.
void CreateOrvaneBotPageController::onSetUpDone(const bots::CreatedOrvaneBot &created,
                                                const std::exception_ptr &failure)
{
    if (failure) {
        // Rethrown only to tell the types apart: service answers aren't logged, other failures
        // are.
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException &) {
        } catch (...) {
            m_ref->read(appLoggerProvider)
                ->error(QStringLiteral("创建岚驿 Bot 失败"), NetworkFailure::describe(failure));
        }
        // m_pending is left set, which makes the next submit a retry.
        failAfterCreation(QStringLiteral("Bot 已创建，但模型配置未保存：") + createBotFailureText(failure));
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
            // The host list read earlier predates this bot, so it is invalidated before the page
            // closes.
            m_ref->invalidate(localhosts::localHostsProvider);
            update([](CreateBotForm &f) { f.submitting = false; });
            emit finished(true);
            return;
        }
        break;
    case BotCreateMode::externalToken:
        break;
    }
    // m_pending stays set while the dialog is open; tokenDialogClosed clears it.
    update([](CreateBotForm &f) { f.submitting = false; });
    openTokenDialog(created);
}

// Clears submitting along with setting the error, since the submit button has to work again for
// the retry.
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
    // Filled by position, so the order must match the fields of OneTimeTokenView.
    m_tokenDialog = {QStringLiteral("Bot 已创建"), c.token, c.localBridge, c.connectCommand, c.snippet,
                     c.snippetButtonLabel};
    // The content is announced before the dialog is requested, so the dialog opens over the new
    // token rather than the previous content.
    emit tokenDialogChanged();
    emit tokenDialogRequested();
}

// Drops the token from the view and, with m_pending, the created bot, and only then reports the
// page as finished.
void CreateOrvaneBotPageController::tokenDialogClosed()
{
    m_tokenDialog = {};
    m_pending.reset();
    emit tokenDialogChanged();
    emit finished(true);
}

} // namespace orvane::botconfig
