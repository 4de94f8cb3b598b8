/*
 * Pure functions over emoji lists: they keep no state and leave their input as it was, so storing
 * a result is up to the caller.
 */
#include "features/chat/application/emoji/quick_reactions_rules.h"

namespace orvane::chat {

QList<ChatEmoji> defaultQuickReactions()
{
    return cappedQuickReactions(ChatReaction::defaultQuick());
}

QList<ChatEmoji> quickReactionsFromStored(const std::optional<QStringList> &stored)
{
    QList<ChatEmoji> list;
    if (stored) {
        for (const QString &key : *stored) {
            // An unknown key is skipped alone; the others keep their order.
            if (const auto emoji = parseChatEmoji(key))
                list.append(*emoji);
        }
    }
    return list.isEmpty() ? defaultQuickReactions() : list;
}

QList<ChatEmoji> cappedQuickReactions(const QList<ChatEmoji> &list)
{
    return list.mid(0, kQuickReactionsMax);
}

std::optional<QList<ChatEmoji>> toggledQuickReactions(const QList<ChatEmoji> &list, ChatEmoji emoji)
{
    if (list.contains(emoji)) {
        QList<ChatEmoji> next = list;
        next.removeAll(emoji);
        // Tested after removing every occurrence: a tap on A in [A, A] empties the copy, so the
        // answer is none.
        if (next.isEmpty())
            return std::nullopt;
        return next;
    }
    if (list.size() >= kQuickReactionsMax)
        return std::nullopt;
    QList<ChatEmoji> next = list;
    next.append(emoji);
    return next;
}

} // namespace orvane::chat
