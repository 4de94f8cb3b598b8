#pragma once

// The room's rules about one message: how the service's echo of a send is
// recognised (its echoed key, the same content as the pending row) and how a
// quote of a recalled message turns unavailable.

#include "features/chat/api/chat_models.h"

#include <QString>
#include <optional>

namespace orvane::chat {

// The idempotency key the service echoes with a message it created, when it does.
std::optional<QString> echoedKey(const ChatMessage &message);

// The attachment of a message: its attachment record's id, else body.attachmentId.
std::optional<QString> attachmentIdOf(const ChatMessage &message);

// Whether the pending row and the service's message carry the same content:
// the same kind and the same trimmed text, sticker or attachment. Other kinds
// never match.
bool sameContent(const ChatMessage &row, const ChatMessage &message);

// Whether the message quotes messageId and the quote is still available.
bool containsReplyTo(const ChatMessage &message, const QString &messageId);

// The message with its quote unavailable and without its preview; the message
// itself when it quotes nothing or the quote is unavailable already.
ChatMessage withReplyUnavailable(const ChatMessage &message);

} // namespace orvane::chat
