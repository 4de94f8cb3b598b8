#pragma once

// The rules of the quick reactions: the one to eight emoji offered directly
// in a message's reaction row.

#include "features/chat/domain/chat_emoji.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace orvane::chat {

inline constexpr int kQuickReactionsMax = 8;

// The first eight emoji of the reaction stickers.
QList<ChatEmoji> defaultQuickReactions();

// The list a stored value reads as: its keys that name an emoji, in order and
// with repeats, not capped; the defaults when none does (or nothing is stored).
QList<ChatEmoji> quickReactionsFromStored(const std::optional<QStringList> &stored);

// The first eight entries of a list.
QList<ChatEmoji> cappedQuickReactions(const QList<ChatEmoji> &list);

// The list after a tap on an emoji: a present one is removed (every
// occurrence) unless it is the only one left, an absent one is appended while
// fewer than eight are there. None when nothing changes.
std::optional<QList<ChatEmoji>> toggledQuickReactions(const QList<ChatEmoji> &list, ChatEmoji emoji);

} // namespace orvane::chat
