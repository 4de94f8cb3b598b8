/*
 * Compares and adjusts single messages without keeping any state. Values missing from a message
 * come back as an empty optional, and withReplyUnavailable changes a copy, leaving its argument as
 * it was.
 */
#include "features/chat/application/room/room_message_rules.h"

#include <boost/json.hpp>

namespace orvane::chat {

std::optional<QString> echoedKey(const ChatMessage &m)
{
    if (!m.raw)
        return std::nullopt;
    const auto *v = m.raw->if_contains("idempotencyKey");
    if (!v || !v->is_string() || v->get_string().empty())
        return std::nullopt;
    return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
}

std::optional<QString> attachmentIdOf(const ChatMessage &m)
{
    if (m.attachment && !m.attachment->id.isEmpty())
        return m.attachment->id;
    return m.bodyString("attachmentId");
}

bool sameContent(const ChatMessage &row, const ChatMessage &message)
{
    if (row.kind != message.kind)
        return false;
    switch (row.kind) {
    case ChatMessageKind::text:
        return row.text().trimmed() == message.text().trimmed();
    case ChatMessageKind::sticker:
        // The first operand tests that a sticker is set: two empty optionals compare equal, so two
        // rows without one would otherwise match.
        return row.bodyString("sticker") && row.bodyString("sticker") == message.bodyString("sticker");
    case ChatMessageKind::image:
    case ChatMessageKind::file:
    case ChatMessageKind::voice: {
        const auto mine = row.bodyString("attachmentId");
        // The pending row is read from its body alone, while the other message may name the
        // attachment through its record instead.
        return mine && mine == attachmentIdOf(message);
    }
    default:
        return false;
    }
}

bool containsReplyTo(const ChatMessage &m, const QString &messageId)
{
    return m.replyTo && m.replyTo->messageId == messageId && !m.replyTo->unavailable;
}

ChatMessage withReplyUnavailable(const ChatMessage &m)
{
    if (!m.replyTo || m.replyTo->unavailable)
        return m;
    ChatMessage copy = m;
    copy.replyTo = m.replyTo->copyWith(QString(), true);
    return copy;
}

} // namespace orvane::chat
