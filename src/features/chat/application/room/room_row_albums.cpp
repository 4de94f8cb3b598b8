/*
 * Finds image messages that belong together and describes them for display. groupOf decides
 * whether a message can join at all, and sameRun compares two neighbours by group and sender. The
 * other functions supply the change stamp, the local file and the delegate's map.
 */
#include "features/chat/application/room/room_row_albums.h"

#include "features/chat/api/chat_local_media.h"
#include "features/chat/application/room/bubble_rules.h"

namespace orvane::chat::albums {

const QString &senderOf(const ChatMessage &m)
{
    // Static because a reference is returned: a local empty string would be gone when the caller
    // reads it.
    static const QString none;
    return m.sender ? m.sender->id : none;
}

std::optional<QString> groupOf(const ChatMessage &m)
{
    if (m.kind != ChatMessageKind::image || m.recalled)
        return std::nullopt;
    auto group = m.bodyString("groupId");
    if (!group || group->isEmpty())
        return std::nullopt;
    return group;
}

// Each step xors and then multiplies, so the order of the images counts too. Records enter by
// address, not content: a replaced record changes the stamp, one edited in place does not.
quint64 stampOf(const QList<ChatMessage> &album)
{
    quint64 h = 1469598103934665603ull;
    const auto mix = [&h](quint64 v) { h = (h ^ v) * 1099511628211ull; };
    for (const ChatMessage &m : album) {
        mix(qHash(m.id));
        mix(m.pendingKey ? qHash(*m.pendingKey) : 0);
        mix(m.failed ? 2 : 1);
        mix(quint64(reinterpret_cast<quintptr>(m.attachment.get())));
        mix(quint64(reinterpret_cast<quintptr>(m.replyTo.get())));
        mix(quint64(reinterpret_cast<quintptr>(m.body.get())));
    }
    return h;
}

std::optional<QString> localFileOf(const ChatMessage &m)
{
    if (auto path = m.localPath(); path && !path->isEmpty())
        return path;
    std::optional<QString> attachmentId;
    if (m.attachment)
        attachmentId = m.attachment->id;
    else
        attachmentId = m.bodyString("attachmentId");
    return ChatLocalMedia::pathFor(attachmentId);
}

QVariantMap entry(const ChatMessage &m, bool hasScope)
{
    QVariantMap e;
    e.insert(QStringLiteral("messageId"), m.id);
    e.insert(QStringLiteral("localPath"), localFileOf(m).value_or(QString()));
    e.insert(QStringLiteral("aspect"), chatImageAspect(m));
    e.insert(QStringLiteral("hasAttachment"), m.attachment.has_value());
    e.insert(QStringLiteral("tappable"), m.attachment.has_value() && hasScope);
    return e;
}

bool sameRun(const ChatMessage &older, const ChatMessage &newer)
{
    const auto a = groupOf(older);
    // Messages outside any group stop here, so two empty groups never count as equal.
    if (!a)
        return false;
    const auto b = groupOf(newer);
    return b && *a == *b && senderOf(older) == senderOf(newer);
}

} // namespace orvane::chat::albums
