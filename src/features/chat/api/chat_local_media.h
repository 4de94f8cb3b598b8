#pragma once

#include <QString>
#include <optional>

namespace orvane::chat {

// The local files of media this client sent, by attachment id, so that a
// just-sent image, file or voice clip shows from disk instead of being
// downloaded. Process-wide and in memory only; the newest 200 are kept.
class ChatLocalMedia {
public:
    static constexpr int kCapacity = 200;

    // Remembers the file as the newest entry, dropping the oldest beyond 200.
    static void remember(const QString &attachmentId, const QString &path);
    // The file of the id while it still exists; an entry whose file is gone
    // is forgotten.
    static std::optional<QString> pathFor(const std::optional<QString> &attachmentId);
    static int size();
    static void clearForTesting();
};

} // namespace orvane::chat
