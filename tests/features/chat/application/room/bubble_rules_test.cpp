// The rules of rows and bubbles: image sizes, corners, recall lines,
// headlines, expired notices, link normalisation and the small texts.
#include "features/chat/application/markdown/chat_link_controller.h"
#include "features/chat/application/room/bubble_rules.h"
#include "room_row_support.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

namespace orvane::chat {
namespace {

using namespace std::chrono;
using test::message;

TEST(ChatBubbleRules, ImageSizesFollowTheWidthAndHeightLimits)
{
    struct Case {
        double aspect, window, width, height;
    };
    // The width is 0.74 of the window, kept between 150 and 230, and the height follows from the
    // ratio. A height above 300 is cut to 300 and the width is worked out again. For ratio 0.5 in
    // a 420 window: 310.8 becomes 230, the height would be 460, so it is cut to 300 and the width
    // becomes 150. The floors of 90 and 70 come last and may break the ratio.
    for (const Case &c : {
             Case{1000.0 / 4000.0, 420, 90, 300}, // 75 px by the ratio, raised to the 90 px floor
             Case{4000.0 / 500.0, 300, 222, 70},  // 0.74 × 300, raised to the 70 px floor
             Case{4.0 / 3.0, 420, 230, 172.5},    // the default ratio at the widest
             Case{4.0 / 3.0, 100, 150, 112.5},    // a narrow window still gives 150
             Case{0.5, 420, 150, 300},            // tall: the width follows the ratio
         }) {
        const QSizeF s = chatImageSize(c.aspect, c.window);
        EXPECT_NEAR(s.width(), c.width, 0.01) << c.aspect << " at " << c.window;
        EXPECT_NEAR(s.height(), c.height, 0.01) << c.aspect << " at " << c.window;
    }
    // The ratio: the attachment's when both sides are known, else 4/3; the
    // client's own numbers without an attachment.
    ChatMessage m = message(QStringLiteral("m"), 1, QStringLiteral("u"), {}, ChatMessageKind::image);
    AttachmentMeta a;
    a.width = 1000;
    a.height = 4000;
    m.attachment = a;
    EXPECT_DOUBLE_EQ(chatImageAspect(m), 0.25);
    // One known side is not enough for a ratio. The message holds its own copy of the attachment,
    // so the changed one has to be assigned again.
    a.height = std::nullopt;
    m.attachment = a;
    EXPECT_DOUBLE_EQ(chatImageAspect(m), 4.0 / 3.0);
    m.attachment = std::nullopt;
    // The numbers in the body count only now that the attachment is gone: 300 / 600 = 0.5.
    m.body = boost::json::object{{"width", 300}, {"height", 600}};
    EXPECT_DOUBLE_EQ(chatImageAspect(m), 0.5);
}

TEST(ChatBubbleRules, CornersTightenTowardTheSendersNeighbours)
{
    struct Case {
        bool mine, grouped, last;
        ChatBubbleCorners expected; // tl, tr, br, bl
    };
    // Only the sender's side changes: the right corners for own bubbles, the left ones for others.
    // The upper corner drops to 6 when the bubble is grouped with the one before. The lower corner
    // is 4 on the last bubble of a run and 6 on the others. The far side keeps the full radius of
    // 20.
    for (const Case &c : {
             Case{true, false, true, {20, 20, 4, 20}},
             Case{true, true, false, {20, 6, 6, 20}},
             Case{false, false, true, {20, 20, 20, 4}},
             Case{false, true, false, {6, 20, 20, 6}},
         }) {
        EXPECT_EQ(chatBubbleCorners(c.mine, c.grouped, c.last, 20), c.expected) << c.mine << c.grouped << c.last;
    }
    // A small style radius caps the tightened corners too.
    EXPECT_EQ(chatBubbleCorners(false, true, true, 3), (ChatBubbleCorners{3, 3, 3, 3}));
}

TEST(ChatBubbleRules, RecallLinesNameWhoRecalledWhose)
{
    // No recalledBy is set here, so the line falls back to the sender, who is the current user.
    ChatMessage own = message(QStringLiteral("a"), 1, QStringLiteral("me"), {});
    own.recalled = true;
    EXPECT_EQ(chatRecallText(own, QStringLiteral("me")), QStringLiteral("你 撤回了一条消息"));

    // The recaller differs from the sender, so the line has to name both.
    ChatMessage byAdmin = message(QStringLiteral("b"), 2, QStringLiteral("m1"), {});
    byAdmin.sender = test::user(QStringLiteral("m1"), QStringLiteral("小林"));
    byAdmin.recalledBy = test::user(QStringLiteral("admin"), QStringLiteral("岚主"));
    EXPECT_EQ(chatRecallText(byAdmin, QStringLiteral("me")), QStringLiteral("岚主 撤回了 小林 的一条消息"));

    // When the recaller is the sender, the name appears once and the "whose" part is dropped.
    ChatMessage bySelf = byAdmin;
    bySelf.recalledBy = test::user(QStringLiteral("m1"), QStringLiteral("小林"));
    EXPECT_EQ(chatRecallText(bySelf, QStringLiteral("me")), QStringLiteral("小林 撤回了一条消息"));

    ChatMessage nobody = message(QStringLiteral("c"), 3, QString(), {});
    EXPECT_EQ(chatRecallText(nobody, QStringLiteral("me")), QStringLiteral("有人 撤回了一条消息"));
    // Signed out: a message without sender is not "mine".
    EXPECT_EQ(chatRecallText(nobody, QString()), QStringLiteral("有人 撤回了一条消息"));
}

TEST(ChatBubbleRules, TaskHeadlines)
{
    // Starts from a minimal published-task body and lets each case add keys or overwrite them, so
    // a case lists only what matters to it.
    const auto published = [](boost::json::object extra) {
        boost::json::object body{{"event", "TASK_PUBLISHED"}, {"taskId", "t1"}, {"title", "巡检"}};
        for (auto &kv : extra)
            body[kv.key()] = kv.value();
        return message(QStringLiteral("s"), 1, QString(), {}, ChatMessageKind::system, body);
    };
    // No actor name is given, so the line starts with the word for "someone". The schedule flag
    // and the urgent priority each change their own part of the sentence and can appear together.
    EXPECT_EQ(chatTaskPublishedHeadline(published({{"fromSchedule", true}, {"priority", "URGENT"}})),
              QStringLiteral("有人 按周期发布了紧急任务"));
    EXPECT_EQ(chatTaskPublishedHeadline(published({{"actorDisplayName", "岚主"}})),
              QStringLiteral("岚主 发布了新任务"));
    // Only the literal true counts as scheduled.
    EXPECT_EQ(chatTaskPublishedHeadline(published({{"actorDisplayName", "岚主"}, {"fromSchedule", "true"}})),
              QStringLiteral("岚主 发布了新任务"));

    ChatTaskCard card{QStringLiteral("t1"), QStringLiteral("巡检"), false, QStringLiteral("晨星")};
    EXPECT_EQ(chatSharedTaskHeadline(card, false), QStringLiteral("来自「晨星」"));
    // With the flag set the origin is left out although the card has it, which gives the same line
    // as a card without an origin name.
    EXPECT_EQ(chatSharedTaskHeadline(card, true), QStringLiteral("分享了一个任务"));
    card.orvaneName = std::nullopt;
    EXPECT_EQ(chatSharedTaskHeadline(card, false), QStringLiteral("分享了一个任务"));
}

TEST(ChatBubbleRules, ExpiredAndPurgedAttachments)
{
    struct Case {
        ChatMessageKind kind;
        bool purged;
        const char *icon;
        const char *text;
    };
    // Without purge info the icon depends on the kind. With it the icon is the same for all three
    // kinds, and only the file's line uses the stored file name.
    for (const Case &c : {
             Case{ChatMessageKind::image, false, "broken-image", "图片已过期"},
             Case{ChatMessageKind::image, true, "cleaning", "图片已由店主清理"},
             Case{ChatMessageKind::file, false, "document", "文件已过期"},
             Case{ChatMessageKind::file, true, "cleaning", "「报价.xlsx」已由店主清理"},
             Case{ChatMessageKind::voice, false, "mic-off", "语音已过期"},
             Case{ChatMessageKind::voice, true, "cleaning", "语音已由店主清理"},
         }) {
        ChatMessage m = message(QStringLiteral("m"), 1, QStringLiteral("u"), {}, c.kind);
        if (c.purged)
            m.attachmentPurged = PurgedAttachmentInfo{QStringLiteral("a"), QStringLiteral("报价.xlsx")};
        EXPECT_EQ(chatExpiredNotice(m), (ChatExpiredNotice{QString::fromUtf8(c.icon), QString::fromUtf8(c.text)}));
    }
}

TEST(ChatBubbleRules, LinksAreNormalisedAndFoundForPreviews)
{
    struct Norm {
        const char *in, *out;
    };
    for (const Norm &n : {Norm{"example.com/a", "https://example.com/a"}, Norm{"mailto:a@b.cn", "mailto:a@b.cn"},
                          Norm{"tel:10086", "tel:10086"}, Norm{"http://x.cn", "http://x.cn"}}) {
        EXPECT_EQ(normalizeChatLink(QString::fromUtf8(n.in)), QString::fromUtf8(n.out)) << n.in;
    }
    // The scheme is matched in any case but returned as written, and the full-width full stop
    // after the link is not part of it.
    EXPECT_EQ(chatFirstHttpLink(QStringLiteral("看 HTTPS://example.com/x?y=1。 然后")),
              QStringLiteral("HTTPS://example.com/x?y=1"));
    // Chinese characters inside the path belong to the link, which ends at the space.
    EXPECT_EQ(chatFirstHttpLink(QStringLiteral("看 https://example.com/页面 然后")),
              QStringLiteral("https://example.com/页面"));
    EXPECT_EQ(chatFirstHttpLink(QStringLiteral("<http://a.cn/b>")), QStringLiteral("http://a.cn/b"));
    // This one has 8 characters, one too few.
    EXPECT_FALSE(chatFirstHttpLink(QStringLiteral("http://a")).has_value()) << "shorter than 9 characters";
    EXPECT_FALSE(chatFirstHttpLink(QStringLiteral("没有链接")).has_value());
}

TEST(ChatBubbleRules, TimeLabelsQuoteSizesAndFileSubtitles)
{
    // The labels use local time, so the zone is fixed to make the results the same on every
    // machine. Shanghai is 8 hours ahead of UTC: 01:05 UTC reads 09:05, and 12:00 UTC reads 20:00.
    orvane::test::ScopedTimeZone zone("Asia/Shanghai");
    // 2026-03-03 09:05 and 2026-03-04 20:00 in Shanghai.
    const Instant morning = test::at(sys_days{2026y / 3 / 3} + 1h + 5min);
    const Instant nextDay = test::at(sys_days{2026y / 3 / 4} + 12h);
    EXPECT_EQ(chatRoomTimeLabel(morning, morning + 2h), QStringLiteral("09:05"));
    EXPECT_EQ(chatRoomTimeLabel(morning, nextDay), QStringLiteral("3月3日 09:05"));
    EXPECT_EQ(chatRoomTimeLabel(morning, nextDay + 365 * 24h), QStringLiteral("3月3日 09:05")) << "no year";
    // The gap starts at exactly 5 minutes, so 4:59 is still below it. Two times in reversed order
    // that are 5 minutes apart count as well.
    EXPECT_FALSE(chatTimeGap(morning, morning + 4min + 59s));
    EXPECT_TRUE(chatTimeGap(morning, morning + 5min));
    EXPECT_TRUE(chatTimeGap(morning + 5min, morning));

    struct Quote {
        double font, preview, name, bar;
    };
    // The preview uses the given size and the name is 0.5 smaller. The bar is as high as both
    // together but at least 28: 16 + 15.5 = 31.5, while 12.5 + 12 = 24.5 is raised to 28.
    for (const Quote &q : {Quote{15.5 - 3, 12.5, 12, 28}, Quote{19 - 3, 16, 15.5, 31.5}, Quote{13 - 3, 10, 9.5, 28}}) {
        const ChatQuoteSizes s = chatQuoteSizes(q.font);
        EXPECT_DOUBLE_EQ(s.preview, q.preview);
        EXPECT_DOUBLE_EQ(s.name, q.name);
        EXPECT_DOUBLE_EQ(s.bar, q.bar);
    }

    // A size of -1 stands for unknown and leaves out the size part. While uploading or opening,
    // the state replaces the whole line, size included.
    EXPECT_EQ(chatFileSubtitle(false, false, -1), QStringLiteral("点按预览"));
    EXPECT_EQ(chatFileSubtitle(false, false, 2048), formatByteSize(2048) + QStringLiteral(" · 点按预览"));
    EXPECT_EQ(chatFileSubtitle(true, false, 2048), QStringLiteral("上传中…"));
    EXPECT_EQ(chatFileSubtitle(false, true, 2048), QStringLiteral("正在打开…"));
}

TEST(ChatBubbleRules, TheOriginCardNamesTheConversationKind)
{
    // No name is set, so the title falls back to the general word for the hall.
    Conversation hall;
    hall.kind = ConversationKind::orvane;
    EXPECT_EQ(chatOriginTitle(hall), QStringLiteral("「大厅」大厅的开端"));
    EXPECT_EQ(chatOriginLine(hall), QStringLiteral("岚驿里的每位成员都能看到这里的消息"));

    // A default conversation gets the direct chat's texts, and without a known partner the title
    // uses a general word in place of the name.
    Conversation direct;
    EXPECT_EQ(chatOriginTitle(direct), QStringLiteral("与 私聊 的私聊"));
    EXPECT_EQ(chatOriginLine(direct), QStringLiteral("消息只有你们两人能看到"));
}

} // namespace
} // namespace orvane::chat
