/*
 * Backs the form that creates or edits a local bot. The draft holds the typed values and the rules
 * for defaults, checks and conversion to a bot; the controller wraps it with change signals and
 * the save and delete actions. Building resets the form and, for an existing bot, waits for the
 * bot list to fill it once. Saving checks the draft, turns it into a bot and stores it in a
 * detached task, and a successful save or deletion asks for the editor to be closed.
 */
#include "features/local_direct_pages/application/local_direct_bot_editor_controller.h"

#include "core/logging/app_logger.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_pages/application/local_direct_bots_page_controller.h"

#include <QPointer>
#include <QVariantMap>

namespace orvane::localdirect {

// Keys that selectAvatar accepts; it ignores others. Avatars taken from a stored bot or an
// imported card aren't checked against this list.
QStringList localBotAvatarPresets()
{
    return {QStringLiteral("gradient:iris"),   QStringLiteral("gradient:aqua"),  QStringLiteral("gradient:coral"),
            QStringLiteral("gradient:plum"),   QStringLiteral("gradient:lime"),  QStringLiteral("geometric:hex"),
            QStringLiteral("geometric:orbit"), QStringLiteral("geometric:prism")};
}

// ---- the form ----

LocalDirectBotDraft LocalDirectBotDraft::forNew()
{
    LocalDirectBotDraft d;
    d.provider = LocalDirectProvider::deepseek;
    d.baseUrl = providerDefaultBaseUrl(d.provider);
    d.model = providerDefaultModel(d.provider);
    d.avatarPreset = kDefaultLocalBotAvatar;
    return d;
}

LocalDirectBotDraft LocalDirectBotDraft::of(const LocalDirectBot &bot)
{
    LocalDirectBotDraft d;
    d.name = bot.name;
    d.provider = bot.provider;
    d.baseUrl = bot.baseUrl;
    d.apiKey = bot.apiKey;
    d.model = bot.model;
    d.persona = bot.personaPrompt;
    d.avatarPreset = bot.avatarPreset.value_or(QString()).trimmed();
    if (d.avatarPreset.isEmpty())
        d.avatarPreset = kDefaultLocalBotAvatar;
    // The form has only a switch, so each effort other than off shows as on.
    d.reasoningEnabled = bot.reasoningEffort != BotByokReasoningEffort::off;
    return d;
}

// Replaces the address and model only where they are blank or still the old provider's defaults. A
// model typed by hand survives the switch, while an untouched default becomes the new provider's.
// The previous provider has to be read before the assignment, because its defaults are what the
// fields are compared with.
void LocalDirectBotDraft::selectProvider(LocalDirectProvider next)
{
    const LocalDirectProvider previous = provider;
    if (next == previous)
        return;
    provider = next;
    const QString base = baseUrl.trimmed();
    if (base.isEmpty() || base == providerDefaultBaseUrl(previous))
        baseUrl = providerDefaultBaseUrl(next);
    const QString typedModel = model.trimmed();
    if (typedModel.isEmpty() || typedModel == providerDefaultModel(previous))
        model = providerDefaultModel(next);
}

// Reports the first missing field only, in the order name, key, model. A blank address passes
// because toBot puts in the provider's default.
std::optional<QString> LocalDirectBotDraft::check() const
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("请填写 Bot 名称。");
    if (apiKey.trimmed().isEmpty())
        return QStringLiteral("请填写 API Key");
    if (model.trimmed().isEmpty())
        return QStringLiteral("请填写模型名称。");
    return std::nullopt;
}

LocalDirectBot LocalDirectBotDraft::toBot(const std::optional<LocalDirectBot> &editing, Instant now) const
{
    const QString base = baseUrl.trimmed().isEmpty() ? providerDefaultBaseUrl(provider) : baseUrl.trimmed();
    // An edit goes through copyWith with the form's fields and the update time, leaving the id and
    // creation time out of the changes. A new bot gets a fresh id, and both of its times are the
    // same instant.
    if (editing) {
        LocalDirectBot::Changes c;
        c.name = name.trimmed();
        c.avatarPreset = avatarPreset;
        c.provider = provider;
        c.baseUrl = base;
        c.apiKey = apiKey.trimmed();
        c.model = model.trimmed();
        c.personaPrompt = persona.trimmed();
        c.reasoningEnabled = reasoningEnabled;
        c.updatedAt = now;
        return editing->copyWith(c);
    }
    LocalDirectBot bot;
    bot.id = generateLocalDirectId();
    bot.name = name.trimmed();
    bot.avatarPreset = avatarPreset;
    bot.provider = provider;
    bot.baseUrl = base;
    bot.apiKey = apiKey.trimmed();
    bot.model = model.trimmed();
    bot.personaPrompt = persona.trimmed();
    bot.reasoningEffort = reasoningEnabled ? BotByokReasoningEffort::high : BotByokReasoningEffort::off;
    bot.maxOutputTokens = kDefaultOutputTokens;
    bot.createdAt = now;
    bot.updatedAt = now;
    return bot;
}

// A name already typed wins over the card's, and an empty avatar keeps the current one. The
// persona is replaced in each case, even by an empty prompt.
void LocalDirectBotDraft::applyCard(const QString &cardName, const QString &cardAvatar, const QString &systemPrompt)
{
    if (name.trimmed().isEmpty() && !cardName.trimmed().isEmpty())
        name = cardName.trimmed();
    if (!cardAvatar.isEmpty())
        avatarPreset = cardAvatar;
    persona = systemPrompt;
}

// ---- the controller ----

LocalDirectBotEditorController::LocalDirectBotEditorController() = default;

QCoro::Task<quint64> LocalDirectBotEditorController::build(Ref ref, QString botId)
{
    m_editing.reset();
    // A new bot has nothing to wait for, so its form counts as filled from the start.
    m_filled = botId.isEmpty();
    m_draft = LocalDirectBotDraft::forNew();
    m_saving = false;
    m_error.clear();
    if (!botId.isEmpty()) {
        // The bot to edit, once the list has it (the list may still be loading).
        QPointer<LocalDirectBotEditorController> self(this);
        ref.listen(
            localDirectBotsProvider,
            [self, botId](const AsyncValue<LocalDirectBotList> &value) {
                // The callback can run after the controller is gone; the guarded pointer is null
                // by then.
                if (self)
                    self->fillFrom(value, botId);
            },
            true);
    }
    redraw();
    // The count goes up with each build, so a rebuild yields a different value from the one
    // before.
    co_return ++m_revision;
}

void LocalDirectBotEditorController::fillFrom(const AsyncValue<LocalDirectBotList> &value, const QString &botId)
{
    const LocalDirectBotList *list = value.valueOrNull();
    // Only the first list that has a value fills the form. Later list updates stop here and so
    // don't overwrite what the user has typed since.
    if (m_filled || !list)
        return;
    for (const LocalDirectBot &bot : *list) {
        if (bot.id == botId)
            m_editing = bot;
    }
    // Set even when the list doesn't hold the bot; the form then keeps the defaults from build.
    m_filled = true;
    if (!m_editing)
        return;
    m_draft = LocalDirectBotDraft::of(*m_editing);
    redraw();
    // The text fields have signals of their own, which redraw doesn't emit, so a draft replaced as
    // a whole must announce each of them.
    emit nameChanged();
    emit baseUrlChanged();
    emit apiKeyChanged();
    emit modelChanged();
    emit personaChanged();
}

// Takes the avatar's name from the draft at this moment. setName doesn't come through here, so the
// avatar keeps the earlier name until another change redraws the form.
void LocalDirectBotEditorController::redraw()
{
    m_avatarName = m_draft.name.trimmed().isEmpty() ? QStringLiteral("Bot") : m_draft.name.trimmed();
    emit formChanged();
}

void LocalDirectBotEditorController::setName(const QString &v)
{
    if (m_draft.name == v)
        return;
    // Typing alone does not redraw the presets.
    m_draft.name = v;
    emit nameChanged();
}

void LocalDirectBotEditorController::setBaseUrl(const QString &v)
{
    // An unchanged value emits nothing, which keeps a field that writes back what it was just
    // given from starting another round.
    if (m_draft.baseUrl == v)
        return;
    m_draft.baseUrl = v;
    emit baseUrlChanged();
}

void LocalDirectBotEditorController::setApiKey(const QString &v)
{
    if (m_draft.apiKey == v)
        return;
    m_draft.apiKey = v;
    emit apiKeyChanged();
}

void LocalDirectBotEditorController::setModel(const QString &v)
{
    if (m_draft.model == v)
        return;
    m_draft.model = v;
    emit modelChanged();
}

void LocalDirectBotEditorController::setPersona(const QString &v)
{
    if (m_draft.persona == v)
        return;
    m_draft.persona = v;
    emit personaChanged();
}

QVariantList LocalDirectBotEditorController::providerOptions() const
{
    QVariantList out;
    for (LocalDirectProvider p : allLocalDirectProviders()) {
        // The key and the value are both the wire id, which is what selectProvider expects back.
        out.append(QVariantMap{{QStringLiteral("key"), providerWireId(p)},
                               {QStringLiteral("value"), providerWireId(p)},
                               {QStringLiteral("label"), orvane::localdirect::providerLabel(p)},
                               {QStringLiteral("description"), providerSubtitle(p)}});
    }
    return out;
}

void LocalDirectBotEditorController::selectProvider(const QString &wireId)
{
    const LocalDirectProvider next = parseLocalDirectProvider(wireId);
    // The parser returns a provider and no failure, so an unknown id is recognised by the result's
    // wire id differing from the input.
    if (providerWireId(next) != wireId || next == m_draft.provider)
        return;
    // Kept to compare with afterwards, since the draft decides by itself whether a field follows
    // the provider.
    const QString base = m_draft.baseUrl;
    const QString model = m_draft.model;
    m_draft.selectProvider(next);
    redraw();
    if (m_draft.baseUrl != base)
        emit baseUrlChanged();
    if (m_draft.model != model)
        emit modelChanged();
}

void LocalDirectBotEditorController::selectAvatar(const QString &preset)
{
    if (!localBotAvatarPresets().contains(preset))
        return;
    m_draft.avatarPreset = preset;
    redraw();
}

void LocalDirectBotEditorController::toggleReasoning()
{
    if (m_saving)
        return;
    m_draft.reasoningEnabled = !m_draft.reasoningEnabled;
    redraw();
}

void LocalDirectBotEditorController::importCard(const QString &cardName, const QString &cardAvatar,
                                                const QString &systemPrompt)
{
    const QString name = m_draft.name;
    m_draft.applyCard(cardName, cardAvatar, systemPrompt);
    redraw();
    if (m_draft.name != name)
        emit nameChanged();
    emit personaChanged();
}

void LocalDirectBotEditorController::importCharacterCard(const charactercards::CharacterCardImportPayload &payload)
{
    if (!mounted() || m_saving)
        return;
    // An empty avatar tells applyCard to keep the current one, so a payload without a preset is
    // passed that way.
    importCard(payload.name, payload.hasAvatarPreset ? payload.avatarPreset : QString(), payload.systemPrompt);
}

void LocalDirectBotEditorController::setError(const QString &text)
{
    if (m_error == text)
        return;
    m_error = text;
    emit errorChanged();
}

void LocalDirectBotEditorController::save()
{
    if (m_saving)
        return;
    if (const std::optional<QString> failed = m_draft.check()) {
        setError(*failed);
        redraw();
        return;
    }
    // Set before the task starts, so a second save, a deletion, a card import or a reasoning
    // toggle is refused until store clears it.
    m_saving = true;
    emit savingChanged();
    setError(QString());
    redraw();
    // The bot is built from the draft here and handed over by value, so typing during the save
    // doesn't change what is stored.
    spawnDetached(this, store(m_draft.toBot(m_editing, localDirectNow())), "save a standalone bot");
}

QCoro::Task<> LocalDirectBotEditorController::store(LocalDirectBot bot)
{
    // The controller may be destroyed while the upsert is awaited, so it is watched from before
    // the first suspension.
    QPointer<LocalDirectBotEditorController> self(this);
    LocalDirectBotsNotifier *bots = mounted() ? ref().notifier(localDirectBotsProvider) : nullptr;
    QString failure;
    bool stored = false;
    if (!bots) {
        failure = QStringLiteral("请先登录后再管理端侧 Bot。");
    } else {
        // A state error carries a message that is shown as it is; any other exception is logged
        // and translated for the user. Neither leaves this coroutine, so the saving flag below is
        // still cleared after a failure.
        try {
            co_await bots->upsert(bot);
            stored = true;
        } catch (const LocalDirectStateError &e) {
            failure = e.message();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            AppLogger::instance().error(QStringLiteral("保存端侧 Bot 失败"), describeException(error));
            failure = ActionFeedback::userMessage(error);
        }
    }
    // No member may be touched before this test. If the editor is gone or unmounted, the outcome
    // is dropped without a signal.
    if (!self || !mounted())
        co_return;
    m_saving = false;
    emit savingChanged();
    if (!stored)
        setError(failure);
    redraw();
    // Comes last, after the saving state is cleared, because a receiver may tear the editor down
    // in response. A failed save leaves the form open with its text and the error.
    if (stored)
        emit closeRequested(true);
}

void LocalDirectBotEditorController::remove()
{
    // A bot that was never stored has nothing to delete, and a deletion must not overlap a running
    // save.
    if (m_saving || !m_editing)
        return;
    // A failed deletion is shown in the error tone; the editor stays open.
    runAction(m_deleting, this, &LocalDirectBotEditorController::removeBot, &LocalDirectBotEditorController::onRemoved,
              m_editing->id);
}

QCoro::Task<> LocalDirectBotEditorController::removeBot(QString botId)
{
    LocalDirectBotsNotifier *bots = ref().notifier(localDirectBotsProvider);
    // Throws where store fills in the error text, because the outcome of a deletion is handled by
    // runAction.
    if (!bots)
        throw LocalDirectStateError(QStringLiteral("请先登录后再管理端侧 Bot。"));
    co_await bots->remove(botId);
}

void LocalDirectBotEditorController::onRemoved()
{
    // Carries a word where a save carries true, so the receiver can tell a deletion from a save.
    emit closeRequested(QStringLiteral("deleted"));
}

} // namespace orvane::localdirect
