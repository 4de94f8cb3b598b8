/*
 * Holds the quick reactions in memory and copies each accepted change to the preferences. Edits
 * end in set(), which caps the list, publishes it as the state and then starts the write. toggle()
 * and reset() only work out a list and hand it over, so the cap and the refusal of an empty list
 * live in one place.
 */
#include "features/chat/application/emoji/quick_reactions_controller.h"

#include "core/actions/action_state.h"
#include "core/storage/ui_prefs.h"
#include "features/chat/application/emoji/quick_reactions_rules.h"
#include "shared/design/motion/haptics.h"

namespace orvane::chat {

QList<ChatEmoji> QuickReactionsController::build(Ref &)
{
    return quickReactionsFromStored(UiPrefs::readQuickReactions());
}

QStringList QuickReactionsController::keys() const
{
    QStringList out;
    for (ChatEmoji emoji : state())
        out.append(chatEmojiKey(emoji));
    return out;
}

int QuickReactionsController::maximum() const
{
    return kQuickReactionsMax;
}

bool QuickReactionsController::contains(const QString &key) const
{
    // A key that names no emoji counts as absent, not as an error.
    const auto emoji = parseChatEmoji(key);
    return emoji && state().contains(*emoji);
}

void QuickReactionsController::set(const QList<ChatEmoji> &list)
{
    if (!mounted())
        return;
    const QList<ChatEmoji> next = cappedQuickReactions(list);
    if (next.isEmpty())
        return; // one quick reaction always remains
    setState(next);
    QStringList stored;
    for (ChatEmoji emoji : next)
        stored.append(chatEmojiKey(emoji));
    spawnDetached(this, UiPrefs::writeQuickReactions(stored), "store the quick reactions");
}

void QuickReactionsController::reset()
{
    set(ChatReaction::defaultQuick());
}

void QuickReactionsController::toggle(const QString &key)
{
    const auto emoji = parseChatEmoji(key);
    if (!emoji)
        return;
    // Plays for a key that parses even when the tap then changes nothing, such as a ninth emoji on
    // a list of eight.
    Haptics::play(Haptics::Kind::selectionClick);
    if (const auto next = toggledQuickReactions(state(), *emoji))
        set(*next);
}

void registerChatEmojiProviders(ProviderRegistry &registry)
{
    // The feature's registration enters it too; a test may have first.
    if (!registry.contains(&quickReactionsProvider))
        registry.add(quickReactionsProvider);
}

} // namespace orvane::chat
