// The room's rules about one message: which service message is the echo of a
// pending row, and how a quote of a recalled message turns unavailable.
#include "features/chat/application/room/room_message_rules.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace orvane::chat {
namespace {

// Sets only the kind and the body. The attachment record, the quote and the raw object keep their
// defaults, so two messages made here can match only through their bodies unless a case adds more.
ChatMessage made(ChatMessageKind kind, boost::json::object body)
{
    ChatMessage m;
    m.kind = kind;
    m.body = std::move(body);
    return m;
}

TEST(RoomMessageRules, SameContentTable)
{
    // The body stays empty here and the id a1 sits only in the attachment record; the case that
    // uses this message gives its copy a body of its own.
    ChatMessage withAttachment = made(ChatMessageKind::file, {});
    AttachmentMeta meta;
    meta.id = QStringLiteral("a1");
    withAttachment.attachment = meta;
    struct Case {
        const char *name;
        ChatMessage row;
        ChatMessage message;
        bool same;
    };
    // Two cases expect false although both sides are equal: stickers that name no sticker, and
    // task cards with one taskId. Equal bodies alone must therefore not make a match.
    const std::vector<Case> cases = {
        {"the same text, trimmed", made(ChatMessageKind::text, {{"text", " 你好 "}}),
         made(ChatMessageKind::text, {{"text", "你好"}}), true},
        {"another text", made(ChatMessageKind::text, {{"text", "你好"}}), made(ChatMessageKind::text, {{"text", "好"}}),
         false},
        {"another kind", made(ChatMessageKind::text, {{"text", "x"}}), made(ChatMessageKind::sticker, {{"text", "x"}}),
         false},
        {"the same sticker", made(ChatMessageKind::sticker, {{"sticker", "cat"}}),
         made(ChatMessageKind::sticker, {{"sticker", "cat"}}), true},
        {"a row without a sticker", made(ChatMessageKind::sticker, {}), made(ChatMessageKind::sticker, {}), false},
        {"the attachment in the body", made(ChatMessageKind::image, {{"attachmentId", "a1"}}),
         made(ChatMessageKind::image, {{"attachmentId", "a1"}}), true},
        {"the attachment record wins over the body", made(ChatMessageKind::file, {{"attachmentId", "a1"}}),
         [&] {
             // The record says a1 and the body says a2, while the row's body says a1. Only reading
             // the record first gives the expected true; comparing the two bodies would give
             // false.
             ChatMessage m = withAttachment;
             m.body = boost::json::object{{"attachmentId", "a2"}};
             return m;
         }(),
         true},
        {"another voice", made(ChatMessageKind::voice, {{"attachmentId", "a1"}}),
         made(ChatMessageKind::voice, {{"attachmentId", "a2"}}), false},
        {"a task card never", made(ChatMessageKind::taskCard, {{"taskId", "t"}}),
         made(ChatMessageKind::taskCard, {{"taskId", "t"}}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameContent(c.row, c.message), c.same);
    }
}

TEST(RoomMessageRules, EchoedKeyAndUnavailableQuotes)
{
    ChatMessage m;
    EXPECT_FALSE(echoedKey(m)) << "a row made here has no raw object";
    m.raw = boost::json::object{{"idempotencyKey", ""}};
    EXPECT_FALSE(echoedKey(m));
    // A key that is not a JSON string counts as no key at all; the number 7 is not turned into
    // text.
    m.raw = boost::json::object{{"idempotencyKey", 7}};
    EXPECT_FALSE(echoedKey(m));
    m.raw = boost::json::object{{"idempotencyKey", "k-1"}};
    EXPECT_EQ(echoedKey(m), QStringLiteral("k-1"));

    ChatMessage reply;
    EXPECT_FALSE(containsReplyTo(reply, QStringLiteral("q")));
    // With no quote there is nothing to mark, so the message comes back equal instead of gaining a
    // quote.
    EXPECT_EQ(withReplyUnavailable(reply), reply);
    ChatReplySummary quote;
    quote.messageId = QStringLiteral("q");
    quote.textPreview = QStringLiteral("原话");
    reply.replyTo = quote;
    EXPECT_TRUE(containsReplyTo(reply, QStringLiteral("q")));
    EXPECT_FALSE(containsReplyTo(reply, QStringLiteral("other")));
    // Works on a copy: the copy's quote is flagged and loses its preview text, while the last
    // check shows that reply keeps its own flag unset.
    const ChatMessage gone = withReplyUnavailable(reply);
    EXPECT_TRUE(gone.replyTo->unavailable);
    EXPECT_TRUE(gone.replyTo->textPreview.isEmpty());
    EXPECT_FALSE(containsReplyTo(gone, QStringLiteral("q"))) << "an unavailable quote no longer counts";
    EXPECT_FALSE(reply.replyTo->unavailable) << "the original stays as it was";
}

} // namespace
} // namespace orvane::chat
