/*
 * Turns a multi-select or a single message into the messages to hide, forward or copy, and finds
 * the image albums in the room. albumsOf builds the map from an album's first id to its messages;
 * the hide and forward functions pass each message through expand, which looks it up there.
 * Forward lists are filtered with canForward and sorted by seq, ready to be cut by forwardChunks.
 */
#include "features/chat/application/room/actions/batch_rules.h"

#include "features/chat/application/room/actions/message_menu_rules.h"

#include <algorithm>

namespace orvane::chat {
namespace {

// Only the first message's id is a key, so a later album member expands to itself alone.
QList<ChatMessage> expand(const ChatMessage &m, const AlbumMap &albums)
{
    const auto it = albums.constFind(m.id);
    if (it != albums.cend() && !it->isEmpty())
        return *it;
    return {m};
}

void sortBySeq(QList<ChatMessage> &list)
{
    // Stable, so messages with equal seq keep the order they had in the input.
    std::stable_sort(list.begin(), list.end(),
                     [](const ChatMessage &a, const ChatMessage &b) { return a.seq < b.seq; });
}

} // namespace

QList<ChatMessage> batchHideTargets(const QList<ChatMessage> &messages, const QSet<QString> &selected,
                                    const AlbumMap &albums)
{
    QList<ChatMessage> out;
    for (const ChatMessage &m : messages) {
        if (selected.contains(m.id))
            out.append(expand(m, albums));
    }
    return out;
}

QList<ChatMessage> batchForwardTargets(const QList<ChatMessage> &messages, const QSet<QString> &selected,
                                       const AlbumMap &albums)
{
    QList<ChatMessage> out;
    QSet<QString> seen;
    for (const ChatMessage &m : messages) {
        if (!selected.contains(m.id))
            continue;
        for (const ChatMessage &one : expand(m, albums)) {
            // An album's first message and a later member may both be selected; the later one then
            // turns up twice, and the id set keeps its first occurrence.
            if (canForward(one) && !seen.contains(one.id)) {
                seen.insert(one.id);
                out.append(one);
            }
        }
    }
    sortBySeq(out);
    return out;
}

QList<ChatMessage> forwardTargetsOf(const ChatMessage &message, const AlbumMap &albums)
{
    QList<ChatMessage> out;
    for (const ChatMessage &one : expand(message, albums)) {
        if (canForward(one))
            out.append(one);
    }
    sortBySeq(out);
    return out;
}

QList<QList<ChatMessage>> forwardChunks(const QList<ChatMessage> &ordered, int size)
{
    QList<QList<ChatMessage>> out;
    // A size below 1 would keep the loop from advancing. With size 30, 65 messages become chunks
    // of 30, 30 and 5.
    if (size < 1)
        size = 1;
    for (qsizetype i = 0; i < ordered.size(); i += size)
        out.append(ordered.mid(i, size));
    return out;
}

QString batchCopyText(const QList<ChatMessage> &messages, const QSet<QString> &selected)
{
    QList<ChatMessage> picked;
    for (const ChatMessage &m : messages) {
        if (selected.contains(m.id) && m.kind == ChatMessageKind::text)
            picked.append(m);
    }
    sortBySeq(picked);
    QStringList texts;
    // Texts that are blank after trimming are left out, so they add no empty lines to the result.
    for (const ChatMessage &m : picked) {
        const QString t = m.text().trimmed();
        if (!t.isEmpty())
            texts.append(t);
    }
    return texts.join(QLatin1Char('\n'));
}

bool batchCanCopy(const QList<ChatMessage> &messages, const QSet<QString> &selected)
{
    for (const ChatMessage &m : messages) {
        if (selected.contains(m.id) && m.kind == ChatMessageKind::text)
            return true;
    }
    return false;
}

// Applies the same expansion and filter as batchForwardTargets but stops at the first hit, so true
// means that list would not be empty.
bool batchCanForward(const QList<ChatMessage> &messages, const QSet<QString> &selected, const AlbumMap &albums)
{
    for (const ChatMessage &m : messages) {
        if (!selected.contains(m.id))
            continue;
        for (const ChatMessage &one : expand(m, albums)) {
            if (canForward(one))
                return true;
        }
    }
    return false;
}

} // namespace orvane::chat

namespace orvane::chat {

// Scans once, measuring the run that starts at i and continuing behind it. For images A and B of
// group g, a text, then image D of g, all from one sender, the map holds A with A and B; D is a
// run of one and gets no entry.
AlbumMap albumsOf(RowsView messages)
{
    AlbumMap out;
    const auto groupOf = [](const ChatMessage &m) -> QString {
        // An empty group ends a run and starts none, so a recalled image in the middle splits an
        // album.
        if (m.kind != ChatMessageKind::image || m.recalled || !m.sender)
            return {};
        return m.bodyString("groupId").value_or(QString());
    };
    qsizetype i = 0;
    while (i < messages.size()) {
        const QString group = groupOf(messages[i]);
        qsizetype j = i + 1;
        if (!group.isEmpty()) {
            // The sender is dereferenced only after the groups matched; a non-empty group implies
            // that both messages have one.
            while (j < messages.size() && groupOf(messages[j]) == group &&
                   messages[j].sender->id == messages[i].sender->id)
                ++j;
            if (j - i >= 2)
                out.insert(messages[i].id, messages.mid(i, j - i));
        }
        i = j;
    }
    return out;
}

} // namespace orvane::chat
