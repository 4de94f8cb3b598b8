#pragma once

#include "features/chat/api/conversation_models.h"

#include <QString>
#include <optional>

namespace orvane::chat {

// The one-line preview of a conversation's last message for its row: who
// wrote it ("我" for the signed-in user) before the service's summary in a
// hall, the summary alone in a direct chat, "<actor> 撤回了一条消息" for a
// recalled message, and the summary alone for a system message or one
// without a sender.
QString conversationPreview(const Conversation &conversation, const std::optional<QString> &myUserId);

// What a conversation's avatar shows: a hall's space (its name, "大厅"
// without one, and its avatar) or the peer (its shown name, "私聊" without
// one, and its avatar preset).
struct ConversationAvatarLook {
    bool hall = false;
    QString name;
    QString spec;
};
ConversationAvatarLook conversationAvatarLook(const Conversation &conversation);

} // namespace orvane::chat
