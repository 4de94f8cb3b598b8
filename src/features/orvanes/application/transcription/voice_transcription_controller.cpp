/*
 * Holds one space's voice-transcription settings for QML: a status row and an edit sheet, both
 * kept in a single VoiceTranscriptionState. Changes after build() copy state(), edit the copy and
 * publish it with setState(). build() seeds the configuration from the cache and queues the first
 * load; openSheet() copies the known configuration into the sheet's fields. save() and remove()
 * raise the saving flag before they spawn their coroutine, so a second call is turned away. After
 * its wait each coroutine checks that the controller still exists and is mounted before it
 * publishes the outcome, and a stored or removed configuration closes the sheet.
 */
#include "features/orvanes/application/transcription/voice_transcription_controller.h"

#include "core/actions/action_state.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "features/orvanes/application/transcription/voice_transcription_rules.h"

#include <QPointer>

namespace orvane::orvanes {

namespace {

// The order here is the order of providerWires(), providerLabels() and providerItems(), so index i
// means the same provider in each list. selectProvider() accepts only the wires of these entries.
const std::vector<OrvaneAsrProvider> &providers()
{
    static const std::vector<OrvaneAsrProvider> all{OrvaneAsrProvider::deepseek, OrvaneAsrProvider::openaiCompatible};
    return all;
}

} // namespace

VoiceTranscriptionState VoiceTranscriptionController::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    VoiceTranscriptionState s;
    s.online = ref.read(appConnectivityOnlineProvider);
    // The cached answer first; then the service.
    try {
        s.config = ref.read(orvaneRepositoryProvider)->peekAsrConfig(orvaneId);
    } catch (...) {
        // A failing cache lookup counts as nothing cached: the row shows the loading text, and the
        // load queued below fills it in.
        s.config.reset();
    }
    // Raised before the queued load starts, so that in the meantime reload() returns false and
    // openSheet() without a configuration only leaves a request in m_openAfterLoad, instead of
    // either starting a second load.
    s.loading = true;
    // After the build has published its state.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call runs from the event loop, by which time the provider may have been
            // disposed; runLoad() would then have no state to work on.
            if (mounted())
                spawnDetached(this, runLoad(false), "load voice transcription");
        },
        Qt::QueuedConnection);
    return s;
}

void VoiceTranscriptionController::follow()
{
    if (!mounted())
        return;
    VoiceTranscriptionState next = state();
    // Read afresh rather than taken from the notification, so the state gets the connectivity of
    // this moment. Only this field changes; text typed into an open sheet survives.
    next.online = ref().read(appConnectivityOnlineProvider);
    setState(std::move(next));
}

QString VoiceTranscriptionController::rowValue() const
{
    // A failure outranks a known configuration: with a cached one and a failed load the row reads
    // 加载失败, not 已开启.
    return asrRowValue(state().config, state().loading, loadFailed());
}

QString VoiceTranscriptionController::rowSubtitle() const
{
    return asrRowSubtitle(loadFailed());
}

QStringList VoiceTranscriptionController::providerWires() const
{
    QStringList out;
    for (OrvaneAsrProvider p : providers())
        out << orvaneAsrProviderWire(p);
    return out;
}

QStringList VoiceTranscriptionController::providerLabels() const
{
    QStringList out;
    for (OrvaneAsrProvider p : providers())
        out << orvaneAsrProviderLabel(p);
    return out;
}

QVariantList VoiceTranscriptionController::providerItems() const
{
    QVariantList out;
    // provider() gives the wire of the current choice, so comparing it with each entry's wire
    // marks the selected segment.
    const QString chosen = provider();
    for (OrvaneAsrProvider p : providers()) {
        const QString wire = orvaneAsrProviderWire(p);
        out << QVariantMap{{QStringLiteral("key"), QStringLiteral("orvane-asr-provider-") + wire},
                           {QStringLiteral("label"), orvaneAsrProviderLabel(p)},
                           {QStringLiteral("selected"), chosen == wire},
                           {QStringLiteral("value"), wire}};
    }
    return out;
}

QString VoiceTranscriptionController::keyHint() const
{
    return asrKeyHint(state().config);
}

bool VoiceTranscriptionController::reload()
{
    if (state().loading)
        return false;
    VoiceTranscriptionState next = state();
    next.loading = true;
    // Clearing the error turns loadFailed() off at once, so the row leaves its failure text while
    // the retry runs.
    next.loadError.clear();
    setState(std::move(next));
    spawnDetached(this, runLoad(false), "load voice transcription");
    return true;
}

// Fetches the configuration and publishes it, or an error text. Callers set loading beforehand;
// this coroutine clears it. With thenOpen, or when openSheet() was called meanwhile, a successful
// load also opens the sheet.
QCoro::Task<> VoiceTranscriptionController::runLoad(bool thenOpen)
{
    // The controller can be destroyed while the request is under way. The QPointer then turns
    // null, so after the wait members are reached only through self.
    QPointer<VoiceTranscriptionController> self(this);
    const auto repository = ref().read(orvaneRepositoryProvider);
    std::optional<OrvaneAsrConfig> config;
    QString error;
    try {
        auto loading = repository->getAsrConfig(m_orvaneId);
        config = co_await loading;
    } catch (const ApiException &e) {
        AppLogger::instance().warn(QStringLiteral("加载岚驿语音转写配置失败：") + e.code());
        error = e.userMessage();
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("加载岚驿语音转写配置失败：") + QString::fromUtf8(e.what()));
        error = QStringLiteral("加载语音转写配置失败，请检查网络后重试");
    }
    if (!self || !self->mounted())
        co_return;
    // Copied after the wait, not before it, so that changes made during the request, such as a new
    // online value, are not overwritten.
    VoiceTranscriptionState next = self->state();
    next.loading = false;
    next.loadError = error;
    // A failed load keeps the earlier configuration, so the sheet can still open with the cached
    // values.
    if (config)
        next.config = config;
    // Must come before startSheet(), which reads the configuration back from state().
    self->setState(std::move(next));
    const bool open = (thenOpen || self->m_openAfterLoad) && config;
    // Cleared after a failed load too; otherwise a later successful reload() would open a sheet
    // nobody is waiting for.
    self->m_openAfterLoad = false;
    if (open)
        self->startSheet();
}

void VoiceTranscriptionController::openSheet()
{
    if (state().sheetOpen)
        return;
    if (state().config) {
        startSheet();
        return;
    }
    // Nothing known: load first, and open only when that works.
    if (state().loading) {
        // The running load picks this up when it ends, so the request needs no second load.
        m_openAfterLoad = true;
        return;
    }
    VoiceTranscriptionState next = state();
    next.loading = true;
    next.loadError.clear();
    setState(std::move(next));
    spawnDetached(this, runLoad(true), "load voice transcription");
}

void VoiceTranscriptionController::startSheet()
{
    // Starts each opening from the configuration, dropping whatever was typed and any error left
    // from the previous one.
    const AsrSheetStart start = asrSheetStart(state().config);
    VoiceTranscriptionState next = state();
    next.sheetOpen = true;
    next.provider = start.provider;
    next.baseUrl = start.baseUrl;
    next.model = start.model;
    next.enabled = start.enabled;
    next.saving = false;
    next.error.clear();
    setState(std::move(next));
}

void VoiceTranscriptionController::closeSheet()
{
    if (!state().sheetOpen)
        return;
    VoiceTranscriptionState next = state();
    // The typed fields keep their values here; startSheet() replaces them at the next opening.
    next.sheetOpen = false;
    next.saving = false;
    next.error.clear();
    setState(std::move(next));
}

void VoiceTranscriptionController::setEnabled(bool value)
{
    if (!inputsEnabled() || state().enabled == value)
        return;
    VoiceTranscriptionState next = state();
    next.enabled = value;
    setState(std::move(next));
}

void VoiceTranscriptionController::selectProvider(const QString &wire)
{
    if (!inputsEnabled())
        return;
    for (OrvaneAsrProvider p : providers()) {
        // An unknown wire, or the one already chosen, matches nothing and leaves the state as it
        // is, including a shown error.
        if (orvaneAsrProviderWire(p) != wire || p == state().provider)
            continue;
        // Works on the texts as they are in the sheet now, so an address or model the person typed
        // is carried over, while an untouched default changes with the provider.
        const AsrTexts texts = asrTextsAfterSwitch(state().provider, p, {state().baseUrl, state().model});
        VoiceTranscriptionState next = state();
        next.provider = p;
        next.baseUrl = texts.baseUrl;
        next.model = texts.model;
        next.error.clear();
        setState(std::move(next));
        return;
    }
}

void VoiceTranscriptionController::setBaseUrl(const QString &text)
{
    if (text == state().baseUrl)
        return;
    VoiceTranscriptionState next = state();
    // Longer input is cut: a paste of 600 characters is kept as its first 500.
    next.baseUrl = text.left(500);
    setState(std::move(next));
}

void VoiceTranscriptionController::setModel(const QString &text)
{
    if (text == state().model)
        return;
    VoiceTranscriptionState next = state();
    next.model = text.left(120);
    setState(std::move(next));
}

bool VoiceTranscriptionController::save(const QString &apiKey)
{
    if (state().saving || !state().sheetOpen || !supported())
        return false;
    AsrForm form;
    form.online = state().online;
    form.enabled = state().enabled;
    form.provider = state().provider;
    form.baseUrl = state().baseUrl;
    form.model = state().model;
    form.apiKey = apiKey.left(512);
    VoiceTranscriptionState next = state();
    // Checked against the known configuration, because whether a key is required depends on what
    // is stored. A refusal only sets the error; no request starts and the sheet stays open.
    if (const auto refusal = asrSaveRefusal(form, state().config)) {
        next.error = *refusal;
        setState(std::move(next));
        return false;
    }
    next.saving = true;
    next.error.clear();
    setState(std::move(next));
    // The key travels only inside the change handed to the coroutine; the published state has no
    // field for it.
    spawnDetached(this, runSave(asrChangeOf(form)), "save voice transcription");
    return true;
}

// Sends the change and publishes the result. On failure stored stays empty: the sheet remains open
// with its fields and the error, and the known configuration is untouched.
QCoro::Task<> VoiceTranscriptionController::runSave(OrvaneRepository::AsrConfigChange change)
{
    QPointer<VoiceTranscriptionController> self(this);
    const auto repository = ref().read(orvaneRepositoryProvider);
    std::optional<OrvaneAsrConfig> stored;
    QString error;
    try {
        auto saving = repository->upsertAsrConfig(m_orvaneId, change);
        // The key goes no further than this request.
        change.apiKey.reset();
        stored = co_await saving;
    } catch (const ApiException &e) {
        error = e.userMessage();
    } catch (const std::exception &e) {
        error = QStringLiteral("保存失败：") + QString::fromUtf8(e.what());
    }
    if (!self || !self->mounted())
        co_return;
    VoiceTranscriptionState next = self->state();
    next.saving = false;
    next.error = error;
    if (stored) {
        // The service's answer replaces the configuration, so the row and the key hint follow
        // without another load.
        next.config = stored;
        next.sheetOpen = false;
    }
    // Published before sheetFinished(), so that a listener already sees the sheet closed and the
    // new configuration.
    self->setState(std::move(next));
    if (stored)
        emit self->sheetFinished();
}

bool VoiceTranscriptionController::remove()
{
    if (state().saving || !state().sheetOpen)
        return false;
    VoiceTranscriptionState next = state();
    if (!state().online) {
        next.error = QStringLiteral("当前网络不可用，联网后才能移除语音转写配置");
        setState(std::move(next));
        return false;
    }
    next.saving = true;
    next.error.clear();
    setState(std::move(next));
    spawnDetached(this, runRemove(), "remove voice transcription");
    return true;
}

// A refusal by the service becomes the sheet's error text. Any other exception is held back until
// saving is cleared, then rethrown; thrown straight away, it would leave the inputs disabled.
QCoro::Task<> VoiceTranscriptionController::runRemove()
{
    QPointer<VoiceTranscriptionController> self(this);
    const auto repository = ref().read(orvaneRepositoryProvider);
    QString error;
    bool removed = false;
    std::exception_ptr unexpected;
    try {
        auto removing = repository->deleteAsrConfig(m_orvaneId);
        co_await removing;
        removed = true;
    } catch (const ApiException &e) {
        error = e.userMessage();
    } catch (...) {
        // Not a refusal of the service: it goes on to the caller once the
        // sheet is usable again.
        unexpected = std::current_exception();
    }
    if (!self || !self->mounted()) {
        // No state is left to repair, but the exception must still reach whoever awaits the task.
        if (unexpected)
            std::rethrow_exception(unexpected);
        co_return;
    }
    if (unexpected) {
        VoiceTranscriptionState failed = self->state();
        failed.saving = false;
        self->setState(std::move(failed));
        std::rethrow_exception(unexpected);
    }
    VoiceTranscriptionState next = self->state();
    next.saving = false;
    next.error = error;
    if (removed) {
        // An explicit unconfigured value rather than none: the row can say 未配置 and openSheet() can
        // start at once, whereas an empty config would make it load first. supported stays true so
        // that the inputs remain usable.
        OrvaneAsrConfig cleared;
        cleared.configured = false;
        cleared.supported = true;
        cleared.enabled = false;
        next.config = cleared;
        next.sheetOpen = false;
    }
    self->setState(std::move(next));
    if (removed)
        emit self->sheetFinished();
}

} // namespace orvane::orvanes
