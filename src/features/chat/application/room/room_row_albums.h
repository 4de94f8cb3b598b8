#pragma once

// The room's image albums: consecutive IMAGE messages of one sender that share
// a non-empty groupId show as one row. The rules that find them and describe
// them for the album's delegate, used by the room's row model.

#include "features/chat/api/chat_models.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <algorithm>
#include <optional>
#include <vector>

namespace orvane::chat::albums {

// The sender's id of a message; empty without a sender.
const QString &senderOf(const ChatMessage &message);

// An IMAGE message that may join an album: not recalled, with a non-empty "groupId".
std::optional<QString> groupOf(const ChatMessage &message);

// A hash of what an album's row shows of its images (ids, keys, failures and
// the shared records), to tell a changed album from an unchanged one.
quint64 stampOf(const QList<ChatMessage> &album);

// The file on this device of an image or a file message: its local path,
// else the cached file of its attachment.
std::optional<QString> localFileOf(const ChatMessage &message);

// One image of an album as its delegate reads it.
QVariantMap entry(const ChatMessage &message, bool hasScope);

// Two neighbours in time order that belong to one album run.
bool sameRun(const ChatMessage &older, const ChatMessage &newer);

// The albums among the rows [from, to) in time order, into `albums` (first id
// -> its images); len[t - from] is a row's album size: the image count for an
// album's first row, 0 for the others of an album, 1 for a row on its own.
template <typename S>
void scan(const S &source, int from, int to, std::vector<int> &len, QHash<QString, QList<ChatMessage>> &albums)
{
    len.assign(size_t(std::max(0, to - from)), 1);
    for (int t = from; t < to;) {
        const ChatMessage &first = source.at(t);
        const auto group = groupOf(first);
        if (!group) {
            ++t;
            continue;
        }
        const QString &sender = senderOf(first);
        int end = t + 1;
        while (end < to) {
            const ChatMessage &next = source.at(end);
            const auto g = groupOf(next);
            if (!g || *g != *group || senderOf(next) != sender)
                break;
            ++end;
        }
        if (end - t >= 2) {
            QList<ChatMessage> album;
            album.reserve(end - t);
            for (int k = t; k < end; ++k) {
                album.append(source.at(k));
                if (k > t)
                    len[size_t(k - from)] = 0;
            }
            len[size_t(t - from)] = end - t;
            albums.insert(first.id, std::move(album));
        }
        t = end;
    }
}

} // namespace orvane::chat::albums
