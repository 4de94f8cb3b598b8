/*
 * Chooses the text, name and picture that stand for a conversation in a list. The order of the
 * checks matters: each early return settles a missing message, sender, space or peer before the
 * code below dereferences it.
 */
#include "features/chat/application/visuals/conversation_preview.h"

namespace orvane::chat {

QString conversationPreview(const Conversation &conversation, const std::optional<QString> &myUserId)
{
    if (!conversation.lastMessage)
        return conversation.isHall() ? QStringLiteral("大厅已开放，来打个招呼吧") : QStringLiteral("还没有消息");
    const ChatMessage &message = *conversation.lastMessage;
    // This comes before the recall check, so a recalled message without a sender still shows the
    // service's summary.
    if (message.kind == ChatMessageKind::system || !message.sender)
        return message.preview;
    // With no signed-in user id, every sender goes by display name.
    const QString actor =
        myUserId && message.sender->id == *myUserId ? QStringLiteral("我") : message.sender->displayName;
    if (message.recalled)
        return actor + QStringLiteral(" 撤回了一条消息");
    if (conversation.isHall())
        return actor + QStringLiteral("：") + message.preview;
    return message.preview;
}

ConversationAvatarLook conversationAvatarLook(const Conversation &conversation)
{
    if (conversation.isHall()) {
        if (!conversation.orvane)
            return {true, QStringLiteral("大厅"), {}};
        return {true, conversation.orvane->name, conversation.orvane->avatar.value_or(QString())};
    }
    if (!conversation.peer)
        return {false, QStringLiteral("私聊"), {}};
    return {false, conversation.peer->shownName(), conversation.peer->avatarPreset.value_or(QString())};
}

} // namespace orvane::chat
