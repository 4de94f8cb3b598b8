/*
 * Keeps two process-wide observables, built on first use and handed out by reference.
 */
#include "features/chat/api/active_conversation.h"

namespace orvane::chat {

Observable<std::optional<QString>> &activeConversationId()
{
    static Observable<std::optional<QString>> value;
    return value;
}

Observable<QSet<QString>> &mutedConversationIds()
{
    static Observable<QSet<QString>> value;
    return value;
}

// Leaves the value alone once another conversation has become active.
void releaseActiveConversation(const QString &conversationId)
{
    if (activeConversationId().value() == conversationId)
        activeConversationId().set(std::nullopt);
}

} // namespace orvane::chat
