/*
 * Offers the slash commands that fit what is being typed in a hall's composer. Work runs in three
 * stages, each entered directly by the changes that concern it: onConversation follows the hall's
 * space and listens to its bots and details, resolve works out the commands in force, and match
 * filters them by the text. A stage whose result is unchanged stops there, except that
 * onConversation runs resolve each time. m_commands and m_matches hold the last results for that
 * comparison.
 */
#include "features/chat/application/room/commands/bot_command_bar.h"

#include "features/bots/api/bot_runtime.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/orvanes/api/orvane_providers.h"

namespace orvane::chat {

BotCommandBarController::BotCommandBarController()
    : m_rows([](const BotCommandRow &r) { return r.label; },
             {{"command", [](const BotCommandRow &r) { return QVariant::fromValue(r); }}})
{}

BotCommandBarController::~BotCommandBarController() = default;

BotCommandBarState BotCommandBarController::build(Ref &ref, QString conversationId)
{
    m_conversationId = conversationId;
    ref.watch(chatComposerProvider(conversationId));
    m_composer = ref.notifier(chatComposerProvider(conversationId));
    if (m_composer) {
        connect(m_composer, &ChatComposerController::conversationChanged, this,
                &BotCommandBarController::onConversation);
        connect(m_composer, &ChatComposerController::mentionTargetsChanged, this, &BotCommandBarController::resolve);
        connect(m_composer, &ChatComposerController::textChanged, this, &BotCommandBarController::match);
    }
    // Run once by hand, since the composer may already hold its conversation and then has no
    // change left to signal.
    onConversation();
    return BotCommandBarState{conversationId};
}

void BotCommandBarController::onConversation()
{
    QString orvaneId;
    if (m_composer) {
        const auto &conversation = m_composer->conversation();
        if (conversation && conversation->isHall() && conversation->orvane)
            orvaneId = conversation->orvane->id;
    }
    // The id is stored only together with the new listeners, so a call made while not mounted
    // leaves the old id and a later call tries again. What was known of the former space is
    // dropped first, or its bots would be offered in the new one.
    if (orvaneId != m_orvaneId && mounted()) {
        m_orvaneId = orvaneId;
        m_bots.reset();
        m_defaultBotUserId.reset();
        if (!orvaneId.isEmpty()) {
            QPointer<BotCommandBarController> self(this);
            ref().listen(
                bots::orvaneBotsRuntimeProvider(orvaneId),
                [self, orvaneId](const bots::BotListState &list) {
                    // The captured id shuts out late reports of a space the conversation has since
                    // left.
                    if (!self || self->m_orvaneId != orvaneId)
                        return;
                    self->m_bots = list ? std::optional(list->items) : std::nullopt;
                    self->resolve();
                },
                true);
            ref().listen(
                orvaneDetailProvider(orvaneId),
                [self, orvaneId](const AsyncValue<OrvaneDetailValue> &state) {
                    if (!self || self->m_orvaneId != orvaneId)
                        return;
                    // A refresh keeps the default bot it had; a failed load has none.
                    if (const auto *value = state.valueOrNull())
                        self->m_defaultBotUserId = value->detail.settings.defaultBotUserId;
                    else if (state.hasError() && !state.isLoading())
                        self->m_defaultBotUserId.reset();
                    self->resolve();
                },
                true);
        }
    }
    resolve();
}

void BotCommandBarController::resolve()
{
    QList<bots::BotSlashCommand> commands;
    if (m_composer && !m_orvaneId.isEmpty()) {
        QList<bots::MentionTarget> mentions;
        for (const ChatMentionTarget &t : m_composer->targets())
            mentions.append({t.userId, t.isBot});
        commands = bots::resolveBotCommands(m_bots, mentions, m_defaultBotUserId, m_composer->canManage());
    }
    // Equal commands need no new match here, as a change of the text reaches match by its own
    // signal.
    if (commands == m_commands)
        return;
    m_commands = std::move(commands);
    match();
}

void BotCommandBarController::match()
{
    QList<bots::BotSlashCommand> matches;
    // Without a composer or commands the matches stay empty, which hides the bar.
    if (m_composer && !m_commands.isEmpty())
        matches = bots::matchBotCommands(m_commands, m_composer->text());
    if (matches == m_matches)
        return;
    // Stored before the signal goes out, because shown and listHeight are read from m_matches.
    m_matches = std::move(matches);
    std::vector<BotCommandRow> rows;
    rows.reserve(size_t(m_matches.size()));
    for (const bots::BotSlashCommand &c : m_matches)
        rows.push_back({c.label, c.insertText, c.description});
    m_rows.apply(rows);
    emit matchesChanged();
}

} // namespace orvane::chat
