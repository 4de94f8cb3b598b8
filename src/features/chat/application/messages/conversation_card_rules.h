#pragma once

// What a conversation row of the messages tab shows beyond its title: the
// "@我" mark of a hall, whether a direct chat is fresh, the preview line (the
// unsent draft before the last message), and when a row flashes for a new
// message.

#include "features/chat/api/conversation_models.h"

#include <QString>
#include <optional>

namespace orvane::chat {

// The last message mentions the user (or everyone) and something is unread.
bool hallMention(const Conversation &conversation, const std::optional<QString> &userId);

// Something is unread and the conversation is not muted.
bool directFresh(const Conversation &conversation);

struct PreviewLine {
    QString text;
    bool draft = false;
    bool operator==(const PreviewLine &) const = default;
};

// "草稿：" and the draft when there is one that is not blank, else the
// conversation's preview.
PreviewLine previewLine(const Conversation &conversation, const std::optional<QString> &userId,
                        const std::optional<QString> &draft);

// A row flashes when a row already shown sees its lastSeq rise; a row shown
// for the first time does not.
inline bool arrivalPulses(std::optional<qint64> shownSeq, qint64 lastSeq)
{
    return shownSeq.has_value() && lastSeq > *shownSeq;
}

} // namespace orvane::chat
