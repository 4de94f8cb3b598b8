#pragma once

// Which messages a multi-select batch acts on, and how a forward is cut into
// requests.

#include "features/chat/api/chat_models.h"
#include "features/chat/application/room_rows.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace orvane::chat {

// The first message id of an image album -> every message of the album.
using AlbumMap = QHash<QString, QList<ChatMessage>>;

inline constexpr int kForwardChunk = 30;

// The selected messages in room order, each expanded to its album.
QList<ChatMessage> batchHideTargets(const QList<ChatMessage> &messages, const QSet<QString> &selected,
                                    const AlbumMap &albums);
// The forwardable messages of the selection (albums expanded, each id once),
// ascending by seq.
QList<ChatMessage> batchForwardTargets(const QList<ChatMessage> &messages, const QSet<QString> &selected,
                                       const AlbumMap &albums);
// The messages of one forward, oldest first: the album whose first message
// this is, else the message alone, keeping what can be forwarded.
QList<ChatMessage> forwardTargetsOf(const ChatMessage &message, const AlbumMap &albums);
// Consecutive runs of at most `size`.
QList<QList<ChatMessage>> forwardChunks(const QList<ChatMessage> &ordered, int size = kForwardChunk);
// The trimmed texts of the selected TEXT messages by seq, joined by "\n";
// empty when none has text (albums are not expanded).
QString batchCopyText(const QList<ChatMessage> &messages, const QSet<QString> &selected);
// What the multi-select bar offers.
bool batchCanCopy(const QList<ChatMessage> &messages, const QSet<QString> &selected);
bool batchCanForward(const QList<ChatMessage> &messages, const QSet<QString> &selected, const AlbumMap &albums);

} // namespace orvane::chat

namespace orvane::chat {
// The image albums of the room: two or more consecutive, non-recalled IMAGE
// messages of one sender with the same non-empty body groupId, keyed by the
// oldest one's id.
AlbumMap albumsOf(RowsView messages);
} // namespace orvane::chat
