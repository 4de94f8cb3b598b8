/*
 * Flattens one chat message into the snapshot from which prompt text is made. Parts the message
 * lacks stay unset in the result, and the sender and the quoted sender are each labelled "BOT" or
 * "HUMAN".
 */
#include "features/local_direct_bots/domain/canonical_message_snapshot.h"

#include <boost/json.hpp>

namespace orvane::localdirect {

namespace {

QString kindOf(chat::ChatMessageKind kind)
{
    // The unknown kind gets a fixed word because the kind can end up in the prompt as text.
    return kind == chat::ChatMessageKind::unknown ? QStringLiteral("OTHER") : chat::chatMessageKindWire(kind);
}

} // namespace

CanonicalMessageSnapshot toCanonicalMessageSnapshot(const chat::ChatMessage &message, const QSet<QString> &botUserIds)
{
    CanonicalMessageSnapshot s;
    s.id = message.id;
    // A sequence number of zero or less counts as absent and leaves the field at its default.
    if (message.seq > 0)
        s.seq = message.seq;
    s.kind = kindOf(message.kind);
    if (message.sender) {
        const chat::ChatUser &u = *message.sender;
        const bool bot = u.isBot() || botUserIds.contains(u.id);
        s.sender = CanonicalSender{u.id, u.displayName, bot ? QStringLiteral("BOT") : QStringLiteral("HUMAN")};
    }
    if (message.body)
        s.body = *message.body;
    if (message.attachment)
        s.attachment = CanonicalAttachmentInfo{message.attachment->id, message.attachment->fileName};
    s.mentions = message.mentions;
    s.mentionAll = message.mentionAll;
    if (message.replyTo) {
        const chat::ChatReplySummary &r = *message.replyTo;
        CanonicalReplySummary reply;
        reply.senderId = r.senderId;
        reply.senderName = r.senderDisplayName;
        // A quoted sender is judged by the id set alone; an empty id counts as "HUMAN".
        reply.senderKind =
            !r.senderId.isEmpty() && botUserIds.contains(r.senderId) ? QStringLiteral("BOT") : QStringLiteral("HUMAN");
        reply.kind = kindOf(r.kind);
        reply.textPreview = r.textPreview;
        reply.unavailable = r.unavailable;
        s.replyTo = reply;
    }
    s.reactions.reserve(message.reactions.size());
    // Only the number of users survives: a group with three user ids becomes a count of 3.
    for (const chat::ChatReactionGroup &g : message.reactions)
        s.reactions.append({g.reaction.key, int(g.userIds.size())});
    s.recalled = message.recalled;
    s.createdAt = toIso8601Stored(message.createdAt);
    return s;
}

} // namespace orvane::localdirect
