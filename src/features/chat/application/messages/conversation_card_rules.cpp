/*
 * Stateless rules for one conversation row, worked out from the arguments alone.
 */
#include "features/chat/application/messages/conversation_card_rules.h"

#include "features/chat/application/visuals/conversation_preview.h"

namespace orvane::chat {

bool hallMention(const Conversation &conversation, const std::optional<QString> &userId)
{
    // The null and empty checks come first, since both optionals are dereferenced after them.
    return conversation.lastMessage && userId && !userId->isEmpty() &&
           conversation.lastMessage->mentionsUser(*userId) && conversation.unreadCount >= 1;
}

bool directFresh(const Conversation &conversation)
{
    return conversation.unreadCount >= 1 && !conversation.muted;
}

PreviewLine previewLine(const Conversation &conversation, const std::optional<QString> &userId,
                        const std::optional<QString> &draft)
{
    // Trimming only decides blankness: "  " falls through to the preview, " hi" is shown with its
    // space.
    if (draft && !draft->trimmed().isEmpty())
        return {QStringLiteral("草稿：") + *draft, true};
    return {conversationPreview(conversation, userId), false};
}

} // namespace orvane::chat
