/*
 * Builds conversations in memory and checks the preview line and the avatar look derived from
 * them, with no service or event loop. One test runs a table through the preview rule together
 * with the viewer's id. The other fills in a conversation step by step and reads the avatar look
 * after each change.
 */
#include "features/chat/application/visuals/conversation_preview.h"

#include <gtest/gtest.h>

namespace orvane::chat {
namespace {

// A null senderId leaves the sender unset and the name unused, which is how the table makes a
// message that has no actor.
ChatMessage message(const char *senderId, const char *senderName, const char *preview,
                    ChatMessageKind kind = ChatMessageKind::text, bool recalled = false)
{
    ChatMessage m;
    m.id = QStringLiteral("m1");
    m.kind = kind;
    if (senderId)
        m.sender = ChatUser{QString::fromUtf8(senderId), QString::fromUtf8(senderName), {}, {}, "HUMAN"};
    m.preview = QString::fromUtf8(preview);
    m.recalled = recalled;
    return m;
}

// Without a last message the field stays unset, and the kind then decides which placeholder text
// is expected.
Conversation conversation(ConversationKind kind, std::optional<ChatMessage> last)
{
    Conversation c;
    c.id = QStringLiteral("c1");
    c.kind = kind;
    if (last)
        c.lastMessage = *last;
    return c;
}

TEST(ConversationPreview, NamesTheActorInHallsOnly)
{
    const auto hall = ConversationKind::orvane;
    const auto direct = ConversationKind::direct;
    struct Case {
        const char *what;
        ConversationKind kind;
        std::optional<ChatMessage> last;
        // Compared with the sender's id to choose 我 over the name. With no value, u1's own message
        // reads 林晓：收到.
        std::optional<QString> me;
        const char *expected;
    };
    // A recall replaces the preview, so the x never shows, and it names the actor even in a direct
    // chat. A system message keeps its text without a prefix, even in a hall where the sender is
    // known.
    const Case cases[] = {
        {"empty hall", hall, std::nullopt, "u1", "大厅已开放，来打个招呼吧"},
        {"empty direct chat", direct, std::nullopt, "u1", "还没有消息"},
        {"my hall message", hall, message("u1", "林晓", "收到"), "u1", "我：收到"},
        {"someone's hall message", hall, message("u2", "周岚", "[图片]"), "u1", "周岚：[图片]"},
        {"signed out", hall, message("u1", "林晓", "收到"), std::nullopt, "林晓：收到"},
        {"the peer's direct message", direct, message("u2", "周岚", "晚上见"), "u1", "晚上见"},
        {"recalled in a hall", hall, message("u2", "周岚", "x", ChatMessageKind::text, true), "u1",
         "周岚 撤回了一条消息"},
        {"recalled by me", direct, message("u1", "林晓", "x", ChatMessageKind::text, true), "u1", "我 撤回了一条消息"},
        {"system message", hall, message("u2", "周岚", "周岚 加入了岚驿", ChatMessageKind::system), "u1",
         "周岚 加入了岚驿"},
        {"no sender", hall, message(nullptr, "", "任务已发布"), "u1", "任务已发布"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(conversationPreview(conversation(c.kind, c.last), c.me), QString::fromUtf8(c.expected)) << c.what;
}

TEST(ConversationPreview, TheAvatarNamesFallBack)
{
    Conversation hall = conversation(ConversationKind::orvane, std::nullopt);
    EXPECT_EQ(conversationAvatarLook(hall).name, "大厅");
    hall.orvane = ConversationOrvane{"o1", "晨星岚驿", QStringLiteral("image:abc"), OrvaneRole::member};
    EXPECT_EQ(conversationAvatarLook(hall).name, "晨星岚驿");
    EXPECT_EQ(conversationAvatarLook(hall).spec, "image:abc");

    Conversation direct = conversation(ConversationKind::direct, std::nullopt);
    EXPECT_EQ(conversationAvatarLook(direct).name, "私聊");
    // With the fourth field empty the peer's name is used; once it holds 岚岚, that takes the name's
    // place.
    direct.peer = ConversationPeer{"u2", "周岚", std::nullopt, "", true, std::nullopt};
    EXPECT_EQ(conversationAvatarLook(direct).name, "周岚");
    direct.peer = ConversationPeer{"u2", "周岚", std::nullopt, "岚岚", true, std::nullopt};
    EXPECT_EQ(conversationAvatarLook(direct).name, "岚岚");
}

} // namespace
} // namespace orvane::chat
