// The room list built from messages: row keys and order, time labels and
// sender groups, albums, the unread divider, entrance flags, and patches
// that touch only what changed.
#include "features/chat/application/room/room_row_model.h"
#include "room_row_support.h"
#include "support/manual_clock.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::chat {
namespace {

using namespace std::chrono;
using test::image;
using test::message;

class RoomRowModelTest : public ::testing::Test {
protected:
    RoomRowModelTest()
    {
        model.setOpenedAt(now());
        model.setMyUserId(QStringLiteral("me"));
    }
    Instant now() const { return test::at(clock.now()); }
    void feed(const QList<ChatMessage> &messages, bool hasMoreBefore = false)
    {
        fed = messages;
        model.syncMessages(test::hall(), fed, hasMoreBefore, messages.isEmpty() ? 0 : messages.back().seq);
    }
    ChatMessageRowData row(int i) const { return model.rowAt(i); }
    // The message rows newest first, by key.
    QStringList keys() const { return model.rowKeys(); }

    orvane::test::ManualClock clock;
    ChatRoomRowModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QList<ChatMessage> fed;
};

TEST_F(RoomRowModelTest, RowsAreNewestFirstWithTheHistoryEndLast)
{
    const Instant t = now() - 1h;
    feed({message("a", 1, "u1", t), message("b", 2, "u2", t + 1min)}, true);
    EXPECT_EQ(keys(), (QStringList{"b", "a"}));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(row(2).shape, ChatRowKinds::Shape::HistoryEnd);
    EXPECT_TRUE(row(2).hasMoreBefore);
    EXPECT_EQ(model.keyAt(2), ChatRoomRowModel::historyEndKey());
    feed(fed, false);
    EXPECT_FALSE(row(2).hasMoreBefore) << "the origin card once nothing older remains";
    EXPECT_EQ(row(2).lineText, QStringLiteral("「晨星」大厅的开端"));
    EXPECT_TRUE(row(2).originHall);
    EXPECT_EQ(row(2).originLine, QStringLiteral("岚驿里的每位成员都能看到这里的消息"));
    EXPECT_EQ(model.indexOfKey("a"), 1);
}

TEST_F(RoomRowModelTest, TimeLabelsAndSenderGroups)
{
    const Instant t = now() - 2h;
    // u1, u1 (4:59 later), u1 (5:00 after that), u2, system, u2, then u2 recalled.
    ChatMessage system = message("s", 5, QString(), t + 10min + 2s, ChatMessageKind::system);
    ChatMessage recalled = message("r", 7, "u2", t + 10min + 4s);
    recalled.recalled = true;
    feed({message("m1", 1, "u1", t), message("m2", 2, "u1", t + 4min + 59s), message("m3", 3, "u1", t + 9min + 59s),
          message("m4", 4, "u2", t + 10min), system, message("m6", 6, "u2", t + 10min + 3s), recalled});
    struct Expect {
        const char *key;
        bool showsTime, grouped, last;
    };
    // Newest first.
    const Expect expected[] = {
        {"r", false, true, true},   // its line still follows its sender's message
        {"m6", false, false, true}, // the older one is a system message, the newer one recalled
        {"s", false, false, true},  {"m4", false, false, true},
        {"m3", true, false, true}, // 5:00 after m2: a time block of its own; another sender follows
        {"m2", false, true, true},  {"m1", true, false, false},
    };
    for (int i = 0; i < 7; ++i) {
        const ChatMessageRowData r = row(i);
        EXPECT_EQ(r.key, QString::fromLatin1(expected[i].key));
        EXPECT_EQ(r.showsTime, expected[i].showsTime) << expected[i].key;
        EXPECT_EQ(r.groupedWithOlder, expected[i].grouped) << expected[i].key;
        EXPECT_EQ(r.lastInGroup, expected[i].last) << expected[i].key;
    }
    EXPECT_TRUE(row(0).timeLabel.isEmpty()) << "a label only where a time shows";
    EXPECT_EQ(row(4).timeLabel.size(), 5) << "hh:mm today";
    // In a hall, the name shows above the first bubble of a group and the avatar beside its last.
    EXPECT_TRUE(row(6).showSenderName);
    EXPECT_FALSE(row(5).showSenderName);
    EXPECT_FALSE(row(6).showsAvatar);
    EXPECT_TRUE(row(5).showsAvatar);
    EXPECT_EQ(row(0).shape, ChatRowKinds::Shape::Recalled);
    EXPECT_EQ(row(0).lineText, QStringLiteral("u2 撤回了一条消息"));
    EXPECT_EQ(row(2).shape, ChatRowKinds::Shape::SystemLine);
}

TEST_F(RoomRowModelTest, AlbumsAreDrawnOnceAtTheirFirstImage)
{
    const Instant t = now() - 1h;
    // Three images of one group: one album, drawn at the oldest.
    feed({image("i1", 1, "u1", t, "g"), image("i2", 2, "u1", t + 1s, "g"), image("i3", 3, "u1", t + 2s, "g")});
    EXPECT_EQ(row(2).body, ChatRowKinds::Body::Album);
    EXPECT_EQ(row(2).album.size(), 3);
    EXPECT_EQ(row(2).albumMessageIds, (QStringList{"i1", "i2", "i3"})) << "oldest first, as the stack draws them";
    EXPECT_EQ(row(2).albumSources.size(), 3);
    EXPECT_EQ(row(1).shape, ChatRowKinds::Shape::AlbumMember);
    EXPECT_EQ(row(0).shape, ChatRowKinds::Shape::AlbumMember);
    EXPECT_EQ(model.albumOf("i1").size(), 3);
    EXPECT_TRUE(row(2).lastInGroup) << "nothing follows the whole album";

    // A text between the second and third splits them: an album of two and a single image.
    feed({image("i1", 1, "u1", t, "g"), image("i2", 2, "u1", t + 1s, "g"), message("x", 3, "u1", t + 2s),
          image("i3", 4, "u1", t + 3s, "g")});
    EXPECT_EQ(row(3).body, ChatRowKinds::Body::Album);
    EXPECT_EQ(row(3).album.size(), 2);
    EXPECT_EQ(row(2).shape, ChatRowKinds::Shape::AlbumMember);
    EXPECT_EQ(row(0).body, ChatRowKinds::Body::Image);
    EXPECT_FALSE(row(3).lastInGroup) << "the text after the album is the same sender's";

    // A recalled image leaves; an empty group id, another sender or another group never joins.
    ChatMessage gone = image("i2", 2, "u1", t + 1s, "g");
    gone.recalled = true;
    feed({image("i1", 1, "u1", t, "g"), gone, image("i3", 3, "u1", t + 2s, "g"), image("e1", 4, "u1", t + 3s, ""),
          image("e2", 5, "u1", t + 4s, ""), image("o1", 6, "u1", t + 5s, "h"), image("o2", 7, "u2", t + 6s, "h")});
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(row(i).body, ChatRowKinds::Body::Album) << row(i).key.toStdString();
    EXPECT_TRUE(model.albumOf("i1").isEmpty());

    // The album's quote is its newest image's when the first has none.
    ChatMessage quoting = image("i3", 3, "u1", t + 2s, "g");
    ChatReplySummary reply;
    reply.messageId = QStringLiteral("q");
    reply.senderDisplayName = QStringLiteral("小林");
    reply.textPreview = QStringLiteral("原文");
    quoting.replyTo = reply;
    feed({image("i1", 1, "u1", t, "g"), image("i2", 2, "u1", t + 1s, "g"), quoting});
    EXPECT_TRUE(row(2).hasReply);
    EXPECT_EQ(row(2).replyMessageId, QStringLiteral("q"));
}

TEST_F(RoomRowModelTest, TappingAnImageOpensTheViewerOverTheRoomsImagesInTimeOrder)
{
    const Instant t = now() - 1h;
    QList<ChatMessage> messages;
    for (int i = 1; i <= 5; ++i)
        messages << image(QStringLiteral("i%1").arg(i), i, "u1", t + minutes(i * 10), "");
    ChatMessage gone = image("gone", 6, "u1", t + 70min, "");
    gone.recalled = true;
    messages.insert(2, gone);
    messages << message("text", 7, "u1", t + 80min);
    feed(messages);
    const ChatImageViewerArgs args = model.imageViewerArgs(QStringLiteral("i2"));
    EXPECT_EQ(args.scope, QStringLiteral("space-1"));
    const QList<attachments::AttachmentValue> &images = args.images.items();
    ASSERT_EQ(images.size(), 5) << "the recalled one is left out";
    EXPECT_EQ(args.index, 1);
    EXPECT_EQ(images.front().id(), QStringLiteral("att-i1"));
    EXPECT_EQ(model.imageViewerArgs(QStringLiteral("text")).index, 0);

    // A hall without its space has no scope: nothing opens.
    Conversation bare = test::hall();
    bare.orvane = std::nullopt;
    model.syncMessages(bare, fed, false, 7);
    EXPECT_TRUE(model.imageViewerArgs(QStringLiteral("i2")).images.isEmpty());
}

TEST_F(RoomRowModelTest, TheUnreadDividerStartsANewGroup)
{
    const Instant t = now() - 1h;
    QList<ChatMessage> messages;
    for (int i = 1; i <= 5; ++i)
        messages << message(QStringLiteral("m%1").arg(i), i, i == 5 ? "me" : "u1", t + seconds(i));
    feed(messages);
    QSignalSpy divider(&model, &ChatRoomRowModel::dividerChanged);
    model.setFirstUnreadSeq(3);
    EXPECT_EQ(model.firstUnreadRow(), 2);
    EXPECT_TRUE(row(2).carriesDivider);
    EXPECT_FALSE(row(2).groupedWithOlder) << "even though the older message is the same sender's";
    EXPECT_TRUE(row(3).groupedWithOlder);
    EXPECT_EQ(model.unreadBelowCount(), 2) << "m3 and m4; m5 is mine";
    EXPECT_GE(divider.count(), 1);

    // A seq not loaded: the first message at or above it, unless that is the
    // oldest loaded one while older history remains.
    model.setFirstUnreadSeq(1);
    EXPECT_EQ(model.firstUnreadRow(), 4);
    model.syncMessages(test::hall(), messages.mid(2), true, 5);
    EXPECT_EQ(model.firstUnreadRow(), -1);
    model.setFirstUnreadSeq(0);
    EXPECT_EQ(model.unreadBelowCount(), 0);
}

TEST_F(RoomRowModelTest, EntrancesOnlyForLiveRowsAfterTheFirstMoments)
{
    const Instant opened = now();
    QList<ChatMessage> history;
    for (int i = 1; i <= 40; ++i)
        history << message(QStringLiteral("h%1").arg(i), i, "u1", opened - minutes(50 - i));
    feed(history);
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(row(i).fresh || row(i).grows) << "opening animates nothing";

    clock.advance(1000);
    feed(fed << message("early", 41, "u2", now()));
    EXPECT_FALSE(row(0).fresh) << "1 s after opening: entrances are not on yet";

    clock.advance(1000);
    feed(fed << message("late", 42, "u2", now()));
    EXPECT_TRUE(row(0).fresh);
    EXPECT_TRUE(row(0).grows) << "at the bottom the newest row grows into place";
    EXPECT_FALSE(row(1).fresh) << "early stays as it was first seen";

    // Fresh for 700 ms, then a patch of that row alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    clock.advance(700);
    ASSERT_GE(changed.count(), 1);
    EXPECT_FALSE(row(0).fresh);

    // Scrolled up: a new row plays its entrance but does not grow.
    model.setAtBottom(false);
    feed(fed << message("up", 43, "u2", now()));
    EXPECT_TRUE(row(0).fresh);
    EXPECT_FALSE(row(0).grows);
    model.setAtBottom(true);

    // My message from another device (its key is its id) does not animate;
    // a pending row of mine does, and keeps its key.
    ChatMessage pending = message("pending-1", 0, "me", now());
    pending.pendingKey = QStringLiteral("pending-1");
    feed(fed << message("elsewhere", 44, "me", now()) << pending);
    EXPECT_EQ(row(0).key, QStringLiteral("pending-1"));
    EXPECT_TRUE(row(0).fresh);
    EXPECT_FALSE(row(1).fresh) << "mine, from elsewhere";

    // Older history loaded later never animates.
    clock.advance(5000);
    QList<ChatMessage> older{message("old", 0, "u1", opened - 10h)};
    older[0].seq = -1;
    feed(older + fed);
    EXPECT_FALSE(row(model.rowCount() - 2).fresh);
}

TEST_F(RoomRowModelTest, OneNewMessagePatchesTheNewestEndOnly)
{
    const Instant t = now() - 1h;
    QList<ChatMessage> messages;
    for (int i = 1; i <= 200; ++i)
        messages << message(QStringLiteral("m%1").arg(i), i, i % 2 ? "u1" : "u2", t + seconds(i));
    messages.back().sender = test::user("u1");
    feed(messages);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    feed(fed << message("new", 201, "u1", t + 201s));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 0);
    // The former newest row now continues into the new one, and the text of
    // seq 140 has left the newest 60 that show link previews: those two alone change.
    QList<int> rows;
    for (const QList<QVariant> &args : changed) {
        for (int r = args.at(0).toModelIndex().row(); r <= args.at(1).toModelIndex().row(); ++r)
            rows << r;
    }
    EXPECT_EQ(rows, (QList<int>{1, 61}));
    EXPECT_FALSE(row(1).lastInGroup);
    EXPECT_EQ(reset.count(), 0);

    // A reaction on one message patches that row only.
    changed.clear();
    fed[100] = fed[100].toggledReaction(*ChatReaction::parse(QStringLiteral("e:fire")), QStringLiteral("me"));
    feed(fed);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 100);
    EXPECT_TRUE(row(100).hasReactions);

    // An unchanged sync changes nothing.
    changed.clear();
    inserted.clear();
    feed(fed);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
}

TEST_F(RoomRowModelTest, BubbleBodiesByKind)
{
    const Instant t = now() - 1h;
    ChatMessage file = message("f", 1, "u1", t, ChatMessageKind::file,
                               boost::json::object{{"fileName", "报价.xlsx"}, {"byteSize", 2048}});
    ChatMessage fileGone = message("fg", 2, "u1", t, ChatMessageKind::file, boost::json::object{{"fileName", "x"}});
    ChatMessage imageGone = message("ig", 3, "u1", t, ChatMessageKind::image);
    imageGone.attachmentPurged = PurgedAttachmentInfo{QStringLiteral("a"), QStringLiteral("p.png")};
    ChatMessage unknown = message("u", 4, "u1", t, ChatMessageKind::unknown);
    ChatMessage emoji = message("e", 5, "u1", t, ChatMessageKind::text, boost::json::object{{"text", "🔥"}});
    ChatMessage card = message("c", 6, "u1", t, ChatMessageKind::taskCard,
                               boost::json::object{{"taskId", "t1"}, {"title", "巡检"}, {"orvaneName", "晨星"}});
    ChatMessage mention = message("n", 7, "u1", t, ChatMessageKind::sticker, boost::json::object{{"sticker", "happy"}});
    mention.mentions = {QStringLiteral("me"), QStringLiteral("gone")};
    ChatMessage atText = message("at", 8, "u1", t, ChatMessageKind::text, boost::json::object{{"text", "@我 看看"}});
    atText.mentions = {QStringLiteral("me")};
    AttachmentMeta a;
    a.id = QStringLiteral("att");
    a.fileName = QStringLiteral("清单.pdf");
    a.mimeType = QStringLiteral("application/pdf");
    a.byteSize = 4096;
    file.attachment = a;
    feed({file, fileGone, imageGone, unknown, emoji, card, mention, atText});
    model.setMemberNames({{QStringLiteral("me"), QStringLiteral("我自己")}});
    const auto byKey = [&](const char *key) { return row(model.indexOfKey(QString::fromLatin1(key))); };

    EXPECT_EQ(byKey("f").body, ChatRowKinds::Body::File);
    EXPECT_EQ(byKey("f").fileName, QStringLiteral("清单.pdf")) << "the attachment's name wins";
    EXPECT_EQ(byKey("f").fileSize, 4096.0);
    EXPECT_EQ(byKey("f").scope, QStringLiteral("space-1"));
    EXPECT_EQ(byKey("fg").body, ChatRowKinds::Body::Expired);
    EXPECT_EQ(byKey("fg").expiredText, QStringLiteral("文件已过期"));
    EXPECT_EQ(byKey("ig").expiredText, QStringLiteral("图片已由店主清理"));
    EXPECT_EQ(byKey("u").lineText, QStringLiteral("[新版本的消息，请升级后查看]"));
    EXPECT_EQ(byKey("e").body, ChatRowKinds::Body::OnlyEmoji);
    EXPECT_EQ(byKey("c").taskHeadline, QStringLiteral("分享了一个任务")) << "in a hall";
    EXPECT_EQ(byKey("n").body, ChatRowKinds::Body::StickerSprite);
    EXPECT_TRUE(byKey("n").showsMentionHeader);
    EXPECT_EQ(byKey("n").mentionText, QStringLiteral("@我自己 @成员"));
    EXPECT_FALSE(byKey("at").showsMentionHeader) << "a text naming its mentions shows no header";
    EXPECT_TRUE(byKey("at").mentionsMe);
    EXPECT_TRUE(byKey("f").swipeEnabled);
    EXPECT_EQ(byKey("f").accessibleName, QStringLiteral("u1：文件 清单.pdf"));
}

} // namespace
} // namespace orvane::chat
